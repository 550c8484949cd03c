// Build-time generator: compiles the readable channel plans of tables/*.txt into
// FREQ.tbl (layout in README.md). Usage: zem_freq_gen OUTPUT SOURCE...
// The first source becomes block 0. Exits non-zero with "file:line: what" on a bad source.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// This is the number of records per channel list, record 0 included, so a source holds at most 149
// channels. Ranges and record numbers are capped against it.
constexpr size_t kMaxChannels = 150;
// Names are limited to 25 characters so that at least one zero byte follows them in this field.
constexpr size_t kNameField = 26;
// Single channel labels must be shorter than this, which leaves a zero byte after them.
constexpr size_t kChannelNameField = 31;

// A default Channel, with frequency 0 and no label, fills record 0 and every skipped record
// number.
struct Channel {
    std::string label;
    float mhz = 0;
    bool secam = false;
};

// PutCountry writes these fields in its own order, not this one. singleOffset stays true unless
// offsets gives two values. An empty cable list writes no cable block.
struct Country {
    std::string name;
    uint16_t bands[3] = {};
    float offsetLow = 0, offsetHigh = 0;
    bool singleOffset = true;
    float midEdge = 0, highEdge = 0, sweepStart = 0, sweepEnd = 0;
    bool secamDk = false;
    std::vector<Channel> air, cable;
};

// ParseSource puts the line number in front of the message and main puts the file name in front of
// that.
struct Failure {
    std::string what;
};

// Bytes go low first, so PutU32(0x12345678) appends 78 56 34 12.
void PutU8(std::string& out, unsigned v) {
    out.push_back(static_cast<char>(v & 0xFF));
}
void PutU16(std::string& out, unsigned v) {
    PutU8(out, v);
    PutU8(out, v >> 8);
}
void PutU32(std::string& out, uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}
// The float's raw bit pattern is written through the same little-endian path.
void PutFloat(std::string& out, float f) {
    uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    PutU32(out, bits);
}
// Text longer than the field is cut off and shorter text is padded with zeros, so text that fills
// the field gets no terminator.
void PutText(std::string& out, const std::string& text, size_t field) {
    for (size_t i = 0; i < field; ++i) PutU8(out, i < text.size() ? static_cast<unsigned char>(text[i]) : 0);
}

// A word is accepted only if all of it parses and the value lies strictly between 0 and 2000.
// "55.25" passes, while "55x", "0" and "nan" fail. A parse exception becomes the same failure.
float Number(const std::string& word) {
    size_t used = 0;
    float value = 0;
    try {
        value = std::stof(word, &used);
    } catch (...) {
        used = 0;
    }
    if (used != word.size() || !(value > 0 && value < 2000)) throw Failure{"bad number '" + word + "'"};
    return value;
}

// "E21-E69" -> prefix "E", 21, 69; "2-13" -> "", 2, 13. False when not a range.
bool SplitRange(const std::string& label, std::string& prefix, int& first, int& last) {
    const size_t dash = label.find('-');
    // A label with no dash, or with a leading one, is a plain label rather than a range.
    if (dash == std::string::npos || dash == 0) return false;
    const std::string a = label.substr(0, dash), b = label.substr(dash + 1);
    const size_t pa = a.find_first_of("0123456789"), pb = b.find_first_of("0123456789");
    // Both ends need the same non-digit prefix followed only by digits, so "E21-S40" and
    // "E21a-E40" are not ranges.
    if (pa == std::string::npos || pb == std::string::npos || a.substr(0, pa) != b.substr(0, pb))
        return false;
    if (a.find_first_not_of("0123456789", pa) != std::string::npos ||
        b.find_first_not_of("0123456789", pb) != std::string::npos)
        return false;
    prefix = a.substr(0, pa);
    first = std::stoi(a.substr(pa));
    last = std::stoi(b.substr(pb));
    // Reversed ranges and ranges of 150 or more channels are refused before AddChannels expands
    // them.
    return first <= last && last - first < static_cast<int>(kMaxChannels);
}

