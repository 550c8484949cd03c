// Channel groups: the two built-in groups "TV-Air" and "TV-Cable" (members are the
// channels in the list) and the user's groups kept in ChGroup.dta.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zem {

class CTunerCtrl;

inline constexpr int kGroupAir = 0;
inline constexpr int kGroupCable = 1;
inline constexpr int kFirstUserGroup = 2;
// More groups than any combo box can sensibly offer; records past this are ignored.
inline constexpr int kMaxUserGroups = 1000;

// Highest channel number that stepping and scanning visit, whatever the table holds.
int SourceLimit(int source);

// One user group, 182 bytes in ChGroup.dta.
struct GroupRecord {
    static constexpr size_t kFileSize = 182;
    std::array<char, 30> name{};
    std::array<uint8_t, 150> members{};
    uint8_t source = 0;
    uint8_t currentChannel = 0;

    std::string Name() const;
};

class CChGroupList {
public:
    explicit CChGroupList(CTunerCtrl& tuner) : m_tuner(tuner) {}

    // Reads ChGroup.dta; the channel memories come from [TVInfo] ChAir and ChCable.
    // A missing, empty or damaged file leaves only the built-in groups, and the
    // built-in group of the tuner's source is current.
    void Load(const std::string& path, int airChannel, int cableChannel);
    void LoadFromBytes(std::span<const uint8_t> file);
    // Writes the user groups by temp file and rename, or removes the file when
    // there are none. False when the file could not be written.
    bool Save(const std::string& path);

    int Count() const { return static_cast<int>(m_groups.size()) + kFirstUserGroup; }
    int CurrentGroup() const { return m_nCurrent; }
    bool IsUserGroupCurrent() const { return m_nCurrent >= kFirstUserGroup; }
    // Name of group i cut to maxLength characters; empty for an unknown group.
    std::string GroupName(int i, size_t maxLength = 29) const;
    int GroupSource(int i) const;
    int ChannelMemory(int source) const { return source == 1 ? m_nCableChannel : m_nAirChannel; }
    const std::vector<GroupRecord>& UserGroups() const { return m_groups; }

    // Makes group i current and sets the tuner's source and channel from it;
    // the caller tunes. False when i is current already or unknown.
    bool SelectGroup(int i);
    // "Group %i" with the number the next group gets.
    std::string DefaultNewGroupName() const;
    // Appends a user group and makes it current; its index, or -1 when full.
    int InsertGroup(const std::string& name, int source);
    // Asks for confirmation, removes the current user group and tunes the
    // channel of the group before it. Built-in groups are refused with a message.
    bool DeleteCurrentGroup();
    bool RenameCurrentGroup(const std::string& name);

    bool IsMember(int n) const;
    void SetMember(int n, bool member);

    // Channel up and down within the current group, skipping channels locked
    // now; comes back to the starting channel when no other qualifies.
    void StepUp() { Step(+1); }
    void StepDown() { Step(-1); }

    // [TVInfo] ChAir and ChCable from the two memories, when a user group is
    // current (the tuner's own save wrote them otherwise).
    void WriteChannelMemories();

private:
    void RememberCurrentChannel();
    void Enter(int i);
    void Step(int direction);

    CTunerCtrl& m_tuner;
    int m_nAirChannel = 1;
    int m_nCableChannel = 1;
    int m_nCurrent = kGroupAir;
    std::vector<GroupRecord> m_groups;
};

}  // namespace zem
