#include "IOCP/StreamBuffer.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace NET_TOOL {

bool StreamBuffer::Resize(size_t capacity) {
    if (capacity < Unread().size()) return false;
    std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[capacity]);
    if (!data) return false;
    MoveUnreadTo(data.get());
    data_ = std::move(data);
    capacity_ = capacity;
    return true;
}

size_t StreamBuffer::Append(VELKOR::Bytes data) {
    if (readPos_ == writePos_ || data.size() > capacity_ - writePos_) MoveUnreadTo(data_.get());
    const size_t size = std::min(data.size(), capacity_ - writePos_);
    std::copy_n(data.begin(), size, data_.get() + writePos_);
    writePos_ += size;
    return size;
}

VELKOR::Bytes StreamBuffer::Take(size_t size) {
    const VELKOR::Bytes taken = Unread().first(size);
    readPos_ += size;
    return taken;
}

void StreamBuffer::MoveUnreadTo(uint8_t* front) {
    const VELKOR::Bytes unread = Unread();
    if (!unread.empty()) std::memmove(front, unread.data(), unread.size());
    readPos_ = 0;
    writePos_ = unread.size();
}

}  // namespace NET_TOOL
