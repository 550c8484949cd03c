/*
 * Drives the recorder window through three modes, idle, recording and player, reacting to button,
 * menu, bus and one-second tick events and pushing button, slider and text state to the view. A
 * recording goes through CWaveRecord into an automatically named file; StopRecording then keeps it
 * or runs the save dialog, and opens the kept file in the CWavePlayback player. OnSecondTick
 * counts recorded or played seconds and ends a recording at its duration or its space limit. Start
 * must run first; Exit acts only once, guarded by m_bExited, and saves the format and recent files
 * before asking the view to quit.
 */
#include "soundrec/app/audora_controller.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "platform/paths/paths.h"
#include "soundrec/app/audora_settings.h"
#include "soundrec/app/formats.h"

namespace audora {

namespace fs = std::filesystem;

namespace {

constexpr const char* kNoSpace = "There is no enough free space for recording!!";
constexpr const char* kTitle = "Sound Player / Recorder";

// Fills the pattern's single %s with value; snprintf cuts a result longer than the 1023 characters
// the buffer holds.
std::string Format(const char* pattern, const std::string& value) {
    char text[1024];
    std::snprintf(text, sizeof text, pattern, value.c_str());
    return text;
}

// The last component of a host path, used for the file lines and as the save dialog's suggested
// name.
std::string FileName(const std::string& path) {
    return fs::path(path).filename().string();
}

}  // namespace

// m_record and m_playback are built from m_services after it has been moved in, which relies on
// m_services being declared before them; the record helper reports errors through a box via a
// lambda that captures this.
CAudoraController::CAudoraController(AudoraServices services, const AudoraOptions& options)
    : m_services(std::move(services)),
      m_options(options),
      m_record(m_services.m_waveIn, m_services.m_log,
               [this](const std::string& text) { Box(text, platform::MB_OK | platform::MB_ICONERROR); }),
      m_playback(m_services.m_player, m_services.m_log) {}

CAudoraController::~CAudoraController() = default;

// Every box blanks the buttons while it waits and restores them afterwards; the return is the
// button the user pressed.
int CAudoraController::Box(const std::string& text, unsigned type) {
    HoldButtons();
    const int answer = m_services.m_box.Show(nullptr, text, kTitle, type);
    ReleaseButtons();
    return answer;
}

// While a box or a file dialog waits for the user the buttons show that they do nothing.
void CAudoraController::HoldButtons() {
    m_services.m_view.SetButtons(ButtonStates{false, false, false, false, false});
}
void CAudoraController::ReleaseButtons() {
    // Restores m_buttons, the states UpdateButtons last computed, not fresh ones; callers that
    // change the mode afterwards call UpdateButtons themselves.
    m_services.m_view.SetButtons(m_buttons);
}

void CAudoraController::Start() {
    if (m_bExited) return;  // ended before the window was up
    ResetLines();
    m_services.m_view.SetSlider(0, 0, false);  // no file yet
    m_recent = ReadRecentFiles();
    m_services.m_view.SetRecentFiles(m_recent);

    // An empty stored location falls back to "My Audios" under the documents folder, created here;
    // if creating it fails or no documents folder is known, the current directory is used, and the
    // result is stored in platform form via FromHost.
    std::string location = ReadRecordLocation();
    if (location.empty()) {
        std::error_code ec;
        const fs::path audios = fs::path(m_services.m_documentsDir) / "My Audios";
        fs::create_directories(audios, ec);
        location = ec || m_services.m_documentsDir.empty() ? fs::current_path(ec).string() : audios.string();
        location = platform::paths::FromHost(location);
    } else {
        std::error_code ec;
        // A stored location is recreated when missing; errors are ignored here and surface through
        // RecordDirProblem when a recording starts.
        fs::create_directories(platform::paths::ToHost(location), ec);
    }
    SetRecordDirectory(location);

    // A quality given on the command line wins over the format stored in the settings.
    m_recordFormat = m_options.m_haveQuality ? QualityFormat(m_options.m_quality) : ReadRecordFormat();
    // The record switch starts a timed recording of the given seconds at once; the play switch
    // only opens the last kept recording, if there is one, without playing it.
    if (m_options.m_record) {
        m_bAuto = true;
        m_duration = static_cast<unsigned>(m_options.m_recordSeconds);
        OnRecord();
    } else if (m_options.m_play) {
        const std::string last = ReadLastRecordFile();
        if (!last.empty()) OpenInPlayer(platform::paths::ToHost(last));
        UpdateButtons();
    } else {
        UpdateButtons();
    }
}

void CAudoraController::SetRecordDirectory(const std::string& stored) {
    std::string dir = stored;
    while (dir.size() > 1 && (dir.back() == '\\' || dir.back() == '/')) dir.pop_back();
    m_recordDir = dir;
    // The folder is written to the settings at once, not only on exit.
    WriteRecordLocation(dir);
}

std::string CAudoraController::HostRecordDir() const {
    const std::string host = platform::paths::ToHost(m_recordDir);
    // An empty directory means the current one.
    return host.empty() ? "." : host;
}

bool CAudoraController::ChooseRecordDirectory(const std::string& stored) {
    const std::string problem = RecordDirProblem(platform::paths::ToHost(stored));
    if (!problem.empty()) {
        Box(problem, platform::MB_OK | platform::MB_ICONERROR);
        return false;
    }
    SetRecordDirectory(stored);
    return true;
}

std::string CAudoraController::RecordDirProblem(const std::string& hostDir) const {
    std::error_code ec;
    // Creation is tried first so a merely missing folder is not reported; a failure leaves ec set
    // and is caught by the directory check.
    fs::create_directories(hostDir, ec);
    if (!fs::is_directory(hostDir, ec))
        return Format("The folder %s does not exist and cannot be created.", hostDir);
    // Both write and search permission are needed to create a file inside the folder.
    if (::access(hostDir.c_str(), W_OK | X_OK) != 0) return Format("The folder %s cannot be written.", hostDir);
    return {};
}

// Year, month, day, hour, minute and second; a name an earlier recording has gets the
// next free number ("...-2.wav"), so nothing recorded is ever overwritten.
std::string CAudoraController::AutoFileName() const {
    const std::tm t = m_services.m_localTime();
    char stem[48];
    std::snprintf(stem, sizeof stem, "%04d%02d%02d%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec);
    const fs::path dir(HostRecordDir());
    fs::path path = dir / (std::string(stem) + ".wav");
    // Names are tried as stem.wav, then stem-2.wav up to stem-9999.wav; symlink_status makes even
    // a dangling link count as taken, and if every name is taken the last one is returned anyway.
    for (int n = 2; n < 10000; ++n) {
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(path, ec))) break;
        path = dir / (std::string(stem) + "-" + std::to_string(n) + ".wav");
    }
    return path.string();  // a recording never replaces a file: a taken name fails to open
}

