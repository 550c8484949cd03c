// The tuner's settings backed by the platform adapters: the shared settings file
// through the profile calls and the application directory from [APPLICATION_INFO]
// PATH_NAME.
#pragma once

#include "tv/channels/tuner_services.h"

namespace zem {

class CProfileTunerProfile : public ITunerProfile {
public:
    std::string SettingsFilePath() override;
    std::string ApplicationDirectory() override;
    int GetInt(const char* section, const char* key, int defaultValue) override;
    std::string GetString(const char* section, const char* key, const char* defaultValue,
                          unsigned size) override;
    void WriteString(const char* section, const char* key, const std::string& value) override;
};

}  // namespace zem
