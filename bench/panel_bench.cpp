// The control panel's drawing: a full paint of the 480 x 130 panel (faces, strip,
// latches, display texts, volume bar) and the hover feedback of a pointer moving
// between two buttons, through the real widget on the offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include "platform/clock/manual_clock.h"
#include "platform/ui/message_box.h"
#include "tv/ui/panel/control_panel_widget.h"

namespace {

using namespace tv::ui;

// A host that returns fixed answers and ignores every action, so each paint depends only on this
// fixed state.
class BenchHost : public IPanelHost {
public:
    int VideoSource() const override { return 0; }
    void SwitchVideoSource(int) override {}
    void RedrawFrame() override {}
    bool HasTuner() const override { return true; }
    int CurrentChannel() const override { return 24; }
    std::string ChannelName() const override { return "Kultur Eins"; }
    std::string GroupName() const override { return "TV-Air"; }
    bool TuneChannel(int) override { return true; }
    void StepChannel(int) override {}
    void PreviousChannel() override {}
    void NextGroup() override {}
    bool Muted() const override { return false; }
    void SetMuted(bool) override {}
    int Volume() const override { return 20; }
    void StepVolume(int) override {}
    int SoundModeShown() const override { return 3; }
    bool SoundSwitchable() const override { return true; }
    void NextSoundMode() override {}
    int SoundType() const override { return 1; }
    void CycleWindowSize() override {}
    void SetWindowSize(int) override {}
    void ToggleFullScreen() override {}
    void SetAlwaysOnTop(bool) override {}
    void ShowMain() override {}
    void HideMain() override {}
    bool PanelWanted() const override { return true; }
    void CloseMain() override {}
    void ShowOsd(int) override {}
    void StoreVcrGeometry() override {}
    void RestoreVcrGeometry() override {}
    void RunAbout() override {}
    void OpenHelp() override {}
    void ClearSleepTime() override {}
    void PanelModeChanged(int) override {}
};

// Confirms every message box at once without showing it, so nothing waits for input.
class NoBoxes : public platform::IMessageBox {
public:
    int Show(platform::NativeWindow*, std::string_view, const char*, unsigned) override {
        return platform::IDOK;
    }
};

// Member order matters: clock, boxes, host and widget are declared before panel, so they are built
// by the time panel's initializer uses them.
struct Fixture {
    platform::ManualClock clock;
    NoBoxes boxes;
    BenchHost host;
    CControlPanelWidget widget{"Default"};
    CControlPanel panel{PanelServices{clock, boxes, host}};

    // The panel is attached to the widget, created with the FM layout and shown with its number
    // strip. The manual clock is then advanced and the time set. Finally the widget is shown and
    // pending events are processed, so the first measured paint starts from a settled widget.
    Fixture() {
        widget.SetPanel(&panel);
        PanelSettings settings;
        settings.fmLayout = true;
        panel.Create(&widget, settings);
        panel.ShowNumberStrip(true);
        clock.Advance(100);
        panel.SetClock(12, 34, 56);
        widget.ShowPanel(true);
        QApplication::processEvents();
    }
};

void BM_FullPanelPaint(benchmark::State& state) {
    Fixture f;
    // The target image has the panel's 480 × 130 size, so a whole paint fits without scaling.
    QImage target(480, 130, QImage::Format_RGB32);
    CPanelPainter painter;
    for (auto _ : state) {
        // A QPainter is begun and ended on every iteration, so each paint also pays for painter
        // setup. end() finishes the painting before the pixels are touched.
        QPainter p(&target);
        painter.Paint(p, f.panel, f.widget.Images(), PanelSize{480, 130});
        p.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_FullPanelPaint)->Unit(benchmark::kMicrosecond);

void BM_FullWidgetRepaint(benchmark::State& state) {
    Fixture f;
    // repaint() paints at once rather than scheduling a paint, so each iteration covers the
    // widget's whole paint path.
    for (auto _ : state) f.widget.repaint();
}
BENCHMARK(BM_FullWidgetRepaint)->Unit(benchmark::kMicrosecond);

void BM_HoverFeedback(benchmark::State& state) {
    Fixture f;
    const Rect a = f.panel.Surface().Buttons()[kBtnChannelUp];
    const Rect b = f.panel.Surface().Buttons()[kBtnChannelDown];
    // Each point lies 2 px inside the top-left corner of the channel-up or channel-down button, so
    // every move lands inside a button.
    const QPointF points[] = {QPointF(a.left + 2, a.top + 2), QPointF(b.left + 2, b.top + 2)};
    int i = 0;
    for (auto _ : state) {
        // i++ & 1 gives 0, 1, 0, 1, …, so each event moves the pointer to the other button and
        // changes the hover state.
        const QPointF p = points[i++ & 1];
        QMouseEvent move(QEvent::MouseMove, p, f.widget.mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&f.widget, &move);  // focus look shown at once
    }
}
BENCHMARK(BM_HoverFeedback)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // The offscreen platform is set before QApplication is built, because Qt chooses its platform
    // then. This lets the benchmarks run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Google Benchmark reads its own flags from what QApplication leaves in argc and argv.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
