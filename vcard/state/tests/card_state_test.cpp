/*
 * Tests the shared card state file and the remote key tables. Each state test works in a fresh
 * temporary directory and opens the file through OpenAt or Open. The tests cover sharing between
 * handles, the bounded key queue, refusing symbolic links, resetting damaged files, and name, code
 * and raw-value lookups.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "common/testing/temp_dir.h"
#include "vcard/state/card_state.h"
#include "vcard/state/remote_keys.h"

namespace {

using zem::vcard::CCardState;

TEST(CardState, TwoMappingsShareOneState) {
    zem::testing::TempDir dir;
    const std::string path = (dir / "state").string();
    auto a = CCardState::OpenAt(path);
    auto b = CCardState::OpenAt(path);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(b->Read().m_divider, 1);  // the tuner's power-on words
    EXPECT_EQ(b->Read().m_bandWord, 0x8EA0);
    // Written through handle a and read through b: both map the same file, so no reopen is needed.
    a->SetTuner(3632, 0x8E90, 181250);
    a->SetCountry("Taiwan(NTSC)");
    EXPECT_EQ(b->Read().m_divider, 3632);
    EXPECT_EQ(b->Read().m_tunedKHz, 181250u);
    EXPECT_EQ(b->Read().m_country, "Taiwan(NTSC)");
    EXPECT_GT(b->Read().m_changeCount, 0u);
}

TEST(CardState, KeyQueueIsFirstInFirstOutAndBounded) {
    zem::testing::TempDir dir;
    auto state = CCardState::OpenAt((dir / "state").string());
    ASSERT_TRUE(state);
    for (int i = 0; i < CCardState::kKeyQueueSize; ++i)
        ASSERT_TRUE(state->PushKey(static_cast<uint8_t>(i + 1)));
    // The 65th key is refused while the queue holds 64, and popping returns them in push order.
    EXPECT_FALSE(state->PushKey(99));
    EXPECT_EQ(state->Read().m_keysWaiting, CCardState::kKeyQueueSize);
    for (int i = 0; i < CCardState::kKeyQueueSize; ++i) EXPECT_EQ(state->PopKey(), i + 1);
    EXPECT_EQ(state->PopKey(), std::nullopt);
}

TEST(CardState, APlantedLinkIsNotFollowed) {
    zem::testing::TempDir dir;
    std::ofstream(dir / "victim") << "precious";
    std::filesystem::create_symlink(dir / "victim", dir / "state");
    std::string error;
    // The link must not be followed, so the file it points at keeps its contents.
    EXPECT_EQ(CCardState::OpenAt((dir / "state").string(), &error), nullptr);
    EXPECT_NE(error.find("symbolic link"), std::string::npos) << error;
    std::ifstream in(dir / "victim");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
}

TEST(CardState, NoCardWhenTheRuntimeFolderIsALink) {
    zem::testing::PrivateSuiteDirs dirs;
    std::filesystem::remove(dirs.runtime());
    // With the runtime folder replaced by a link, Open fails, its error names that folder, and
    // nothing is created where the link points.
    std::filesystem::create_directory_symlink(dirs.root(), dirs.runtime());
    std::string error;
    EXPECT_EQ(CCardState::Open(&error), nullptr);
    EXPECT_NE(error.find(dirs.runtime()), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(dirs.root() / CCardState::kFileName));
}

TEST(CardState, ForeignOrDamagedFilesAreReset) {
    zem::testing::TempDir dir;
    const std::string path = (dir / "state").string();
    // 16 bytes of text have the wrong size, so OpenAt resizes the file and resets it to the
    // defaults.
    std::ofstream(path) << "not a card state";
    auto state = CCardState::OpenAt(path);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->Read().m_divider, 1);
    EXPECT_EQ(state->Read().m_keysWaiting, 0);

    // Queue indexes scribbled by another process stay inside the queue.
    state.reset();
    {
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(29);  // head and count of the key queue
        f.put(static_cast<char>(0xF0)).put(static_cast<char>(0xFF));
    }
    state = CCardState::OpenAt(path);
    EXPECT_EQ(state->Read().m_keysWaiting, 0);
    EXPECT_TRUE(state->PushKey(7));
    EXPECT_EQ(state->PopKey(), 7);

    // open with O_CREAT does not create missing parent folders, so this fails.
    EXPECT_FALSE(CCardState::OpenAt((dir / "missing" / "state").string()));
}

TEST(RemoteKeys, NamesCodesAndRawValues) {
    using zem::vcard::RemoteKeyCode;
    EXPECT_EQ(RemoteKeyCode("CH-UP"), 195);
    EXPECT_EQ(RemoteKeyCode("5"), 82);  // digit names win over codes
    EXPECT_EQ(RemoteKeyCode("200"), 200);
    EXPECT_EQ(RemoteKeyCode("0x10"), std::nullopt);
    EXPECT_EQ(RemoteKeyCode("256"), std::nullopt);
    EXPECT_EQ(zem::vcard::RemoteRawCode(34), 128);
    EXPECT_EQ(zem::vcard::RemoteRawCode(2), 167);
    EXPECT_EQ(zem::vcard::RemoteRawCode(26), std::nullopt);
    // Every key code in the table has the bit of value 2 set.
    for (const auto& key : zem::vcard::RemoteKeys()) EXPECT_EQ(key.m_code & 2, 2) << key.m_name;
}

}  // namespace
