/*
 * Presents the machine's ALSA sound cards as IMixerSystem devices and each card's active simple
 * elements as mixer lines. AlsaMixerSystem maps a device index to a card number, opens and loads
 * the "hw:N" mixer and hands the handle to AlsaMixer, which owns it and closes it on destruction.
 * AlsaMixer builds its line list once at construction, keeping only elements with a volume or
 * switch in the direction that applies, and then forwards volume and mute calls to the playback or
 * capture controls of the element behind each index. ChangeCount drains pending ALSA events and
 * keeps a running total of them.
 */
#include "platform/mixer/alsa_mixer.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace platform::mixer {

namespace {

// Deleter for std::unique_ptr, so every handle is closed with snd_mixer_close when dropped.
struct MixerCloser {
    void operator()(snd_mixer_t* m) const { snd_mixer_close(m); }
};

struct NameKind {
    std::string_view name;
    MixerComponent component;
};
constexpr NameKind kKinds[] = {
    {"Master", MixerComponent::Speakers}, {"Capture", MixerComponent::WaveIn},
    {"Line", MixerComponent::Line},       {"Aux", MixerComponent::Auxiliary},
    {"PCM", MixerComponent::WaveOut},     {"CD", MixerComponent::CompactDisc},
    {"Mic", MixerComponent::Microphone},
};

// Exact, case-sensitive match against the table; any other element name is of kind Other.
MixerComponent KindOf(std::string_view name) {
    for (const NameKind& k : kKinds)
        if (k.name == name) return k.component;
    return MixerComponent::Other;
}

struct Element {
    snd_mixer_elem_t* elem;
    bool capture;  // the recording destination uses the capture controls
    MixerLine line;
};

class AlsaMixer final : public IMixer {
public:
    explicit AlsaMixer(snd_mixer_t* handle) : m_handle(handle) {
        for (snd_mixer_elem_t* e = snd_mixer_first_elem(handle); e != nullptr; e = snd_mixer_elem_next(e)) {
            // Inactive elements are skipped entirely and take no line index.
            if (!snd_mixer_selem_is_active(e)) continue;
            Element el{e, false, {}};
            el.line.name = snd_mixer_selem_get_name(e);
            el.line.component = KindOf(el.line.name);
            el.capture = el.line.component == MixerComponent::WaveIn;
            // Every element except "Master" and "Capture" is a source line.
            el.line.isSource = el.line.component != MixerComponent::Speakers && !el.capture;
            // Elements with neither volume nor switch in their direction are dropped, so line
            // indices count only the kept elements, not ALSA's order.
            if (el.capture ? Describe<true>(el) : Describe<false>(el)) m_elements.push_back(el);
        }
    }

    int LineCount() const override { return static_cast<int>(m_elements.size()); }

    bool GetLine(int index, MixerLine& line) const override {
        if (!Valid(index)) return false;
        line = m_elements[static_cast<size_t>(index)].line;
        return true;
    }

    bool GetVolume(int index, ChannelValues& values) override {
        if (!Valid(index) || !m_elements[static_cast<size_t>(index)].line.hasVolume) return false;
        const Element& el = m_elements[static_cast<size_t>(index)];
        // Cleared first; on a failed channel read it returns false with only the channels read
        // before it.
        values.clear();
        for (int ch = 0; ch < el.line.channels; ++ch) {
            long v = 0;
            const auto channel = static_cast<snd_mixer_selem_channel_id_t>(ch);
            const int rc = el.capture ? snd_mixer_selem_get_capture_volume(el.elem, channel, &v)
                                      : snd_mixer_selem_get_playback_volume(el.elem, channel, &v);
            if (rc < 0) return false;
            values.push_back(static_cast<int32_t>(v));
        }
        return true;
    }

    bool SetVolume(int index, const ChannelValues& values) override {
        if (!Valid(index) || values.empty() || !m_elements[static_cast<size_t>(index)].line.hasVolume)
            return false;
        const Element& el = m_elements[static_cast<size_t>(index)];
        const auto clamp = [&el](int32_t v) {
            return static_cast<long>(std::clamp(v, el.line.volumeMin, el.line.volumeMax));
        };
        if (el.line.volumeUniform) {
            // Joined or single-channel volume is set once for all channels from the first value.
            const long v = clamp(values.front());
            return (el.capture ? snd_mixer_selem_set_capture_volume_all(el.elem, v)
                               : snd_mixer_selem_set_playback_volume_all(el.elem, v)) >= 0;
        }
        bool ok = true;
        for (int ch = 0; ch < el.line.channels; ++ch) {
            // A shorter list reuses its last value: with 2 channels and values {5}, both channels
            // are set to 5.
            const long v = clamp(values[std::min(static_cast<size_t>(ch), values.size() - 1)]);
            const auto channel = static_cast<snd_mixer_selem_channel_id_t>(ch);
            // The call comes before && ok so every channel is still written after an earlier
            // failure; the result is false if any write failed.
            ok = (el.capture ? snd_mixer_selem_set_capture_volume(el.elem, channel, v)
                             : snd_mixer_selem_set_playback_volume(el.elem, channel, v)) >= 0 &&
                 ok;
        }
        return ok;
    }

