#include "exports/Library.h"

#include "exports/Export.h"
#include "foundation/Thread.h"

namespace VELKOR {

Library& TheLibrary() {
    // A host may exit without VK_Cleanup. The library's threads are still running then, so what they work on
    // has to stay.
    struct DeleteUnlessRunning {
        void operator()(Library* library) const {
            if (!library->manager.IsRunning()) delete library;
        }
    };
    static const std::unique_ptr<Library, DeleteUnlessRunning> library(new Library);
    return *library;
}

DeviceHold HoldDevice(VK_HANDLE login) { return TheLibrary().device.Hold(login); }

void ReportException() noexcept {
    CLastError::SetLastError(VK_ERROR_SYSTEM);
    LogEscapedException("a call of the host");
}

}  // namespace VELKOR
