// Points ALSA at a configuration of a test's own (through ALSA_CONFIG_PATH) for the life
// of the object, so the real ALSA code paths run without a sound card.
#pragma once

#include <alsa/asoundlib.h>

#include <fstream>
#include <string>

#include "common/testing/temp_dir.h"

namespace platform::audio::testing {

class ScopedAlsaConfig {
public:
    explicit ScopedAlsaConfig(const std::string& text)
        : m_path(WriteConfig(m_dir, text)), m_env("ALSA_CONFIG_PATH", m_path) {
        snd_config_update_free_global();
    }
    ~ScopedAlsaConfig() { snd_config_update_free_global(); }
    ScopedAlsaConfig(const ScopedAlsaConfig&) = delete;
    ScopedAlsaConfig& operator=(const ScopedAlsaConfig&) = delete;

    // A file beside the configuration.
    std::string File(const std::string& name) const { return (m_dir / name).string(); }

    // A default device that writes raw samples to `path`.
    static std::string FileDevice(const std::string& path) {
        return "pcm.default { type file; slave.pcm { type null }; file \"" + path + "\"; format \"raw\" }\n";
    }

private:
    static std::string WriteConfig(const zem::testing::TempDir& dir, const std::string& text) {
        const std::string path = (dir / "alsa.conf").string();
        std::ofstream(path) << text;
        return path;
    }

    zem::testing::TempDir m_dir;
    std::string m_path;
    zem::testing::ScopedEnv m_env;
};

}  // namespace platform::audio::testing
