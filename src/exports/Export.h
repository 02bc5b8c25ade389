// One adapter per result convention, so that an export is a line or two:
//
//     VK_BOOL VK_QueryConfig(VK_HANDLE login, const In* in, Out* out, int waitMs) {
//         return OnDevice(login, CConfigFunMdl::QueryConfig, in, out, waitMs);
//     }
//
// Every adapter is also the exception barrier: whatever is thrown becomes VK_ERROR_SYSTEM. So everything that
// an export does, TheLibrary() included, belongs inside the operation that it hands to an adapter.
#pragma once

#include <velkor/errors.h>

#include "core/Device.h"
#include "core/HandleTable.h"
#include "core/LastError.h"

namespace VELKOR {

// False for a handle that is not logged in.
DeviceHold HoldDevice(VK_HANDLE login);

// Logs the exception being handled and makes it the last error.
void ReportException() noexcept;

// Returns what the operation returns, or `failure` if it throws. The operation sets the last error itself.
template <class Result, class Operation>
Result Guarded(Result failure, Operation operation) noexcept {
    try {
        return operation();
    } catch (...) {
        ReportException();
        return failure;
    }
}

// The operation gives an error code. Anything but VK_OK becomes the last error and VK_FALSE.
template <class Operation>
VK_BOOL AsBool(Operation operation) noexcept {
    const int error = Guarded<int>(VK_ERROR_SYSTEM, operation);
    if (error != VK_OK) CLastError::SetLastError(error);
    return error == VK_OK;
}

// The operation gives 0 or more for success, or an error code. The error becomes the last error and VK_FALSE.
// Exports whose module names the code of each of its failures, as the detaches do, take this one too.
template <class Operation>
VK_BOOL AsSuccess(Operation operation) noexcept {
    const int result = Guarded<int>(VK_ERROR_SYSTEM, operation);
    if (result < 0) CLastError::SetLastError(result);
    return result >= 0;
}

// The operation gives a HandleOrError. An error becomes the last error and null.
template <class Operation>
VK_HANDLE AsHandle(Operation operation) noexcept {
    const HandleOrError result = Guarded<HandleOrError>(VK_ERROR_SYSTEM, operation);
    if (result.error != VK_OK) CLastError::SetLastError(result.error);
    return result.handle;
}

// Calls operation(device, arguments...) with the device held; the result is as for AsBool.
template <class Operation, class... Arguments>
VK_BOOL OnDevice(VK_HANDLE login, Operation operation, Arguments... arguments) noexcept {
    return AsBool([&]() -> int {
        const DeviceHold device = HoldDevice(login);
        return device ? operation(*device, arguments...) : int{VK_ERROR_INVALID_HANDLE};
    });
}

// Calls operation(device, arguments...) with the device held; the result is as for AsHandle.
template <class Operation, class... Arguments>
VK_HANDLE OpenOnDevice(VK_HANDLE login, Operation operation, Arguments... arguments) noexcept {
    return AsHandle([&]() -> HandleOrError {
        const DeviceHold device = HoldDevice(login);
        if (!device) return VK_ERROR_INVALID_HANDLE;
        return operation(*device, arguments...);
    });
}

// Calls operation(device, arguments...) with the device held, and returns what it returns: a value that is no
// error code, the operation setting any last error itself. A handle that is not logged in, and a throw, give
// `failure`, the last error set.
template <class Result, class Operation, class... Arguments>
Result ValueOnDevice(VK_HANDLE login, Result failure, Operation operation, Arguments... arguments) noexcept {
    Result result = failure;
    OnDevice(login, [&](CDevice& device) {
        result = operation(device, arguments...);
        return int{VK_OK};
    });
    return result;
}

// Calls operation(device, count, arguments...) with the device held. Returns the count that it leaves, -1
// when it fails, and 0 for a handle that is not logged in.
template <class Operation, class... Arguments>
int CountOnDevice(VK_HANDLE login, Operation operation, Arguments... arguments) noexcept {
    int result = 0;
    OnDevice(login, [&](CDevice& device) {
        result = -1;
        int count = 0;
        const int error = operation(device, count, arguments...);
        if (error == VK_OK) result = count;
        return error;
    });
    return result;
}

}  // namespace VELKOR