void CAudoraController::SetRecordFormat(const WaveFormat& format) {
    // Ignored while recording, so the running file and its space limit keep the format they
    // started with; an unusable PCM format is dropped without a message.
    if (!platform::audio::IsUsablePcm(format) || m_mode == kRecording) return;
    m_recordFormat = format;
}

void CAudoraController::ShowFileLine(const std::string& text) {
    m_services.m_view.SetFileText("File Name:\n" + text);
}

void CAudoraController::ResetLines() {
    m_services.m_view.SetFileText("File Name:\n");
    m_services.m_view.SetTimeText("Time:\n00:00:00");
}

// In idle mode a default ButtonStates is used; in the player the last two flags follow the
// position, set when it is not at the start and not at the end.
void CAudoraController::UpdateButtons() {
    ButtonStates b;
    if (m_mode == kRecording) {
        b = ButtonStates{false, true, false, false, false};
    } else if (m_mode == kPlayer && m_bPlaying) {
        b = ButtonStates{false, true, false, m_position > 0, m_position < m_playbackLength};
    } else if (m_mode == kPlayer) {
        b = ButtonStates{true, false, true, m_position > 0, m_position < m_playbackLength};
    }
    // Remembered so ReleaseButtons can restore it after a box or dialog.
    m_buttons = b;
    m_services.m_view.SetButtons(b);
    // Saving is offered only while a finished recording waits unsaved.
    m_services.m_view.SetFileCommandsEnabled(m_mode != kRecording && !m_bPlaying);
    m_services.m_view.SetSaveEnabled(m_mode != kRecording && !m_bPlaying && m_record.IsPending());
}

