// The virtual card's capture devices for the media framework: the video capture filter
// (pins "Capture", "Preview", "VBI"), its crossbar and the audio capture filter.
// Pictures show the tuned station's moving test pattern with its name and the time
// (snow off-channel, the external inputs' own patterns) with the colour controls
// applied, at 25 or 29.97 pictures per second by the decoder's standard. The VBI pin
// delivers two raw fields per picture with the station's teletext, guide and VPS (noise
// off-channel, blanking from the external inputs) in the layout its format names (1440
// or 2000 samples per line); the audio filter delivers the card's sound (what its
// audio switch selects) as 16-bit stereo PCM in 20 ms periods while the crossbar routes
// the tuner's sound.
#pragma once

#include "platform/media/graph_interfaces.h"
#include "platform/media/media_system.h"
#include "vcard/capture/test_picture.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace zem::vcard {

inline constexpr const char* kVideoCaptureName = "Conexant Video Capture";
inline constexpr const char* kCrossbarName = "Conexant Crossbar";
inline constexpr const char* kAudioCaptureName = "Conexant Audio Capture";

inline constexpr platform::CLSID CLSID_VirtualCapture{
    0x5A4E7C01, 0x1C2D, 0x4E3F, {0x80, 0x11, 0x56, 0x43, 0x41, 0x50, 0x54, 0x01}};
inline constexpr platform::CLSID CLSID_VirtualCrossbar{
    0x5A4E7C02, 0x1C2D, 0x4E3F, {0x80, 0x11, 0x56, 0x43, 0x41, 0x50, 0x54, 0x02}};
inline constexpr platform::CLSID CLSID_VirtualAudioCapture{
    0x5A4E7C03, 0x1C2D, 0x4E3F, {0x80, 0x11, 0x56, 0x43, 0x41, 0x50, 0x54, 0x03}};

// Crossbar pins: inputs 0 S-Video, 1 tuner, 2 composite (video), 3 tuner audio, 4 line
// audio; outputs 0 video decoder, 1 audio decoder.
struct CTVStation;

struct TunedSignal {
    bool received = false;  // false: snow
    std::string station;
    // The broadcast model's station (static lifetime), for its VBI and sound; without it
    // the VBI carries noise and the sound is silent.
    const CTVStation* model = nullptr;
};

// Counts of one capture filter's pictures, for tests and measurements.
struct CaptureCounts {
    uint64_t delivered = 0;
    uint64_t dropped = 0;  // no free buffer downstream, or due too late to send
};
// Counts of the virtual capture filter (false for any other filter).
bool GetCaptureCounts(platform::media::IBaseFilter* filter, CaptureCounts* counts);

// What the card receives and where the crossbar routes it; shared by the filters of one
// card. Thread-safe.
class CVirtualSignal {
public:
    // tuned: what the tuner receives now (called on the streaming thread, at most once a
    // second); the default reads the virtual card's state.
    explicit CVirtualSignal(std::function<TunedSignal()> tuned = {});
    TunedSignal Tuned();
    // True when the signal follows the virtual card's state (no tuning was given).
    bool ReadsCard() const { return m_readsCard; }
    void RouteVideo(long input);
    long VideoInput();
    void RouteAudio(long input);
    long AudioInput();
    // The video decoder's analogue standard (AnalogVideo_ bits); NTSC-M at first.
    void SetStandard(long standard);
    long Standard();
    // The decoder's colour controls (0-10000 each); like the standard they belong to the
    // card, so a capture filter created again for a rebuilt graph keeps them.
    bool SetColor(platform::media::VideoProcAmpProperty property, long value);
    bool Color(platform::media::VideoProcAmpProperty property, long* value);
    ColorControls Colors();

private:
    std::mutex m_lock;
    std::function<TunedSignal()> m_tuned;
    const bool m_readsCard;
    long m_videoInput = 1;
    long m_audioInput = 3;
    long m_standard = 0x1;  // AnalogVideo_NTSC_M
    ColorControls m_colors;

    long* ColorField(platform::media::VideoProcAmpProperty property);
};

struct VirtualCardOptions {
    bool withCrossbarListed = true;  // "Conexant Crossbar" in the registered-filter collection
    bool withAudioCapture = true;
    bool withVbiPin = true;
    bool withSVideo = true;  // the crossbar's S-Video input
    // Real-time pacing; tests and benchmarks may run unpaced.
    bool paced = true;
};

// Adds the devices and classes of one virtual card to the system; returns its signal.
std::shared_ptr<CVirtualSignal> RegisterVirtualCard(platform::media::CMediaSystem& system,
                                                    const VirtualCardOptions& options = {},
                                                    std::function<TunedSignal()> tuned = {});

}  // namespace zem::vcard
