/*
 * Tests CWaveRecord against a fake wave-in device. The fixture uses a 1000-byte-a-second format.
 * Feed delivers one second at a time and waits until the worker thread has written it, and the
 * error callback collects the texts of error boxes. The scenarios cover record, stop and keep;
 * deleting unsaved recordings; keeping by rename or by copy to another file system without losing
 * the old file; failures at each device step; a failed start or requeue; a full disk; and closing
 * while recording.
 */
#include "soundrec/wave/wave_record.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include "common/testing/temp_dir.h"
#include "platform/audio/fake_wave_in.h"
#include "soundrec/wave/tests/memory_log.h"

namespace audora {
namespace {

namespace fs = std::filesystem;
using platform::audio::CFakeWaveIn;
using platform::audio::FakeWaveStep;
using platform::audio::MakePcmFormat;

// Polls up to 400 times at 5 ms intervals, about two seconds in all, and returns true as soon as
// done() holds.
bool WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 400; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// Gives UINT32_MAX when the file cannot be opened, so a missing file never matches an expected
// size.
uint32_t DataSize(const fs::path& path) {
    CWaveFile file;
    if (file.Open(path.c_str(), nullptr, CWaveFile::kModeRead) != kWaveFileOk) return UINT32_MAX;
    return file.GetDataSize();
}

class WaveRecordTest : public ::testing::Test {
protected:
    // 1000 bytes a second keeps the buffers small.
    const WaveFormat format = MakePcmFormat(1000, 8, 1);

    // Feeds the device and waits until the worker has written it all.
    void Feed(size_t seconds) {
        const std::vector<uint8_t> second(1000, 0x55);
        for (size_t i = 0; i < seconds; ++i) {
            const uint64_t before = engine.BytesWritten();
            ASSERT_EQ(fake.Device()->Deliver(second.data(), 1000), 1000u);
            // Waiting for BytesWritten before the next delivery keeps every second in order, so
            // the final sizes are exact.
            ASSERT_TRUE(WaitFor([&] { return engine.BytesWritten() == before + 1000; }));
        }
    }
    fs::path Path(const char* name) { return dir / name; }

