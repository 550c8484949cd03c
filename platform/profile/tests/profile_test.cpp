/*
 * Exercises the profile calls end to end against real files in a private settings directory:
 * integer and string reads with their defaults and cuts, name lists, file name resolution, writes
 * that keep other lines, modes and symbolic links, the cache's change detection, malformed and
 * oversized files, and concurrent writers in separate processes. Put and Get write and read the
 * file's bytes directly, not through the profile calls, so each test can set up and then inspect
 * the exact text on disk.
 */
#include "platform/profile/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/testing/temp_dir.h"

namespace {

using namespace platform;
namespace fs = std::filesystem;

// A bare name, so the calls resolve it in the settings directory, which one test asserts is
// m_dirs.config().
constexpr const char* kFile = "Zemtuvo.ini";

class ProfileTest : public ::testing::Test {
protected:
    void Put(const std::string& text, const std::string& name = kFile) {
        std::ofstream(fs::path(m_dirs.config()) / name, std::ios::binary) << text;
    }
    std::string Get(const std::string& name = kFile) const {
        std::ifstream in(fs::path(m_dirs.config()) / name, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // The buffer is filled with '#' and the returned count must equal the length up to the first
    // NUL, which checks that the terminator is written right after the copied characters.
    static std::string Str(const char* section, const char* key, const char* def = "dflt",
                           unsigned size = 260, const char* file = kFile) {
        std::vector<char> buf(size + 1, '#');
        const unsigned n = GetPrivateProfileStringA(section, key, def, buf.data(), size, file);
        EXPECT_EQ(n, std::strlen(buf.data())) << section << "/" << key;
        return buf.data();
    }

    // Gives each test its config directory, which serves as the settings directory, and a root
    // directory outside it.
    zem::testing::PrivateSuiteDirs m_dirs;
};

// Each value targets one parsing case: blanks around '=', a sign, trailing non-digits, no digits,
// an empty value, quotes and numbers beyond the int range.
constexpr const char* kSample =
    "; written by hand\n"
    "[APPLICATION_INFO]\n"
    "PATH_NAME=C:\\Zemtuvo\n"
    "SleepTime = -1\n"
    "Neg=-12abc\n"
    "Plus=+7\n"
    "Junk=12junk\n"
    "Alpha=abc\n"
    "Empty=\n"
    "Quoted=\"  spaced  \"\n"
    "Big=99999999999\n"
    "Small=-99999999999\n"
    "[tvinfo]\n"
    "CountryName=Taiwan(NTSC)\n";

TEST_F(ProfileTest, ReadsIntegersAsDecimalWithSign) {
    Put(kSample);
    struct Case {
        const char* section;
        const char* key;
        int def;
        int expected;
    };
    // Alpha gives 0 rather than the default because its value is not empty; only an empty or
    // missing value falls back.
    const Case cases[] = {
        {"APPLICATION_INFO", "SleepTime", 5, -1},
        {"application_info", "SLEEPTIME", 5, -1},  // names are case-blind
        {"APPLICATION_INFO", "Neg", 5, -12},       // stops at the first other character
        {"APPLICATION_INFO", "Plus", 5, 7},
        {"APPLICATION_INFO", "Junk", 5, 12},
        {"APPLICATION_INFO", "Alpha", 5, 0},  // no digits at all
        {"APPLICATION_INFO", "Empty", 5, 5},  // empty value: the default
        {"APPLICATION_INFO", "Missing", -1, -1},
        {"NoSection", "SleepTime", 42, 42},
        {"APPLICATION_INFO", "Big", 0, INT_MAX},  // saturates, never wraps
        {"APPLICATION_INFO", "Small", 0, INT_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetPrivateProfileIntA(c.section, c.key, c.def, kFile), c.expected)
            << c.section << "/" << c.key;
    EXPECT_EQ(GetPrivateProfileIntA("APPLICATION_INFO", "SleepTime", 3, "Other.ini"), 3);  // missing file
}

TEST_F(ProfileTest, ReadsStringsCutToSizeOrTheDefault) {
    Put(kSample);
    struct Case {
        const char* section;
        const char* key;
        const char* def;
        unsigned size;
        std::string expected;
    };
    // Size counts the terminator: "Taiwan(NTSC)" is 12 characters and fits in 13, size 7 keeps 6
    // and size 1 keeps none; the quoted value loses its quotes but keeps the inner blanks.
    const Case cases[] = {
        {"TVInfo", "countryname", "x", 260, "Taiwan(NTSC)"},
        {"TVInfo", "CountryName", "x", 13, "Taiwan(NTSC)"},  // exactly fits
        {"TVInfo", "CountryName", "x", 7, "Taiwan"},         // size-1 characters
        {"TVInfo", "CountryName", "x", 1, ""},
        {"TVInfo", "Missing", "fall back", 260, "fall back"},
        {"TVInfo", "Missing", "fall back", 5, "fall"},
        {"TVInfo", "Missing", nullptr, 260, ""},
        {"TVInfo", "Missing", "trailing  ", 260, "trailing"},
        {"Nowhere", "CountryName", "d", 260, "d"},
        {"APPLICATION_INFO", "Quoted", "d", 260, "  spaced  "},
        {"APPLICATION_INFO", "Empty", "d", 260, ""},  // present but empty is not missing
        {"APPLICATION_INFO", "SleepTime", "d", 260, "-1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Str(c.section, c.key, c.def, c.size), c.expected)
            << c.section << "/" << c.key << "/" << c.size;
    EXPECT_EQ(Str("TVInfo", "CountryName", "gone", 260, "Missing.ini"), "gone");

    // With size 0 the call returns 0 without writing even a terminator.
    char untouched = '#';
    EXPECT_EQ(GetPrivateProfileStringA("TVInfo", "CountryName", "x", &untouched, 0, kFile), 0u);
    EXPECT_EQ(untouched, '#');
}

TEST_F(ProfileTest, ListsSectionAndKeyNames) {
    // "[one]" repeats "One" without regard to case, so it is not listed again and its key c is
    // never read; Two is listed although it has no keys.
    Put("[One]\na=1\nB=2\n[Two]\n[one]\nc=3\n");
    char buf[64];
    unsigned n = GetPrivateProfileStringA(nullptr, nullptr, "", buf, sizeof buf, kFile);
    EXPECT_EQ(std::string(buf, n + 1), std::string("One\0Two\0\0", 9));
    n = GetPrivateProfileStringA("ONE", nullptr, "", buf, sizeof buf, kFile);
    EXPECT_EQ(std::string(buf, n + 1), std::string("a\0B\0\0", 5));
    // "One" and its NUL fill 4 bytes; "Two" would need 4 more, beyond size-1 = 6, so only 7-2-4 =
    // 1 character, "T", is copied, bytes 5 and 6 become NUL and 5 is returned.
    n = GetPrivateProfileStringA(nullptr, nullptr, "", buf, 7, kFile);  // cut: size-2
    EXPECT_EQ(n, 5u);
    EXPECT_EQ(std::string(buf, 7), std::string("One\0T\0\0", 7));
}

TEST_F(ProfileTest, FileNameIsCaseBlindAndFullPathsWork) {
    Put("[A]\nk=v\n");
    // The file name in another case must still find the file.
    EXPECT_EQ(Str("A", "k", "d", 260, "ZEMTUVO.INI"), "v");
    char dir[260];
    ASSERT_EQ(GetWindowsDirectoryA(dir, sizeof dir), m_dirs.config().size());
    EXPECT_EQ(std::string(dir), m_dirs.config());
    // A size of 3 is no larger than the directory's length, so nothing is copied and length+1 is
    // returned.
    EXPECT_EQ(GetWindowsDirectoryA(dir, 3), m_dirs.config().size() + 1);  // too small: size needed
    // The way two loaders build it: the settings directory, a backslash, another case.
    const std::string full = std::string(dir) + "\\Zemtuvo.INI";
    // The backslash makes this a full path rather than a bare name, so it goes through ToHost;
    // reading and writing through it must reach the same file.
    EXPECT_EQ(Str("A", "k", "d", 260, full.c_str()), "v");
    ASSERT_TRUE(WritePrivateProfileStringA("A", "j", "w", full.c_str()));
    EXPECT_EQ(Get(), "[A]\nk=v\nj=w\n");
}

TEST_F(ProfileTest, WritingKeepsTheFilesOtherLines) {
    // A CRLF file with a comment and a blank line between sections, all of which the writes must
    // keep.
    Put("; user notes\r\n[PANEL_INFO]\r\nX=1\r\n\r\n[HW_INFO]\r\nVOLUME_NUMBER=10\r\n");
    ASSERT_TRUE(WritePrivateProfileStringA("hw_info", "volume_number", "12", kFile));
    ASSERT_TRUE(WritePrivateProfileStringA("PANEL_INFO", "Y", "-1", kFile));
    ASSERT_TRUE(WritePrivateProfileStringA("INFO", "Mute", "1", kFile));
    // Y lands after X, before the blank line; the new [INFO] section is preceded by an added blank
    // line, and every added line ends in "\r\n".
    EXPECT_EQ(Get(),
              "; user notes\r\n[PANEL_INFO]\r\nX=1\r\nY=-1\r\n\r\n[HW_INFO]\r\nVOLUME_NUMBER=12\r\n\r\n"
              "[INFO]\r\nMute=1\r\n");
    EXPECT_EQ(GetPrivateProfileIntA("PANEL_INFO", "Y", 0, kFile), -1);
}

TEST_F(ProfileTest, WritingCreatesTheSettingsDirectoryAndFile) {
    // Removing the whole directory checks that a write to a bare name creates the directory and
    // the file.
    fs::remove_all(m_dirs.config());
    ASSERT_TRUE(WritePrivateProfileStringA("APPLICATION_INFO", "SleepTime", "0", kFile));
    EXPECT_EQ(Get(), "[APPLICATION_INFO]\nSleepTime=0\n");
    struct stat st {};
    ASSERT_EQ(stat((fs::path(m_dirs.config()) / kFile).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);  // settings may hold the channel password
}

TEST_F(ProfileTest, WritingKeepsModeAndFollowsSymbolicLinks) {
    const fs::path real = m_dirs.root() / "dotfiles.ini";
    std::ofstream(real) << "[A]\nk=1\n";
    chmod(real.c_str(), 0640);
    // The link in the settings directory points to a file outside it; the write must replace the
    // target, not the link.
    fs::create_symlink(real, fs::path(m_dirs.config()) / kFile);
    ASSERT_TRUE(WritePrivateProfileStringA("A", "k", "2", kFile));
    EXPECT_TRUE(fs::is_symlink(fs::path(m_dirs.config()) / kFile));
    struct stat st {};
    ASSERT_EQ(stat(real.c_str(), &st), 0);
    // The rewritten target keeps its earlier mode instead of getting the 0600 that a new file
    // gets.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(GetPrivateProfileIntA("A", "k", 0, kFile), 2);
}

TEST_F(ProfileTest, NullValueRemovesKeyAndNullKeyRemovesSection) {
    Put("[A]\nk=1\nj=2\n[B]\nx=1\n");
    ASSERT_TRUE(WritePrivateProfileStringA("A", "K", nullptr, kFile));
    ASSERT_TRUE(WritePrivateProfileStringA("b", nullptr, nullptr, kFile));
    EXPECT_EQ(Get(), "[A]\nj=2\n");
    // A null section with a non-null key is refused.
    EXPECT_FALSE(WritePrivateProfileStringA(nullptr, "k", "v", kFile));
}

TEST_F(ProfileTest, WriteRefusesNamesThatCannotReadBack) {
    Put("[A]\nk=1\n");
    EXPECT_FALSE(WritePrivateProfileStringA("A]", "k", "v", kFile));
    EXPECT_FALSE(WritePrivateProfileStringA("A", "k=j", "v", kFile));
    // The value is cut at its "\r", so no [APPLICATION_INFO] section is added and the old line
    // becomes "k=ok".
    ASSERT_TRUE(WritePrivateProfileStringA("A", "k", "ok\r\n[APPLICATION_INFO]\r\nPATH_NAME=/evil", kFile));
    EXPECT_EQ(Get(), "[A]\nk=ok\n");
}

// The cache must see every change made by someone else, even one that keeps the
// size and puts the modification time back.
TEST_F(ProfileTest, ReadsSeeChangesMadeBehindTheirBack) {
    Put("[A]\nk=1\n");
    EXPECT_EQ(GetPrivateProfileIntA("A", "k", 0, kFile), 1);
    const fs::path file = fs::path(m_dirs.config()) / kFile;
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    {
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        // Offset 6 is the '1' of "k=1", so the size stays the same.
        f.seekp(6);
        f.put('7');
    }
    const timespec times[2] = {st.st_atim, st.st_mtim};
    // With the modification time put back, only the change time, which utimensat itself updates,
    // tells the cache that the file differs.
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    EXPECT_EQ(GetPrivateProfileIntA("A", "k", 0, kFile), 7);

    Put("[A]\nk=3\n");  // replaced by another program
    EXPECT_EQ(GetPrivateProfileIntA("A", "k", 0, kFile), 3);
    fs::remove(file);
    // Once the file is gone the read falls back to the default.
    EXPECT_EQ(GetPrivateProfileIntA("A", "k", 0, kFile), 0);

    Put("[A]\nk=4\n");
    // The flush form empties the cache; the next read parses the file again.
    EXPECT_TRUE(WritePrivateProfileStringA(nullptr, nullptr, nullptr, kFile));  // flush form
    EXPECT_EQ(GetPrivateProfileIntA("A", "k", 0, kFile), 4);
    EXPECT_EQ(Get(), "[A]\nk=4\n");  // flushing writes nothing
}

TEST_F(ProfileTest, MalformedFilesReadWithoutHarm) {
    // Bytes before any section, an orphan key, control and high bytes, and a NUL inside a key
    // line.
    const char binary[] =
        "garbage before any section\nk=orphan\n[Bin]\n\x01\x02\xff=\x80\x81\nkey\0hidden=1\n";
    std::string text(binary, sizeof binary - 1);
    text += "no equals sign here\n[unclosed\nafter=unclosed\n";
    text += "[Long]\nv=" + std::string(1 << 20, 'x') + "\n";
    text += "[Dup]\nk=first\nk=second\n[dup]\nk=third\nonly=second section\n";
    const char nul[] = "[Nul]\nv=ab\0cd\n";
    text.append(nul, sizeof nul - 1);
    // A NUL as the file's very last byte.
    text.push_back('\0');
    Put(text);
    EXPECT_EQ(Str("Bin", "\x01\x02\xff"), "\x80\x81");
    EXPECT_EQ(Str("Bin", "key"), "1");  // a NUL ends the name, as it ends a C string
    EXPECT_EQ(Str("Bin", "no equals sign here"), "dflt");
    EXPECT_EQ(Str("Bin", "after"), "unclosed");  // "[unclosed" is not a section header
    // The value is 1 MiB long, so it comes back cut to 259 characters by the size of 260.
    EXPECT_EQ(Str("Long", "v").size(), 259u);
    EXPECT_EQ(Str("Dup", "k"), "first");    // first section, first key
    EXPECT_EQ(Str("Dup", "only"), "dflt");  // later duplicate sections are not read
    EXPECT_EQ(Str("Nul", "v"), "ab");
    // Writing changes the first of the duplicates and leaves everything else as it was.
    ASSERT_TRUE(WritePrivateProfileStringA("DUP", "k", "new", kFile));
    std::string expected = text;
    // Only the first "k=first", the one in the first [Dup] section, changes; the later duplicates
    // and every other byte stay.
    expected.replace(expected.find("k=first"), 7, "k=new");
    EXPECT_EQ(Get(), expected);
}

TEST_F(ProfileTest, OversizedFileReadsAsMissingAndIsNotWritten) {
    // A little over 17 MiB, above the 16 MiB limit.
    std::string text = "[A]\nk=1\n;" + std::string(17 << 20, 'x') + "\n";
    Put(text);
    EXPECT_EQ(GetPrivateProfileIntA("A", "k", 9, kFile), 9);
    // The file exists but cannot be loaded, so the write is refused rather than replacing it with
    // a new file.
    EXPECT_FALSE(WritePrivateProfileStringA("A", "k", "2", kFile));
    EXPECT_EQ(fs::file_size(fs::path(m_dirs.config()) / kFile), text.size());
}

// Several real processes write their own keys, and one shared key, at the same time.
TEST_F(ProfileTest, ConcurrentWritersFromSeveralProcessesLoseNoKey) {
    // Each child writes its own section's keys plus its own key and the shared Last key in Common,
    // all interleaved with the other processes.
    constexpr int kProcesses = 4;
    constexpr int kKeys = 40;
    Put("; shared\n[Common]\nStart=1\n");
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            bool ok = true;
            const std::string section = "Proc" + std::to_string(p);
            for (int k = 0; k < kKeys; ++k) {
                const std::string key = "Key" + std::to_string(k);
                const std::string value = std::to_string(p * 1000 + k);
                ok &= WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), kFile);
                ok &= WritePrivateProfileStringA("Common", ("P" + std::to_string(p)).c_str(), value.c_str(),
                                                 kFile);
                ok &= WritePrivateProfileStringA("Common", "Last", value.c_str(), kFile);
            }
            // _exit ends the child without running the exit handlers and static destructors it
            // shares with the parent's test framework.
            _exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (int p = 0; p < kProcesses; ++p) {
        const std::string section = "Proc" + std::to_string(p);
        for (int k = 0; k < kKeys; ++k)
            EXPECT_EQ(GetPrivateProfileIntA(section.c_str(), ("Key" + std::to_string(k)).c_str(), -1, kFile),
                      p * 1000 + k);
        // Each P key must hold the last value its process wrote, p*1000+kKeys-1.
        EXPECT_EQ(GetPrivateProfileIntA("Common", ("P" + std::to_string(p)).c_str(), -1, kFile),
                  p * 1000 + kKeys - 1);
    }
    EXPECT_EQ(GetPrivateProfileIntA("Common", "Start", 0, kFile), 1);
    // Last holds whichever process wrote it last, so only the key number, the value modulo 1000,
    // is checked.
    EXPECT_EQ(GetPrivateProfileIntA("Common", "Last", -1, kFile) % 1000, kKeys - 1);
    // No temporary file is left behind.
    for (const auto& e : fs::directory_iterator(m_dirs.config()))
        EXPECT_TRUE(e.path().filename() == kFile || e.path().filename() == ".Zemtuvo.ini.lock") << e.path();
}

}  // namespace
