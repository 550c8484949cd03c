// The virtual card's mixer: five stereo lines with volume (0-65535) and mute, kept in
// "vcard.mixer" in the runtime directory so that every program of the suite (and
// the virtual card's sound) sees the same levels. Each call locks the file, so
// changes from several processes never mix.
//
// File layout (little-endian, 46 bytes): magic "VZMX", version, size, change count
// (u32 each), then per line left volume, right volume (u16 each), mute flag (u8) and
// a reserved byte. A file of another magic, version or size is reset to defaults,
// as the levels only live as long as the session.
#pragma once

#include <memory>
#include <string>

#include "platform/mixer/mixer.h"

namespace platform::mixer {

inline constexpr const char* kVirtualMixerFile = "vcard.mixer";

// Line indexes of the virtual mixer.
enum VirtualLine : int {
    kVirtualSpeakers = 0,
    kVirtualRecording = 1,
    kVirtualLineIn = 2,
    kVirtualAux = 3,
    kVirtualWave = 4,
    kVirtualLineCount = 5,
};

// The mixer of the file at path (created when missing); nullptr with *error set
// when the file cannot be opened.
std::unique_ptr<IMixer> OpenVirtualMixerAt(const std::string& path, std::string* error = nullptr);

// One device: the file in the runtime directory.
std::unique_ptr<IMixerSystem> MakeVirtualMixerSystem();

}  // namespace platform::mixer
