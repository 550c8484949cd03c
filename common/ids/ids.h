// The register of the suite's program-to-program protocol: which top-level window
// identity stands for which program, the message numbers with their parameters, the
// command codes carried by the command message, and the command-line switches.
#pragma once

#include <cstdint>

namespace zem::ids {

// A top-level window identity: found by exact title, or by class where the title is
// not fixed. A null member is not part of the identity.
struct WindowId {
    const char* className;
    const char* title;
};

inline constexpr WindowId kTvProgram{nullptr, "Veltronix TV Tuner"};  // main and splash window
inline constexpr WindowId kTvControlPanel{nullptr, "Veltronix TV Control Panel"};
inline constexpr WindowId kCdPlayer{nullptr, "Veltronix CD Player"};
inline constexpr WindowId kFilePlayer{nullptr, "Veltronix VCR Player Control Panel"};
inline constexpr WindowId kAlbum{nullptr, "Veltronix Album"};
inline constexpr WindowId kSoundRecorder{"AUDORA", nullptr};  // its title changes with the file
inline constexpr WindowId kTrayLauncher{nullptr, "Veltronix Remote Controller"};
inline constexpr WindowId kScheduler{nullptr, "Scheduler"};             // outside program
inline constexpr WindowId kTeletextViewer{nullptr, "Z100 - Idevazaz"};  // outside program
inline constexpr WindowId kDisplayProperties{nullptr, "Display properties"};

// Message numbers. Both parameters are 32-bit integers.
inline constexpr unsigned WM_CLOSE = 0x0010;
// wParam 1: a program started a second time asks its running instance to come to the front.
inline constexpr unsigned WM_ACTIVATE = 0x0006;
inline constexpr unsigned WM_USER = 1024;

inline constexpr unsigned kMsgCommand = WM_USER + 2;         // 1026: wParam command code, lParam per code
inline constexpr unsigned kMsgReloadSchedule = WM_USER + 4;  // 1028: to the tray launcher, wParam 1
inline constexpr unsigned kMsgGraphEvent = WM_USER + 5;      // 1029: TV program to itself
inline constexpr unsigned kMsgScheduleEntry =
    WM_USER + 14;  // 1038: wParam kind, lParam channel | input << 16
inline constexpr unsigned kMsgNewSchedulerTask = WM_USER + 15;  // 1039: wParam task number
inline constexpr unsigned kMsgStillSaved = WM_USER + 101;       // 1125 to the album
inline constexpr unsigned kMsgTeletextTuned = WM_USER + 101;    // 1125 to the teletext viewer, lParam channel
inline constexpr unsigned kMsgTvShutdown = WM_USER + 102;       // 1126 to the album
inline constexpr unsigned kMsgAlbumHide = WM_USER + 103;        // 1127
inline constexpr unsigned kMsgAlbumShow = WM_USER + 104;        // 1128
inline constexpr unsigned kMsgSkinChanged = WM_USER + 105;      // 1129 to the album

// Messages of the sound recorder.
inline constexpr unsigned kMsgRecorderRecord = 3200;  // wParam duration in seconds
inline constexpr unsigned kMsgRecorderPlay = 3201;
inline constexpr unsigned kMsgRecorderStop = 3202;
inline constexpr unsigned kMsgRecorderSetFormat = 3203;  // carries an in-process pointer
inline constexpr unsigned kMsgRecorderExit = 3204;

// wParam of kMsgGraphEvent.
inline constexpr std::uint32_t kGraphEventStop = 1001;
inline constexpr std::uint32_t kGraphEventPlay = 1002;
inline constexpr std::uint32_t kGraphEventDiskFull = 1003;

// wParam of kMsgScheduleEntry; the high word of lParam is the video input.
inline constexpr std::uint32_t kScheduleTuneOnly = 0;
inline constexpr std::uint32_t kScheduleRecordTv = 1;
inline constexpr std::uint32_t kScheduleRecordFm = 2;

// Command codes of kMsgCommand: one numbering for the TV program, the CD player,
// the file player and the teletext viewer.
namespace cmd {
// TV program.
inline constexpr std::uint32_t kClosedCaption = 3009;
inline constexpr std::uint32_t kTvMode = 3010;  // lParam 1: back from the CD player
inline constexpr std::uint32_t kFmMode = 3011;  // lParam as kTvMode
inline constexpr std::uint32_t kHandOverToCdPlayer = 3012;
inline constexpr std::uint32_t kVcrMode = 3013;  // lParam as kTvMode
inline constexpr std::uint32_t kTurnOff = 3014;
inline constexpr std::uint32_t kCdPlayerEnded = 3015;
inline constexpr std::uint32_t kFilePlayerEnded = 3017;
inline constexpr std::uint32_t kAlbumDone = 3018;
inline constexpr std::uint32_t kTimeShiftOrPause = 3062;
inline constexpr std::uint32_t kPlay = 3063;
inline constexpr std::uint32_t kStop = 3064;
inline constexpr std::uint32_t kRecord = 3065;
inline constexpr std::uint32_t kScan = 3081;
inline constexpr std::uint32_t kLoopChannel = 3082;
inline constexpr std::uint32_t kNextVideoInput = 3083;  // key V
inline constexpr std::uint32_t kAudioSwitch = 3084;     // key A
inline constexpr std::uint32_t kMute = 3085;            // key M; also understood by the CD player
inline constexpr std::uint32_t kVolume = 3086;          // lParam 0 up, non-zero down
inline constexpr std::uint32_t kChannel = 3087;         // lParam 0 key Up, 1 key Down, 2 up, 3 down
inline constexpr std::uint32_t kShowAllInfo = 3088;     // key F6
inline constexpr std::uint32_t kFreeze = 3089;          // key F
inline constexpr std::uint32_t kSnapshot = 3090;        // key S
inline constexpr std::uint32_t kFullScreen = 3091;      // key F5
inline constexpr std::uint32_t kChannelPreview = 3092;  // 16-channel preview
inline constexpr std::uint32_t kDigit = 3094;           // lParam 0-9
inline constexpr std::uint32_t kSuspendInput = 3118;
inline constexpr std::uint32_t kResumeInput = 3119;
inline constexpr std::uint32_t kRefreshOutput = 3120;
inline constexpr std::uint32_t kBringToFront = 4036;  // a second instance started

inline constexpr std::uint32_t kTvFirst = 3009;
inline constexpr std::uint32_t kTvLast = 3120;

// File player: lParam is a kPlayer* command.
inline constexpr std::uint32_t kFilePlayer = 3042;
inline constexpr std::int32_t kPlayerClose = 0;
inline constexpr std::int32_t kPlayerPlay = 1;
inline constexpr std::int32_t kPlayerPause = 2;
inline constexpr std::int32_t kPlayerStop = 3;
inline constexpr std::int32_t kPlayerVolumeUp = 4;
inline constexpr std::int32_t kPlayerVolumeDown = 5;
inline constexpr std::int32_t kPlayerForward = 6;
inline constexpr std::int32_t kPlayerBack = 7;
inline constexpr std::int32_t kPlayerFullScreen = 8;

// CD player.
inline constexpr std::uint32_t kCdPlay = 4021;
inline constexpr std::uint32_t kCdPause = 4022;
inline constexpr std::uint32_t kCdStop = 4023;
inline constexpr std::uint32_t kCdSeekForwardStep = 4024;
inline constexpr std::uint32_t kCdNextTrack = 4026;
inline constexpr std::uint32_t kCdPreviousTrack = 4027;
inline constexpr std::uint32_t kCdEject = 4028;
inline constexpr std::uint32_t kCdVolumeUp = 4029;
inline constexpr std::uint32_t kCdVolumeDown = 4030;
inline constexpr std::uint32_t kCdTurnOff = 4031;
inline constexpr std::uint32_t kCdSeekForwardEnd = 4032;
inline constexpr std::uint32_t kCdSeekBackwardEnd = 4033;
inline constexpr std::uint32_t kCdBackToTv = 4034;
inline constexpr std::uint32_t kCdSetVolume = 4035;  // lParam level, +200 also toggles mute

// Teletext viewer keys.
inline constexpr std::uint32_t kTeletextDigit0 = 5000;  // 5000-5009: digits 0-9
inline constexpr std::uint32_t kTeletextKey1 = 5010;
inline constexpr std::uint32_t kTeletextKey2 = 5011;
inline constexpr std::uint32_t kTeletextKey3 = 5012;
inline constexpr std::uint32_t kTeletextKey4 = 5013;
inline constexpr std::uint32_t kTeletextChannelUp = 5014;
inline constexpr std::uint32_t kTeletextChannelDown = 5015;
}  // namespace cmd

// Command-line switches.
namespace sw {
inline constexpr const char* kRecord = "/R";         // TV program: scheduled recording
inline constexpr const char* kFm = "/FM";            // TV program: FM mode ("/FM /R" records FM)
inline constexpr const char* kVcr = "/VCR";          // TV program: VCR mode
inline constexpr const char* kRecordSeconds = "/r";  // sound recorder: seconds to record
inline constexpr const char* kQuality = "/q";        // sound recorder: quality
inline constexpr const char* kPlay = "/p";           // sound recorder: play
}  // namespace sw

}  // namespace zem::ids
