// The VBI chain under test: the virtual card's generator renders fields, the slicer
// slices them. Signal conditions and the station the round trips broadcast.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "slicer/core/vbi_slicer.h"
#include "vcard/vbi/vbi_generator.h"

namespace roundtrip {

using zem::vcard::EVbiLayout;
using zem::vcard::VbiDateTime;
using zem::vcard::VbiStation;

// A received signal: layout and what the way from the transmitter did to it.
struct SignalCase {
    const char* name;
    EVbiLayout layout;
    double noise;  // standard deviation in sample units (teletext "1" is 145 above black)
    double gain;
    double offset;
};

// Clean, noisy (about 31 dB), weak, strong and with a DC shift, for both layouts.
inline const SignalCase kSignalCases[] = {
    {"Clean1440", EVbiLayout::Samples1440, 0, 1.0, 0},
    {"Clean2000", EVbiLayout::Samples2000, 0, 1.0, 0},
    {"Noisy1440", EVbiLayout::Samples1440, 4, 1.0, 0},
    {"Noisy2000", EVbiLayout::Samples2000, 4, 1.0, 0},
    {"Weak1440", EVbiLayout::Samples1440, 1, 0.5, 0},
    {"Weak2000", EVbiLayout::Samples2000, 1, 0.5, 0},
    {"StrongDark1440", EVbiLayout::Samples1440, 3, 1.5, -16},
    {"StrongDark2000", EVbiLayout::Samples2000, 3, 1.5, -16},
    {"Lifted1440", EVbiLayout::Samples1440, 2, 0.8, 60},
    {"Lifted2000", EVbiLayout::Samples2000, 2, 0.8, 60},
};

inline void PrintTo(const SignalCase& c, std::ostream* os) {
    *os << c.name;
}

inline std::string CaseName(const ::testing::TestParamInfo<SignalCase>& info) {
    return info.param.name;
}

inline VbiDateTime At(int y, int mo, int d, int h, int mi, int s = 0) {
    return {y, mo, d, h, mi, s};
}

// A station of a German-speaking country: umlauts in names and titles, three networks
// in its guide, a programme right after midnight and one in summer time.
inline VbiStation TestStation() {
    VbiStation st;
    st.m_name = "Zweites Prüf";
    st.m_vpsCountry = 0x3D;  // country D, with bits in VPS byte 5 as well
    st.m_vpsNetwork = 0xC2;
    st.m_cni = 0x0DC2;
    st.m_vpsAudio = 2;
    st.m_networks = {{"Erstes", 0x0DC1}, {"Zweites Prüf", 0x0DC2}, {"Drittes", 0x0D8F}};
    st.m_thisNetwork = 1;
    st.m_programmes = {
        {At(2024, 1, 15, 0, 30), At(2024, 1, 15, 6, 0), "Nachtprogramm", 0x10, -1},
        {At(2024, 1, 15, 6, 0), At(2024, 1, 15, 20, 15), "Frühstück", 0x11, -1},
        {At(2024, 1, 15, 20, 15), At(2024, 1, 15, 21, 45), "Tatort: Über Grenzen", 0x22, -1},
        {At(2024, 1, 15, 22, 0), At(2024, 1, 16, 0, 40), "Spätnachrichten", 0x13, -1},
        {At(2024, 1, 15, 20, 0), At(2024, 1, 15, 20, 15), "Nachrichten", 0x14, 0},
        {At(2024, 7, 1, 12, 0), At(2024, 7, 1, 13, 0), "Sommer", 0x15, 2},
    };
    return st;
}

// Two seconds before a programme change, so the VPS label changes during a run.
inline VbiDateTime TestStart() {
    return At(2024, 1, 15, 20, 14, 58);
}

inline zem::vcard::VbiSignalOptions OptionsOf(const SignalCase& c) {
    zem::vcard::VbiSignalOptions o;
    o.m_layout = c.layout;
    o.m_noise = c.noise;
    o.m_gain = c.gain;
    o.m_offset = c.offset;
    o.m_seed = 12345;
    return o;
}

// Renders field after field and slices each.
class CChain {
public:
    CChain(const VbiStation& station, const VbiDateTime& start, const zem::vcard::VbiSignalOptions& options) {
        std::string error;
        m_ready = m_generator.Configure(station, start, options, &error);
        EXPECT_TRUE(m_ready) << error;
        m_buffer.resize(m_generator.FieldBytes());
    }

    bool Ready() const { return m_ready; }
    // Renders and slices the next field; returns its number.
    uint64_t Step() {
        const uint64_t field = m_next++;
        m_generator.RenderField(field, m_buffer.data(), m_buffer.size());
        m_slicer.SliceField(m_buffer.data(), m_buffer.size());
        return field;
    }
    const zem::vcard::CVbiGenerator& Generator() const { return m_generator; }
    slicer::CVbiSlicer& Slicer() { return m_slicer; }

private:
    zem::vcard::CVbiGenerator m_generator;
    slicer::CVbiSlicer m_slicer;
    std::vector<uint8_t> m_buffer;
    uint64_t m_next = 0;
    bool m_ready = false;
};

// The slicer keeps bytes in reception order; teletext sends the least significant bit first.
inline uint8_t Reversed(uint8_t b) {
    uint8_t r = 0;
    for (int i = 0; i < 8; ++i) r = static_cast<uint8_t>(r << 1 | ((b >> i) & 1));
    return r;
}

// Page-store text as a string (teletext characters, national positions kept).
inline std::string TextAt(const uint8_t* from, size_t count) {
    return std::string(reinterpret_cast<const char*>(from), count);
}

}  // namespace roundtrip
