#include "foundation/log/LogFile.h"

#include <cerrno>
#include <optional>

#include "foundation/Text.h"
#include "platform/Clock.h"

namespace VELKOR {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFallbackDirectory = "Log";
constexpr const char* kFallbackName = "MyLog.log";
// "e" keeps the file from the programs that the host starts.
constexpr const char* kAppendMode = "ab+e";

// Nothing when ".." climbs above the root.
std::optional<fs::path> Walk(fs::path directory, const fs::path& relative) {
    for (const fs::path& step : relative) {
        if (step == "..") {
            if (!directory.has_relative_path()) return std::nullopt;
            directory = directory.parent_path();
        } else if (step != ".") {
            directory /= step;
        }
    }
    return directory;
}

bool CreateDirectories(const fs::path& directory) {
    std::error_code error;
    if (!directory.empty()) fs::create_directories(directory, error);
    return !error;
}

}  // namespace

std::string LogTimeText() {
    const platform::CalendarTime now = platform::LocalNow();
    return Format("%04d-%02d-%02dT%02d:%02d:%02d.%03d", now.year, now.month, now.day, now.hour, now.minute,
                  now.second, now.millisecond);
}

fs::path LogFile::Resolve(const fs::path& path, const fs::path& base) {
    const fs::path fallback = base / kFallbackDirectory;
    fs::path directory = path.parent_path();
    if (path.is_relative() && !base.empty()) directory = Walk(base, directory).value_or(fallback);
    if (CreateDirectories(directory)) return directory / path.filename();

    CreateDirectories(fallback);
    return fallback / kFallbackName;
}

void LogFile::Closer::operator()(std::FILE* file) const {
    if (std::fclose(file) == 0) return;
    const std::error_code error(errno, std::generic_category());
    std::printf("fclose failed code[%d] string[%s]\n", error.value(), error.message().c_str());
}

void LogFile::SetMaxCopies(uint32_t count) {
    if (count > 0) maxCopies_ = count;
}

bool LogFile::Append(std::string_view line) {
    if (file_) {
        RollIfFull();
    } else if (!openAttempted_) {
        Open();
    }
    if (file_) Write(line);
    return file_ != nullptr;
}

void LogFile::Open() {
    openAttempted_ = true;
    file_.reset(std::fopen(path_.c_str(), kAppendMode));
    if (!file_) file_.reset(std::fopen(path_.replace_filename(kFallbackName).c_str(), kAppendMode));
    if (file_) Write("Begin Time:" + LogTimeText() + "\r\n");
}

void LogFile::Write(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), file_.get());
    std::fflush(file_.get());
}

void LogFile::RollIfFull() {
    // Measured, not counted: another process may share the file, or someone may have emptied it.
    const long end = std::fseek(file_.get(), 0, SEEK_END) == 0 ? std::ftell(file_.get()) : -1;
    if (end < 0) return;
    const auto size = static_cast<uint64_t>(end);
    if (size < sizeAtFailedRoll_) sizeAtFailedRoll_ = 0;
    if (size - sizeAtFailedRoll_ < maxSize_) return;

    const uint32_t index = lastCopy_ < maxCopies_ ? lastCopy_ + 1 : 1;
    const fs::path copy = path_.parent_path() / (std::to_string(index) + "_" + path_.filename().string());
    std::error_code error;
    if (fs::copy_file(path_, copy, fs::copy_options::overwrite_existing, error))
        fs::resize_file(path_, 0, error);
    if (error) {
        // The lines exist nowhere else, so they stay. The next attempt waits for another file's worth.
        std::printf("%s rename [%s] to [%s] failed code[%d]\n", LogTimeText().c_str(), path_.c_str(),
                    copy.c_str(), error.value());
        sizeAtFailedRoll_ = size;
        return;
    }
    lastCopy_ = index;
    sizeAtFailedRoll_ = 0;
    Open();
}

}  // namespace VELKOR
