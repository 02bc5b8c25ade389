#include "platform/Process.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace platform {

uint32_t ProcessId() { return static_cast<uint32_t>(getpid()); }

uint32_t ThreadId() { return static_cast<uint32_t>(gettid()); }

int ProcessorCount() { return std::max(1, static_cast<int>(std::thread::hardware_concurrency())); }

std::string ExecutableDirectory() {
    std::error_code unknown;
    return std::filesystem::read_symlink("/proc/self/exe", unknown).parent_path();
}

bool DebugOutputIsOn() { return std::getenv("VELKOR_DEBUG") != nullptr; }

void WriteDebugOutput(std::string_view text) {
    if (DebugOutputIsOn()) std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace platform
