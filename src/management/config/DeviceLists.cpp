#include "management/config/DeviceLists.h"

#include "foundation/JsonFields.h"
#include "foundation/Text.h"
#include "management/config/DeviceObjects.h"

namespace VELKOR {
namespace {

using Names = std::vector<std::string>;

template <MethodName Key>
void ReadNames(JsonView params, int64_t limit, Names& names) {
    ReadRecords(params[Key.text], limit, names, ReadName);
}

void ReadCollection(JsonView params, int64_t limit, Names& names) {
    ReadRecords(params["list"], limit, names,
                [](JsonView name, std::string& text) { text = Utf8ToAnsiString(name.AsText()); });
}

void ReadWorkDirectory(JsonView params, std::optional<WorkDirectoryInfo>& result) {
    const JsonView info = params["info"];
    if (info.IsNull()) return;
    WorkDirectoryInfo& directory = result.emplace(MakeVersioned<WorkDirectoryInfo>());
    Read(info["Path"], directory.path);
    Read(info["Group"], directory.group);
    ReadFlag(info["IsCurrent"], directory.isCurrent);
    ReadFlag(info["IsError"], directory.isError);
    Read(info["FreeSpace"], directory.freeSpace);
    Read(info["TotalSpace"], directory.totalSpace);
}

using CReqSystemListMethod = ListQuery<"system.listMethod", std::string, ReadNames<"method">>;
using CReqListService = ListQuery<"system.listService", std::string, ReadNames<"service">>;
using CReqStorageDevCollect = ListQuery<"devStorage.factory.getCollect", std::string, ReadCollection>;
using CReqWorkDirectoryGetInfo =
    Query<"workDirectory.getInfo", std::optional<WorkDirectoryInfo>, ReadWorkDirectory>;

// Hosts know this one's refusal as VK_ERROR_BAD_REPLY.
class CReqWorkDirectoryGetCollect
    : public ListQuery<"workDirectory.factory.getCollect", std::string, ReadCollection> {
public:
    using ListQuery::ListQuery;

private:
    int OnReply(JsonView root) override {
        return DeviceRequest::OnReply(root) == VK_OK ? VK_OK : VK_ERROR_BAD_REPLY;
    }
};

}  // namespace

int ListMethods(CDevice& device, Names& names, int waitMs) {
    return Ask(device, CReqSystemListMethod(kWholeList), names, waitMs);
}

bool HasMethod(CDevice& device, std::string_view method, int waitMs) {
    Names names;
    return ListMethods(device, names, waitMs) == VK_OK && std::ranges::find(names, method) != names.end();
}

int ListServices(CDevice& device, Names& names, int waitMs) {
    names.clear();
    return Ask(device, CReqListService(VK_MAX_SERVICES), names, waitMs);
}

int ListStorageDevices(CDevice& device, Names& names, int waitMs) {
    return Ask(device, CReqStorageDevCollect(kWholeList), names, waitMs);
}

int ListWorkDirectories(CDevice& device, Names& names, int waitMs) {
    return Ask(device, CReqWorkDirectoryGetCollect(VK_MAX_WORK_DIRECTORIES), names, waitMs);
}

int GetWorkDirectoryInfo(CDevice& device, std::string_view name, WorkDirectoryInfo& info, int waitMs) {
    CReqWorkDirectoryGetInfo request;
    if (const int error = WorkDirectoryInstance(device, name).Send(request, waitMs)) return error;
    if (request.Result()) CopyVersioned(*request.Result(), info);
    return VK_OK;
}

}  // namespace VELKOR
