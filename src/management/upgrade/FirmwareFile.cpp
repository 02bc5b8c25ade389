#include "management/upgrade/FirmwareFile.h"

#include <sys/types.h>

#include <algorithm>

namespace VELKOR {

std::optional<FirmwareFile> FirmwareFile::Open(const std::string& path, std::optional<uint64_t> size) {
    std::unique_ptr<std::FILE, Closer> file(std::fopen(path.c_str(), "rb"));
    if (!file) return std::nullopt;
    if (!size) {
        if (fseeko(file.get(), 0, SEEK_END) != 0) return std::nullopt;
        const off_t end = ftello(file.get());
        if (end < 0 || fseeko(file.get(), 0, SEEK_SET) != 0) return std::nullopt;
        size = static_cast<uint64_t>(end);
    }
    return FirmwareFile(std::move(file), *size);
}

std::optional<Bytes> FirmwareFile::Next(size_t limit) {
    const auto wanted = static_cast<size_t>(std::min<uint64_t>(limit, size_ - delivered_));
    chunk_.resize(wanted);
    if (std::fread(chunk_.data(), 1, wanted, file_.get()) != wanted) return std::nullopt;
    delivered_ += wanted;
    return Bytes(chunk_);
}

}  // namespace VELKOR
