// Reading a firmware image from the host's disk.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Bytes.h"

namespace VELKOR {

// Delivers exactly the bytes that were measured, in chunks, so that a file that shrinks or cannot be read
// any more shows as an error and not as a shorter image.
class FirmwareFile {
public:
    // Nothing when the file cannot be opened. `size` is what it must deliver; unset, its present size.
    static std::optional<FirmwareFile> Open(const std::string& path, std::optional<uint64_t> size = {});

    uint64_t Size() const { return size_; }
    uint64_t Delivered() const { return delivered_; }
    bool AtEnd() const { return delivered_ == size_; }

    // The next chunk of at most `limit` bytes, valid until the next call; nothing when the file ended
    // early or could not be read.
    std::optional<Bytes> Next(size_t limit);

private:
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    FirmwareFile(std::unique_ptr<std::FILE, Closer> file, uint64_t size)
        : file_(std::move(file)), size_(size) {}

    std::unique_ptr<std::FILE, Closer> file_;
    uint64_t size_;
    uint64_t delivered_ = 0;
    std::vector<uint8_t> chunk_;
};

}  // namespace VELKOR
