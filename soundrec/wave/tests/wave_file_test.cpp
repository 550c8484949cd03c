/*
 * Tests CWaveFile on real files in a temporary directory. The cases are round trips of several PCM
 * formats, empty and non-PCM recordings, refusal of malformed headers with the failing step named
 * in the log, reading past unknown chunks and cut data, open failures by cause, the size limit, a
 * full disk imitated with RLIMIT_FSIZE, and a writer killed in mid-recording. The helpers build
 * RIFF images byte by byte in little-endian order and read files back whole.
 */
#include "soundrec/wave/wave_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "common/testing/temp_dir.h"
#include "soundrec/wave/tests/memory_log.h"

namespace audora {
namespace {

using platform::audio::MakePcmFormat;
using Bytes = std::vector<uint8_t>;

Bytes ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}
void WriteFile(const std::filesystem::path& p, const Bytes& b) {
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::ssize(b));
}
// Assembles a little-endian value. The top byte is cast to uint32_t first, so shifting it by 24
// cannot overflow int.
uint32_t Le32At(const Bytes& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
void Put32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutChunk(Bytes& b, const char* tag, uint32_t size, const Bytes& body) {
    b.insert(b.end(), tag, tag + 4);
    Put32(b, size);
    b.insert(b.end(), body.begin(), body.end());
}
// A 16-byte PCM format body. The malformed cases cut it, extend it or give it a wrong size.
Bytes PcmFmtBody() {
    return {1, 0, 1, 0, 0x40, 0x1F, 0, 0, 0x40, 0x1F, 0, 0, 1, 0, 8, 0};
}
// A riffSize of 0 means the size is worked out as 4 (for "WAVE") plus the chunks. A nonzero value
// forces a size the file does not match.
Bytes Riff(const Bytes& chunks, uint32_t riffSize = 0) {
    Bytes b = {'R', 'I', 'F', 'F'};
    Put32(b, riffSize ? riffSize : static_cast<uint32_t>(4 + chunks.size()));
    b.insert(b.end(), {'W', 'A', 'V', 'E'});
    b.insert(b.end(), chunks.begin(), chunks.end());
    return b;
}
Bytes Sound(size_t n) {
    Bytes b(n);
    // The i * 7 + 3 pattern makes neighbouring bytes differ, so a dropped or shifted byte shows up
    // in comparisons.
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 7 + 3);
    return b;
}

// Checks the written layout and returns the sample bytes read back through CWaveFile.
Bytes ReadBack(const std::filesystem::path& path, const WaveFormat& expected) {
    CWaveFile reader;
    EXPECT_EQ(reader.Open(path.c_str(), nullptr, CWaveFile::kModeRead), kWaveFileOk);
    EXPECT_EQ(*reader.GetFormat(), expected);
    const Bytes file = ReadFile(path);
    const size_t size = reader.GetDataSize();
    // The data must end the file, with at most one pad byte when its size is odd. For example, 101
    // data bytes make the file the data offset plus 102.
    EXPECT_EQ(file.size(), reader.GetDataOffset() + size + (size & 1)) << "one pad byte at most";
    // The RIFF size field at offset 4 counts everything after the 8-byte RIFF header.
    EXPECT_EQ(Le32At(file, 4), file.size() - 8);
    return Bytes(file.begin() + static_cast<long>(reader.GetDataOffset()),
                 file.begin() + static_cast<long>(reader.GetDataOffset() + size));
}

struct Preset {
    uint32_t rate;
    uint16_t bits, channels;
};

class WaveFileRoundTrip : public ::testing::TestWithParam<Preset> {};

