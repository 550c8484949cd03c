/*
 * Parses and writes FREQ.tbl: an int32 index of the last block, then blocks, each an 80-byte
 * country header followed by airCount and then cableCount channel records of 56 bytes.
 * ForEachFreqBlock walks the blocks with a bounds-checked reader. CFreqTable::LoadFromBytes keeps
 * the block of the wanted country, or else the last block walked, and Save re-encodes that block
 * and splices it back at the offset it was read from. Convert and ConvertFrequency turn a channel
 * into divider and band words using the loaded header.
 */
#include "tv/channels/freq_table.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "tv/channels/file_bytes.h"
#include "tv/channels/le_bytes.h"

namespace zem {

namespace {

using channels::LeReader;
using channels::LeWriter;

constexpr size_t kMaxFreqFileSize = 16u << 20;

// Field order gives the 80 bytes: two 4-byte fields, the 26-byte name, three 2-byte band words and
// ten 4-byte fields; the && chain stops at the first read that runs short.
bool ReadHeader(LeReader& in, FreqHeader& h) {
    return in.U32(h.field0) && in.U32(h.field4) && in.Bytes(h.countryName.data(), h.countryName.size()) &&
           in.U16(h.bandLow) && in.U16(h.bandMid) && in.U16(h.bandHigh) && in.F32(h.ifOffsetLow) &&
           in.I32(h.airCount) && in.I32(h.cableCount) && in.U32(h.flags) && in.F32(h.highBandEdge) &&
           in.F32(h.sweepStart) && in.F32(h.midBandEdge) && in.F32(h.sweepEnd) && in.F32(h.ifOffsetMidHigh) &&
           in.U32(h.field76);
}

void WriteHeader(LeWriter& out, const FreqHeader& h) {
    out.U32(0);
    out.U32(h.field4);
    out.Bytes(h.countryName.data(), h.countryName.size());
    out.U16(h.bandLow);
    out.U16(h.bandMid);
    out.U16(h.bandHigh);
    out.F32(h.ifOffsetLow);
    out.I32(h.airCount);
    out.I32(h.cableCount);
    out.U32(h.flags);
    out.F32(h.highBandEdge);
    out.F32(h.sweepStart);
    out.F32(h.midBandEdge);
    out.F32(h.sweepEnd);
    out.F32(h.ifOffsetMidHigh);
    out.U32(h.field76);
}

bool ReadRecord(LeReader& in, ChannelRecord& r) {
    uint8_t typeByte = 0;
    uint8_t lengthLow = 0;
    char nameCopy[4];
    // Record layout, 56 bytes: 11 bytes of flags, number, frequency and lock fields, the 4-byte
    // password, a 4-byte name copy that is read and dropped, the 31-byte name, fine tune and two
    // single bytes.
    if (!(in.U8(r.flags) && in.U8(r.number) && in.F32(r.frequency) && in.U8(typeByte) && in.U8(r.lockDay) &&
          in.U8(r.lockHour) && in.U8(r.lockMinute) && in.U8(lengthLow) &&
          in.Bytes(r.password.data(), r.password.size()) && in.Bytes(nameCopy, sizeof nameCopy) &&
          in.Bytes(r.name.data(), r.name.size()) && in.I32(r.fineTune) && in.U8(r.remapTarget) &&
          in.U8(r.locked)))
        return false;
    r.lockType = typeByte & 0x0F;
    // Byte 6 packs the lock type in its low nibble and lock-length bits 8-11 in its high nibble:
    // typeByte 0x53 with lengthLow 0x9F gives type 3 and length 0x59F, which is 1439.
    r.lockLength = static_cast<uint16_t>(lengthLow | ((typeByte & 0xF0) << 4));
    return true;
}

void WriteRecord(LeWriter& out, const ChannelRecord& r) {
    out.U8(r.flags);
    out.U8(r.number);
    out.F32(r.frequency);
    // The inverse split: length 1439 is 0x59F, whose bits 8-11 shifted down give 0x50, joined with
    // type 3 as 0x53; length bits above 11 are dropped.
    out.U8(static_cast<uint8_t>((r.lockType & 0x0F) | ((r.lockLength >> 4) & 0xF0)));
    out.U8(r.lockDay);
    out.U8(r.lockHour);
    out.U8(r.lockMinute);
    out.U8(static_cast<uint8_t>(r.lockLength));
    out.Bytes(r.password.data(), r.password.size());
    // The first four name bytes are written again as the copy that ReadRecord skips.
    out.Bytes(r.name.data(), 4);
    out.Bytes(r.name.data(), r.name.size());
    out.I32(r.fineTune);
    out.U8(r.remapTarget);
    out.U8(r.locked);
}

bool CountOk(int32_t count) {
    // Counts above 150 are refused because the records go into fixed arrays of 150 per source.
    return count >= 0 && count <= kMaxChannels;
}

// Reads one block; false when the file ends early or a count is out of range.
bool ReadBlock(LeReader& in, FreqBlock& block) {
    // Reset first so that records beyond this block's counts do not keep values from the block
    // read before.
    block = FreqBlock{};
    if (!ReadHeader(in, block.header)) return false;
    if (!CountOk(block.header.airCount) || !CountOk(block.header.cableCount)) return false;
    for (int source : {kSourceAir, kSourceCable}) {
        for (int i = 0; i < block.Count(source); ++i) {
            if (!ReadRecord(in, block.channels[source][i])) return false;
        }
    }
    return true;
}

std::string TextUpTo(const char* text, size_t size) {
    return std::string(text, strnlen(text, size));
}

}  // namespace

std::string FreqHeader::CountryName() const {
    return TextUpTo(countryName.data(), countryName.size());
}

std::string ChannelRecord::Name() const {
    return TextUpTo(name.data(), name.size());
}

FreqFileStatus ForEachFreqBlock(
    std::span<const uint8_t> file,
    const std::function<bool(int index, const FreqBlock& block, size_t offset, size_t size)>& visit) {
    LeReader in(file);
    int32_t last = 0;
    // The first int32 is the index of the last block, so 0 means one block; a negative value, or a
    // file shorter than 4 bytes, is damaged.
    if (!in.I32(last) || last < 0) return FreqFileStatus::Damaged;
    // One block at a time: the buffer is large, so it is not kept on the stack.
    auto block = std::make_unique<FreqBlock>();
    for (int32_t i = 0; i <= last; ++i) {
        const size_t start = in.Position();
        if (!ReadBlock(in, *block)) return FreqFileStatus::Damaged;
        // A visitor that stops the walk gets Ok without the blocks after it being checked.
        if (!visit(i, *block, start, in.Position() - start)) break;
    }
    return FreqFileStatus::Ok;
}

void EncodeFreqBlock(const FreqBlock& block, std::vector<uint8_t>& out) {
    LeWriter w(out);
    WriteHeader(w, block.header);
    for (int source : {kSourceAir, kSourceCable}) {
        for (int i = 0; i < block.Count(source); ++i) WriteRecord(w, block.channels[source][i]);
    }
}

CFreqTable::LoadResult CFreqTable::Load(const std::string& path, std::string_view country) {
    const auto bytes = channels::ReadWholeFile(path, kMaxFreqFileSize);
    if (!bytes) {
        m_block = FreqBlock{};
        m_bLoaded = false;
        m_nBlockIndex = -1;
        return LoadResult::CannotOpen;
    }
    return LoadFromBytes(*bytes, country);
}

CFreqTable::LoadResult CFreqTable::LoadFromBytes(std::span<const uint8_t> file, std::string_view country) {
    m_block = FreqBlock{};
    m_bLoaded = false;
    m_nBlockIndex = -1;
    bool found = false;
    const FreqFileStatus status =
        ForEachFreqBlock(file, [&](int index, const FreqBlock& block, size_t, size_t) {
            // Every walked block is copied into m_block, so when no country matches, the last
            // block of the file stays loaded and the result is CountryNotFound.
            m_block = block;
            m_nBlockIndex = index;
            found = block.header.CountryName() == country;
            return !found;
        });
    if (status != FreqFileStatus::Ok) {
        // A damaged file clears what earlier blocks left and reports Damaged with nothing loaded.
        m_block = FreqBlock{};
        m_nBlockIndex = -1;
        return LoadResult::Damaged;
    }
    m_bLoaded = true;
    return found ? LoadResult::Loaded : LoadResult::CountryNotFound;
}

bool CFreqTable::Save(const std::string& path) const {
    if (!m_bLoaded) return false;
    std::vector<uint8_t> encoded;
    EncodeFreqBlock(m_block, encoded);

    // Put the block back where it was read from; when the file is gone or no
    // longer holds that block, write a file of this block alone.
    std::vector<uint8_t> out;
    const auto old = channels::ReadWholeFile(path, kMaxFreqFileSize);
    if (old) {
        size_t at = 0;
        size_t size = 0;
        bool match = false;
        ForEachFreqBlock(*old, [&](int index, const FreqBlock& block, size_t offset, size_t length) {
            if (index != m_nBlockIndex) return true;
            // The same name and counts mean the same encoded length, so the splice below replaces
            // exactly size bytes and every later block keeps its offset.
            match = block.header.CountryName() == m_block.header.CountryName() &&
                    block.header.airCount == m_block.header.airCount &&
                    block.header.cableCount == m_block.header.cableCount;
            at = offset;
            size = length;
            return false;
        });
        if (match) {
            out.assign(old->begin(), old->begin() + static_cast<std::ptrdiff_t>(at));
            out.insert(out.end(), encoded.begin(), encoded.end());
            out.insert(out.end(), old->begin() + static_cast<std::ptrdiff_t>(at + size), old->end());
        }
    }
    // Without a matching block, including when the old file is missing, the output is a file of
    // this block alone with last-block index 0.
    if (out.empty()) {
        channels::LeWriter(out).I32(0);
        out.insert(out.end(), encoded.begin(), encoded.end());
    }
    return channels::ReplaceFileAtomically(path, out);
}

ChannelRecord* CFreqTable::Record(int source, int n) {
    if ((source != kSourceAir && source != kSourceCable) || n < 0 || n >= kMaxChannels) return nullptr;
    return &m_block.channels[source][n];
}

const ChannelRecord* CFreqTable::Record(int source, int n) const {
    return const_cast<CFreqTable*>(this)->Record(source, n);
}

ChannelRecord* CFreqTable::Channel(int source, int n) {
    ChannelRecord* r = Record(source, n);
    return r != nullptr && n < Count(source) ? r : nullptr;
}

const ChannelRecord* CFreqTable::Channel(int source, int n) const {
    return const_cast<CFreqTable*>(this)->Channel(source, n);
}

TunerWords CFreqTable::ConvertFrequency(float mhz) const {
    const FreqHeader& h = m_block.header;
    const bool low = mhz < h.midBandEdge;
    const float offset = ((h.flags & kCountryOneOffset) != 0 || low) ? h.ifOffsetLow : h.ifOffsetMidHigh;
    // The divider counts 1/16 MHz steps of carrier plus offset: 55.25 MHz with offset 45.75 gives
    // 101 * 16 = 1616.
    const float steps = (mhz + offset) * 16.0f;
    // Garbage floats from a damaged file must not reach an undefined conversion.
    const int32_t whole = std::isfinite(steps) && steps > -2147483648.0f && steps < 2147483648.0f
                              ? static_cast<int32_t>(steps)
                              : 0;
    TunerWords words;
    words.divider = static_cast<uint16_t>(whole);
    words.band = low ? h.bandLow : (mhz < h.highBandEdge ? h.bandMid : h.bandHigh);
    return words;
}

TunerWords CFreqTable::Convert(int source, int c) const {
    // Record rather than Channel is used for c, so any c up to 149 yields a result even beyond the
    // source's count.
    const ChannelRecord* own = Record(source, c);
    if (own == nullptr) return {};  // beyond every table: no divider, no band
    float mhz = own->frequency;
    if (own->remapTarget != own->number) {
        // A target the table does not hold leaves the channel on its own frequency.
        if (const ChannelRecord* target = Channel(source, own->remapTarget)) mhz = target->frequency;
    }
    TunerWords words = ConvertFrequency(mhz);
    // A channel beyond the count keeps its band word but gets divider 0 before the fine tune.
    if (c >= Count(source)) words.divider = 0;
    // Fine tune is added in 64 bits and wrapped to 16 bits: 1616 with fineTune -3 gives 1613, and
    // 0 with -3 gives 65533.
    words.divider = static_cast<uint16_t>(static_cast<int64_t>(words.divider) + own->fineTune);
    return words;
}

void CFreqTable::ClearFrequencies() {
    for (auto& source : m_block.channels) {
        for (auto& record : source) record.frequency = 0;
    }
}

}  // namespace zem
