// The recording engine: a wave-in device with four one-second buffers and a worker
// thread that appends each filled buffer to the WAV file being recorded.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/wave_in.h"
#include "soundrec/log/program_log.h"
#include "soundrec/wave/wave_file.h"

namespace audora {

class CWaveRecord : private platform::audio::IWaveInSink {
public:
    static constexpr size_t kBufferCount = 4;
    // Shows an error to the user (an error box in the program).
    using ErrorBox = std::function<void(const std::string&)>;

    CWaveRecord(platform::audio::IWaveIn& waveIn, IProgramLog* log, ErrorBox errorBox = {});
    ~CWaveRecord() override { Close(); }
    CWaveRecord(const CWaveRecord&) = delete;
    CWaveRecord& operator=(const CWaveRecord&) = delete;

    bool Open(const WaveFormat& format);
    // byteLimit: the most sample bytes the file takes (a timed recording); 0 for no limit.
    bool Record(const std::string& path, uint64_t byteLimit = 0);
    // The sound the device holds when it stops is written too. untilLimit: a timed
    // recording whose time is up first waits briefly for the device to deliver the rest
    // of its limit, so the file holds the whole time asked for.
    void Stop(bool untilLimit = false);
    bool Keep(const std::string& destination);
    void Discard();
    void Close();

    bool IsRecording() const { return m_bRecording; }
    bool IsPending() const { return m_bPending; }
    bool IsDeviceClosed() const { return m_bDeviceClosed; }
    // The file took no more sound (size limit or a failed write); the caller stops.
    bool HasFileStopped() const { return m_bFileStopped; }
    const std::string& GetPath() const { return m_szPath; }
    const WaveFormat& GetFormat() const { return m_wfx; }
    // Sample bytes appended to the current file.
    uint64_t BytesWritten() const { return m_bytesWritten; }

private:
    enum class Notice { Opened, Closed, Data };
    struct Message {
        Notice notice;
        platform::audio::WaveHeader* header;
    };

    void OnWaveInOpen() override { Post({Notice::Opened, nullptr}); }
    void OnWaveInClose() override { Post({Notice::Closed, nullptr}); }
    void OnWaveInData(platform::audio::WaveHeader* header) override { Post({Notice::Data, header}); }
    void Post(const Message& message);
    void WorkerThread();
    // Returns false when the thread must end.
    bool HandleData(platform::audio::WaveHeader* header);
    void LogDevice(const char* step, int error);
    void Log(const std::string& text);
    bool MoveFile(const std::string& from, const std::string& to);
    void WaitForBuffers();

    platform::audio::IWaveIn& m_waveIn;
    IProgramLog* m_log;
    ErrorBox m_errorBox;

    std::unique_ptr<platform::audio::IWaveInDevice> m_hWaveIn;
    WaveFormat m_wfx;
    std::array<std::vector<uint8_t>, kBufferCount> m_bufferData;
    std::array<platform::audio::WaveHeader, kBufferCount> m_waveHdr{};
    std::unique_ptr<CWaveFile> m_pWaveFile;
    std::string m_szPath;
    bool m_bDeleteOnDiscard = true;
    std::atomic<bool> m_bDeviceClosed = true;
    std::atomic<bool> m_bRecording = false;
    bool m_bPending = false;
    std::atomic<bool> m_bFileStopped = false;
    std::atomic<uint64_t> m_bytesWritten = 0;
    uint64_t m_byteLimit = 0;
    // Stop has begun: buffers the device hands back are written but not queued again.
    bool m_bStopping = false;

    // Guards the file and which buffers the device holds; the worker writes under it.
    std::mutex m_fileMutex;
    std::condition_variable m_buffersBack;
    std::array<bool, kBufferCount> m_inDevice{};
    bool m_workerEnded = false;

    // The worker's message queue: fixed size, so notices never allocate.
    std::mutex m_queueMutex;
    std::condition_variable m_queueSignal;
    std::array<Message, 32> m_queue{};
    size_t m_queueHead = 0;
    size_t m_queueCount = 0;
    bool m_exit = false;
    std::thread m_thread;
};

}  // namespace audora
