/*
 * Faults are kept in the order set; each check logs the step and fires the first matching fault
 * that has no skips left.
 */
#include "platform/media/fault_plan.h"

namespace platform::media {

void CFaultPlan::FailAt(std::string step, HRESULT hr, int skip, bool sticky) {
    std::lock_guard lock(m_lock);
    m_faults.push_back({std::move(step), hr, skip, sticky});
}

void CFaultPlan::Clear() {
    std::lock_guard lock(m_lock);
    m_faults.clear();
    m_checked.clear();
}

HRESULT CFaultPlan::Check(std::string_view step) {
    std::lock_guard lock(m_lock);
    // The log stops growing after 4096 entries; checks still run.
    if (m_checked.size() < 4096) m_checked.emplace_back(step);
    for (auto it = m_faults.begin(); it != m_faults.end(); ++it) {
        if (it->step != step) continue;
        // A fault with skip 2 lets two checks pass and fails the third; while it skips, a later
        // fault for the same step may fire.
        if (it->skip > 0) {
            --it->skip;
            continue;
        }
        const HRESULT hr = it->hr;
        // A one-shot fault goes away once fired, so later checks pass.
        if (!it->sticky) m_faults.erase(it);
        return hr;
    }
    return S_OK;
}

std::vector<std::string> CFaultPlan::Checked() const {
    std::lock_guard lock(m_lock);
    return m_checked;
}

}  // namespace platform::media
