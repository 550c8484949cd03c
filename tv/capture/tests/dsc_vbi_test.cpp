/*
 * Tests the VBI side of CDSC against the virtual card and the recording slicer from fake_slicer.h.
 * They cover the order of slicer calls on connect and disconnect, reading the station code, the
 * single message and cleanup after each failing connect step, and that reconnects and graph
 * rebuilds leave no slicer behind. The checks read the shared script: its call log, its count of
 * live filter objects and the VPS values it reports. They also read the graph's state and whether
 * the capture filter's VBI pin has a peer.
 */
#include "platform/ui/scripted_message_box.h"
#include "tv/capture/dsc.h"
#include "tv/capture/tests/fake_slicer.h"
#include "vcard/capture/virtual_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace zem::tv {
namespace {

using namespace platform;
using namespace platform::media;
using Log = std::vector<std::string>;

class DscVbiTest : public ::testing::Test {
protected:
    void SetUp() override { Register(m_options); }
    // Removes every registered device first, so a test can register the card again with other
    // options without the default card staying listed; the slicer class is registered again
    // afterwards.
    void Register(const vcard::VirtualCardOptions& options) {
        m_system.RemoveDevices();
        vcard::RegisterVirtualCard(m_system, options, [] { return vcard::TunedSignal{true, "ZDF"}; });
        testing::RegisterFakeSlicer(m_system, m_script);
    }
    // Reads the state through IMediaControl; with no graph, or no such interface, it reports
    // Stopped.
    FilterState GraphState(CDSC& dsc) {
        ComPtr<IMediaControl> control;
        FilterState state = FilterState::Stopped;
        if (dsc.Graph() != nullptr &&
            SUCCEEDED(dsc.Graph()->QueryInterface(IMediaControl::kIid, control.ReleaseAndGetVoidAddress()))) {
            control->GetState(&state);
        }
        return state;
    }
    // Requires a capture filter; true only when it has a "VBI" pin and that pin has a peer.
    bool VbiPinConnected(CDSC& dsc) {
        ComPtr<IPin> vbi;
        ComPtr<IPin> peer;
        return SUCCEEDED(dsc.VideoCapture()->FindPin("VBI", vbi.ReleaseAndGetAddressOf())) &&
               SUCCEEDED(vbi->ConnectedTo(peer.ReleaseAndGetAddressOf()));
    }

