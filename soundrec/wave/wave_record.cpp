/*
 * Records sound from a wave-in device into WAVE files written by CWaveFile. Open checks the device
 * and format, starts a worker thread, opens the device with this object, and prepares and queues
 * buffers that each hold one second of sound. Post puts messages in a fixed ring that the worker
 * drains; HandleData writes each returned buffer and hands it back to the device. Record creates a
 * file and starts the device, and Stop waits for the buffers, then closes the file, which Keep
 * moves to its destination and Discard deletes. m_queueMutex guards the ring and exit flag,
 * m_fileMutex the file, the flags and m_inDevice, with m_buffersBack waking anyone waiting on
 * buffer returns.
 */
#include "soundrec/wave/wave_record.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>

namespace audora {

namespace fs = std::filesystem;
using namespace platform::audio;

namespace {

// How long Stop waits for the worker to see the buffers the device handed back.
constexpr auto kBufferReturnWait = std::chrono::seconds(2);
// How long a timed recording whose time is up waits for its last sound.
constexpr auto kLimitWait = std::chrono::milliseconds(500);

// If resolution fails, the path is returned as given, so the comparison falls back to the raw
// text.
std::string LongForm(const std::string& path) {
    std::error_code ec;
    const fs::path full = fs::weakly_canonical(fs::absolute(path, ec), ec);
    return ec ? path : full.string();
}

}  // namespace

CWaveRecord::CWaveRecord(IWaveIn& waveIn, IProgramLog* log, ErrorBox errorBox)
    : m_waveIn(waveIn), m_log(log), m_errorBox(std::move(errorBox)) {
    // 22050 Hz, 8-bit mono PCM until Open sets a format.
    m_wfx = MakePcmFormat(22050, 8, 1);
}

void CWaveRecord::Log(const std::string& text) {
    if (m_log) m_log->Write(text);
}

void CWaveRecord::LogDevice(const char* step, int error) {
    Log(FormatStepError("CWaveRecord", step, error, WaveErrorText(error)));
}

// Close first tears down any earlier device and worker; only device 0 is queried.
bool CWaveRecord::Open(const WaveFormat& format) {
    m_wfx = format;
    Close();
    if (m_waveIn.DeviceCount() == 0) {
        Log("No wave-in device found!!");
        return false;
    }
    WaveInCaps caps;
    if (int r = m_waveIn.GetDevCaps(0, caps)) {
        LogDevice("Open - waveInGetDevCaps", r);
        return false;
    }
    if (int r = m_waveIn.QueryFormat(m_wfx)) {
        LogDevice("Open - WAVE_FORMAT_QUERY", r);
        return false;
    }
    {
        // The exit flag is cleared before the worker starts, or the worker would return at once.
        std::lock_guard lock(m_queueMutex);
        m_exit = false;
        m_queueCount = 0;
    }
    m_workerEnded = false;
    try {
        m_thread = std::thread([this] { WorkerThread(); });
    } catch (const std::system_error&) {
        Log("Failed to create record thread!!");
        return false;
    }
    // Close here also stops and joins the worker just started.
    if (int r = m_waveIn.Open(m_wfx, *this, m_hWaveIn)) {
        LogDevice("Open - waveInOpen", r);
        Close();
        return false;
    }
    m_bDeviceClosed = false;
    // The device fills nothing before Start, so the worker cannot see these buffers yet.
    for (size_t i = 0; i < kBufferCount; ++i) {
        m_bufferData[i].assign(m_wfx.avgBytesPerSec, 0);
        m_waveHdr[i] = WaveHeader{m_bufferData[i].data(), m_wfx.avgBytesPerSec};
        if (int r = m_hWaveIn->PrepareHeader(m_waveHdr[i])) {
            LogDevice("Open - waveInPrepareHeader", r);
            Close();
            return false;
        }
        if (int r = m_hWaveIn->AddBuffer(m_waveHdr[i])) {
            LogDevice("Open - waveInAddBuffer", r);
            Close();
            return false;
        }
        // Taken under m_fileMutex because HandleData reads and clears these flags.
        std::lock_guard lock(m_fileMutex);
        m_inDevice[i] = true;
    }
    return true;
}

// Needs an open device. Discard first drops any previous file that was not kept. A byteLimit of 0
// means no limit.
bool CWaveRecord::Record(const std::string& path, uint64_t byteLimit) {
    if (!m_hWaveIn) return false;
    Discard();
    auto file = std::make_unique<CWaveFile>(m_log);
    if (file->Open(path.c_str(), &m_wfx, CWaveFile::kModeWrite) != kWaveFileOk) {
        Log("SaveFile - Open file failed!!");
        return false;
    }
    {
        std::lock_guard lock(m_fileMutex);
        // The file is published under the lock the worker writes with.
        m_pWaveFile = std::move(file);
        m_szPath = path;
        m_bDeleteOnDiscard = true;
        m_bFileStopped = false;
        m_bytesWritten = 0;
        m_byteLimit = byteLimit;
        m_bStopping = false;
        // Buffers handed back by the last stop go back to the device, so a second
        // recording in the same session records sound too.
        for (size_t i = 0; i < kBufferCount; ++i) {
            // Buffers still in the device, or never prepared, are skipped.
            if (m_inDevice[i] || !m_waveHdr[i].prepared) continue;
            if (int r = m_hWaveIn->AddBuffer(m_waveHdr[i])) {
                LogDevice("Record - waveInAddBuffer", r);
                continue;
            }
            m_inDevice[i] = true;
        }
        m_bRecording = true;
    }
    if (int r = m_hWaveIn->Start()) {
        LogDevice("Record - waveInStart", r);
        {
            std::lock_guard lock(m_fileMutex);
            m_bRecording = false;
        }
        // Marking the recording pending lets the next Discard delete the new file.
        m_bPending = true;
        Discard();
        return false;
    }
    m_bPending = false;
    return true;
}

// m_bPending marks a recording waiting for Keep or Discard. With untilLimit, a limited recording
// waits up to half a second for the limit to be reached, the file to stop, or the worker to end.
void CWaveRecord::Stop(bool untilLimit) {
    m_bPending = true;
    {
        std::unique_lock lock(m_fileMutex);
        if (untilLimit && m_bRecording && m_byteLimit > 0) {
            m_buffersBack.wait_for(lock, kLimitWait, [this] {
                return m_workerEnded || m_bFileStopped || m_bytesWritten >= m_byteLimit;
            });
        }
        // From here the buffers the device hands back are written, not queued again.
        m_bStopping = true;
    }
    // Reset hands the queued buffers back, and WaitForBuffers waits up to two seconds for
    // HandleData to see them.
    if (m_hWaveIn) {
        if (int r = m_hWaveIn->Stop()) LogDevice("Stop - waveInStop", r);
        if (int r = m_hWaveIn->Reset()) LogDevice("Stop - waveInReset", r);
        WaitForBuffers();
    }
    std::lock_guard lock(m_fileMutex);
    // Once the flag is clear under the lock the worker writes nothing more.
    m_bRecording = false;
    m_bStopping = false;
    // The file object is kept, so Keep or Discard can still act on its path.
    if (m_pWaveFile) m_pWaveFile->Close();
}

// The predicate is rechecked on each notify from HandleData and ends when no buffer is marked as
// in the device, when the worker has ended, or at the timeout.
void CWaveRecord::WaitForBuffers() {
    std::unique_lock lock(m_fileMutex);
    m_buffersBack.wait_for(lock, kBufferReturnWait, [this] {
        if (m_workerEnded) return true;
        for (bool held : m_inDevice)
            if (held) return false;
        return true;
    });
}

// Returns false unless a recording is running or pending; closing a file that Stop already closed
// does nothing.
bool CWaveRecord::Keep(const std::string& destination) {
    if (!m_bPending && !m_bRecording) return false;
    if (m_bRecording) Stop();
    {
        std::lock_guard lock(m_fileMutex);
        if (m_pWaveFile) m_pWaveFile->Close();
    }
    // The same file under another spelling ("./", links) stays where it is.
    std::error_code ec;
    // For example "./a.wav" and "a.wav" match; equivalent fails, and returns false, when the
    // destination does not exist.
    if (LongForm(destination) == LongForm(m_szPath) || fs::equivalent(destination, m_szPath, ec)) {
        m_bDeleteOnDiscard = false;
        m_bPending = false;
        return true;
    }
    // After a failed move the file stays pending at its old path, so Discard can still delete it.
    if (!MoveFile(m_szPath, destination)) return false;
    m_szPath = destination;
    m_bDeleteOnDiscard = false;
    m_bPending = false;
    return true;
}

// Replaces the destination only once the recording is fully there: a rename on the
// same file system, otherwise a copy beside the destination renamed over it.
bool CWaveRecord::MoveFile(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec == std::errc::cross_device_link) {
        const fs::path temp = fs::path(to).concat(".part");
        fs::copy_file(from, temp, fs::copy_options::overwrite_existing, ec);
        if (!ec) fs::rename(temp, to, ec);
        if (ec) {
            std::error_code ignored;
            fs::remove(temp, ignored);
        } else {
            fs::remove(from, ec);
            ec.clear();  // the recording is safe at its destination
        }
    }
    if (!ec) return true;
    const std::string message = ec.message();
    char line[512];
    // The message is cut to fit 511 characters.
    std::snprintf(line, sizeof line, "%s : %s", "SaveFile", message.c_str());
    Log(line);
    if (m_errorBox) m_errorBox(message);
    return false;
}

