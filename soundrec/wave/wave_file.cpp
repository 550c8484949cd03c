/*
 * Reads and writes RIFF WAVE files through a POSIX file descriptor. Open resets the per-file
 * state, then either OpenRead checks for a regular file and ReadHeader walks its chunks, or
 * OpenWrite creates a new file and writes a header whose sizes start at zero. Write copies samples
 * into a 64 KiB buffer. Flush writes that buffer out, and SyncSizes then patches the data and RIFF
 * sizes to cover the whole frames on disk. Close runs FinishWrite, which pads, trims after a
 * failure and writes the final sizes. Every failure goes through Fail to the optional log.
 */
#include "soundrec/wave/wave_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>

namespace audora {
namespace {

// Write flushes whenever the buffer is full, so at most this many sample bytes wait in memory.
constexpr size_t kWriteBufferBytes = 64 * 1024;
// Written as the "fact" value while a recording is open; FinishWrite overwrites it with 0.
constexpr uint32_t kFactOpen = 0xFFFFFFFFu;
// A write that finds the sizes older than this flushes and brings them up to date, so a
// killed recorder leaves a file readable up to about its last second.
constexpr auto kSizeSyncInterval = std::chrono::milliseconds(250);

// Little-endian read: the bytes 0x34, 0x12 give 0x1234.
uint16_t Le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
// Appends low byte first, matching Le16.
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Tags are exactly four characters; no terminator is copied or compared.
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}
bool IsTag(const uint8_t* p, const char* tag) {
    return std::memcmp(p, tag, 4) == 0;
}

// The message for a failed open for reading, by the system's error.
const char* OpenErrorText(int error, const char* path) {
    switch (error) {
        // Splits a missing file from a missing directory: for "a/b.wav" where "a" is not a
        // directory, the directory message is returned; an is_directory error also counts as not a
        // directory.
        case ENOENT: {
            std::error_code ec;
            const auto parent = std::filesystem::path(path).parent_path();
            if (!parent.empty() && !std::filesystem::is_directory(parent, ec))
                return "CWaveFile::Open: The directory name is incorrect.";
            return "CWaveFile::Open: File not found.";
        }
        case ENOTDIR:
            return "CWaveFile::Open: The directory name is incorrect.";
        case ENOMEM:
            return "CWaveFile::Open: Out of memory.";
        case EACCES:
        case EPERM:
        case EROFS:
            return "CWaveFile::Open: The file is protected and cannot be opened.";
        case EBUSY:
        case ETXTBSY:
            return "CWaveFile::Open: The file is being used by another application and is unavailable.";
        case ENETDOWN:
        case ENETUNREACH:
        case EHOSTUNREACH:
        case ETIMEDOUT:
            return "CWaveFile::Open: The network is not responding to the request to open a remote file.";
        case EMFILE:
        case ENFILE:
            return "CWaveFile::Open: The number of files simultaneously open is at a maximum level. The "
                   "system has "
                   "run out of available file handles.";
        case EISDIR:
        case EINVAL:
            return "CWaveFile::Open: Invalid file.";
        case EIO:
            return "CWaveFile::Open: Cannot read file.";
        default:
            return "CWaveFile::Open: Cannot open file.";
    }
}

}  // namespace

// Returns kWaveFileFailed so that callers can write "return Fail(...)".
int CWaveFile::Fail(const char* step, const std::string& text, int error) {
    if (m_log) m_log->Write(FormatStepError("CWaveFile", step, error, text));
    return kWaveFileFailed;
}

// Drops the descriptor and buffer without touching the header; only the failed-open paths use it.
void CWaveFile::CloseHandle() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_mode = 0;
    m_buffer = {};
    m_buffered = 0;
}

// Close finishes any file already open before the state is reset, so a failed open leaves
// GetFormat null and the sizes zero. A null path, write mode without a format, or an unknown mode
// gives kWaveFileInvalidArg.
int CWaveFile::Open(const char* path, const WaveFormat* format, int mode) {
    Close();
    m_dataSize = 0;
    m_dataOffset = 0;
    m_onDisk = 0;
    m_full = false;
    m_writeFailed = false;
    m_haveFormat = false;
    if (path == nullptr || (mode == kModeWrite && format == nullptr)) return kWaveFileInvalidArg;
    if (mode == kModeRead) return OpenRead(path);
    if (mode == kModeWrite) return OpenWrite(path, *format);
    return kWaveFileInvalidArg;
}