    zem::testing::TempDir dir;
    CFakeWaveIn fake;
    testing::MemoryLog log;
    std::vector<std::string> errorBoxes;
    // Declared last, so the engine is built after the fake device, the log and errorBoxes that it
    // uses, and destroyed before them.
    CWaveRecord engine{fake, &log, [this](const std::string& text) { errorBoxes.push_back(text); }};
};

TEST_F(WaveRecordTest, RecordsStopsAndKeepsUnderANewName) {
    ASSERT_TRUE(engine.Open(format));
    EXPECT_FALSE(engine.IsDeviceClosed());
    ASSERT_TRUE(engine.Record(Path("a.wav")));
    EXPECT_TRUE(engine.IsRecording());
    Feed(6);  // more than the four buffers: each is queued again after it is written
    const std::vector<uint8_t> half(500, 1);
    // Half a second arrives just before Stop, so the expected size is 6 * 1000 + 500 = 6500.
    fake.Device()->Deliver(half.data(), half.size());
    engine.Stop();
    EXPECT_FALSE(engine.IsRecording());
    EXPECT_TRUE(engine.IsPending());
    EXPECT_EQ(DataSize(Path("a.wav")), 6500u) << "what the stop handed back is written too";

    // Keep moves the recording, so a.wav is gone, and Close afterwards leaves kept.wav in place.
    ASSERT_TRUE(engine.Keep(Path("kept.wav")));
    EXPECT_FALSE(fs::exists(Path("a.wav")));
    EXPECT_EQ(DataSize(Path("kept.wav")), 6500u);
    engine.Close();
    EXPECT_TRUE(engine.IsDeviceClosed());
    EXPECT_TRUE(fs::exists(Path("kept.wav")));
}

TEST_F(WaveRecordTest, ASecondRecordingRecordsSoundAndDeletesTheUnsavedFirst) {
    ASSERT_TRUE(engine.Open(format));
    ASSERT_TRUE(engine.Record(Path("first.wav")));
    Feed(2);
    engine.Stop();
    // Recording again while a stopped recording is still pending deletes the unsaved first file.
    ASSERT_TRUE(engine.Record(Path("second.wav")));
    EXPECT_FALSE(fs::exists(Path("first.wav")));
    Feed(5);
    engine.Stop();
    EXPECT_EQ(DataSize(Path("second.wav")), 5000u);
}

TEST_F(WaveRecordTest, KeepingUnderItsOwnNameSurvivesLaterDiscardsAndRecordings) {
    ASSERT_TRUE(engine.Open(format));
    ASSERT_TRUE(engine.Record(Path("own.wav")));
    Feed(1);
    engine.Stop();
    // The "." spelling names the file being recorded. Once kept, neither Discard nor a later
    // recording may delete it.
    ASSERT_TRUE(engine.Keep((dir.path() / "." / "own.wav").string())) << "the same file in another spelling";
    engine.Discard();
    EXPECT_TRUE(fs::exists(Path("own.wav")));

    // A later recording that is cancelled is deleted again.
    ASSERT_TRUE(engine.Record(Path("next.wav")));
    Feed(1);
    engine.Stop();
    engine.Discard();
    EXPECT_FALSE(fs::exists(Path("next.wav")));
    EXPECT_EQ(DataSize(Path("own.wav")), 1000u);
}

TEST_F(WaveRecordTest, KeepReplacesAnExistingFile) {
    ASSERT_TRUE(engine.Open(format));
    ASSERT_TRUE(engine.Record(Path("rec.wav")));
    Feed(3);
    engine.Stop();
    { std::ofstream(Path("target.wav")) << "older"; }
    ASSERT_TRUE(engine.Keep(Path("target.wav")));
    EXPECT_EQ(DataSize(Path("target.wav")), 3000u);
    EXPECT_FALSE(fs::exists(Path("rec.wav")));
}

TEST_F(WaveRecordTest, AFailedMoveNeverLosesTheFileItWouldReplace) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    ASSERT_TRUE(engine.Open(format));
    ASSERT_TRUE(engine.Record(Path("rec.wav")));
    Feed(3);
    engine.Stop();
    fs::create_directory(Path("locked"));
    { std::ofstream(Path("locked") / "old.wav") << "old"; }
    // Read and execute only, so nothing can be created or renamed inside the directory and Keep
    // must fail.
    fs::permissions(Path("locked"), fs::perms::owner_read | fs::perms::owner_exec);
    const bool moved = engine.Keep((Path("locked") / "old.wav").string());
    fs::permissions(Path("locked"), fs::perms::owner_all);
    EXPECT_FALSE(moved);
    // The recording stays pending in rec.wav with all 3000 bytes. The failure is logged and shown
    // in exactly one error box.
    EXPECT_EQ(fs::file_size(Path("locked") / "old.wav"), 3u) << "the old file is untouched";
    EXPECT_TRUE(log.Contains("SaveFile : "));
    EXPECT_EQ(errorBoxes.size(), 1u);
    EXPECT_TRUE(engine.IsPending());
    EXPECT_EQ(DataSize(Path("rec.wav")), 3000u);
}

// /dev/shm is a file system of its own on Linux, so keeping there is a copy.
class WaveRecordAcrossFileSystems : public WaveRecordTest {
protected:
    // Skips where there is no /dev/shm. Otherwise it records three seconds into rec.wav and puts a
    // 3-byte old.wav on the other file system.
    void SetUp() override {
        std::error_code ec;
        if (!fs::is_directory("/dev/shm", ec)) GTEST_SKIP() << "no second file system";
        other = fs::path("/dev/shm") / dir.path().filename();
        fs::create_directory(other);
        ASSERT_TRUE(engine.Open(format));
        ASSERT_TRUE(engine.Record(Path("rec.wav")));
        Feed(3);
        engine.Stop();
        { std::ofstream(other / "old.wav") << "old"; }
    }
    void TearDown() override {
        std::error_code ec;
        if (!other.empty()) fs::remove_all(other, ec);
    }
    fs::path other;
};

TEST_F(WaveRecordAcrossFileSystems, KeepCopiesOverTheOldFileAndRemovesTheRecording) {
    ASSERT_TRUE(engine.Keep((other / "old.wav").string()));
    EXPECT_EQ(DataSize(other / "old.wav"), 3000u);
    EXPECT_FALSE(fs::exists(Path("rec.wav")));
    // Checks that no old.wav.part file is left next to the kept file.
    EXPECT_FALSE(fs::exists(other / "old.wav.part"));
}

TEST_F(WaveRecordAcrossFileSystems, AFailedCopyLeavesTheOldFileAndTheRecording) {
    // A file size limit makes the copy fail part way, as a full disk would.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // 1000 bytes is less than the 3056-byte recording, so the copy breaks off part way.
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool kept = engine.Keep((other / "old.wav").string());
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, SIG_DFL);
    EXPECT_FALSE(kept);
    EXPECT_EQ(fs::file_size(other / "old.wav"), 3u) << "the old file is untouched";
    EXPECT_FALSE(fs::exists(other / "old.wav.part"));
    EXPECT_EQ(DataSize(Path("rec.wav")), 3000u);
    EXPECT_TRUE(log.Contains("SaveFile : "));
    EXPECT_EQ(errorBoxes.size(), 1u);
    EXPECT_TRUE(engine.IsPending());
}

TEST_F(WaveRecordTest, KeepIntoAMissingDirectoryFailsAndKeepsTheRecording) {
    ASSERT_TRUE(engine.Open(format));
    ASSERT_TRUE(engine.Record(Path("rec.wav")));
    Feed(1);
    // Keep into a missing directory fails. The 1000-byte recording stays where it is and stays
    // pending.
    EXPECT_FALSE(engine.Keep((Path("no") / "such.wav").string()));
    EXPECT_TRUE(log.Contains("SaveFile : "));
    EXPECT_EQ(DataSize(Path("rec.wav")), 1000u);
    EXPECT_TRUE(engine.IsPending());
}

