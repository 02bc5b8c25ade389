#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "foundation/Referable.h"

namespace QZTools {

class CAutoBuffer;
using AutoBufferPtr = RefPtr<CAutoBuffer>;

// Bytes that pass between threads without being copied. The bytes are not locked: one thread at a time writes
// them. The factories give null for a size of 0 and when memory is short.
class CAutoBuffer final : public IReferable {
public:
    // Filled with zeros.
    static AutoBufferPtr CreateBuffer(size_t size);
    // Takes over the first `size` of `bytes`.
    static AutoBufferPtr CreateBuffer(size_t size, std::unique_ptr<uint8_t[]> bytes);
    // A NUL follows the copy, outside its size, so that text can be read in place.
    static AutoBufferPtr CreateCopy(std::span<const uint8_t> bytes);

    uint8_t* GetData() const { return data_.get(); }
    size_t GetSize() const { return size_; }
    std::span<uint8_t> GetSpan() const { return {data_.get(), size_}; }

private:
    CAutoBuffer(size_t size, std::unique_ptr<uint8_t[]> bytes) : data_(std::move(bytes)), size_(size) {}
    ~CAutoBuffer() override = default;

    const std::unique_ptr<uint8_t[]> data_;
    const size_t size_;
};

}  // namespace QZTools
