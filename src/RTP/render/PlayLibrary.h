#pragma once

#include <atomic>
#include <bitset>
#include <mutex>
#include <optional>
#include <string>

#include "RTP/render/PlayApi.h"
#include "platform/Library.h"

namespace VELKOR {

// Any of them may be null.
struct PlayEntryPoints {
// The argument names a member and a function; it cannot be parenthesised.
// NOLINTNEXTLINE(bugprone-macro-parentheses)
#define VELKOR_DECLARE(name) decltype(&PLAY_##name) name = nullptr;
    VELKOR_PLAY_ENTRY_POINTS(VELKOR_DECLARE)
#undef VELKOR_DECLARE
};

// The play library and its ports. It is loaded at first use, because it brings the video decoders with it and
// most hosts never render. Thread-safe.
class CPlayLibrary {
public:
    static constexpr int32_t kFirstPlayPort = 32;
    static constexpr int32_t kPlayPortCount = 32;

    // The file is sought beside this library, then where the system looks.
    explicit CPlayLibrary(std::string fileName = "libqzplay.so");

    // All null when the file is missing.
    const PlayEntryPoints& EntryPoints();
    bool IsInUse() const;

    // The lowest free port.
    std::optional<int32_t> AllocPlayPort();
    // Ignores a port that is not one of those handed out.
    void FreePlayPort(int32_t port);

    // Lets tests put a double in the place of every play library; null ends that.
    static void Substitute(const PlayEntryPoints* entryPoints);

private:
    void Load();

    const std::string fileName_;
    const std::string besideThisLibrary_;

    std::once_flag loadOnce_;  // guards the next two
    platform::Library library_;
    PlayEntryPoints entryPoints_;
    std::atomic<bool> inUse_ = false;

    std::mutex portMutex_;  // guards portsTaken_
    std::bitset<kPlayPortCount> portsTaken_;
};

}  // namespace VELKOR
