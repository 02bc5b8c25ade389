#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace VELKOR {

// The local time as the log shows it.
std::string LogTimeText();

// A log's file and its rolled copies. The file keeps its name: when it is full it is copied to "1_name",
// "2_name" and so on, and emptied. Not locked.
class LogFile {
public:
    // Creates the directories; the file waits for the first line. A relative path starts at `base`. A path
    // that cannot be used gives way to "Log/MyLog.log" under `base`.
    static std::filesystem::path Resolve(const std::filesystem::path& path,
                                         const std::filesystem::path& base);

    explicit LogFile(std::filesystem::path path) : path_(std::move(path)) {}

    void SetMaxSizeKB(uint32_t kilobytes) { maxSize_ = uint64_t{kilobytes} * 1024; }
    void SetMaxCopies(uint32_t count);  // ignores 0

    // Opens or rolls as needed, then writes and flushes. False when there is no file; after one failure to
    // open, no more attempts are made.
    bool Append(std::string_view line);

private:
    struct Closer {
        void operator()(std::FILE* file) const;
    };

    void Open();
    void Write(std::string_view text);
    void RollIfFull();

    std::filesystem::path path_;
    std::unique_ptr<std::FILE, Closer> file_;
    bool openAttempted_ = false;
    uint64_t maxSize_ = uint64_t{5} * 1024 * 1024;
    uint64_t sizeAtFailedRoll_ = 0;
    uint32_t maxCopies_ = 1;
    uint32_t lastCopy_ = 0;
};

}  // namespace VELKOR
