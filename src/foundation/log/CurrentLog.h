// The current log beyond the LOG_ macros. Without one, these do nothing.
#pragma once

#include <cstdarg>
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

// The operations of the current log, for callers that have no log of their own to hand. The position is
// the calling thread's, as in LogSetPosition.
void CurrentLogSetPosition(const LogPosition& position) noexcept;
[[gnu::format(printf, 1, 0)]] void CurrentLogPrintV(const char* format, va_list arguments) noexcept;
[[gnu::format(printf, 2, 0)]] void CurrentLogPrintAtV(const LogPosition& position, const char* format,
                                                      va_list arguments) noexcept;
void CurrentLogWPrintV(const wchar_t* format, va_list arguments) noexcept;
void CurrentLogWPrintAtV(const LogPosition& position, const wchar_t* format, va_list arguments) noexcept;
void CurrentLogDumpHex(std::span<const uint8_t> bytes) noexcept;
void CurrentLogSetLevel(int threshold) noexcept;
void CurrentLogSetMaxFileSizeKB(uint32_t kilobytes) noexcept;
void CurrentLogSetMaxFileCount(uint32_t count) noexcept;
// A set of kLogToFile and kLogToConsole.
void CurrentLogSetOutputMode(int mode) noexcept;

// Disables the current log, waits for its callback and deletes it. Does nothing without one.
void CloseCurrentLog() noexcept;

// Leaves no log current, and closes the one that was opened with this path. The empty name does nothing.
void CloseLogByName(std::string_view name);
void CloseLogByName(std::wstring_view name);

}  // namespace VELKOR
