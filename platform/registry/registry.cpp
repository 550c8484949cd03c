/*
 * Implements the registry calls over the shared store. Each call turns its handle into a Location
 * (a tree and the names down from its root), appends the sub-key names where it takes them, and
 * then runs one lambda inside RegistryFile::Access, either reading or writing. Handles are
 * process-local numbers in HandleTable that remember a location, not a node. Every call therefore
 * walks the tree again from the root with Find, and a key removed through another handle or by
 * another process shows up as ERROR_KEY_DELETED. Lookups go through Folded, while stored names
 * keep their case.
 */
#include "platform/registry/registry.h"

#include "platform/registry/registry_file.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

using registry::Folded;
using registry::Key;
using registry::RegistryFile;
using registry::Store;
using registry::Value;

namespace {

// Where a handle points: a tree and the names down from its root.
struct Location {
    // Selects the tree: true for the machine tree, false for the user tree.
    bool machine = false;
    // Names from that tree's root in their given case; Find folds each one when it looks it up.
    std::vector<std::string> path;
};

// Open handles of this process.
class HandleTable {
public:
    // Numbers start at 0x1000 and step by 4, well below the predefined roots, and m_next only
    // grows, so a closed number is not handed out again.
    HKEY Add(Location location) {
        std::lock_guard lock(m_mutex);
        HKEY handle = m_next;
        m_next += 4;
        m_open.emplace(handle, std::move(location));
        return handle;
    }
    // True only if the handle was open, so closing the same handle a second time gives false.
    bool Remove(HKEY handle) {
        std::lock_guard lock(m_mutex);
        return m_open.erase(handle) != 0;
    }
    // Copies the location out under the lock, so the caller can keep using it even if another
    // thread closes the handle meanwhile.
    bool Find(HKEY handle, Location& location) {
        std::lock_guard lock(m_mutex);
        auto it = m_open.find(handle);
        if (it == m_open.end()) return false;
        location = it->second;
        return true;
    }
    // Built on first use and shared by all threads of the process.
    static HandleTable& Instance() {
        static HandleTable table;
        return table;
    }

private:
    std::mutex m_mutex;
    std::map<HKEY, Location> m_open;
    HKEY m_next = 0x1000;
};

// The predefined roots map to fixed locations and need no open handle: HKEY_CLASSES_ROOT becomes
// the machine tree with path SOFTWARE, Classes. Any other value must be in the handle table,
// otherwise false.
bool ResolveHandle(HKEY key, Location& location) {
    switch (key) {
        case HKEY_CLASSES_ROOT:
            location = {true, {"SOFTWARE", "Classes"}};
            return true;
        case HKEY_CURRENT_USER:
            location = {false, {}};
            return true;
        case HKEY_LOCAL_MACHINE:
            location = {true, {}};
            return true;
        default:
            return HandleTable::Instance().Find(key, location);
    }
}

// Splits "a\b\c" onto names; empty parts are skipped.
LSTATUS AppendPath(const char* subKey, std::vector<std::string>& names) {
    if (subKey == nullptr) return ERROR_SUCCESS;
    std::string_view rest(subKey);
    while (!rest.empty()) {
        size_t cut = rest.find('\\');
        std::string_view name = rest.substr(0, cut);
        rest.remove_prefix(cut == std::string_view::npos ? rest.size() : cut + 1);
        if (name.empty()) continue;
        if (name.size() > kMaxKeyNameLength) return ERROR_INVALID_PARAMETER;
        names.emplace_back(name);
    }
    // The depth limit counts the handle's own names as well, because names already holds them when
    // Locate calls this. A null or empty subKey leaves the path as it was and succeeds.
    return names.size() > kMaxKeyDepth ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
}

// Walks the first depth names down from the tree root, folding each one, and gives null as soon as
// a step is missing. The depth argument lets callers check the handle's own key (baseDepth)
// separately from the full path.
Key* Find(Store& store, const Location& location, size_t depth) {
    Key* key = location.machine ? &store.localMachine : &store.currentUser;
    for (size_t i = 0; i < depth && key != nullptr; ++i) {
        auto it = key->subkeys.find(Folded(location.path[i]));
        key = it == key->subkeys.end() ? nullptr : it->second.get();
    }
    return key;
}

Key* Find(Store& store, const Location& location) {
    return Find(store, location, location.path.size());
}

// The handle's key, and the location of handle + subKey.
LSTATUS Locate(HKEY key, const char* subKey, Location& location, size_t& baseDepth) {
    if (!ResolveHandle(key, location)) return ERROR_INVALID_HANDLE;
    // baseDepth is taken before the sub-key is appended. Callers use it to tell a vanished handle
    // key (ERROR_KEY_DELETED) from a missing sub-key (ERROR_FILE_NOT_FOUND).
    baseDepth = location.path.size();
    return AppendPath(subKey, location.path);
}

bool IsStringType(DWORD type) {
    return type == REG_SZ || type == REG_EXPAND_SZ;
}

// Copies name (with terminator) into a caller's buffer of *size characters.
LSTATUS CopyName(const std::string& name, char* buffer, DWORD* size) {
    if (buffer == nullptr || size == nullptr) return ERROR_INVALID_PARAMETER;
    // Room is needed for the terminator: a 5-character name needs *size of at least 6. When the
    // buffer is too small, the count reported includes the terminator; on success it is the length
    // without it.
    if (name.size() + 1 > *size) {
        *size = static_cast<DWORD>(name.size() + 1);
        return ERROR_MORE_DATA;
    }
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    *size = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

LSTATUS CopyData(const Value& value, DWORD* type, BYTE* data, DWORD* size) {
    // String types whose stored bytes lack a final zero get one added on output, and needed counts
    // it. For example, "abc" stored as 3 bytes needs 4, and stored as 4 bytes with its zero it
    // also needs 4. Other types are copied as stored.
    const bool terminate = IsStringType(value.type) && (value.data.empty() || value.data.back() != 0);
    const size_t needed = value.data.size() + (terminate ? 1 : 0);
    if (type != nullptr) *type = value.type;
    // A null size is accepted only together with null data, which asks for the type alone. Null
    // data with a size asks only for the needed size.
    if (size == nullptr) return data == nullptr ? ERROR_SUCCESS : ERROR_INVALID_PARAMETER;
    if (data == nullptr) {
        *size = static_cast<DWORD>(needed);
        return ERROR_SUCCESS;
    }
    if (needed > *size) {
        *size = static_cast<DWORD>(needed);
        return ERROR_MORE_DATA;
    }
    if (!value.data.empty()) std::memcpy(data, value.data.data(), value.data.size());
    if (terminate) data[value.data.size()] = 0;
    *size = static_cast<DWORD>(needed);
    return ERROR_SUCCESS;
}

// A null name selects the default value, which is stored under the empty name.
std::string ValueName(const char* name) {
    return name == nullptr ? std::string() : std::string(name);
}

}  // namespace

// The handle's own key must still exist. Each missing name below it is created with its given
// case, and the disposition reports a new key if at least one level was created. The handle is
// added only after Access succeeded, so a failed save leaves no handle behind.
LSTATUS RegCreateKeyExA(HKEY key, const char* subKey, DWORD /*reserved*/, char* /*keyClass*/,
                        DWORD /*options*/, REGSAM /*access*/, const void* /*security*/, HKEY* result,
                        DWORD* disposition) {
    if (result == nullptr) return ERROR_INVALID_PARAMETER;
    Location location;
    size_t baseDepth = 0;
    if (LSTATUS status = Locate(key, subKey, location, baseDepth); status != ERROR_SUCCESS) return status;
    bool created = false;
    LSTATUS status = RegistryFile::Instance().Access(true, [&](Store& store) {
        Key* node = Find(store, location, baseDepth);
        if (node == nullptr) return ERROR_KEY_DELETED;
        for (size_t i = baseDepth; i < location.path.size(); ++i) {
            // Finds an existing key whatever the case of its name, or yields an empty slot that is
            // filled just below.
            auto& slot = node->subkeys[Folded(location.path[i])];
            if (!slot) {
                slot = std::make_unique<Key>();
                slot->name = location.path[i];
                created = true;
            }
            node = slot.get();
        }
        return ERROR_SUCCESS;
    });
    if (status != ERROR_SUCCESS) return status;
    *result = HandleTable::Instance().Add(std::move(location));
    if (disposition != nullptr) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
}

// Opens only keys that already exist. The handle's key is checked first, then the full path. The
// new handle stores the path, so it keeps working after other processes rewrite the file.
LSTATUS RegOpenKeyExA(HKEY key, const char* subKey, DWORD /*options*/, REGSAM /*access*/, HKEY* result) {
    if (result == nullptr) return ERROR_INVALID_PARAMETER;
    Location location;
    size_t baseDepth = 0;
    if (LSTATUS status = Locate(key, subKey, location, baseDepth); status != ERROR_SUCCESS) return status;
    LSTATUS status = RegistryFile::Instance().Access(false, [&](Store& store) {
        if (Find(store, location, baseDepth) == nullptr) return ERROR_KEY_DELETED;
        return Find(store, location) == nullptr ? ERROR_FILE_NOT_FOUND : ERROR_SUCCESS;
    });
    if (status != ERROR_SUCCESS) return status;
    *result = HandleTable::Instance().Add(std::move(location));
    return ERROR_SUCCESS;
}

// The predefined roots are not in the table, and closing them always succeeds.
LSTATUS RegCloseKey(HKEY key) {
    if (key == HKEY_CLASSES_ROOT || key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE)
        return ERROR_SUCCESS;
    return HandleTable::Instance().Remove(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

// A key deleted since its handle was opened gives ERROR_KEY_DELETED, and a missing value gives
// ERROR_FILE_NOT_FOUND. The type, buffer and size rules are those of CopyData.
LSTATUS RegQueryValueExA(HKEY key, const char* name, DWORD* /*reserved*/, DWORD* type, BYTE* data,
                         DWORD* size) {
    Location location;
    if (!ResolveHandle(key, location)) return ERROR_INVALID_HANDLE;
    return RegistryFile::Instance().Access(false, [&](Store& store) {
        Key* node = Find(store, location);
        if (node == nullptr) return ERROR_KEY_DELETED;
        auto it = node->values.find(Folded(ValueName(name)));
        if (it == node->values.end()) return ERROR_FILE_NOT_FOUND;
        return CopyData(it->second, type, data, size);
    });
}

LSTATUS RegSetValueExA(HKEY key, const char* name, DWORD /*reserved*/, DWORD type, const BYTE* data,
                       DWORD size) {
    const std::string valueName = ValueName(name);
    // The arguments are checked before the file is touched, so a bad size or name is refused
    // without taking the lock.
    if (valueName.size() > kMaxValueNameLength || size > kMaxValueDataSize) return ERROR_INVALID_PARAMETER;
    if (data == nullptr && size != 0) return ERROR_INVALID_PARAMETER;
    if (type == REG_DWORD && size != 4) return ERROR_INVALID_PARAMETER;
    Location location;
    if (!ResolveHandle(key, location)) return ERROR_INVALID_HANDLE;
    return RegistryFile::Instance().Access(true, [&](Store& store) {
        Key* node = Find(store, location);
        if (node == nullptr) return ERROR_KEY_DELETED;
        Value& value = node->values[Folded(valueName)];
        // The first write of a value fixes the case of its name. Later writes in another case
        // replace the type and data but keep the old spelling.
        if (value.name.empty()) value.name = valueName;
        value.type = type;
        value.data.assign(data, data + size);
        return ERROR_SUCCESS;
    });
}

LSTATUS RegDeleteValueA(HKEY key, const char* name) {
    Location location;
    if (!ResolveHandle(key, location)) return ERROR_INVALID_HANDLE;
    return RegistryFile::Instance().Access(true, [&](Store& store) {
        Key* node = Find(store, location);
        if (node == nullptr) return ERROR_KEY_DELETED;
        // A missing value is a failed write, so Access also drops the cache and the next call
        // re-reads the file.
        return node->values.erase(Folded(ValueName(name))) != 0 ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    });
}

namespace {

// itself is true when subKey adds no names; the plain form refuses that case. Otherwise, a plain
// delete of a key with sub-keys is refused, and so is any delete of the machine SOFTWARE\Classes
// key. Everything else is erased from its parent along with everything below it. The tree form on
// HKEY_CURRENT_USER with no sub-key thus empties the whole user tree.
LSTATUS DeleteKey(HKEY key, const char* subKey, bool tree) {
    Location location;
    size_t baseDepth = 0;
    if (LSTATUS status = Locate(key, subKey, location, baseDepth); status != ERROR_SUCCESS) return status;
    const bool itself = location.path.size() == baseDepth;
    if (itself && !tree) return ERROR_INVALID_PARAMETER;
    return RegistryFile::Instance().Access(true, [&](Store& store) {
        if (Find(store, location, baseDepth) == nullptr) return ERROR_KEY_DELETED;
        Key* node = Find(store, location);
        if (node == nullptr) return ERROR_FILE_NOT_FOUND;
        if (itself) {  // the tree form on the key itself empties it
            node->subkeys.clear();
            node->values.clear();
            return ERROR_SUCCESS;
        }
        if (!tree && !node->subkeys.empty()) return ERROR_ACCESS_DENIED;
        Location parentLocation = location;
        parentLocation.path.pop_back();
        // The parent exists here, because the node below it was just found.
        Key* parent = Find(store, parentLocation);
        // The classes root stays, as a predefined key does.
        if (location.machine && location.path.size() == 2 && Folded(location.path[0]) == "software" &&
            Folded(location.path[1]) == "classes") {
            return ERROR_ACCESS_DENIED;
        }
        parent->subkeys.erase(Folded(location.path.back()));
        return ERROR_SUCCESS;
    });
}

}  // namespace

LSTATUS RegDeleteKeyA(HKEY key, const char* subKey) {
    return DeleteKey(key, subKey, false);
}

LSTATUS RegDeleteTreeA(HKEY key, const char* subKey) {
    return DeleteKey(key, subKey, true);
}

// Each call steps index entries from the start of the sub-key map and returns that key's
// stored-case name. The class output is always made empty. Since every call reads the current
// file, a change by another process between calls can shift the indices.
LSTATUS RegEnumKeyExA(HKEY key, DWORD index, char* name, DWORD* nameSize, DWORD* /*reserved*/, char* keyClass,
                      DWORD* classSize, void* /*lastWriteTime*/) {
    Location location;
    if (!ResolveHandle(key, location)) return ERROR_INVALID_HANDLE;
    return RegistryFile::Instance().Access(false, [&](Store& store) {
        Key* node = Find(store, location);
        if (node == nullptr) return ERROR_KEY_DELETED;
        if (index >= node->subkeys.size()) return ERROR_NO_MORE_ITEMS;
        auto it = std::next(node->subkeys.begin(), static_cast<std::ptrdiff_t>(index));
        if (keyClass != nullptr && classSize != nullptr && *classSize > 0) keyClass[0] = '\0';
        if (classSize != nullptr) *classSize = 0;
        return CopyName(it->second->name, name, nameSize);
    });
}

// The name is copied first. If its buffer is too small, the call returns ERROR_MORE_DATA before
// any data is copied, and type is left unset.
LSTATUS RegEnumValueA(HKEY key, DWORD index, char* name, DWORD* nameSize, DWORD* /*reserved*/, DWORD* type,
                      BYTE* data, DWORD* dataSize) {
    Location location;
    if (!ResolveHandle(key, location)) return ERROR_INVALID_HANDLE;
    return RegistryFile::Instance().Access(false, [&](Store& store) {
        Key* node = Find(store, location);
        if (node == nullptr) return ERROR_KEY_DELETED;
        if (index >= node->values.size()) return ERROR_NO_MORE_ITEMS;
        auto it = std::next(node->values.begin(), static_cast<std::ptrdiff_t>(index));
        if (LSTATUS status = CopyName(it->second.name, name, nameSize); status != ERROR_SUCCESS)
            return status;
        return CopyData(it->second, type, data, dataSize);
    });
}

}  // namespace platform
