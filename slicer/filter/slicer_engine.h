// Everything the slicer filter does with a sample, apart from the media framework:
// the mode, the client callback, the running flag, the slicer, the page decoder and
// the guide collector, all behind one recursive lock. Sample processing and the
// client callback run under the lock on the streaming thread; BeginCapture and
// EndCapture take it around the guide file's load and save, so the table never
// changes under them. A callback may call back into the engine on its own thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "slicer/core/epg_collector.h"
#include "slicer/core/page_decoder.h"
#include "slicer/core/vbi_slicer.h"
#include "slicer/filter/kivline_control.h"

namespace slicer {

class CSlicerEngine {
public:
    CSlicerEngine() = default;
    CSlicerEngine(const CSlicerEngine&) = delete;
    CSlicerEngine& operator=(const CSlicerEngine&) = delete;

    // False when the page store could not be allocated.
    bool IsReady() const { return m_pages.IsReady(); }

    bool SetMode(std::int32_t mode);
    std::int32_t Mode() const { return m_mode.load(std::memory_order_acquire); }
    bool SetCallback(KivlineCallback callback);
    // Both fail (false) while no callback was set.
    bool BeginCapture();
    bool EndCapture();
    bool IsRunning() const { return m_running.load(std::memory_order_acquire) != 0; }

    // One field of raw samples; never fails, never allocates.
    void ProcessSample(const std::uint8_t* data, long length);

    // VPS fields as the control interface reports them; lock-free.
    std::uint8_t VpsField(std::size_t index) const;
    std::int32_t IsVpsValid() const { return m_vpsValid.load(std::memory_order_acquire); }
    void ClearVps();
    std::int32_t IsEpgPageSeen() const { return m_pageSeen.load(std::memory_order_acquire) ? 1 : 0; }

    // Field indices for VpsField.
    enum : std::size_t { kPcs, kDay, kMonth, kHour, kMinute, kCountry, kNetwork, kPty, kVpsFieldCount };

    // For tests: the guide table (read it only while not running).
    const CEpgTable& EpgTable() const { return m_epg.Table(); }

private:
    void PublishVps();
    static void Forward(void* context, const std::uint8_t* data, std::int32_t value);

    std::recursive_mutex m_lock;
    std::atomic<KivlineCallback> m_callback{nullptr};
    std::atomic<std::int32_t> m_mode{kModeRawSamples};
    std::atomic<std::int32_t> m_running{0};
    // What the client thread reads without the lock: the VPS fields are published
    // after each slice (valid last), the guide page flag after each collection.
    std::atomic<std::uint8_t> m_vps[kVpsFieldCount] = {};
    std::atomic<std::int32_t> m_vpsValid{0};
    std::atomic<bool> m_pageSeen{false};

    CVbiSlicer m_slicer;
    CPageDecoder m_pages;
    CEpgCollector m_epg;
};

}  // namespace slicer
