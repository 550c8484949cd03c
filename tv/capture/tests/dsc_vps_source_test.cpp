#include "tv/capture/dsc_vps_source.h"
#include "platform/ui/scripted_message_box.h"
#include "tv/capture/tests/fake_slicer.h"
#include "vcard/capture/virtual_capture.h"

#include <gtest/gtest.h>

#include <memory>

namespace zem::tv {
namespace {

using namespace platform::media;

// The scan's station-code reader drives the slicer in station-code mode and reads the
// code the slicer decoded, never a stale one after a clear.
TEST(DscVpsSource, ReadsTheSlicersCodeAndForgetsItOnClear) {
    CMediaSystem system;
    auto script = std::make_shared<testing::FakeSlicerScript>();
    vcard::RegisterVirtualCard(system, vcard::VirtualCardOptions{}, [] {
        return vcard::TunedSignal{true, "ZDF"};
    });
    testing::RegisterFakeSlicer(system, script);
    platform::ScriptedMessageBox boxes;
    CDSC dsc(system, boxes);
    ASSERT_TRUE(dsc.StartPreview(320, 240, 0));

    CDscVpsSource source(dsc);
    ASSERT_TRUE(source.Connect());
    EXPECT_EQ(script->Log().at(1), "SetMode 1") << "station-code mode";
    StationCode code;
    EXPECT_EQ(source.ReadCode(code), -1);
    script->country = 0x1D;
    script->network = 0xC2;
    script->vpsValid = 1;
    ASSERT_EQ(source.ReadCode(code), 0);
    EXPECT_EQ(code, (StationCode{0x1D, 0xC2}));
    source.ClearVps();
    EXPECT_EQ(source.ReadCode(code), -1);
    source.Disconnect();
    EXPECT_FALSE(dsc.SlicerConnected());
    EXPECT_TRUE(boxes.Shown().empty());
}

}  // namespace
}  // namespace zem::tv
