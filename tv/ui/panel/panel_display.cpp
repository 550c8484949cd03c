/*
 * Turns the panel's state into a PanelDisplay. ComposeDisplay clears it and picks one of three
 * mode writers: FM, review, or the TV writer for every other mode. It then appends the volume bar
 * and, in review mode, the slider, so later images sit on top of earlier ones. Each writer only
 * reads the panel, its host and its hooks and appends texts and images; Text anchors each text at
 * its rectangle's top-left, which is what PanelDisplay::TextIn matches on. Numbers go through
 * Format, whose output is cut to 63 characters.
 */
#include "tv/ui/panel/panel_display.h"

#include "common/skin/skin_ids.h"
#include "platform/ui/string_table.h"
#include "tv/hardware/sound_mode_text.h"

#include <algorithm>
#include <cstdio>

namespace tv::ui {
namespace {

// Group names longer than this are cut to their first 32 bytes.
constexpr size_t kMaxGroupName = 32;
constexpr int kVolumeBarWidth = 73;  // rectangle 11's width 84 minus 11
// Top of the host's volume range; levels are clamped to 0..32 before scaling into the bar.
constexpr int kMaxVolume = 32;

// snprintf returns the untruncated length, so n is capped at 63 to match what the 64-byte buffer
// holds (a 70-character result keeps 63); n <= 0 yields an empty string.
template <typename... Args>
std::string Format(const char* format, Args... args) {
    char buffer[64];
    const int n = std::snprintf(buffer, sizeof buffer, format, args...);
    return n > 0 ? std::string(buffer, static_cast<size_t>(std::min<int>(n, sizeof buffer - 1)))
                 : std::string();
}

// The text is anchored at the rectangle's top-left and clipped to the same rectangle; an
// out-of-range rect gives an empty rectangle at 0,0.
void Text(PanelDisplay& d, int rect, std::string text, bool large = false) {
    const Rect r = DisplayRect(rect);
    d.texts.push_back(DisplayText{Point{r.left, r.top}, r, std::move(text), large});
}

// The origin is the rectangle's top-left, so the image is drawn from its own top-left pixel.
void Image(PanelDisplay& d, unsigned id, Rect rect) {
    d.images.push_back(DisplayImage{id, rect, Point{rect.left, rect.top}});
}

std::string Clock(const CControlPanel& panel, const char* format) {
    return Format(format, panel.Hour(), panel.Minute(), panel.Second());
}

void ChannelNumber(const CControlPanel& panel, PanelDisplay& d) {
    const IPanelHost& host = panel.Host();
    if (panel.TypedChannelRefused()) return;  // a refused number shows none
    // While a number is being typed the typed digits replace the tuned channel; "%3d" right-aligns
    // into three columns, so 7 becomes "  7".
    const int number = panel.EntryPending() ? panel.TypedNumber() : host.CurrentChannel();
    Text(d, 3, Format("%3d", number), true);
}

void TvDisplay(const CControlPanel& panel, PanelDisplay& d) {
    const IPanelHost& host = panel.Host();
    const int mode = panel.Mode();
    const int source = host.VideoSource();
    // Source 0 is the tuner; an external input shows its string-table name in place of the group.
    if (source == 0) {
        std::string group = host.GroupName();
        if (group.size() > kMaxGroupName) group.resize(kMaxGroupName);
        Text(d, 1, std::move(group));
    } else {
        Text(d, 1, platform::LoadString(zem::ExternalInputTextId(source)));
    }
    Text(d, 2, zem::SoundModeText(host.SoundModeShown(), host.SoundType(), host.Muted()));
    if (IsTvGroup(mode)) {
        Text(d, 4, Clock(panel, "%02d:%02d:%02d"));
    } else if (IsVcrGroup(mode)) {
        // In count-down mode the text is limit minus elapsed; once elapsed passes the limit the
        // difference is negative and FormatDuration shows 00:00:00.
        if (Ask(panel.Hooks().recordPaused))
            Text(d, 4, platform::LoadString(IDS_RECORD_PAUSED));
        else
            Text(d, 4,
                 FormatDuration(panel.Settings().countDown ? panel.RecordLimit() - panel.RecordElapsed()
                                                           : panel.RecordElapsed()));
    } else {
        Text(d, 4, FormatDuration(panel.TimeShiftTime()));
    }
    if (source == 0) {
        Text(d, 5, host.ChannelName());
        ChannelNumber(panel, d);
    }
    if (mode == kModeTimeShift) {
        const bool recording = Ask(panel.Hooks().recording);
        // The recording mark is 16 pixels square and the time-shift mark 11, both anchored at
        // 176,15.
        const unsigned mark = recording ? zem::skin::kRecordMark : zem::skin::kTimeShiftMark;
        const int size = recording ? 16 : 11;
        Image(d, mark, Rect{176, 15, 176 + size, 15 + size});
    }
}

void FmDisplay(const CControlPanel& panel, PanelDisplay& d) {
    const CPanelHooks& hooks = panel.Hooks();
    const Rect whole = DisplayRect(0);
    // Anchored at 120,15, which is no display rectangle's top-left, so TextIn never returns this
    // label; it clips to the whole rectangle 0.
    d.texts.push_back(DisplayText{Point{120, 15}, whole, platform::LoadString(IDS_FM_CHANNEL_LABEL), false});
    if (hooks.fmStationName) Text(d, 5, hooks.fmStationName());
    // Unlike the TV clock, the hour is padded with a space, not a zero.
    Text(d, 4, Clock(panel, "%2d:%02d:%02d"));
    double mhz = hooks.fmFrequency ? hooks.fmFrequency() : 0.0;
    // A typed frequency replaces the tuned one only once it is nonzero, so an entry just begun
    // still shows the station; with no frequency hook the value is 0.0.
    if (panel.FrequencyEntry() && panel.TypedFrequency() != 0) mhz = panel.TypedFrequency();
    Text(d, 7, Format("%5.1f", mhz), true);
    // Plain digit entry, as opposed to frequency entry, types a preset number, shown instead of
    // the current preset.
    const bool typing = panel.EntryPending() && !panel.FrequencyEntry();
    const int preset = typing ? panel.TypedNumber() : (hooks.fmPreset ? hooks.fmPreset() : 0);
    Text(d, 6, Format("%2d", preset), true);
}

void ReviewDisplay(const CControlPanel& panel, PanelDisplay& d) {
    Image(d, zem::skin::kReviewLabel, Rect{25, 16, 25 + 15, 16 + 40});
    const int times[] = {panel.ReviewRecorded(), panel.ReviewRemaining(), panel.ReviewPlaying()};
    for (int i = 0; i < 3; ++i) {
        const Rect r = DisplayRect(8 + i);
        // Drawn 20 pixels into the row, beside the label strip; kept inside the display.
        const Rect clip{r.left + 20, r.top, DisplayRect(11).left, r.bottom};
        // The anchor is 20 pixels right of the row's left, so TextIn(8..10) does not find these
        // times.
        d.texts.push_back(DisplayText{Point{r.left + 20, r.top}, clip, FormatDuration(times[i]), false});
    }
    if (panel.Host().VideoSource() == 0) ChannelNumber(panel, d);
}

void ReviewSlider(const CControlPanel& panel, PanelDisplay& d) {
    const Rect thumb = panel.Surface().Buttons()[kBtnIrThumb];
    if (thumb.IsEmpty()) return;
    const Rect track = DisplayRect(12);
    // The progress bar fills rows 72-75 from the track's left edge to the thumb, and is skipped
    // while the thumb sits at or before the start.
    if (thumb.left > track.left) Image(d, zem::skin::kReviewProgress, Rect{track.left, 72, thumb.left, 75});
    const bool focus = panel.Surface().Focus() == kBtnIrThumb;
    Image(d, focus ? zem::skin::kReviewThumbFocus : zem::skin::kReviewThumb, thumb);
}

}  // namespace

const DisplayText* PanelDisplay::TextIn(int n) const {
    const Rect r = DisplayRect(n);
    for (const DisplayText& t : texts)
        if (t.at.x == r.left && t.at.y == r.top) return &t;
    return nullptr;
}

std::string FormatDuration(int seconds) {
    // Hours do not wrap at 24: 3725 seconds gives 01:02:05 and 360000 gives 100:00:00.
    const int s = std::max(0, seconds);
    return Format("%02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
}

void ComposeDisplay(const CControlPanel& panel, PanelDisplay& d) {
    d.Clear();
    const int mode = panel.Mode();
    if (mode == kModeFm)
        FmDisplay(panel, d);
    else if (mode == kModeReview)
        ReviewDisplay(panel, d);
    else
        TvDisplay(panel, d);
    const Rect bar = DisplayRect(11);
    Image(d, zem::skin::kVolumeBack, Rect{bar.left, bar.top, bar.right, bar.bottom});
    const int level = std::clamp(panel.Host().Volume(), 0, kMaxVolume);
    // Integer scaling: level 16 fills 73*16/32 = 36 pixels (x 111 to 147), level 32 the full 73,
    // and level 0 adds no fill image.
    const int fill = kVolumeBarWidth * level / kMaxVolume;
    if (fill > 0) Image(d, zem::skin::kVolumeFill, Rect{111, 43, 111 + fill, 43 + 14});
    if (mode == kModeReview) ReviewSlider(panel, d);
}

}  // namespace tv::ui
