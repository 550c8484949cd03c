// The window a renderer shows its pictures in: a Qt widget placed in the owner window.
// Pictures arrive on the streaming thread and are converted into a back image; a timer
// on the UI thread repaints when a new one is there, so showing a frame allocates
// nothing. Without a QApplication the window only counts the pictures.
#pragma once

#include "platform/media/filters/frame_converter.h"
#include "platform/media/graph_interfaces.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include <QPointer>

namespace platform::media {

class CVideoWidget;

class CVideoWindow {
public:
    CVideoWindow();
    ~CVideoWindow();
    CVideoWindow(const CVideoWindow&) = delete;
    CVideoWindow& operator=(const CVideoWindow&) = delete;

    // The picture format changed (connection made): sizes the back image.
    void SetFormat(const MediaType& type);
    // Streaming thread: converts one picture for display; false when it was dropped.
    bool Show(const uint8_t* data, size_t length);
    long FramesShown() const { return m_shown.load(std::memory_order_relaxed); }
    long FramesDropped() const { return m_dropped.load(std::memory_order_relaxed); }

    // UI thread.
    HRESULT put_Owner(NativeWindow* owner);
    HRESULT put_WindowStyle(long style);
    HRESULT SetWindowPosition(long left, long top, long width, long height);
    HRESULT put_Visible(bool visible);
    HRESULT put_MessageDrain(NativeWindow* drain);
    NativeWindow* VideoWidget();

    // UI thread (the widget's timer): the latest picture, copied under the lock.
    template <class Fn>
    void WithPicture(Fn&& fn) {
        std::lock_guard lock(m_lock);
        fn(m_back.data(), m_width, m_height, m_stride);
    }
    uint64_t Sequence() const { return m_sequence.load(std::memory_order_acquire); }

private:
    std::mutex m_lock;
    MediaType m_type;
    std::vector<uint8_t> m_back;
    int m_width = 0;
    int m_height = 0;
    size_t m_stride = 0;
    CFrameConverter m_converter;
    std::atomic<uint64_t> m_sequence{0};
    std::atomic<long> m_shown{0};
    std::atomic<long> m_dropped{0};
    // Qt deletes the widget with its owner; the pointer then becomes null.
    QPointer<CVideoWidget> m_widget;
};

}  // namespace platform::media