// Deletes the file only while m_bDeleteOnDiscard is set, so a kept file survives; the path and
// pending flag are always cleared.
void CWaveRecord::Discard() {
    {
        std::lock_guard lock(m_fileMutex);
        if (m_pWaveFile) m_pWaveFile->Close();
        m_pWaveFile.reset();
    }
    if (!m_szPath.empty() && m_bDeleteOnDiscard) {
        std::error_code ec;
        fs::remove(m_szPath, ec);
    }
    m_szPath.clear();
    m_bPending = false;
}

void CWaveRecord::Close() {
    if (m_bRecording) Stop();
    if (m_bPending) Discard();
    {
        std::lock_guard lock(m_queueMutex);
        m_exit = true;
    }
    m_queueSignal.notify_all();
    // The worker is joined before the buffers are unprepared and freed, so HandleData cannot touch
    // them afterwards.
    if (m_thread.joinable()) m_thread.join();
    if (m_hWaveIn) {
        // Reset hands back every buffer before they are unprepared and freed.
        m_hWaveIn->Reset();
        for (size_t i = 0; i < kBufferCount; ++i) {
            if (!m_waveHdr[i].prepared) continue;
            if (int r = m_hWaveIn->UnprepareHeader(m_waveHdr[i]))
                LogDevice("Close - waveInUnprepareHeader", r);
        }
        if (int r = m_hWaveIn->Close()) LogDevice("Close - waveInClose", r);
        m_hWaveIn.reset();
    }
    std::lock_guard lock(m_fileMutex);
    m_inDevice = {};
    m_waveHdr = {};
    for (auto& data : m_bufferData) data = {};
    m_bDeviceClosed = true;
}