// "... at N" puts the line's first channel into record N, so that a numbered plan's
// record index is its channel number; the numbers skipped become placeholders.
size_t TakePosition(std::vector<std::string>& w, const std::vector<Channel>& list) {
    const size_t next = list.size() + 1;  // record 0 is not a channel
    // Only a trailing "at N" counts, and it is removed from w. Without it the channel goes into
    // the next free record.
    if (w.size() < 3 || w[w.size() - 2] != "at") return next;
    const std::string word = w.back();
    w.resize(w.size() - 2);
    if (word.empty() || word.size() > 3 || word.find_first_not_of("0123456789") != std::string::npos)
        throw Failure{"bad record number '" + word + "'"};
    const size_t at = std::stoul(word);
    // Records only move forward. With 4 channels listed, next is 5, so "at 3" fails while "at 21"
    // leaves records 5 to 20 as placeholders.
    if (at < next) throw Failure{"record " + word + " is taken already"};
    if (at >= kMaxChannels) throw Failure{"more than 149 channels"};
    return at;
}

// w is taken by copy because TakePosition strips "at N" from it.
void AddChannels(std::vector<Channel>& list, std::vector<std::string> w) {
    const size_t at = TakePosition(w, list);
    // A trailing "secam" marks every channel the line adds and is not counted in n.
    bool secam = !w.empty() && w.back() == "secam";
    const size_t n = w.size() - (secam ? 1 : 0);
    std::string prefix;
    int first = 0, last = 0;
    std::vector<Channel> added;
    if (n == 3) {
        if (w[1].size() >= kChannelNameField) throw Failure{"channel label too long"};
        added.push_back({w[1], Number(w[2]), secam});
    } else if (n == 4 && SplitRange(w[1], prefix, first, last)) {
        // A range steps linearly: "E21-E23 471.25 8" yields E21 at 471.25, E22 at 479.25 and E23
        // at 487.25.
        const float start = Number(w[2]), step = Number(w[3]);
        for (int c = first; c <= last; ++c)
            added.push_back(
                {prefix + std::to_string(c), start + step * static_cast<float>(c - first), secam});
    } else {
        throw Failure{"expected '" + w[0] + " LABEL MHz [at N]' or '" + w[0] +
                      " FIRST-LAST MHz STEP [at N]'"};
    }
    // Record 0 is not a channel, so a source holds at most 149.
    if (at - 1 + added.size() >= kMaxChannels) throw Failure{"more than 149 channels"};
    list.resize(at - 1);  // placeholders: no frequency, no name
    list.insert(list.end(), added.begin(), added.end());
}

Country ParseSource(std::istream& in) {
    Country c;
    std::string line;
    int lineNumber = 0;
    bool haveBands = false, haveOffsets = false, haveEdges = false, haveSweep = false;
    while (std::getline(in, line)) {
        ++lineNumber;
        try {
            // Everything from '#' onwards is a comment.
            if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
            std::istringstream words(line);
            std::vector<std::string> w;
            for (std::string word; words >> word;) w.push_back(word);
            if (w.empty()) continue;
            if (w[0] == "country") {
                // The name is the rest of the line after the keyword, spaces included, with
                // trailing spaces and a carriage return trimmed. A bare "country" line makes
                // substr throw and is reported as a bad value.
                const size_t at = line.find("country") + 7;
                c.name = line.substr(line.find_first_not_of(" \t", at));
                while (!c.name.empty() && (c.name.back() == ' ' || c.name.back() == '\r')) c.name.pop_back();
                if (c.name.empty() || c.name.size() >= kNameField)
                    throw Failure{"country name needs 1 to 25 characters"};
            } else if (w[0] == "bands" && w.size() == 4) {
                for (int i = 0; i < 3; ++i)
                    c.bands[i] = static_cast<uint16_t>(std::stoul(w[i + 1], nullptr, 16));
                haveBands = true;
            } else if (w[0] == "offsets" && (w.size() == 2 || w.size() == 3)) {
                c.offsetLow = Number(w[1]);
                c.offsetHigh = w.size() == 3 ? Number(w[2]) : c.offsetLow;
                c.singleOffset = w.size() == 2;
                haveOffsets = true;
            } else if (w[0] == "edges" && w.size() == 3) {
                c.midEdge = Number(w[1]);
                c.highEdge = Number(w[2]);
                haveEdges = true;
            } else if (w[0] == "sweep" && w.size() == 3) {
                c.sweepStart = Number(w[1]);
                c.sweepEnd = Number(w[2]);
                haveSweep = true;
            } else if (w[0] == "secam-dk" && w.size() == 2 && (w[1] == "yes" || w[1] == "no")) {
                c.secamDk = w[1] == "yes";
            } else if (w[0] == "air") {
                AddChannels(c.air, w);
            } else if (w[0] == "cable") {
                AddChannels(c.cable, w);
            } else {
                throw Failure{"unknown or incomplete line"};
            }
        } catch (const Failure& f) {
            // A Failure gets the line number in front. Any other standard exception, such as one
            // from stoul or stoi, becomes "bad value" at that line.
            throw Failure{std::to_string(lineNumber) + ": " + f.what};
        } catch (const std::exception&) {
            throw Failure{std::to_string(lineNumber) + ": bad value"};
        }
    }
    // A repeated keyword overwrites its earlier value, except air and cable, which append.
    // secam-dk and cable are the only optional parts.
    if (c.name.empty() || !haveBands || !haveOffsets || !haveEdges || !haveSweep || c.air.empty())
        throw Failure{"0: needs country, bands, offsets, edges, sweep and air channels"};
    return c;
}