int CWaveFile::OpenRead(const char* path) {
    m_fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (m_fd < 0) {
        const int error = errno;
        // errno is saved before the log call can change it.
        if (m_log) m_log->Write(OpenErrorText(error, path));
        return kWaveFileFailed;
    }
    struct stat st {};
    // Directories, devices and pipes are reported as an invalid file.
    if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        CloseHandle();
        if (m_log) m_log->Write(OpenErrorText(EINVAL, path));
        return kWaveFileFailed;
    }
    m_mode = kModeRead;
    m_path = path;
    // The real file size lets ReadHeader clamp every size the header claims.
    const int status = ReadHeader(static_cast<uint64_t>(st.st_size));
    if (status != kWaveFileOk) CloseHandle();
    return status;
}

// pread leaves the file position alone; a short read, such as one past the end, counts as failure.
bool CWaveFile::ReadAt(uint64_t offset, void* out, size_t bytes) {
    return ::pread(m_fd, out, bytes, static_cast<off_t>(offset)) == static_cast<ssize_t>(bytes);
}

int CWaveFile::ReadHeader(uint64_t fileSize) {
    uint8_t riff[12];
    if (!ReadAt(0, riff, sizeof riff)) return Fail("mmioDescend", "the file is shorter than a RIFF header");
    if (!IsTag(riff, "RIFF") || !IsTag(riff + 8, "WAVE")) return Fail("mmioFOURCC", "not a RIFF/WAVE file");
    // A form that claims more than the file holds ends with the file.
    const uint64_t formEnd = std::min<uint64_t>(8 + uint64_t{Le32(riff + 4)}, fileSize);

    bool haveFormat = false;
    bool haveData = false;
    bool dataCut = false;
    uint64_t pos = 12;
    // Stops once both chunks are found or less than a chunk header is left; only the first "fmt "
    // and the first "data" are used, later ones are skipped.
    while (pos + 8 <= formEnd && !(haveFormat && haveData)) {
        uint8_t head[8];
        if (!ReadAt(pos, head, sizeof head)) return Fail("mmioDescend", "cannot read a chunk header", errno);
        // Widened to 64 bits, so body + size cannot wrap.
        const uint64_t size = Le32(head + 4);
        const uint64_t body = pos + 8;
        if (IsTag(head, "fmt ") && !haveFormat) {
            if (size < 16) return Fail("PCMWAVEFORMAT", "the format chunk is shorter than 16 bytes");
            if (body + size > formEnd)
                return Fail("mmioRead", "the format chunk runs past the end of the file");
            uint8_t f[18] = {};
            // Reads 18 bytes when the chunk holds the extra-size field, otherwise 16, leaving
            // f[16] and f[17] zero.
            if (!ReadAt(body, f, size >= 18 ? 18 : 16))
                return Fail("mmioRead", "cannot read the format", errno);
            m_format = WaveFormat{};
            m_format.formatTag = Le16(f);
            m_format.channels = Le16(f + 2);
            m_format.samplesPerSec = Le32(f + 4);
            m_format.avgBytesPerSec = Le32(f + 8);
            m_format.blockAlign = Le16(f + 12);
            m_format.bitsPerSample = Le16(f + 14);
            // PCM carries no extra bytes whatever the chunk says.
            if (m_format.formatTag != platform::audio::kWaveFormatPcm && size >= 18) {
                const uint16_t extra = Le16(f + 16);
                // A chunk of 20 bytes that claims 4 extra bytes needs 22, so it fails.
                if (18 + uint64_t{extra} > size)
                    return Fail("mmioRead", "the format's extra size runs past its chunk");
                m_format.extra.resize(extra);
                if (extra > 0 && !ReadAt(body + 18, m_format.extra.data(), extra))
                    return Fail("mmioRead", "cannot read the format's extra bytes", errno);
            }
            haveFormat = true;
        } else if (IsTag(head, "data") && !haveData) {
            m_dataOffset = body;
            // A data chunk cut short (a copy that broke off) keeps what the file holds.
            m_dataSize = static_cast<uint32_t>(std::min<uint64_t>(size, formEnd - std::min(body, formEnd)));
            dataCut = m_dataSize < size;
            haveData = true;
        }
        // Chunks are padded to even sizes: a 5-byte chunk at pos 12 moves pos to 26.
        pos = body + size + (size & 1);
    }
    if (!haveFormat) return Fail("mmioDescend", "no format chunk");
    if (!haveData) return Fail("mmioDescend", "no data chunk");
    // A recording that broke off mid-frame plays its whole frames.
    if (dataCut && m_format.blockAlign > 1) m_dataSize -= m_dataSize % m_format.blockAlign;
    m_haveFormat = true;
    return kWaveFileOk;
}

