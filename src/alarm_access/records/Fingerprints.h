// A card's fingerprints, which travel as a message's binary tail while its JSON gives only their size.
#pragma once

#include <cstdint>
#include <optional>

#include <velkor/record_types.h>

#include "foundation/Bytes.h"

namespace VELKOR {

// The bytes in so many packets. Nothing when a factor is negative or the product is no 32-bit length.
std::optional<int32_t> FingerprintSize(int32_t packetCount, int32_t packetLength);

// The host's packets, from whichever of the card's two forms it chose. Nothing when their size is impossible
// or they cannot be where the card says.
std::optional<Bytes> FingerprintsOf(const RecordAccessControlCard& card);

// Copies a reply's tail into the buffer of a card that was just decoded from that reply. Returns an error
// code, and writes nothing unless that is VK_OK.
int StoreFingerprints(Bytes tail, const RecordAccessControlCard& card);

}  // namespace VELKOR
