#include "foundation/JsonFields.h"
#include "management/config/ConfigFunMdl.h"
#include "management/config/ConfigNames.h"
#include "management/config/ConfigRequest.h"
#include "management/config/DeviceObjects.h"
#include "management/config/HostQuery.h"

namespace VELKOR {
namespace {

// A reply that names its channel reaches the host byte for byte, and so does one whose params have no room
// for a channel: they would be lost in the rewrite.
std::string WithChannel(std::string_view reply, int32_t channel) {
    std::string asSent(reply.substr(0, reply.find('\0')));
    Json::Value root;
    if (!ParseJson(reply, root)) return asSent;
    const JsonView params = JsonView(root)["params"];
    if (!params.IsObject() || params.Has("channel")) return asSent;
    Member(Member(root, "params"), "channel") = channel;
    return WriteJson(root);
}

}  // namespace

int CConfigFunMdl::QueryConfig(CDevice& device, const QueryConfigParam* in, QueryConfigResult* out,
                               int waitMs) {
    if (!in || !out) return VK_ERROR_INVALID_PARAM;
    const QueryConfigParam param = WorkingCopy(*in);
    QueryConfigResult result = WorkingCopy(*out);
    if (TextOrEmpty(param.name).empty() || !result.buffer || result.bufferSize <= 0)
        return VK_ERROR_INVALID_PARAM;

    if (!IsConfigNameSupported(device, param.name, waitMs)) return VK_ERROR_UNSUPPORTED;
    const DeviceObject config = ConfigInstance(device);
    if (!config) return VK_ERROR_NO_OBJECT;

    CReqConfig request(param.name, param.channel);
    request.SetObject(config.Id());
    std::vector<uint8_t> reply;
    if (const int error = SendRequestSyncCopyReply(device, request, reply, waitMs)) return error;

    const std::string text = WithChannel(AsText(reply), param.channel);
    if (const int error = StoreReplyText(text, result.buffer, result.bufferSize)) return error;
    result.returnedLength = static_cast<int32_t>(text.size());
    CopyVersioned(result, *out);
    return VK_OK;
}

int CConfigFunMdl::SetupConfig(CDevice& device, const SetupConfigParam* in, SetupConfigResult* out,
                               int waitMs) {
    if (!in || !out) return VK_ERROR_INVALID_PARAM;
    const SetupConfigParam param = WorkingCopy(*in);
    if (TextOrEmpty(param.name).empty() || !param.table) return VK_ERROR_INVALID_PARAM;

    if (!IsConfigNameSupported(device, param.name, waitMs)) return VK_ERROR_UNSUPPORTED;
    const DeviceObject config = ConfigInstance(device);
    if (!config) return VK_ERROR_NO_OBJECT;

    CReqConfig request(param.name, param.channel, param.table);
    if (const int error = config.Send(request, waitMs)) return error;
    if (Covers(*out, &SetupConfigResult::optionFlags)) out->optionFlags = request.OptionFlags();
    return VK_OK;
}

}  // namespace VELKOR
