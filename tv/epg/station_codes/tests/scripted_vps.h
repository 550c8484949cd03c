// A VPS code source for tests: answers reads from a script, or from a function of
// what is tuned, and records what the scan asked of it.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tv/epg/station_codes/vps_code_source.h"

namespace zem::test {

class ScriptedVps : public IVpsCodeSource {
public:
    bool connectResult = true;
    // Reads in order (nullopt = no code); when empty, live() answers, else no code.
    std::deque<std::optional<StationCode>> reads;
    std::function<std::optional<StationCode>()> live;
    std::vector<std::string> calls;  // "connect", "disconnect", "clear", "read"

    bool Connect() override {
        calls.push_back("connect");
        return connectResult;
    }
    void Disconnect() override { calls.push_back("disconnect"); }
    void ClearVps() override { calls.push_back("clear"); }
    int ReadCode(StationCode& code) override {
        calls.push_back("read");
        std::optional<StationCode> answer;
        if (!reads.empty()) {
            answer = reads.front();
            reads.pop_front();
        } else if (live) {
            answer = live();
        }
        if (!answer) return -1;
        code = *answer;
        return 0;
    }
    int Count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) n += c == call ? 1 : 0;
        return n;
    }
};

}  // namespace zem::test
