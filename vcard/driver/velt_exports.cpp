// The driver library's C functions over the process's virtual card. The card is
// opened by VELT_HWInit, or on first use by a program that skips it, and released by
// VELT_Free. With ZEMTUVO_VCARD=absent there is no card: VELT_HWInit returns 0 and
// the other calls report no signal, no key and no station.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "common/driver/velt.h"
#include "vcard/driver/virtual_card.h"

namespace {

using zem::vcard::CVirtualCard;

// Guards g_card and each attempt to open it; VELT_Free takes this lock too.
std::mutex g_cardMutex;
// Shared ownership lets a call that copied the card keep using it while VELT_Free resets the
// global.
std::shared_ptr<CVirtualCard> g_card;

bool CardAbsent() {
    const char* env = std::getenv("ZEMTUVO_VCARD");
    return env != nullptr && std::strcmp(env, "absent") == 0;
}

// Opens the card lazily. While opening fails, each call retries, so a card that becomes available
// later is picked up. When the card is marked absent nothing is opened, but a card that is already
// open stays in use.
std::shared_ptr<CVirtualCard> Card() {
    std::lock_guard<std::mutex> lock(g_cardMutex);
    if (!g_card && !CardAbsent()) {
        std::string error;
        g_card = CVirtualCard::Open(&error);
        // Said once: callers poll the card many times a second.
        static bool reported = false;
        if (!g_card && !reported) {
            std::fprintf(stderr, "virtual card not available: %s\n", error.c_str());
            reported = true;
        }
    }
    return g_card;
}

}  // namespace

extern "C" {

// Opens the card if needed and returns 1 when a card is available.
int VELT_HWInit(void) {
    return Card() ? 1 : 0;
}

void VELT_Free(void) {
    std::lock_guard<std::mutex> lock(g_cardMutex);
    g_card.reset();
}

void VELT_I2CWriteDWord(uint8_t device, uint16_t word1, uint16_t word2) {
    constexpr uint8_t kTunerAddress = 0xC2;
    // Writes to any other I2C device are dropped without opening the card.
    if (device != kTunerAddress) return;
    if (auto card = Card()) card->WriteTuner(word1, word2);
}

// Without a card, the status is the no-carrier bit, 0x04.
void VELT_GetTVTunerStatusByte(int, uint8_t* status) {
    if (status == nullptr) return;
    auto card = Card();
    *status = card ? card->TunerStatusByte() : 0x04;
}

// Returns 0 when there is no card or the pointer is null, leaving *status untouched.
int VELT_GetDecoderStatusByte(int, uint8_t* status) {
    auto card = Card();
    if (!card || status == nullptr) return 0;
    *status = card->DecoderStatusByte();
    return 1;
}

void VELT_Delay(int milliseconds) {
    // Sleeps for at most 10 seconds; zero or a negative value returns at once.
    if (milliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(milliseconds, 10000)));
}

void VELT_SetSoundSource(int source) {
    if (auto card = Card()) card->SetSoundSource(source);
}

void VELT_SetTVSoundMode(int mode) {
    if (auto card = Card()) card->SetTVSoundMode(mode);
}

uint8_t VELT_GetTVSoundMode(void) {
    auto card = Card();
    // Reports 5 (mono) when there is no card.
    return card ? card->TVSoundMode() : 5;
}

int VELT_IsTVStereo(void) {
    auto card = Card();
    return card && card->IsTVStereo() ? 1 : 0;
}

// These three functions do nothing and do not open the card.
void VELT_SetSoundSeparationValue(int) {}

void VELT_NICAMInit(void) {}

void VELT_FMInitial(void) {}

void VELT_SetFMSoundMode(int mode) {
    if (auto card = Card()) card->SetFMSoundMode(mode);
}

void VELT_SetFMTuning(int, int tenthsMHz, int extra50kHz) {
    if (auto card = Card()) card->SetFMTuning(tenthsMHz, extra50kHz);
}

uint8_t VELT_FMStereoLevel(void) {
    auto card = Card();
    // Reports 0xFF (nothing received) when there is no card.
    return card ? card->FMStereoLevel() : 0xFF;
}

int VELT_IsFMStereo(void) {
    auto card = Card();
    return card && card->IsFMStereo() ? 1 : 0;
}

int VELT_IsFMTuned(void) {
    auto card = Card();
    return card && card->IsFMTuned() ? 1 : 0;
}

uint8_t VELT_GetRemoteFlag(int) {
    auto card = Card();
    return card ? card->RemoteFlag() : 0;
}

void VELT_SetRemoteFlag(uint8_t flags, int mode) {
    if (auto card = Card()) card->SetRemoteFlag(flags, mode);
}

int VELT_IsRemoteDataReady(void) {
    auto card = Card();
    return card && card->IsRemoteDataReady() ? 1 : 0;
}

uint8_t VELT_GetRemoteData(void) {
    auto card = Card();
    // Returns 0 when there is no card, the same as for an empty key queue.
    return card ? card->RemoteData() : 0;
}

}  // extern "C"
