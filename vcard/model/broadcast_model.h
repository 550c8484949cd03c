// The virtual card's broadcast world: per country the TV stations on real channels
// (with VPS codes, sound modes and a daily programme schedule) and the FM stations,
// plus the receiving tuner's parameters per country so a written divider and band
// word can be turned back into what is received.
//
// A built-in model is always available; "broadcast.txt" in the settings directory
// replaces it (format in vcard/model/README.md).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zem::vcard {

enum class ESoundMode : uint8_t { Mono = 0, Stereo = 1, Bilingual = 2 };

struct CProgramme {
    uint16_t m_startMinute = 0;  // minute of the local day, 0-1439
    uint16_t m_stopMinute = 0;   // may be below the start: the programme runs past midnight
    std::string m_title;
};

struct CTVStation {
    std::string m_channel;      // channel label as the table names it ("E5", "21", "DS8")
    uint32_t m_pictureKHz = 0;  // picture carrier
    std::string m_name;         // station name, at most 20 characters
    uint8_t m_vpsCountry = 0;   // VPS country byte (low 4 bits used)
    uint8_t m_vpsNetwork = 0;   // VPS network byte
    ESoundMode m_sound = ESoundMode::Mono;
    std::vector<CProgramme> m_schedule;  // repeats daily

    // The programme on air at a minute of the day, or nullptr between programmes.
    const CProgramme* ProgrammeAt(int minuteOfDay) const;
};

struct CFMStation {
    uint32_t m_kHz = 0;
    std::string m_name;
    bool m_stereo = false;
};

// How the country's tuner turns a divider and band word into a received frequency;
// matches the country's block of FREQ.tbl.
struct CTunerProfile {
    double m_ifLowMHz = 45.75;     // intermediate frequency below the middle-band edge
    double m_ifHighMHz = 45.75;    // middle and high bands
    double m_midEdgeMHz = 160.0;   // picture carriers from here use the middle band
    double m_highEdgeMHz = 454.0;  // and from here the high band
    uint16_t m_bandLow = 0x8EA0;
    uint16_t m_bandMid = 0x8E90;
    uint16_t m_bandHigh = 0x8E30;
};

struct CCountry {
    std::string m_name;  // as in FREQ.tbl and [TVInfo] CountryName, e.g. "Taiwan(NTSC)"
    CTunerProfile m_tuner;
    std::vector<CTVStation> m_tv;
    std::vector<CFMStation> m_fm;
};

// What the virtual tuner receives for a written divider and band word.
enum class EReception : uint8_t {
    None = 0,    // off-channel: no carrier
    Weak = 1,    // carrier present (tuner status bit 2 clear) but the decoder cannot lock
    Locked = 2,  // carrier present and the video decoder locked
};

struct CTVReception {
    EReception m_quality = EReception::None;
    const CTVStation* m_station = nullptr;  // set unless m_quality is None
    int m_errorSteps = 0;                   // divider error in 1/16 MHz steps (signed)
};

struct CFMReception {
    const CFMStation* m_station = nullptr;
    uint8_t m_level = 0xFF;  // 0 on the carrier, 1 or 2 at 50 or 100 kHz off, 0xFF nothing
};

class CBroadcastModel {
public:
    // Divider error (1/16 MHz steps) up to which the decoder locks, and up to which a
    // carrier is still seen.
    static constexpr int kLockSteps = 2;
    static constexpr int kCarrierSteps = 4;
    static constexpr const char* kFileName = "broadcast.txt";

    // The model shipped with the virtual card.
    static const CBroadcastModel& BuiltIn();
    // Parses the text format. On failure returns nullopt and sets *error to
    // "line N: what is wrong".
    static std::optional<CBroadcastModel> Parse(std::string_view text, std::string* error);
    // The model file of the settings directory when present and valid, otherwise the
    // built-in model; *message (if given) receives the reason a file was rejected.
    static CBroadcastModel Load(std::string* message = nullptr);

    const std::vector<CCountry>& Countries() const { return m_countries; }
    // Exact name match; nullptr when the model has no such country.
    const CCountry* FindCountry(std::string_view name) const;

    // What a tuner of the country receives for the written words.
    static CTVReception ReceiveTV(const CCountry& country, uint16_t divider, uint16_t bandWord);
    // The picture carrier the divider corresponds to (band word picks the offset), kHz.
    static uint32_t TunedPictureKHz(const CCountry& country, uint16_t divider, uint16_t bandWord);
    // The FM station heard at a frequency in kHz.
    static CFMReception ReceiveFM(const CCountry& country, uint32_t kHz);

private:
    std::vector<CCountry> m_countries;
};

// Country whose broadcasts the card receives: $ZEMTUVO_VCARD_COUNTRY, else [TVInfo]
// CountryName of the settings file, else "Taiwan(NTSC)".
std::string ActiveCountryName();

}  // namespace zem::vcard
