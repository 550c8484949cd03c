/*
 * Builds the first-run Auto Scan dialog and serves as the scan's view. Scan... passes the chosen
 * sources and the dialog itself to FirstRunScan, which runs inside OnScan and drives SetScanning,
 * ShowSource, ShowChannel and finally CloseDialog. m_bScanned records whether the scanner accepted
 * the request. Exit and a window close share one rule: while m_bScanning is set they only ask the
 * scanner to stop, and the scan's own end closes the dialog.
 */
#include "tv/scan/auto_scan_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/ui/string_table.h"
#include "tv/channels/freq_table.h"

namespace zem {

namespace {
constexpr unsigned kStringStop = 57424;

// Loads a string by id and uses the given fallback when the table yields an empty string.
QString Text(unsigned id, const char* fallback) {
    const std::string text = platform::LoadString(id);
    return QString::fromStdString(text.empty() ? fallback : text);
}
}  // namespace

CAutoScanDialog::CAutoScanDialog(CChannelScanner& scanner, QWidget* parent)
    : QDialog(parent), m_scanner(scanner) {
    setWindowTitle("Auto Scan");
    m_pAir = new QRadioButton("Air", this);
    m_pCable = new QRadioButton("Cable", this);
    m_pBoth = new QRadioButton("Both", this);
    m_pAir->setChecked(true);
    // Read-only, because it only reports the channel the scan is testing.
    m_pChannel = new QLineEdit("1", this);
    m_pChannel->setReadOnly(true);
    m_pChannel->setObjectName("channel");
    m_pScan = new QPushButton("Scan...", this);
    m_pExit = new QPushButton("Exit", this);
    m_pScan->setObjectName("scan");
    m_pExit->setObjectName("exit");

    auto* layout = new QVBoxLayout(this);
    for (const char* line :
         {"To auto-scan only Air Broadcast channels the first time, choose the [Air] option.",
          "To auto-scan only Cable TV channels, choose the [Cable] option.",
          "To auto-scan both Air and Cable TV channels, choose the [Both] option.",
          "If you don't wish to scan the channels, press [Exit] button."}) {
        auto* label = new QLabel(line, this);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    auto* sources = new QHBoxLayout;
    sources->addWidget(m_pAir);
    sources->addWidget(m_pCable);
    sources->addWidget(m_pBoth);
    layout->addLayout(sources);
    auto* channel = new QHBoxLayout;
    channel->addWidget(new QLabel("Channel:", this));
    channel->addWidget(m_pChannel);
    layout->addLayout(channel);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_pScan);
    buttons->addWidget(m_pExit);
    layout->addLayout(buttons);

    connect(m_pScan, &QPushButton::clicked, this, [this] { OnScan(); });
    connect(m_pExit, &QPushButton::clicked, this, [this] { OnExit(); });
}

ScanSources CAutoScanDialog::Choice() const {
    // Both wins over the other buttons; when neither Both nor Cable is checked, the answer is Air.
    if (m_pBoth->isChecked()) return ScanSources::Both;
    return m_pCable->isChecked() ? ScanSources::Cable : ScanSources::Air;
}

void CAutoScanDialog::SetScanning(bool scanning) {
    m_bScanning = scanning;
    m_pExit->setText(scanning ? Text(kStringStop, "Stop") : QString("Exit"));
    // Disables the source choice and Scan... so the running scan cannot be changed or restarted
    // from this dialog.
    for (QWidget* w : {static_cast<QWidget*>(m_pScan), static_cast<QWidget*>(m_pAir),
                       static_cast<QWidget*>(m_pCable), static_cast<QWidget*>(m_pBoth)}) {
        w->setEnabled(!scanning);
    }
}

// Any source other than Cable checks Air, so only the two single sources can be shown.
void CAutoScanDialog::ShowSource(int source) {
    (source == kSourceCable ? m_pCable : m_pAir)->setChecked(true);
}

void CAutoScanDialog::ShowChannel(int channel) {
    m_pChannel->setText(QString::number(channel));
}

void CAutoScanDialog::OnScan() {
    if (m_bScanning) return;
    // Returns only after the scan ends; false means another scan was already running.
    m_bScanned = m_scanner.FirstRunScan(Choice(), *this);
}

void CAutoScanDialog::OnExit() {
    if (m_bScanning) {
        m_scanner.Stop();
        return;
    }
    QDialog::reject();
}

void CAutoScanDialog::reject() {
    if (m_bScanning) {
        m_scanner.Stop();
        return;
    }
    QDialog::reject();
}

}  // namespace zem