void CAudoraController::OnRecord() {
    if (m_mode == kRecording || m_bPlaying) return;
    // Any open file is stopped and closed first, so the player never holds a file during a
    // recording.
    ClosePlayer();
    m_mode = kRecording;
    // The space limit is how many seconds fit into the free space at the format's byte rate:
    // 1,000,000 free bytes at 16000 bytes per second gives 62; it is 0, meaning no limit, when the
    // rate is zero or the free space is unknown.
    const uint32_t rate = m_recordFormat.avgBytesPerSec;
    uint64_t freeBytes = 0;
    m_spaceLimit = (rate > 0 && m_services.m_freeBytes && m_services.m_freeBytes(HostRecordDir(), freeBytes))
                       ? freeBytes / rate
                       : 0;
    // A recording with a duration that would not fit is refused before it starts and the program
    // exits: with a limit of 62, a duration of 62 is refused because the test is <=.
    if (m_duration > 0 && m_spaceLimit != 0 && m_spaceLimit <= m_duration) {
        Box(kNoSpace, platform::MB_OK | platform::MB_ICONEXCLAMATION);
        m_mode = kIdle;
        Exit();
        return;
    }
    // The slider shows progress only for a timed recording with a duration.
    if (m_bAuto && m_duration > 0)
        m_services.m_view.SetSlider(m_duration, 0, true);
    else
        m_services.m_view.SetSlider(0, 0, false);
    // Shared failure path: back to idle, timed mode dropped, buttons recomputed; an empty problem
    // shows no box, which the device-open failure passes.
    const auto fail = [this](const std::string& problem) {
        m_mode = kIdle;
        m_bAuto = false;
        UpdateButtons();
        if (problem.empty()) return;
        if (m_services.m_log) m_services.m_log->Write(problem);
        Box(problem, platform::MB_OK | platform::MB_ICONERROR);
    };
    // A folder that went away or cannot be written is said, not just logged.
    if (std::string problem = RecordDirProblem(HostRecordDir()); !problem.empty()) return fail(problem);
    // The name is chosen before the device is opened, so a failure to open still leaves
    // m_recordingPath set.
    m_recordingPath = AutoFileName();
    // The device is opened for the first recording and again when the format changed.
    if (!(!m_record.IsDeviceClosed() && m_record.GetFormat() == m_recordFormat) && !m_record.Open(m_recordFormat))
        return fail({});
    // Only timed recordings get a byte cap: 30 seconds at 16000 bytes per second is 480000 bytes;
    // 0 means no cap.
    const uint64_t limit = m_bAuto ? uint64_t{m_duration} * rate : 0;
    if (!m_record.Record(m_recordingPath, limit)) return fail(Format("Cannot record into %s.", m_recordingPath));
    // OnSecondTick counts up from here.
    m_recordedSeconds = 0;
    m_services.m_view.StartClock();
    ShowFileLine(Format("Recorded as %s", FileName(m_recordingPath)));
    UpdateButtons();
}

void CAudoraController::OnSecondTick() {
    if (m_mode == kRecording) {
        // Recorded time is counted in ticks, not read from the file, so both the shown time and
        // the stop decisions follow the view's clock.
        ++m_recordedSeconds;
        char text[96];
        const std::string now = ClockText(m_recordedSeconds);
        // With a duration the line reads like "Time recorded:\n00:01:05 / 00:02:00".
        if (m_duration > 0)
            std::snprintf(text, sizeof text, "Time recorded:\n%s / %s", now.c_str(),
                          ClockText(m_duration).c_str());
        else
            std::snprintf(text, sizeof text, "Time recorded:\n%s", now.c_str());
        m_services.m_view.SetTimeText(text);
        // Clamped so the slider never passes its end if a tick arrives after the duration.
        if (m_bAuto) m_services.m_view.SetSlider(m_duration, std::min(m_recordedSeconds, m_duration), true);
        // The file taking no more sound (disk full, size limit) ends it like a full drive.
        if ((m_spaceLimit != 0 && m_recordedSeconds >= m_spaceLimit) || m_record.HasFileStopped())
            StopRecording(true);
        else if (m_bAuto && m_duration > 0 && m_recordedSeconds >= m_duration)
            StopRecording(false);
        return;
    }
    if (m_bPlaying) {
        // The play position also advances by tick and is clamped at the length; the player ending
        // early, IsPlaying false, stops it as well.
        m_position = std::min(m_position + 1, m_playbackLength);
        m_services.m_view.SetSlider(m_playbackLength, m_position, true);
        char text[96];
        std::snprintf(text, sizeof text, "Time elapsed:\n%s / %s", ClockText(m_position).c_str(),
                      ClockText(m_playbackLength).c_str());
        m_services.m_view.SetTimeText(text);
        if (m_position >= m_playbackLength || !m_playback.IsPlaying()) StopPlayback();
        UpdateButtons();
    }
}

