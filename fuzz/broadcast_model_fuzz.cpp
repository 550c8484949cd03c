// broadcast.txt of any content: a file that parses keeps every limit of the format,
// and reception over the whole tuning range finds only the file's stations.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "vcard/model/broadcast_model.h"

using zem::vcard::CBroadcastModel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto model =
        CBroadcastModel::Parse(std::string_view(reinterpret_cast<const char*>(data), size), &error);
    if (!model) {
        if (error.empty()) std::abort();  // a refused file always says why
        return 0;
    }
    for (const auto& country : model->Countries()) {
        if (country.m_name.size() > 25) std::abort();
        for (const auto& tv : country.m_tv)
            if (tv.m_name.size() > 20) std::abort();
        for (uint32_t divider = 0; divider < 0x10000; divider += 97) {
            for (const uint16_t band :
                 {country.m_tuner.m_bandLow, country.m_tuner.m_bandMid, country.m_tuner.m_bandHigh}) {
                const auto r = CBroadcastModel::ReceiveTV(country, static_cast<uint16_t>(divider), band);
                if (r.m_station != nullptr && (r.m_station < country.m_tv.data() ||
                                               r.m_station >= country.m_tv.data() + country.m_tv.size()))
                    std::abort();
                CBroadcastModel::TunedPictureKHz(country, static_cast<uint16_t>(divider), band);
            }
        }
        for (uint32_t kHz = 76000; kHz <= 108100; kHz += 50) CBroadcastModel::ReceiveFM(country, kHz);
    }
    return 0;
}
