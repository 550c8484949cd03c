/*
 * Keeps the two built-in channel groups, indices 0 and 1, and a list of user groups after them,
 * each with a name, one membership byte per channel, a source and a remembered channel, and moves
 * the tuner between groups. Load and LoadFromBytes parse what Save writes: a little-endian int32
 * current index followed by fixed 182-byte records. Switching groups goes through
 * RememberCurrentChannel, which stores the tuner's channel into the group being left (built-in
 * groups into m_nAirChannel or m_nCableChannel), and then Enter, which sets the tuner's source and
 * channel from the new group without tuning. Built-in membership is the kChannelInList flag in the
 * frequency table; user membership is the record's members bytes.
 */
#include "tv/channels/ch_group_list.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "tv/channels/file_bytes.h"
#include "tv/channels/le_bytes.h"
#include "tv/channels/tuner_ctrl.h"

namespace zem {

namespace {

// The 4-byte current index plus 1000 records of 182 bytes, 182004 bytes in all; a larger file is
// refused when read, which leaves only the built-in groups.
constexpr size_t kMaxGroupFileSize = 4 + GroupRecord::kFileSize * kMaxUserGroups;

void CopyName(std::array<char, 30>& to, const std::string& name) {
    to.fill('\0');
    // At most 29 bytes are copied into the zero-filled array, so the last byte stays a terminator;
    // a 40-character name keeps its first 29.
    std::memcpy(to.data(), name.data(), std::min(name.size(), to.size() - 1));
}

}  // namespace

int SourceLimit(int source) {
    return source == kSourceCable ? 125 : 69;
}

std::string GroupRecord::Name() const {
    return std::string(name.data(), strnlen(name.data(), name.size()));
}

void CChGroupList::Load(const std::string& path, int airChannel, int cableChannel) {
    m_nAirChannel = airChannel;
    m_nCableChannel = cableChannel;
    const auto bytes = channels::ReadWholeFile(path, kMaxGroupFileSize);
    LoadFromBytes(bytes ? std::span<const uint8_t>(*bytes) : std::span<const uint8_t>());
}

void CChGroupList::LoadFromBytes(std::span<const uint8_t> file) {
    m_groups.clear();
    m_nCurrent = m_tuner.Source() == kSourceCable ? kGroupCable : kGroupAir;
    if (file.size() < 4) return;
    // Only whole records count: 4 + 3*182 + 100 bytes gives 3 records, and the trailing 100 bytes
    // are ignored; more than 1000 records are cut to 1000.
    const size_t count = std::min<size_t>((file.size() - 4) / GroupRecord::kFileSize, kMaxUserGroups);
    channels::LeReader in(file);
    int32_t current = 0;
    in.I32(current);
    m_groups.resize(count);
    for (GroupRecord& g : m_groups) {
        in.Bytes(g.name.data(), g.name.size());
        in.Bytes(g.members.data(), g.members.size());
        in.U8(g.source);
        in.U8(g.currentChannel);
        g.source = g.source == kSourceCable ? kSourceCable : kSourceAir;
    }
    // An index that names no user record falls back to the built-in group.
    if (current >= kFirstUserGroup && current < Count()) Enter(current);
}

bool CChGroupList::Save(const std::string& path) {
    // The tuner's present channel is stored into the current group first, so it is part of what
    // gets written.
    RememberCurrentChannel();
    if (m_groups.empty()) {
        std::remove(path.c_str());
        return true;
    }
    std::vector<uint8_t> out;
    channels::LeWriter w(out);
    // m_nCurrent may be a built-in index 0 or 1; on the next load such a value is ignored and the
    // tuner's source picks the group.
    w.I32(m_nCurrent);
    for (const GroupRecord& g : m_groups) {
        w.Bytes(g.name.data(), g.name.size());
        w.Bytes(g.members.data(), g.members.size());
        w.U8(g.source);
        w.U8(g.currentChannel);
    }
    return channels::ReplaceFileAtomically(path, out);
}

std::string CChGroupList::GroupName(int i, size_t maxLength) const {
    std::string name;
    if (i == kGroupAir)
        name = "TV-Air";
    else if (i == kGroupCable)
        name = "TV-Cable";
    else if (i >= kFirstUserGroup && i < Count())
        name = m_groups[static_cast<size_t>(i - kFirstUserGroup)].Name();
    if (name.size() > maxLength) name.resize(maxLength);
    return name;
}

int CChGroupList::GroupSource(int i) const {
    if (i >= kFirstUserGroup && i < Count()) return m_groups[static_cast<size_t>(i - kFirstUserGroup)].source;
    return i == kGroupCable ? kSourceCable : kSourceAir;
}

void CChGroupList::RememberCurrentChannel() {
    const int channel = m_tuner.CurrentChannel();
    if (m_nCurrent == kGroupAir)
        m_nAirChannel = channel;
    else if (m_nCurrent == kGroupCable)
        m_nCableChannel = channel;
    else
        m_groups[static_cast<size_t>(m_nCurrent - kFirstUserGroup)].currentChannel =
            static_cast<uint8_t>(channel);
}

void CChGroupList::Enter(int i) {
    if (i == kGroupAir || i == kGroupCable) {
        m_tuner.SetSource(i == kGroupAir ? kSourceAir : kSourceCable);
        m_tuner.SetCurrentChannel(i == kGroupAir ? m_nAirChannel : m_nCableChannel);
    } else {
        const GroupRecord& g = m_groups[static_cast<size_t>(i - kFirstUserGroup)];
        m_tuner.SetSource(g.source);
        m_tuner.SetCurrentChannel(g.currentChannel);
    }
    m_nCurrent = i;
}

bool CChGroupList::SelectGroup(int i) {
    // Remembering before entering saves the channel of the group being left; without it, switching
    // back would return to a stale channel.
    if (i == m_nCurrent || i < 0 || i >= Count()) return false;
    RememberCurrentChannel();
    Enter(i);
    return true;
}

std::string CChGroupList::DefaultNewGroupName() const {
    // Count includes the two built-in groups: with 3 user groups Count is 5 and the name is Group
    // 6.
    return "Group " + std::to_string(Count() + 1);
}

int CChGroupList::InsertGroup(const std::string& name, int source) {
    if (static_cast<int>(m_groups.size()) >= kMaxUserGroups) return -1;
    RememberCurrentChannel();
    GroupRecord g;
    CopyName(g.name, name);
    g.source = source == kSourceCable ? kSourceCable : kSourceAir;
    // The new group starts on the channel the tuner is on; if its source differs, the tuner
    // switches source, keeps that channel number and tunes.
    g.currentChannel = static_cast<uint8_t>(m_tuner.CurrentChannel());
    if (g.source != m_tuner.Source()) {
        m_tuner.SetSource(g.source);
        m_tuner.SetCurrentChannel(g.currentChannel);
        m_tuner.Tune();
    }
    m_groups.push_back(g);
    // The new record is last, so its index is Count() - 1; Enter is not called because the tuner
    // already holds this group's source and channel.
    m_nCurrent = Count() - 1;
    return m_nCurrent;
}

bool CChGroupList::DeleteCurrentGroup() {
    platform::IMessageBox& messages = m_tuner.Messages();
    if (!IsUserGroupCurrent()) {
        messages.Show(nullptr, "Cannot delete this channel group!", "Message", platform::MB_OK);
        return false;
    }
    if (messages.Show(nullptr, "Do you want to delete the channel group?", "Confirm Channel Group Delete",
                      platform::MB_OKCANCEL | platform::MB_ICONQUESTION) != platform::IDOK)
        return false;
    // Deleting the first user group, index 2, enters index 1, the built-in TV-Cable group.
    const int removed = m_nCurrent;
    m_groups.erase(m_groups.begin() + (removed - kFirstUserGroup));
    // Enter the preceding group directly: the removed record is gone, so
    // nothing is remembered into it.
    Enter(removed - 1);
    // Enter only sets the source and channel, so the tune happens here.
    m_tuner.Tune();
    return true;
}

bool CChGroupList::RenameCurrentGroup(const std::string& name) {
    if (!IsUserGroupCurrent()) {
        m_tuner.Messages().Show(nullptr, "Cannot rename this channel group!", "Message", platform::MB_OK);
        return false;
    }
    CopyName(m_groups[static_cast<size_t>(m_nCurrent - kFirstUserGroup)].name, name);
    return true;
}

bool CChGroupList::IsMember(int n) const {
    const int source = GroupSource(m_nCurrent);
    // n is checked against the channel count of the current group's source, at most 150, so it
    // also stays inside the 150 members bytes.
    if (n < 0 || n >= m_tuner.FreqTable().Count(source)) return false;
    if (!IsUserGroupCurrent()) {
        return (m_tuner.FreqTable().Channel(source, n)->flags & kChannelInList) != 0;
    }
    return m_groups[static_cast<size_t>(m_nCurrent - kFirstUserGroup)].members[static_cast<size_t>(n)] != 0;
}

void CChGroupList::SetMember(int n, bool member) {
    const int source = GroupSource(m_nCurrent);
    if (n < 0 || n >= m_tuner.FreqTable().Count(source)) return;
    if (!IsUserGroupCurrent()) {
        ChannelRecord* r = m_tuner.FreqTable().Channel(source, n);
        r->flags = static_cast<uint8_t>(member ? (r->flags | kChannelInList) : (r->flags & ~kChannelInList));
        return;
    }
    m_groups[static_cast<size_t>(m_nCurrent - kFirstUserGroup)].members[static_cast<size_t>(n)] =
        member ? 1 : 0;
}

void CChGroupList::Step(int direction) {
    const int start = m_tuner.CurrentChannel();
    m_tuner.SetPreviousChannel(start);
    const int limit = SourceLimit(m_tuner.Source());
    int channel = start;
    bool found = false;
    // At most one full cycle, even from a channel outside 1..limit.
    for (int i = 0; i <= limit && !found; ++i) {
        channel += direction;
        // Stepping up from 69 on air gives 70, which wraps to 1; a start above the limit stepping
        // down, such as 100, gives 99, which jumps to the limit 69.
        if (channel > limit) channel = direction > 0 ? 1 : limit;
        if (channel < 1) channel = limit;
        // Reaching the start again means a full cycle found nothing.
        if (channel == start) break;
        found = IsMember(channel) && !m_tuner.IsLockedNow(channel);
    }
    // With no qualifying channel the tuner stays on start but is still tuned.
    m_tuner.SetCurrentChannel(found ? channel : start);
    m_tuner.Tune();
}

void CChGroupList::WriteChannelMemories() {
    if (!IsUserGroupCurrent()) return;
    m_tuner.Profile().WriteString("TVInfo", "ChAir", std::to_string(m_nAirChannel));
    m_tuner.Profile().WriteString("TVInfo", "ChCable", std::to_string(m_nCableChannel));
}

}  // namespace zem
