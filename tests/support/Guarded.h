#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace velkor_test {

// Host memory of `size` zero bytes with guard bytes behind it.
class GuardedBuffer {
public:
    static constexpr char kGuardByte = '\xA5';

    explicit GuardedBuffer(size_t size, size_t extraGuardBytes = 0)
        : size_(size), bytes_(size + extraGuardBytes + kGuardBytes, kGuardByte) {
        std::fill_n(bytes_.begin(), size, '\0');
    }

    char* data() { return bytes_.data(); }
    size_t size() const { return size_; }
    // The bytes up to the first NUL.
    std::string_view Text() const { return {bytes_.data(), strnlen(bytes_.data(), size_)}; }

    // False once anything was written behind the end.
    [[nodiscard]] bool Intact() const {
        return std::equal(bytes_.begin() + static_cast<ptrdiff_t>(size_), bytes_.end(), behind_.begin(),
                          behind_.end());
    }

    // Puts `count` bytes right behind the end in place of guard bytes, such as the rest of a structure whose
    // buffer is said to end before it: a reader that goes past the end then finds plausible data there. They
    // count as guard bytes, and must stay as they are.
    void PlaceBehind(const void* bytes, size_t count) {
        count = std::min(count, behind_.size());
        std::memcpy(bytes_.data() + size_, bytes, count);
        std::memcpy(behind_.data(), bytes, count);
    }

private:
    static constexpr size_t kGuardBytes = 64;

    size_t size_;
    std::vector<char> bytes_;
    std::vector<char> behind_ =
        std::vector<char>(bytes_.begin() + static_cast<ptrdiff_t>(size_), bytes_.end());
};

// `count` versioned structures as a host built against another version of the headers lays them out:
// each `dwSize` bytes long, zeroed and with its size set. Members past the last one hold guard bytes.
//
//   Guarded<DoorStatus> old(offsetof(DoorStatus, status));
//   Call(old.get());
//   EXPECT_TRUE(old.Intact());
template <class T>
class Guarded {
public:
    explicit Guarded(size_t dwSize = sizeof(T), size_t count = 1)
        : stride_(static_cast<uint32_t>(dwSize)),
          buffer_(std::max(dwSize * count, sizeof stride_), sizeof(T)) {
        for (size_t i = 0; i < count; ++i) std::memcpy(buffer_.data() + i * dwSize, &stride_, sizeof stride_);
    }

    T* get() { return &(*this)[0]; }
    T* operator->() { return get(); }
    T& operator*() { return *get(); }
    T& operator[](size_t index) { return *reinterpret_cast<T*>(buffer_.data() + index * stride_); }

    // The length in bytes, for calls that take one.
    int Bytes() const { return static_cast<int>(buffer_.size()); }
    [[nodiscard]] bool Intact() const { return buffer_.Intact(); }

private:
    uint32_t stride_;
    GuardedBuffer buffer_;
};

// Host memory as a host of another version lays out its structure, built and checked by offset: `size` bytes
// and guard bytes behind them, all of them guard bytes until put.
//
//   HostBytes host(size);
//   host.Put(0, size);
//   HostBytes expected = host;
//   expected.Put(offsetof(List, count), 2);
//   Call(host.data());
//   EXPECT_EQ(host.Mismatch(expected), host.Size());
class HostBytes {
public:
    static constexpr unsigned char kGuardByte = 0xEE;

    explicit HostBytes(size_t size) : bytes_(size + 64, kGuardByte) {}

    void* data() { return bytes_.data(); }
    size_t Size() const { return bytes_.size(); }
    void Put(size_t at, int32_t value) { std::memcpy(&bytes_[at], &value, sizeof value); }
    void Put(size_t at, std::string_view text) { std::memcpy(&bytes_[at], text.data(), text.size()); }
    int32_t Int(size_t at) const {
        int32_t value = 0;
        std::memcpy(&value, &bytes_[at], sizeof value);
        return value;
    }
    // Where the two differ first: their size when nowhere.
    size_t Mismatch(const HostBytes& other) const {
        return std::mismatch(bytes_.begin(), bytes_.end(), other.bytes_.begin()).first - bytes_.begin();
    }

private:
    std::vector<unsigned char> bytes_;
};

}  // namespace velkor_test
