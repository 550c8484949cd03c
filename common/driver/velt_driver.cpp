/*
 * Provides the process's IVeltDriver. A final class forwards each call to the matching VELT_ C
 * function, and one file-level pointer lets a test put another driver in its place. VeltDriver()
 * checks that pointer on every call, so installing or clearing a driver takes effect on the next
 * lookup.
 */
#include "common/driver/velt_driver.h"

#include "common/driver/velt.h"

namespace zem {
namespace {

// Forwards to the linked driver library.
class CLinkedVeltDriver final : public IVeltDriver {
public:
    int HWInit() override { return VELT_HWInit(); }
    void Free() override { VELT_Free(); }
    void I2CWriteDWord(uint8_t device, uint16_t word1, uint16_t word2) override {
        VELT_I2CWriteDWord(device, word1, word2);
    }
    // The C calls' reserved argument is always passed as 0, so the interface does not expose it.
    void GetTVTunerStatusByte(uint8_t* status) override { VELT_GetTVTunerStatusByte(0, status); }
    int GetDecoderStatusByte(uint8_t* status) override { return VELT_GetDecoderStatusByte(0, status); }
    void Delay(int milliseconds) override { VELT_Delay(milliseconds); }
    void SetSoundSource(int source) override { VELT_SetSoundSource(source); }
    void SetTVSoundMode(int mode) override { VELT_SetTVSoundMode(mode); }
    uint8_t GetTVSoundMode() override { return VELT_GetTVSoundMode(); }
    int IsTVStereo() override { return VELT_IsTVStereo(); }
    void SetSoundSeparationValue(int value) override { VELT_SetSoundSeparationValue(value); }
    void NICAMInit() override { VELT_NICAMInit(); }
    void FMInitial() override { VELT_FMInitial(); }
    void SetFMSoundMode(int mode) override { VELT_SetFMSoundMode(mode); }
    // Only the reserved first argument is added; the tuning values pass through unchanged.
    void SetFMTuning(int tenthsMHz, int extra50kHz) override { VELT_SetFMTuning(0, tenthsMHz, extra50kHz); }
    uint8_t FMStereoLevel() override { return VELT_FMStereoLevel(); }
    int IsFMStereo() override { return VELT_IsFMStereo(); }
    int IsFMTuned() override { return VELT_IsFMTuned(); }
    uint8_t GetRemoteFlag() override { return VELT_GetRemoteFlag(0); }
    void SetRemoteFlag(uint8_t flags, int mode) override { VELT_SetRemoteFlag(flags, mode); }
    int IsRemoteDataReady() override { return VELT_IsRemoteDataReady(); }
    uint8_t GetRemoteData() override { return VELT_GetRemoteData(); }
};

// Does not own the driver. Whoever installs it must clear it before the object dies, as
// CScopedFakeVeltDriver's destructor does.
IVeltDriver* g_testDriver = nullptr;

}  // namespace

IVeltDriver& VeltDriver() {
    // Built on the first call and kept for the life of the process, so the linked library is
    // available again once the test driver is cleared.
    static CLinkedVeltDriver linked;
    // A reference kept by a caller still names the driver that was current when the call was made.
    return g_testDriver != nullptr ? *g_testDriver : linked;
}

void SetVeltDriverForTest(IVeltDriver* driver) {
    g_testDriver = driver;
}

}  // namespace zem
