// The recorder's main window: buttons, file and time lines, position slider and menus.
// It draws and forwards events; CAudoraController decides.
#pragma once

#include <QMainWindow>
#include <QTimer>
#include <memory>

#include "soundrec/app/audora_view.h"

// Forward declarations are enough here because the class holds only pointers to these types.
class QLabel;
class QMenu;
class QSlider;
class QAction;

namespace audora {

class CAudoraController;
class CBitmapButton;

// A QMainWindow that is also the controller's IAudoraView. The controller is not owned and is
// attached after construction with SetController.
class CAudoraWindow : public QMainWindow, public IAudoraView {
public:
    CAudoraWindow();
    void SetController(CAudoraController* controller) { m_controller = controller; }

    void SetButtons(const ButtonStates& buttons) override;
    void SetFileText(const std::string& text) override;
    void SetTimeText(const std::string& text) override;
    void SetSlider(unsigned range, unsigned position, bool enabled) override;
    void SetRecentFiles(const std::vector<std::string>& files) override;
    void SetFileCommandsEnabled(bool enabled) override;
    void SetSaveEnabled(bool enabled) override;
    void StartClock() override { m_clock.start(); }
    void StopClock() override { m_clock.stop(); }
    void Quit() override;
    std::optional<std::string> AskSavePath(const std::string& directory, const std::string& name) override;
    std::optional<std::string> AskOpenPath(const std::string& directory) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    void SelectFormat();
    void SelectRecordLocation();
    void ShowProperties();

    // Not owned. It stays null until SetController, and every event handler dereferences it
    // without a check.
    CAudoraController* m_controller = nullptr;
    // A member rather than a child pointer. The controller starts and stops it through StartClock
    // and StopClock.
    QTimer m_clock;
    CBitmapButton* m_play = nullptr;
    CBitmapButton* m_stop = nullptr;
    CBitmapButton* m_record = nullptr;
    CBitmapButton* m_start = nullptr;
    CBitmapButton* m_end = nullptr;
    QLabel* m_fileLine = nullptr;
    QLabel* m_timeLine = nullptr;
    QSlider* m_slider = nullptr;
    QMenu* m_recentMenu = nullptr;
    // Open, Select Format and Record Location, filled by BuildMenus.
    QList<QAction*> m_fileCommands;
    QAction* m_save = nullptr;
    // Set by Quit so that closeEvent accepts without asking the controller again.
    bool m_quitting = false;
};

}  // namespace audora