void CAudoraController::StopRecording(bool full) {
    // Computed before anything changes: true only when a timed recording counted up to its
    // duration.
    const bool durationReached = m_bAuto && m_duration > 0 && m_recordedSeconds >= m_duration;
    m_record.Stop(durationReached && !full);
    m_services.m_view.StopClock();
    // The recorded seconds seed the player's length for OpenInPlayer's first slider update, before
    // it recomputes the length from the opened file.
    m_playbackLength = m_recordedSeconds;
    m_mode = kIdle;
    bool kept = false;
    std::string keptPath;
    // A timed recording that ended by itself keeps its file under the automatic name with no
    // dialog; a manual stop, a full drive during an untimed recording and an exit request all go
    // through the save dialog.
    if ((m_bAuto && durationReached) || (full && m_bAuto)) {
        kept = m_record.Keep(m_recordingPath);
        keptPath = m_recordingPath;
    } else {
        if (full) Box(kNoSpace, platform::MB_OK | platform::MB_ICONEXCLAMATION);
        SaveResult result = RunSaveDialog();
        // A failed save may be retried into another folder for as long as the user answers Yes; No
        // leaves the result Failed, so nothing counts as kept.
        while (result == SaveResult::Failed &&
               Box("Do you want to save the file to other directory?",
                   platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES)
            result = RunSaveDialog();
        kept = result == SaveResult::Saved;
        keptPath = m_record.GetPath();
    }
    // The last kept file is stored in platform form, which the play switch reads back.
    if (kept) WriteLastRecordFile(platform::paths::FromHost(keptPath));
    // A timed recording that completed or filled the drive ends the program; one stopped otherwise
    // falls back to manual mode.
    if (m_bAuto) {
        m_services.m_view.SetSlider(0, 0, false);
        if (durationReached || full) {
            Exit();
            return;
        }
        m_bAuto = false;
    }
    if (kept)
        OpenInPlayer(keptPath);
    else
        UpdateButtons();
}

CAudoraController::SaveResult CAudoraController::RunSaveDialog() {
    HoldButtons();
    const auto path = m_services.m_view.AskSavePath(HostRecordDir(), FileName(m_recordingPath));
    ReleaseButtons();
    if (m_bExited) return SaveResult::Nothing;  // ended while the dialog was up; the file was kept
    // Cancel throws the recording away and clears the file and time lines.
    if (!path) {
        m_record.Discard();
        ResetLines();
        return SaveResult::Nothing;
    }
    // A failed Keep shows a box and returns Failed, which StopRecording's loop offers to retry
    // elsewhere.
    if (!m_record.Keep(*path)) {
        Box(Format("Save to %s failed!", *path), platform::MB_OK | platform::MB_ICONERROR);
        return SaveResult::Failed;
    }
    ShowFileLine(Format("Saved as\n%s", FileName(*path)));
    // The saved file goes to the front of the recent list.
    AddRecentFile(m_recent, platform::paths::FromHost(*path));
    m_services.m_view.SetRecentFiles(m_recent);
    return SaveResult::Saved;
}

void CAudoraController::OnSave() {
    if (m_mode == kRecording || !m_record.IsPending()) return;
    // The player opens the file where Keep put it.
    if (RunSaveDialog() == SaveResult::Saved) OpenInPlayer(m_record.GetPath());
}

bool CAudoraController::OpenInPlayer(const std::string& path) {
    // Any playing file is stopped before the mode and position are reset; a file already open at
    // the same path is reused without reopening it.
    StopPlayback();
    m_mode = kPlayer;
    m_position = 0;
    // This first slider update still uses the old length, the recorded seconds when called from
    // StopRecording.
    m_services.m_view.SetSlider(m_playbackLength, 0, true);
    if (!m_playback.IsOpen() || m_playback.GetPath() != path) {
        if (!m_playback.Open(path)) {
            Box(Format("Open file %s failed!", path), platform::MB_OK | platform::MB_ICONERROR);
            m_mode = kIdle;
            UpdateButtons();
            return false;
        }
    }
    // The length comes from the data size at the file's byte rate, converted by PlaybackSeconds.
    m_playbackLength = PlaybackSeconds(m_playback.GetDataSize(), m_playback.GetFormat().avgBytesPerSec);
    m_services.m_view.SetSlider(m_playbackLength, 0, true);
    ShowFileLine(Format("%s opened", FileName(path)));
    UpdateButtons();
    return true;
}

void CAudoraController::ClosePlayer() {
    StopPlayback();
    m_playback.Close();
    // Only the player mode falls back to idle; recording mode is left for OnRecord to set.
    if (m_mode == kPlayer) m_mode = kIdle;
}

void CAudoraController::PlayFrom(unsigned position) {
    m_position = std::min(position, m_playbackLength);
    // The player works in milliseconds: position 5 of 20 seconds asks for 5000 to 20000; on
    // failure nothing changes and m_bPlaying stays false.
    if (!m_playback.Play(m_position * 1000, m_playbackLength * 1000)) return;
    m_bPlaying = true;
    m_services.m_view.StartClock();
}

void CAudoraController::StopPlayback() {
    if (!m_bPlaying) return;
    m_playback.Stop();
    m_bPlaying = false;
    m_services.m_view.StopClock();
}

void CAudoraController::OnPlay() {
    if (m_mode != kPlayer || m_bPlaying) return;
    // At the end, Play starts over from the beginning.
    if (m_position >= m_playbackLength) m_position = 0;
    PlayFrom(m_position);
    UpdateButtons();
}

void CAudoraController::OnStop() {
    if (m_mode == kRecording) {
        m_bAuto = false;  // the user stopped a timed recording early
        StopRecording(false);
    } else if (m_bPlaying) {
        StopPlayback();
        UpdateButtons();
    }
}

void CAudoraController::OnSeekStart() {
    // Both ends go through the slider path as a released drag, so a playing file continues from
    // there.
    OnSliderMoved(0, false);
}
void CAudoraController::OnSeekEnd() {
    OnSliderMoved(m_playbackLength, false);
}

void CAudoraController::OnSliderMoved(unsigned position, bool dragging) {
    if (m_mode != kPlayer) return;
    // While dragging only the position and slider move; on release a playing file is restarted
    // from the new position.
    m_position = std::min(position, m_playbackLength);
    m_services.m_view.SetSlider(m_playbackLength, m_position, true);
    if (m_bPlaying && !dragging) {
        m_playback.Stop();
        PlayFrom(m_position);
    }
    UpdateButtons();
}

void CAudoraController::OnOpen() {
    if (m_mode == kRecording || m_bPlaying) return;
    // The dialog starts in the folder of the most recent file, else in the record folder.
    const std::string dir = m_recent.empty()
                                ? HostRecordDir()
                                : fs::path(platform::paths::ToHost(m_recent.front())).parent_path().string();
    HoldButtons();
    const auto path = m_services.m_view.AskOpenPath(dir);
    ReleaseButtons();
    // If the program ended while the dialog was open, nothing is opened.
    if (path && !m_bExited) {
        if (OpenInPlayer(*path)) {
            AddRecentFile(m_recent, platform::paths::FromHost(*path));
            m_services.m_view.SetRecentFiles(m_recent);
        }
    }
}

void CAudoraController::OnRecentFile(size_t index) {
    if (m_mode == kRecording || index >= m_recent.size()) return;
    // Copied because both AddRecentFile and erase change the vector it comes from.
    const std::string stored = m_recent[index];
    if (OpenInPlayer(platform::paths::ToHost(stored))) {
        // A file that opens moves to the front of the list.
        AddRecentFile(m_recent, stored);
    } else {
        // An entry that no longer opens is dropped from the list.
        m_recent.erase(m_recent.begin() + static_cast<long>(index));
    }
    m_services.m_view.SetRecentFiles(m_recent);
}

bool CAudoraController::OnCommand(unsigned command) {
    // Only kMaxRecentFiles numbers from kRecentFileCommand belong to the list: kRecentFileCommand
    // + 2 opens the third entry.
    if (command < kRecentFileCommand || command >= kRecentFileCommand + kMaxRecentFiles) return false;
    OnRecentFile(command - kRecentFileCommand);
    return true;
}

bool CAudoraController::RequestExit() {
    if (m_bExited) return true;
    if (m_mode == kRecording) {
        // Answering anything but Yes keeps recording; the return then only reports whether the
        // program ended anyway while the box was up.
        if (Box("Do you want to stop recording?", platform::MB_YESNO | platform::MB_ICONQUESTION) !=
            platform::IDYES)
            return m_bExited;
        if (m_bExited) return true;  // ended while the box was up
        StopRecording(false);
        // StopRecording exits on its own when a timed recording has reached its duration.
        if (m_bExited) return true;
    } else if (m_bPlaying) {
        if (Box("Do you want to stop playing?", platform::MB_YESNO | platform::MB_ICONQUESTION) !=
            platform::IDYES)
            return false;
        StopPlayback();
    }
    Exit();
    return true;
}

void CAudoraController::Terminate() {
    if (m_bExited) return;
    std::string kept;
    if (m_mode == kRecording) {
        // Nobody is asked: the recording is kept under its automatic name.
        m_record.Stop();
        m_services.m_view.StopClock();
        m_mode = kIdle;
        if (m_record.Keep(m_recordingPath)) kept = m_recordingPath;
    } else if (m_record.IsPending() && m_record.Keep(m_record.GetPath())) {
        kept = m_record.GetPath();  // the Save dialog may be up: the recording stays where it is
    }
    if (!kept.empty()) WriteLastRecordFile(platform::paths::FromHost(kept));
    StopPlayback();
    Exit();
}

void CAudoraController::Exit() {
    // Every later call returns here, including the nested calls from StopRecording, Terminate and
    // RequestExit.
    if (m_bExited) return;
    m_bExited = true;
    // The record format is written on every exit, so a format set at run time is the next start's
    // default.
    WriteRecordFormat(m_recordFormat);
    ClosePlayer();
    // A timed recording stays even when it was not saved.
    if (m_bAuto && m_record.IsPending()) m_record.Keep(m_record.GetPath());
    // Closed only after a pending timed recording was kept.
    m_record.Close();
    WriteRecentFiles(m_recent);
    m_services.m_view.StopClock();
    m_services.m_view.Quit();
}

std::intptr_t CAudoraController::OnBusMessage(unsigned msg, std::uintptr_t wParam, std::intptr_t lParam) {
    switch (msg) {
        case kMsgRecordFor:
            // A recording that waits for its save (the Save dialog may be up) is not
            // thrown away for a new one.
            if (m_mode == kRecording || m_record.IsPending() || m_bExited) return 0;
            // The seconds come in wParam; the reply is 1 when a recording was attempted and 0 when
            // it was refused.
            m_duration = static_cast<unsigned>(wParam);
            OnRecord();
            return 1;
        case kMsgPlay:
            OnPlay();
            return 1;
        case kMsgStop:
            OnStop();
            return 1;
        case kMsgSetFormat: {
            // lParam packs the bits into its second byte and the channels into its low byte:
            // 0x1002 gives 16 bits and 2 channels.
            const auto format = platform::audio::MakePcmFormat(static_cast<uint32_t>(wParam),
                                                               static_cast<uint16_t>((lParam >> 8) & 0xFF),
                                                               static_cast<uint16_t>(lParam & 0xFF));
            // Checked here as well, so a refused format answers 0 to the sender instead of being
            // dropped silently by SetRecordFormat.
            if (!platform::audio::IsUsablePcm(format) || m_mode == kRecording) return 0;
            SetRecordFormat(format);
            return 1;
        }
        case kMsgExit:
            return RequestExit() ? 1 : 0;
        default:
            return 0;
    }
}

std::vector<std::string> CAudoraController::PropertiesText() const {
    // With no file open the page shows the record format with zero length and size.
    const bool file = m_playback.IsOpen();
    const WaveFormat& f = file ? m_playback.GetFormat() : m_recordFormat;
    const uint64_t size = file ? m_playback.GetDataSize() : 0;
    const unsigned seconds = file ? PlaybackSeconds(size, f.avgBytesPerSec) : 0;
    char length[32], bytes[48], format[96];
    // 3725 seconds prints as 01:02:05.
    std::snprintf(length, sizeof length, "%02u:%02u:%02u", seconds / 3600, seconds / 60 % 60, seconds % 60);
    std::snprintf(bytes, sizeof bytes, "%llu %s", static_cast<unsigned long long>(size), "Bytes");
    // Any channel count other than 1 is shown as Stereo.
    std::snprintf(format, sizeof format, "PCM %d Hz, %d Bit, %s", static_cast<int>(f.samplesPerSec),
                  static_cast<int>(f.bitsPerSample), f.channels == 1 ? "Mono" : "Stereo");
    return {length, bytes, format};
}

}  // namespace audora
