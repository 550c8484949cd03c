// The tuner's services backed by the platform adapters: the shared settings file
// through the profile calls, the application directory from [APPLICATION_INFO]
// PATH_NAME, and message boxes through the platform's boxes.
#pragma once

#include <memory>

#include "platform/ui/message_box.h"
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

class CPlatformMessageBox : public IMessageBox {
public:
    explicit CPlatformMessageBox(platform::IMessageBox& box) : m_box(box) {}
    MsgResult Show(const std::string& text, const std::string& title, MsgIcon icon,
                   MsgButtons buttons) override;

private:
    platform::IMessageBox& m_box;
};

}  // namespace zem
