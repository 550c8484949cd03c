// One pending "copy the next picture into this buffer" request. The streaming thread
// fills it under the lock; Cancel takes the same lock, so once Cancel returns the
// buffer is never written again (the caller may free it).
#pragma once

#include "platform/media/filters/frame_converter.h"
#include "platform/media/graph_interfaces.h"

#include <mutex>

namespace platform::media {

class CPictureCopier {
public:
    HRESULT Request(uint8_t* buffer, size_t length, PictureDoneFn done, void* context);
    HRESULT Cancel();
    // Called per picture on the streaming thread.
    void OnPicture(const MediaType& type, const uint8_t* data, size_t length);
    // Size of the last picture seen (0 x 0 before the first).
    void LastSize(long* width, long* height);

private:
    std::mutex m_lock;
    uint8_t* m_buffer = nullptr;
    size_t m_length = 0;
    PictureDoneFn m_done = nullptr;
    void* m_context = nullptr;
    long m_width = 0;
    long m_height = 0;
    CFrameConverter m_converter;
};

}  // namespace platform::media
