#pragma once

#include <cstdint>
#include <memory>

#include "foundation/Bytes.h"

namespace NET_TOOL {

// Received bytes that have yet to be cut into messages. It starts again at the front whenever it runs empty
// and never clears its memory, so pages that no traffic needed are never resident. Has no lock of its own.
class StreamBuffer {
public:
    // Changes the capacity and keeps the unread bytes. False, with nothing changed, when they would not fit
    // or memory is short.
    [[nodiscard]] bool Resize(size_t capacity);
    size_t Capacity() const { return capacity_; }

    // Appends as much as fits and answers how much that was.
    size_t Append(VELKOR::Bytes data);

    // What these two answer stays valid until the next Append or Resize.
    VELKOR::Bytes Unread() const { return {data_.get() + readPos_, writePos_ - readPos_}; }
    // Removes `size` unread bytes, which must be there.
    VELKOR::Bytes Take(size_t size);

    void Clear() { readPos_ = writePos_ = 0; }

private:
    void MoveUnreadTo(uint8_t* front);

    std::unique_ptr<uint8_t[]> data_;
    size_t capacity_ = 0;
    size_t readPos_ = 0;
    size_t writePos_ = 0;
};

}  // namespace NET_TOOL
