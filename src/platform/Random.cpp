#include "platform/Random.h"

#include <sys/random.h>

#include <cerrno>

namespace platform {

bool RandomBytes(std::span<uint8_t> out) {
    while (!out.empty()) {
        const ssize_t got = getrandom(out.data(), out.size(), 0);
        if (got < 0 && errno != EINTR) return false;
        if (got > 0) out = out.subspan(static_cast<size_t>(got));
    }
    return true;
}

}  // namespace platform
