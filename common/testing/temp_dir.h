// Test fixtures: a private temporary folder, and the suite's settings and runtime
// folders pointed into it for the life of a test.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace zem::testing {

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zemtest-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        m_path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::string str() const { return m_path.string(); }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

// Sets an environment variable for the life of the object, then restores it.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (m_old)
            setenv(m_name.c_str(), m_old->c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

// A private settings folder (ZEMTUVO_CONFIG_DIR), runtime folder
// (ZEMTUVO_RUNTIME_DIR) and user data folder (ZEMTUVO_DATA_DIR, created when first
// used) under one temporary folder.
class PrivateSuiteDirs {
public:
    PrivateSuiteDirs()
        : m_config((m_root.path() / "config").string()),
          m_runtime((m_root.path() / "runtime").string()),
          m_configEnv("ZEMTUVO_CONFIG_DIR", m_config),
          m_runtimeEnv("ZEMTUVO_RUNTIME_DIR", m_runtime),
          m_dataEnv("ZEMTUVO_DATA_DIR", (m_root.path() / "data").string()) {
        std::filesystem::create_directories(m_config);
        std::filesystem::create_directories(m_runtime);
    }
    const std::string& config() const { return m_config; }
    const std::string& runtime() const { return m_runtime; }
    const std::filesystem::path& root() const { return m_root.path(); }

private:
    TempDir m_root;
    std::string m_config;
    std::string m_runtime;
    ScopedEnv m_configEnv;
    ScopedEnv m_runtimeEnv;
    ScopedEnv m_dataEnv;
};

}  // namespace zem::testing
