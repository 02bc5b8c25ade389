#include "foundation/Log.h"

#include <cerrno>
#include <stdexcept>

#include "foundation/Text.h"
#include "foundation/log/CurrentLog.h"
#include "foundation/log/LogRegistry.h"
#include "platform/Clock.h"
#include "platform/Process.h"

namespace VELKOR {
namespace {

constexpr const char* kDefaultPath = "./sdk_log/sdk_log.log";
constexpr uint32_t kDefaultFileSizeKB = 10240;
constexpr uint32_t kDefaultFileCount = 10;
constexpr size_t kMaxDebugMessageLength = 1023;

// A log has nowhere to report its own failure, and must not disturb the error that its caller is handling.
bool Quietly(auto work) noexcept {
    const int callersError = errno;
    bool done = true;
    try {
        work();
    } catch (...) {
        done = false;
    }
    errno = callersError;
    return done;
}

void CreateCurrentLog(const LogOpenParams& params) {
    const std::string path = params.path.empty() ? kDefaultPath : params.path;
    const auto log =
        params.outputMode == kLogToConsole
            ? std::make_shared<LogOne>("", kLogToConsole)
            : std::make_shared<LogOne>(LogFile::Resolve(path, platform::ExecutableDirectory()), kLogToFile);
    log->SetMaxFileSizeKB(params.fileSizeKB ? params.fileSizeKB : kDefaultFileSizeKB);
    log->SetMaxFileCount(params.fileCount ? params.fileCount : kDefaultFileCount);
    log->SetLevel(kLogInfo);
    log->SetHeaderNumber(params.headerNumber);
    if (params.callback && !log->StartCallback(params.callback))
        throw std::runtime_error("no delivery thread");

    // Another thread may have opened a log meanwhile.
    LogRegistry& registry = LogRegistry::Instance();
    const int id = registry.Add(path, log);
    const auto replaced = registry.Select(id);
    if (replaced != registry.FindById(id).log) registry.RemoveLog(replaced);
}

}  // namespace

// Also keeps callers away from the registry once that is destroyed, at unload.
constinit std::atomic<int> detail::currentLogThreshold{kNoLog};

std::shared_ptr<LogOne> CurrentLog() noexcept {
    return detail::currentLogThreshold == detail::kNoLog ? nullptr : LogRegistry::Instance().Selected();
}

int OpenLog(const LogOpenParams& params) noexcept {
    CloseCurrentLog();
    if (Quietly([&] { CreateCurrentLog(params); })) return kLogOpened;
    return Quietly([] { CreateCurrentLog({}); }) ? kLogOpenedWithDefaults : kLogNotOpened;
}

void CloseCurrentLog() noexcept {
    if (const auto log = CurrentLog()) LogRegistry::Instance().RemoveLog(log);
}

void CloseLog() noexcept { CloseCurrentLog(); }

void CloseLogByName(std::string_view name) {
    if (name.empty()) return;
    LogRegistry::Instance().Select(LogRegistry::Entry{}.id);
    LogRegistry::Instance().RemoveByName(name);
}

void CloseLogByName(std::wstring_view name) { CloseLogByName(WideToAnsiString(name)); }

void CurrentLogSetPosition(const LogPosition& position) noexcept { LogOne::SetPosition(position); }

void CurrentLogPrintV(const char* format, va_list arguments) noexcept {
    if (const auto log = CurrentLog()) Quietly([&] { log->PrintV(format, arguments); });
}

void CurrentLogPrintAtV(const LogPosition& position, const char* format, va_list arguments) noexcept {
    if (const auto log = CurrentLog()) Quietly([&] { log->PrintAtV(position, format, arguments); });
}

void CurrentLogWPrintV(const wchar_t* format, va_list arguments) noexcept {
    if (const auto log = CurrentLog()) Quietly([&] { log->WPrintV(format, arguments); });
}

void CurrentLogWPrintAtV(const LogPosition& position, const wchar_t* format, va_list arguments) noexcept {
    if (const auto log = CurrentLog()) Quietly([&] { log->WPrintAtV(position, format, arguments); });
}

void CurrentLogDumpHex(std::span<const uint8_t> bytes) noexcept {
    if (const auto log = CurrentLog()) Quietly([&] { log->DumpHex(bytes); });
}

void CurrentLogSetLevel(int threshold) noexcept {
    if (CurrentLog()) LogRegistry::Instance().SetSelectedLevel(threshold);
}

void CurrentLogSetMaxFileSizeKB(uint32_t kilobytes) noexcept {
    if (const auto log = CurrentLog()) Quietly([&] { log->SetMaxFileSizeKB(kilobytes); });
}

void CurrentLogSetMaxFileCount(uint32_t count) noexcept {
    if (const auto log = CurrentLog()) Quietly([&] { log->SetMaxFileCount(count); });
}

void CurrentLogSetOutputMode(int mode) noexcept {
    if (const auto log = CurrentLog()) Quietly([&] { log->SetOutputMode(mode); });
}

void LogSetPosition(const char* sourceFile, int line, int level) noexcept {
    CurrentLogSetPosition({sourceFile, line, level});
}

void LogPrint(const char* format, ...) noexcept {
    va_list arguments;
    va_start(arguments, format);
    CurrentLogPrintV(format, arguments);
    va_end(arguments);
}

void LogPrintAt(const LogPosition& position, const char* format, ...) noexcept {
    va_list arguments;
    va_start(arguments, format);
    CurrentLogPrintAtV(position, format, arguments);
    va_end(arguments);
}

void LogDumpHex(std::span<const uint8_t> bytes) noexcept { CurrentLogDumpHex(bytes); }

void DebugPrint(const char* format, ...) noexcept {
    if (!platform::DebugOutputIsOn()) return;
    va_list arguments;
    va_start(arguments, format);
    Quietly([&] {
        const platform::CalendarTime now = platform::LocalNow();
        platform::WriteDebugOutput(Format("%04d-%02d-%02d %02d:%02d:%02d.%03d(%u) ", now.year, now.month,
                                          now.day, now.hour, now.minute, now.second, now.millisecond,
                                          platform::ThreadId()) +
                                   FormatV(format, arguments).substr(0, kMaxDebugMessageLength));
    });
    va_end(arguments);
}

}  // namespace VELKOR
