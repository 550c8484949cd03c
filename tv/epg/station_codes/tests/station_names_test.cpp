/*
 * Tests of StationName, which maps a country byte and network byte to a display name, empty when
 * the pair has none. The first test checks single lookups, including that only the country byte's
 * low four bits count; the second walks all 16 x 256 pairs, counting names per country and
 * checking each fits kMaxStationNameLength.
 */
#include <gtest/gtest.h>

#include "tv/epg/station_codes/station_names.h"

namespace zem {
namespace {

TEST(StationNames, LooksUpByCountryNibbleAndNetwork) {
    struct Case {
        uint8_t country, network;
        const char* name;
    } cases[] = {
        {0x1D, 0xC2, "ZDF"},  // only the low four bits of the country byte count
        {0x0D, 0xC2, "ZDF"},
        {0x0A, 0xD3, "ORF-FS2 WIEN"},
        {0x0D, 0x86, ""},  // a gap in the German list
        {0x04, 0x81, "TELEZUERI"},
        {0x04, 0xCA, "SRG-SAT ACCESS"},
        {0x0E, 0x86, "NBC"},
        {0x0D, 0x41, "FESTIVAL"},
        {0x0D, 0xFE, "MDR-3 LANDESWEIT"},
        {0x0D, 0xFF, ""},
        {0x0D, 0x00, ""},
        {0x00, 0xC1, ""},  // no country nibble 0
        {0xFF, 0xFF, ""},  // unidentified
        // Names kept exactly as they were always shown.
        {0x0D, 0xA4, "RTL SAYERN"},
        {0x0D, 0xC8, "PHONEIX ARD/ZDF"},
        {0x0D, 0x9B, "RTL SCHELES-HOLST"},
        {0x0D, 0xB4, "SAT 1HESSEN"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StationName({c.country, c.network}), c.name)
            << std::hex << int(c.country) << " " << int(c.network);
    }
}

TEST(StationNames, HoldsTheFourCountriesWithShortNames) {
    int named = 0;
    int perCountry[16] = {};
    for (int country = 0; country < 16; ++country) {
        for (int network = 0; network < 256; ++network) {
            const auto name = StationName({static_cast<uint8_t>(country), static_cast<uint8_t>(network)});
            if (name.empty()) continue;
            ++named;
            ++perCountry[country];
            EXPECT_LE(name.size(), kMaxStationNameLength) << name;
        }
    }
    // 12 + 12 + 1 + 127 = 152, so no other country nibble has any name.
    EXPECT_EQ(named, 152);
    EXPECT_EQ(perCountry[0x4], 12);
    EXPECT_EQ(perCountry[0xA], 12);
    EXPECT_EQ(perCountry[0xE], 1);
    EXPECT_EQ(perCountry[0xD], 127);
}

}  // namespace
}  // namespace zem
