/*
 * Drives the two scan dialogs through their real buttons, over a CChannelScanner on the Testland
 * fixture, with a ScriptedHost standing in for the message loop. A scan runs inside the click that
 * starts it. Each test therefore watches the dialog mid-scan through the host's onPump hook, which
 * fires once per pumped step, and afterwards checks the dialog result, labels and tuner state.
 * Widgets are looked up by object name, so renaming one in a dialog makes these lookups return
 * null.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include "tv/scan/all_channels_scan_dialog.h"
#include "tv/scan/auto_scan_dialog.h"
#include "tv/scan/tests/scan_fixtures.h"

namespace zem::test {
namespace {

// One QApplication is made on the first call and shared by every test; argc and argv are static
// because Qt needs them to stay valid for the application's whole lifetime.
QApplication& App() {
    static int argc = 1;
    static char name[] = "zem_scan_dialog_tests";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

template <typename T>
T* Find(QWidget& parent, const char* objectName) {
    return parent.findChild<T*>(objectName);
}

// Only exact matches count, so a label with extra spacing or markup does not match.
bool HasText(QWidget& parent, const QString& text) {
    for (QLabel* label : parent.findChildren<QLabel*>())
        if (label->text() == text) return true;
    return false;
}

TEST(AutoScanDialog, ExitBeforeScanningClosesWithoutAScan) {
    App();
    ScanFixture f;
    CChannelScanner scanner(*f.tuner, f.host);
    CAutoScanDialog dialog(scanner);
    EXPECT_EQ(dialog.Choice(), ScanSources::Air) << "Air is preset";
    EXPECT_EQ(Find<QLineEdit>(dialog, "channel")->text(), "1");
    EXPECT_TRUE(HasText(dialog, "If you don't wish to scan the channels, press [Exit] button."));
    Find<QPushButton>(dialog, "exit")->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.Scanned());
    // No I2C write at all shows the tuner was never touched.
    EXPECT_TRUE(f.driver.m_i2cWrites.empty());
}

TEST(AutoScanDialog, ScanRunsTheChosenSourceAndClosesByItself) {
    App();
    ScanFixture f;
    f.driver.stationsMHz = {ScanFixture::CableMHz(5)};
    CChannelScanner scanner(*f.tuner, f.host);
    CAutoScanDialog dialog(scanner);
    auto* exit = Find<QPushButton>(dialog, "exit");
    auto* scan = Find<QPushButton>(dialog, "scan");
    bool stopShown = false;
    // The flag latches: it turns true if, on any pump during the scan, Exit reads Stop while Scan
    // is disabled, since both go back before click() returns.
    f.host.onPump = [&] { stopShown = stopShown || (exit->text() == "Stop" && !scan->isEnabled()); };
    dialog.findChildren<QRadioButton*>()[1]->setChecked(true);  // Cable
    dialog.show();
    scan->click();
    EXPECT_TRUE(stopShown);
    EXPECT_TRUE(dialog.Scanned());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(exit->text(), "Exit");
    // After the cable scan the channel field shows 125, not channel 5 where the station was found.
    EXPECT_EQ(Find<QLineEdit>(dialog, "channel")->text(), "125");
    // CableMHz(5) is 53 + 40 = 93 MHz, so channel 5 is the only one kept in the cable list.
    EXPECT_EQ(f.InList(kSourceCable), std::vector<int>{5});
}

TEST(AutoScanDialog, StopEndsTheScanAndTheDialog) {
    App();
    ScanFixture f;
    CChannelScanner scanner(*f.tuner, f.host);
    CAutoScanDialog dialog(scanner);
    f.host.onPump = [&] {
        if (f.tuner->CurrentChannel() == 3) Find<QPushButton>(dialog, "exit")->click();
    };
    dialog.show();
    Find<QPushButton>(dialog, "scan")->click();
    // One pump per channel: channel 3 is reached on the third pump, where Exit, acting as Stop,
    // ends the scan, yet the dialog still closes as Accepted.
    EXPECT_EQ(f.host.pumps, 3);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(scanner.IsScanning());
}

TEST(AllChannelsScanDialog, YesSweepsShowingProgressThenCloses) {
    App();
    ScanFixture f;
    f.driver.stationsMHz = {100.0};
    CChannelScanner scanner(*f.tuner, f.host);
    CAllChannelsScanDialog dialog(scanner, nullptr);
    EXPECT_TRUE(HasText(dialog, "Do you want to continue?"));
    auto* no = Find<QPushButton>(dialog, "no");
    bool stopShown = false;
    f.host.onPump = [&] { stopShown = stopShown || no->text() == "Stop"; };
    dialog.show();
    Find<QPushButton>(dialog, "yes")->click();
    EXPECT_TRUE(stopShown);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.findChild<QProgressBar*>()->value(), 100);
    EXPECT_EQ(Find<QLabel>(dialog, "percent")->text(), "100%");
    // The single station at 100 MHz is stored as channel 1.
    EXPECT_FLOAT_EQ(f.tuner->Frequency(1), 100.0f);
}

TEST(AllChannelsScanDialog, NoDuringTheSweepStopsItAndCloses) {
    App();
    ScanFixture f;
    CChannelScanner scanner(*f.tuner, f.host);
    CAllChannelsScanDialog dialog(scanner, nullptr);
    // Clicking No on the 40th pump stops the sweep about 10 MHz into the 812 MHz range, which the
    // label shows as 1 percent padded to three characters.
    f.host.onPump = [&] {
        if (f.host.pumps == 40) Find<QPushButton>(dialog, "no")->click();
    };
    dialog.show();
    Find<QPushButton>(dialog, "yes")->click();
    EXPECT_EQ(f.host.pumps, 40);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(Find<QLabel>(dialog, "percent")->text(), "  1%");
    EXPECT_FALSE(scanner.IsScanning());
}

}  // namespace
}  // namespace zem::test
