#include "foundation/crypto/RandomNumberGenerator.h"

#include <cerrno>

#include "foundation/Log.h"
#include "platform/Random.h"

namespace VELKOR {

bool RandomNumberGenerator::GenerateBlock(std::span<uint8_t> out) {
    if (out.empty()) {
        LOG_ERROR("pBuffer is %p, nSize is %d", static_cast<void*>(out.data()), 0);
        return false;
    }
    if (!platform::RandomBytes(out)) {
        LOG_ERROR("A cryptographic service handle could not be acquired, error is %d.", errno);
        return false;
    }
    return true;
}

std::string MakeRandomBytes(size_t count) {
    std::string bytes(count, '\0');
    if (!RandomNumberGenerator::GenerateBlock({reinterpret_cast<uint8_t*>(bytes.data()), count})) return {};
    return bytes;
}

}  // namespace VELKOR
