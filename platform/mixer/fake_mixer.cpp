/*
 * Fake mixer for tests: FakeMixerSystem holds one FakeMixerState and every mixer it opens works on
 * that same state, so a test can change lines or the change count directly and read back what the
 * code under test wrote. Writes clamp volumes, count themselves and bump changeCount; nothing else
 * moves it unless the test does.
 */
#include "platform/mixer/fake_mixer.h"

#include <algorithm>

namespace platform::mixer::testing {

namespace {

class FakeMixer final : public IMixer {
public:
    explicit FakeMixer(std::shared_ptr<FakeMixerState> state) : m_state(std::move(state)) {}

    int LineCount() const override { return static_cast<int>(m_state->lines.size()); }
    bool GetLine(int index, MixerLine& line) const override {
        if (!Valid(index)) return false;
        line = At(index).info;
        return true;
    }
    bool GetVolume(int index, ChannelValues& values) override {
        if (!Valid(index) || !At(index).info.hasVolume) return false;
        values = At(index).volume;
        return true;
    }
    bool SetVolume(int index, const ChannelValues& values) override {
        if (!Valid(index) || values.empty() || !At(index).info.hasVolume) return false;
        FakeLine& l = At(index);
        // One value per stored entry (one for a uniform line); a shorter list reuses its last
        // value, and each is clamped to the line's range.
        for (size_t ch = 0; ch < l.volume.size(); ++ch)
            l.volume[ch] =
                std::clamp(values[std::min(ch, values.size() - 1)], l.info.volumeMin, l.info.volumeMax);
        ++m_state->volumeWrites;
        ++m_state->changeCount;
        return true;
    }
    bool GetMute(int index, ChannelValues& muted) override {
        if (!Valid(index) || !At(index).info.hasMute) return false;
        muted = At(index).muted;
        return true;
    }
    bool SetMute(int index, bool muted) override {
        if (!Valid(index) || !At(index).info.hasMute) return false;
        // Sets every stored mute entry, one or many, to the same value.
        std::fill(At(index).muted.begin(), At(index).muted.end(), muted ? 1 : 0);
        ++m_state->muteWrites;
        ++m_state->changeCount;
        return true;
    }
    // Reads the shared counter, which moves only on writes here or when a test bumps it.
    uint32_t ChangeCount() override { return m_state->changeCount; }

private:
    bool Valid(int index) const { return index >= 0 && index < LineCount(); }
    FakeLine& At(int index) const { return m_state->lines[static_cast<size_t>(index)]; }

    std::shared_ptr<FakeMixerState> m_state;
};

}  // namespace

FakeLine MakeFakeLine(const char* name, MixerComponent component, bool isSource, int32_t volume, bool muted,
                      int channels, bool uniform) {
    FakeLine l;
    l.info.name = name;
    l.info.component = component;
    l.info.isSource = isSource;
    l.info.channels = channels;
    l.info.hasVolume = true;
    l.info.volumeUniform = uniform;
    l.info.hasMute = true;
    l.info.muteUniform = true;
    // A uniform line stores a single volume for all channels; otherwise one per channel.
    l.volume.assign(uniform ? 1 : static_cast<size_t>(channels), volume);
    // Mute is always stored as one value, matching muteUniform set just above.
    l.muted.assign(1, muted ? 1 : 0);
    return l;
}

FakeMixerSystem::FakeMixerSystem() : m_state(std::make_shared<FakeMixerState>()) {}

std::unique_ptr<IMixer> FakeMixerSystem::Open(int device) {
    // Only device 0 opens, and only when m_failOpen is not set and m_deviceCount is above 0.
    if (m_failOpen || device != 0 || device >= m_deviceCount) return nullptr;
    return std::make_unique<FakeMixer>(m_state);
}

}  // namespace platform::mixer::testing
