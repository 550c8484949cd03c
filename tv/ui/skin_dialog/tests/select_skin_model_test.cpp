/*
 * Exercises CSelectSkinModel against a skins folder built by SkinFolderTest and the settings
 * store. The cases cover the listing, the starting selection from a stored SHELL_FILE, the pending
 * path and preview after Select, Ok writing and notifying, Select alone writing nothing, and
 * SkinFileName's separators.
 */
#include "tv/ui/skin_dialog/select_skin_model.h"

#include "tv/ui/skin_dialog/tests/skin_fixture.h"

namespace tv::ui {
namespace {

// Records each reload path and counts album notices.
class RecordingListener : public ISkinChangeListener {
public:
    void ReloadSkin(const std::string& shellFile) override { reloads.push_back(shellFile); }
    void NotifyAlbum() override { ++albumNotes; }
    std::vector<std::string> reloads;
    int albumNotes = 0;
};

using SelectSkinModelTest = testing::SkinFolderTest;

TEST_F(SelectSkinModelTest, WithoutSkinsFolderOnlyDefaultIsListed) {
    CSelectSkinModel model(m_appDir);
    model.Open();
    EXPECT_EQ(model.Entries(), std::vector<std::string>{"Default"});
    EXPECT_EQ(model.Selected(), 0);
    EXPECT_EQ(model.PendingChoice(), "Default");
    // Without a skins folder the preview still holds the built-in top bar.
    EXPECT_FALSE(model.Preview().Image(152).isNull());
}

TEST_F(SelectSkinModelTest, ListsSkinFilesOnlyInNameOrder) {
    AddSkin("Red.skn", Qt::red);
    AddSkin("Blue.SKN", Qt::blue);
    AddFile("notes.txt", "x");
    // Too short to carry the extension, like the directory below, so neither is listed.
    AddFile("skn", "x");
    std::filesystem::create_directories(m_appDir + "/Skins/Folder.skn");
    CSelectSkinModel model(m_appDir);
    model.Open();
    EXPECT_EQ(model.Entries(), (std::vector<std::string>{"Default", "Blue.SKN", "Red.skn"}));
}

TEST_F(SelectSkinModelTest, OpenSelectsTheEntryOfTheStoredChoice) {
    AddSkin("Red.skn", Qt::red);
    struct Case {
        std::string shellFile;
        int selected;
    };
    // "default" differs from kDefaultSkin in case, so it is looked up as a file name; not being
    // listed, it falls to entry 0. In every case the stored text stays pending unchanged.
    const Case cases[] = {
        {"Default", 0},
        {m_appDir + "/Skins/Red.skn", 1},
        {"C:\\Old\\Place\\Red.skn", 1},  // file name matches though the folder differs
        {"C:\\Old\\Place\\Gone.skn", 0},
        {"default", 0},  // a path, whose name is not listed
    };
    for (const Case& c : cases) {
        zem::WriteString("APPLICATION_INFO", "SHELL_FILE", c.shellFile);
        CSelectSkinModel model(m_appDir);
        model.Open();
        EXPECT_EQ(model.Selected(), c.selected) << c.shellFile;
        EXPECT_EQ(model.PendingChoice(), c.shellFile) << c.shellFile;
    }
}

TEST_F(SelectSkinModelTest, SelectionSetsPendingChoiceAndPreview) {
    AddSkin("Red.skn", Qt::red);
    AddFile("Broken.skn", "not a skin");
    CSelectSkinModel model(m_appDir);
    model.Open();
    ASSERT_EQ(model.Entries().size(), 3u);  // Default, Broken, Red
    model.Select(2);
    EXPECT_EQ(model.PendingChoice(), m_appDir + "\\Skins\\Red.skn");
    // Red's top bar comes from the skin, but it has no side bars, so 321 falls back to the
    // built-in image.
    EXPECT_EQ(model.Preview().Image(152).pixelColor(3, 3), QColor(Qt::red));
    EXPECT_TRUE(model.Preview().FromSkin(152));
    EXPECT_FALSE(model.Preview().FromSkin(321));  // the skin lacks it: built-in
    model.Select(1);
    EXPECT_EQ(model.PendingChoice(), m_appDir + "\\Skins\\Broken.skn");
    // A file that cannot be read as a skin previews the built-in look, yet its path stays pending.
    EXPECT_FALSE(model.Preview().FromSkin(152));  // previews what the windows will show
    model.Select(0);
    EXPECT_EQ(model.PendingChoice(), "Default");
    // Out-of-range indexes leave the selection at 0.
    model.Select(7);
    model.Select(-1);
    EXPECT_EQ(model.Selected(), 0);
}

TEST_F(SelectSkinModelTest, OkWritesTheChoiceEvenForABrokenSkinAndTellsTheWindows) {
    AddFile("Broken.skn", "not a skin");
    CSelectSkinModel model(m_appDir);
    model.Open();
    model.Select(1);
    RecordingListener listener;
    model.Ok(listener);
    const std::string expected = m_appDir + "\\Skins\\Broken.skn";
    // Ok writes the path even for an unreadable skin, then reloads once and notifies the album
    // once.
    EXPECT_EQ(zem::ReadString("APPLICATION_INFO", "SHELL_FILE", ""), expected);
    EXPECT_EQ(listener.reloads, std::vector<std::string>{expected});
    EXPECT_EQ(listener.albumNotes, 1);
}

TEST_F(SelectSkinModelTest, CancelLeavesShellFileUntouched) {
    AddSkin("Red.skn", Qt::red);
    CSelectSkinModel model(m_appDir);
    model.Open();
    model.Select(1);
    // Select alone changes only the pending choice; nothing reaches the settings without Ok.
    EXPECT_EQ(zem::ReadString("APPLICATION_INFO", "SHELL_FILE", "missing"), "missing");
}

TEST(SkinFileName, TakesTheLastComponentOfEitherSeparator) {
    EXPECT_EQ(SkinFileName("C:\\Zemtuvo\\Skins\\Blue.skn"), "Blue.skn");
    EXPECT_EQ(SkinFileName("/opt/z/Skins/Blue.skn"), "Blue.skn");
    // A drive colon also counts as a separator.
    EXPECT_EQ(SkinFileName("D:Blue.skn"), "Blue.skn");
    EXPECT_EQ(SkinFileName("Blue.skn"), "Blue.skn");
}

}  // namespace
}  // namespace tv::ui
