#include "management/config/DeviceIdentity.h"

#include "core/requests/IdentityRequests.h"
#include "foundation/JsonFields.h"
#include "foundation/NameTable.h"

namespace VELKOR {
namespace {

constexpr size_t kMaxVersionTextLength = 255;

constexpr NameTable kVideoStandards({{"PAL", VK_VIDEO_STANDARD_PAL}, {"NTSC", VK_VIDEO_STANDARD_NTSC}});

void ReadSerial(JsonView params, std::string& serial) { serial = params["sn"].AsText(); }

void ReadHardwareVersion(JsonView params, std::string& version) { version = params["version"].AsText(); }

// The device puts the least significant number first.
void ReadApiVersion(JsonView params, std::string& version) {
    const JsonView numbers = params["version"];
    version = numbers.IsArray() && numbers.Size() >= 3
                  ? Format("%d.%d.%d", numbers[1].AsUInt(), numbers[2].AsUInt(), numbers[0].AsUInt())
                  : "1.0.0";
}

using CReqGetDeviceSerial = Query<"magicBox.getSerialNo", std::string, ReadSerial>;
using CReqGetHardwareVersion = Query<"magicBox.getHardwareVersion", std::string, ReadHardwareVersion>;
using CReqGetAPIVersion = Query<"system.getAPIVersion", std::string, ReadApiVersion>;

void OnText(JsonView definition, std::string& text) { text = definition.AsText(); }

void OnNumber(JsonView definition, int32_t& number) { number = static_cast<int32_t>(definition.AsUInt()); }

void OnInteger(JsonView definition, int32_t& number) { number = definition.IsInt() ? definition.AsInt() : 0; }

void OnVideoStandards(JsonView definition, int32_t& flags) {
    for (const JsonView standard : definition) flags |= kVideoStandards.FromJson(standard);
}

template <class T, void (*OnDefinition)(JsonView, T&)>
void ReadDefinition(JsonView params, T& value) {
    OnDefinition(params["definition"], value);
}

// Asks for one named value of the product definition.
template <MethodName Name, class T, void (*OnDefinition)(JsonView, T&)>
class CReqGetProductDefinition
    : public Query<"magicBox.getProductDefinition", T, ReadDefinition<T, OnDefinition>> {
public:
    CReqGetProductDefinition() : CReqGetProductDefinition::Query(OneParam("name", Name.text)) {}
};

using CReqGetVideoStandards = CReqGetProductDefinition<"VideoStandards", int32_t, OnVideoStandards>;
using CReqGetExtraStreamNum = CReqGetProductDefinition<"MaxExtraStream", int32_t, OnInteger>;
using CReqGetSoftwareVersionOEMVersion = CReqGetProductDefinition<"OEMVersion", int32_t, OnNumber>;
using CReqGetSoftwareVersionMajorVersion = CReqGetProductDefinition<"MajorVersion", int32_t, OnNumber>;
using CReqGetSoftwareVersionMinorVersion = CReqGetProductDefinition<"MinorVersion", int32_t, OnNumber>;
using CReqGetSoftwareVersionRevisionVersion = CReqGetProductDefinition<"Revision", int32_t, OnNumber>;
using CReqGetSoftwareVersionOEMVendor = CReqGetProductDefinition<"Vendor", std::string, OnText>;
using CReqGetWebVersion = CReqGetProductDefinition<"WebVersion", std::string, OnText>;

// Runs steps of which any may fail, and fails only if all of them do.
class BestEffort {
public:
    BestEffort(CDevice& device, int waitMs) : device_(device), waitMs_(waitMs) {}

    template <class T>
    bool Get(int (*getter)(CDevice&, T&, int), T& value) {
        const int error = getter(device_, value, waitMs_);
        if (!error_ || error == VK_OK) error_ = error;
        return error == VK_OK;
    }

    void GetText(int (*getter)(CDevice&, std::string&, int), std::span<char> field) {
        if (std::string text; Get(getter, text)) CopyText(text, field);
    }

