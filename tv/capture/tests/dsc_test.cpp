/*
 * Tests CDSC, the capture object, against a virtual card registered in a private media system.
 * They cover preview builds in each colour format, the card's sound path, the message and cleanup
 * for each failing build step, the fallbacks when connecting or creating the renderer fails,
 * crossbar routing, TV standard and colour controls, and frame grabbing, including grabs that time
 * out. Faults are injected by step name through the system's fault list. Expected message boxes
 * are answered in advance on a ScriptedMessageBox, and an empty Shown() list means no box
 * appeared.
 */
#include "tv/capture/dsc.h"

#include "platform/media/filters/audio_renderer.h"
#include "platform/media/filters/frame_converter.h"
#include "platform/ui/scripted_message_box.h"
#include "vcard/capture/test_picture.h"
#include "vcard/capture/virtual_capture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace zem::tv {
namespace {

using namespace platform;
using namespace platform::media;

// Each test gets a fresh media system with the virtual card registered in SetUp with default
// options; the signal callback always reports a tuned signal, so the card has a picture to
// deliver.
class DscTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_signal = vcard::RegisterVirtualCard(m_system, m_options, [] {
            return vcard::TunedSignal{true, "ZDF"};
        });
    }
    CMediaSystem m_system;
    vcard::VirtualCardOptions m_options;
    std::shared_ptr<vcard::CVirtualSignal> m_signal;
    // Records every box shown; a test that expects a box scripts its text with Answer before the
    // step that shows it.
    ScriptedMessageBox m_boxes;
};

TEST_F(DscTest, PreviewRunsInEveryColourFormat) {
    CDSC dsc(m_system, m_boxes);
    // Formats 0 to 3 must give RGB555, RGB24, YUY2 and YV12 on the capture pin, in that order;
    // calling StartPreview again on the same CDSC rebuilds the graph for each format.
    for (int format : {0, 1, 2, 3}) {
        SCOPED_TRACE(format);
        ASSERT_TRUE(dsc.StartPreview(352, 288, format));
        EXPECT_EQ(dsc.State(), kPreviewRunning);
        ComPtr<IPin> pin;
        // Pin index 1 of the capture filter is the pin whose connection type must carry the chosen
        // format and the requested width and height.
        ASSERT_EQ(dsc.VideoCapture()->GetPin(1, pin.ReleaseAndGetAddressOf()), S_OK);
        MediaType type;
        ASSERT_EQ(pin->ConnectionMediaType(&type), S_OK);
        const GUID expected[] = {MEDIASUBTYPE_RGB555, MEDIASUBTYPE_RGB24, MEDIASUBTYPE_YUY2,
                                 MEDIASUBTYPE_YV12};
        EXPECT_TRUE(type.subtype == expected[format]);
        EXPECT_EQ(type.video.bmiHeader.width, 352);
        EXPECT_EQ(type.video.bmiHeader.height, 288);
    }
    EXPECT_TRUE(m_boxes.Shown().empty());
}

