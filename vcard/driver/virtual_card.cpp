/*
 * Implements the simulated card's tuner, audio decoder, FM receiver and remote receiver. Each
 * setter writes the shared card state, and each query reads a fresh snapshot of it and asks the
 * broadcast model what the active country receives. Only the country is held in the card, so
 * changes another process writes through the same state are seen on the next call. The country is
 * fixed when the card is constructed, and its name is written to the state for other readers.
 */
#include "vcard/driver/virtual_card.h"

#include <cstdio>

#include "vcard/state/remote_keys.h"

namespace zem::vcard {
namespace {

constexpr uint8_t kTunerNoCarrier = 0x04;
constexpr uint8_t kDecoderLocked = 0x40;
constexpr uint8_t kModeSecondLanguage = 1;
constexpr uint8_t kModeStereo = 2;
constexpr uint8_t kModeMono = 5;

// SetTVSoundMode stores only these values and ignores any other mode.
bool IsTVSoundMode(int mode) {
    return mode == 1 || mode == 2 || mode == 5 || mode == 6 || mode == 7;
}

}  // namespace

std::unique_ptr<CVirtualCard> CVirtualCard::Open(std::string* error) {
    auto state = CCardState::Open(error);
    if (!state) return nullptr;
    std::string message;
    // A rejected model file is reported but is not fatal; Load then falls back to the built-in
    // model.
    CBroadcastModel model = CBroadcastModel::Load(&message);
    if (!message.empty()) std::fprintf(stderr, "virtual card: %s\n", message.c_str());
    return std::unique_ptr<CVirtualCard>(new CVirtualCard(std::move(state), std::move(model)));
}

CVirtualCard::CVirtualCard(std::unique_ptr<CCardState> state, CBroadcastModel model)
    : m_state(std::move(state)), m_model(std::move(model)) {
    // m_model has already been moved into place before this body runs, so m_country may point into
    // it.
    const std::string name = ActiveCountryName();
    m_country = m_model.FindCountry(name);
    // A country the model lacks still tunes, with its tuner if known: nothing is received.
    if (m_country == nullptr) {
        std::fprintf(stderr, "virtual card: no broadcasts for country \"%s\"\n", name.c_str());
        m_noBroadcasts.m_name = name;
        // The tuner profile is taken from the built-in model so that dividers still map to
        // frequencies; otherwise the default profile applies.
        if (const CCountry* builtIn = CBroadcastModel::BuiltIn().FindCountry(name))
            m_noBroadcasts.m_tuner = builtIn->m_tuner;
        m_country = &m_noBroadcasts;
    }
    // Records the country actually used, so readers of the state see the fallback name as well.
    m_state->SetCountry(m_country->m_name);
}

CTVReception CVirtualCard::ReceiveTV() const {
    const CCardSnapshot s = m_state->Read();
    // Reads the state on every query, so a tuning written elsewhere takes effect at once.
    return CBroadcastModel::ReceiveTV(*m_country, s.m_divider, s.m_bandWord);
}

CFMReception CVirtualCard::ReceiveFM() const {
    return CBroadcastModel::ReceiveFM(*m_country, m_state->Read().m_fmKHz);
}

void CVirtualCard::WriteTuner(uint16_t divider, uint16_t bandWord) {
    // The frequency is worked out here and stored beside the raw words. For example, a carrier of
    // 187.25 MHz is stored as 187250 kHz.
    const uint32_t khz = CBroadcastModel::TunedPictureKHz(*m_country, divider, bandWord);
    m_state->SetTuner(divider, bandWord, khz);
}

uint8_t CVirtualCard::TunerStatusByte() const {
    // A weak signal still clears the no-carrier bit; only no reception at all sets it.
    return ReceiveTV().m_quality == EReception::None ? kTunerNoCarrier : 0;
}

uint8_t CVirtualCard::DecoderStatusByte() const {
    return ReceiveTV().m_quality == EReception::Locked ? kDecoderLocked : 0;
}

void CVirtualCard::SetSoundSource(int source) {
    // Sources outside 0-3 are ignored.
    if (source >= 0 && source <= 3) m_state->SetSoundSource(static_cast<uint8_t>(source));
}

void CVirtualCard::SetTVSoundMode(int mode) {
    if (IsTVSoundMode(mode)) m_state->SetTVSoundMode(static_cast<uint8_t>(mode));
}

// The reported mode follows the received station's sound, not the mode stored by SetTVSoundMode.
uint8_t CVirtualCard::TVSoundMode() const {
    const CTVReception rx = ReceiveTV();
    // m_station is set whenever the quality is not None, so the switch below may dereference it.
    if (rx.m_quality == EReception::None) return kModeMono;
    switch (rx.m_station->m_sound) {
        case ESoundMode::Stereo:
            return kModeStereo;
        case ESoundMode::Bilingual:
            return kModeSecondLanguage;
        case ESoundMode::Mono:
            break;
    }
    return kModeMono;
}

bool CVirtualCard::IsTVStereo() const {
    const CTVReception rx = ReceiveTV();
    return rx.m_quality != EReception::None && rx.m_station->m_sound == ESoundMode::Stereo;
}

void CVirtualCard::SetFMSoundMode(int mode) {
    // The value is stored without being checked.
    m_state->SetFMSoundMode(static_cast<uint8_t>(mode));
}

void CVirtualCard::SetFMTuning(int tenthsMHz, int extra50kHz) {
    // Tenths of a MHz from 0 to 200 MHz; anything else is not a frequency.
    if (tenthsMHz < 0 || tenthsMHz > 2000) return;
    // For example, 980 with the extra flag set gives 98000 + 50 = 98050 kHz.
    m_state->SetFM(static_cast<uint32_t>(tenthsMHz) * 100 + (extra50kHz != 0 ? 50 : 0));
}

uint8_t CVirtualCard::FMStereoLevel() const {
    return ReceiveFM().m_level;
}

bool CVirtualCard::IsFMStereo() const {
    const CFMReception rx = ReceiveFM();
    // Levels 0 and 1 imply a station. Level 2, which is 100 kHz off, counts as neither tuned nor
    // stereo.
    return rx.m_level <= 1 && rx.m_station->m_stereo;
}

bool CVirtualCard::IsFMTuned() const {
    return ReceiveFM().m_level <= 1;
}

uint8_t CVirtualCard::RemoteFlag() const {
    return m_state->Read().m_remoteFlags;
}

void CVirtualCard::SetRemoteFlag(uint8_t flags, int mode) {
    // Any non-zero mode is stored as 1.
    m_state->SetRemoteFlags(flags, static_cast<uint8_t>(mode != 0 ? 1 : 0));
}

bool CVirtualCard::IsRemoteDataReady() const {
    return m_state->Read().m_keysWaiting > 0;
}

uint8_t CVirtualCard::RemoteData() {
    // The key is taken from the queue before the mode is checked. A key with no raw value is
    // therefore still consumed, and the call returns 0, as for an empty queue.
    const auto code = m_state->PopKey();
    if (!code) return 0;
    // A receiver switched to the second mode delivers raw values; keys that remote
    // lacks are not delivered.
    if (m_state->Read().m_remoteMode == 1) return RemoteRawCode(*code).value_or(0);
    return *code;
}

}  // namespace zem::vcard
