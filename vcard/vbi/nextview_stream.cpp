#include "vcard/vbi/nextview_stream.h"

#include <algorithm>

#include "vcard/vbi/teletext_packet.h"
#include "vcard/vbi/vbi_time.h"

namespace zem::vcard {

namespace {

constexpr uint8_t kBlockSeparator = 0xC;
constexpr uint8_t kFiller = 0x3;
constexpr int kNoBlockStart = 13;
constexpr size_t kHeaderNibbles = 4;  // application id and block size, outside the block size count

// Control fields as a little-endian bit string stored one nibble per byte.
class CNibbleWriter {
public:
    void Put(uint32_t value, int bits) {
        for (int i = 0; i < bits; ++i, ++m_bit) {
            if (m_bit / 4 >= m_nibbles.size()) m_nibbles.push_back(0);
            if ((value >> i) & 1) m_nibbles[m_bit / 4] |= static_cast<uint8_t>(1u << (m_bit % 4));
        }
    }
    // Sets a field already reserved (bit position known).
    void Set(size_t bitPos, uint32_t value, int bits) {
        for (int i = 0; i < bits; ++i) {
            const size_t b = bitPos + static_cast<size_t>(i);
            m_nibbles[b / 4] =
                static_cast<uint8_t>((m_nibbles[b / 4] & ~(1u << (b % 4))) | ((value >> i) & 1) << (b % 4));
        }
    }
    std::vector<uint8_t>& Nibbles() { return m_nibbles; }

private:
    std::vector<uint8_t> m_nibbles;
    size_t m_bit = 0;
};

// Fills in size, checksum and control length and returns the block as sent.
std::optional<NextviewBlock> FinishBlock(CNibbleWriter& w, const std::vector<uint8_t>& strings) {
    auto& nib = w.Nibbles();
    if (nib.size() % 2) nib.push_back(0);
    const size_t controlBytes = nib.size() / 2;
    const size_t total = nib.size() + strings.size();
    if (total - kHeaderNibbles > 0x7FF || controlBytes - 2 > 0x3FF) return std::nullopt;
    w.Set(5, static_cast<uint32_t>(total - kHeaderNibbles), 11);
    w.Set(24, static_cast<uint32_t>(controlBytes - 2), 10);
    w.Set(16, 0, 8);
    unsigned sum = 0;
    for (uint8_t n : nib) sum += n;
    w.Set(16, (0x100 - (sum & 0xFF)) & 0xFF, 8);
    NextviewBlock block;
    block.reserve(total);
    for (uint8_t n : nib) block.push_back(Hamming84(n));
    block.insert(block.end(), strings.begin(), strings.end());
    return block;
}

void PutHeader(CNibbleWriter& w, int type) {
    w.Put(kNextviewAppId, 5);
    w.Put(0, 11);  // block size, set at the end
    w.Put(0, 8);   // checksum
    w.Put(0, 10);  // control length
    w.Put(static_cast<uint32_t>(type), 6);
    w.Put(0, 4);  // reserved; the type's own fields start at bit 44
}

// Appends text as odd-parity characters; returns the count appended.
size_t AppendText(std::vector<uint8_t>& out, const std::string& utf8, size_t maxLen) {
    std::array<uint8_t, 255> chars{};
    const size_t n = ToTeletextText(utf8, chars.data(), std::min(maxLen, chars.size()));
    for (size_t i = 0; i < n; ++i) out.push_back(OddParity(chars[i]));
    return n;
}

uint32_t Bcd(int hour, int minute) {
    return static_cast<uint32_t>((hour / 10) << 12 | (hour % 10) << 8 | (minute / 10) << 4 | (minute % 10));
}

}  // namespace

std::optional<NextviewBlock> BuildAiBlock(const std::string& serviceName, uint8_t thisNetwork,
                                          const std::vector<NextviewAiNetwork>& networks) {
    if (networks.empty() || networks.size() > kNextviewMaxNetworks || thisNetwork >= networks.size())
        return std::nullopt;
    std::vector<uint8_t> strings;
    const size_t serviceLen = AppendText(strings, serviceName, 31);
    std::vector<size_t> nameLens;
    for (const auto& n : networks) nameLens.push_back(AppendText(strings, n.m_name, 31));

    CNibbleWriter w;
    PutHeader(w, kNextviewTypeAi);
    w.Put(1, 6);                               // version
    w.Put(1, 6);                               // version of the second stream
    for (int i = 0; i < 6; ++i) w.Put(0, 16);  // no NI, OI or MI blocks in either stream
    w.Put(static_cast<uint32_t>(networks.size()), 8);
    w.Put(thisNetwork, 8);
    w.Put(static_cast<uint32_t>(serviceLen), 5);
    w.Put(0, 3);
    for (size_t i = 0; i < networks.size(); ++i) {
        const auto& n = networks[i];
        const int lto = std::clamp(n.m_ltoQuarterHours, -127, 127);
        w.Put(n.m_cni, 16);
        w.Put(static_cast<uint32_t>(lto < 0 ? 0x80 | -lto : lto), 8);
        w.Put(static_cast<uint32_t>(std::clamp(n.m_dayCount, 0, 31)), 5);
        w.Put(static_cast<uint32_t>(nameLens[i]), 5);
        w.Put(1, 7);  // alphabet: German national option
        w.Put(n.m_firstBlock, 16);
        w.Put(n.m_lastBlock, 16);
        w.Put(n.m_lastBlock, 16);  // last block of the second stream
        w.Put(0, 11);              // additional information
    }
    return FinishBlock(w, strings);
}

std::optional<NextviewBlock> BuildPiBlock(const NextviewPiFields& pi) {
    std::vector<uint8_t> strings;
    const size_t titleLen = AppendText(strings, pi.m_title, 255);
    const VbiDateTime start = DateTimeOf(pi.m_startUtc);
    const VbiDateTime stop = DateTimeOf(pi.m_stopUtc);
    const int64_t days = DaysFromCivil(start.m_year, start.m_month, start.m_day);
    const VbiDateTime& pil = pi.m_pilLocal;

    CNibbleWriter w;
    PutHeader(w, kNextviewTypePi);
    w.Put(pi.m_blockNumber, 16);
    w.Put(0, 12);  // feature flags
    w.Put(pi.m_network, 8);
    w.Put(Bcd(start.m_hour, start.m_minute), 16);
    w.Put(static_cast<uint32_t>(MjdOfDays(days)), 16);
    w.Put(Bcd(stop.m_hour, stop.m_minute), 16);
    w.Put(static_cast<uint32_t>(pil.m_day << 15 | pil.m_month << 11 | pil.m_hour << 6 | pil.m_minute), 20);
    w.Put(0, 4);  // parental rating
    w.Put(0, 3);  // editorial rating
    w.Put(0, 3);  // themes
    w.Put(0, 3);  // sort criteria
    w.Put(0, 6);  // descriptors
    w.Put(0, 1);  // background information of its own (not reused)
    w.Put(0, 8);  // title: no escapes
    w.Put(static_cast<uint32_t>(titleLen), 8);
    w.Put(0, 8);  // short info: no escapes, empty
    w.Put(0, 8);
    w.Put(0, 8);  // long info: transparent short string, no escapes, empty
    w.Put(0, 8);
    w.Put(0, 8);
    return FinishBlock(w, strings);
}

std::vector<NextviewPacketData> PacketizeBlocks(const std::vector<NextviewBlock>& blocks) {
    std::vector<NextviewPacketData> packets;
    NextviewPacketData cur{};
    size_t pos = 1;
    bool startedHere = false;
    const auto flush = [&] {
        while (pos < cur.size()) cur[pos++] = Hamming84(kFiller);
        if (!startedHere) cur[0] = Hamming84(kNoBlockStart);
        packets.push_back(cur);
        pos = 1;
        startedHere = false;
    };
    for (const auto& block : blocks) {
        size_t aligned = pos + (3 - (pos - 1) % 3) % 3;  // next position 1 + 3k
        if (pos > 1 && (startedHere || aligned > 37)) {
            flush();
            aligned = 1;
        }
        while (pos < aligned) cur[pos++] = Hamming84(kFiller);
        cur[0] = Hamming84(static_cast<uint8_t>((pos - 1) / 3));
        startedHere = true;
        cur[pos++] = Hamming84(kBlockSeparator);
        for (uint8_t b : block) {
            if (pos == cur.size()) flush();
            cur[pos++] = b;
        }
        if (pos == cur.size()) flush();
    }
    if (pos > 1) flush();
    return packets;
}

}  // namespace zem::vcard
