#pragma once

#include <cstdarg>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>

#include "foundation/Log.h"
#include "foundation/log/LogDelivery.h"
#include "foundation/log/LogFile.h"

namespace VELKOR {

// One log, writing to a file, the console or both, and to a callback besides. Any thread may call anything.
class LogOne {
public:
    static constexpr size_t kMaxHeaderLength = 259;
    static constexpr size_t kMaxMessageLength = 51'199;
    static constexpr size_t kMaxDumpedBytes = 256;

    // `outputMode` is a set of kLogToFile and kLogToConsole.
    LogOne(std::filesystem::path file, int outputMode) : file_(std::move(file)), outputMode_(outputMode) {}

    // When Disable returns, no line is being written and none will be.
    void Disable() { Set(disabled_, true); }
    void Enable() { Set(disabled_, false); }
    // Lines of a higher level are not written.
    void SetLevel(int threshold) { Set(threshold_, threshold); }
    int GetLevel() const;
    void SetOutputMode(int mode) { Set(outputMode_, mode); }
    void SetHeaderNumber(uint32_t number) { Set(headerNumber_, number); }
    void SetMaxFileSizeKB(uint32_t kilobytes);
    void SetMaxFileCount(uint32_t count);

    // Both wait for the previous callback to return.
    [[nodiscard]] bool StartCallback(LogCallback callback);
    void StopCallback() { ReplaceDelivery(nullptr); }

    // Every line is written at the position that its thread set last; without one, not at all.
    static void SetPosition(const LogPosition& position);

    [[gnu::format(printf, 2, 3)]] void Print(const char* format, ...);
    [[gnu::format(printf, 2, 0)]] void PrintV(const char* format, va_list arguments);
    [[gnu::format(printf, 3, 4)]] void PrintAt(const LogPosition& position, const char* format, ...);
    [[gnu::format(printf, 3, 0)]] void PrintAtV(const LogPosition& position, const char* format,
                                                va_list arguments);
    void DumpHex(std::span<const uint8_t> bytes);

    // Wide lines go to the file only.
    void WPrint(const wchar_t* format, ...);
    void WPrintV(const wchar_t* format, va_list arguments);
    void WPrintAt(const LogPosition& position, const wchar_t* format, ...);
    void WPrintAtV(const LogPosition& position, const wchar_t* format, va_list arguments);

    // "[Enter]" or "[Leave]", to the file only, and only when the log takes traces.
    void TraceHere(bool enter);
    void Trace(const char* sourceFile, std::string_view function, bool enter);

private:
    enum class Reach { kEverywhere, kFileOnly };

    template <class T>
    void Set(T& setting, T value) {
        std::scoped_lock lock(mutex_);
        setting = value;
    }

    void Write(const LogPosition& position, std::string_view message, Reach reach);
    void ReplaceDelivery(std::unique_ptr<LogDelivery> delivery);

    mutable std::mutex mutex_;  // guards everything below; taken before the delivery's
    LogFile file_;
    int outputMode_;
    int threshold_ = kLogTrace;
    bool disabled_ = false;
    uint32_t headerNumber_ = 0;
    uint32_t lastSequence_ = 0;
    std::unique_ptr<LogDelivery> delivery_;
};

// Marks the entry to a scope and the exit from it. Does nothing without a log.
class FunctionTrace {
public:
    FunctionTrace(std::shared_ptr<LogOne> log, const char* sourceFile, int line);
    FunctionTrace(const FunctionTrace&) = delete;
    FunctionTrace& operator=(const FunctionTrace&) = delete;
    ~FunctionTrace() { Mark(false); }

private:
    void Mark(bool enter) const noexcept;

    const std::shared_ptr<LogOne> log_;
    const LogPosition position_;
};

}  // namespace VELKOR
