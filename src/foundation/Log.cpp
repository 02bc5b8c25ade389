#include "foundation/Log.h"

namespace VELKOR {

std::atomic<int> detail::currentLogThreshold{kNoLog};

// Until a log can be opened there is nowhere to write.
void LogPrintAt(const LogPosition&, const char*, ...) noexcept {}
void DebugPrint(const char*, ...) noexcept {}

}  // namespace VELKOR
