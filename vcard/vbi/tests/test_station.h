// The station the generator tests broadcast.
#pragma once

#include "vcard/vbi/vbi_station.h"

namespace zem::vcard::testref {

// Seconds default to 0, and the braces fill VbiDateTime in its declaration order.
inline VbiDateTime At(int y, int mo, int d, int h, int mi, int s = 0) {
    return {y, mo, d, h, mi, s};
}

inline VbiStation TestStation() {
    VbiStation st;
    st.m_name = "Zweites Prüf";
    st.m_vpsCountry = 0x0D;
    st.m_vpsNetwork = 0xC2;
    // This matches the VPS codes: (0x0D & 0xF) << 8 | 0xC2 = 0x0DC2, the code of the second
    // network listed.
    st.m_cni = 0x0DC2;
    st.m_vpsAudio = 2;
    st.m_networks = {{"Erstes", 0x0DC1}, {"Zweites Prüf", 0x0DC2}, {"Drittes", 0x0D8F}};
    // Index 1 is the "Zweites Prüf" entry of m_networks.
    st.m_thisNetwork = 1;
    // The service test expects the four entries ending in -1 as guide blocks of network 1, and the
    // last two as blocks of networks 0 and 2.
    st.m_programmes = {
        {At(2024, 1, 15, 0, 30), At(2024, 1, 15, 6, 0), "Nachtprogramm", 0x10, -1},
        {At(2024, 1, 15, 6, 0), At(2024, 1, 15, 20, 15), "Frühstück", 0x11, -1},
        {At(2024, 1, 15, 20, 15), At(2024, 1, 15, 21, 45), "Tatort: Über Grenzen", 0x22, -1},
        {At(2024, 1, 15, 22, 0), At(2024, 1, 15, 23, 30), "Spätnachrichten", 0x13, -1},
        {At(2024, 1, 15, 20, 0), At(2024, 1, 15, 20, 15), "Nachrichten", 0x14, 0},
        {At(2024, 7, 1, 12, 0), At(2024, 7, 1, 13, 0), "Sommer", 0x15, 2},
    };
    return st;
}

}  // namespace zem::vcard::testref
