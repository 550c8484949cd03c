// The "All Channels Scan" dialog: a warning, "Yes" sweeps the whole frequency
// range into consecutive channel numbers, "No" (or "Stop") ends it and closes.
#pragma once

#include <QDialog>

#include "tv/scan/channel_scanner.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace zem {

class CAllChannelsScanDialog : public QDialog, public ISweepView {
    Q_OBJECT
public:
    // list: the Setup dialog's channel list, updated as stations are found; may be null.
    CAllChannelsScanDialog(CChannelScanner& scanner, ISetupListView* list, QWidget* parent = nullptr);

    // ISweepView
    void SetSweeping(bool sweeping) override;
    void ShowProgress(int percent) override;

    void reject() override;

private:
    void OnYes();

    CChannelScanner& m_scanner;
    ISetupListView* m_pList;
    QPushButton* m_pYes = nullptr;
    QPushButton* m_pNo = nullptr;
    QProgressBar* m_pProgress = nullptr;
    QLabel* m_pPercent = nullptr;
    bool m_bSweeping = false;
    bool m_bStopped = false;
};

}  // namespace zem
