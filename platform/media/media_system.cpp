/*
 * Keeps the media framework's record of the machine: capture devices by category, creatable filter
 * classes, capture-to-companion class pairs and the fault plan that every enumerate, bind and
 * create step consults first. Devices, classes and companions are plain vectors searched in order,
 * so registration order is enumeration order. CreateInstance tries the registered classes before
 * passing the request on to platform/com, and each path has its own fault step name.
 */
#include "platform/media/media_system.h"

#include "platform/com/com.h"
#include "platform/media/filters/builtin_filters.h"

namespace platform::media {

// Built-in filters are registered during construction, so a fresh system can already create them
// and list the ones marked listed.
CMediaSystem::CMediaSystem() {
    RegisterBuiltinFilters(*this);
}

void CMediaSystem::AddDevice(DeviceCategory category, std::string friendlyName, FilterFactory create) {
    // Duplicates are kept; a second device with the same name is enumerated and bound separately.
    m_devices.push_back({category, std::move(friendlyName), std::move(create)});
}

void CMediaSystem::RemoveDevices() {
    m_devices.clear();
}

HRESULT CMediaSystem::EnumerateDevices(DeviceCategory category, std::vector<DeviceInfo>* devices) {
    if (devices == nullptr) return E_POINTER;
    // The list is emptied before the fault check, so a failed enumeration leaves it empty rather
    // than holding stale entries.
    devices->clear();
    if (const HRESULT hr = m_faults.Check("CreateDevEnum"); FAILED(hr)) return hr;
    for (const auto& device : m_devices) {
        if (device.category == category) devices->push_back(device);
    }
    // S_FALSE, not an error, when no device of the category exists.
    return devices->empty() ? S_FALSE : S_OK;
}

HRESULT CMediaSystem::BindDevice(const DeviceInfo& device, IBaseFilter** filter) {
    if (filter == nullptr) return E_POINTER;
    *filter = nullptr;
    if (const HRESULT hr = m_faults.Check("Bind:" + device.friendlyName); FAILED(hr)) return hr;
    // An entry without a factory yields E_FAIL instead of calling an empty std::function.
    return device.create ? device.create(filter) : E_FAIL;
}

void CMediaSystem::RegisterClass(const CLSID& clsid, std::string name, FilterFactory create, bool listed) {
    for (auto& entry : m_classes) {
        if (entry.clsid == clsid) {
            // Re-registering a CLSID replaces the entry in place, keeping its original position in
            // RegisteredFilters order.
            entry = {clsid, std::move(name), std::move(create), listed};
            return;
        }
    }
    m_classes.push_back({clsid, std::move(name), std::move(create), listed});
}

HRESULT CMediaSystem::CreateInstance(const CLSID& clsid, REFIID iid, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    for (const auto& entry : m_classes) {
        if (!(entry.clsid == clsid)) continue;
        if (const HRESULT hr = m_faults.Check("Create:" + entry.name); FAILED(hr)) return hr;
        ComPtr<IBaseFilter> filter;
        const HRESULT hr = entry.create(filter.ReleaseAndGetAddressOf());
        if (FAILED(hr)) return hr;
        // A factory that reports success but hands back no filter is still a failure.
        if (!filter) return E_FAIL;
        // The local ComPtr drops its reference on return, so the caller's interface from
        // QueryInterface holds the only one taken here.
        return filter->QueryInterface(iid, object);
    }
    // Unregistered classes use the CLSID's string form in the fault step name, since there is no
    // registered name.
    if (const HRESULT hr = m_faults.Check("Create:" + GuidToString(clsid)); FAILED(hr)) return hr;
    return platform::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid, object);
}

std::vector<RegisteredFilter> CMediaSystem::RegisteredFilters() const {
    std::vector<RegisteredFilter> list;
    for (const auto& entry : m_classes) {
        if (entry.listed) list.push_back({entry.clsid, entry.name});
    }
    return list;
}

void CMediaSystem::SetUpstreamCompanion(const CLSID& captureClsid, const CLSID& companionClsid) {
    for (auto& pair : m_companions) {
        if (pair.first == captureClsid) {
            pair.second = companionClsid;
            return;
        }
    }
    m_companions.emplace_back(captureClsid, companionClsid);
}

bool CMediaSystem::UpstreamCompanion(const CLSID& captureClsid, CLSID* companion) const {
    for (const auto& pair : m_companions) {
        if (pair.first == captureClsid) {
            *companion = pair.second;
            return true;
        }
    }
    return false;
}

}  // namespace platform::media