    // The first step's error, unless a step succeeded.
    int Error() const { return error_.value_or(VK_OK); }

private:
    CDevice& device_;
    int waitMs_;
    std::optional<int> error_;
};

}  // namespace

int GetSerialNo(CDevice& device, std::string& serial, int waitMs) {
    return OpenMagicBox(device).Ask(CReqGetDeviceSerial(), serial, waitMs);
}

int GetHardwareVersion(CDevice& device, std::string& version, int waitMs) {
    return Ask(device, CReqGetHardwareVersion(), version, waitMs);
}

int GetAPIVersion(CDevice& device, std::string& version, int waitMs) {
    return Ask(device, CReqGetAPIVersion(), version, waitMs);
}

int GetWebVersion(CDevice& device, std::string& version, int waitMs) {
    return Ask(device, CReqGetWebVersion(), version, waitMs);
}

int GetVendor(CDevice& device, std::string& vendor, int waitMs) {
    return Ask(device, CReqGetSoftwareVersionOEMVendor(), vendor, waitMs);
}

int GetOEMVersion(CDevice& device, int32_t& number, int waitMs) {
    return Ask(device, CReqGetSoftwareVersionOEMVersion(), number, waitMs);
}

int GetMajorVersion(CDevice& device, int32_t& number, int waitMs) {
    return Ask(device, CReqGetSoftwareVersionMajorVersion(), number, waitMs);
}

int GetMinorVersion(CDevice& device, int32_t& number, int waitMs) {
    return Ask(device, CReqGetSoftwareVersionMinorVersion(), number, waitMs);
}

int GetRevision(CDevice& device, int32_t& number, int waitMs) {
    return Ask(device, CReqGetSoftwareVersionRevisionVersion(), number, waitMs);
}

int GetVideoStandards(CDevice& device, int32_t& flags, int waitMs) {
    return Ask(device, CReqGetVideoStandards(), flags, waitMs);
}

int GetMaxExtraStream(CDevice& device, int32_t& count, int waitMs) {
    return Ask(device, CReqGetExtraStreamNum(), count, waitMs);
}

int GetProductDefinition(CDevice& device, int waitMs) {
    const DeviceObject magicBox = OpenMagicBox(device);
    if (!magicBox) return VK_ERROR_NO_OBJECT;
    CReqGetProductDefinition<"", std::string, OnText> request;
    return magicBox.Send(request, waitMs);
}

int BuildVersionText(CDevice& device, std::string& text, int waitMs) {
    text.clear();
    int32_t major = 0;
    int32_t minor = 0;
    int32_t revision = 0;
    int32_t oemVersion = 0;
    std::string vendor;
    if (GetMajorVersion(device, major, waitMs) || GetMinorVersion(device, minor, waitMs) ||
        GetRevision(device, revision, waitMs) || GetVendor(device, vendor, waitMs) ||
        GetOEMVersion(device, oemVersion, waitMs)) {
        return VK_ERROR_FAILED;
    }
    text = Format("%d.%d.%d", major, minor, revision);
    if (!vendor.empty()) text += Format(" %s %d", vendor.c_str(), oemVersion);
    text.resize(std::min(text.size(), kMaxVersionTextLength));
    return VK_OK;
}

int GetDeviceVersionInfo(CDevice& device, DeviceVersionInfo& host, int waitMs) {
    auto info = MakeVersioned<DeviceVersionInfo>();
    BestEffort steps(device, waitMs);
    steps.GetText(GetSerialNo, info.serialNumber);
    steps.GetText(GetDeviceType, info.deviceType);
    steps.GetText(GetAPIVersion, info.apiVersion);
    if (!IsMethodSupported(device, CReqMagicBoxGetSoftwareVersion::kMethod, waitMs)) {
        steps.GetText(BuildVersionText, info.softwareVersion);
    } else if (auto software = MakeVersioned<SoftwareVersionInfo>();
               steps.Get(GetSoftwareVersion, software)) {
        CopyText(FieldText(software.version), info.softwareVersion);
        CopyText(FieldText(software.webVersion), info.webVersion);
        info.buildDate = software.buildDate;
    }
    steps.GetText(GetHardwareVersion, info.hardwareVersion);
    if (FieldText(info.webVersion).empty()) steps.GetText(GetWebVersion, info.webVersion);

    if (const int error = steps.Error()) return error;
    SizeUnsizedMember(host, &DeviceVersionInfo::buildDate);
    CopyVersioned(info, host);
    return VK_OK;
}

}  // namespace VELKOR
