/*
 * Holds at most one pending request to copy the next picture. Request stores the buffer and
 * callback. On the streaming thread, OnPicture records each picture's size and, when a request is
 * pending, converts the picture into the buffer as 24-bit bottom-up rows, clears the request and
 * calls done once. Every member is read and written under m_lock.
 */
#include "platform/media/filters/picture_copier.h"

namespace platform::media {

HRESULT CPictureCopier::Request(uint8_t* buffer, size_t length, PictureDoneFn done, void* context) {
    if (buffer == nullptr || done == nullptr) return E_POINTER;
    std::lock_guard lock(m_lock);
    // A picture of a known size that does not fit is refused at once.
    if (m_width > 0 && length < Bitmap24Stride(static_cast<int>(m_width)) * static_cast<size_t>(m_height)) {
        return E_INVALIDARG;
    }
    // A second Request replaces the first, and the first one's done is never called.
    m_buffer = buffer;
    m_length = length;
    m_done = done;
    m_context = context;
    return S_OK;
}

HRESULT CPictureCopier::Cancel() {
    std::lock_guard lock(m_lock);
    m_buffer = nullptr;
    m_done = nullptr;
    return S_OK;
}

void CPictureCopier::OnPicture(const MediaType& type, const uint8_t* data, size_t length) {
    std::lock_guard lock(m_lock);
    const int width = type.video.bmiHeader.width;
    const int height =
        type.video.bmiHeader.height < 0 ? -type.video.bmiHeader.height : type.video.bmiHeader.height;
    m_width = width;
    m_height = height;
    if (m_buffer == nullptr) return;
    const size_t stride = Bitmap24Stride(width);
    if (m_length < stride * static_cast<size_t>(height) ||
        !m_converter.Convert(type, data, length, CFrameConverter::Target::Bgr24BottomUp, m_buffer, m_length,
                             stride)) {
        return;  // keeps waiting; the caller's wait ends with failure
    }
    // The request is cleared before done runs, so it is consumed exactly once. done runs with the
    // non-recursive lock still held, so it must not call Request or Cancel.
    const PictureDoneFn done = m_done;
    void* context = m_context;
    m_buffer = nullptr;
    m_done = nullptr;
    done(context);
}

void CPictureCopier::LastSize(long* width, long* height) {
    std::lock_guard lock(m_lock);
    if (width != nullptr) *width = m_width;
    if (height != nullptr) *height = m_height;
}

}  // namespace platform::media
