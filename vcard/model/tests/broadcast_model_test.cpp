/*
 * Checks the built-in model against the FREQ.tbl blocks, the lock, weak and FM level thresholds,
 * schedules that wrap past midnight, the text form and its error messages, and that a model file
 * in the settings directory replaces the built-in model or falls back to it when broken.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "common/testing/temp_dir.h"
#include "data/freq/tests/freq_bytes.h"
#include "vcard/model/broadcast_model.h"

namespace {

using namespace zem::vcard;

// The divider a program computes from a table channel: (f + offset) x 16, truncated.
uint16_t TableDivider(const zem::testing::FreqBlock& b, float f) {
    // When flag bit 2 is set, the low offset is used for every channel. Truncating can leave the
    // divider one step below the exact value, and the station must still lock.
    const float offset = ((b.flags & 2) != 0 || f < b.midEdge) ? b.offsetLow : b.offsetHigh;
    return static_cast<uint16_t>(static_cast<int>((f + offset) * 16));
}

// The band word is chosen with the table's own edges, not the model's.
uint16_t TableBand(const zem::testing::FreqBlock& b, float f) {
    return f < b.midEdge ? b.bands[0] : f < b.highEdge ? b.bands[1] : b.bands[2];
}

// Every built-in station sits on a channel of its country's table, and tuning that
// channel the way the tables are read locks onto exactly that station.
TEST(BroadcastModel, StationsAgreeWithTheFrequencyTable) {
    const auto blocks = zem::testing::ReadFreqTable(zem::testing::FreqTablePath());
    ASSERT_FALSE(blocks.empty());
    for (const CCountry& country : CBroadcastModel::BuiltIn().Countries()) {
        const zem::testing::FreqBlock* block = nullptr;
        for (const auto& b : blocks)
            if (b.name == country.m_name) block = &b;
        ASSERT_NE(block, nullptr) << country.m_name;
        EXPECT_EQ(block->bands[0], country.m_tuner.m_bandLow) << country.m_name;
        EXPECT_EQ(block->bands[1], country.m_tuner.m_bandMid) << country.m_name;
        EXPECT_EQ(block->bands[2], country.m_tuner.m_bandHigh) << country.m_name;
        EXPECT_FLOAT_EQ(block->offsetLow, static_cast<float>(country.m_tuner.m_ifLowMHz)) << country.m_name;
        EXPECT_FLOAT_EQ(block->offsetHigh, static_cast<float>(country.m_tuner.m_ifHighMHz)) << country.m_name;
        EXPECT_FLOAT_EQ(block->midEdge, static_cast<float>(country.m_tuner.m_midEdgeMHz)) << country.m_name;
        EXPECT_FLOAT_EQ(block->highEdge, static_cast<float>(country.m_tuner.m_highEdgeMHz)) << country.m_name;
        ASSERT_GE(country.m_tv.size(), 4u);
        ASSERT_GE(country.m_fm.size(), 4u);
        for (const CTVStation& station : country.m_tv) {
            bool found = false;
            for (const auto* list : {&block->air, &block->cable}) {
                for (const auto& r : *list) {
                    // Air and cable may use one label for different frequencies.
                    if (r.name != station.m_channel ||
                        static_cast<uint32_t>(r.mhz * 1000.0f + 0.5f) != station.m_pictureKHz)
                        continue;
                    found = true;
                    const CTVReception rx = CBroadcastModel::ReceiveTV(country, TableDivider(*block, r.mhz),
                                                                       TableBand(*block, r.mhz));
                    EXPECT_EQ(rx.m_quality, EReception::Locked) << country.m_name << " " << station.m_name;
                    // The station must lock onto this exact station, not a neighbour on a nearby
                    // carrier.
                    EXPECT_EQ(rx.m_station, &station) << country.m_name << " " << station.m_name;
                }
            }
            EXPECT_TRUE(found) << country.m_name << ": no channel " << station.m_channel;
            EXPECT_FALSE(station.m_schedule.empty());
        }
    }
}

TEST(BroadcastModel, ReceptionDegradesWithFineTuneError) {
    const CCountry& taiwan = *CBroadcastModel::BuiltIn().FindCountry("Taiwan(NTSC)");
    const uint16_t onChannel = static_cast<uint16_t>((181.25 + 45.75) * 16);  // channel 8
    struct Case {
        int error;
        uint16_t band;
        EReception quality;
    };
    // 0x8EA0 is Taiwan's low band word, and channel 8 is in the middle band, so it receives
    // nothing. 0x1234 is no band word at all.
    const Case cases[] = {{0, 0x8E90, EReception::Locked},  {2, 0x8E90, EReception::Locked},
                          {-2, 0x8E90, EReception::Locked}, {3, 0x8E90, EReception::Weak},
                          {-4, 0x8E90, EReception::Weak},   {5, 0x8E90, EReception::None},
                          {0, 0x8EA0, EReception::None},    {0, 0x1234, EReception::None}};
    for (const Case& c : cases) {
        const CTVReception rx =
            CBroadcastModel::ReceiveTV(taiwan, static_cast<uint16_t>(onChannel + c.error), c.band);
        EXPECT_EQ(rx.m_quality, c.quality) << c.error << " band " << c.band;
        if (c.quality != EReception::None) {
            EXPECT_EQ(rx.m_station->m_name, "Formosa One");
        }
    }
    // 3632 * 62.5 - 45750 = 181250 kHz.
    EXPECT_EQ(CBroadcastModel::TunedPictureKHz(taiwan, onChannel, 0x8E90), 181250u);
}

TEST(BroadcastModel, FmLevelsAroundAStation) {
    const CCountry& taiwan = *CBroadcastModel::BuiltIn().FindCountry("Taiwan(NTSC)");
    // All cases lie around Taiwan's 98050 kHz station. 98200 and 87500 are more than 125 kHz from
    // any station.
    const std::pair<uint32_t, uint8_t> cases[] = {{98050, 0}, {98000, 1},    {98100, 1},   {97950, 2},
                                                  {98150, 2}, {98200, 0xFF}, {87500, 0xFF}};
    for (const auto& [khz, level] : cases)
        EXPECT_EQ(CBroadcastModel::ReceiveFM(taiwan, khz).m_level, level) << khz;
}

TEST(BroadcastModel, ScheduleRepeatsDailyAndRunsPastMidnight) {
    const CTVStation& s = CBroadcastModel::BuiltIn().FindCountry("Taiwan(NTSC)")->m_tv[0];
    EXPECT_EQ(s.ProgrammeAt(6 * 60)->m_title, "Morning News");
    EXPECT_EQ(s.ProgrammeAt(20 * 60 + 59)->m_title, "Prime Drama");
    // 02:00 falls inside the wrapped slot from 23:00 to 06:00.
    EXPECT_EQ(s.ProgrammeAt(2 * 60)->m_title, "Night Music");  // 23:00 until 06:00
}

// The name-only country line borrows the built-in Taiwan tuner, and "31" is read as hex 0x31.
const char* const kModelText =
    "# one country\n"
    "country|Taiwan(NTSC)\n"
    "tv|8|181.25|Test Eight|0|31|bilingual\n"
    "prog|22:00|01:00|Late Show\n"
    "fm|99.9|Test FM|stereo\n";

TEST(BroadcastModel, ParsesTheTextForm) {
    std::string error;
    const auto model = CBroadcastModel::Parse(kModelText, &error);
    ASSERT_TRUE(model) << error;
    const CCountry* c = model->FindCountry("Taiwan(NTSC)");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->m_tuner.m_ifLowMHz, 45.75);  // tuner taken from the built-in country
    ASSERT_EQ(c->m_tv.size(), 1u);
    EXPECT_EQ(c->m_tv[0].m_sound, ESoundMode::Bilingual);
    EXPECT_EQ(c->m_tv[0].m_vpsNetwork, 0x31);
    EXPECT_EQ(c->m_tv[0].ProgrammeAt(0)->m_title, "Late Show");
    // The programme runs from 22:00 to 01:00, so it covers minute 0 but not minute 60.
    EXPECT_EQ(c->m_tv[0].ProgrammeAt(60), nullptr);
    EXPECT_EQ(c->m_fm[0].m_kHz, 99900u);
}

TEST(BroadcastModel, RejectsMalformedTextWithTheLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"tv|8|181.25|X|0|31|mono\n", "line 1: 'tv' before the first country"},
        {"country|T\ntv|8|abc|X|0|31|mono\n", "line 2: picture carrier"},
        {"country|T\ntv|8|181.25|X|0|31|surround\n", "line 2: sound"},
        {"country|T\ntv|8|181.25|X|1F|31|mono\n", "line 2: VPS country"},
        {"country|T\n\nprog|10:00|11:00|Y\n", "line 3: prog before"},
        {"country|T\ntv|8|181.25|X|0|31|mono\nprog|25:00|11:00|Y\n", "line 3: times"},
        {"country|T\nfm|120|X|stereo\n", "line 2: FM frequency"},
        {"country|T|1|2|3\n", "line 1: country takes"},
        {"country|T\nradio|1\n", "line 2: unknown line kind"},
        {"# nothing\n", "no country line"},
    };
    for (const auto& [text, message] : cases) {
        std::string error;
        EXPECT_FALSE(CBroadcastModel::Parse(text, &error)) << text;
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
}

TEST(BroadcastModel, FileInTheSettingsDirectoryReplacesTheBuiltInModel) {
    zem::testing::PrivateSuiteDirs dirs;
    const std::string path = dirs.config() + "/" + CBroadcastModel::kFileName;
    std::string message;
    // With no file in place, Load returns the built-in countries.
    EXPECT_EQ(CBroadcastModel::Load(&message).Countries().size(),
              CBroadcastModel::BuiltIn().Countries().size());

    std::ofstream(path) << kModelText;
    CBroadcastModel replaced = CBroadcastModel::Load(&message);
    EXPECT_TRUE(message.empty());
    ASSERT_EQ(replaced.Countries().size(), 1u);
    EXPECT_EQ(replaced.Countries()[0].m_tv[0].m_name, "Test Eight");

    std::ofstream(path) << "country|T\ntv|oops\n";
    CBroadcastModel fallback = CBroadcastModel::Load(&message);
    EXPECT_EQ(fallback.Countries().size(), CBroadcastModel::BuiltIn().Countries().size());
    // A broken file falls back to the built-in model, and the message names both the bad line and
    // the fallback.
    EXPECT_NE(message.find("line 2"), std::string::npos) << message;
    EXPECT_NE(message.find("built-in"), std::string::npos) << message;
}

}  // namespace
