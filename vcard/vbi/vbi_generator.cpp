/*
 * Turns a station description into a repeating cycle of teletext packets and renders any field of
 * it as 8-bit VBI samples. Configure checks the options and station, then builds the stored
 * packets: an index page, today's schedule pages and a station page, followed by guide pages that
 * carry packetized guide blocks. The text and guide pages alternate in m_cycle. RenderField maps a
 * field number onto consecutive cycle entries, draws each teletext line as a band-limited bit
 * waveform, and adds a VPS line on even fields. Each line is then quantized with gain, offset and
 * noise, and the noise is seeded per field. Configure must succeed before PacketOnLine or
 * RenderField return anything. A failed Configure clears m_configured, and both calls then refuse.
 */
#include "vcard/vbi/vbi_generator.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "vcard/vbi/nextview_stream.h"
#include "vcard/vbi/vbi_time.h"
#include "vcard/vbi/vbi_waveform.h"
#include "vcard/vbi/vps_data.h"

namespace zem::vcard {

namespace {

constexpr int kMagazine = 1;
constexpr int kRowsPerPage = 23;
constexpr size_t kProgrammesPerPage = 20;
constexpr size_t kMaxSchedulePages = 8;
constexpr int kGuidePacketsPerPage = 23;
constexpr uint8_t kGuidePage = 0xDF;
// Size of the per-line float buffer in RenderField. Both layouts have at most 2000 samples per
// line.
constexpr size_t kMaxLineSamples = 2000;
// (2 run-in bytes + 1 framing byte + 42 packet bytes) × 8 = 360 bits.
constexpr size_t kTeletextBits = 360;
// 32 lead-in half-bits plus 16 half-bits per VPS byte, which leaves room for 13 bytes.
constexpr size_t kVpsHalfBits = 240;
constexpr uint32_t kVpsLeadIn = 0xAAAA8A99;  // run-in and start code as half-bits
constexpr float kBlankLevel = 16.0f;
constexpr float kTeletextAmplitude = 0.66f * 219.0f;
constexpr float kVpsAmplitude = 5.0f / 7.0f * 219.0f;
constexpr size_t kHeaderClockColumn = 14;  // " Mo dd.mm HH:MM:SS" fills columns 14-31
constexpr const char* kWeekdays[] = {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"};

// Read with the test facts, these give 16 lines of 1440 samples at 27 MHz, with teletext and VPS
// starting at samples 30 and 62.
const VbiLayoutInfo kLayout1440{16, 1440, 27.0e6, 30.0, 62.0};
const VbiLayoutInfo kLayout2000{18, 2000, 35.5e6, 88.0, 130.0};

using Row = std::array<uint8_t, 40>;

// The row starts filled with spaces. The text is written from the given column and cut to the
// remaining width. A column past the end leaves a blank row.
Row TextRow(std::string_view utf8, size_t column = 1) {
    Row r;
    r.fill(' ');
    if (column < r.size()) ToTeletextText(utf8, r.data() + column, r.size() - column);
    return r;
}

// Only the last two decimal digits are kept, zero-padded, so 2024 becomes "24".
std::string TwoDigits(int v) {
    char buf[4];
    std::snprintf(buf, sizeof buf, "%02d", v % 100);
    return buf;
}

// The magazine digit followed by the page in two hex digits: page 0x01 gives "101" and 0xDF gives
// "1DF".
std::string PageLabel(uint8_t page) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%d%02X", kMagazine, page);
    return buf;
}

// Writes two decimal digits without allocating.
void PutDigits(char* at, int v) {
    at[0] = static_cast<char>('0' + v / 10 % 10);
    at[1] = static_cast<char>('0' + v % 10);
}

// Each field gets its own noise seed, derived only from the configured seed and the field number.
uint64_t Mix(uint64_t seed, uint64_t field) {
    return seed * 0x9E3779B97F4A7C15ull + field;
}

}  // namespace

// Any value other than Samples2000 selects the 1440 layout. Configure rejects other values before
// this is used.
const VbiLayoutInfo& LayoutInfo(EVbiLayout layout) {
    return layout == EVbiLayout::Samples2000 ? kLayout2000 : kLayout1440;
}

bool CVbiGenerator::Configure(const VbiStation& station, const VbiDateTime& start,
                              const VbiSignalOptions& options, std::string* error) {
    // The message is stored only when the caller passed an error string.
    const auto fail = [error](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    // Cleared first, so every failure path below leaves RenderField and PacketOnLine refusing
    // until a later Configure succeeds.
    m_configured = false;
    if (options.m_layout != EVbiLayout::Samples1440 && options.m_layout != EVbiLayout::Samples2000)
        return fail("layout must be 27 or 35");
    if (options.m_packetsPerField < 1 || options.m_packetsPerField > 15)
        return fail("packets per field must be 1 to 15");
    // The negated comparisons also reject NaN, which fails every ordered comparison.
    if (!(options.m_noise >= 0.0) || options.m_noise > 255.0) return fail("noise must be 0 to 255");
    if (!(options.m_gain >= 0.0 && options.m_gain <= 16.0)) return fail("gain must be 0 to 16");
    if (!(options.m_offset >= -255.0 && options.m_offset <= 255.0)) return fail("offset must be -255 to 255");

    VbiStation st = station;
    // An empty network list makes the station its own only network, at index 0.
    if (st.m_networks.empty()) {
        st.m_networks.push_back({st.m_name, st.m_cni});
        st.m_thisNetwork = 0;
    }
    if (st.m_networks.size() > kNextviewMaxNetworks) return fail("too many networks (at most 80)");
    if (st.m_thisNetwork < 0 || static_cast<size_t>(st.m_thisNetwork) >= st.m_networks.size())
        return fail("the station's network index is outside the network list");
    for (auto& p : st.m_programmes) {
        // A negative network index means the station's own network.
        if (p.m_network < 0) p.m_network = st.m_thisNetwork;
        if (static_cast<size_t>(p.m_network) >= st.m_networks.size())
            return fail("programme \"" + p.m_title + "\" names an unknown network");
        if (SecondsOf(p.m_stop) <= SecondsOf(p.m_start))
            return fail("programme \"" + p.m_title + "\" does not stop after it starts");
    }
    // Sorted by start time, then by network. Equal keys keep their input order. This order fixes
    // the schedule rows, the guide block numbers, and which programme VPS finds last.
    std::stable_sort(st.m_programmes.begin(), st.m_programmes.end(), [](const auto& a, const auto& b) {
        const int64_t sa = SecondsOf(a.m_start), sb = SecondsOf(b.m_start);
        return sa != sb ? sa < sb : a.m_network < b.m_network;
    });

    m_options = options;
    m_station = st;
    m_startLocal = SecondsOf(start);
    m_packets.clear();
    m_cycle.clear();
    m_own.clear();
    // m_own keeps only the station's programmes, in start order, for the VPS label lookup.
    for (const auto& p : st.m_programmes)
        if (p.m_network == st.m_thisNetwork)
            m_own.push_back({SecondsOf(p.m_start), SecondsOf(p.m_stop), p.m_start, p.m_pty});

    // Teletext lines of a field: 7-15 and 17-22.
    m_dataLines.clear();
    for (size_t line = 0; line < 16 && m_dataLines.size() < static_cast<size_t>(options.m_packetsPerField);
         ++line)
        if (line != kVpsBufferLine) m_dataLines.push_back(line);

    // Text pages: index, today's programmes, station information.
    const VbiDateTime today = DateTimeOf(m_startLocal);
    std::vector<const VbiProgramme*> todays;
    // Only the station's own programmes that start on the calendar day of the start time are
    // listed.
    for (const auto& p : st.m_programmes)
        if (p.m_network == st.m_thisNetwork && p.m_start.m_year == today.m_year &&
            p.m_start.m_month == today.m_month && p.m_start.m_day == today.m_day)
            todays.push_back(&p);
    // Twenty programmes per page, rounded up and clamped to 1-8 pages. No programmes still gives
    // one page, and 45 programmes give three.
    const size_t schedulePages = std::clamp<size_t>(
        (todays.size() + kProgrammesPerPage - 1) / kProgrammesPerPage, 1, kMaxSchedulePages);
    // Writes a decimal index as two hex digits, so 12 becomes page 0x12.
    const auto pageNumber = [](size_t i) { return static_cast<uint8_t>(((i / 10) << 4) | (i % 10)); };
    // The station page follows the schedule pages. With three schedule pages it is 0x04, shown as
    // "104".
    const uint8_t stationPage = pageNumber(1 + schedulePages);
    const std::string date =
        TwoDigits(today.m_day) + "." + TwoDigits(today.m_month) + "." + std::to_string(today.m_year);

    std::vector<std::vector<Row>> pages;
    std::vector<uint8_t> pageNumbers;
    {
        std::vector<Row> rows(kRowsPerPage, TextRow(""));
        rows[1] = TextRow(st.m_name);
        rows[3] = TextRow("Index");
        rows[5] = TextRow("101  Today's programmes");
        rows[6] = TextRow(PageLabel(stationPage) + "  Station information");
        pages.push_back(rows);
        pageNumbers.push_back(0x00);
    }
    for (size_t pg = 0; pg < schedulePages; ++pg) {
        std::vector<Row> rows(kRowsPerPage, TextRow(""));
        rows[0] = TextRow("Today's programmes " + date + "  " + std::to_string(pg + 1) + "/" +
                          std::to_string(schedulePages));
        for (size_t i = 0; i < kProgrammesPerPage; ++i) {
            const size_t n = pg * kProgrammesPerPage + i;
            if (n >= todays.size()) break;
            const auto& p = *todays[n];
            // Programme rows are 2 to 21 of the 23-row page.
            rows[2 + i] =
                TextRow(TwoDigits(p.m_start.m_hour) + ":" + TwoDigits(p.m_start.m_minute) + "  " + p.m_title);
        }
        if (todays.empty()) rows[2] = TextRow("No programmes today");
        pages.push_back(rows);
        pageNumbers.push_back(pageNumber(1 + pg));
    }
    {
        char codes[64];
        std::vector<Row> rows(kRowsPerPage, TextRow(""));
        rows[1] = TextRow(st.m_name);
        std::snprintf(codes, sizeof codes, "VPS country   %X", st.m_vpsCountry & 0xF);
        rows[3] = TextRow(codes);
        std::snprintf(codes, sizeof codes, "VPS network   %02X", st.m_vpsNetwork);
        rows[4] = TextRow(codes);
        std::snprintf(codes, sizeof codes, "Network code  %04X", st.m_cni);
        rows[5] = TextRow(codes);
        rows[7] = TextRow("Programmes today " + std::to_string(todays.size()));
        pages.push_back(rows);
        pageNumbers.push_back(stationPage);
    }

    const uint16_t textControl = kControlErasePage | kControlSerial | kNationalGerman;
    std::vector<std::vector<CycleEntry>> textUnits;
    for (size_t i = 0; i < pages.size(); ++i) {
        std::vector<CycleEntry> unit;
        TeletextPacket header{};
        BuildHeaderPacket(header, {kMagazine, pageNumbers[i], 0, textControl},
                          PageLabel(pageNumbers[i]) + " " + st.m_name);
        // The entry records its kind and the packet's index in m_packets. Text entries use guide
        // page 0.
        unit.push_back({EEntry::TextHeader, static_cast<uint32_t>(m_packets.size()), 0});
        m_packets.push_back(header);
        for (int r = 0; r < kRowsPerPage; ++r) {
            TeletextPacket row{};
            // Rows are sent as packets 1 to 23. Packet 0 is the header.
            BuildRowPacket(row, kMagazine, r + 1, pages[i][static_cast<size_t>(r)].data(), 40);
            unit.push_back({EEntry::Packet, static_cast<uint32_t>(m_packets.size()), 0});
            m_packets.push_back(row);
        }
        textUnits.push_back(std::move(unit));
    }
    m_textPages = pages.size();

    // The guide: one AI block, then one PI block per programme.
    const int64_t startUtc = LocalToUtc(start, st.m_utcOffsetMinutes);
    // The station's UTC offset at the start time, in quarter hours.
    const int lto = UtcOffsetMinutesAt(startUtc, st.m_utcOffsetMinutes) / 15;
    std::vector<NextviewAiNetwork> aiNetworks;
    for (const auto& n : st.m_networks) aiNetworks.push_back({n.m_cni, lto, 0, 1, 0, n.m_name});
    // Slot 0 is reserved for the AI block. That block is built last because it needs each
    // network's block counter and day count.
    std::vector<NextviewBlock> blocks(1);
    std::vector<int64_t> firstDay(st.m_networks.size(), INT64_MAX), lastDay(st.m_networks.size(), INT64_MIN);
    for (const auto& p : st.m_programmes) {
        auto& net = aiNetworks[static_cast<size_t>(p.m_network)];
        if (net.m_lastBlock == 0xFFFF) return fail("too many programmes for one network");
        NextviewPiFields pi;
        // Each network numbers its own programmes through its m_lastBlock counter. A counter
        // already at 0xFFFF rejects the configuration.
        pi.m_blockNumber = ++net.m_lastBlock;
        pi.m_network = static_cast<uint8_t>(p.m_network);
        pi.m_startUtc = LocalToUtc(p.m_start, st.m_utcOffsetMinutes);
        pi.m_stopUtc = LocalToUtc(p.m_stop, st.m_utcOffsetMinutes);
        pi.m_pilLocal = p.m_start;
        pi.m_title = p.m_title;
        auto block = BuildPiBlock(pi);
        if (!block) return fail("programme \"" + p.m_title + "\" does not fit a guide block");
        blocks.push_back(std::move(*block));
        const int64_t day = DaysFromCivil(p.m_start.m_year, p.m_start.m_month, p.m_start.m_day);
        auto& first = firstDay[static_cast<size_t>(p.m_network)];
        auto& last = lastDay[static_cast<size_t>(p.m_network)];
        first = std::min(first, day);
        last = std::max(last, day);
    }
    // The day count is the inclusive span of calendar days. A network with no programmes keeps its
    // initial value.
    for (size_t i = 0; i < aiNetworks.size(); ++i)
        if (lastDay[i] >= firstDay[i])
            aiNetworks[i].m_dayCount = static_cast<int>(lastDay[i] - firstDay[i] + 1);
    auto ai = BuildAiBlock(st.m_name, static_cast<uint8_t>(st.m_thisNetwork), aiNetworks);
    if (!ai) return fail("the network list does not fit a guide block");
    blocks[0] = std::move(*ai);
    m_guideBlocks = blocks.size();

    const auto guidePackets = PacketizeBlocks(blocks);
    std::vector<std::vector<CycleEntry>> guideUnits;
    // The packetized guide stream is cut into pages of up to 23 packets, numbered as rows 1 to 23.
    for (size_t first = 0; first < guidePackets.size(); first += kGuidePacketsPerPage) {
        const size_t count = std::min<size_t>(kGuidePacketsPerPage, guidePackets.size() - first);
        std::vector<CycleEntry> unit;
        const auto page = static_cast<uint16_t>(guideUnits.size());
        // The page's packet count goes into the subcode: the low three bits at bits 4-6 and the
        // next two bits at bits 12-13. A full page of 23 (0b10111) gives 0x2070.
        const auto subcode = static_cast<uint16_t>((count & 7) << 4 | ((count >> 3) & 3) << 12);
        TeletextPacket header{};
        BuildHeaderPacket(header, {kMagazine, kGuidePage, subcode, kControlSerial | kNationalGerman},
                          PageLabel(kGuidePage) + " " + st.m_name);
        unit.push_back({EEntry::GuideHeader, static_cast<uint32_t>(m_packets.size()), page});
        m_packets.push_back(header);
        for (size_t i = 0; i < count; ++i) {
            TeletextPacket packet{};
            WritePacketAddress(packet, kMagazine, static_cast<int>(i + 1));
            // Stream bytes follow the two address bytes of each packet.
            std::copy(guidePackets[first + i].begin(), guidePackets[first + i].end(), packet.begin() + 2);
            unit.push_back({EEntry::Packet, static_cast<uint32_t>(m_packets.size()), page});
            m_packets.push_back(packet);
        }
        guideUnits.push_back(std::move(unit));
    }
    m_guidePagesPerCycle = guideUnits.size();

    // Text pages and guide transmissions take turns.
    for (size_t i = 0; i < std::max(textUnits.size(), guideUnits.size()); ++i) {
        if (i < textUnits.size()) m_cycle.insert(m_cycle.end(), textUnits[i].begin(), textUnits[i].end());
        if (i < guideUnits.size()) m_cycle.insert(m_cycle.end(), guideUnits[i].begin(), guideUnits[i].end());
    }
    m_configured = true;
    return true;
}

// Number of fields needed to send the cycle once, rounded up.
uint64_t CVbiGenerator::CycleFields() const {
    const auto perField = static_cast<uint64_t>(m_options.m_packetsPerField);
    return (m_cycle.size() + perField - 1) / perField;
}

// The cycle repeats endlessly. The stored packet is copied and its header is patched per call, so
// m_packets never changes after Configure.
TeletextPacket CVbiGenerator::PacketAt(uint64_t packetNumber, int64_t localSeconds) const {
    const CycleEntry& entry = m_cycle[packetNumber % m_cycle.size()];
    TeletextPacket packet = m_packets[entry.m_packet];
    if (entry.m_kind != EEntry::Packet) {
        const VbiDateTime t = DateTimeOf(localSeconds);
        const int64_t days = DaysFromCivil(t.m_year, t.m_month, t.m_day);
        // 18 characters, matching columns 14-31 of the header text.
        char clock[] = " Mo dd.mm HH:MM:SS";
        clock[1] = kWeekdays[WeekdayOfDays(days)][0];
        clock[2] = kWeekdays[WeekdayOfDays(days)][1];
        PutDigits(clock + 4, t.m_day);
        PutDigits(clock + 7, t.m_month);
        PutDigits(clock + 10, t.m_hour);
        PutDigits(clock + 13, t.m_minute);
        PutDigits(clock + 16, t.m_second);
        PatchHeaderText(packet, kHeaderClockColumn, std::string_view(clock, sizeof clock - 1));
    }
    if (entry.m_kind == EEntry::GuideHeader) {
        // Counts guide page transmissions across cycles. With 3 guide pages per cycle, page 2 in
        // the second pass is transmission 1 × 3 + 2 = 5. Only the low four bits are sent.
        const uint64_t transmission =
            packetNumber / m_cycle.size() * m_guidePagesPerCycle + entry.m_guidePage;
        packet[4] = Hamming84(static_cast<uint8_t>(transmission & 0xF));  // continuity index S1
    }
    return packet;
}

// Returns the packet RenderField would put on that line of that field, using the same packet
// numbering. Lines without teletext return false.
bool CVbiGenerator::PacketOnLine(uint64_t field, size_t line, TeletextPacket& packet) const {
    if (!m_configured) return false;
    const auto it = std::find(m_dataLines.begin(), m_dataLines.end(), line);
    if (it == m_dataLines.end()) return false;
    const auto index = static_cast<uint64_t>(it - m_dataLines.begin());
    packet =
        PacketAt(field * static_cast<uint64_t>(m_options.m_packetsPerField) + index, LocalSecondsOf(field));
    return true;
}

void CVbiGenerator::RenderTeletextLine(uint64_t packetNumber, int64_t localSeconds, float* line) const {
    const TeletextPacket packet = PacketAt(packetNumber, localSeconds);
    std::array<uint8_t, kTeletextBits> bits{};
    size_t n = 0;
    // Each byte is sent least significant bit first, the order the test slicer reads.
    const auto putByte = [&](uint8_t byte) {
        for (int b = 0; b < 8; ++b) bits[n++] = (byte >> b) & 1;  // least significant bit first
    };
    putByte(0x55);
    putByte(0x55);
    putByte(0x27);
    for (uint8_t byte : packet) putByte(byte);
    const VbiLayoutInfo& layout = LayoutInfo(m_options.m_layout);
    // Samples per bit are the sample rate divided by the teletext bit rate. The bits are added
    // onto the blanking level already in the line.
    AddBits(line, layout.m_samplesPerLine, layout.m_teletextStart, layout.m_sampleRateHz / kTeletextBitRate,
            bits.data(), n, kTeletextAmplitude);
}

void CVbiGenerator::RenderVpsLine(int64_t localSeconds, float* line) const {
    VpsFields f;
    f.m_audio = m_station.m_vpsAudio;
    f.m_country = m_station.m_vpsCountry;
    f.m_network = m_station.m_vpsNetwork;
    // Starts from the no-programme label. Programme type is only set when a programme is running.
    f.m_day = kVpsNoProgrammeDay;
    f.m_month = kVpsNoProgrammeMonth;
    f.m_hour = kVpsNoProgrammeHour;
    f.m_minute = kVpsNoProgrammeMinute;
    // The running programme is the own programme whose start ≤ now < stop. When programmes
    // overlap, the last in start order wins.
    for (const auto& p : m_own) {
        if (p.m_startLocal <= localSeconds && localSeconds < p.m_stopLocal) {
            f.m_day = static_cast<uint8_t>(p.m_start.m_day);
            f.m_month = static_cast<uint8_t>(p.m_start.m_month);
            f.m_hour = static_cast<uint8_t>(p.m_start.m_hour);
            f.m_minute = static_cast<uint8_t>(p.m_start.m_minute);
            f.m_pty = p.m_pty;
        }
    }
    const VpsBytes bytes = BuildVpsBytes(f);
    std::array<uint8_t, kVpsHalfBits> half{};
    size_t n = 0;
    // The lead-in is sent most significant half-bit first.
    for (int b = 31; b >= 0; --b) half[n++] = (kVpsLeadIn >> b) & 1;
    for (uint8_t byte : bytes) {
        for (int b = 7; b >= 0; --b) {
            const uint8_t bit = (byte >> b) & 1;
            // Each data bit, most significant first, becomes two half-bits: the bit and then its
            // complement.
            half[n++] = bit;
            half[n++] = bit ^ 1;
        }
    }
    const VbiLayoutInfo& layout = LayoutInfo(m_options.m_layout);
    AddBits(line, layout.m_samplesPerLine, layout.m_vpsStart, layout.m_sampleRateHz / kVpsHalfBitRate,
            half.data(), n, kVpsAmplitude);
}

// Field n uses packets n × perField to n × perField + perField - 1. Even fields count as first
// fields. Noise is seeded per field, so fields can be rendered independently and in any order.
bool CVbiGenerator::RenderField(uint64_t field, uint8_t* out, size_t size) const {
    if (!m_configured || out == nullptr || size != FieldBytes()) return false;
    const VbiLayoutInfo& layout = LayoutInfo(m_options.m_layout);
    const int64_t local = LocalSecondsOf(field);
    const bool firstField = field % 2 == 0;
    const auto perField = static_cast<uint64_t>(m_options.m_packetsPerField);
    CNoiseSource noise(Mix(m_options.m_seed, field));
    std::array<float, kMaxLineSamples> line;
    size_t nextData = 0;
    for (size_t l = 0; l < layout.m_lines; ++l) {
        std::fill_n(line.begin(), layout.m_samplesPerLine, kBlankLevel);
        // m_dataLines is ascending, so one cursor walking the buffer lines matches every data line
        // in order.
        if (nextData < m_dataLines.size() && m_dataLines[nextData] == l) {
            RenderTeletextLine(field * perField + nextData, local, line.data());
            ++nextData;
        } else if (l == kVpsBufferLine && firstField) {
            RenderVpsLine(local, line.data());
        }
        // Every line, blank or not, goes through gain, offset and noise before it is written to
        // its slot in the output.
        QuantizeLine(line.data(), layout.m_samplesPerLine, static_cast<float>(m_options.m_gain),
                     static_cast<float>(m_options.m_offset), static_cast<float>(m_options.m_noise), noise,
                     out + l * layout.m_samplesPerLine);
    }
    return true;
}

}  // namespace zem::vcard
