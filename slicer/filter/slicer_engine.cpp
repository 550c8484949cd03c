/*
 * Implements the engine's state changes and per-sample path. ProcessSample, BeginCapture,
 * EndCapture and ClearVps run under the recursive lock, while the mode, callback, running flag and
 * published VPS fields are atomics that control calls read without it. In mode 0 a sample goes to
 * the callback as is; otherwise it is sliced, the VPS fields are published, and the sliced lines
 * reach the callback directly or through the page decoder or guide collector.
 */
#include "slicer/filter/slicer_engine.h"

#include "slicer/filter/epg_file.h"

#include <ctime>

namespace slicer {
namespace {

// Today's local date, passed to the guide file load and to each guide collection.
CivilDate LocalToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return CivilDate{local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                     static_cast<unsigned>(local.tm_mday)};
}

// Stands in for the buffer of an empty sample, so the slicer never sees null.
constexpr std::uint8_t kNoSamples[1] = {0};

}  // namespace

bool CSlicerEngine::SetMode(std::int32_t mode) {
    // Only 0 to 3 are stored; any other value leaves the current mode unchanged.
    if (mode < kModeRawSamples || mode > kModeEpg) return false;
    m_mode.store(mode, std::memory_order_release);
    return true;
}

bool CSlicerEngine::SetCallback(KivlineCallback callback) {
    if (callback == nullptr) return false;
    m_callback.store(callback, std::memory_order_release);
    return true;
}

bool CSlicerEngine::BeginCapture() {
    // Checked before the lock is taken; fails while no callback was set.
    if (m_callback.load(std::memory_order_acquire) == nullptr) return false;
    std::lock_guard lock(m_lock);
    // The session and page flag are reset, and the guide file loaded, before the running flag is
    // set; ProcessSample holds the same lock, so no sample is processed in between.
    m_epg.BeginSession();
    m_pageSeen.store(false, std::memory_order_release);
    if (Mode() == kModeEpg) LoadEpgFile(m_epg.Table(), LocalToday());
    m_running.store(1, std::memory_order_release);
    return true;
}

bool CSlicerEngine::EndCapture() {
    if (m_callback.load(std::memory_order_acquire) == nullptr) return false;
    std::lock_guard lock(m_lock);
    // Stops processing first; the lock keeps a sample in progress from changing the table during
    // the save.
    m_running.store(0, std::memory_order_release);
    if (Mode() == kModeEpg) {
        m_epg.PrepareSave();
        SaveEpgFile(m_epg.Table());
    }
    return true;
}

// Adapter for the decoder and collector: context is the address of the local callback variable in
// ProcessSample.
void CSlicerEngine::Forward(void* context, const std::uint8_t* data, std::int32_t value) {
    (*static_cast<KivlineCallback*>(context))(data, value);
}

void CSlicerEngine::ProcessSample(const std::uint8_t* data, long length) {
    std::lock_guard lock(m_lock);
    // Checked under the lock, so after EndCapture returns no further sample reaches the callback.
    if (!IsRunning()) return;
    KivlineCallback callback = m_callback.load(std::memory_order_acquire);
    if (callback == nullptr) return;
    if (data == nullptr || length < 0) {
        data = kNoSamples;
        length = 0;
    }
    const std::int32_t mode = Mode();
    if (mode == kModeRawSamples) {
        callback(data, static_cast<std::int32_t>(length));
        return;
    }
    m_slicer.SliceField(data, static_cast<std::size_t>(length));
    // VPS is published after every slice in modes 1 to 3; mode 0 never slices and never publishes.
    PublishVps();
    switch (mode) {
        case kModeSlicedLines:
            callback(m_slicer.Lines().data(), static_cast<std::int32_t>(kSlicedLinesSize));
            break;
        case kModeTeletextPages:
            m_pages.DecodePages(m_slicer.Lines(), &Forward, &callback);
            break;
        case kModeEpg:
            m_epg.CollectEpg(m_slicer.Lines(), LocalToday(), &Forward, &callback);
            // Mirrors the collector's flag into an atomic for lock-free readers.
            m_pageSeen.store(m_epg.IsEpgPageSeen(), std::memory_order_release);
            break;
        default:
            break;
    }
}

void CSlicerEngine::PublishVps() {
    const VpsState& vps = m_slicer.Vps();
    // A slice without valid VPS leaves the last published values in place.
    if (!vps.valid) return;
    const std::uint8_t fields[kVpsFieldCount] = {vps.pcs,    vps.day,         vps.month,   vps.hour,
                                                 vps.minute, vps.countryByte, vps.network, vps.pty};
    for (std::size_t i = 0; i < kVpsFieldCount; ++i) m_vps[i].store(fields[i], std::memory_order_relaxed);
    // Valid is stored last with release, so a reader that sees 1 with acquire also sees these
    // fields.
    m_vpsValid.store(1, std::memory_order_release);
}

std::uint8_t CSlicerEngine::VpsField(std::size_t index) const {
    if (index >= kVpsFieldCount) return 0;
    // Before any decoded line, or after ClearVps, country and network answer 0xFF and the other
    // fields 0.
    if (!IsVpsValid()) return index == kCountry || index == kNetwork ? 0xFF : 0;
    return m_vps[index].load(std::memory_order_relaxed);
}

void CSlicerEngine::ClearVps() {
    // Under the lock, so a field being sliced cannot publish stale values afterwards.
    std::lock_guard lock(m_lock);
    m_slicer.ClearVps();
    // Valid is cleared before the fields, so a lock-free reader falls back to the defaults rather
    // than half-cleared values.
    m_vpsValid.store(0, std::memory_order_release);
    for (auto& field : m_vps) field.store(0, std::memory_order_relaxed);
}

}  // namespace slicer
