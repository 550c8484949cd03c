// The first-run "Auto Scan" dialog: choose Air, Cable or both, scan, or leave.
#pragma once

#include <QDialog>

#include "tv/scan/channel_scanner.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zem {

class CAutoScanDialog : public QDialog, public IAutoScanView {
    Q_OBJECT
public:
    explicit CAutoScanDialog(CChannelScanner& scanner, QWidget* parent = nullptr);

    ScanSources Choice() const;
    bool Scanned() const { return m_bScanned; }

    // IAutoScanView
    void SetScanning(bool scanning) override;
    void ShowSource(int source) override;
    void ShowChannel(int channel) override;
    void CloseDialog() override { accept(); }

    // Closing the window while scanning stops the scan, which then closes it.
    void reject() override;

private:
    void OnScan();
    void OnExit();

    CChannelScanner& m_scanner;
    QRadioButton* m_pAir = nullptr;
    QRadioButton* m_pCable = nullptr;
    QRadioButton* m_pBoth = nullptr;
    QLineEdit* m_pChannel = nullptr;
    QPushButton* m_pScan = nullptr;
    QPushButton* m_pExit = nullptr;
    bool m_bScanning = false;
    bool m_bScanned = false;
};

}  // namespace zem
