/*
 * Keeps the virtual mixer's state in one small file shared by every process that opens it. Each
 * call takes an exclusive flock on the mixer's own descriptor and reads and decodes the whole
 * file. A write then changes one line, bumps the change count and writes the whole file back
 * before the lock is released. Prepare runs once at open and replaces any file that does not match
 * the layout; after that, unreadable contents read as defaults.
 */
#include "platform/mixer/virtual_mixer.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/paths/paths.h"

namespace platform::mixer {

namespace {

constexpr uint32_t kMagic = 0x584D5A56;  // "VZMX"
constexpr uint32_t kVersion = 1;
constexpr size_t kHeaderSize = 16;
constexpr size_t kLineSize = 6;
// 16 header bytes plus 5 lines of 6 bytes gives 46.
constexpr size_t kFileSize = kHeaderSize + kVirtualLineCount * kLineSize;
constexpr uint16_t kDefaultVolume = 0xC000;

struct LineState {
    // A fresh line has the default volume on both channels and is unmuted.
    std::array<uint16_t, 2> volume{kDefaultVolume, kDefaultVolume};
    bool muted = false;
};

struct State {
    uint32_t changeCount = 0;
    std::array<LineState, kVirtualLineCount> lines{};
};

using Bytes = std::array<uint8_t, kFileSize>;

// Fields are little-endian: byte 0 is the lowest.
uint32_t Get32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t Get16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
void Put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

// False when the bytes are not a file of this layout.
bool Decode(const Bytes& b, State& s) {
    // The stored size field must equal kFileSize, so a file written with another line count or
    // line size is rejected.
    if (Get32(&b[0]) != kMagic || Get32(&b[4]) != kVersion || Get32(&b[8]) != kFileSize) return false;
    s.changeCount = Get32(&b[12]);
    for (size_t i = 0; i < s.lines.size(); ++i) {
        const uint8_t* p = &b[kHeaderSize + i * kLineSize];
        s.lines[i].volume = {Get16(p), Get16(p + 2)};
        // Any non-zero flag byte reads as muted.
        s.lines[i].muted = p[4] != 0;
    }
    return true;
}

Bytes Encode(const State& s) {
    // Zero-initialised, so each line's sixth, reserved byte is written as 0.
    Bytes b{};
    Put32(&b[0], kMagic);
    Put32(&b[4], kVersion);
    Put32(&b[8], kFileSize);
    Put32(&b[12], s.changeCount);
    for (size_t i = 0; i < s.lines.size(); ++i) {
        uint8_t* p = &b[kHeaderSize + i * kLineSize];
        Put16(p, s.lines[i].volume[0]);
        Put16(p + 2, s.lines[i].volume[1]);
        p[4] = s.lines[i].muted ? 1 : 0;
    }
    return b;
}

struct LineInfo {
    const char* name;
    MixerComponent component;
    bool isSource;
};
// The order must match the VirtualLine indexes, since GetLine indexes this table directly.
constexpr std::array<LineInfo, kVirtualLineCount> kLines{{
    {"Speakers", MixerComponent::Speakers, false},
    {"Recording", MixerComponent::WaveIn, false},
    {"Line In", MixerComponent::Line, true},
    {"Aux", MixerComponent::Auxiliary, true},
    {"Wave", MixerComponent::WaveOut, true},
}};

class FileLock {
public:
    explicit FileLock(int fd) : m_fd(fd) {
        // Retries while the wait is interrupted by a signal. Locks follow the open file
        // description, so two VirtualMixer objects with separate descriptors exclude each other
        // even within one process.
        while (flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~FileLock() { flock(m_fd, LOCK_UN); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int m_fd;
};

class VirtualMixer final : public IMixer {
public:
    explicit VirtualMixer(int fd) : m_fd(fd) {}
    ~VirtualMixer() override { close(m_fd); }
    VirtualMixer(const VirtualMixer&) = delete;
    VirtualMixer& operator=(const VirtualMixer&) = delete;

    int LineCount() const override { return kVirtualLineCount; }

    bool GetLine(int index, MixerLine& line) const override {
        if (!Valid(index)) return false;
        const LineInfo& desc = kLines[static_cast<size_t>(index)];
        // Reset first so MixerLine's defaults, such as a uniform mute, apply; every line is stereo
        // with a full 16-bit volume.
        line = MixerLine{};
        line.name = desc.name;
        line.component = desc.component;
        line.isSource = desc.isSource;
        line.channels = 2;
        line.hasVolume = true;
        line.volumeMin = 0;
        line.volumeMax = 65535;
        line.hasMute = true;
        return true;
    }

    bool GetVolume(int index, ChannelValues& values) override {
        if (!Valid(index)) return false;
        FileLock lock(m_fd);
        // Read under the lock, so changes by other processes are seen and the file is never read
        // while another mixer writes it.
        const State s = Load();
        const LineState& l = s.lines[static_cast<size_t>(index)];
        values.assign({l.volume[0], l.volume[1]});
        return true;
    }

    bool SetVolume(int index, const ChannelValues& values) override {
        if (!Valid(index) || values.empty()) return false;
        FileLock lock(m_fd);
        // Load, change and store under one lock, so concurrent writers cannot lose each other's
        // updates.
        State s = Load();
        LineState& l = s.lines[static_cast<size_t>(index)];
        l.volume[0] = Clamp(values.front());
        // A single value sets both channels, and values past the second are ignored; for example,
        // {1234} stores 1234 left and right.
        l.volume[1] = Clamp(values.size() > 1 ? values[1] : values.front());
        // Store counts a change even when the values equal the old ones.
        return Store(s);
    }

    bool GetMute(int index, ChannelValues& muted) override {
        if (!Valid(index)) return false;
        FileLock lock(m_fd);
        // One entry only, as the mute control is uniform.
        muted.assign({Load().lines[static_cast<size_t>(index)].muted ? 1 : 0});
        return true;
    }

    bool SetMute(int index, bool muted) override {
        if (!Valid(index)) return false;
        FileLock lock(m_fd);
        State s = Load();
        s.lines[static_cast<size_t>(index)].muted = muted;
        return Store(s);
    }

    uint32_t ChangeCount() override {
        FileLock lock(m_fd);
        return Load().changeCount;
    }

    // Resets a file that is not of this layout; called once under the lock at open.
    bool Prepare() {
        FileLock lock(m_fd);
        Bytes b{};
        State s;
        // A file is kept only when a full 46 bytes are read, the header decodes and the file is no
        // longer than that.
        if (pread(m_fd, b.data(), b.size(), 0) == static_cast<ssize_t>(b.size()) && Decode(b, s)) {
            struct stat st {};
            if (fstat(m_fd, &st) == 0 && st.st_size == static_cast<off_t>(kFileSize)) return true;
        }
        // Truncating first keeps trailing bytes of a longer file from staying behind the 46
        // written.
        if (ftruncate(m_fd, 0) != 0) return false;
        return Write(Encode(State{}));
    }

private:
    static bool Valid(int index) { return index >= 0 && index < kVirtualLineCount; }
    // Values already within 0..65535 pass unchanged.
    static uint16_t Clamp(int32_t v) { return static_cast<uint16_t>(v < 0 ? 0 : (v > 65535 ? 65535 : v)); }

    // Another process may have replaced the file: unreadable contents read as defaults.
    State Load() const {
        Bytes b{};
        State s;
        if (pread(m_fd, b.data(), b.size(), 0) != static_cast<ssize_t>(b.size()) || !Decode(b, s))
            return State{};
        return s;
    }
    bool Store(State& s) {
        // The counter is unsigned, so it wraps to 0 after its maximum.
        ++s.changeCount;
        return Write(Encode(s));
    }
    bool Write(const Bytes& b) {
        return pwrite(m_fd, b.data(), b.size(), 0) == static_cast<ssize_t>(b.size());
    }

    int m_fd;
};

class VirtualMixerSystem final : public IMixerSystem {
public:
    MixerBackend Backend() const override { return MixerBackend::Virtual; }
    int DeviceCount() override { return 1; }
    std::unique_ptr<IMixer> Open(int device) override {
        if (device != 0) return nullptr;
        std::string error;
        // The runtime folder is checked, and created if needed, on every Open; a failure is
        // printed to stderr and gives nullptr.
        const std::string dir = paths::PrepareRuntimeDir(&error);
        if (dir.empty()) {
            std::fprintf(stderr, "virtual mixer: %s\n", error.c_str());
            return nullptr;
        }
        return OpenVirtualMixerAt(dir + "/" + kVirtualMixerFile);
    }
};

}  // namespace

std::unique_ptr<IMixer> OpenVirtualMixerAt(const std::string& path, std::string* error) {
    // Never through a link: one planted there would aim the writes at another file.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (error != nullptr)
            *error = "cannot open " + path + ": " +
                     (errno == ELOOP ? "it is a symbolic link" : std::strerror(errno));
        return nullptr;
    }
    auto mixer = std::make_unique<VirtualMixer>(fd);
    // On failure the mixer is destroyed here, which closes the descriptor.
    if (!mixer->Prepare()) {
        if (error != nullptr) *error = "cannot write " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    return mixer;
}

std::unique_ptr<IMixerSystem> MakeVirtualMixerSystem() {
    return std::make_unique<VirtualMixerSystem>();
}

}  // namespace platform::mixer
