#pragma once

#include <memory>
#include <mutex>

#include <velkor/records.h>

namespace VELKOR {

class CDevice;

// One open search. Its calls run one after the other, as they all move the same cursor on the device; other
// searches do not wait for them. Dropping it sends nothing: a finder stays on the device until it is closed
// or ended.
class RecordFinderHandle {
public:
    RecordFinderHandle(CDevice& device, uint32_t finderId, int32_t recordType);

    CDevice& Device() const { return *device_; }

    // Each gives VK_ERROR_INVALID_HANDLE once the search is closed or its device logged out.
    int FindNext(int32_t count, RecordFindNextResult& result, int waitMs);
    int QuerySize(RecordQuerySizeResult& size, int waitMs);
    int Close();
    // Closes the search for the logout or the clean-up, whatever the device answers.
    void End();

private:
    // Runs the operation with the device held and the mutex locked.
    template <class Operation>
    int WhileOpen(Operation operation);
    // Stops the search and destroys the finder. Needs the mutex.
    int Stop();

    const std::shared_ptr<CDevice> device_;
    const int32_t recordType_;

    std::mutex mutex_;   // guards finderId_, and is held across the requests on it
    uint32_t finderId_;  // 0 once closed
};

}  // namespace VELKOR
