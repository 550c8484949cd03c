/*
 * Turns the program's arguments into AudoraOptions. A word counts as a switch when it starts with
 * '/' or '-' and has a second character; that letter is read case-insensitively, and for 'r' and
 * 'q' the digits after it become the value.
 */
#include "soundrec/app/command_line.h"

#include <cctype>

namespace audora {
namespace {

// Needs one to nine digits after the two-character prefix, which keeps the value within int. For
// example, "/r60" gives 60, while "/r", "/r6x" and any word longer than eleven characters give 0.
int SwitchValue(const std::string& word) {
    if (word.size() <= 2 || word.size() > 11) return 0;
    int value = 0;
    for (size_t i = 2; i < word.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(word[i]))) return 0;
        value = value * 10 + (word[i] - '0');
    }
    return value;
}

}  // namespace

AudoraOptions ParseCommandLine(const std::vector<std::string>& args) {
    AudoraOptions options;
    size_t seen = 0;
    for (const std::string& word : args) {
        // Counting happens before the letter is checked, so an unknown switch such as "/x" uses up
        // one of the three places. Words that are not switches do not.
        if (seen == 3) break;
        if (word.size() < 2 || (word[0] != '/' && word[0] != '-')) continue;
        ++seen;
        switch (std::tolower(static_cast<unsigned char>(word[1]))) {
            case 'r':
                options.m_record = true;
                options.m_recordSeconds = SwitchValue(word);
                break;
            case 'q':
                options.m_haveQuality = true;
                options.m_quality = SwitchValue(word);
                break;
            case 'p':
                options.m_play = true;
                break;
            default:
                break;
        }
    }
    return options;
}

}  // namespace audora
