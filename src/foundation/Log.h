// The diagnostic log. Any thread may log at any time; nothing here throws.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// These take a printf format. While no log wants the level they cost one load, take no lock and do not
// evaluate their arguments.
#define LOG_ERROR(...) LOG_AT(::VELKOR::kLogError, __VA_ARGS__)
#define LOG_WARN(...) LOG_AT(::VELKOR::kLogWarn, __VA_ARGS__)
#define LOG_INFO(...) LOG_AT(::VELKOR::kLogInfo, __VA_ARGS__)
#define LOG_TRACE(...) LOG_AT(::VELKOR::kLogTrace, __VA_ARGS__)
#define LOG_AT(level, ...) \
    (::VELKOR::LogWants(level) ? ::VELKOR::LogPrintAt({__FILE__, __LINE__, level}, __VA_ARGS__) : void())

namespace VELKOR {

inline constexpr int kLogError = 0;
inline constexpr int kLogWarn = 1;
inline constexpr int kLogInfo = 2;
inline constexpr int kLogTrace = 3;

inline constexpr int kLogToFile = 1;
inline constexpr int kLogToConsole = 2;

// Runs on the log's delivery thread with no lock held. A gap in the sequence numbers shows that lines were
// dropped because the callback fell behind.
using LogCallback = std::function<void(uint32_t sequence, std::string_view line)>;

// A member left empty or 0 takes its default.
struct LogOpenParams {
    std::string path;           // relative to the host's program; "./sdk_log/sdk_log.log"
    uint32_t fileSizeKB = 0;    // at which the file is rolled; 10240
    uint32_t fileCount = 0;     // of rolled copies; 10
    int32_t outputMode = 0;     // kLogToConsole; anything else means kLogToFile
    uint32_t headerNumber = 0;  // shown after "Velkor:" in every line
    LogCallback callback;
};

inline constexpr int kLogOpened = 0;
inline constexpr int kLogOpenedWithDefaults = -2;
inline constexpr int kLogNotOpened = -3;

// Replaces the current log by one that takes errors, warnings and information. Its file is opened at the
// first line. Returns one of the three results above.
int OpenLog(const LogOpenParams& params) noexcept;

// When this returns the log's callback has run for the last time, unless the callback itself is the caller.
void CloseLog() noexcept;

struct LogPosition {
    const char* sourceFile = nullptr;  // not copied
    int line = 0;
    int level = kLogInfo;
};

[[gnu::format(printf, 2, 3)]] void LogPrintAt(const LogPosition& position, const char* format, ...) noexcept;

// Writes to the platform's debug output, behind the time and the thread. The format supplies the line end.
[[gnu::format(printf, 1, 2)]] void DebugPrint(const char* format, ...) noexcept;

namespace detail {
inline constexpr int kNoLog = INT32_MIN;
extern std::atomic<int> currentLogThreshold;
}  // namespace detail

inline bool LogWants(int level) {
    return level <= detail::currentLogThreshold.load(std::memory_order_relaxed);
}

}  // namespace VELKOR