TEST_F(WaveRecordTest, DeviceFailuresAreLoggedAndLeaveNothingOpen) {
    const struct {
        FakeWaveStep step;
        const char* logged;
    } cases[] = {
        {FakeWaveStep::Caps, "CWaveRecord::Open - waveInGetDevCaps -- 1 : "},
        {FakeWaveStep::Query, "CWaveRecord::Open - WAVE_FORMAT_QUERY -- 1 : "},
        {FakeWaveStep::Open, "CWaveRecord::Open - waveInOpen -- 1 : "},
        {FakeWaveStep::Prepare, "CWaveRecord::Open - waveInPrepareHeader -- 1 : "},
        {FakeWaveStep::AddBuffer, "CWaveRecord::Open - waveInAddBuffer -- 1 : "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logged);
        CFakeWaveIn failing;
        failing.m_failStep = c.step;
        testing::MemoryLog failLog;
        CWaveRecord record(failing, &failLog);
        EXPECT_FALSE(record.Open(format));
        EXPECT_TRUE(failLog.Contains(c.logged));
        EXPECT_TRUE(record.IsDeviceClosed());
        EXPECT_EQ(failing.Device(), nullptr);
    }
    CFakeWaveIn none;
    // With no device, Open logs its own message and Record refuses to start.
    none.m_deviceCount = 0;
    testing::MemoryLog noneLog;
    CWaveRecord record(none, &noneLog);
    EXPECT_FALSE(record.Open(format));
    EXPECT_TRUE(noneLog.Contains("No wave-in device found!!"));
    EXPECT_FALSE(record.Record(Path("x.wav"))) << "no device";
}

TEST_F(WaveRecordTest, AFailedStartRemovesTheNewFile) {
    // When the device fails to start, the file just created is deleted, and the engine is neither
    // recording nor pending.
    fake.m_failStep = FakeWaveStep::Start;
    ASSERT_TRUE(engine.Open(format));
    EXPECT_FALSE(engine.Record(Path("s.wav")));
    EXPECT_TRUE(log.Contains("CWaveRecord::Record - waveInStart -- 1 : "));
    EXPECT_FALSE(fs::exists(Path("s.wav")));
    EXPECT_FALSE(engine.IsRecording());
    EXPECT_FALSE(engine.IsPending());
}

TEST_F(WaveRecordTest, AFailedRequeueEndsTheWorkerButStopStillCompletesTheFile) {
    fake.m_failStep = FakeWaveStep::AddBuffer;
    fake.m_addBufferFailAfter = 4;  // the four buffers of Open succeed
    ASSERT_TRUE(engine.Open(format));
    ASSERT_TRUE(engine.Record(Path("q.wav")));
    Feed(1);
    // The worker logs the failed requeue and ends, yet Stop still completes the file with the
    // second already written.
    ASSERT_TRUE(WaitFor([&] { return log.Contains("CWaveRecord::WaveInThread - waveInAddBuffer"); }));
    engine.Stop();
    EXPECT_EQ(DataSize(Path("q.wav")), 1000u);
}

TEST_F(WaveRecordTest, AFullDiskStopsTheFileWithTheSoundThatFit) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // The limit is set only after Record has written the 56-byte header. Exactly 30000 data bytes
    // then fit, and whole 1-byte frames keep all of them.
    small.rlim_cur = 56 + 30000;  // less than the write buffer, so its flush fails part way
    ASSERT_TRUE(engine.Open(format));
    ASSERT_TRUE(engine.Record(Path("full.wav")));
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::vector<uint8_t> second(1000, 0x55);
    // Delivers a second whenever the fake has a buffer queued, for at most 80 rounds, until the
    // engine reports its file has stopped.
    for (int i = 0; i < 80 && !engine.HasFileStopped(); ++i) {
        WaitFor([&] { return fake.Device()->QueuedCount() > 0 || engine.HasFileStopped(); });
        fake.Device()->Deliver(second.data(), second.size());
    }
    EXPECT_TRUE(engine.HasFileStopped());
    engine.Stop();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, SIG_DFL);
    const uint32_t size = DataSize(Path("full.wav"));
    EXPECT_EQ(size, 30000u);
}

TEST_F(WaveRecordTest, CloseWhileRecordingDiscardsAndJoinsTheWorker) {
    ASSERT_TRUE(engine.Open(format));
    ASSERT_TRUE(engine.Record(Path("c.wav")));
    Feed(1);
    // Closing while recording deletes c.wav and joins the worker. The same engine must then open
    // and record again.
    engine.Close();
    EXPECT_FALSE(fs::exists(Path("c.wav")));
    EXPECT_TRUE(engine.IsDeviceClosed());
    // The engine opens again after a close.
    ASSERT_TRUE(engine.Open(format));
    ASSERT_TRUE(engine.Record(Path("d.wav")));
    Feed(2);
    engine.Stop();
    EXPECT_EQ(DataSize(Path("d.wav")), 2000u);
}

}  // namespace
}  // namespace audora
