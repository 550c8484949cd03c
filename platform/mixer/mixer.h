// The sound mixer as the TV program uses it: numbered devices, each a flat list of
// lines (destinations such as the speakers and the recording destination, and the
// sources mixed into the speakers) with an optional volume control and an optional
// mute control per line. Volumes are given per channel in the control's own range.
// Backends: ALSA (MakeAlsaMixerSystem), the virtual card's shared mixer
// (MakeVirtualMixerSystem) and a fake for tests (platform/mixer/fake_mixer.h);
// MakeMixerSystem picks one (see mixer_backend.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::mixer {

// What a line carries, as mixers classify their lines.
enum class MixerComponent : uint8_t {
    Speakers,     // the main output destination
    WaveIn,       // the recording destination
    Line,         // line input (source)
    Auxiliary,    // auxiliary input (source)
    WaveOut,      // wave playback (source)
    CompactDisc,  // CD audio (source)
    Microphone,   // microphone (source)
    Other,
};

// At most this many channels per control are reported; more are not needed.
inline constexpr int kMaxChannels = 8;

struct MixerLine {
    std::string name;
    MixerComponent component = MixerComponent::Other;
    bool isSource = false;  // mixed into the speakers destination
    int channels = 2;       // 1..kMaxChannels
    bool hasVolume = false;
    int32_t volumeMin = 0;
    int32_t volumeMax = 65535;
    bool volumeUniform = false;  // one value for every channel
    bool hasMute = false;
    bool muteUniform = true;
};

// Per-channel values; entries past the line's channel count are ignored.
using ChannelValues = std::vector<int32_t>;

// One opened mixer device. Calls on a line without the control, or an index out of
// range, return false and change nothing.
class IMixer {
public:
    virtual ~IMixer() = default;
    virtual int LineCount() const = 0;
    // False for an index out of range.
    virtual bool GetLine(int index, MixerLine& line) const = 0;
    virtual bool GetVolume(int index, ChannelValues& values) = 0;
    // Values are clamped to the control's range; a uniform control takes the first.
    virtual bool SetVolume(int index, const ChannelValues& values) = 0;
    // One entry per channel (one for a uniform control), non-zero = muted.
    virtual bool GetMute(int index, ChannelValues& muted) = 0;
    virtual bool SetMute(int index, bool muted) = 0;
    // Change notification without a window: a count that grows whenever this or
    // another program changed a control. Callers poll it from a timer.
    virtual uint32_t ChangeCount() = 0;
};

enum class MixerBackend : uint8_t { None, Alsa, Virtual, Fake };

// The machine's mixer devices.
class IMixerSystem {
public:
    virtual ~IMixerSystem() = default;
    virtual MixerBackend Backend() const = 0;
    // 0 when the machine has no mixer.
    virtual int DeviceCount() = 0;
    // nullptr when the device cannot be opened.
    virtual std::unique_ptr<IMixer> Open(int device) = 0;
};

// The first line of the given component (and, for sources, of the speakers
// destination); -1 when there is none.
int FindLine(const IMixer& mixer, MixerComponent component);

}  // namespace platform::mixer
