// The driver library behind an interface, so logic can be tested with a fake card.
#pragma once

#include <cstdint>

namespace zem {

class IVeltDriver {
public:
    virtual ~IVeltDriver() = default;
    virtual int HWInit() = 0;
    virtual void Free() = 0;
    virtual void I2CWriteDWord(uint8_t device, uint16_t word1, uint16_t word2) = 0;
    virtual void GetTVTunerStatusByte(uint8_t* status) = 0;
    virtual int GetDecoderStatusByte(uint8_t* status) = 0;
    virtual void Delay(int milliseconds) = 0;
    virtual void SetSoundSource(int source) = 0;
    virtual void SetTVSoundMode(int mode) = 0;
    virtual uint8_t GetTVSoundMode() = 0;
    virtual int IsTVStereo() = 0;
    virtual void SetSoundSeparationValue(int value) = 0;
    virtual void NICAMInit() = 0;
    virtual void FMInitial() = 0;
    virtual void SetFMSoundMode(int mode) = 0;
    virtual void SetFMTuning(int tenthsMHz, int extra50kHz) = 0;
    virtual uint8_t FMStereoLevel() = 0;
    virtual int IsFMStereo() = 0;
    virtual int IsFMTuned() = 0;
    virtual uint8_t GetRemoteFlag() = 0;
    virtual void SetRemoteFlag(uint8_t flags, int mode) = 0;
    virtual int IsRemoteDataReady() = 0;
    virtual uint8_t GetRemoteData() = 0;
};

// The process's driver: the linked library unless a test installed another.
IVeltDriver& VeltDriver();
// Tests install a fake; nullptr restores the linked library.
void SetVeltDriverForTest(IVeltDriver* driver);

}  // namespace zem
