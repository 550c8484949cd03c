// The graph-level interfaces the capture code uses: media control, video window, events,
// stream configuration, crossbar, analogue decoder and video processing amplifier.
#pragma once

#include "platform/media/base/interfaces.h"

namespace platform {
struct NativeWindow;
}

namespace platform::media {

// Graph events (EC_ codes) and the notify message the graph posts for them.
inline constexpr long EC_COMPLETE = 0x01;
inline constexpr long EC_USERABORT = 0x02;
inline constexpr long EC_ERRORABORT = 0x03;
inline constexpr long EC_DEVICE_LOST = 0x1F;

class IMediaControl : public IUnknown {
public:
    static constexpr IID kIid{0x5A6E0010, 0x4D45, 0x4449, {0x41, 0, 0x43, 0x54, 0x52, 0x4C, 0, 0}};
    virtual HRESULT Run() = 0;
    virtual HRESULT Pause() = 0;
    virtual HRESULT Stop() = 0;
    // Pauses every filter (data cued) and then stops.
    virtual HRESULT StopWhenReady() = 0;
    virtual HRESULT GetState(FilterState* state) = 0;

protected:
    ~IMediaControl() = default;
};

inline constexpr long WS_CHILD = 0x40000000;
inline constexpr long WS_CLIPCHILDREN = 0x02000000;

class IVideoWindow : public IUnknown {
public:
    static constexpr IID kIid{0x5A6E0011, 0x4D45, 0x4449, {0x41, 0, 0x56, 0x57, 0x49, 0x4E, 0, 0}};
    // null detaches the window from its owner.
    virtual HRESULT put_Owner(NativeWindow* owner) = 0;
    virtual HRESULT put_WindowStyle(long style) = 0;
    virtual HRESULT SetWindowPosition(long left, long top, long width, long height) = 0;
    virtual HRESULT put_Visible(bool visible) = 0;
    // Mouse and keyboard input of the video window goes to drain (null: kept).
    virtual HRESULT put_MessageDrain(NativeWindow* drain) = 0;
    // The widget that shows the video (null when the renderer has none).
    virtual NativeWindow* VideoWidget() = 0;

protected:
    ~IVideoWindow() = default;
};

// Events a graph collects; the owner window gets notifyMessage posted for each.
class IMediaEventEx : public IUnknown {
public:
    static constexpr IID kIid{0x5A6E0012, 0x4D45, 0x4449, {0x41, 0, 0x45, 0x56, 0x4E, 0x54, 0, 0}};
    // false when no event is waiting.
    virtual bool GetEvent(long* code, intptr_t* param1, intptr_t* param2) = 0;
    // Called (from any thread) once per queued event; empty to stop notifying.
    virtual HRESULT SetNotify(void (*notify)(void* context, long message), void* context, long message) = 0;

protected:
    ~IMediaEventEx() = default;
};

class IAMStreamConfig : public IUnknown {
public:
    static constexpr IID kIid{0x5A6E0013, 0x4D45, 0x4449, {0x41, 0, 0x43, 0x46, 0x47, 0, 0, 0}};
    virtual HRESULT GetFormat(MediaType* type) = 0;
    // Checked against what the pin can produce; E_INVALIDARG/VFW_E_TYPE_NOT_ACCEPTED otherwise.
    virtual HRESULT SetFormat(const MediaType& type) = 0;

protected:
    ~IAMStreamConfig() = default;
};

// Crossbar physical pin types.
enum class PhysicalConnector : long {
    VideoTuner = 1,
    VideoComposite = 2,
    VideoSVideo = 3,
    VideoDecoder = 0x1000,
    AudioTuner = 0x1001,
    AudioLine = 0x1002,
    AudioDecoder = 0x1003,
};

class IAMCrossbar : public IUnknown {
public:
    static constexpr IID kIid{0x5A6E0014, 0x4D45, 0x4449, {0x41, 0, 0x58, 0x42, 0x41, 0x52, 0, 0}};
    virtual HRESULT get_PinCounts(long* outputs, long* inputs) = 0;
    // input -1 routes nothing to the output (cut).
    virtual HRESULT Route(long output, long input) = 0;
    virtual HRESULT get_IsRoutedTo(long output, long* input) = 0;
    virtual HRESULT get_CrossbarPinInfo(bool isInput, long index, PhysicalConnector* type) = 0;

protected:
    ~IAMCrossbar() = default;
};

// Analogue video standards (bit values).
enum AnalogVideoStandard : long {
    AnalogVideo_None = 0,
    AnalogVideo_NTSC_M = 0x1,
    AnalogVideo_NTSC_M_J = 0x2,
    AnalogVideo_PAL_B = 0x10,
    AnalogVideo_PAL_D = 0x20,
    AnalogVideo_PAL_I = 0x80,
    AnalogVideo_PAL_M = 0x200,
    AnalogVideo_PAL_N = 0x400,
    AnalogVideo_SECAM_B = 0x1000,
    AnalogVideo_SECAM_D = 0x2000,
};
// True for the 525-line standards.
constexpr bool Is525Lines(long standard) {
    return standard == AnalogVideo_NTSC_M || standard == AnalogVideo_NTSC_M_J ||
           standard == AnalogVideo_PAL_M;
}

class IAMAnalogVideoDecoder : public IUnknown {
public:
    static constexpr IID kIid{0x5A6E0015, 0x4D45, 0x4449, {0x41, 0, 0x44, 0x45, 0x43, 0, 0, 0}};
    virtual HRESULT put_TVFormat(long standard) = 0;
    virtual HRESULT get_TVFormat(long* standard) = 0;

protected:
    ~IAMAnalogVideoDecoder() = default;
};

enum class VideoProcAmpProperty : long { Brightness = 0, Contrast = 1, Hue = 2, Saturation = 3 };
inline constexpr long VideoProcAmp_Flags_Auto = 0x1;
inline constexpr long VideoProcAmp_Flags_Manual = 0x2;

class IAMVideoProcAmp : public IUnknown {
public:
    static constexpr IID kIid{0x5A6E0016, 0x4D45, 0x4449, {0x41, 0, 0x50, 0x41, 0x4D, 0x50, 0, 0}};
    // Values 0..10000; E_INVALIDARG outside.
    virtual HRESULT Set(VideoProcAmpProperty property, long value, long flags) = 0;
    virtual HRESULT Get(VideoProcAmpProperty property, long* value, long* flags) = 0;

protected:
    ~IAMVideoProcAmp() = default;
};

// Copies the next picture as 24-bit bottom-up rows of the current size into buffer.
// done(context) is called once the copy landed (possibly on a streaming thread); a copy
// larger than length is never made (the request fails). CancelPictureCopy withdraws a
// pending request; after it returns the buffer is no longer touched.
using PictureDoneFn = void (*)(void* context);
class IPictureCopy : public IUnknown {
public:
    static constexpr IID kIid{0x5A6E0017, 0x4D45, 0x4449, {0x41, 0, 0x43, 0x4F, 0x50, 0x59, 0, 0}};
    virtual HRESULT CopyNextPicture(uint8_t* buffer, size_t length, PictureDoneFn done, void* context) = 0;
    virtual HRESULT CancelPictureCopy() = 0;

protected:
    ~IPictureCopy() = default;
};

}  // namespace platform::media