// The card's sound plays through the preview graph, also after the graph is rebuilt;
// a card without audio capture previews without it.
TEST_F(DscTest, PreviewPlaysTheCardsSoundAndACardWithoutAudioCaptureRunsSilent) {
    CDSC dsc(m_system, m_boxes);
    // Two builds on one CDSC: the rebuilt graph must connect the audio capture pin again and play
    // sound.
    for (int build = 0; build < 2; ++build) {
        SCOPED_TRACE(build);
        ASSERT_TRUE(dsc.StartPreview(352, 288, 1));
        ComPtr<IBaseFilter> audio;
        // The audio capture filter is found by its name; the peer of its "Capture" pin belongs to
        // the renderer whose counts are polled.
        ASSERT_EQ(dsc.Graph()->FindFilterByName("Audio Capture", audio.ReleaseAndGetAddressOf()), S_OK);
        ComPtr<IPin> capture;
        ComPtr<IPin> rendered;
        ASSERT_EQ(audio->FindPin("Capture", capture.ReleaseAndGetAddressOf()), S_OK);
        ASSERT_EQ(capture->ConnectedTo(rendered.ReleaseAndGetAddressOf()), S_OK);
        AudioRendererCounts counts;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Polls for up to 5 s until at least one frame is played; if the counts cannot be read the
        // loop ends at once and EXPECT_GT then fails.
        while (GetAudioRendererCounts(rendered->Owner(), &counts) && counts.framesPlayed == 0 &&
               std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_GT(counts.framesPlayed, 0u);
    }

    // A second system whose card has no audio capture: the preview must still build, without any
    // "Audio Capture" filter, and without a box.
    CMediaSystem silent;
    vcard::VirtualCardOptions options;
    options.withAudioCapture = false;
    vcard::RegisterVirtualCard(silent, options, [] { return vcard::TunedSignal{true, "ZDF"}; });
    CDSC silentDsc(silent, m_boxes);
    ASSERT_TRUE(silentDsc.StartPreview(352, 288, 1));
    ComPtr<IBaseFilter> none;
    EXPECT_NE(silentDsc.Graph()->FindFilterByName("Audio Capture", none.ReleaseAndGetAddressOf()), S_OK);
    EXPECT_TRUE(m_boxes.Shown().empty());
}

// Each failing step of the preview build shows its own text and leaves no graph and no
// device behind; the next build starts clean and succeeds.
TEST_F(DscTest, EveryFailingBuildStepReportsAndLeavesACleanState) {
    // step is the name the media system fails at; texts are the boxes that step must show, each
    // answered with IDOK.
    struct Case {
        const char* step;
        std::vector<const char*> texts;
    };
    const Case cases[] = {
        {"CreateFilterGraph", {"Cannot create FilterGraph!"}},
        {"CreateDevEnum", {"Cannot create video capture filter!", CDSC::kMsgDriver}},
        {"Bind:Conexant Video Capture", {"Cannot create video capture filter!", CDSC::kMsgDriver}},
        {"CreateCaptureGraphBuilder", {"Cannot create Capture graph builder!"}},
        {"Create:Velt Pause Video", {CDSC::kMsgFilesLost}},
        {"AddFilter", {"AddFilter m_pVCap is fail!"}},
        {"SetFiltergraph", {"Cannot give graph to builder"}},
        {"QueryVideoWindow", {CDSC::kMsgTrueColor}},
        {"Run", {"Error 80004005: Cannot Run graph"}},
    };
    // For each step: fail it, check that the build fails and the state falls back to kNoGraph,
    // then clear the fault and check that the same CDSC builds and runs.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        ScriptedMessageBox boxes;
        for (const char* text : c.texts) boxes.Answer(IDOK, text);
        CDSC dsc(m_system, boxes);
        m_system.Faults().FailAt(c.step);
        // RunPreview is only called after PreviewInitial succeeded, so only late steps reach it.
        const bool built = dsc.PreviewInitial(320, 240, 1) && dsc.RunPreview();
        EXPECT_FALSE(built);
        EXPECT_EQ(dsc.State(), kNoGraph);
        // For QueryVideoWindow and Run the graph had already been built, so the pointers are not
        // checked; every earlier failure must leave both null.
        if (std::string(c.step) != "QueryVideoWindow" && std::string(c.step) != "Run") {
            EXPECT_EQ(dsc.Graph(), nullptr);
            EXPECT_EQ(dsc.VideoCapture(), nullptr);
        }
        m_system.Faults().Clear();
        // StartPreview builds and runs in one call; it must succeed on the same object once the
        // fault is cleared.
        EXPECT_TRUE(dsc.StartPreview(320, 240, 1));
        EXPECT_EQ(dsc.State(), kPreviewRunning);
    }
}

TEST_F(DscTest, RefusedPauseFilterFallsBackToThePreviewPin) {
    CDSC dsc(m_system, m_boxes);
    // A failing Connect refuses the pause filter, yet StartPreview still succeeds because it then
    // renders the capture filter's "Preview" pin, which must end up connected.
    m_system.Faults().FailAt("Connect");
    ASSERT_TRUE(dsc.StartPreview(320, 240, 1));
    ComPtr<IPin> preview;
    ASSERT_EQ(dsc.VideoCapture()->FindPin("Preview", preview.ReleaseAndGetAddressOf()), S_OK);
    ComPtr<IPin> peer;
    EXPECT_EQ(preview->ConnectedTo(peer.ReleaseAndGetAddressOf()), S_OK);

    // When the preview pin cannot be rendered either, a first build says so.
    CDSC second(m_system, m_boxes);
    m_boxes.Answer(IDOK, "It fails to render out of preview pin!");
    m_system.Faults().FailAt("Connect");
    // With both Connect and RenderStream failing no path is left: PreviewInitial fails, shows the
    // render text and leaves no graph.
    m_system.Faults().FailAt("RenderStream");
    EXPECT_FALSE(second.PreviewInitial(320, 240, 1));
    EXPECT_EQ(second.Graph(), nullptr);
}