    bool GetMute(int index, ChannelValues& muted) override {
        if (!Valid(index) || !m_elements[static_cast<size_t>(index)].line.hasMute) return false;
        const Element& el = m_elements[static_cast<size_t>(index)];
        muted.clear();
        // A joined switch is reported as a single value.
        const int count = el.line.muteUniform ? 1 : el.line.channels;
        for (int ch = 0; ch < count; ++ch) {
            int on = 1;
            const auto channel = static_cast<snd_mixer_selem_channel_id_t>(ch);
            const int rc = el.capture ? snd_mixer_selem_get_capture_switch(el.elem, channel, &on)
                                      : snd_mixer_selem_get_playback_switch(el.elem, channel, &on);
            if (rc < 0) return false;
            // ALSA's switch is on for sound, so on maps to 0 (not muted) and off to 1.
            muted.push_back(on ? 0 : 1);
        }
        return true;
    }

    bool SetMute(int index, bool muted) override {
        if (!Valid(index) || !m_elements[static_cast<size_t>(index)].line.hasMute) return false;
        const Element& el = m_elements[static_cast<size_t>(index)];
        const int on = muted ? 0 : 1;
        return (el.capture ? snd_mixer_selem_set_capture_switch_all(el.elem, on)
                           : snd_mixer_selem_set_playback_switch_all(el.elem, on)) >= 0;
    }

    uint32_t ChangeCount() override {
        // snd_mixer_handle_events returns the number of events handled; a negative error adds
        // nothing.
        const int handled = snd_mixer_handle_events(m_handle.get());
        if (handled > 0) m_changes += static_cast<uint32_t>(handled);
        return m_changes;
    }

private:
    bool Valid(int index) const { return index >= 0 && index < LineCount(); }

    // Fills the controls of one direction; false when the element has none.
    template <bool Capture>
    static bool Describe(Element& el) {
        snd_mixer_elem_t* e = el.elem;
        MixerLine& l = el.line;
        l.hasVolume =
            Capture ? snd_mixer_selem_has_capture_volume(e) : snd_mixer_selem_has_playback_volume(e);
        l.hasMute = Capture ? snd_mixer_selem_has_capture_switch(e) : snd_mixer_selem_has_playback_switch(e);
        if (!l.hasVolume && !l.hasMute) return false;
        l.channels = 0;
        // Channels are counted from 0 up to the first missing one, capped at kMaxChannels.
        while (l.channels < kMaxChannels &&
               (Capture ? snd_mixer_selem_has_capture_channel(
                              e, static_cast<snd_mixer_selem_channel_id_t>(l.channels))
                        : snd_mixer_selem_has_playback_channel(
                              e, static_cast<snd_mixer_selem_channel_id_t>(l.channels))))
            ++l.channels;
        // An element with no channel in this direction is still treated as having one.
        if (l.channels == 0) l.channels = 1;
        if (l.hasVolume) {
            long mn = 0;
            long mx = 0;
            if (Capture)
                snd_mixer_selem_get_capture_volume_range(e, &mn, &mx);
            else
                snd_mixer_selem_get_playback_volume_range(e, &mn, &mx);
            l.volumeMin = static_cast<int32_t>(mn);
            // Taking the larger of the two keeps volumeMin no greater than volumeMax, which
            // std::clamp in SetVolume requires.
            l.volumeMax = static_cast<int32_t>(std::max(mn, mx));
            // A single channel is always uniform; otherwise it depends on whether ALSA joins the
            // channels.
            l.volumeUniform = l.channels == 1 || (Capture ? snd_mixer_selem_has_capture_volume_joined(e)
                                                          : snd_mixer_selem_has_playback_volume_joined(e));
        }
        if (l.hasMute)
            l.muteUniform = l.channels == 1 || (Capture ? snd_mixer_selem_has_capture_switch_joined(e)
                                                        : snd_mixer_selem_has_playback_switch_joined(e));
        return true;
    }

    std::unique_ptr<snd_mixer_t, MixerCloser> m_handle;
    std::vector<Element> m_elements;
    uint32_t m_changes = 0;
};

// The card numbers ALSA knows, in order.
std::vector<int> Cards() {
    std::vector<int> cards;
    int card = -1;
    while (snd_card_next(&card) == 0 && card >= 0) cards.push_back(card);
    return cards;
}

class AlsaMixerSystem final : public IMixerSystem {
public:
    MixerBackend Backend() const override { return MixerBackend::Alsa; }
    // Cards are enumerated afresh on each call, so the count follows cards added or removed.
    int DeviceCount() override { return static_cast<int>(Cards().size()); }

    std::unique_ptr<IMixer> Open(int device) override {
        const std::vector<int> cards = Cards();
        // The device is an index into the card list, not a card number; out-of-range indices open
        // nothing.
        if (device < 0 || device >= static_cast<int>(cards.size())) return nullptr;
        snd_mixer_t* raw = nullptr;
        if (snd_mixer_open(&raw, 0) < 0) return nullptr;
        // Owning the handle from here means every failed step below closes it on return.
        std::unique_ptr<snd_mixer_t, MixerCloser> handle(raw);
        const std::string name = "hw:" + std::to_string(cards[static_cast<size_t>(device)]);
        if (snd_mixer_attach(raw, name.c_str()) < 0 || snd_mixer_selem_register(raw, nullptr, nullptr) < 0 ||
            snd_mixer_load(raw) < 0)
            return nullptr;
        // Ownership passes to the AlsaMixer, whose own unique_ptr closes the handle.
        return std::make_unique<AlsaMixer>(handle.release());
    }
};

}  // namespace

std::unique_ptr<IMixerSystem> MakeAlsaMixerSystem() {
    return std::make_unique<AlsaMixerSystem>();
}

}  // namespace platform::mixer
