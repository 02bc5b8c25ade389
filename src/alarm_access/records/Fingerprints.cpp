#include "alarm_access/records/Fingerprints.h"

#include <cstring>

#include <velkor/errors.h>

namespace VELKOR {
namespace {

template <class Packets>
std::optional<Bytes> BytesOf(const Packets& packets) {
    const auto size = FingerprintSize(packets.packetCount, packets.packetLength);
    if (!size || (*size > 0 && !packets.data)) return std::nullopt;
    return AsBytes(packets.data, *size);
}

}  // namespace

std::optional<int32_t> FingerprintSize(int32_t packetCount, int32_t packetLength) {
    const int64_t size = int64_t{packetCount} * packetLength;
    if (packetCount < 0 || packetLength < 0 || size > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(size);
}

std::optional<Bytes> FingerprintsOf(const RecordAccessControlCard& card) {
    if (!card.useFingerprintEx) return BytesOf(card.fingerprint);

    // A host that only sends need not state its buffer's size, but one that does is held to it: the count and
    // length may be a device's, left by an earlier read.
    const RecordFingerprintBlock& block = card.fingerprintEx;
    const auto bytes = BytesOf(block);
    if (bytes && block.bufferSize > 0 && std::ssize(*bytes) > block.bufferSize) return std::nullopt;
    return bytes;
}

int StoreFingerprints(Bytes tail, const RecordAccessControlCard& card) {
    const RecordFingerprintBlock& block = card.fingerprintEx;
    if (!card.useFingerprintEx) return VK_ERROR_INVALID_PARAM;
    if (block.dataLength <= 0) return VK_ERROR_BAD_REPLY;
    if (block.bufferSize < block.dataLength) return VK_ERROR_BUFFER_TOO_SMALL;
    if (std::ssize(tail) != block.dataLength) return VK_ERROR_BAD_REPLY;
    if (!block.data) return VK_ERROR_INVALID_PARAM;
    std::memcpy(block.data, tail.data(), tail.size());
    return VK_OK;
}

}  // namespace VELKOR
