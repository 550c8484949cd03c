/*
 * Tests the file-backed virtual mixer: line lookup by component, clamping and change counting,
 * reset of foreign files, refusal of links, and sharing of levels between processes through the
 * same file.
 */
#include "platform/mixer/virtual_mixer.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/testing/temp_dir.h"
#include "platform/mixer/mixer_backend.h"

namespace platform::mixer {
namespace {

using zem::testing::PrivateSuiteDirs;
using zem::testing::TempDir;

// FindLine maps each component to its VirtualLine index; CompactDisc has no line, so it gives -1,
// and indexes past either end are rejected.
TEST(VirtualMixerTest, OffersTheFiveLinesByKind) {
    TempDir dir;
    auto mixer = OpenVirtualMixerAt((dir / "m").string());
    ASSERT_NE(mixer, nullptr);
    ASSERT_EQ(mixer->LineCount(), kVirtualLineCount);
    EXPECT_EQ(FindLine(*mixer, MixerComponent::Speakers), kVirtualSpeakers);
    EXPECT_EQ(FindLine(*mixer, MixerComponent::WaveIn), kVirtualRecording);
    EXPECT_EQ(FindLine(*mixer, MixerComponent::Line), kVirtualLineIn);
    EXPECT_EQ(FindLine(*mixer, MixerComponent::Auxiliary), kVirtualAux);
    EXPECT_EQ(FindLine(*mixer, MixerComponent::WaveOut), kVirtualWave);
    EXPECT_EQ(FindLine(*mixer, MixerComponent::CompactDisc), -1);
    MixerLine line;
    EXPECT_FALSE(mixer->GetLine(kVirtualLineCount, line));
    EXPECT_FALSE(mixer->GetLine(-1, line));
}

TEST(VirtualMixerTest, KeepsVolumesClampedAndMuteAndCountsChanges) {
    TempDir dir;
    auto mixer = OpenVirtualMixerAt((dir / "m").string());
    ASSERT_NE(mixer, nullptr);
    const uint32_t before = mixer->ChangeCount();

    // -5 clamps to 0 and 70000 to 65535, each channel separately.
    EXPECT_TRUE(mixer->SetVolume(kVirtualWave, {-5, 70000}));
    ChannelValues v;
    ASSERT_TRUE(mixer->GetVolume(kVirtualWave, v));
    EXPECT_EQ(v, (ChannelValues{0, 65535}));
    EXPECT_TRUE(mixer->SetVolume(kVirtualAux, {1234}));  // one value sets both channels
    ASSERT_TRUE(mixer->GetVolume(kVirtualAux, v));
    EXPECT_EQ(v, (ChannelValues{1234, 1234}));

    EXPECT_TRUE(mixer->SetMute(kVirtualLineIn, true));
    ASSERT_TRUE(mixer->GetMute(kVirtualLineIn, v));
    EXPECT_EQ(v, (ChannelValues{1}));
    // Two SetVolume calls and one SetMute make three stored changes.
    EXPECT_EQ(mixer->ChangeCount(), before + 3);

    // An out-of-range index, an empty value list and a negative index fail without storing, so the
    // count stays the same.
    EXPECT_FALSE(mixer->SetVolume(kVirtualLineCount, {1}));
    EXPECT_FALSE(mixer->SetVolume(kVirtualWave, {}));
    EXPECT_FALSE(mixer->SetMute(-1, true));
    EXPECT_EQ(mixer->ChangeCount(), before + 3);
}

TEST(VirtualMixerTest, ResetsAFileOfAnotherLayout) {
    // A too-short file, a file of the right 46 bytes whose header does not match, and a longer
    // file of zeros all fail the layout check.
    const std::string cases[] = {std::string("short"), std::string(46, '\xff'), std::string(200, '\0')};
    for (const std::string& contents : cases) {
        TempDir dir;
        const std::string path = (dir / "m").string();
        std::ofstream(path, std::ios::binary) << contents;
        auto mixer = OpenVirtualMixerAt(path);
        ASSERT_NE(mixer, nullptr);
        ChannelValues v;
        ASSERT_TRUE(mixer->GetVolume(kVirtualSpeakers, v));
        // Reset gives the default volume on both channels and an unmuted line, and rewrites the
        // file to exactly 46 bytes.
        EXPECT_EQ(v, (ChannelValues{0xC000, 0xC000}));
        ASSERT_TRUE(mixer->GetMute(kVirtualSpeakers, v));
        EXPECT_EQ(v, (ChannelValues{0}));
        EXPECT_EQ(std::filesystem::file_size(path), 46u);
    }
}

TEST(VirtualMixerTest, ReportsAFileThatCannotBeOpened) {
    std::string error;
    // The open error names the path.
    EXPECT_EQ(OpenVirtualMixerAt("/nonexistent-dir/m", &error), nullptr);
    EXPECT_NE(error.find("/nonexistent-dir/m"), std::string::npos);

    // A link planted in place of the file is not followed.
    TempDir dir;
    std::ofstream(dir / "victim") << "precious";
    std::filesystem::create_symlink(dir / "victim", dir / "m");
    // O_NOFOLLOW makes the open fail on the link, so nothing is written to the file it points at.
    EXPECT_EQ(OpenVirtualMixerAt((dir / "m").string(), &error), nullptr);
    std::ifstream in(dir / "victim");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
}

// Another program of the suite changes the levels; this one sees them.
TEST(VirtualMixerTest, ChangesOfASecondProcessAreSeen) {
    PrivateSuiteDirs dirs;
    auto system = MakeVirtualMixerSystem();
    auto mixer = system->Open(0);
    ASSERT_NE(mixer, nullptr);
    const uint32_t before = mixer->ChangeCount();

    // The child opens its own system and descriptor, changes two controls and reports success
    // through its exit status.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto other = MakeVirtualMixerSystem()->Open(0);
        const bool ok = other != nullptr && other->SetVolume(kVirtualSpeakers, {1000, 2000}) &&
                        other->SetMute(kVirtualWave, true);
        // _exit ends the child without running atexit handlers or the test framework's teardown
        // copied from the parent.
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    // The parent reads the file on each call, so the child's two stores show up as two more
    // changes and the new values.
    EXPECT_EQ(mixer->ChangeCount(), before + 2);
    ChannelValues v;
    ASSERT_TRUE(mixer->GetVolume(kVirtualSpeakers, v));
    EXPECT_EQ(v, (ChannelValues{1000, 2000}));
    ASSERT_TRUE(mixer->GetMute(kVirtualWave, v));
    EXPECT_EQ(v, (ChannelValues{1}));
    EXPECT_TRUE(std::filesystem::exists(dirs.runtime() + "/" + kVirtualMixerFile));
}

}  // namespace
}  // namespace platform::mixer
