// What the media framework knows of the machine: the capture devices by category with
// their friendly names, the filter classes it can create (its own, the card's, and any
// registered component library through platform/com), the filters listed in the
// registered-filter collection, and the fault plan. One object per program (or test),
// handed to the code that builds graphs.
#pragma once

#include "platform/com/com_ptr.h"
#include "platform/media/base/interfaces.h"
#include "platform/media/fault_plan.h"

#include <functional>
#include <string>
#include <vector>

namespace platform::media {

enum class DeviceCategory { VideoInput, AudioInput };

using FilterFactory = std::function<HRESULT(IBaseFilter** filter)>;

struct DeviceInfo {
    DeviceCategory category;
    std::string friendlyName;
    FilterFactory create;
};

struct RegisteredFilter {
    CLSID clsid;
    std::string name;
};

class CMediaSystem {
public:
    // A system with the framework's own filters (tee, renderers, stand-ins) registered.
    CMediaSystem();

    void AddDevice(DeviceCategory category, std::string friendlyName, FilterFactory create);
    void RemoveDevices();
    // Devices of a category in enumeration order; fails through "CreateDevEnum".
    HRESULT EnumerateDevices(DeviceCategory category, std::vector<DeviceInfo>* devices);
    // Creates the device's filter ("Bind:<friendly name>").
    HRESULT BindDevice(const DeviceInfo& device, IBaseFilter** filter);

    // A class the framework creates in-process; listed in the registered-filter
    // collection when listed is set.
    void RegisterClass(const CLSID& clsid, std::string name, FilterFactory create, bool listed);
    // Any interface of an object of the class: own classes first, then platform/com
    // (fault step "Create:<class name or clsid>").
    HRESULT CreateInstance(const CLSID& clsid, REFIID iid, void** object);
    std::vector<RegisteredFilter> RegisteredFilters() const;

    // The filter that a builder finds upstream of a capture filter of this class
    // (the card's crossbar when it is not found in the registered collection).
    void SetUpstreamCompanion(const CLSID& captureClsid, const CLSID& companionClsid);
    bool UpstreamCompanion(const CLSID& captureClsid, CLSID* companion) const;

    CFaultPlan& Faults() { return m_faults; }

private:
    struct ClassEntry {
        CLSID clsid;
        std::string name;
        FilterFactory create;
        bool listed;
    };
    std::vector<DeviceInfo> m_devices;
    std::vector<ClassEntry> m_classes;
    std::vector<std::pair<CLSID, CLSID>> m_companions;
    CFaultPlan m_faults;
};

}  // namespace platform::media
