#include "foundation/log/LogOne.h"

#include <cstdio>
#include <cwchar>

#include "foundation/Text.h"
#include "foundation/Thread.h"
#include "platform/Process.h"

namespace VELKOR {
namespace {

constinit thread_local LogPosition threadPosition;

const char* LevelName(int level) {
    constexpr const char* kNames[] = {"error", "warn", "info", "trace"};
    return level >= 0 && level < std::ssize(kNames) ? kNames[level] : "";
}

// The end of the text, so terminated as it is.
std::string_view FileNameOf(const char* sourceFile) {
    const std::string_view path = sourceFile ? sourceFile : "";
    return path.substr(path.find_last_of("/\\") + 1);
}

}  // namespace

int LogOne::GetLevel() const {
    std::scoped_lock lock(mutex_);
    return threshold_;
}

void LogOne::SetMaxFileSizeKB(uint32_t kilobytes) {
    std::scoped_lock lock(mutex_);
    file_.SetMaxSizeKB(kilobytes);
}

void LogOne::SetMaxFileCount(uint32_t count) {
    std::scoped_lock lock(mutex_);
    file_.SetMaxCopies(count);
}

bool LogOne::StartCallback(LogCallback callback) {
    StopCallback();
    auto delivery = LogDelivery::Start(std::move(callback));
    if (!delivery) return false;
    ReplaceDelivery(std::move(delivery));
    return true;
}

void LogOne::ReplaceDelivery(std::unique_ptr<LogDelivery> delivery) {
    std::unique_lock lock(mutex_);
    delivery_.swap(delivery);
    lock.unlock();
    delivery.reset();  // waits for a callback that may be logging
}

void LogOne::SetPosition(const LogPosition& position) { threadPosition = position; }

void LogOne::Print(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    PrintV(format, arguments);
    va_end(arguments);
}

void LogOne::PrintV(const char* format, va_list arguments) {
    if (format) Write(threadPosition, FormatV(format, arguments), Reach::kEverywhere);
}

void LogOne::PrintAt(const LogPosition& position, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    PrintAtV(position, format, arguments);
    va_end(arguments);
}

void LogOne::PrintAtV(const LogPosition& position, const char* format, va_list arguments) {
    SetPosition(position);
    PrintV(format, arguments);
}

void LogOne::DumpHex(std::span<const uint8_t> bytes) {
    std::string text;
    for (uint8_t byte : bytes.first(std::min(bytes.size(), kMaxDumpedBytes))) text += Format("%02X ", byte);
    if (!text.empty()) Write(threadPosition, text, Reach::kEverywhere);
}

void LogOne::WPrint(const wchar_t* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    WPrintV(format, arguments);
    va_end(arguments);
}

void LogOne::WPrintV(const wchar_t* format, va_list arguments) {
    if (!format) return;
    // A message that does not fit is reported as a failure, but what fits of it is there.
    std::wstring message(kMaxMessageLength + 1, L'\0');
    std::vswprintf(message.data(), message.size(), format, arguments);
    Write(threadPosition, WideToAnsiString(message.c_str()), Reach::kFileOnly);
}

void LogOne::WPrintAt(const LogPosition& position, const wchar_t* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    WPrintAtV(position, format, arguments);
    va_end(arguments);
}

void LogOne::WPrintAtV(const LogPosition& position, const wchar_t* format, va_list arguments) {
    SetPosition(position);
    WPrintV(format, arguments);
}

void LogOne::TraceHere(bool enter) { Trace(threadPosition.sourceFile, "", enter); }

void LogOne::Trace(const char* sourceFile, std::string_view function, bool enter) {
    if (GetLevel() < kLogTrace) return;
    Write({sourceFile, threadPosition.line, threadPosition.level},
          std::string(function) + (enter ? "[Enter]" : "[Leave]"), Reach::kFileOnly);
}

void LogOne::Write(const LogPosition& position, std::string_view message, Reach reach) {
    const std::string_view fileName = FileNameOf(position.sourceFile);
    std::scoped_lock lock(mutex_);
    if (disabled_ || position.level > threshold_ || fileName.empty()) return;

    std::string line =
        Format("[%s %s Velkor:%u %u:%u %s:%d]", LogTimeText().c_str(), LevelName(position.level),
               headerNumber_, platform::ProcessId(), platform::ThreadId(), fileName.data(), position.line);
    line.resize(std::min(line.size(), kMaxHeaderLength));
    line.append(message.substr(0, kMaxMessageLength)).append("\r\n");

    const bool toFile = (outputMode_ & kLogToFile) && file_.Append(line);
    if (reach == Reach::kFileOnly) return;
    const bool toConsole = outputMode_ & kLogToConsole;
    if (toConsole) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fflush(stdout);
    }
    if (delivery_ && (toFile || toConsole)) delivery_->Queue(++lastSequence_, std::move(line));
}

FunctionTrace::FunctionTrace(std::shared_ptr<LogOne> log, const char* sourceFile, int line)
    : log_(std::move(log)), position_{sourceFile, line, kLogInfo} {
    Mark(true);
}

void FunctionTrace::Mark(bool enter) const noexcept {
    if (!log_) return;
    LogOne::SetPosition(position_);
    RunGuarded("a function trace", [&] { log_->TraceHere(enter); });
}

}  // namespace VELKOR
