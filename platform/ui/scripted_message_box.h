// A message-box service for tests: answers boxes from a queue, records every box
// shown, and fails the running test on a box nobody expected, on an answer the box
// does not offer, on a text that does not match, and on answers left unused.
#pragma once

#include "platform/ui/message_box.h"

#include <deque>
#include <string>
#include <vector>

namespace platform {

struct ShownMessageBox {
    std::string text;
    std::string caption;
    unsigned type = 0;
};

class ScriptedMessageBox final : public IMessageBox {
public:
    ScriptedMessageBox() = default;
    ScriptedMessageBox(const ScriptedMessageBox&) = delete;
    ScriptedMessageBox& operator=(const ScriptedMessageBox&) = delete;
    ~ScriptedMessageBox() override;

    // Queues the answer to the next box; when textContains is not empty, that box's
    // text must contain it.
    ScriptedMessageBox& Answer(int answer, std::string textContains = {});

    const std::vector<ShownMessageBox>& Shown() const { return m_shown; }
    size_t PendingAnswers() const { return m_script.size(); }

    int Show(NativeWindow* owner, std::string_view text, const char* caption, unsigned type) override;

private:
    struct Step {
        int answer;
        std::string textContains;
    };
    std::deque<Step> m_script;
    std::vector<ShownMessageBox> m_shown;
};

}  // namespace platform
