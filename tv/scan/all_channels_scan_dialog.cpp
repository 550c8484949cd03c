/*
 * Builds the All Channels Scan confirmation dialog and acts as the sweep's view. Yes hands the
 * dialog itself to the scanner's Sweep, which runs the whole sweep inside OnYes and calls
 * SetSweeping and ShowProgress back along the way. No rejects when idle, but during a sweep it
 * only flags the stop and asks the scanner to end. The m_bSweeping and m_bStopped flags tie these
 * paths together, so OnYes can choose between accept and reject once Sweep returns.
 */
#include "tv/scan/all_channels_scan_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>

#include "platform/ui/string_table.h"

namespace zem {

namespace {
// String-table id tried for the Stop caption; an empty lookup falls back to the literal text.
constexpr unsigned kStringStop = 57424;
}

CAllChannelsScanDialog::CAllChannelsScanDialog(CChannelScanner& scanner, ISetupListView* list,
                                               QWidget* parent)
    : QDialog(parent), m_scanner(scanner), m_pList(list) {
    setWindowTitle("All Channels Scan");
    auto* warning = new QLabel(
        "Warning:\n\nYou will need to perform All Channels Scan only if the default Scan is unable to "
        "completely memorize all channels.\n\nIf you continue with this operation, some channels may be "
        "assigned to a different number.",
        this);
    warning->setWordWrap(true);
    m_pYes = new QPushButton("Yes", this);
    m_pNo = new QPushButton("No", this);
    m_pYes->setObjectName("yes");
    m_pNo->setObjectName("no");
    m_pProgress = new QProgressBar(this);
    m_pProgress->setRange(0, 100);
    m_pProgress->setValue(0);
    m_pProgress->setTextVisible(false);
    m_pPercent = new QLabel(this);
    m_pPercent->setObjectName("percent");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(warning);
    layout->addWidget(new QLabel("Do you want to continue?", this));
    auto* progress = new QHBoxLayout;
    progress->addWidget(m_pProgress);
    progress->addWidget(m_pPercent);
    layout->addLayout(progress);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_pYes);
    buttons->addWidget(m_pNo);
    layout->addLayout(buttons);

    connect(m_pYes, &QPushButton::clicked, this, [this] { OnYes(); });
    connect(m_pNo, &QPushButton::clicked, this, [this] { reject(); });
}

void CAllChannelsScanDialog::SetSweeping(bool sweeping) {
    m_bSweeping = sweeping;
    m_pYes->setEnabled(!sweeping);
    const std::string stop = platform::LoadString(kStringStop);
    m_pNo->setText(sweeping ? QString::fromStdString(stop.empty() ? "Stop" : stop) : QString("No"));
}

void CAllChannelsScanDialog::ShowProgress(int percent) {
    m_pProgress->setValue(percent);
    char text[16];
    std::snprintf(text, sizeof text, "%3d%%", percent);
    m_pPercent->setText(text);
}

void CAllChannelsScanDialog::OnYes() {
    // Guards against Yes being reached again through the message pump while a sweep runs.
    if (m_bSweeping) return;
    m_bStopped = false;
    // Sweep returns false when another scan already runs; the dialog then stays open unchanged.
    if (!m_scanner.Sweep(*this, m_pList)) return;
    // m_bStopped separates a sweep ended by No or a window close from one that ran to its end.
    if (m_bStopped)
        QDialog::reject();
    else
        accept();
}

void CAllChannelsScanDialog::reject() {
    if (m_bSweeping) {
        // The sweep ends after its current step; OnYes then closes the dialog.
        m_bStopped = true;
        m_scanner.Stop();
        return;
    }
    QDialog::reject();
}

}  // namespace zem
