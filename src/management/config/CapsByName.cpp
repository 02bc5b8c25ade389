// VK_QueryNewSystemInfo: any capability method, on an object whose life cycle follows from the method's name.
#include "core/DeviceObject.h"
#include "foundation/JsonFields.h"
#include "management/config/ConfigFunMdl.h"
#include "management/config/HostQuery.h"

namespace VELKOR {
namespace {

constexpr size_t kMaxMethodLength = 259;

// The factory method of every other object is "instance".
constexpr std::string_view kObjectsMadeByCreate[] = {
    "BurnerSession", "workDirectory", "mediaFile",      "mediaFileFind", "mediaFileReader",
    "fileStream",    "devVideoDec",   "devAudioDecode", "Proxy",         "RecordFinder"};

constexpr std::string_view kFactoriesWithChannel[] = {"devVideoInput.factory.instance",
                                                      "devVideoAnalyse.factory.instance"};

bool IsOneOf(std::string_view name, std::span<const std::string_view> names) {
    return std::ranges::any_of(names, [&](std::string_view other) { return EqualsIgnoreCase(name, other); });
}

struct ObjectMethodNames {
    std::string instance;
    std::string destroy;
};

std::optional<ObjectMethodNames> DeriveObjectMethodNames(std::string_view method) {
    const size_t point = method.find('.');
    if (point == 0 || point == std::string_view::npos) return std::nullopt;
    const std::string object(method.substr(0, point));
    ObjectMethodNames names{
        object + (IsOneOf(object, kObjectsMadeByCreate) ? ".factory.create" : ".factory.instance"),
        object + ".destroy"};
    if (names.instance.size() > kMaxMethodLength) return std::nullopt;
    return names;
}

class CReqGetCaps : public DeviceRequest {
public:
    CReqGetCaps(std::string_view method, int32_t channel) : DeviceRequest(method), channel_(channel) {}

private:
    bool FillParams(Json::Value& root) const override {
        if (Method() == "alarm.getExAlarmBoxCaps") root["params"]["channel"] = channel_;
        return true;
    }

    int OnAttachment(JsonView root, Bytes) override { return OnReply(root); }

    int32_t channel_;
};

// Object 0 asks the device as a whole.
int GetCapsDirect(CDevice& device, const NewSystemInfoParam& param, uint32_t object = 0) {
    CReqGetCaps request(param.method, param.channel);
    request.SetObject(object);
    std::vector<uint8_t> reply;
    if (const int error = SendRequestSyncCopyReply(device, request, reply, param.waitMs)) return error;
    return StoreReplyText(AsText(reply), param.buffer, param.bufferLength);
}

int GetCapsOfObject(CDevice& device, const NewSystemInfoParam& param) {
    const auto names = DeriveObjectMethodNames(param.method);
    if (!names) return VK_ERROR_INVALID_TYPE;
    const DeviceObject object(device,
                              IsOneOf(names->instance, kFactoriesWithChannel)
                                  ? CReqInstance(names->instance, OneParam("channel", param.channel))
                                  : CReqInstance(names->instance),
                              names->destroy, param.waitMs);
    return object ? GetCapsDirect(device, param, object.Id()) : object.Error();
}

}  // namespace

int CConfigFunMdl::QueryNewSystemInfo(CDevice& device, NewSystemInfoParam* host) {
    if (!host) return VK_ERROR_INVALID_PARAM;
    NewSystemInfoParam param = WorkingCopy(*host);
    if (TextOrEmpty(param.method).empty() || !param.buffer || param.bufferLength <= 0)
        return VK_ERROR_INVALID_PARAM;
    if (EqualsIgnoreCase(param.method, "devVideoAnalyse.getCapsEx")) param.method = "devVideoAnalyse.getCaps";

    // Only fills the method cache: a capability method is tried whether or not the device lists it.
    IsMethodSupported(device, param.method, param.waitMs);

    const bool needsNoObject = EqualsIgnoreCase(param.method, "RecordFinder.getCaps");
    if (const int error = needsNoObject ? GetCapsDirect(device, param) : GetCapsOfObject(device, param))
        return error;
    CopyVersioned(param, *host);
    return VK_OK;
}

}  // namespace VELKOR
