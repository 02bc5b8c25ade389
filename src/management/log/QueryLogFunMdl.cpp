#include "management/log/QueryLogFunMdl.h"

#include <utility>

#include "core/Device.h"
#include "foundation/Versioned.h"
#include "management/log/LogRequests.h"

namespace VELKOR {

// One open search. Its calls run one after the other, and a stop waits for the call that is running.
class LogQuery {
public:
    LogQuery(CDevice& device, uint32_t object, uint32_t token)
        : device_(device.shared_from_this()), token_(token), object_(object) {}

    CDevice& Device() const { return *device_; }

    int Next(int32_t count, std::vector<LogItem>& items, int waitMs) {
        return WhileOpen([&] {
            CReqQueryLog request(token_, count);
            request.SetObject(object_);
            if (const int error = SendRequestSync(*device_, request, waitMs)) return error;
            items = std::move(request.Items());
            return int{VK_OK};
        });
    }

    int Count(LogCountResult& result, int waitMs) {
        return WhileOpen([&] {
            CReqLogGetCount request(TokenParams(token_));
            request.SetObject(object_);
            if (const int error = SendRequestSync(*device_, request, waitMs)) return error;
            if (Covers(result, &LogCountResult::count)) result.count = request.Result();
            return int{VK_OK};
        });
    }

    int Stop() {
        return WhileOpen([&] { return EndSearch(); });
    }

    // For the logout or the clean-up, whatever the device answers: a search left open holds one of the
    // device's few slots.
    void End() {
        std::scoped_lock lock(mutex_);
        if (object_ != 0) EndSearch();
    }

private:
    // Needs the mutex.
    int EndSearch() {
        const DeviceObject log(*device_, std::exchange(object_, 0), CReqLogDestroy::kMethod);
        CReqQueryLogStop request(TokenParams(token_));
        return log.Send(request, kDefaultWait);
    }

    // Runs the operation with the device held and the mutex locked.
    template <class Operation>
    int WhileOpen(Operation operation) {
        const DeviceHold hold = device_->Hold();
        if (!hold) return VK_ERROR_INVALID_HANDLE;
        std::scoped_lock lock(mutex_);
        return object_ != 0 ? operation() : VK_ERROR_INVALID_HANDLE;
    }

    const std::shared_ptr<CDevice> device_;
    const uint32_t token_;

    std::mutex mutex_;  // guards object_, and is held across the requests on it
    uint32_t object_;   // 0 once stopped
};

DeviceObject CQueryLogFunMdl::CreateInstance(CDevice& device) {
    return DeviceObject::Open<CReqLogDestroy>(device, CReqLogInstance());
}

HandleOrError CQueryLogFunMdl::QueryLog(CDevice& device, const LogQueryCondition* condition, int waitMs) {
    if (!HasSize(condition)) return VK_ERROR_INVALID_PARAM;
    LogQueryCondition search = WorkingCopy(*condition);
    // A time without a dwSize of its own counts as whole.
    for (NetTime LogQueryCondition::*time : {&LogQueryCondition::startTime, &LogQueryCondition::endTime}) {
        if ((condition->*time).dwSize == 0 && Covers(*condition, time)) {
            CopyWholeMember(*condition, search, time);
            (search.*time).dwSize = sizeof(NetTime);
        }
    }

    auto log = CreateInstance(device);
    if (!log) return log.Error();
    CReqQueryLogStart request(search);
    if (const int error = log.Send(request, waitMs)) return error;

    const VK_HANDLE handle = NewHandle();
    queries_.Add(handle, std::make_shared<LogQuery>(device, log.Release(), request.Token()));
    return handle;
}

int CQueryLogFunMdl::GetNextLog(VK_HANDLE handle, const NextLogParam* in, NextLogResult* out, int waitMs) {
    if (!HasSize(in) || !HasSize(out)) return VK_ERROR_INVALID_PARAM;
    const int32_t count = WorkingCopy(*in).count;
    NextLogResult result = WorkingCopy(*out);
    const HostArray<LogItem> items(result.items, result.capacity);
    if (count < 1 || items.Capacity() < count) return VK_ERROR_INVALID_PARAM;
    for (int32_t i = 0; i < count; ++i) {
        if (items.SizeOf(i) == 0) return VK_ERROR_INVALID_PARAM;
    }

    const auto query = queries_.Find(handle);
    if (!query) return VK_ERROR_INVALID_HANDLE;
    std::vector<LogItem> found;
    if (const int error = query->Next(count, found, waitMs)) return error;
    result.returned = items.Fill(found);
    CopyVersioned(result, *out);
    return VK_OK;
}

int CQueryLogFunMdl::QueryLogCount(VK_HANDLE handle, LogCountResult* out, int waitMs) {
    if (!HasSize(out)) return VK_ERROR_INVALID_PARAM;
    const auto query = queries_.Find(handle);
    return query ? query->Count(*out, waitMs) : VK_ERROR_INVALID_HANDLE;
}

int CQueryLogFunMdl::StopQueryLog(VK_HANDLE handle) {
    const auto query = queries_.Take(handle);
    return query ? query->Stop() : VK_ERROR_INVALID_HANDLE;
}

int CQueryLogFunMdl::Stop() {
    for (const auto& query : queries_.TakeAll()) query->End();
    return VK_OK;
}

int CQueryLogFunMdl::ReleaseDevice(CDevice& device) {
    for (const auto& query : queries_.TakeAllOf(device)) query->End();
    return VK_OK;
}

int CQueryLogFunMdl::ClearLog(CDevice& device, int waitMs) {
    CReqLogClear request;
    if (!Offers(device, request, waitMs)) return VK_ERROR_UNSUPPORTED;
    const auto log = CreateInstance(device);
    return log.Send(request, waitMs);
}

int CQueryLogFunMdl::GetLogCaps(CDevice& device, LogCaps* host, int waitMs) {
    if (!HasSize(host)) return VK_ERROR_INVALID_PARAM;
    CReqLogCap request;
    if (!Offers(device, request, waitMs)) return VK_ERROR_UNSUPPORTED;
    const auto log = CreateInstance(device);
    if (const int error = log.Send(request, waitMs)) return error;
    CopyVersioned(request.Result(), *host);
    return VK_OK;
}

}  // namespace VELKOR
