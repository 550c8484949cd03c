// The simulated card behind the driver library's C functions: tuner, audio decoder,
// FM receiver and remote receiver over the shared card state and the broadcast model.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "vcard/model/broadcast_model.h"
#include "vcard/state/card_state.h"

namespace zem::vcard {

class CVirtualCard {
public:
    // Opens the shared state and loads the model; nullptr with *error when the state
    // cannot be opened.
    static std::unique_ptr<CVirtualCard> Open(std::string* error = nullptr);

    void WriteTuner(uint16_t divider, uint16_t bandWord);
    uint8_t TunerStatusByte() const;    // bit 2 set: no carrier
    uint8_t DecoderStatusByte() const;  // bit 6 set: decoder locked
    void SetSoundSource(int source);
    void SetTVSoundMode(int mode);
    uint8_t TVSoundMode() const;  // 1 second language, 2 stereo, 5 mono
    bool IsTVStereo() const;
    void SetFMSoundMode(int mode);
    void SetFMTuning(int tenthsMHz, int extra50kHz);
    uint8_t FMStereoLevel() const;
    bool IsFMStereo() const;
    bool IsFMTuned() const;
    uint8_t RemoteFlag() const;
    void SetRemoteFlag(uint8_t flags, int mode);
    bool IsRemoteDataReady() const;
    uint8_t RemoteData();

    const CCountry& Country() const { return *m_country; }
    CCardState& State() { return *m_state; }

private:
    CVirtualCard(std::unique_ptr<CCardState> state, CBroadcastModel model);
    CTVReception ReceiveTV() const;
    CFMReception ReceiveFM() const;

    std::unique_ptr<CCardState> m_state;
    CBroadcastModel m_model;
    CCountry m_noBroadcasts;    // stands in for a country the model lacks
    const CCountry* m_country;  // into m_model or m_noBroadcasts
};

}  // namespace zem::vcard
