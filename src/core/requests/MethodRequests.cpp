#include "core/requests/MethodRequests.h"

#include "core/LastError.h"
#include "core/Transaction.h"

namespace VELKOR {

int CReqListMethod::ReadReply(JsonView params) {
    names_.clear();
    ReadRecords(params["method"], kWholeList, names_, ReadName);
    return VK_OK;
}

int CReqGetAllMethodList::ReadReply(JsonView params) {
    return params["method"].Type() == Json::arrayValue ? CReqListMethod::ReadReply(params) : VK_ERROR_FAILED;
}

int ListMethods(CDevice& device, std::vector<std::string>& names, std::string_view listMethod, int waitMs) {
    CReqGetAllMethodList request(listMethod);
    const int status = SendRequestSync(device, request, waitMs);
    names = std::move(request.Names());
    return status;
}

bool IsMethodInList(CDevice& device, std::string_view component, std::string_view method, int waitMs) {
    CReqListMethod request(std::string(component) + ".listMethod");
    const bool listed = SendRequestSync(device, request, waitMs) == VK_OK &&
                        std::ranges::find(request.Names(), method) != request.Names().end();
    if (!listed) CLastError::SetLastError(VK_ERROR_UNSUPPORTED);
    return listed;
}

}  // namespace VELKOR
