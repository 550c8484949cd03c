/*
 * Keeps the card's state in one fixed-size file mapped by every process that opens it. OpenAt
 * creates or resizes the file under the file lock and resets any content that is not a current
 * layout. After that every accessor takes Lock, which holds both the process mutex and the file
 * lock. Setters bump the change count so pollers can compare ChangeCount. Remote keys are kept in
 * a ring buffer inside the mapping.
 */
#include "vcard/state/card_state.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/paths/paths.h"

namespace zem::vcard {

// The file's layout. Version changes whenever a field changes; a file of another
// version or size is reset, as the state only lives while the session does.
struct CCardState::Layout {
    static constexpr uint32_t kMagic = 0x53435A56;  // "VZCS"
    static constexpr uint32_t kVersion = 1;

    uint32_t m_magic;
    uint32_t m_version;
    uint32_t m_size;
    uint32_t m_changeCount;
    uint16_t m_divider;
    uint16_t m_bandWord;
    uint32_t m_tunedKHz;
    uint32_t m_fmKHz;
    uint8_t m_soundSource;
    uint8_t m_tvSoundMode;
    uint8_t m_fmSoundMode;
    uint8_t m_remoteFlags;
    uint8_t m_remoteMode;
    uint8_t m_keyHead;
    uint8_t m_keyCount;
    uint8_t m_reserved;
    // Ring buffer: m_keyHead indexes the oldest key, m_keyCount is how many follow it.
    uint8_t m_keys[kKeyQueueSize];
    char m_country[32];
};

// Holds the in-process mutex and the cross-process file lock.
class CCardState::Lock {
public:
    // flock locks belong to the open file, so threads sharing m_fd are not kept apart by it; the
    // mutex covers them, and the file lock covers other processes and other handles.
    Lock(const CCardState& state) : m_guard(state.m_mutex), m_fd(state.m_fd) {
        // Retried when a signal interrupts the wait.
        while (flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~Lock() { flock(m_fd, LOCK_UN); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    std::lock_guard<std::mutex> m_guard;
    int m_fd;
};

namespace {

// Zeroes everything, the key queue and country included, then sets the same defaults CCardSnapshot
// starts with.
void Reset(CCardState::Layout& s) {
    std::memset(&s, 0, sizeof s);
    s.m_magic = CCardState::Layout::kMagic;
    s.m_version = CCardState::Layout::kVersion;
    s.m_size = sizeof s;
    s.m_divider = 1;
    s.m_bandWord = 0x8EA0;
    s.m_tvSoundMode = 5;
    s.m_fmKHz = 90000;
}

// Another process may have written anything: keep the queue indexes in range.
void Sanitize(CCardState::Layout& s) {
    // Head 0xF0 (240) becomes 240 % 64 = 48, and a count above 64 empties the queue; the forced
    // NUL keeps Read's copy of the country within 32 bytes.
    s.m_keyHead %= CCardState::kKeyQueueSize;
    if (s.m_keyCount > CCardState::kKeyQueueSize) s.m_keyCount = 0;
    s.m_country[sizeof s.m_country - 1] = '\0';
}

}  // namespace

std::unique_ptr<CCardState> CCardState::Open(std::string* error) {
    const std::string dir = platform::paths::PrepareRuntimeDir(error);
    // An empty directory means PrepareRuntimeDir failed; the error it set is passed on.
    if (dir.empty()) return nullptr;
    return OpenAt(dir + "/" + kFileName, error);
}

std::unique_ptr<CCardState> CCardState::OpenAt(const std::string& path, std::string* error) {
    // Never through a link: one planted there would aim the writes at another file.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (error != nullptr)
            *error = "cannot open " + path + ": " +
                     (errno == ELOOP ? "it is a symbolic link" : std::strerror(errno));
        return nullptr;
    }
    // Held through sizing and reset, so a second process opening a new file at once finds it
    // already sized and stamped and leaves it alone.
    while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    struct stat st {};
    // A failed fstat counts as fresh, so the file is resized and reset.
    bool fresh = fstat(fd, &st) != 0 || st.st_size != static_cast<off_t>(sizeof(Layout));
    // The mapping below needs the file to be at least as long as Layout; ftruncate zero-fills when
    // it extends the file.
    if (fresh && ftruncate(fd, sizeof(Layout)) != 0) {
        if (error != nullptr) *error = "cannot size " + path + ": " + std::strerror(errno);
        flock(fd, LOCK_UN);
        close(fd);
        return nullptr;
    }
    void* map = mmap(nullptr, sizeof(Layout), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (map == MAP_FAILED) {
        if (error != nullptr) *error = "cannot map " + path + ": " + std::strerror(errno);
        flock(fd, LOCK_UN);
        close(fd);
        return nullptr;
    }
    auto* layout = static_cast<Layout*>(map);
    // A file of the right size whose header is foreign or of another version is reset too.
    if (fresh || layout->m_magic != Layout::kMagic || layout->m_version != Layout::kVersion ||
        layout->m_size != sizeof(Layout))
        Reset(*layout);
    // The descriptor stays open for Lock; the mapping is kept until the destructor.
    flock(fd, LOCK_UN);
    return std::unique_ptr<CCardState>(new CCardState(fd, layout));
}

CCardState::CCardState(int fd, Layout* map) : m_fd(fd), m_map(map) {}

CCardState::~CCardState() {
    munmap(m_map, sizeof(Layout));
    close(m_fd);
}

uint32_t CCardState::ChangeCount() const {
    Lock lock(*this);
    return m_map->m_changeCount;
}

CCardSnapshot CCardState::Read() const {
    Lock lock(*this);
    // Read is const but repairs the shared mapping in place through m_map, under the lock.
    Sanitize(*m_map);
    const Layout& s = *m_map;
    CCardSnapshot snap;
    snap.m_divider = s.m_divider;
    snap.m_bandWord = s.m_bandWord;
    snap.m_tunedKHz = s.m_tunedKHz;
    snap.m_soundSource = s.m_soundSource;
    snap.m_tvSoundMode = s.m_tvSoundMode;
    snap.m_fmKHz = s.m_fmKHz;
    snap.m_fmSoundMode = s.m_fmSoundMode;
    snap.m_remoteFlags = s.m_remoteFlags;
    snap.m_remoteMode = s.m_remoteMode;
    snap.m_keysWaiting = s.m_keyCount;
    snap.m_country = s.m_country;
    snap.m_changeCount = s.m_changeCount;
    return snap;
}

void CCardState::SetTuner(uint16_t divider, uint16_t bandWord, uint32_t tunedKHz) {
    Lock lock(*this);
    m_map->m_divider = divider;
    m_map->m_bandWord = bandWord;
    m_map->m_tunedKHz = tunedKHz;
    // One increment per group, made under the same lock, so a reader sees the group's fields all
    // old or all new.
    ++m_map->m_changeCount;
}

void CCardState::SetCountry(const std::string& name) {
    Lock lock(*this);
    std::memset(m_map->m_country, 0, sizeof m_map->m_country);
    // Names longer than 31 bytes are cut; the memset first clears any leftover bytes of a longer
    // previous name.
    std::memcpy(m_map->m_country, name.data(), std::min(name.size(), sizeof m_map->m_country - 1));
    ++m_map->m_changeCount;
}

void CCardState::SetSoundSource(uint8_t source) {
    Lock lock(*this);
    m_map->m_soundSource = source;
    ++m_map->m_changeCount;
}

void CCardState::SetTVSoundMode(uint8_t mode) {
    Lock lock(*this);
    m_map->m_tvSoundMode = mode;
    ++m_map->m_changeCount;
}

void CCardState::SetFM(uint32_t kHz) {
    Lock lock(*this);
    m_map->m_fmKHz = kHz;
    ++m_map->m_changeCount;
}

void CCardState::SetFMSoundMode(uint8_t mode) {
    Lock lock(*this);
    m_map->m_fmSoundMode = mode;
    ++m_map->m_changeCount;
}

void CCardState::SetRemoteFlags(uint8_t flags, uint8_t mode) {
    Lock lock(*this);
    m_map->m_remoteFlags = flags;
    m_map->m_remoteMode = mode;
    ++m_map->m_changeCount;
}

bool CCardState::PushKey(uint8_t code) {
    Lock lock(*this);
    Sanitize(*m_map);
    Layout& s = *m_map;
    if (s.m_keyCount >= kKeyQueueSize) return false;
    // The tail slot wraps: head 60 with 10 queued writes to (60 + 10) % 64 = 6.
    s.m_keys[(s.m_keyHead + s.m_keyCount) % kKeyQueueSize] = code;
    ++s.m_keyCount;
    ++s.m_changeCount;
    return true;
}

std::optional<uint8_t> CCardState::PopKey() {
    Lock lock(*this);
    Sanitize(*m_map);
    Layout& s = *m_map;
    if (s.m_keyCount == 0) return std::nullopt;
    const uint8_t code = s.m_keys[s.m_keyHead];
    // The queue is first in, first out: the head moves one slot on and wraps to 0 after 63.
    s.m_keyHead = static_cast<uint8_t>((s.m_keyHead + 1) % kKeyQueueSize);
    --s.m_keyCount;
    ++s.m_changeCount;
    return code;
}

}  // namespace zem::vcard
