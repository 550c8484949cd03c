// Makes named steps of the media framework fail, so tests can drive every failure path
// of the code that builds graphs. Steps are named where they are checked, e.g.
// "CreateFilterGraph", "Bind:<friendly name>", "AddFilter", "Connect", "Render", "Run".
#pragma once

#include "platform/com/unknown.h"

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform::media {

class CFaultPlan {
public:
    // The step fails with hr from its (skip+1)-th check on, once (or always when
    // sticky is set).
    void FailAt(std::string step, HRESULT hr = E_FAIL, int skip = 0, bool sticky = false);
    void Clear();
    // S_OK unless the step is set to fail now.
    HRESULT Check(std::string_view step);
    // Steps checked so far, in order (for tests that want to see how far a build got).
    std::vector<std::string> Checked() const;

private:
    struct Fault {
        std::string step;
        HRESULT hr;
        int skip;
        bool sticky;
    };
    mutable std::mutex m_lock;
    std::vector<Fault> m_faults;
    std::vector<std::string> m_checked;
};

}  // namespace platform::media
