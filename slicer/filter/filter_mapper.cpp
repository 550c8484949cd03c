/*
 * Writes and removes a filter's registration under the legacy filter category's Instance key for
 * its CLSID in HKEY_CLASSES_ROOT. Registration deletes any earlier tree, then recreates the key
 * with the name, the CLSID string and the merit. It then adds a Pins subkey holding one subkey per
 * pin, each with its flags, its connection strings and an empty Types subkey for its media types.
 * Key closes what it opened when it goes out of scope. Each step stops at the first registry error
 * and returns it as an HRESULT.
 */
#include "slicer/filter/filter_mapper.h"

#include "platform/registry/registry.h"

#include <cstring>
#include <string>

namespace slicer {

using namespace platform;

namespace {

std::string InstanceKey(const CLSID& clsid) {
    return "CLSID\\" + GuidToString(CLSID_LegacyAmFilterCategory) + "\\Instance\\" + GuidToString(clsid);
}

// Opens (creating) a key and closes it when it goes.
class Key {
public:
    // The key is created if absent; m_status holds the result, and m_key is meaningful only when
    // m_status is ERROR_SUCCESS.
    Key(HKEY parent, const std::string& name) {
        m_status = RegCreateKeyExA(parent, name.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                   nullptr, &m_key, nullptr);
    }
    ~Key() {
        if (m_status == ERROR_SUCCESS) RegCloseKey(m_key);
    }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;

    LSTATUS Status() const { return m_status; }
    HKEY Handle() const { return m_key; }
    LSTATUS SetString(const char* name, const std::string& value) {
        // The length includes the terminating null.
        return RegSetValueExA(m_key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                              static_cast<DWORD>(value.size() + 1));
    }
    LSTATUS SetDword(const char* name, DWORD value) {
        return RegSetValueExA(m_key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    }

private:
    HKEY m_key = 0;
    LSTATUS m_status;
};

// The flags are written in order as DWORD 0 or 1, stopping at the first failure; a null
// connectsToPin is written as an empty string.
LSTATUS WritePin(HKEY pins, const MapperPin& pin) {
    Key key(pins, pin.name);
    if (key.Status() != ERROR_SUCCESS) return key.Status();
    LSTATUS status = key.SetDword("IsRendered", pin.rendered ? 1 : 0);
    if (status == ERROR_SUCCESS) status = key.SetDword("IsOutput", pin.output ? 1 : 0);
    if (status == ERROR_SUCCESS) status = key.SetDword("AllowedZero", pin.zero ? 1 : 0);
    if (status == ERROR_SUCCESS) status = key.SetDword("AllowedMany", pin.many ? 1 : 0);
    if (status == ERROR_SUCCESS)
        status = key.SetString("ConnectsToFilter", GuidToString(pin.connectsToFilter));
    if (status == ERROR_SUCCESS)
        status = key.SetString("ConnectsToPin", pin.connectsToPin ? pin.connectsToPin : "");
    if (status != ERROR_SUCCESS) return status;
    // Creating the Types key path is enough to record the media type, since the key holds no
    // values.
    Key type(key.Handle(), "Types\\" + GuidToString(pin.majorType) + "\\" + GuidToString(pin.subType));
    return type.Status();
}

}  // namespace

HRESULT RegisterFilterWithMapper(const CLSID& clsid, const char* name, std::uint32_t merit,
                                 const MapperPin* pins, std::size_t pinCount) {
    // pins may be null only when the count is zero.
    if (name == nullptr || (pins == nullptr && pinCount != 0)) return E_POINTER;
    // A new registration replaces an earlier one whole, stale pins included.
    const std::string instance = InstanceKey(clsid);
    const LSTATUS removed = RegDeleteTreeA(HKEY_CLASSES_ROOT, instance.c_str());
    // A missing earlier registration is not an error.
    if (removed != ERROR_SUCCESS && removed != ERROR_FILE_NOT_FOUND) return HRESULT_FROM_WIN32(removed);
    Key key(HKEY_CLASSES_ROOT, instance);
    if (key.Status() != ERROR_SUCCESS) return HRESULT_FROM_WIN32(key.Status());
    LSTATUS status = key.SetString("FriendlyName", name);
    if (status == ERROR_SUCCESS) status = key.SetString("CLSID", GuidToString(clsid));
    if (status == ERROR_SUCCESS) status = key.SetDword("Merit", merit);
    if (status != ERROR_SUCCESS) return HRESULT_FROM_WIN32(status);
    Key pinsKey(key.Handle(), "Pins");
    if (pinsKey.Status() != ERROR_SUCCESS) return HRESULT_FROM_WIN32(pinsKey.Status());
    for (std::size_t i = 0; i < pinCount; ++i) {
        status = WritePin(pinsKey.Handle(), pins[i]);
        if (status != ERROR_SUCCESS) return HRESULT_FROM_WIN32(status);
    }
    return S_OK;
}

HRESULT UnregisterFilterFromMapper(const CLSID& clsid) {
    const LSTATUS status = RegDeleteTreeA(HKEY_CLASSES_ROOT, InstanceKey(clsid).c_str());
    // A missing key is returned as an error here; DllUnregisterServer treats it as success.
    return status == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(status);
}

}  // namespace slicer
