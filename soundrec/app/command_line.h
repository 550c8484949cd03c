// The recorder's switches: "/r<n>" timed recording of n seconds, "/q<n>" quality
// preset, "/p" play the last recording.
#pragma once

#include <string>
#include <vector>

namespace audora {

struct AudoraOptions {
    bool m_record = false;
    int m_recordSeconds = 0;
    bool m_haveQuality = false;
    int m_quality = 0;
    bool m_play = false;
};

// Reads up to three switches; unknown words are ignored, and a value that is not a
// non-negative number below 10^9 counts as 0.
AudoraOptions ParseCommandLine(const std::vector<std::string>& args);

}  // namespace audora