TEST_P(WaveFileRoundTrip, KeepsFormatAndSamples) {
    zem::testing::TempDir dir;
    const auto path = dir / "r.wav";
    const WaveFormat format = MakePcmFormat(GetParam().rate, GetParam().bits, GetParam().channels);
    // More than the write buffer, and odd where the format allows it.
    const Bytes sound = Sound(format.avgBytesPerSec * 3 + format.blockAlign * 5);
    CWaveFile file;
    ASSERT_EQ(file.Open(path.c_str(), &format, CWaveFile::kModeWrite), kWaveFileOk);
    const Bytes head = ReadFile(path);
    // The RIFF header (12 bytes) and the fmt chunk (8 + 16) end at offset 36. The fact chunk's
    // header follows, so its value sits at offset 44.
    EXPECT_EQ(Le32At(head, 44), 0xFFFFFFFFu) << "fact is open while recording";
    // Writes one second per call, with a short call at the end. For example, 44100 Hz 16-bit
    // stereo gives 176400 * 3 + 20 bytes: three full writes and one of 20 bytes.
    for (size_t at = 0; at < sound.size(); at += format.avgBytesPerSec) {
        const uint32_t n = static_cast<uint32_t>(std::min<size_t>(format.avgBytesPerSec, sound.size() - at));
        uint32_t written = 0;
        ASSERT_EQ(file.Write(n, sound.data() + at, &written), kWaveFileOk);
        EXPECT_EQ(written, n);
    }
    ASSERT_EQ(file.Close(), kWaveFileOk);
    const Bytes bytes = ReadFile(path);
    EXPECT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 16), "fmt ");
    // A format size of 16 means the PCM format is written without the extra-size field.
    EXPECT_EQ(Le32At(bytes, 16), 16u);
    EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "fact");
    EXPECT_EQ(Le32At(bytes, 44), 0u) << "fact is 0 once closed";
    EXPECT_EQ(ReadBack(path, format), sound);
}

// The 8-bit mono presets have a block align of 1, so some sizes come out odd and use the pad byte.
// For example, 8000 Hz gives 8000 * 3 + 5 = 24005 bytes.
INSTANTIATE_TEST_SUITE_P(Presets, WaveFileRoundTrip,
                         ::testing::Values(Preset{44100, 16, 2}, Preset{22050, 8, 1}, Preset{11025, 8, 1},
                                           Preset{8000, 8, 1}, Preset{22050, 16, 1}));

// A write-mode file closed with nothing written must still read back as a valid file with no data
// and a fact value of 0.
TEST(WaveFile, EmptyRecordingIsAValidFile) {
    zem::testing::TempDir dir;
    const auto path = dir / "e.wav";
    const WaveFormat format = MakePcmFormat(8000, 8, 1);
    CWaveFile file;
    ASSERT_EQ(file.Open(path.c_str(), &format, CWaveFile::kModeWrite), kWaveFileOk);
    ASSERT_EQ(file.Close(), kWaveFileOk);
    EXPECT_TRUE(ReadBack(path, format).empty());
    EXPECT_EQ(Le32At(ReadFile(path), 44), 0u);
}

TEST(WaveFile, NonPcmKeepsExtraBytesAndPcmDropsThem) {
    zem::testing::TempDir dir;
    WaveFormat adpcm = MakePcmFormat(8000, 4, 1);
    // Tag 2 is not PCM, so its extra bytes must survive. PCM (tag 1) is written without extra
    // bytes, so the expected format clears them.
    adpcm.formatTag = 2;
    adpcm.extra = {0x12, 0x34, 0x56};
    WaveFormat pcmWithExtra = MakePcmFormat(8000, 8, 1);
    pcmWithExtra.extra = {9, 9};
    const Bytes sound = Sound(101);
    for (const WaveFormat& format : {adpcm, pcmWithExtra}) {
        const auto path = dir / (format.formatTag == 1 ? "pcm.wav" : "adpcm.wav");
        CWaveFile file;
        ASSERT_EQ(file.Open(path.c_str(), &format, CWaveFile::kModeWrite), kWaveFileOk);
        uint32_t written = 0;
        ASSERT_EQ(file.Write(static_cast<uint32_t>(sound.size()), sound.data(), &written), kWaveFileOk);
        ASSERT_EQ(file.Close(), kWaveFileOk);
        WaveFormat expected = format;
        if (format.formatTag == 1) expected.extra.clear();
        EXPECT_EQ(ReadBack(path, expected), sound);
    }
}

struct Malformed {
    const char* name;
    Bytes bytes;
    const char* logged;
};