    CMediaSystem m_system;
    vcard::VirtualCardOptions m_options;
    // Shared by the test and every slicer object the system creates, so settings and the log carry
    // over between filter objects and CDSC instances.
    std::shared_ptr<testing::FakeSlicerScript> m_script = std::make_shared<testing::FakeSlicerScript>();
    ScriptedMessageBox m_boxes;
};

// Mode first, then the connection, then callback and capture, and only then the graph
// runs; disconnecting ends capture before the slicer leaves the graph.
TEST_F(DscVbiTest, ConnectAndDisconnectCallTheSlicerInOrder) {
    // Kind 1 must set mode 1 and kind 2 mode 3; the rest of the expected log is the same for both
    // kinds.
    for (const auto& [kind, mode] : {std::pair{1, "SetMode 1"}, std::pair{2, "SetMode 3"}}) {
        SCOPED_TRACE(kind);
        m_script->ClearLog();
        CDSC dsc(m_system, m_boxes);
        ASSERT_TRUE(dsc.StartPreview(320, 240, 0));
        ASSERT_EQ(dsc.SlicerConnect(kind), 0);
        EXPECT_EQ(m_script->Log(), (Log{"Join", mode, "Connect", "SetCallback", "BeginCapture", "Run"}));
        EXPECT_TRUE(VbiPinConnected(dsc));
        EXPECT_EQ(GraphState(dsc), FilterState::Running);

        m_script->ClearLog();
        ASSERT_EQ(dsc.SlicerConnect(0), 0);
        // Capture ends before the graph stops the slicer; then the pin disconnects and the filter
        // leaves, and alive 0 shows the graph released it while the picture keeps running.
        EXPECT_EQ(m_script->Log(), (Log{"EndCapture", "Stop", "Disconnect", "Leave"}));
        EXPECT_FALSE(VbiPinConnected(dsc));
        EXPECT_EQ(m_script->alive, 0);
        EXPECT_EQ(GraphState(dsc), FilterState::Running);
        EXPECT_EQ(dsc.SlicerReadCode(nullptr, nullptr), -1);
    }
    EXPECT_TRUE(m_boxes.Shown().empty());
}

TEST_F(DscVbiTest, ReadCodeOnlyWhileAValidCodeIsThere) {
    CDSC dsc(m_system, m_boxes);
    uint8_t country = 0;
    uint8_t network = 0;
    EXPECT_EQ(dsc.SlicerReadCode(&country, &network), -1);  // no slicer
    ASSERT_TRUE(dsc.StartPreview(320, 240, 0));
    ASSERT_EQ(dsc.SlicerConnect(1), 0);
    // -1 until the filter reports a valid code, even though the country and network fields already
    // hold 0xFF.
    EXPECT_EQ(dsc.SlicerReadCode(&country, &network), -1);  // nothing decoded yet
    m_script->country = 0x1D;
    m_script->network = 0xC1;
    m_script->vpsValid = 1;
    ASSERT_EQ(dsc.SlicerReadCode(&country, &network), 0);
    EXPECT_EQ(country, 0x1D);
    EXPECT_EQ(network, 0xC1);
    dsc.SlicerClearVps();
    // After a clear the slicer reports no valid code, so the read fails again, and the clear must
    // be the last call the slicer logged.
    EXPECT_EQ(dsc.SlicerReadCode(&country, &network), -1);
    EXPECT_EQ(m_script->Log().back(), "ClearVps");
}

// Each failing step shows its own text, gives 0xFF and leaves no slicer in the graph and
// no reference to it; the graph stays stopped, and the next connect works.
TEST_F(DscVbiTest, EveryFailingStepReportsAndLeavesACleanState) {
    struct Case {
        const char* what;
        const char* step;  // fault step, or null
        // refuseFirst and refuseSecond make the slicer refuse one of its two control interface
        // identifiers; slicerWithoutPin builds it with no input pin.
        bool refuseFirst;
        bool refuseSecond;
        bool slicerWithoutPin;
        const char* text;
    };
    const Case cases[] = {
        {"create", "Create:Kivline", false, false, false, "Fail to connect VBI!"},
        {"add", "AddFilter", false, false, false, "Add Slicer fail"},
        {"slicer pin", nullptr, false, false, true, "Query VBI Pin fail!"},
        {"first interface", nullptr, true, false, false, "Query Slicer's Property fail"},
        {"second interface", nullptr, false, true, false, "Query Slicer's Property fail"},
        {"connect", "Connect", false, false, false, "Connect VBI & Slicer fail"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedMessageBox boxes;
        CDSC dsc(m_system, boxes);
        ASSERT_TRUE(dsc.StartPreview(320, 240, 0));
        m_script->refuseFirstIid = c.refuseFirst;
        m_script->refuseSecondIid = c.refuseSecond;
        m_script->withPin = !c.slicerWithoutPin;
        m_script->ClearLog();
        if (c.step != nullptr) m_system.Faults().FailAt(c.step);
        boxes.Answer(IDOK, c.text);
        // 0xFF is the failure result; exactly one box, no slicer kept or alive, no capture ever
        // begun, and the graph keeps running.
        EXPECT_EQ(dsc.SlicerConnect(1), 0xFF);
        EXPECT_EQ(boxes.Shown().size(), 1u);
        EXPECT_FALSE(dsc.SlicerConnected());
        EXPECT_EQ(dsc.SlicerReadCode(nullptr, nullptr), -1);
        EXPECT_EQ(m_script->alive, 0);
        EXPECT_FALSE(VbiPinConnected(dsc));
        EXPECT_EQ(GraphState(dsc), FilterState::Running) << "the picture goes on";
        for (const std::string& entry : m_script->Log()) EXPECT_NE(entry, "BeginCapture");

        // With faults and refusals reset, the same CDSC must connect and disconnect normally.
        m_system.Faults().Clear();
        m_script->refuseFirstIid = m_script->refuseSecondIid = false;
        m_script->withPin = true;
        EXPECT_EQ(dsc.SlicerConnect(1), 0);
        EXPECT_EQ(GraphState(dsc), FilterState::Running);
        EXPECT_EQ(dsc.SlicerConnect(0), 0);
    }
}

TEST_F(DscVbiTest, CaptureFilterWithoutVbiPin) {
    vcard::VirtualCardOptions options;
    options.withVbiPin = false;
    // A card without a VBI pin shows the same text as a slicer without a pin, and the created
    // slicer must be destroyed.
    Register(options);
    CDSC dsc(m_system, m_boxes);
    ASSERT_TRUE(dsc.StartPreview(320, 240, 0));
    m_boxes.Answer(IDOK, "Query VBI Pin fail!");
    EXPECT_EQ(dsc.SlicerConnect(1), 0xFF);
    EXPECT_EQ(m_script->alive, 0);
}

TEST_F(DscVbiTest, NoGraphOrUnknownKindFailsSilently) {
    CDSC dsc(m_system, m_boxes);
    // Without a graph, connecting fails with 0xFF but disconnecting still returns 0; the unknown
    // kind 3 fails the same way, and neither shows a box.
    EXPECT_EQ(dsc.SlicerConnect(1), 0xFF);
    EXPECT_EQ(dsc.SlicerConnect(0), 0);
    ASSERT_TRUE(dsc.StartPreview(320, 240, 0));
    EXPECT_EQ(dsc.SlicerConnect(3), 0xFF);
    EXPECT_EQ(m_script->alive, 0);
    EXPECT_TRUE(m_boxes.Shown().empty());
}

// Disconnecting with nothing connected leaves a paused graph paused.
TEST_F(DscVbiTest, DisconnectWithoutSlicerKeepsTheGraphState) {
    CDSC dsc(m_system, m_boxes);
    ASSERT_TRUE(dsc.StartPreview(320, 240, 0));
    // The graph is paused first, so a disconnect that restarted the graph would show up as
    // Running.
    ASSERT_TRUE(dsc.PauseGraph());
    EXPECT_EQ(dsc.SlicerConnect(0), 0);
    EXPECT_EQ(GraphState(dsc), FilterState::Paused);
}

// A second connect replaces the first slicer; a graph rebuild takes the slicer out and
// ends its capture (so a guide collected so far is saved).
TEST_F(DscVbiTest, ReconnectAndRebuildNeverLeaveASlicerBehind) {
    CDSC dsc(m_system, m_boxes);
    ASSERT_TRUE(dsc.StartPreview(320, 240, 0));
    // Connecting kind 2, then kind 1: alive staying at 1 shows the first slicer was released.
    ASSERT_EQ(dsc.SlicerConnect(2), 0);
    ASSERT_EQ(dsc.SlicerConnect(1), 0);
    EXPECT_EQ(m_script->alive, 1);
    EXPECT_TRUE(VbiPinConnected(dsc));

    m_script->ClearLog();
    // A rebuild at another size must end capture before the slicer leaves the graph, and must drop
    // it completely.
    ASSERT_TRUE(dsc.StartPreview(352, 288, 0));
    const Log log = m_script->Log();
    const auto ended = std::find(log.begin(), log.end(), "EndCapture");
    EXPECT_NE(ended, log.end());
    EXPECT_LT(ended - log.begin(), std::find(log.begin(), log.end(), "Leave") - log.begin());
    EXPECT_EQ(m_script->alive, 0);
    EXPECT_FALSE(dsc.SlicerConnected());
    EXPECT_EQ(dsc.SlicerReadCode(nullptr, nullptr), -1);
    EXPECT_EQ(dsc.SlicerConnect(0), 0);
    EXPECT_TRUE(m_boxes.Shown().empty());
}

}  // namespace
}  // namespace zem::tv
