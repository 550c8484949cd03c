// What the recorder's logic needs of its window and dialogs; the Qt window implements
// it, tests script it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace audora {

struct ButtonStates {
    bool m_play = false;
    bool m_stop = false;
    bool m_record = true;
    bool m_start = false;
    bool m_end = false;
    bool operator==(const ButtonStates&) const = default;
};

class IAudoraView {
public:
    virtual ~IAudoraView() = default;
    virtual void SetButtons(const ButtonStates& buttons) = 0;
    virtual void SetFileText(const std::string& text) = 0;
    virtual void SetTimeText(const std::string& text) = 0;
    virtual void SetSlider(unsigned range, unsigned position, bool enabled) = 0;
    virtual void SetRecentFiles(const std::vector<std::string>& files) = 0;
    // Menu commands Open, Select Format and Record Location.
    virtual void SetFileCommandsEnabled(bool enabled) = 0;
    // Menu command Save: only for a recording that waits for its save.
    virtual void SetSaveEnabled(bool enabled) = 0;
    virtual void StartClock() = 0;
    virtual void StopClock() = 0;
    // Ends the program once the current event is done.
    virtual void Quit() = 0;
    // The Save dialog; nullopt on Cancel.
    virtual std::optional<std::string> AskSavePath(const std::string& directory, const std::string& name) = 0;
    virtual std::optional<std::string> AskOpenPath(const std::string& directory) = 0;
};

}  // namespace audora