TEST(WaveFile, RefusesMalformedFilesNamingTheStep) {
    Bytes fmt16;
    PutChunk(fmt16, "fmt ", 16, PcmFmtBody());
    Bytes fmt14;
    Bytes short14 = PcmFmtBody();
    short14.resize(14);
    PutChunk(fmt14, "fmt ", 14, short14);
    Bytes fmtPastEnd;
    PutChunk(fmtPastEnd, "fmt ", 4000, PcmFmtBody());
    Bytes hugeExtra;
    Bytes body = PcmFmtBody();
    // Setting the tag to 2 makes the reader take the extra-size field. The appended 0xFF 0xFF
    // claims 65535 extra bytes inside an 18-byte chunk.
    body[0] = 2;
    body.insert(body.end(), {0xFF, 0xFF});
    PutChunk(hugeExtra, "fmt ", 18, body);
    PutChunk(hugeExtra, "data", 0, {});
    Bytes dataOnly;
    PutChunk(dataOnly, "data", 2, {1, 2});

    // Each case names the step that must appear in the log after "CWaveFile::". The failure
    // message prints the first logged line, if any, to show what was logged instead.
    const Malformed cases[] = {
        {"empty file", {}, "mmioDescend"},
        {"not RIFF", Bytes{'R', 'I', 'F', 'X', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}, "mmioFOURCC"},
        {"not WAVE", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}, "mmioFOURCC"},
        {"format of 14 bytes", Riff(fmt14), "PCMWAVEFORMAT"},
        {"format past the end", Riff(fmtPastEnd, 5000), "mmioRead"},
        {"extra size past its chunk", Riff(hugeExtra), "mmioRead"},
        {"no data chunk", Riff(fmt16), "mmioDescend"},
        {"no format chunk", Riff(dataOnly), "mmioDescend"},
    };
    zem::testing::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = dir / "bad.wav";
        WriteFile(path, c.bytes);
        testing::MemoryLog log;
        CWaveFile file(&log);
        EXPECT_EQ(file.Open(path.c_str(), nullptr, CWaveFile::kModeRead), kWaveFileFailed);
        // A refused file must leave the object closed.
        EXPECT_FALSE(file.IsOpen());
        EXPECT_TRUE(log.Contains(std::string("CWaveFile::") + c.logged))
            << (log.Lines().empty() ? "" : log.Lines()[0]);
    }
}

TEST(WaveFile, ReadsAroundOtherChunksAndKeepsWhatACutFileHolds) {
    Bytes chunks;
    PutChunk(chunks, "LIST", 3, {1, 2, 3});
    // RIFF chunks are word aligned, so the 3-byte LIST chunk is followed by one pad byte, which
    // the reader has to skip.
    chunks.push_back(0);  // pad byte of the odd chunk
    PutChunk(chunks, "fmt ", 16, PcmFmtBody());
    PutChunk(chunks, "data", 1000, {5, 6, 7, 8});  // claims more than the file holds
    zem::testing::TempDir dir;
    const auto path = dir / "cut.wav";
    // Both the RIFF size of 100000 and the data size of 1000 claim more than the file holds. The
    // reader still opens it and reports the 4 bytes that are really there.
    WriteFile(path, Riff(chunks, 100000));
    CWaveFile file;
    ASSERT_EQ(file.Open(path.c_str(), nullptr, CWaveFile::kModeRead), kWaveFileOk);
    EXPECT_EQ(file.GetDataSize(), 4u);
    EXPECT_EQ(file.GetFormat()->samplesPerSec, 8000u);
}

TEST(WaveFile, OpenFailuresAreLoggedByCause) {
    zem::testing::TempDir dir;
    const struct {
        std::string path;
        const char* logged;
    } cases[] = {
        {(dir / "missing.wav").string(), "CWaveFile::Open: File not found."},
        {(dir / "nodir" / "x.wav").string(), "CWaveFile::Open: The directory name is incorrect."},
        {dir.str(), "CWaveFile::Open: Invalid file."},
    };
    for (const auto& c : cases) {
        testing::MemoryLog log;
        CWaveFile file(&log);
        EXPECT_EQ(file.Open(c.path.c_str(), nullptr, CWaveFile::kModeRead), kWaveFileFailed);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0], c.logged);
    }
    // A recording never replaces a file that is there.
    const auto earlier = dir / "earlier.wav";
    WriteFile(earlier, {1, 2, 3});
    const WaveFormat format = MakePcmFormat(8000, 8, 1);
    CWaveFile writer;
    // Write mode refuses a path that already exists, and the file there keeps its three bytes.
    EXPECT_EQ(writer.Open(earlier.c_str(), &format, CWaveFile::kModeWrite), kWaveFileFailed);
    EXPECT_EQ(ReadFile(earlier), (Bytes{1, 2, 3}));

    CWaveFile file;
    // A null path fails as an invalid argument, and so does write mode without a format. Write on
    // a file that never opened does not succeed.
    EXPECT_EQ(file.Open(nullptr, nullptr, CWaveFile::kModeRead), kWaveFileInvalidArg);
    EXPECT_EQ(file.Open("x.wav", nullptr, CWaveFile::kModeWrite), kWaveFileInvalidArg);
    uint32_t written = 0;
    const uint8_t b = 0;
    EXPECT_NE(file.Write(1, &b, &written), kWaveFileOk) << "not open";
}

