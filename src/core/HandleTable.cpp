#include "core/HandleTable.h"

#include <atomic>

namespace VELKOR {

VK_HANDLE NewHandle() {
    // Far from the small numbers that a confused host is likeliest to pass.
    static constinit std::atomic<uintptr_t> next = 0x100000;
    return reinterpret_cast<VK_HANDLE>(next++);  // NOLINT(performance-no-int-to-ptr)
}

}  // namespace VELKOR
