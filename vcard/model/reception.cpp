// The virtual tuner and FM receiver: what a written divider and band word or an FM
// frequency receives in a country.
#include <cmath>
#include <cstdlib>

#include "vcard/model/broadcast_model.h"

namespace zem::vcard {
namespace {

enum class EBand { Unknown, Low, Mid, High };

// The words are compared in order, so an unknown word receives nothing.
EBand BandOfWord(const CTunerProfile& tuner, uint16_t bandWord) {
    if (bandWord == tuner.m_bandLow) return EBand::Low;
    if (bandWord == tuner.m_bandMid) return EBand::Mid;
    if (bandWord == tuner.m_bandHigh) return EBand::High;
    return EBand::Unknown;
}

// A carrier exactly at an edge belongs to the higher band.
EBand BandOfCarrier(const CTunerProfile& tuner, double mhz) {
    if (mhz < tuner.m_midEdgeMHz) return EBand::Low;
    if (mhz < tuner.m_highEdgeMHz) return EBand::Mid;
    return EBand::High;
}

// The low band uses the low IF; the middle and high bands share the high IF.
double IfFor(const CTunerProfile& tuner, EBand band) {
    return band == EBand::Low ? tuner.m_ifLowMHz : tuner.m_ifHighMHz;
}

}  // namespace

// Only stations whose carrier is in the band of the written word are compared. For example, Taiwan
// channel 8 expects (181.25 + 45.75) * 16 = 3632, so a divider of 3634 has an error of 2 steps.
// Using <= means a later station wins a tie.
CTVReception CBroadcastModel::ReceiveTV(const CCountry& country, uint16_t divider, uint16_t bandWord) {
    CTVReception best;
    const EBand band = BandOfWord(country.m_tuner, bandWord);
    if (band == EBand::Unknown) return best;
    // The oscillator sits at carrier + IF, in 1/16 MHz steps; slack absorbs the
    // rounding of the 32-bit floats the table stores.
    constexpr double kSlack = 0.05;
    // Starting from this limit, a station further away than kCarrierSteps is never chosen.
    double bestError = kCarrierSteps + kSlack;
    for (const CTVStation& station : country.m_tv) {
        const double mhz = station.m_pictureKHz / 1000.0;
        if (BandOfCarrier(country.m_tuner, mhz) != band) continue;
        const double error = divider - (mhz + IfFor(country.m_tuner, band)) * 16.0;
        if (std::fabs(error) <= std::fabs(bestError)) {
            bestError = error;
            best.m_station = &station;
        }
    }
    if (best.m_station == nullptr) return best;
    best.m_errorSteps = static_cast<int>(std::lround(bestError));
    best.m_quality = std::fabs(bestError) <= kLockSteps + kSlack ? EReception::Locked : EReception::Weak;
    return best;
}

// This is the inverse of ReceiveTV: each divider step is 62.5 kHz, and the IF is subtracted. For
// example, 3632 * 62.5 - 45750 = 181250. An unknown band word uses the high-band IF, and a result
// at or below zero gives 0.
uint32_t CBroadcastModel::TunedPictureKHz(const CCountry& country, uint16_t divider, uint16_t bandWord) {
    EBand band = BandOfWord(country.m_tuner, bandWord);
    if (band == EBand::Unknown) band = EBand::High;
    const double khz = divider * 62.5 - IfFor(country.m_tuner, band) * 1000.0;
    return khz > 0 ? static_cast<uint32_t>(std::lround(khz)) : 0;
}

CFMReception CBroadcastModel::ReceiveFM(const CCountry& country, uint32_t kHz) {
    CFMReception best;
    // Only stations within 125 kHz count. The strict < keeps the first station on a tie.
    uint32_t bestDistance = 126;
    for (const CFMStation& station : country.m_fm) {
        const uint32_t distance = station.m_kHz > kHz ? station.m_kHz - kHz : kHz - station.m_kHz;
        if (distance < bestDistance) {
            bestDistance = distance;
            best.m_station = &station;
        }
    }
    if (best.m_station == nullptr) return best;
    // Distances from 98050: 98000 gives 50, level 1; 97950 gives 100, level 2; 98200 gives 150, no
    // station.
    best.m_level = bestDistance <= 25 ? 0 : bestDistance <= 75 ? 1 : 2;
    return best;
}

}  // namespace zem::vcard
