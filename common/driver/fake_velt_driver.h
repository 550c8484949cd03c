// A scripted driver for logic tests: records every write and answers reads from
// queues (the last value of a queue repeats once it runs dry) or fixed fields.
// Each kind of call is kept in its own list; m_callLog also keeps the order
// between kinds (e.g. that the sound is cut before the tuner write).
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "common/driver/velt_driver.h"

namespace zem::testing {

class CFakeVeltDriver : public IVeltDriver {
public:
    struct I2CWrite {
        uint8_t device;
        uint16_t word1;
        uint16_t word2;
        bool operator==(const I2CWrite&) const = default;
    };
    struct FMTuning {
        int tenthsMHz;
        int extra50kHz;
        bool operator==(const FMTuning&) const = default;
    };
    struct RemoteFlagWrite {
        uint8_t flags;
        int mode;
        bool operator==(const RemoteFlagWrite&) const = default;
    };

    // Scripted answers.
    int m_hwInitResult = 1;
    std::deque<uint8_t> m_tunerStatus{0x00};    // bit 2 clear: signal
    std::deque<uint8_t> m_decoderStatus{0x40};  // bit 6 set: locked
    int m_decoderResult = 1;
    std::deque<uint8_t> m_tvSoundMode{5};
    int m_tvStereo = 0;
    std::deque<uint8_t> m_fmStereoLevel{0xFF};
    int m_fmStereo = 0;
    int m_fmTuned = 0;
    uint8_t m_remoteFlag = 0;
    std::deque<uint8_t> m_remoteData;  // empty: 0, no key

    // Recorded calls.
    int m_hwInitCalls = 0;
    int m_freeCalls = 0;
    std::vector<I2CWrite> m_i2cWrites;
    std::vector<int> m_delays;
    std::vector<int> m_soundSources;
    std::vector<int> m_tvSoundModes;
    std::vector<int> m_separationValues;
    int m_nicamInits = 0;
    int m_fmInits = 0;
    std::vector<int> m_fmSoundModes;
    std::vector<FMTuning> m_fmTunings;
    std::vector<RemoteFlagWrite> m_remoteFlagWrites;
    // Every recorded call in order, as "Name arg ...", e.g. "SetSoundSource 0",
    // "I2CWriteDWord 194 1660 160", "Delay 30", "Free".
    std::vector<std::string> m_callLog;

    int HWInit() override {
        ++m_hwInitCalls;
        Log("HWInit");
        return m_hwInitResult;
    }
    void Free() override {
        ++m_freeCalls;
        Log("Free");
    }
    void I2CWriteDWord(uint8_t device, uint16_t word1, uint16_t word2) override {
        m_i2cWrites.push_back({device, word1, word2});
        Log("I2CWriteDWord", device, word1, word2);
    }
    void GetTVTunerStatusByte(uint8_t* status) override {
        if (status != nullptr) *status = Next(m_tunerStatus, 0x04);
    }
    int GetDecoderStatusByte(uint8_t* status) override {
        if (status != nullptr) *status = Next(m_decoderStatus, 0);
        return m_decoderResult;
    }
    void Delay(int milliseconds) override {
        m_delays.push_back(milliseconds);
        Log("Delay", milliseconds);
    }
    void SetSoundSource(int source) override {
        m_soundSources.push_back(source);
        Log("SetSoundSource", source);
    }
    void SetTVSoundMode(int mode) override {
        m_tvSoundModes.push_back(mode);
        Log("SetTVSoundMode", mode);
    }
    uint8_t GetTVSoundMode() override { return Next(m_tvSoundMode, 5); }
    int IsTVStereo() override { return m_tvStereo; }
    void SetSoundSeparationValue(int value) override {
        m_separationValues.push_back(value);
        Log("SetSoundSeparationValue", value);
    }
    void NICAMInit() override {
        ++m_nicamInits;
        Log("NICAMInit");
    }
    void FMInitial() override {
        ++m_fmInits;
        Log("FMInitial");
    }
    void SetFMSoundMode(int mode) override {
        m_fmSoundModes.push_back(mode);
        Log("SetFMSoundMode", mode);
    }
    void SetFMTuning(int tenthsMHz, int extra50kHz) override {
        m_fmTunings.push_back({tenthsMHz, extra50kHz});
        Log("SetFMTuning", tenthsMHz, extra50kHz);
    }
    uint8_t FMStereoLevel() override { return Next(m_fmStereoLevel, 0xFF); }
    int IsFMStereo() override { return m_fmStereo; }
    int IsFMTuned() override { return m_fmTuned; }
    uint8_t GetRemoteFlag() override { return m_remoteFlag; }
    void SetRemoteFlag(uint8_t flags, int mode) override {
        m_remoteFlag = flags;
        m_remoteFlagWrites.push_back({flags, mode});
        Log("SetRemoteFlag", flags, mode);
    }
    int IsRemoteDataReady() override { return m_remoteData.empty() ? 0 : 1; }
    uint8_t GetRemoteData() override {
        if (m_remoteData.empty()) return 0;
        const uint8_t code = m_remoteData.front();
        m_remoteData.pop_front();
        return code;
    }

private:
    template <typename... Args>
    void Log(const char* name, Args... args) {
        std::string entry = name;
        ((entry += ' ', entry += std::to_string(static_cast<int>(args))), ...);
        m_callLog.push_back(std::move(entry));
    }
    // Pops the front unless it is the last value, which then repeats.
    static uint8_t Next(std::deque<uint8_t>& queue, uint8_t whenEmpty) {
        if (queue.empty()) return whenEmpty;
        const uint8_t value = queue.front();
        if (queue.size() > 1) queue.pop_front();
        return value;
    }
};

// Installs a fake for the life of the object.
class CScopedFakeVeltDriver : public CFakeVeltDriver {
public:
    CScopedFakeVeltDriver() { SetVeltDriverForTest(this); }
    ~CScopedFakeVeltDriver() override { SetVeltDriverForTest(nullptr); }
    CScopedFakeVeltDriver(const CScopedFakeVeltDriver&) = delete;
    CScopedFakeVeltDriver& operator=(const CScopedFakeVeltDriver&) = delete;
};

}  // namespace zem::testing
