// The virtual card's state, shared by every process that opens the card: a small
// fixed-layout file in the runtime directory, mapped with mmap and guarded by an
// exclusive file lock (plus a mutex for threads of one process). Readers copy a
// snapshot; writers change one group of fields at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace zem::vcard {

struct CCardSnapshot {
    uint16_t m_divider = 1;
    uint16_t m_bandWord = 0x8EA0;
    uint32_t m_tunedKHz = 0;    // picture carrier the divider corresponds to
    uint8_t m_soundSource = 0;  // 0 mute, 1 FM, 2 external line, 3 TV tuner
    uint8_t m_tvSoundMode = 5;  // last mode selected (1, 2, 5, 6 or 7)
    uint32_t m_fmKHz = 90000;
    uint8_t m_fmSoundMode = 0;
    uint8_t m_remoteFlags = 0;
    uint8_t m_remoteMode = 0;  // mode argument of the last remote-flag write
    uint8_t m_keysWaiting = 0;
    std::string m_country;       // country the card receives
    uint32_t m_changeCount = 0;  // increases with every change
};

class CCardState {
public:
    static constexpr const char* kFileName = "vcard.state";
    static constexpr int kKeyQueueSize = 64;

    // The state file of the runtime directory, created when missing; nullptr with
    // *error set when it cannot be opened or mapped.
    static std::unique_ptr<CCardState> Open(std::string* error = nullptr);
    static std::unique_ptr<CCardState> OpenAt(const std::string& path, std::string* error = nullptr);
    ~CCardState();
    CCardState(const CCardState&) = delete;
    CCardState& operator=(const CCardState&) = delete;

    CCardSnapshot Read() const;
    // The snapshot's change count alone: cheap enough to ask every few milliseconds.
    uint32_t ChangeCount() const;

    void SetTuner(uint16_t divider, uint16_t bandWord, uint32_t tunedKHz);
    void SetCountry(const std::string& name);
    void SetSoundSource(uint8_t source);
    void SetTVSoundMode(uint8_t mode);
    void SetFM(uint32_t kHz);
    void SetFMSoundMode(uint8_t mode);
    void SetRemoteFlags(uint8_t flags, uint8_t mode);
    // Queues a remote key; false when the queue is full.
    bool PushKey(uint8_t code);
    // The oldest queued key, removed from the queue.
    std::optional<uint8_t> PopKey();

    struct Layout;

private:
    CCardState(int fd, Layout* map);
    class Lock;

    int m_fd;
    Layout* m_map;
    mutable std::mutex m_mutex;
};

}  // namespace zem::vcard
