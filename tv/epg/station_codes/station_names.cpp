/*
 * Maps a VPS code to a station name through a fixed table sorted by the low four country bits,
 * then by the network byte. A compile-time check proves that order, so StationName can
 * binary-search with lower_bound and then confirm an exact match. Codes the table does not list,
 * including the unidentified (0xFF, 0xFF) and channel-0 (0, 0) codes, give an empty view. Listed
 * names are string literals, so the returned view stays valid for the whole program.
 */
#include "tv/epg/station_codes/station_names.h"

#include <algorithm>
#include <array>

namespace zem {
namespace {

struct NamedStation {
    // Only the low nibble is stored and compared, so country bytes 0x3A and 0xFA both reduce to
    // 0xA and find the same entries.
    uint8_t country;  // low four bits of the VPS country byte
    uint8_t network;
    // Points at a string literal with static storage, which is why StationName can return a view
    // into it.
    const char* name;
};

// Sorted by country nibble, then network byte. Names are kept exactly as
// stations have always been shown, spelling included.
constexpr NamedStation kStations[] = {
    {0x4, 0x81, "TELEZUERI"},
    {0x4, 0x82, "TELECLUB"},
    {0x4, 0x83, "ZUERI 1"},
    {0x4, 0x84, "TELEBERN"},
    {0x4, 0x86, "STAR TV"},
    {0x4, 0xC1, "SRG-SF1"},
    {0x4, 0xC2, "SSR-TSR1"},
    {0x4, 0xC3, "SSR-TSI1"},
    {0x4, 0xC7, "SRG-SF2"},
    {0x4, 0xC8, "SSR-TSR2"},
    {0x4, 0xC9, "SSR-TSI2"},
    {0x4, 0xCA, "SRG-SAT ACCESS"},
    {0xA, 0xC1, "ORF-FS1"},
    {0xA, 0xC2, "ORF-FS2"},
    {0xA, 0xC3, "ORF-FS3"},
    {0xA, 0xCB, "ORF-FS2 BURGENL."},
    {0xA, 0xCC, "ORF-FS2 KAERNTEN"},
    {0xA, 0xCD, "ORF-FS2 NIEDEROE"},
    {0xA, 0xCE, "ORF-FS2 OBEROE."},
    {0xA, 0xCF, "ORF-FS2 SALZBURG"},
    {0xA, 0xD0, "ORF-FS2 STEIERM."},
    {0xA, 0xD1, "ORF-FS2 TIROL"},
    {0xA, 0xD2, "ORF-FS2 VORARLB"},
    {0xA, 0xD3, "ORF-FS2 WIEN"},
    {0xD, 0x41, "FESTIVAL"},
    {0xD, 0x42, "MUXX"},
    {0xD, 0x43, "EXTRA"},
    {0xD, 0x7A, "N24"},
    {0xD, 0x7C, "ONYX-TV"},
    {0xD, 0x7D, "QVC-TELESHOPPING"},
    {0xD, 0x7E, "NICKELODEON"},
    {0xD, 0x7F, "HOME ORDER TV"},
    {0xD, 0x81, "ORB-1 REGIONAL"},
    {0xD, 0x82, "ORB-3 LANDESWEIT"},
    {0xD, 0x85, "ARTE"},
    {0xD, 0x87, "1A-FERNSEHEN"},
    {0xD, 0x88, "VIVA"},
    {0xD, 0x89, "VIVA 2"},
    {0xD, 0x8A, "SUPER RTL"},
    {0xD, 0x8B, "RTL CLUB"},
    {0xD, 0x8C, "N-TV NACHRICHTEN"},
    {0xD, 0x8D, "SPORTFERNSEHEN"},
    {0xD, 0x8E, "VOX FERNSEHEN"},
    {0xD, 0x8F, "RTL2"},
    {0xD, 0x90, "RTL2 REGIONAL"},
    {0xD, 0x91, "EUROSPORT"},
    {0xD, 0x92, "KABELKANAL"},
    {0xD, 0x94, "PRO 7"},
    {0xD, 0x95, "SAT1 BRANDENBURG"},
    {0xD, 0x96, "SAT1 THUERINGEN"},
    {0xD, 0x97, "SAT1 SACHSEN"},
    {0xD, 0x98, "SAT1 MECKBG-VORP"},
    {0xD, 0x99, "SAT1 SACHSEN-ANH"},
    {0xD, 0x9A, "RTL REGIONAL"},
    {0xD, 0x9B, "RTL SCHELES-HOLST"},
    {0xD, 0x9C, "RTL HAMBURG"},
    {0xD, 0x9D, "RTL BERLIN"},
    {0xD, 0x9E, "ND.SACHSEN"},
    {0xD, 0x9F, "RTL BREMEN"},
    {0xD, 0xA0, "RTL N.R.WESTF"},
    {0xD, 0xA1, "RTL HESSEN"},
    {0xD, 0xA2, "RTL RHLD.PFALZ"},
    {0xD, 0xA3, "RTL BAD-WUERTT."},
    {0xD, 0xA4, "RTL SAYERN"},
    {0xD, 0xA5, "RTL SAARLAND"},
    {0xD, 0xA6, "RTL SACHSEN-ANHA"},
    {0xD, 0xA7, "RTL MECKNG-VORPO"},
    {0xD, 0xA8, "RTL SACHSEN"},
    {0xD, 0xA9, "RTL THUERINGEN"},
    {0xD, 0xAA, "RTL BRANDENBURG"},
    {0xD, 0xAB, "RTL PLUS"},
    {0xD, 0xAC, "PREMIERE"},
    {0xD, 0xAD, "SAT 1 REGIONAL"},
    {0xD, 0xAE, "SAT 1 SCHL-HOLST"},
    {0xD, 0xAF, "SAT 1 HAMBURG"},
    {0xD, 0xB0, "SAT 1 BERLIN"},
    {0xD, 0xB1, "SAT 1 ND.SACHSEN"},
    {0xD, 0xB2, "SAT 1 BREMEN"},
    {0xD, 0xB3, "SAT 1 N.R.WESTF"},
    {0xD, 0xB4, "SAT 1HESSEN"},
    {0xD, 0xB5, "SAT 1 RHLD.PFALZ"},
    {0xD, 0xB6, "SAT 1 BAD-WUERTT"},
    {0xD, 0xB7, "SAT 1 BAYERN"},
    {0xD, 0xB8, "SAT 1 SAARLAND"},
    {0xD, 0xB9, "SAT 1"},
    {0xD, 0xBA, "TM3"},
    {0xD, 0xBB, "DW-TV BERLIN"},
    {0xD, 0xBD, "OFFENER KANAL"},
    {0xD, 0xBE, "BERLIN-MIX2"},
    {0xD, 0xBF, "BERLIN-MIX1"},
    {0xD, 0xC1, "ARD"},
    {0xD, 0xC2, "ZDF"},
    {0xD, 0xC3, "ARD/ZDF-VORM.PRG"},
    {0xD, 0xC4, "ARD-TV-STERN*"},
    {0xD, 0xC5, "ARD-TV-STERN**"},
    {0xD, 0xC7, "3SAT"},
    {0xD, 0xC8, "PHONEIX ARD/ZDF"},
    {0xD, 0xC9, "KIKA ERFURT"},
    {0xD, 0xCA, "BR-1 REGIONAL"},
    {0xD, 0xCB, "BR-3 LANDSWEIT"},
    {0xD, 0xCC, "BR-3 SUEDKETTE"},
    {0xD, 0xCD, "BR-3 NORDKETTE"},
    {0xD, 0xCE, "HR-3 REGIONAL"},
    {0xD, 0xCF, "HESSEN 3"},
    {0xD, 0xD0, "NDR-1 REGIONAL"},
    {0xD, 0xD1, "NDR-1 HAMBURG"},
    {0xD, 0xD2, "NDR-1 ND.SACHSEN"},
    {0xD, 0xD3, "NDR-1 SCHL-HOLST"},
    {0xD, 0xD4, "N3-NDR/RD/SFB"},
    {0xD, 0xD5, "NDR-3 REGIONAL"},
    {0xD, 0xD6, "NDR-3 HAMBURG"},
    {0xD, 0xD7, "NDR-3 ND.SACHSEN"},
    {0xD, 0xD8, "NDR-3 SCHL-HOLST"},
    {0xD, 0xD9, "RB-1 REGIONAL"},
    {0xD, 0xDA, "RADIO BREMEN 3"},
    {0xD, 0xDB, "SFB-1 REGIONAL"},
    {0xD, 0xDC, "SFB-3"},
    {0xD, 0xDD, "SDR1+SWF1-REG.BW"},
    {0xD, 0xDE, "SWF-1 RHLD.PFALZ"},
    {0xD, 0xDF, "SR1-SAARLAND"},
    {0xD, 0xE0, "SUEDWEST-3"},
    {0xD, 0xE1, "SW3 BAD-WUERTT."},
    {0xD, 0xE2, "SW3 SAARLAND"},
    {0xD, 0xE3, "SW3 BAD-WUERTT.S"},
    {0xD, 0xE4, "SW3 RHLD.PFALZ"},
    {0xD, 0xE5, "WDR-1 REGIONAL"},
    {0xD, 0xE6, "WDR-3 LANDESWEIT"},
    {0xD, 0xE7, "WDR-3 BIELEFELD"},
    {0xD, 0xE8, "WDR-3 DORTMUND"},
    {0xD, 0xE9, "WDR-3 DUSSELDORF"},
    {0xD, 0xEA, "WDR-3 KOELN"},
    {0xD, 0xEB, "WDR-3 MUENSTER"},
    {0xD, 0xEC, "SDR 1 REGIONAL"},
    {0xD, 0xED, "SW3 BAD-WUERTT.N"},
    {0xD, 0xEE, "SW3 MANNHEIM"},
    {0xD, 0xEF, "SDR1+SWF1-REG"},
    {0xD, 0xF0, "SWF-1 REGIONAL"},
    {0xD, 0xF1, "NDR-1 MECKBG-VP"},
    {0xD, 0xF2, "NDR-3 MECKBG-VP"},
    {0xD, 0xF3, "MDR-1-SACHSEN"},
    {0xD, 0xF4, "MDR-3-SACHSEN"},
    {0xD, 0xF5, "MDR-DRESDEN"},
    {0xD, 0xF6, "MDR1SACHS-ANHALT"},
    {0xD, 0xF7, "WDR-LOKAL-FS--DO"},
    {0xD, 0xF8, "MDR3-SACHS-ANHALT"},
    {0xD, 0xF9, "MDR-MAGDEBURG"},
    {0xD, 0xFA, "MDR-1-THUERINGEN"},
    {0xD, 0xFB, "MDR-3-THUERINGEN"},
    {0xD, 0xFC, "MDR-ERFURT"},
    {0xD, 0xFD, "MDR-1 REGIONAL"},
    {0xD, 0xFE, "MDR-3 LANDESWEIT"},
    {0xE, 0x86, "NBC"},
};

// The static_assert below evaluates this at compile time, so an entry added out of order breaks
// the build instead of making lookups miss.
constexpr bool IsSorted() {
    for (size_t i = 1; i < std::size(kStations); ++i) {
        const auto& a = kStations[i - 1];
        const auto& b = kStations[i];
        // The >= also rejects two entries with the same key, which the lookup could never tell
        // apart; only the first would ever be returned.
        if (a.country > b.country || (a.country == b.country && a.network >= b.network)) return false;
    }
    return true;
}
static_assert(IsSorted(), "the lookup is a binary search");

}  // namespace

std::string_view StationName(StationCode code) {
    // The high nibble of the country byte is dropped before searching, matching how the table is
    // keyed.
    const uint8_t country = code.country & 0x0F;
    const auto* end = std::end(kStations);
    // The comparator takes a table entry and the searched code, uses the captured masked country
    // rather than c.country, and yields the first entry not ordered before the key.
    const auto* it =
        std::lower_bound(std::begin(kStations), end, code, [country](const NamedStation& s, StationCode c) {
            // This is the same ordering IsSorted checks, so the binary search's precondition
            // holds.
            return s.country < country || (s.country == country && s.network < c.network);
        });
    // lower_bound returns the insertion point even when the key is absent, so both fields are
    // checked. For example, country 0xD with network 0x93 lands on the 0x94 entry and gives empty,
    // and any country nibble 0xF runs past the last entry to end.
    if (it == end || it->country != country || it->network != code.network) return {};
    // The string_view takes the literal's length up to its terminating zero.
    return it->name;
}

}  // namespace zem
