// The VBI graph with the real slicer library: registered in a private settings folder,
// loaded by class identifier, fed by the virtual card tuned through the driver library.
#include "common/driver/velt.h"
#include "common/testing/temp_dir.h"
#include "platform/com/com.h"
#include "platform/ui/scripted_message_box.h"
#include "tv/capture/dsc.h"
#include "vcard/capture/virtual_capture.h"
#include "vcard/model/broadcast_model.h"
#include "vcard/vbi/model_station.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

namespace zem::tv {
namespace {

using namespace platform;

std::string BinDir() {
    const char* bin = std::getenv("ZEM_BIN_DIR");
    return bin != nullptr ? bin : "";
}

// The divider and band word that tune a picture carrier on the country's tuner.
void TuneTo(const vcard::CCountry& country, const vcard::CTVStation& station) {
    const double mhz = station.m_pictureKHz / 1000.0;
    const vcard::CTunerProfile& tuner = country.m_tuner;
    const double ifMHz = mhz < tuner.m_midEdgeMHz ? tuner.m_ifLowMHz : tuner.m_ifHighMHz;
    const uint16_t band = mhz < tuner.m_midEdgeMHz    ? tuner.m_bandLow
                          : mhz < tuner.m_highEdgeMHz ? tuner.m_bandMid
                                                      : tuner.m_bandHigh;
    VELT_I2CWriteDWord(0xC2, static_cast<uint16_t>(std::lround((mhz + ifMHz) * 16)), band);
}

TEST(DscSlicerEndToEnd, ReadsTheTunedStationsVpsCode) {
    zem::testing::PrivateSuiteDirs dirs;
    // Two stations of one country with different VPS codes: the code read must follow
    // the tuning.
    const vcard::CCountry* country = nullptr;
    std::vector<const vcard::CTVStation*> stations;
    for (const vcard::CCountry& candidate : vcard::CBroadcastModel::BuiltIn().Countries()) {
        stations.clear();
        for (const vcard::CTVStation& station : candidate.m_tv) {
            if (station.m_vpsNetwork != 0 && station.m_vpsNetwork != 0xFF) stations.push_back(&station);
        }
        if (stations.size() >= 2 && stations[0]->m_vpsNetwork != stations[1]->m_vpsNetwork) {
            country = &candidate;
            break;
        }
    }
    ASSERT_NE(country, nullptr) << "no country with two VPS stations in the built-in model";
    zem::testing::ScopedEnv countryEnv("ZEMTUVO_VCARD_COUNTRY", country->m_name);

    const std::string command = BinDir() + "/regsvr /s " + BinDir() + "/Kivline.so";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    ASSERT_NE(VELT_HWInit(), 0);
    {
        media::CMediaSystem system;
        vcard::RegisterVirtualCard(system);  // reads what the driver library tuned
        ScriptedMessageBox boxes;
        CDSC dsc(system, boxes);
        ASSERT_TRUE(dsc.StartPreview(320, 240, 0));
        for (const vcard::CTVStation* station : {stations[0], stations[1]}) {
            SCOPED_TRACE(station->m_name);
            TuneTo(*country, *station);
            // The capture filter looks at the tuner about once a second.
            std::this_thread::sleep_for(std::chrono::milliseconds(1200));
            ASSERT_EQ(dsc.SlicerConnect(1), 0);
            dsc.SlicerClearVps();
            uint8_t countryByte = 0;
            uint8_t network = 0;
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (dsc.SlicerReadCode(&countryByte, &network) != 0 &&
                   std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            const vcard::VbiStation sent = vcard::StationFromModel(*station, vcard::VbiDateTime{});
            EXPECT_EQ(network, station->m_vpsNetwork);
            EXPECT_EQ(countryByte, sent.m_vpsCountry);
            EXPECT_EQ(dsc.SlicerConnect(0), 0);
            EXPECT_EQ(dsc.SlicerReadCode(nullptr, nullptr), -1);
        }
        EXPECT_TRUE(boxes.Shown().empty());
    }
    VELT_Free();
    CoUninitialize();
}

}  // namespace
}  // namespace zem::tv
