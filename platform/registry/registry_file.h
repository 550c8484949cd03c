// The registry file shared by the processes: every access takes the file lock,
// re-reads the file when another process replaced it, and a change is written by
// temp file and rename before the lock is released.
#pragma once

#include "platform/registry/registry.h"
#include "platform/registry/registry_store.h"

#include <sys/types.h>
#include <functional>
#include <mutex>
#include <string>

namespace platform::registry {

class RegistryFile {
public:
    // Runs fn on the current contents. When write is set and fn returns
    // ERROR_SUCCESS, the contents are saved; a failed save gives ERROR_CANTWRITE
    // and the in-memory change is dropped.
    LSTATUS Access(bool write, const std::function<LSTATUS(Store&)>& fn);

    // The process-wide instance over the settings directory.
    static RegistryFile& Instance();

private:
    struct Stamp {
        bool exists = false;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        long long mtimeNs = 0;
        bool operator==(const Stamp&) const = default;
    };

    LSTATUS Refresh(const std::string& path);
    bool Save(const std::string& path);
    static Stamp StampOf(const std::string& path);
    static void EnsureClassesRoot(Store& store);

    std::mutex m_mutex;  // one call at a time within the process
    std::string m_path;  // the file the cache belongs to
    Stamp m_stamp;
    Store m_store;
    bool m_valid = false;    // m_store holds what the file at m_stamp holds
    bool m_corrupt = false;  // the file is bad and could not be set aside
    Stamp m_reported;        // the bad file already reported
};

}  // namespace platform::registry
