#include "foundation/AutoBuffer.h"

#include <algorithm>
#include <new>

namespace QZTools {

AutoBufferPtr CAutoBuffer::CreateBuffer(size_t size) {
    return CreateBuffer(size, std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[size]()));
}

AutoBufferPtr CAutoBuffer::CreateBuffer(size_t size, std::unique_ptr<uint8_t[]> bytes) {
    if (size == 0 || !bytes) return nullptr;
    return AutoBufferPtr(new (std::nothrow) CAutoBuffer(size, std::move(bytes)));
}

AutoBufferPtr CAutoBuffer::CreateCopy(std::span<const uint8_t> bytes) {
    std::unique_ptr<uint8_t[]> copy(new (std::nothrow) uint8_t[bytes.size() + 1]);
    if (!copy) return nullptr;
    *std::ranges::copy(bytes, copy.get()).out = 0;
    return CreateBuffer(bytes.size(), std::move(copy));
}

}  // namespace QZTools
