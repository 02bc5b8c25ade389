#include "management/config/DeviceObjects.h"

#include "foundation/Names.h"
#include "foundation/Text.h"

namespace VELKOR {
namespace {

using CReqConfigInstance = InstanceRequest<"configManager.factory.instance">;
using CReqConfigDestroy = PlainRequest<"configManager.destroy">;
using CReqAudioEncDevInstance = InstanceRequest<"devAudioEncode.factory.instance">;
using CReqAudioEncDevDestroy = PlainRequest<"devAudioEncode.destroy">;
using CReqVideoInInstance = InstanceRequest<"devVideoInput.factory.instance">;
using CReqVideoInDestroy = PlainRequest<"devVideoInput.destroy">;
using CReqNetAppInstance = InstanceRequest<"netApp.factory.instance">;
using CReqNetAppDestroy = PlainRequest<"netApp.destroy">;
using CReqStorageDevInstance = NamedRequest<"devStorage.factory.instance", CReqSignedInstance>;
using CReqStorageDevDestroy = PlainRequest<"devStorage.destroy">;
using CReqWorkDirectoryInstance = InstanceRequest<"workDirectory.factory.instance">;
using CReqWorkDirectoryDestroy = PlainRequest<"workDirectory.destroy">;

Json::Value NameParam(std::string_view name) { return OneParam("name", AnsiToUtf8String(name)); }

}  // namespace

int CReqSignedInstance::OnReply(JsonView root) {
    const JsonView result = root["result"];
    SetObject(result.AsUInt() != 0 ? result.AsUInt() : static_cast<uint32_t>(result.AsInt()));
    return ObjectId() != 0 ? VK_OK : VK_ERROR_FAILED;
}

DeviceObject ConfigInstance(CDevice& device) {
    return DeviceObject::Open<CReqConfigDestroy>(device, CReqConfigInstance());
}

DeviceObject AudioEncodeInstance(CDevice& device, int32_t channel, int32_t streamType) {
    Json::Value params = OneParam("channel", channel);
    params["stream"] = std::string(StreamTypeToName(streamType));
    return DeviceObject::Open<CReqAudioEncDevDestroy>(device, CReqAudioEncDevInstance(std::move(params)));
}

DeviceObject VideoInputInstance(CDevice& device, int32_t channel) {
    return DeviceObject::Open<CReqVideoInDestroy>(device, CReqVideoInInstance(OneParam("channel", channel)));
}

DeviceObject NetAppInstance(CDevice& device) {
    return DeviceObject::Open<CReqNetAppDestroy>(device, CReqNetAppInstance());
}

DeviceObject StorageInstance(CDevice& device, std::string_view name) {
    return DeviceObject::Open<CReqStorageDevDestroy>(device, CReqStorageDevInstance(NameParam(name)));
}

DeviceObject WorkDirectoryInstance(CDevice& device, std::string_view name) {
    return DeviceObject::Open<CReqWorkDirectoryDestroy>(device, CReqWorkDirectoryInstance(NameParam(name)));
}

}  // namespace VELKOR
