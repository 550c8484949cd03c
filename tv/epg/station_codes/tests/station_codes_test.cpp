/*
 * Tests of the two-group station-code table and its file: what a new table holds, the bounds that
 * Set and Get keep, and how StationCodesFile in its load, save and do-nothing modes, and the Load
 * and Save shortcuts, treat missing, short, long, unreadable and default paths. Each file test
 * works in its own TempDir or private settings directories, so no test sees another's file.
 * ReadAll and WriteAll give the tests raw bytes, so the on-disk layout is pinned, not only a round
 * trip.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "common/testing/temp_dir.h"
#include "tv/epg/station_codes/station_codes.h"

namespace zem {
namespace {

using zem::testing::TempDir;

// A missing or unopenable file yields an empty vector, since the stream delivers no characters.
std::vector<uint8_t> ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream is closed at the end of the statement, so the bytes are on disk before the
// next line reads the file.
void WriteAll(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Channel 0 of both groups is blank from the start, while channels 1 through 149 are unidentified.
TEST(StationCodes, StartsWithChannelZeroBlankAndEveryChannelUnidentified) {
    StationCodes codes;
    for (int g : {0, 1}) {
        EXPECT_EQ(codes.Get(g, 0), kNoChannelStation);
        EXPECT_EQ(codes.Get(g, 1), kUnidentifiedStation);
        EXPECT_EQ(codes.Get(g, 149), kUnidentifiedStation);
    }
}

TEST(StationCodes, RefusesEntriesOutsideTheTable) {
    StationCodes codes;
    const StationCode zdf{0x1D, 0xC2};
    // Only groups 0 and 1 with channels 1-149 are stored; channel 0, channel 150, group 2 and
    // negative numbers make Set return false, and Get then does not give back the code.
    struct Case {
        int group, channel;
        bool stored;
    } cases[] = {{0, 1, true},  {1, 149, true}, {0, 0, false}, {1, 150, false},
                 {2, 5, false}, {-1, 5, false}, {0, -1, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(codes.Set(c.group, c.channel, zdf), c.stored) << c.group << "/" << c.channel;
        EXPECT_EQ(codes.Get(c.group, c.channel) == zdf, c.stored) << c.group << "/" << c.channel;
    }
    // The refused write to 0/0 left channel 0 blank.
    EXPECT_EQ(codes.Get(0, 0), kNoChannelStation);
}

TEST(StationCodesFile, MissingFileIsCreatedEmptyAndFilledAtTheNextSave) {
    TempDir dir;
    const std::string path = (dir / "CNImark.dat").string();
    StationCodes codes;
    codes.Set(0, 3, {0x1D, 0xC1});
    // A missing file makes the load return false, resets the table (dropping the code set at 0/3)
    // and leaves an empty file behind.
    EXPECT_FALSE(codes.StationCodesFile(StationCodes::kLoad, path));
    EXPECT_EQ(codes.Get(0, 3), kUnidentifiedStation) << "a missing file starts a fresh table";
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(std::filesystem::file_size(path), 0u);

    codes.Set(1, 7, {0x0A, 0xD3});
    ASSERT_TRUE(codes.StationCodesFile(StationCodes::kSave, path));
    const std::vector<uint8_t> bytes = ReadAll(path);
    // The save writes the full table of kFileSize bytes even though the earlier load failed.
    ASSERT_EQ(bytes.size(), StationCodes::kFileSize);
    // Group 1 starts at byte 300; channel 7 two bytes each.
    EXPECT_EQ(bytes[300 + 14], 0x0A);
    EXPECT_EQ(bytes[300 + 15], 0xD3);
    // With two bytes per entry, byte 0 opens channel 0 (blank) and byte 2 opens channel 1
    // (unidentified); the test expects 0x00 and 0xFF there.
    EXPECT_EQ(bytes[0], 0x00);
    EXPECT_EQ(bytes[2], 0xFF);
}

TEST(StationCodesFile, RoundTripsEveryEntry) {
    TempDir dir;
    const std::string path = (dir / "CNImark.dat").string();
    StationCodes written;
    // Each entry gets its own pair; for group 1, channel 149 this is 1*16 + 149%16 = 21 = 0x15 and
    // 149, which the last check reads back.
    for (int g : {0, 1})
        for (int n = 1; n < StationCodes::kChannels; ++n)
            written.Set(g, n, {static_cast<uint8_t>(g * 16 + n % 16), static_cast<uint8_t>(n)});
    ASSERT_TRUE(written.Save(path));
    StationCodes read;
    ASSERT_TRUE(read.StationCodesFile(StationCodes::kLoad, path));
    // Bytes() covers the whole table, so the fixed channel 0 entries must survive the round trip
    // too.
    EXPECT_EQ(read.Bytes(), written.Bytes());
    EXPECT_EQ(read.Get(1, 149), (StationCode{0x15, 149}));
}

TEST(StationCodesFile, ReadsWhatAShortOrLongFileHolds) {
    TempDir dir;
    const auto path = dir / "CNImark.dat";
    struct Case {
        const char* what;
        size_t size;
        StationCode channel1, channel149cable;
    } cases[] = {
        {"two and a half entries", 5, {0x11, 0x11}, kUnidentifiedStation},
        {"group 0 only", 300, {0x11, 0x11}, kUnidentifiedStation},
        {"exact", 600, {0x11, 0x11}, {0x11, 0x11}},
        {"trailing bytes ignored", 4096, {0x11, 0x11}, {0x11, 0x11}},
    };
    for (const Case& c : cases) {
        WriteAll(path, std::vector<uint8_t>(c.size, 0x11));
        StationCodes codes;
        EXPECT_TRUE(codes.Load(path.string())) << c.what;
        EXPECT_EQ(codes.Get(0, 1), c.channel1) << c.what;
        EXPECT_EQ(codes.Get(1, 149), c.channel149cable) << c.what;
        EXPECT_EQ(std::filesystem::file_size(path), c.size) << c.what << ": loading never rewrites";
    }
}

TEST(StationCodesFile, UnreadablePathResetsTheTableAndTouchesNothing) {
    TempDir dir;
    const auto path = dir / "CNImark.dat";
    // A directory at the file's path can be neither read nor written as a file.
    std::filesystem::create_directory(path);
    StationCodes codes;
    codes.Set(0, 2, {1, 2});
    // The failed load still resets the table, as the next check shows.
    EXPECT_FALSE(codes.Load(path.string()));
    EXPECT_EQ(codes.Get(0, 2), kUnidentifiedStation);
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_FALSE(codes.Save(path.string()));
}

// kNothing reports success yet neither creates the file nor resets the table.
TEST(StationCodesFile, ModeOneDoesNothing) {
    TempDir dir;
    const auto path = dir / "CNImark.dat";
    StationCodes codes;
    codes.Set(0, 2, {1, 2});
    EXPECT_TRUE(codes.StationCodesFile(StationCodes::kNothing, path.string()));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(codes.Get(0, 2), (StationCode{1, 2}));
}

// DefaultPath takes its folder from PATH_NAME in the [APPLICATION_INFO] section of Zemtuvo.ini in
// the private config directory, and the one-argument StationCodesFile calls use that path.
TEST(StationCodesFile, LivesInTheApplicationDirectoryOfTheSettings) {
    zem::testing::PrivateSuiteDirs dirs;
    const auto app = dirs.root() / "app";
    std::filesystem::create_directories(app);
    std::ofstream(std::filesystem::path(dirs.config()) / "Zemtuvo.ini")
        << "[APPLICATION_INFO]\nPATH_NAME=" << app.string() << "\n";
    EXPECT_EQ(StationCodes::DefaultPath(), (app / "CNImark.dat").string());

    StationCodes codes;
    // This first load creates the missing file; its result is not checked.
    codes.StationCodesFile(StationCodes::kLoad);
    codes.Set(0, 4, {0x0D, 0x94});
    ASSERT_TRUE(codes.StationCodesFile(StationCodes::kSave));
    StationCodes again;
    ASSERT_TRUE(again.StationCodesFile(StationCodes::kLoad));
    EXPECT_EQ(again.Get(0, 4), (StationCode{0x0D, 0x94}));
}

// Without PATH_NAME the default path is built with HOME pointed at the private root; only its tail
// is compared.
TEST(StationCodesFile, FallsBackToItsOwnFolderWithoutPathName) {
    zem::testing::PrivateSuiteDirs dirs;
    zem::testing::ScopedEnv home("HOME", dirs.root().string());
    std::ofstream(std::filesystem::path(dirs.config()) / "Zemtuvo.ini") << "[TVInfo]\n";
    const std::string path = StationCodes::DefaultPath();
    const std::string tail = "Program Files/Radiq Tuner/CNImark.dat";
    ASSERT_GE(path.size(), tail.size());
    EXPECT_EQ(path.substr(path.size() - tail.size()), tail);
}

}  // namespace
}  // namespace zem
