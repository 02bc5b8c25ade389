// Which methods a device offers.
#pragma once

#include <string>
#include <vector>

#include "core/Request.h"

namespace VELKOR {

class CDevice;

// Sent as "<component>.listMethod" or the like. A reply without a list counts as an empty one.
class CReqListMethod : public DeviceRequest {
public:
    explicit CReqListMethod(std::string_view method) : DeviceRequest(method) {}

    std::vector<std::string>& Names() { return names_; }

protected:
    int ReadReply(JsonView params) override;

private:
    std::vector<std::string> names_;
};

// The same, but a reply without a list is VK_ERROR_FAILED.
class CReqGetAllMethodList : public CReqListMethod {
public:
    using CReqListMethod::CReqListMethod;

protected:
    int ReadReply(JsonView params) override;
};

// Calls `listMethod`. `names` is empty on failure.
int ListMethods(CDevice& device, std::vector<std::string>& names, std::string_view listMethod, int waitMs);

// Asks the device afresh, unlike IsMethodSupported. When the answer is no, the last error is
// VK_ERROR_UNSUPPORTED.
bool IsMethodInList(CDevice& device, std::string_view component, std::string_view method, int waitMs);

}  // namespace VELKOR
