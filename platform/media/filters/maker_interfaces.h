// The card maker's own filter interfaces: the pause-video filter and the overlay video
// renderer. The slot order is fixed (callers rely on the position of each method).
#pragma once

#include "platform/media/graph_interfaces.h"

namespace platform::media {

inline constexpr CLSID CLSID_HoldVideo{
    0x7A3C1E20, 0x5D41, 0x4B7E, {0x9A, 0x10, 0x48, 0x4F, 0x4C, 0x44, 0x56, 0x44}};
inline constexpr CLSID CLSID_VeltRenderer{
    0x7A3C1E21, 0x5D41, 0x4B7E, {0x9A, 0x10, 0x56, 0x52, 0x45, 0x4E, 0x44, 0x52}};

class IHoldvid : public IUnknown {
public:
    static constexpr IID kIid{0x7A3C1E30, 0x5D41, 0x4B7E, {0x9A, 0x10, 0x49, 0x48, 0x4F, 0x4C, 0x44, 0x56}};
    // 3: freeze the passed-through picture (1) or let it move (0).
    virtual HRESULT SetHold(int hold) = 0;
    // 4: 1 while held.
    virtual int IsHeld() = 0;
    // 5: withdraws a pending picture copy; the buffer is not touched after it returns.
    virtual HRESULT CancelPictureCopy() = 0;
    // 6: copies the next picture as 24-bit bottom-up rows into buffer (at most length
    // bytes; E_INVALIDARG when the picture needs more) and calls done(context).
    virtual HRESULT CopyPicture(uint8_t* buffer, size_t length, PictureDoneFn done, void* context) = 0;

protected:
    ~IHoldvid() = default;
};

class IVeltVideoWindow : public IUnknown {
public:
    static constexpr IID kIid{0x7A3C1E31, 0x5D41, 0x4B7E, {0x9A, 0x10, 0x49, 0x56, 0x56, 0x57, 0x49, 0x4E}};
    // 3: the size of the pictures arriving (0 x 0 before the first).
    virtual HRESULT GetNativeSize(long* width, long* height) = 0;
    // 4: withdraws a pending picture copy.
    virtual HRESULT CancelPictureCopy() = 0;
    // 5: the same picture copy as IHoldvid's.
    virtual HRESULT CopyPicture(uint8_t* buffer, size_t length, PictureDoneFn done, void* context) = 0;
    // 6: pictures shown since the graph ran.
    virtual long FramesShown() = 0;
    // 7: writes 1 when the display can show the video as an overlay, else 0.
    virtual HRESULT GetOverlaySupport(int* supported) = 0;
    // 8-11: colour key and overlay position, kept for the slot order.
    virtual HRESULT SetColorKey(uint32_t key) = 0;
    virtual HRESULT GetColorKey(uint32_t* key) = 0;
    virtual HRESULT SetOverlayRect(long left, long top, long width, long height) = 0;
    virtual HRESULT Reserved11() = 0;
    // 12: closed-caption display on (1) or off (0).
    virtual HRESULT SetClosedCaption(int on) = 0;
    // 13: the closed-caption switch.
    virtual int ClosedCaption() = 0;

protected:
    ~IVeltVideoWindow() = default;
};

}  // namespace platform::media
