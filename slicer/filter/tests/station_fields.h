// Real VBI fields of one station from the virtual card's generator: teletext pages,
// the programme guide on page 1DF and VPS.
#pragma once

#include "vcard/vbi/vbi_generator.h"

#include <cstdint>
#include <vector>

namespace slicer::testing {

inline constexpr std::uint8_t kStationVpsCountry = 0x0D;
inline constexpr std::uint8_t kStationVpsNetwork = 0xC2;

// Dated ahead (within the 16-bit Julian dates of the guide), so that no stored
// programme counts as past when the guide is filed.
inline zem::vcard::VbiStation TestStation() {
    using zem::vcard::VbiDateTime;
    zem::vcard::VbiStation st;
    st.m_name = "Zweites Test";
    st.m_vpsCountry = kStationVpsCountry;
    st.m_vpsNetwork = kStationVpsNetwork;
    st.m_cni = 0x0DC2;
    st.m_vpsAudio = 2;
    st.m_networks = {{"Erstes", 0x0DC1}, {"Zweites Test", 0x0DC2}};
    st.m_thisNetwork = 1;
    st.m_programmes = {
        {VbiDateTime{2037, 1, 15, 6, 0}, VbiDateTime{2037, 1, 15, 20, 15}, "Morgen", 0x11, -1},
        {VbiDateTime{2037, 1, 15, 20, 15}, VbiDateTime{2037, 1, 15, 21, 45}, "Krimi", 0x22, -1},
        {VbiDateTime{2037, 1, 15, 20, 0}, VbiDateTime{2037, 1, 15, 20, 15}, "Nachrichten", 0x14, 0},
    };
    return st;
}

// Renders fields in order from the station's start time.
class StationFields {
public:
    explicit StationFields(zem::vcard::EVbiLayout layout) {
        zem::vcard::VbiSignalOptions options;
        options.m_layout = layout;
        m_ok = m_generator.Configure(TestStation(), zem::vcard::VbiDateTime{2037, 1, 15, 20, 30}, options);
        m_field.resize(m_generator.FieldBytes());
    }
    bool ok() const { return m_ok; }
    std::uint64_t CycleFields() const { return m_generator.CycleFields(); }
    const std::vector<std::uint8_t>& Next() {
        m_generator.RenderField(m_number++, m_field.data(), m_field.size());
        return m_field;
    }

private:
    zem::vcard::CVbiGenerator m_generator;
    std::vector<std::uint8_t> m_field;
    std::uint64_t m_number = 0;
    bool m_ok = false;
};

}  // namespace slicer::testing