// PCM gets a 16-byte format chunk. Other tags get 18 bytes plus their extra bytes, whose count
// must fit the 16-bit field.
int CWaveFile::OpenWrite(const char* path, const WaveFormat& format) {
    const bool pcm = format.formatTag == platform::audio::kWaveFormatPcm;
    if (!pcm && format.extra.size() > 0xFFFF) return kWaveFileInvalidArg;
    // A recording never replaces an existing file; the caller picks a free name.
    m_fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (m_fd < 0) return Fail("mmioOpen", std::strerror(errno), errno);
    m_mode = kModeWrite;
    m_path = path;
    m_format = format;
    // Clearing extra keeps m_format equal to what is on disk.
    if (pcm) m_format.extra.clear();

    std::vector<uint8_t> head;
    PutTag(head, "RIFF");
    Put32(head, 0);  // kept up to date as the samples reach the disk
    PutTag(head, "WAVE");
    PutTag(head, "fmt ");
    // For PCM the header is 12 + 24 + 12 + 8 = 56 bytes, so m_factOffset is 44 and m_dataOffset is
    // 56.
    Put32(head, pcm ? 16 : static_cast<uint32_t>(18 + m_format.extra.size()));
    Put16(head, m_format.formatTag);
    Put16(head, m_format.channels);
    Put32(head, m_format.samplesPerSec);
    Put32(head, m_format.avgBytesPerSec);
    Put16(head, m_format.blockAlign);
    Put16(head, m_format.bitsPerSample);
    if (!pcm) {
        Put16(head, static_cast<uint16_t>(m_format.extra.size()));
        head.insert(head.end(), m_format.extra.begin(), m_format.extra.end());
        // The header length is even before the format body, so an odd length here means an odd
        // chunk; a pad byte keeps "fact" on an even offset.
        if (head.size() & 1) head.push_back(0);
    }
    PutTag(head, "fact");
    Put32(head, 4);
    m_factOffset = head.size();
    Put32(head, kFactOpen);
    PutTag(head, "data");
    Put32(head, 0);
    // m_dataOffset - 4 is the data size field, and m_dataOffset - 8 is the header part counted in
    // the RIFF size.
    m_dataOffset = head.size();
    if (!WriteAll(head.data(), head.size())) {
        // errno is saved before CloseHandle calls close.
        const int error = errno;
        CloseHandle();
        return Fail("mmioCreateChunk", std::strerror(error), error);
    }
    m_buffer.resize(kWriteBufferBytes);
    m_haveFormat = true;
    m_lastSizeSync = std::chrono::steady_clock::now();
    return kWaveFileOk;
}

// Loops over partial writes and retries EINTR, stopping at an error or a zero-byte write; done
// reports the bytes that got through, even on failure.
bool CWaveFile::WriteAll(const void* data, size_t bytes, size_t* done) {
    const auto* p = static_cast<const uint8_t*>(data);
    size_t total = 0;
    while (total < bytes) {
        const ssize_t n = ::write(m_fd, p + total, bytes - total);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        total += static_cast<size_t>(n);
    }
    if (done) *done = total;
    return total == bytes;
}

// pwrite leaves the append position unchanged, so later buffered writes still go to the end.
bool CWaveFile::WriteAt(uint64_t offset, const void* data, size_t bytes) {
    return ::pwrite(m_fd, data, bytes, static_cast<off_t>(offset)) == static_cast<ssize_t>(bytes);
}

bool CWaveFile::PutSize(uint64_t offset, uint32_t value) {
    uint8_t field[4];
    for (int i = 0; i < 4; ++i) field[i] = static_cast<uint8_t>(value >> (8 * i));
    return WriteAt(offset, field, 4);
}

// The RIFF and data sizes of the whole frames on disk, so the file is readable as it
// stands if the program never reaches Close.
bool CWaveFile::SyncSizes() {
    // The clock is reset even when the size writes fail, so a failing disk is not retried on every
    // Write.
    m_lastSizeSync = std::chrono::steady_clock::now();
    const uint64_t align = m_format.blockAlign > 0 ? m_format.blockAlign : 1;
    // With blockAlign 4 and 1027 bytes on disk, the data size is 1024 and the RIFF size is 56 - 8
    // + 1024 = 1072 for a PCM header.
    const uint64_t data = m_onDisk / align * align;
    return PutSize(m_dataOffset - 4, static_cast<uint32_t>(data)) &&
           PutSize(4, static_cast<uint32_t>(m_dataOffset - 8 + data));
}

