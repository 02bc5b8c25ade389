// The calls of the configuration module that need no request of their own: params built from the host's
// structure, and the reply's params read into it.
#pragma once

#include <string_view>

#include "core/Transaction.h"
#include "foundation/Log.h"

namespace VELKOR {

class JsonCall {
public:
    JsonCall(std::string_view method, Json::Value params) : request_(method) {
        request_.SetParams(std::move(params));
    }

    // A refusal is VK_ERROR_BAD_REPLY.
    int Run(CDevice& device, int waitMs) { return SendRequestSync(device, request_, waitMs); }

    // `read(params)` fills the host's output after a success; its false is VK_ERROR_READ_PARAMS.
    template <class Reader>
    int Run(CDevice& device, int waitMs, Reader read) {
        if (const int error = Run(device, waitMs)) return error;
        return read(request_.GetResult()) ? VK_OK : VK_ERROR_READ_PARAMS;
    }

    // A refusal is the device's own code, if it gave one.
    int RunForDeviceError(CDevice& device, int waitMs) {
        const int result = Run(device, waitMs);
        return result == VK_ERROR_BAD_REPLY && request_.GetError() != VK_OK ? request_.GetError() : result;
    }

    // The reply's params, also of a refusal.
    JsonView Result() const { return request_.GetResult(); }

    // Logs the two pointers of a call that lacks one of them.
    static int NullParameter(const void* in, const void* out) {
        LOG_ERROR("Parameter is null, Inparam = %p, Outparam = %p", in, out);
        return VK_ERROR_INVALID_PARAM;
    }

private:
    JsonReqRes request_;
};

}  // namespace VELKOR
