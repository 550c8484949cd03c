// The preview path at 720 x 576 YUY2 and 640 x 480 RGB24:
// - BM_PreviewPicture: CPU time per picture of the streaming work (test picture with
//   its caption drawn by the capture filter, converted for display by the renderer);
// - BM_PreviewRun: the real graph, paced at 25 pictures per second for
//   MEDIA_BENCH_SECONDS (default 10) seconds: process CPU time per picture and the
//   pictures dropped (no free buffer, or due too late);
// - BM_GraphRebuild: StartPreview alternating the standard's picture size (and with
//   it the decoder's standard), the median of the rebuild times.
#include "platform/media/filters/frame_converter.h"
#include "tv/capture/dsc.h"
#include "vcard/capture/picture_text.h"
#include "vcard/capture/test_picture.h"
#include "vcard/capture/virtual_capture.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <vector>

namespace {

using namespace platform;
using namespace platform::media;

// Answers every message box with IDOK and shows nothing, so no dialog waits for input during a
// run.
class CNoMessages final : public IMessageBox {
public:
    int Show(NativeWindow*, std::string_view, const char*, unsigned) override { return IDOK; }
};

struct Format {
    GUID subtype;
    int width;
    int height;
    int colorFormat;  // of the TV program
};
// Entry 0 is 720 × 576 YUY2 and entry 1 is 640 × 480 RGB24. The benchmarks' Arg(0) and Arg(1)
// index this array.
const Format kFormats[] = {{MEDIASUBTYPE_YUY2, 720, 576, 2}, {MEDIASUBTYPE_RGB24, 640, 480, 1}};

// Reads CPU time summed over all threads of the process, so work on the graph's streaming threads
// is counted too.
double ProcessCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

void BM_PreviewPicture(benchmark::State& state) {
    const Format& f = kFormats[state.range(0)];
    MediaType type;
    type.majortype = MEDIATYPE_Video;
    type.subtype = f.subtype;
    type.formattype = FORMAT_VideoInfo;
    type.video.bmiHeader.width = f.width;
    type.video.bmiHeader.height = f.height;
    // The byte size of one picture in the chosen subtype and size. The drawing and conversion
    // calls get it as the buffer length.
    const size_t bytes = VideoFrameBytes(f.subtype, f.width, f.height);
    std::vector<uint8_t> picture(bytes);
    // The display target is 32-bit BGRX, so each row takes 4 bytes per pixel. For 720 × 576 that
    // is 2880 bytes a row and 1,658,880 bytes in all.
    const size_t stride = static_cast<size_t>(f.width) * 4;
    std::vector<uint8_t> shown(stride * static_cast<size_t>(f.height));
    CFrameConverter converter;
    uint64_t frame = 0;
    // Each iteration does the streaming work without a graph: the test picture with a rising frame
    // number, then the caption, then the conversion for display.
    for (auto _ : state) {
        zem::vcard::DrawTestPicture(type, zem::vcard::PictureSource::Station, 7, frame++, {}, picture.data(),
                                    bytes);
        zem::vcard::DrawPictureText(type, "ZDF 12:34:56", 24, 24, 3, picture.data(), bytes);
        converter.Convert(type, picture.data(), bytes, CFrameConverter::Target::Bgrx32TopDown, shown.data(),
                          shown.size(), stride);
        benchmark::DoNotOptimize(shown.data());
    }
    state.SetLabel(f.subtype == MEDIASUBTYPE_YUY2 ? "720x576 YUY2" : "640x480 RGB24");
}
BENCHMARK(BM_PreviewPicture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PreviewRun(benchmark::State& state) {
    const Format& f = kFormats[state.range(0)];
    const char* env = std::getenv("MEDIA_BENCH_SECONDS");
    // A value below 1, including text that atoi reads as 0, is raised to 1 second.
    const int seconds = env != nullptr ? std::max(1, std::atoi(env)) : 10;
    for (auto _ : state) {
        CMediaSystem system;
        // A new media system with the virtual card is built for each run. The tuning callback
        // always returns the same TunedSignal.
        zem::vcard::RegisterVirtualCard(system, {}, [] { return zem::vcard::TunedSignal{true, "ZDF"}; });
        CNoMessages messages;
        zem::tv::CDSC dsc(system, messages);
        if (!dsc.StartPreview(f.width, f.height, f.colorFormat) || !dsc.SetTVFormat(4)) {
            state.SkipWithError("preview does not start");
            return;
        }
        zem::vcard::CaptureCounts before;
        // Counts are read before and after the sleep, so pictures delivered while the graph
        // started are left out.
        zem::vcard::GetCaptureCounts(dsc.VideoCapture(), &before);
        const double cpuStart = ProcessCpuSeconds();
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        const double cpu = ProcessCpuSeconds() - cpuStart;
        zem::vcard::CaptureCounts after;
        zem::vcard::GetCaptureCounts(dsc.VideoCapture(), &after);
        const double pictures = static_cast<double>(after.delivered - before.delivered);
        state.counters["pictures"] = pictures;
        state.counters["dropped"] = static_cast<double>(after.dropped - before.dropped);
        // The guard avoids dividing by zero when no picture arrived.
        state.counters["cpu_ms_per_picture"] = pictures > 0 ? cpu * 1000.0 / pictures : 0.0;
        // At the intended 25 pictures per second, a 10-second run should deliver about 250
        // pictures.
        state.counters["pictures_per_s"] = pictures / seconds;
    }
    state.SetLabel(f.subtype == MEDIASUBTYPE_YUY2 ? "720x576 YUY2" : "640x480 RGB24");
}
// One iteration is enough because that iteration already runs for several seconds of real time.
BENCHMARK(BM_PreviewRun)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

void BM_GraphRebuild(benchmark::State& state) {
    const bool sizeOnly = state.range(0) == 1;
    CMediaSystem system;
    zem::vcard::RegisterVirtualCard(system, {}, [] { return zem::vcard::TunedSignal{true, "ZDF"}; });
    CNoMessages messages;
    zem::tv::CDSC dsc(system, messages);
    // The graph is built once before the loop, so the loop times only rebuilds. The result of this
    // first build is not checked.
    dsc.StartPreview(720, 576, 2);
    bool pal = true;
    for (auto _ : state) {
        // pal flips before it is used, so every call differs from the one before. Starting from
        // 720 × 576, the first size-only call asks for 352 × 288. The first standard call sets
        // format 1 and asks for 720 × 480.
        pal = !pal;
        if (!sizeOnly) dsc.SetTVFormat(pal ? 4 : 1);
        const bool ok = sizeOnly ? dsc.StartPreview(pal ? 720 : 352, pal ? 576 : 288, 2)
                                 : dsc.StartPreview(720, pal ? 576 : 480, 2);
        if (!ok) state.SkipWithError("rebuild failed");
    }
    state.SetLabel(sizeOnly ? "size change" : "standard change");
}
// Real time is used because a rebuild spends time waiting as well as computing. There are 20
// rebuilds per repetition over 5 repetitions, and only the aggregates are reported.
BENCHMARK(BM_GraphRebuild)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(20)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