// Bytes that did reach the disk are counted even when the write fails, and the buffer is emptied
// either way. The sizes are synced in both cases, and errno is restored so callers report the
// write's error.
bool CWaveFile::Flush() {
    if (m_buffered == 0) return true;
    size_t done = 0;
    const bool ok = WriteAll(m_buffer.data(), m_buffered, &done);
    const int error = errno;
    m_onDisk += done;
    m_buffered = 0;
    const bool synced = SyncSizes();
    if (!ok) errno = error;
    return ok && synced;
}

// Needs write mode and non-null data and written. Once a write fails or the limit is hit, every
// later call is refused.
int CWaveFile::Write(uint32_t bytes, const uint8_t* data, uint32_t* written) {
    if (written) *written = 0;
    if (m_mode != kModeWrite || data == nullptr || written == nullptr) return kWaveFileInvalidArg;
    if (m_writeFailed || m_full) return kWaveFileFailed;
    // Example: a PCM header with 0 bytes taken and a 1001-byte block gives 48 + 1001 plus 1 pad
    // byte, so 1050 is checked against the limit and the whole block is refused if it is over.
    const uint64_t riffAfter = m_dataOffset - 8 + uint64_t{m_dataSize} + bytes;
    if (riffAfter + ((m_dataSize + bytes) & 1) > m_maxRiffSize) {
        m_full = true;
        return Fail("mmioWrite", "the file would pass its 4 GiB size limit");
    }
    uint32_t taken = 0;
    while (taken < bytes) {
        // A full buffer is flushed before copying more. On failure, the bytes copied so far are
        // reported as written.
        if (m_buffered == m_buffer.size() && !Flush()) {
            const int error = errno;
            m_writeFailed = true;
            m_dataSize += taken;
            *written = taken;
            return Fail("mmioAdvance", std::strerror(error), error);
        }
        const size_t n = std::min<size_t>(m_buffer.size() - m_buffered, bytes - taken);
        std::memcpy(m_buffer.data() + m_buffered, data + taken, n);
        m_buffered += n;
        taken += static_cast<uint32_t>(n);
    }
    m_dataSize += taken;
    *written = taken;
    // The block already counts as written here, even if this periodic flush fails.
    if (std::chrono::steady_clock::now() - m_lastSizeSync >= kSizeSyncInterval && !Flush()) {
        const int error = errno;
        m_writeFailed = true;
        return Fail("mmioAdvance", std::strerror(error), error);
    }
    return kWaveFileOk;
}

int CWaveFile::FinishWrite() {
    if (!Flush()) m_writeFailed = true;
    uint64_t data = m_dataSize;
    // After a failure only m_onDisk is trusted: the file is cut back to the header plus whole
    // frames, which drops any partial frame.
    if (m_writeFailed) {
        // Keep whole sample frames that reached the disk.
        const uint64_t align = m_format.blockAlign > 0 ? m_format.blockAlign : 1;
        data = m_onDisk / align * align;
        if (::ftruncate(m_fd, static_cast<off_t>(m_dataOffset + data)) != 0)
            return Fail("mmioSeek", std::strerror(errno), errno);
    }
    // An odd data size gets a pad byte at m_dataOffset + data, for example offset 1057 for 1001
    // bytes.
    if (data & 1) {
        const uint8_t pad = 0;
        // With no room for the pad byte the last byte is dropped instead.
        if (!WriteAt(m_dataOffset + data, &pad, 1)) --data;
    }
    m_dataSize = static_cast<uint32_t>(data);
    // The RIFF size counts the pad byte; the data size does not.
    const uint64_t riffSize = m_dataOffset - 8 + data + (data & 1);
    if (!PutSize(m_dataOffset - 4, static_cast<uint32_t>(data)) || !PutSize(4, static_cast<uint32_t>(riffSize)))
        return Fail("mmioAscend", std::strerror(errno), errno);
    if (!PutSize(m_factOffset, 0)) return Fail("mmioWrite", std::strerror(errno), errno);
    // The header is completed even after a write failure, but the failure is still returned.
    return m_writeFailed ? kWaveFileFailed : kWaveFileOk;
}

// Does nothing when no file is open. The close error is only reported if nothing failed before it.
// The format and data size stay, so GetFormat and GetDataSize still answer after Close.
int CWaveFile::Close() {
    if (m_fd < 0) return kWaveFileOk;
    int status = kWaveFileOk;
    if (m_mode == kModeWrite) status = FinishWrite();
    if (::close(m_fd) != 0 && status == kWaveFileOk) status = Fail("mmioClose", std::strerror(errno), errno);
    m_fd = -1;
    m_mode = 0;
    m_buffer = {};
    m_buffered = 0;
    return status;
}

}  // namespace audora
