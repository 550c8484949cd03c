/*
 * Tests channel groups and the remap table through a tuner that TunerFixture loads from a
 * one-country table with 20 air and 20 cable channels. The tests cover group stepping and
 * wrapping, user groups that remember their own channel, the delete and rename message boxes, the
 * groups file round trip and damaged groups files, and remap editing and Apply. Tuning is checked
 * by counting the I2C writes recorded by the fake driver, where one write means one tune.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tv/channels/remap_table.h"
#include "tv/channels/tests/channel_fixtures.h"

namespace zem::test {
namespace {

using ::testing::ElementsAre;

class GroupTest : public ::testing::Test {
protected:
    TunerFixture f;
    // Members are built in declaration order: the fixture first, then the tuner from it. groups is
    // a reference into the tuner, so it must come after the tuner.
    std::unique_ptr<CTunerCtrl> tuner = f.Loaded({"Testland", 20, 20});
    CChGroupList& groups = tuner->Groups();

    // Clears list membership for channels 0 to 19, then adds the given ones. An empty list leaves
    // no channel in the list.
    void OnlyInList(std::initializer_list<int> channels) {
        for (int n = 0; n < 20; ++n) tuner->SetInList(n, false);
        for (int n : channels) tuner->SetInList(n, true);
    }
};

TEST_F(GroupTest, SteppingWrapsAtTheSourceLimitAndSkipsNonMembersAndLockedChannels) {
    struct Case {
        const char* what;
        std::vector<int> inList;
        std::vector<int> locked;
        int start;
        int direction;
        int expected;
    } cases[] = {
        {"up to the next member", {2, 5, 9}, {}, 2, +1, 5},
        {"up wraps past the limit to 1", {2, 5, 9}, {}, 9, +1, 2},
        {"down wraps past 0 to the top", {2, 5, 9}, {}, 2, -1, 9},
        {"locked now is skipped", {2, 5, 9}, {5}, 2, +1, 9},
        {"no other member: back to the start", {4}, {}, 4, +1, 4},
        {"no member at all: back to the start", {}, {}, 4, -1, 4},
        {"from beyond the limit upward", {3}, {}, 120, +1, 3},
        {"from beyond the limit downward", {3}, {}, 120, -1, 3},
        {"from beyond the limit, no member", {}, {}, 120, +1, 120},
        {"from 0 downward", {7}, {}, 0, -1, 7},
    };
    // Each case first resets membership and locks for every channel, so a case cannot inherit
    // state from the one before it. The cases where nothing qualifies still expect one tune and
    // PreviousChannel equal to the start, so the step retunes even when it ends where it began.
    for (const Case& c : cases) {
        OnlyInList({});
        for (int n : c.inList) tuner->SetInList(n, true);
        for (int n = 0; n < 20; ++n) tuner->SetLock(n, {});
        for (int n : c.locked) {
            LockBlock l;
            l.type = kLockAlways;
            l.locked = 1;
            tuner->SetLock(n, l);
        }
        tuner->SetCurrentChannel(c.start);
        // The recorded writes are cleared so the count below covers only this step.
        f.driver.m_i2cWrites.clear();
        if (c.direction > 0)
            groups.StepUp();
        else
            groups.StepDown();
        EXPECT_EQ(tuner->CurrentChannel(), c.expected) << c.what;
        EXPECT_EQ(tuner->PreviousChannel(), c.start) << c.what;
        EXPECT_EQ(f.driver.m_i2cWrites.size(), 1u) << c.what;
        // Locked channels are skipped without any password prompt.
        EXPECT_TRUE(f.password.asked.empty()) << c.what;
    }
}

// With an empty list, stepping up from 124 makes a full cycle and returns to 124. Once channel 1
// is in the list, the next step from 124 passes 125 and wraps to 1.
TEST_F(GroupTest, CableWrapsAt125) {
    tuner->SetSource(kSourceCable);
    groups.SelectGroup(kGroupCable);
    OnlyInList({});
    tuner->SetCurrentChannel(124);
    groups.StepUp();  // 125 and 1.. are beyond or out of the list: a full cycle
    EXPECT_EQ(tuner->CurrentChannel(), 124);
    tuner->SetInList(1, true);
    groups.StepUp();
    EXPECT_EQ(tuner->CurrentChannel(), 1);
}

// The built-in groups take indexes 0 (Air) and 1 (Cable), so the first user group becomes index 2
// and the default name counts from 3. The second argument of GroupName caps the length, which is
// why "TV-C" is returned.
TEST_F(GroupTest, UserGroupsHaveTheirOwnMembersAndRememberTheirChannel) {
    tuner->SetCurrentChannel(5);
    EXPECT_EQ(groups.DefaultNewGroupName(), "Group 3");
    EXPECT_EQ(groups.InsertGroup("Sport", kSourceAir), 2);
    EXPECT_EQ(groups.Count(), 3);
    EXPECT_EQ(groups.GroupName(2), "Sport");
    EXPECT_EQ(groups.GroupName(0), "TV-Air");
    EXPECT_EQ(groups.GroupName(1, 4), "TV-C");
    EXPECT_FALSE(groups.IsMember(5));  // a new group has no members
    groups.SetMember(7, true);
    groups.SetMember(11, true);
    groups.SetMember(25, true);  // beyond the table: ignored
    EXPECT_TRUE(groups.IsMember(7));
    EXPECT_FALSE(groups.IsMember(25));
    groups.StepUp();
    EXPECT_EQ(tuner->CurrentChannel(), 7);
    groups.StepUp();
    EXPECT_EQ(tuner->CurrentChannel(), 11);

    // SelectGroup returns false when the group is already current or does not exist. On a change
    // it tunes the channel that group last held: 5 for Air, and 11 for the user group.
    EXPECT_TRUE(groups.SelectGroup(kGroupAir));
    EXPECT_EQ(tuner->CurrentChannel(), 5);  // the Air channel watched before the user group
    EXPECT_FALSE(groups.SelectGroup(kGroupAir));
    EXPECT_FALSE(groups.SelectGroup(3));
    EXPECT_TRUE(groups.SelectGroup(2));
    EXPECT_EQ(tuner->CurrentChannel(), 11);
}

// The new Cable group switches the tuner's source. The one recorded write must equal the cable
// conversion of channel 6, which shows that the tune happens after the switch.
TEST_F(GroupTest, InsertingACableGroupSwitchesSourceAndTunes) {
    tuner->SetCurrentChannel(6);
    f.driver.m_i2cWrites.clear();
    EXPECT_EQ(groups.InsertGroup("Kabel", kSourceCable), 2);
    EXPECT_EQ(tuner->Source(), kSourceCable);
    EXPECT_EQ(tuner->CurrentChannel(), 6);
    const TunerWords w = tuner->FreqTable().Convert(kSourceCable, 6);
    EXPECT_THAT(f.driver.m_i2cWrites,
                ElementsAre(testing::CFakeVeltDriver::I2CWrite{kTunerDevice, w.divider, w.band}));
    EXPECT_EQ(groups.GroupSource(2), kSourceCable);
}

TEST_F(GroupTest, BuiltInGroupsCannotBeDeletedOrRenamed) {
    // Two OK answers are scripted because each refusal shows one OK-only message box.
    f.messages.Answer(platform::IDOK).Answer(platform::IDOK);
    EXPECT_FALSE(groups.DeleteCurrentGroup());
    EXPECT_FALSE(groups.RenameCurrentGroup("x"));
    const auto& shown = f.messages.Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "Cannot delete this channel group!");
    EXPECT_EQ(shown[1].text, "Cannot rename this channel group!");
    for (const auto& box : shown) {
        EXPECT_EQ(box.caption, "Message");
        EXPECT_EQ(box.type, platform::MB_OK);
    }
}

// Answer with a text scripts the reply for a box showing that text. Cancel keeps all four groups.
// OK removes "Two" and enters the preceding group "One", which tunes its remembered channel 4
// once. Renaming keeps at most 29 characters. Deleting "One" falls back to the Cable group and its
// source. Saving with no user groups removes the junk file written just before, and still returns
// true.
TEST_F(GroupTest, DeletingAsksThenEntersThePrecedingGroup) {
    tuner->SetCurrentChannel(4);
    groups.InsertGroup("One", kSourceAir);
    groups.InsertGroup("Two", kSourceAir);  // remembers 4 in "One"
    tuner->SetCurrentChannel(9);

    f.messages.Answer(platform::IDCANCEL, "Do you want to delete the channel group?");
    EXPECT_FALSE(groups.DeleteCurrentGroup());
    EXPECT_EQ(groups.Count(), 4);
    EXPECT_EQ(f.messages.Shown().back().caption, "Confirm Channel Group Delete");
    EXPECT_EQ(f.messages.Shown().back().type, platform::MB_OKCANCEL | platform::MB_ICONQUESTION);

    f.driver.m_i2cWrites.clear();
    f.messages.Answer(platform::IDOK, "Do you want to delete the channel group?");
    EXPECT_TRUE(groups.DeleteCurrentGroup());
    EXPECT_EQ(groups.Count(), 3);
    EXPECT_EQ(groups.CurrentGroup(), 2);
    EXPECT_EQ(tuner->CurrentChannel(), 4);  // "One" keeps its own channel
    EXPECT_EQ(groups.UserGroups()[0].currentChannel, 4);
    EXPECT_EQ(f.driver.m_i2cWrites.size(), 1u);

    EXPECT_TRUE(groups.RenameCurrentGroup("A name longer than twenty-nine characters"));
    EXPECT_EQ(groups.GroupName(2), "A name longer than twenty-nin");

    f.messages.Answer(platform::IDOK, "Do you want to delete the channel group?");
    EXPECT_TRUE(groups.DeleteCurrentGroup());
    EXPECT_EQ(groups.CurrentGroup(), kGroupCable);
    EXPECT_EQ(tuner->Source(), kSourceCable);
    std::filesystem::path path = f.GroupsPath();
    WriteFile(path, {1, 2, 3});
    EXPECT_TRUE(groups.Save(path.string()));
    EXPECT_FALSE(std::filesystem::exists(path));
}

// The groups file holds a 4-byte index and then 182 bytes for each user group: 4 + 2 * 182 = 368.
// Three directory entries (settings file, table and groups file) mean Save left no extra file
// behind.
TEST_F(GroupTest, GroupsFileRoundTrip) {
    tuner->SetCurrentChannel(3);
    groups.InsertGroup("News", kSourceAir);
    groups.SetMember(3, true);
    groups.SetMember(8, true);
    groups.InsertGroup("Films", kSourceCable);
    groups.SetMember(12, true);
    tuner->SetCurrentChannel(12);
    tuner->Save();
    EXPECT_EQ(std::filesystem::file_size(f.GroupsPath()), 4u + 2 * 182);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(f.dir.path()), {}), 3);

    tuner.reset();
    auto again = f.Loaded();
    CChGroupList& back = again->Groups();
    ASSERT_EQ(back.Count(), 4);
    EXPECT_EQ(back.CurrentGroup(), 3);
    EXPECT_EQ(back.GroupName(2), "News");
    EXPECT_EQ(back.GroupName(3), "Films");
    EXPECT_EQ(again->Source(), kSourceCable);
    EXPECT_EQ(again->CurrentChannel(), 12);
    EXPECT_TRUE(back.IsMember(12));
    // Membership belongs to each group, so "News" holds 8 but not 12. Selecting it tunes its
    // remembered channel 3.
    back.SelectGroup(2);
    EXPECT_TRUE(back.IsMember(8));
    EXPECT_FALSE(back.IsMember(12));
    EXPECT_EQ(again->CurrentChannel(), 3);
}

// A record is built as a 30-byte name, byte 35 set to 1, the source at byte 180 and the channel at
// byte 181. A file is a 4-byte current index, then the records, then optional trailing 0xEE bytes.
// An index outside the loaded groups falls back to the Air group. A trailing partial record is
// dropped. Source byte 1 loads as cable, while 0x77 gives air. A name with no terminator stays
// within 30 characters.
TEST_F(GroupTest, DamagedGroupFilesLoadSafely) {
    auto record = [](const char* name, uint8_t source, uint8_t channel) {
        std::vector<uint8_t> r(182, 0);
        std::memcpy(r.data(), name, std::min<size_t>(std::strlen(name), 30));
        r[30 + 5] = 1;
        r[180] = source;
        r[181] = channel;
        return r;
    };
    auto file = [](int32_t index, std::vector<std::vector<uint8_t>> records, size_t extra = 0) {
        std::vector<uint8_t> out(4);
        std::memcpy(out.data(), &index, 4);
        for (auto& r : records) out.insert(out.end(), r.begin(), r.end());
        out.resize(out.size() + extra, 0xEE);
        return out;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int groups;
        int current;
        int source;
    } cases[] = {
        {"empty", {}, 2, kGroupAir, kSourceAir},
        {"index only", file(2, {}), 2, kGroupAir, kSourceAir},
        {"index beyond the records", file(9, {record("A", 1, 3)}), 3, kGroupAir, kSourceAir},
        {"negative index", file(-5, {record("A", 1, 3)}), 3, kGroupAir, kSourceAir},
        {"partial record ignored", file(2, {record("A", 1, 3)}, 100), 3, 2, kSourceCable},
        {"garbage source byte", file(2, {record("A", 0x77, 3)}), 3, 2, kSourceAir},
        {"name without terminator", file(2, {record("0123456789012345678901234567890123", 0, 3)}), 3, 2,
         kSourceAir},
    };
    for (const Case& c : cases) {
        tuner->SetSource(kSourceAir);
        groups.LoadFromBytes(c.bytes);
        EXPECT_EQ(groups.Count(), c.groups) << c.what;
        EXPECT_EQ(groups.CurrentGroup(), c.current) << c.what;
        EXPECT_EQ(tuner->Source(), c.source) << c.what;
        if (c.groups > 2) {
            EXPECT_LE(groups.GroupName(2, 100).size(), 30u) << c.what;
        }
    }
}

// The constructor copies the entries before 7 is locked and 3 is removed from the list, yet the
// rows still leave both out, because rows read the tuner's state on each call. Entry 40 is 0:
// number 40 is inside the limit but past the 20 channels of the table. The 68 choices are every
// number up to the limit except 7, and Map(70, 12) fails because 70 is past that limit.
TEST_F(GroupTest, RemapGivesANumberAnotherChannelsFrequency) {
    CRemapTable remap(*tuner);
    LockBlock locked;
    locked.type = kLockAlways;
    locked.locked = 1;
    tuner->SetLock(7, locked);
    tuner->SetInList(3, false);
    EXPECT_EQ(remap.Entry(12), 12);
    EXPECT_EQ(remap.Entry(40), 0);  // beyond the table: unchanged

    std::vector<int> rowChannels;
    for (const auto& row : remap.ReMappingRows()) rowChannels.push_back(row.channel);
    EXPECT_EQ(rowChannels, (std::vector<int>{1, 2, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
    const auto choices = remap.MappingToChoices();
    EXPECT_EQ(choices.size(), 68u);
    EXPECT_EQ(std::count(choices.begin(), choices.end(), 7), 0);

    EXPECT_TRUE(remap.Map(5, 12));
    EXPECT_FALSE(remap.Map(70, 12));
    std::string row12;
    for (const auto& row : remap.ReMappingRows())
        if (row.channel == 12) row12 = row.text;
    EXPECT_EQ(row12, "12->5");

    // After Apply, number 5 tunes to channel 12's frequency, with its own fine tune of 3 added to
    // the divider. The current channel 2 is not remapped, so nothing is reselected. The lock check
    // comes back on.
    tuner->SetFineTune(5, 3);
    tuner->SetCurrentChannel(2);
    remap.Apply();
    EXPECT_TRUE(tuner->LockCheck());
    EXPECT_EQ(tuner->RemapTarget(5), 12);
    const TunerWords twelve = tuner->FreqTable().ConvertFrequency(tuner->Frequency(12));
    const TunerWords five = tuner->FreqTable().Convert(kSourceAir, 5);
    EXPECT_EQ(five.divider, twelve.divider + 3);
    EXPECT_EQ(five.band, twelve.band);

    // Reset points every number at itself, so no row shows an arrow afterwards.
    remap.Reset();
    for (const auto& row : remap.ReMappingRows()) EXPECT_EQ(row.text, std::to_string(row.channel));
}

// Remapping the current channel makes Apply select the new target 12, with exactly one tune.
TEST_F(GroupTest, RemapOfTheCurrentChannelSelectsItsNewTarget) {
    CRemapTable remap(*tuner);
    tuner->SetCurrentChannel(5);
    remap.Map(5, 12);
    f.driver.m_i2cWrites.clear();
    remap.Apply();
    EXPECT_EQ(tuner->CurrentChannel(), 12);
    EXPECT_EQ(f.driver.m_i2cWrites.size(), 1u);
}

}  // namespace
}  // namespace zem::test
