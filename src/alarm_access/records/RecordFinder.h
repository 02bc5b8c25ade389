#pragma once

#include <memory>
#include <mutex>

#include <velkor/records.h>

namespace VELKOR {

class CDevice;

// One open search. Its calls run one after the other, as they all move the same cursor on the device; other
// searches do not wait for them. Dropping it sends nothing: the device forgets a finder with its session.
class RecordFinderHandle {
public:
    RecordFinderHandle(CDevice& device, uint32_t finderId, int32_t recordType);

    CDevice& Device() const { return *device_; }

    // Each gives VK_ERROR_INVALID_HANDLE once the search is closed or its device logged out.
    int FindNext(int32_t count, RecordFindNextResult& result, int waitMs);
    int QuerySize(RecordQuerySizeResult& size, int waitMs);
    int Close();

private:
    // Runs the operation with the device held and the mutex locked.
    template <class Operation>
    int WhileOpen(Operation operation);

    const std::shared_ptr<CDevice> device_;
    const int32_t recordType_;

    std::mutex mutex_;   // guards finderId_, and is held across the requests on it
    uint32_t finderId_;  // 0 once closed
};

}  // namespace VELKOR
