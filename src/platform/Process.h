// What the library needs to know of the process that hosts it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

uint32_t ProcessId();

// The number under which debuggers and process lists show the calling thread.
uint32_t ThreadId();

// At least 1.
int ProcessorCount();

// The directory of the host's program, without a final "/" unless it is the root. Empty when unknown.
std::string ExecutableDirectory();

// Debug output goes to the standard error stream, and only while the environment has VELKOR_DEBUG set.
bool DebugOutputIsOn();
void WriteDebugOutput(std::string_view text);

}  // namespace platform