TEST(WaveFile, StopsAtTheSizeLimitWithAValidFile) {
    zem::testing::TempDir dir;
    const auto path = dir / "big.wav";
    const WaveFormat format = MakePcmFormat(8000, 16, 1);
    testing::MemoryLog log;
    CWaveFile file(&log);
    ASSERT_EQ(file.Open(path.c_str(), &format, CWaveFile::kModeWrite), kWaveFileOk);
    // The limit is the 56-byte header plus 3000 data bytes. Three 1000-byte writes fit; the fourth
    // fails, writes nothing, sets IsFull and logs a message that mentions 4 GiB.
    file.SetMaxRiffSizeForTest(44 + 12 + 3000);
    const Bytes block = Sound(1000);
    uint32_t written = 0;
    for (int i = 0; i < 2; ++i) ASSERT_EQ(file.Write(1000, block.data(), &written), kWaveFileOk);
    EXPECT_EQ(file.Write(1000, block.data(), &written), kWaveFileOk);
    EXPECT_NE(file.Write(1000, block.data(), &written), kWaveFileOk);
    EXPECT_EQ(written, 0u);
    EXPECT_TRUE(file.IsFull());
    EXPECT_TRUE(log.Contains("4 GiB"));
    ASSERT_EQ(file.Close(), kWaveFileOk);
    EXPECT_EQ(ReadBack(path, format).size(), 3000u);
}

TEST(WaveFile, AFullDiskLeavesAValidFileOfTheSoundThatFit) {
    zem::testing::TempDir dir;
    const auto path = dir / "full.wav";
    const WaveFormat format = MakePcmFormat(8000, 16, 2);
    // A file size limit stands in for a full disk: writes past it fail.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // 8000 Hz 16-bit stereo is 32000 bytes a second. Three seconds bring the file to 96056 bytes,
    // and the fourth cannot fit under 100003. The odd limit also checks that the kept data is
    // trimmed to whole 4-byte frames.
    small.rlim_cur = 100003;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    testing::MemoryLog log;
    CWaveFile file(&log);
    ASSERT_EQ(file.Open(path.c_str(), &format, CWaveFile::kModeWrite), kWaveFileOk);
    const Bytes block = Sound(format.avgBytesPerSec);
    uint32_t written = 0;
    int status = kWaveFileOk;
    for (int i = 0; i < 10 && status == kWaveFileOk; ++i)
        status = file.Write(format.avgBytesPerSec, block.data(), &written);
    EXPECT_NE(status, kWaveFileOk);
    EXPECT_TRUE(file.WriteFailed());
    // Close returns an error to report that sound was lost, yet the file left behind still reads
    // back.
    EXPECT_NE(file.Close(), kWaveFileOk) << "the lost sound is reported";
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, SIG_DFL);
    const Bytes sound = ReadBack(path, format);
    EXPECT_EQ(sound.size() % 4, 0u);
    EXPECT_GT(sound.size(), 90000u);
    EXPECT_TRUE(std::equal(sound.begin(), sound.begin() + 1000, block.begin()));
}

TEST(WaveFile, AKilledWriterLeavesAReadableFileOfTheSoundOnDisk) {
    zem::testing::TempDir dir;
    const auto path = dir / "killed.wav";
    const WaveFormat format = MakePcmFormat(8000, 16, 1);
    const Bytes sound = Sound(102000);
    // The child process writes and then kills itself with SIGKILL, so no destructor or Close runs.
    // The parent then reads whatever the child left on disk.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CWaveFile file;
        if (file.Open(path.c_str(), &format, CWaveFile::kModeWrite) != kWaveFileOk) _exit(2);
        uint32_t written = 0;
        // A block past the write buffer flushes; a small one after a pause flushes for
        // its age; then the writer dies without closing.
        file.Write(100000, sound.data(), &written);
        file.Write(1000, sound.data() + 100000, &written);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        file.Write(1000, sound.data() + 101000, &written);
        // Reached only if raise does not kill the process; the parent's WIFSIGNALED check then
        // fails.
        raise(SIGKILL);
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    // All 102000 bytes must read back even though the writer never closed the file.
    EXPECT_EQ(ReadBack(path, format), sound);

    // A file that breaks off inside a frame plays its whole frames.
    std::filesystem::resize_file(path, std::filesystem::file_size(path) - 1);
    CWaveFile cut;
    ASSERT_EQ(cut.Open(path.c_str(), nullptr, CWaveFile::kModeRead), kWaveFileOk);
    EXPECT_EQ(cut.GetDataSize(), sound.size() - 2);
}

}  // namespace
}  // namespace audora