void PutChannels(std::string& out, const std::vector<Channel>& list) {
    // Record 0 exists but is never offered as a channel.
    std::vector<Channel> records{Channel{}};
    records.insert(records.end(), list.begin(), list.end());
    // Each record is 56 bytes: flags, index, frequency, five lock bytes, password, name copy, the
    // 31-byte name, fine tune, remap and locked.
    for (size_t i = 0; i < records.size(); ++i) {
        const Channel& ch = records[i];
        PutU8(out, ch.secam ? 0x10 : 0x00);  // flags: not in the list until scanned
        PutU8(out, static_cast<unsigned>(i));
        PutFloat(out, ch.mhz);
        PutU8(out, 0);              // lock type
        PutU8(out, 0);              // lock day
        PutU8(out, 0);              // lock hour
        PutU8(out, 0);              // lock minute
        PutU8(out, 0);              // lock length
        PutText(out, "", 4);        // password
        PutText(out, ch.label, 4);  // copy of the name's first four bytes
        PutText(out, ch.label, kChannelNameField);
        PutU32(out, 0);                        // fine tune
        PutU8(out, static_cast<unsigned>(i));  // remap target: itself
        PutU8(out, 0);                         // locked
    }
}

void PutCountry(std::string& out, const Country& c) {
    // The header is 80 bytes: two zero words, the 26-byte name, three bands, the low offset, both
    // record counts, a flags word (bit 0 SECAM D/K, bit 1 single offset), five floats and a zero
    // word.
    PutU32(out, 0);
    PutU32(out, 0);
    PutText(out, c.name, kNameField);
    for (uint16_t band : c.bands) PutU16(out, band);
    PutFloat(out, c.offsetLow);
    // The counts include record 0, so 12 air channels give 13. An absent cable list gives 0,
    // matching its missing block.
    PutU32(out, static_cast<uint32_t>(c.air.size() + 1));
    PutU32(out, static_cast<uint32_t>(c.cable.empty() ? 0 : c.cable.size() + 1));
    PutU32(out, (c.secamDk ? 1u : 0u) | (c.singleOffset ? 2u : 0u));
    PutFloat(out, c.highEdge);
    PutFloat(out, c.sweepStart);
    PutFloat(out, c.midEdge);
    PutFloat(out, c.sweepEnd);
    PutFloat(out, c.offsetHigh);
    PutU32(out, 0);
    PutChannels(out, c.air);
    if (!c.cable.empty()) PutChannels(out, c.cable);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTPUT SOURCE...\n", argv[0]);
        return 2;
    }
    std::string out;
    PutU32(out, static_cast<uint32_t>(argc - 3));  // index of the last block
    // Sources are appended in command-line order. The first failure exits with code 1 before any
    // file is written.
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i]);
        if (!in) {
            std::fprintf(stderr, "%s: cannot open\n", argv[i]);
            return 1;
        }
        try {
            PutCountry(out, ParseSource(in));
        } catch (const Failure& f) {
            std::fprintf(stderr, "%s:%s\n", argv[i], f.what.c_str());
            return 1;
        }
    }
    // The data first goes to OUTPUT.tmp and takes the output name only by rename, once fully
    // written and flushed. The inner block closes the stream before that rename.
    const std::string temp = std::string(argv[1]) + ".tmp";
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        if (!file.write(out.data(), static_cast<std::streamsize>(out.size())) || !file.flush()) {
            std::fprintf(stderr, "%s: cannot write\n", temp.c_str());
            return 1;
        }
    }
    if (std::rename(temp.c_str(), argv[1]) != 0) {
        std::fprintf(stderr, "%s: cannot rename\n", argv[1]);
        return 1;
    }
    return 0;
}