TEST_F(DscTest, MissingRendererFallsBackToColourFormatZero) {
    CDSC dsc(m_system, m_boxes);
    m_boxes.Answer(IDOK, "Cannot create Veltronix Video Renderer filter.");
    // Without the video renderer the build still succeeds after one box, with overlay off and the
    // pin in RGB555 (format 0), although format 2 was asked for.
    m_system.Faults().FailAt("Create:Velt Video Renderer");
    ASSERT_TRUE(dsc.StartPreview(320, 240, 2));
    EXPECT_FALSE(dsc.Overlay());
    ComPtr<IPin> pin;
    dsc.VideoCapture()->GetPin(1, pin.ReleaseAndGetAddressOf());
    MediaType type;
    ASSERT_EQ(pin->ConnectionMediaType(&type), S_OK);
    EXPECT_TRUE(type.subtype == MEDIASUBTYPE_RGB555);
}

TEST_F(DscTest, CrossbarRoutesEachInput) {
    struct Route {
        int source;
        long videoInput;
    };
    // Runs once with the crossbar listed as a device and once found only upstream of the capture
    // filter; both must route the same way.
    for (bool listed : {true, false}) {
        SCOPED_TRACE(listed);
        CMediaSystem system;
        vcard::VirtualCardOptions options;
        options.withCrossbarListed = listed;  // unlisted: found upstream through the builder
        auto signal = vcard::RegisterVirtualCard(system, options, [] { return vcard::TunedSignal{}; });
        CDSC dsc(system, m_boxes);
        ASSERT_TRUE(dsc.StartPreview(320, 240, 0));
        ASSERT_TRUE(dsc.HasCrossbar());
        // Source 7 does not exist, so RouteVideoInput returns false and the signal keeps the
        // previous route's input: after {0, 1} it is 1, and after {7, 1} it is still 1.
        for (const Route r : {Route{1, 2}, Route{2, 0}, Route{0, 1}, Route{7, 1}}) {
            EXPECT_EQ(dsc.RouteVideoInput(r.source), r.source != 7) << "no such source";
            EXPECT_EQ(signal->VideoInput(), r.videoInput) << r.source;
        }
        // Audio kinds 3 and 2 select crossbar inputs 3 and 4; kinds 0 and 1 still return true, but
        // the signal reports -1 afterwards.
        const std::pair<int, long> audio[] = {{3, 3}, {2, 4}, {0, -1}, {1, -1}};
        for (const auto& [kind, input] : audio) {
            EXPECT_TRUE(dsc.RouteAudioInput(kind));
            EXPECT_EQ(signal->AudioInput(), input) << kind;
        }
    }
}

TEST_F(DscTest, TvStandardAndColourControls) {
    CDSC dsc(m_system, m_boxes);
    EXPECT_FALSE(dsc.SetTVFormat(4));  // no capture filter yet
    ASSERT_TRUE(dsc.StartPreview(704, 576, 0));
    // Standards 1 to 9 are accepted and read back; 0 and 10 are refused and leave the last one, 9,
    // in place.
    for (int index = 1; index <= 9; ++index) {
        EXPECT_TRUE(dsc.SetTVFormat(index));
        EXPECT_EQ(dsc.GetTVFormat(), index);
    }
    EXPECT_FALSE(dsc.SetTVFormat(0));
    EXPECT_FALSE(dsc.SetTVFormat(10));
    EXPECT_EQ(dsc.GetTVFormat(), 9);

    // Properties 0 to 3 keep the value set; setting property 4 returns true and puts all four back
    // to 5000, and property 4 itself reads -1.
    EXPECT_TRUE(dsc.SetColorControl(0, 7000));
    EXPECT_TRUE(dsc.SetColorControl(3, 1000));
    EXPECT_EQ(dsc.GetColorControl(0), 7000);
    EXPECT_EQ(dsc.GetColorControl(3), 1000);
    EXPECT_TRUE(dsc.SetColorControl(4, 123));
    for (int p = 0; p < 4; ++p) EXPECT_EQ(dsc.GetColorControl(p), 5000);
    EXPECT_EQ(dsc.GetColorControl(4), -1);
}

