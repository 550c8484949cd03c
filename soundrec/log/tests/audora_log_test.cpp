/*
 * Tests the log with a fixed clock. Each entry must be a date line followed by the text line, a
 * file past kMaxBytes must start afresh at the next write, and a log that was opened but never
 * written to must be gone once it is destroyed.
 */
#include "soundrec/log/audora_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/testing/temp_dir.h"

namespace audora {
namespace {

// Months count from zero, so tm_mon 2 prints as month 03. Fields left unset stay zero.
std::tm FixedTime() {
    std::tm t{};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 7;
    t.tm_hour = 9;
    t.tm_min = 5;
    return t;
}

std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(AudoraLog, WritesDatedEntriesAndEmptiesAnOversizedFile) {
    zem::testing::TempDir dir;
    const auto path = dir / "Audora.log";
    AudoraLog log(FixedTime);
    ASSERT_TRUE(log.Open(path.string()));
    log.Write(FormatStepError("CWaveRecord", "Record - waveInStart", 1, "Undefined external error."));
    EXPECT_EQ(Slurp(path),
              "2024/03/07 09:05\nCWaveRecord::Record - waveInStart -- 1 : Undefined external error.\n");

    // This entry alone is kMaxBytes long, so after it the file is over the limit, and the
    // following "after" finds it so and empties it first.
    const std::string big(AudoraLog::kMaxBytes, 'x');
    log.Write(big);
    log.Write("after");
    EXPECT_EQ(Slurp(path), "2024/03/07 09:05\nafter\n") << "a file past the limit starts afresh";
    log.Close();
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST(AudoraLog, AnEmptyLogIsDeletedAtClose) {
    zem::testing::TempDir dir;
    const auto path = dir / "Audora.log";
    {
        // The log is destroyed at the end of this block; its destructor calls Close, which removes
        // the empty file.
        AudoraLog log(FixedTime);
        ASSERT_TRUE(log.Open(path.string()));
        EXPECT_TRUE(std::filesystem::exists(path));
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace audora
