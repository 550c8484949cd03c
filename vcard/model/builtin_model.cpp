// The broadcast model shipped with the virtual card. Stations sit on channels of the
// country's FREQ.tbl block (data/freq); the tuner profiles match those blocks.
#include <initializer_list>
#include <utility>

#include "vcard/model/builtin_model.h"

namespace zem::vcard {
namespace {

using Slot = std::pair<const char*, const char*>;  // "HH:MM" start, title

// A daily schedule: each programme runs until the next one starts; the last one
// runs past midnight into the first.
std::vector<CProgramme> Day(std::initializer_list<Slot> slots) {
    // The start is read from fixed positions, so each slot must be exactly "HH:MM". For example,
    // "18:30" gives (1*10+8)*60 + 3*10+0 = 1110.
    std::vector<CProgramme> day;
    for (const auto& [start, title] : slots) {
        const int minute =
            ((start[0] - '0') * 10 + (start[1] - '0')) * 60 + (start[3] - '0') * 10 + (start[4] - '0');
        // The stop minute stays 0 here and is set in the next loop, once every start is known.
        day.push_back({static_cast<uint16_t>(minute), 0, title});
    }
    // The stop is the next slot's start, and the index wraps so the last slot ends at the first
    // one's start. In NewsDay, "Night Music" runs from 23:00 (1380) to 06:00 (360). An empty list
    // skips the loop, so no modulo by zero happens, but a single slot would get stop == start.
    for (size_t i = 0; i < day.size(); ++i) day[i].m_stopMinute = day[(i + 1) % day.size()].m_startMinute;
    return day;
}

std::vector<CProgramme> NewsDay() {
    return Day({{"06:00", "Morning News"},
                {"09:00", "Cooking Today"},
                {"12:00", "Midday News"},
                {"13:00", "Afternoon Movie"},
                {"17:00", "Cartoon Hour"},
                {"18:00", "Evening News"},
                {"19:00", "Quiz Night"},
                {"20:00", "Prime Drama"},
                {"22:00", "Late News"},
                {"23:00", "Night Music"}});
}

std::vector<CProgramme> SportDay() {
    return Day({{"07:00", "Sports Desk"},
                {"10:00", "Football Classics"},
                {"14:00", "Tennis Live"},
                {"18:30", "Sports Results"},
                {"20:00", "Match of the Night"},
                {"23:30", "Highlights"}});
}

std::vector<CProgramme> CultureDay() {
    // The last slot starts at 00:30, earlier than the others, so "Film Classics" runs 21:00 to
    // 00:30 and "Closedown" runs 00:30 to the 05:30 "Test Card".
    return Day({{"05:30", "Test Card"},
                {"08:00", "School Programmes"},
                {"12:30", "Documentary"},
                {"16:00", "Language Course"},
                {"19:30", "Concert"},
                {"21:00", "Film Classics"},
                {"00:30", "Closedown"}});
}

CTVStation Tv(const char* channel, double mhz, const char* name, uint8_t country, uint8_t network,
              ESoundMode sound, std::vector<CProgramme> schedule) {
    // The carrier is converted to kHz by adding 0.5 and truncating. For example, 181.25 MHz
    // becomes 181250, and the station test compares table rows against this same rounding.
    return {channel,
            static_cast<uint32_t>(mhz * 1000.0 + 0.5),
            name,
            country,
            network,
            sound,
            std::move(schedule)};
}

CFMStation Fm(double mhz, const char* name, bool stereo) {
    // A value such as 98.05 * 1000.0 can come out just below 98050; adding 0.5 before truncating
    // keeps it at 98050 kHz.
    return {static_cast<uint32_t>(mhz * 1000.0 + 0.5), name, stereo};
}

constexpr auto kMono = ESoundMode::Mono;
constexpr auto kStereo = ESoundMode::Stereo;
constexpr auto kDual = ESoundMode::Bilingual;

// Tuner profiles, one per tuner family; values equal the FREQ.tbl headers.
constexpr CTunerProfile kNtscTuner{45.75, 45.75, 160.0, 454.0, 0x8EA0, 0x8E90, 0x8E30};
// This differs from kNtscTuner only in its IFs (58.75) and its high-band edge (442 instead of
// 454). The band words are the same.
constexpr CTunerProfile kJapanTuner{58.75, 58.75, 150.0, 442.0, 0x8EA0, 0x8E90, 0x8E30};
constexpr CTunerProfile kPalTuner{38.9, 38.9, 160.0, 442.0, 0x8E01, 0x8E02, 0x8E04};
// France alone uses different IFs for the low band (33.95) and for the middle and high bands
// (38.9).
constexpr CTunerProfile kFranceTuner{33.95, 38.9, 160.0, 442.0, 0x8E01, 0x8E02, 0x8E04};
constexpr CTunerProfile kAustraliaTuner{36.875, 36.875, 160.0, 442.0, 0x8E01, 0x8E02, 0x8E04};

// Every country gets the same six frequencies with its own name prefix; only the names and stereo
// flags vary. The FM test relies on the 98.05 MHz "Jazz" station being at 98050 kHz.
std::vector<CFMStation> CommonFm(const char* prefix) {
    const std::string p = prefix;
    return {Fm(88.1, (p + " Classic").c_str(), true), Fm(91.7, (p + " Talk").c_str(), false),
            Fm(95.3, (p + " Pop").c_str(), true),     Fm(98.05, (p + " Jazz").c_str(), true),
            Fm(101.9, (p + " News").c_str(), false),  Fm(106.5, (p + " Rock").c_str(), true)};
}

// Each country name must equal a block name in FREQ.tbl, and each channel label and carrier must
// equal a row of that block, as the station test checks. A name-only country line in the text form
// also looks up its tuner here by name.
std::vector<CCountry> BuildCountries() {
    std::vector<CCountry> c;
    c.push_back({"Taiwan(NTSC)",
                 kNtscTuner,
                 {Tv("8", 181.25, "Formosa One", 0x0, 0x31, kStereo, NewsDay()),
                  Tv("9", 187.25, "Island Public TV", 0x0, 0x32, kDual, CultureDay()),
                  Tv("11", 199.25, "Harbour TV", 0x0, 0x33, kMono, SportDay()),
                  Tv("13", 211.25, "Lotus Channel", 0x0, 0x34, kStereo, NewsDay()),
                  Tv("34", 591.25, "Mountain UHF", 0x0, 0x35, kMono, CultureDay())},
                 CommonFm("Bay FM")});
    c.push_back({"USA(NTSC)",
                 kNtscTuner,
                 {Tv("2", 55.25, "Channel Two Eastern", 0x0, 0x41, kStereo, NewsDay()),
                  Tv("4", 67.25, "Metro Four", 0x0, 0x42, kDual, NewsDay()),
                  Tv("7", 175.25, "Seven Network", 0x0, 0x43, kStereo, SportDay()),
                  Tv("13", 211.25, "Public Thirteen", 0x0, 0x44, kDual, CultureDay()),
                  Tv("25", 537.25, "Valley 25", 0x0, 0x45, kMono, SportDay())},
                 CommonFm("Liberty")});
    c.push_back({"Japan(NTSCJ)",
                 kJapanTuner,
                 {Tv("1", 91.25, "Kanto General", 0x0, 0x51, kDual, NewsDay()),
                  Tv("4", 171.25, "Four Stars TV", 0x0, 0x52, kStereo, SportDay()),
                  Tv("6", 183.25, "Sakura Six", 0x0, 0x53, kStereo, NewsDay()),
                  Tv("8", 193.25, "Eight Tokyo", 0x0, 0x54, kMono, CultureDay()),
                  Tv("10", 205.25, "Bay Ten", 0x0, 0x55, kDual, CultureDay())},
                 CommonFm("Hikari")});
    c.push_back({"West Europe(PALBG)",
                 kPalTuner,
                 {Tv("E5", 175.25, "Erstes Land", 0xD, 0xC1, kStereo, NewsDay()),
                  Tv("E9", 203.25, "Zweite Welle", 0xD, 0xC2, kDual, NewsDay()),
                  Tv("E25", 503.25, "Regional Nord", 0xD, 0xC3, kMono, CultureDay()),
                  Tv("E33", 567.25, "Kultur Eins", 0xD, 0xC7, kDual, CultureDay()),
                  Tv("E41", 631.25, "Sport Alpen", 0xA, 0xC1, kStereo, SportDay()),
                  Tv("S24", 327.25, "Kabel Plus", 0x4, 0xC1, kStereo, SportDay())},
                 CommonFm("Radio Rhein")});
    c.push_back({"UK/Ireland(PALI)",
                 kPalTuner,
                 {Tv("23", 487.25, "Albion One", 0xC, 0x41, kStereo, NewsDay()),
                  Tv("26", 511.25, "Albion Two", 0xC, 0x42, kDual, CultureDay()),
                  Tv("30", 543.25, "Thames Gate", 0xC, 0x43, kStereo, SportDay()),
                  Tv("33", 567.25, "Channel Meridian", 0xC, 0x44, kMono, NewsDay()),
                  Tv("E", 183.25, "Eire Network", 0x3, 0x53, kMono, CultureDay())},
                 CommonFm("Albion Radio")});
    c.push_back({"China(PALDK)",
                 kPalTuner,
                 {Tv("DS2", 57.75, "Capital One", 0x0, 0x61, kStereo, NewsDay()),
                  Tv("DS6", 168.25, "Jade River", 0x0, 0x62, kMono, CultureDay()),
                  Tv("DS8", 184.25, "Great Wall TV", 0x0, 0x63, kDual, NewsDay()),
                  Tv("DS10", 200.25, "Pearl Sport", 0x0, 0x64, kStereo, SportDay()),
                  Tv("DS21", 535.25, "Yangtze UHF", 0x0, 0x65, kMono, CultureDay())},
                 CommonFm("Dragon")});
    // This SECAM country uses the same tuner profile as the PAL countries, because it matches its
    // table block.
    c.push_back({"Russia(SECAMDK)",
                 kPalTuner,
                 {Tv("R1", 49.75, "Pervy Kanal", 0x7, 0x01, kMono, NewsDay()),
                  Tv("R3", 77.25, "Volga TV", 0x7, 0x02, kMono, CultureDay()),
                  Tv("R8", 191.25, "Neva Sport", 0x7, 0x03, kStereo, SportDay()),
                  Tv("33", 567.25, "Ural Kultura", 0x7, 0x04, kDual, CultureDay()),
                  Tv("SK5", 143.25, "Cable Moskva", 0x7, 0x05, kStereo, NewsDay())},
                 CommonFm("Radio Taiga")});
    c.push_back({"France(SECAM)",
                 kFranceTuner,
                 {Tv("F4", 63.75, "Hexagone Un", 0xF, 0x01, kMono, NewsDay()),
                  Tv("F8", 200.0, "Loire TV", 0xF, 0x02, kMono, CultureDay()),
                  Tv("24", 495.25, "Seine Deux", 0xF, 0x03, kDual, NewsDay()),
                  Tv("27", 519.25, "Provence Sport", 0xF, 0x04, kStereo, SportDay())},
                 CommonFm("Radio Lumiere")});
    c.push_back({"Australia(PALBG)",
                 kAustraliaTuner,
                 {Tv("2", 64.25, "Southern Cross ABC", 0x0, 0x71, kStereo, NewsDay()),
                  Tv("7", 182.25, "Harbour Seven", 0x0, 0x72, kStereo, SportDay()),
                  Tv("9", 196.25, "Outback Nine", 0x0, 0x73, kMono, NewsDay()),
                  Tv("10", 209.25, "Coral Ten", 0x0, 0x74, kDual, CultureDay()),
                  Tv("28", 527.25, "Multicultural 28", 0x0, 0x75, kDual, CultureDay())},
                 CommonFm("Reef FM")});
    // Brazil and Argentina use kNtscTuner, because their FREQ.tbl blocks carry those header
    // values.
    c.push_back({"Brazil(PALM)",
                 kNtscTuner,
                 {Tv("2", 55.25, "Rede Atlantica", 0x0, 0x81, kStereo, NewsDay()),
                  Tv("4", 67.25, "Canal Quatro", 0x0, 0x82, kMono, SportDay()),
                  Tv("5", 77.25, "Cultura Brasil", 0x0, 0x83, kDual, CultureDay()),
                  Tv("9", 187.25, "Rio Nove", 0x0, 0x84, kStereo, NewsDay())},
                 CommonFm("Radio Samba")});
    c.push_back({"Argentina(PALN)",
                 kNtscTuner,
                 {Tv("7", 175.25, "Canal Siete Plata", 0x0, 0x91, kMono, CultureDay()),
                  Tv("9", 187.25, "Nueve Pampa", 0x0, 0x92, kStereo, NewsDay()),
                  Tv("11", 199.25, "Telefe Sur", 0x0, 0x93, kStereo, SportDay()),
                  Tv("13", 211.25, "Trece Andes", 0x0, 0x94, kDual, NewsDay())},
                 CommonFm("Radio Tango")});
    return c;
}

}  // namespace

// Each call builds a new vector. The parser keeps one copy in a static for its name lookups.
std::vector<CCountry> BuiltInCountries() {
    return BuildCountries();
}

}  // namespace zem::vcard