TEST_F(DscTest, GrabCopiesTheCurrentTestPicture) {
    CDSC dsc(m_system, m_boxes);
    ASSERT_TRUE(dsc.StartPreview(160, 120, 1));
    ASSERT_TRUE(dsc.RouteVideoInput(1));  // composite: a still grey ramp, the same in every picture
    // The grab is written as a 24-bit bitmap with Bitmap24Stride rows; the 0xAA fill makes any
    // bytes left unwritten show up in the comparison.
    const size_t stride = Bitmap24Stride(160);
    std::vector<uint8_t> grabbed(stride * 120, 0xAA);
    // The first grab may still catch a picture drawn before the switch.
    ASSERT_TRUE(dsc.GrabFrame(grabbed.data(), grabbed.size(), 160, 120));
    ASSERT_TRUE(dsc.GrabFrame(grabbed.data(), grabbed.size(), 160, 120));

    MediaType type;
    type.majortype = MEDIATYPE_Video;
    type.subtype = MEDIASUBTYPE_RGB24;
    type.formattype = FORMAT_VideoInfo;
    // The same RGB24 160x120 type as the grab, so DrawTestPicture renders bytes that can be
    // compared one for one.
    type.video.bmiHeader = {160, 120, 1, 24, BI_RGB, 0};
    std::vector<uint8_t> expected(stride * 120);
    ASSERT_TRUE(vcard::DrawTestPicture(type, vcard::PictureSource::Composite, 0, 0, {}, expected.data(),
                                       expected.size()));
    EXPECT_EQ(grabbed, expected);

    // Too small a buffer is refused and left untouched.
    std::vector<uint8_t> small(stride * 119, 0x55);
    // One row short (stride * 119 instead of stride * 120): the grab must fail before it writes
    // anything.
    EXPECT_FALSE(dsc.GrabFrame(small.data(), small.size(), 160, 120));
    EXPECT_EQ(small, std::vector<uint8_t>(stride * 119, 0x55));
}

TEST_F(DscTest, GrabWithoutPictureFailsAndNeverWritesLate) {
    CDSC dsc(m_system, m_boxes);
    // With no pictures and a 30 ms timeout the grab fails quickly. The buffer is then freed and
    // the graph run, and the 100 ms sleep gives any pending copy time to hit the freed memory.
    ASSERT_TRUE(dsc.PreviewInitial(160, 120, 1));  // built, not running: no pictures
    dsc.SetGrabTimeoutMs(30);
    auto buffer = std::make_unique<std::vector<uint8_t>>(Bitmap24Stride(160) * 120, 0x11);
    EXPECT_FALSE(dsc.GrabFrame(buffer->data(), buffer->size(), 160, 120));
    buffer.reset();  // a late copy into the freed buffer would show under the sanitizer
    ASSERT_TRUE(dsc.RunPreview());
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

// Grabs that time out just as the graph stops (and is torn down) never let a late copy
// land in the caller's buffer; the sanitizer build sees any that did.
TEST_F(DscTest, GrabRacingAStopNeverWritesLate) {
    CDSC dsc(m_system, m_boxes);
    // 20 rounds that alternate formats 1 and 2 and use timeouts of 0 to 4 ms, so some grabs time
    // out just as a picture arrives; the buffer is freed before StopGraph, and the grab's result
    // is ignored because either outcome is allowed.
    for (int round = 0; round < 20; ++round) {
        ASSERT_TRUE(dsc.StartPreview(160, 120, round % 2 == 0 ? 1 : 2));
        dsc.SetGrabTimeoutMs(round % 5);
        auto buffer = std::make_unique<std::vector<uint8_t>>(Bitmap24Stride(160) * 120);
        dsc.GrabFrame(buffer->data(), buffer->size(), 160, 120);
        buffer.reset();
        EXPECT_TRUE(dsc.StopGraph());
    }
}

TEST_F(DscTest, RebuildAfterStandardChangeKeepsTheCrossbar) {
    CDSC dsc(m_system, m_boxes);
    // The standard is switched to 4 between two builds of different heights; the rebuild must find
    // the crossbar again and keep the decoder's standard.
    ASSERT_TRUE(dsc.StartPreview(720, 480, 2));
    ASSERT_TRUE(dsc.HasCrossbar());
    ASSERT_TRUE(dsc.SetTVFormat(4));
    ASSERT_TRUE(dsc.StartPreview(720, 576, 2));
    EXPECT_TRUE(dsc.HasCrossbar());
    EXPECT_EQ(dsc.State(), kPreviewRunning);
    EXPECT_EQ(dsc.GetTVFormat(), 4);  // the decoder keeps its standard across the rebuild
}

}  // namespace
}  // namespace zem::tv
