// Message 1026's command codes and message 1029's graph events, each in the states
// that change what it does, and the commands held back while input is suspended.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "common/ids/ids.h"
#include "tv/ui/keys/key_codes.h"
#include "tv/ui/keys/key_handler.h"
#include "tv/ui/keys/testing/fake_key_host.h"
#include "tv/ui/toolkit/input_suspended.h"

namespace tv::ui {
namespace {

namespace cmd = zem::ids::cmd;
using testing::FakeKeyHost;
using Calls = std::vector<std::string>;
using State = std::function<void(FakeKeyHost&)>;

// One row of the parameterised table: a label, a setup applied to a fresh fake host, the code and
// lParam given to OnCommand, and the exact call log expected.
struct CommandCase {
    const char* name;
    State state;
    std::uint32_t code;
    std::int32_t lParam;
    Calls expected;
};

// gtest uses this overload when it prints a failing parameter, so the output shows only the row's
// label instead of a byte dump of the struct.
void PrintTo(const CommandCase& c, std::ostream* os) {
    *os << c.name;
}

// The no-op setup, leaving the fake's defaults in place.
void Tv(FakeKeyHost&) {}
// Each of these one-flag setups sets exactly one field, so a row that pairs one of them with a
// command shows which single state changes that command's outcome.
void Busy(FakeKeyHost& h) {
    h.busy = true;
}
void Preview(FakeKeyHost& h) {
    h.preview = true;
}
void AlbumBusy(FakeKeyHost& h) {
    h.albumBusy = true;
}
void FullScreen(FakeKeyHost& h) {
    h.fullScreen = true;
}
// Captures the mode by value, so the returned setup stays valid after this call returns.
State Mode(int mode) {
    return [mode](FakeKeyHost& h) { h.mode = mode; };
}
// Runs a and then b on the same host; the order matters only when both write the same field.
State Both(State a, State b) {
    return [a, b](FakeKeyHost& h) {
        a(h);
        b(h);
    };
}
// Sets process-wide state, not a host field, so TearDown must clear it or the rows that follow
// would run suspended.
void Suspended(FakeKeyHost&) {
    SetInputSuspended(true);
}

// The fixture's TearDown clears the suspend flag after every row, whether or not the row set it.
class CommandTable : public ::testing::TestWithParam<CommandCase> {
protected:
    void TearDown() override { SetInputSuspended(false); }
};

TEST_P(CommandTable, Acts) {
    const CommandCase& c = GetParam();
    FakeKeyHost host;
    // The setup runs on the host before the handler is built; the constructor only stores the
    // reference, and every state read happens later inside OnCommand.
    c.state(host);
    CKeyHandler keys(host);
    // Every row expects 1, including rows that do nothing, such as UnknownCode with code 3016 or
    // DigitOutOfRange with lParam 10.
    EXPECT_EQ(keys.OnCommand(c.code, c.lParam), 1);
    // The full vector is compared, so order is checked too: TvModeBackFromCdPlayer must show the
    // panel, then take over the volume, then enter TV mode.
    EXPECT_EQ(host.calls, c.expected);
    // A key command is a key-down and a key-up: the next one acts again.
    EXPECT_EQ(keys.RepeatCount(), 0);
}

// The fake's line for the key sent when the channel-preview command finds the preview already
// open, as in the PreviewCloses row.
const char* kEsc = "PreviewKey 27";

// The last argument turns each row's name into its test name, so names must be unique and use only
// letters, digits and underscores. Rows come in groups: one where the command acts and neighbours
// where a single state, such as Busy, Preview, AlbumBusy or a mode, makes it do nothing or
// something else. The lParam matters for some codes: the back-from rows pass 1, a negative volume
// value steps down, channel values 0 and 1 add the channel display while 2 and 3 do not, and
// digits outside 0 to 9 do nothing.
INSTANTIATE_TEST_SUITE_P(
    Commands, CommandTable,
    ::testing::Values(
        CommandCase{"CaptionTv", Tv, cmd::kClosedCaption, 0, {"ClosedCaption"}},
        CommandCase{"CaptionBusy", Busy, cmd::kClosedCaption, 0, {}},
        CommandCase{"CaptionPreview", Preview, cmd::kClosedCaption, 0, {}},
        CommandCase{"TvModeFromFmFullScreen",
                    Both(Mode(5), FullScreen),
                    cmd::kTvMode,
                    0,
                    {"FullScreen off", "EnterTvMode"}},
        CommandCase{"TvModeAlreadyTv", Mode(1), cmd::kTvMode, 0, {}},
        CommandCase{"TvModeBackFromCdPlayer",
                    Mode(2),
                    cmd::kTvMode,
                    1,
                    {"ShowPanel if shown", "TakeOverVolume", "EnterTvMode"}},
        CommandCase{"TvModeBackWhileBusy",
                    Both(Mode(2), Busy),
                    cmd::kTvMode,
                    1,
                    {"ShowPanel if shown", "TakeOverVolume"}},
        CommandCase{"FmMode", Tv, cmd::kFmMode, 0, {"PanelShown on", "EnterFmMode"}},
        CommandCase{"FmModeBackFromCdPlayer", Mode(5), cmd::kFmMode, 1, {"ShowPanel", "TakeOverVolume"}},
        CommandCase{"FmModeAlbumBusy", AlbumBusy, cmd::kFmMode, 0, {}},
        CommandCase{
            "CdPlayer", FullScreen, cmd::kHandOverToCdPlayer, 0, {"FullScreen off", "HandOverToCdPlayer"}},
        CommandCase{"CdPlayerDuringScan",
                    [](FakeKeyHost& h) { h.channelScan = true; },
                    cmd::kHandOverToCdPlayer,
                    0,
                    {}},
        CommandCase{"CdPlayerAlbumBusy", AlbumBusy, cmd::kHandOverToCdPlayer, 0, {}},
        CommandCase{"VcrMode", Tv, cmd::kVcrMode, 0, {"EnterVcrMode"}},
        CommandCase{"VcrModeAlreadyVcr", Mode(3), cmd::kVcrMode, 0, {}},
        CommandCase{"VcrModeBack",
                    Mode(3),
                    cmd::kVcrMode,
                    1,
                    {"RestoreMainWindow", "ShowPanel if shown", "TakeOverVolume"}},
        CommandCase{"TurnOff", Mode(6), cmd::kTurnOff, 0, {"TurnOff"}},
        CommandCase{"CdPlayerEndedTv",
                    Tv,
                    cmd::kCdPlayerEnded,
                    0,
                    {"UnmuteAfterCdPlayer", "ShowMainWindow", "PanelShown on", "ShowPanel"}},
        CommandCase{"CdPlayerEndedFm",
                    Mode(5),
                    cmd::kCdPlayerEnded,
                    0,
                    {"UnmuteAfterCdPlayer", "PanelShown on", "ShowPanel"}},
        CommandCase{"FilePlayerEnded", Suspended, cmd::kFilePlayerEnded, 0, {"FilePlayerEnded"}},
        CommandCase{"AlbumDone", AlbumBusy, cmd::kAlbumDone, 0, {"AlbumDone"}},
        CommandCase{
            "TimeShiftFromTv", FullScreen, cmd::kTimeShiftOrPause, 0, {"FullScreen off", "TimeShift"}},
        CommandCase{"PauseRecording",
                    Both(Mode(2), [](FakeKeyHost& h) { h.recording = true; }),
                    cmd::kTimeShiftOrPause,
                    0,
                    {"PauseRecording"}},
        CommandCase{"InteractivePause", Mode(4), cmd::kTimeShiftOrPause, 0, {"InteractivePause"}},
        CommandCase{"PauseVcrIdle", Mode(2), cmd::kTimeShiftOrPause, 0, {}},
        CommandCase{"PauseAlbumBusy", AlbumBusy, cmd::kTimeShiftOrPause, 0, {}},
        CommandCase{"PlayTimeShift", Mode(6), cmd::kPlay, 0, {"TimeShiftPlay"}},
        CommandCase{"PlayVcr", Mode(3), cmd::kPlay, 0, {"StartFilePlayer"}},
        CommandCase{"PlayVcrBusy", Both(Mode(3), Busy), cmd::kPlay, 0, {}},
        CommandCase{"PlayTv", Tv, cmd::kPlay, 0, {}},
        CommandCase{
            "StopRecording", [](FakeKeyHost& h) { h.recording = true; }, cmd::kStop, 0, {"StopRecording"}},
        CommandCase{"StopReview", Mode(4), cmd::kStop, 0, {"EndInteractiveRecord"}},
        CommandCase{"StopTimeShiftPlaying",
                    Both(Mode(6), [](FakeKeyHost& h) { h.timeShiftPlaying = true; }),
                    cmd::kStop,
                    0,
                    {"SkipToEnd"}},
        CommandCase{"StopTimeShiftPaused", Mode(6), cmd::kStop, 0, {}},
        CommandCase{"RecordVcr", Mode(2), cmd::kRecord, 0, {"StartRecording"}},
        CommandCase{"RecordFromTv",
                    FullScreen,
                    cmd::kRecord,
                    0,
                    {"PanelShown on", "ShowPanel", "FullScreen off", "EnterVcrMode"}},
        CommandCase{"RecordFromTvBusy", Busy, cmd::kRecord, 0, {}},
        CommandCase{"ScanStarts",
                    [](FakeKeyHost& h) { h.frozen = true; },
                    cmd::kScan,
                    0,
                    {"EndFreeze", "StartChannelScan"}},
        CommandCase{
            "ScanStops", [](FakeKeyHost& h) { h.channelScan = true; }, cmd::kScan, 0, {"StopChannelScan"}},
        CommandCase{
            "ScanNeedsBuiltInGroup", [](FakeKeyHost& h) { h.builtInGroup = false; }, cmd::kScan, 0, {}},
        CommandCase{"ScanNotInVcr", Mode(2), cmd::kScan, 0, {}},
        CommandCase{"ScanFm", Mode(5), cmd::kScan, 0, {"FmAutoScan"}},
        CommandCase{"ScanBusy", Busy, cmd::kScan, 0, {}},
        CommandCase{"LoopFullScreen", FullScreen, cmd::kLoopChannel, 0, {"LoopChannel", "Osd 0"}},
        CommandCase{"LoopFm", Mode(5), cmd::kLoopChannel, 0, {"FmLoop"}},
        CommandCase{"LoopReview", Mode(4), cmd::kLoopChannel, 0, {}},
        CommandCase{"LoopPreview", Preview, cmd::kLoopChannel, 0, {}},
        CommandCase{"KeyV", Tv, cmd::kNextVideoInput, 0, {"SelectInput 1", "Osd 0"}},
        CommandCase{"KeyVPreview", Preview, cmd::kNextVideoInput, 0, {}},
        CommandCase{"KeyA", Tv, cmd::kAudioSwitch, 0, {"AudioSwitch", "Osd 2"}},
        CommandCase{"KeyMEvenWithPreview", Preview, cmd::kMute, 0, {"ToggleMute", "Osd 1"}},
        CommandCase{"VolumeUp", Tv, cmd::kVolume, 0, {"Volume +1", "Osd 1"}},
        CommandCase{"VolumeDown", Tv, cmd::kVolume, -7, {"Volume -1", "Osd 1"}},
        CommandCase{"KeyUp", Tv, cmd::kChannel, 0, {"Channel +1", "Osd 0"}},
        CommandCase{"KeyDown", Tv, cmd::kChannel, 1, {"Channel -1", "Osd 0"}},
        CommandCase{"ChannelUpWithoutKey", Tv, cmd::kChannel, 2, {"Channel +1"}},
        CommandCase{"ChannelDownWithoutKey", Tv, cmd::kChannel, 3, {"Channel -1"}},
        CommandCase{"ChannelOtherValue", Tv, cmd::kChannel, 4, {}},
        CommandCase{"KeyF6", Tv, cmd::kShowAllInfo, 0, {"Osd 3"}},
        CommandCase{"KeyF", Tv, cmd::kFreeze, 0, {"ToggleFreeze"}},
        CommandCase{"KeyS", Tv, cmd::kSnapshot, 0, {"SequenceCapture"}},
        CommandCase{"KeyF5", Tv, cmd::kFullScreen, 0, {"FullScreen on"}},
        CommandCase{"PreviewOpens",
                    [](FakeKeyHost& h) { h.frozen = true; },
                    cmd::kChannelPreview,
                    0,
                    {"EndFreeze", "OpenPreview"}},
        CommandCase{"PreviewCloses", Preview, cmd::kChannelPreview, 0, {kEsc}},
        CommandCase{"PreviewNotInFullScreen", FullScreen, cmd::kChannelPreview, 0, {}},
        CommandCase{"PreviewNotExternal", [](FakeKeyHost& h) { h.input = 1; }, cmd::kChannelPreview, 0, {}},
        CommandCase{"PreviewNotAlbumBusy", AlbumBusy, cmd::kChannelPreview, 0, {}},
        CommandCase{"DigitKey", Tv, cmd::kDigit, 7, {"TvDigit 7", "Osd 0"}},
        CommandCase{"DigitOutOfRange", Tv, cmd::kDigit, 10, {}},
        CommandCase{"DigitNegative", Tv, cmd::kDigit, -1, {}},
        CommandCase{"RefreshTv", Tv, cmd::kRefreshOutput, 0, {"ReapplyWindowSize", "RepaintPanel"}},
        CommandCase{"RefreshFm", Mode(5), cmd::kRefreshOutput, 0, {"RestartCaptureOutput", "RepaintPanel"}},
        CommandCase{
            "BringToFrontTv", Mode(1), cmd::kBringToFront, 0, {"ShowPanel if shown", "RestoreMainWindow"}},
        CommandCase{"BringToFrontVcr", Mode(2), cmd::kBringToFront, 0, {"RestoreMainWindow"}},
        CommandCase{"BringToFrontReview", Mode(4), cmd::kBringToFront, 0, {"RestoreMainWindow"}},
        CommandCase{"BringToFrontFm", Mode(5), cmd::kBringToFront, 0, {"ShowPanel"}},
        CommandCase{"BringToFrontTimeShift", Mode(6), cmd::kBringToFront, 0, {"RestoreMainWindow"}},
        CommandCase{"UnknownCode", Tv, 3016, 0, {}},
        // While input is suspended, commands that tune, change mode or start a graph
        // wait; the players' hand-overs still come back.
        CommandCase{"SuspendedCaption", Suspended, cmd::kClosedCaption, 0, {}},
        CommandCase{"SuspendedTvModeBack",
                    Both(Suspended, Mode(5)),
                    cmd::kTvMode,
                    1,
                    {"ShowPanel if shown", "TakeOverVolume"}},
        CommandCase{"SuspendedFmModeBack", Suspended, cmd::kFmMode, 1, {"ShowPanel", "TakeOverVolume"}},
        CommandCase{"SuspendedVcrModeBack",
                    Suspended,
                    cmd::kVcrMode,
                    1,
                    {"RestoreMainWindow", "ShowPanel if shown", "TakeOverVolume"}},
        CommandCase{"SuspendedCdPlayerStarting",
                    Both(Suspended, [](FakeKeyHost& h) { h.cdPlayer = true; }),
                    cmd::kHandOverToCdPlayer,
                    0,
                    {"HandOverToCdPlayer"}},
        CommandCase{"SuspendedCdPlayerButton", Suspended, cmd::kHandOverToCdPlayer, 0, {}},
        CommandCase{"SuspendedTimeShift", Suspended, cmd::kTimeShiftOrPause, 0, {}},
        CommandCase{"SuspendedPlay", Both(Suspended, Mode(2)), cmd::kPlay, 0, {}},
        CommandCase{"SuspendedStop", Both(Suspended, Mode(4)), cmd::kStop, 0, {}},
        CommandCase{"SuspendedRecord", Both(Suspended, Mode(2)), cmd::kRecord, 0, {}},
        CommandCase{"SuspendedScanStart", Suspended, cmd::kScan, 0, {}},
        CommandCase{"SuspendedScanStop",
                    Both(Suspended, [](FakeKeyHost& h) { h.channelScan = true; }),
                    cmd::kScan,
                    0,
                    {"StopChannelScan"}},
        CommandCase{"SuspendedLoop", Suspended, cmd::kLoopChannel, 0, {}},
        CommandCase{"SuspendedChannelWithoutKey", Suspended, cmd::kChannel, 2, {}},
        CommandCase{"SuspendedSnapshot", Suspended, cmd::kSnapshot, 0, {}},
        CommandCase{"SuspendedPreview", Suspended, cmd::kChannelPreview, 0, {}},
        CommandCase{"SuspendedDigit", Suspended, cmd::kDigit, 3, {}},
        CommandCase{"SuspendedTurnOff", Suspended, cmd::kTurnOff, 0, {"TurnOff"}},
        CommandCase{"SuspendedBringToFront",
                    Suspended,
                    cmd::kBringToFront,
                    0,
                    {"ShowPanel if shown", "RestoreMainWindow"}}),
    [](const ::testing::TestParamInfo<CommandCase>& p) { return p.param.name; });

// Suspend and resume go through OnCommand like any other code and switch the global flag that
// IsInputSuspended reads. A channel step sent in between logs nothing, and the same step after
// resuming logs the channel and its display.
TEST(CommandTable, SuspendAndResumeInput) {
    FakeKeyHost host;
    CKeyHandler keys(host);
    keys.OnCommand(cmd::kSuspendInput, 0);
    EXPECT_TRUE(IsInputSuspended());
    keys.OnCommand(cmd::kChannel, 0);
    // Take also empties the log, so the next check sees only the calls made after this one.
    EXPECT_EQ(host.Take(), Calls{});
    keys.OnCommand(cmd::kResumeInput, 0);
    EXPECT_FALSE(IsInputSuspended());
    keys.OnCommand(cmd::kChannel, 0);
    EXPECT_EQ(host.Take(), (Calls{"Channel +1", "Osd 0"}));
    // The file player's end takes input back too.
    keys.OnCommand(cmd::kSuspendInput, 0);
    // Sent right after suspending with nothing in between, so only this command can have cleared
    // the flag.
    keys.OnCommand(cmd::kFilePlayerEnded, 0);
    // This also leaves the flag false for the next test, since this plain TEST has no fixture to
    // reset it.
    EXPECT_FALSE(IsInputSuspended());
}

// Digits sent while the preview is open do not tune; each becomes a fixed sequence of keys passed
// to PreviewKey.
TEST(CommandTable, DigitsNavigateTheOpenPreview) {
    const unsigned kEnter = vk::kReturn, kUpK = vk::kUp, kDownK = vk::kDown, kLeftK = vk::kLeft,
                   kRightK = vk::kRight;
    // Indexed by digit: 0 sends Return, 5 sends nothing, 3 sends Up then Right, and 7 sends Down
    // then Left.
    const std::vector<std::vector<unsigned>> keysOfDigit = {
        {kEnter}, {kLeftK, kUpK}, {kUpK},           {kUpK, kRightK}, {kLeftK},
        {},       {kRightK},      {kDownK, kLeftK}, {kDownK},        {kDownK, kRightK}};
    // A fresh host and handler for each digit keep one digit's keys out of the next digit's log.
    for (int digit = 0; digit <= 9; ++digit) {
        FakeKeyHost host;
        host.preview = true;
        CKeyHandler keys(host);
        keys.OnCommand(cmd::kDigit, digit);
        Calls expected;
        // The cast only matches the vector's index type; digit runs from 0 to 9 here, so it is
        // never negative.
        for (const unsigned key : keysOfDigit[static_cast<std::size_t>(digit)])
            expected.push_back("PreviewKey " + std::to_string(key));
        // The streamed digit names the failing case, since all ten run inside one test.
        EXPECT_EQ(host.calls, expected) << "digit " << digit;
    }
}

// Graph events come through OnGraphEvent, not OnCommand, and here they act on the host's mode and
// recording state.
TEST(CommandTable, GraphEvents) {
    FakeKeyHost host;
    CKeyHandler keys(host);
    // In mode 2 with a recording running, the stop event stops the recording and the disk-full
    // event reports the abort.
    host.mode = 2;
    host.recording = true;
    keys.OnGraphEvent(zem::ids::kGraphEventStop);
    keys.OnGraphEvent(zem::ids::kGraphEventDiskFull);
    EXPECT_EQ(host.Take(), (Calls{"StopRecording", "RecordAborted"}));
    // The graph's own events are not remote commands: they act while input is suspended.
    SetInputSuspended(true);
    // With recording cleared and mode still 2, the play event starts the file player even though
    // input is suspended.
    host.recording = false;
    keys.OnGraphEvent(zem::ids::kGraphEventPlay);
    EXPECT_EQ(host.Take(), Calls{"StartFilePlayer"});
    SetInputSuspended(false);
    // A disk-full report without a recording is stray and shows nothing.
    keys.OnGraphEvent(zem::ids::kGraphEventDiskFull);
    keys.OnGraphEvent(999);
    EXPECT_EQ(host.Take(), Calls{});
}

}  // namespace
}  // namespace tv::ui
