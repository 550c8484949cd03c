/*
 * Test double for IMessageBox: Answer queues scripted replies, and Show records each box in
 * m_shown and pops the oldest reply. The destructor reports every reply that was never used, so
 * mismatches surface as gtest failures rather than as return values.
 */
#include "platform/ui/scripted_message_box.h"

#include <gtest/gtest.h>

namespace platform {

ScriptedMessageBox::~ScriptedMessageBox() {
    // Each leftover step is its own failure, so a test that scripted two answers and showed no box
    // gets two reports.
    for (const auto& step : m_script) {
        ADD_FAILURE() << "expected message box never shown (answer " << step.answer << ", text containing \""
                      << step.textContains << "\")";
    }
}

ScriptedMessageBox& ScriptedMessageBox::Answer(int answer, std::string textContains) {
    m_script.push_back({answer, std::move(textContains)});
    return *this;
}

int ScriptedMessageBox::Show(NativeWindow* /*owner*/, std::string_view text, const char* caption,
                             unsigned type) {
    // The box is recorded before any check, so Shown() also lists unexpected boxes; a null caption
    // is stored as kDefaultCaption.
    m_shown.push_back({std::string(text), caption != nullptr ? caption : std::string(kDefaultCaption), type});
    if (m_script.empty()) {
        ADD_FAILURE() << "unexpected message box \"" << text << "\" (caption \"" << m_shown.back().caption
                      << "\", type 0x" << std::hex << type << ")";
        // The least harmful answer: Cancel or OK where offered, else No or Abort.
        if (int escape = EscapeAnswer(type); escape != 0) return escape;
        return (type & MB_TYPEMASK) == MB_YESNO ? IDNO : IDABORT;
    }
    Step step = m_script.front();
    m_script.pop_front();
    if (!step.textContains.empty() && text.find(step.textContains) == std::string_view::npos) {
        ADD_FAILURE() << "message box \"" << text << "\" does not contain \"" << step.textContains << "\"";
    }
    // A mismatch only adds a failure; the scripted answer is still returned so the code under test
    // keeps running.
    if (!IsOfferedAnswer(type, step.answer)) {
        ADD_FAILURE() << "answer " << step.answer << " is not a button of message box \"" << text
                      << "\" (type 0x" << std::hex << type << ")";
    }
    return step.answer;
}

}  // namespace platform
