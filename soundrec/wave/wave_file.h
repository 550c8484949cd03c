// RIFF WAVE files: "fmt ", "fact" and "data" chunks written for recordings, and any
// RIFF/WAVE file with a "fmt " chunk and a "data" chunk read for playback.
// Every size read from a file is checked against the file before it is used.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/wave_format.h"
#include "soundrec/log/program_log.h"

namespace audora {

using platform::audio::WaveFormat;

enum WaveFileStatus : int { kWaveFileOk = 0, kWaveFileFailed = -1, kWaveFileInvalidArg = -2 };

class CWaveFile {
public:
    enum Mode : int { kModeRead = 1, kModeWrite = 2 };
    // The most sample bytes a file can hold with its sizes in 32-bit fields.
    static constexpr uint64_t kMaxRiffSize = 0xFFFFFFFFu;

    explicit CWaveFile(IProgramLog* log = nullptr) : m_log(log) {}
    ~CWaveFile() { Close(); }
    CWaveFile(const CWaveFile&) = delete;
    CWaveFile& operator=(const CWaveFile&) = delete;

    // Read mode ignores format; write mode requires it and creates a new file (an
    // existing one is never replaced).
    int Open(const char* path, const WaveFormat* format, int mode);
    // Appends sample bytes; a block that would carry the file past its 32-bit sizes is
    // refused whole (see IsFull), as is anything after a failed write. The header's sizes
    // follow every flush, and a write flushes when they are a quarter second old.
    int Write(uint32_t bytes, const uint8_t* data, uint32_t* written);
    // Write mode: completes the header. After a failed write the file keeps the whole
    // sample frames that reached the disk.
    int Close();

    uint64_t GetDataSize() const { return m_dataSize; }
    const WaveFormat* GetFormat() const { return m_haveFormat ? &m_format : nullptr; }
    // Read mode: file offset of the first sample byte.
    uint64_t GetDataOffset() const { return m_dataOffset; }
    bool IsOpen() const { return m_fd >= 0; }
    // Write mode: the file reached its size limit or the disk refused a write.
    bool IsFull() const { return m_full; }
    bool WriteFailed() const { return m_writeFailed; }
    // Lowers the size limit, so tests reach it without writing gigabytes.
    void SetMaxRiffSizeForTest(uint64_t limit) { m_maxRiffSize = limit; }

private:
    int OpenRead(const char* path);
    int OpenWrite(const char* path, const WaveFormat& format);
    int ReadHeader(uint64_t fileSize);
    bool ReadAt(uint64_t offset, void* out, size_t bytes);
    bool WriteAll(const void* data, size_t bytes, size_t* done = nullptr);
    bool WriteAt(uint64_t offset, const void* data, size_t bytes);
    bool PutSize(uint64_t offset, uint32_t value);
    bool SyncSizes();
    bool Flush();
    int FinishWrite();
    int Fail(const char* step, const std::string& text, int error = 0);
    void CloseHandle();

    IProgramLog* m_log;
    int m_fd = -1;
    int m_mode = 0;
    std::string m_path;
    WaveFormat m_format;
    uint64_t m_dataOffset = 0;  // start of the sample bytes
    uint64_t m_factOffset = 0;  // the "fact" value
    uint32_t m_dataSize = 0;    // read: chunk size; write: sample bytes taken
    uint64_t m_onDisk = 0;      // write: sample bytes that reached the file
    uint64_t m_maxRiffSize = kMaxRiffSize;
    std::vector<uint8_t> m_buffer;  // write buffer, allocated once per file
    size_t m_buffered = 0;
    std::chrono::steady_clock::time_point m_lastSizeSync;
    bool m_haveFormat = false;
    bool m_full = false;
    bool m_writeFailed = false;
};

}  // namespace audora