// A message is dropped when the ring is full.
void CWaveRecord::Post(const Message& message) {
    {
        std::lock_guard lock(m_queueMutex);
        // The device holds at most four buffers, so the queue never fills.
        if (m_queueCount == m_queue.size()) return;
        // The free slot follows the head: with a ring of 8, head 6 and count 3, the message goes
        // in slot 1.
        m_queue[(m_queueHead + m_queueCount) % m_queue.size()] = message;
        ++m_queueCount;
    }
    m_queueSignal.notify_one();
}

void CWaveRecord::WorkerThread() {
    while (true) {
        Message message;
        {
            std::unique_lock lock(m_queueMutex);
            m_queueSignal.wait(lock, [this] { return m_exit || m_queueCount > 0; });
            // Exit wins over queued messages, which are then left unread.
            if (m_exit) return;
            message = m_queue[m_queueHead];
            m_queueHead = (m_queueHead + 1) % m_queue.size();
            --m_queueCount;
        }
        switch (message.notice) {
            case Notice::Opened:
                m_bDeviceClosed = false;
                break;
            case Notice::Closed:
                m_bDeviceClosed = true;
                break;
            case Notice::Data:
                // A failed hand-back ends the worker; m_workerEnded releases Stop and
                // WaitForBuffers.
                if (!HandleData(message.header)) {
                    std::lock_guard lock(m_fileMutex);
                    m_workerEnded = true;
                    m_buffersBack.notify_all();
                    return;
                }
                break;
        }
    }
}

// Headers that are not ours are ignored; ours are marked as returned. Audio is written only while
// recording with an open, unstopped file, and a buffer goes back to the device only after a good
// write while not stopping.
bool CWaveRecord::HandleData(WaveHeader* header) {
    std::lock_guard lock(m_fileMutex);
    size_t index = kBufferCount;
    for (size_t i = 0; i < kBufferCount; ++i)
        if (header == &m_waveHdr[i]) index = i;
    if (index == kBufferCount) return true;  // not one of ours
    m_inDevice[index] = false;
    bool keepRunning = true;
    if (m_bRecording && m_hWaveIn && header->bytesRecorded > 0 && m_pWaveFile && !m_bFileStopped) {
        uint32_t bytes = header->bytesRecorded;
        // Clips to what the limit leaves: with limit 1000, 900 written and 500 recorded, only 100
        // bytes are written.
        if (m_byteLimit > 0) bytes = static_cast<uint32_t>(std::min<uint64_t>(bytes, m_byteLimit - m_bytesWritten));
        uint32_t written = 0;
        const int status = bytes > 0 ? m_pWaveFile->Write(bytes, header->data, &written) : kWaveFileOk;
        m_bytesWritten += written;
        if (status != kWaveFileOk) {
            // Full disk or size limit: the file keeps what it has, the caller stops.
            m_bFileStopped = true;
        } else if (!m_bStopping) {  // a stopping device keeps no buffer; Record queues them again
            if (int r = m_hWaveIn->AddBuffer(*header)) {
                LogDevice("WaveInThread - waveInAddBuffer", r);
                // If the device refuses the buffer, the worker ends.
                keepRunning = false;
            } else {
                m_inDevice[index] = true;
            }
        }
    }
    // Every return wakes Stop and WaitForBuffers to recheck their conditions.
    m_buffersBack.notify_all();
    return keepRunning;
}

}  // namespace audora
