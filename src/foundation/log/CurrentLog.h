// The current log beyond the LOG_ macros. Without one, these do nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "foundation/log/LogOne.h"

namespace VELKOR {

// For the operations that are not repeated below. Null, at the cost of one load, when there is none.
std::shared_ptr<LogOne> CurrentLog() noexcept;

// The position is the calling thread's own, and holds for its later lines.
void LogSetPosition(const char* sourceFile, int line, int level) noexcept;
[[gnu::format(printf, 1, 2)]] void LogPrint(const char* format, ...) noexcept;
void LogDumpHex(std::span<const uint8_t> bytes) noexcept;

void CurrentLogSetLevel(int threshold) noexcept;

// Leaves no log current, and closes the one that was opened with this path. The empty name does nothing.
void CloseLogByName(std::string_view name);
void CloseLogByName(std::wstring_view name);

}  // namespace VELKOR
