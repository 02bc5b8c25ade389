#include "foundation/Versioned.h"

#include "foundation/Log.h"

namespace VELKOR::versioned_detail {
namespace {

constexpr size_t kSizeWord = sizeof(uint32_t);

uint32_t SizeWordAt(const void* structure) {
    uint32_t size = 0;
    std::memcpy(&size, structure, sizeof size);
    return size;
}

void SetSizes(const Layout& layout, std::byte* structure) {
    const auto size = static_cast<uint32_t>(layout.size);
    std::memcpy(structure, &size, sizeof size);
    for (const MemberLayout& member : layout.members) {
        if (!member.nested) continue;
        for (size_t at = 0; at < member.size; at += member.elementSize) {
            SetSizes(*member.nested, structure + member.offset + at);
        }
    }
}

void CopyText(const std::byte* from, std::byte* to, size_t width) {
    const size_t length = std::find(from, from + width - 1, std::byte{0}) - from;
    std::memmove(to, from, length);
    std::memset(to + length, 0, width - length);
}

// True when an outer structure of `outerSize` bytes holds the nested one at `offset`, as long as that one
// says it is. A claim beyond the current layout counts as the current layout.
bool HoldsNested(const std::byte* outer, size_t outerSize, size_t offset, const Layout& nested) {
    return outerSize >= offset + kSizeWord &&
           outerSize >= offset + std::min(SizeAt(outer + offset), nested.size);
}

}  // namespace

size_t SizeAt(const void* structure) {
    const uint32_t size = SizeWordAt(structure);
    return size > INT32_MAX ? 0 : size;
}

void Init(const Layout& layout, void* structure) {
    std::memset(structure, 0, layout.size);
    SetSizes(layout, static_cast<std::byte*>(structure));
}

void CopyWithin(const Layout& layout, const void* from, size_t fromLimit, void* to, size_t toLimit) {
    const auto* source = static_cast<const std::byte*>(from);
    auto* target = static_cast<std::byte*>(to);
    const size_t sourceSize = std::min(SizeAt(from), fromLimit);
    const size_t targetSize = std::min(SizeAt(to), toLimit);

    for (const MemberLayout& member : layout.members) {
        const size_t end = member.offset + member.size;
        const bool covered = end <= sourceSize && end <= targetSize;
        for (size_t at = member.offset; at < end; at += member.elementSize) {
            if (const Layout* nested = member.nested) {
                if (HoldsNested(source, sourceSize, at, *nested) &&
                    HoldsNested(target, targetSize, at, *nested)) {
                    CopyWithin(*nested, source + at, nested->size, target + at, nested->size);
                }
            } else if (covered && member.isText) {
                CopyText(source + at, target + at, member.elementSize);
            } else if (covered) {
                std::memmove(target + at, source + at, member.elementSize);
            }
        }
    }
}

bool CopyBlock(const void* from, size_t fromLimit, void* to, size_t toLimit) {
    const size_t size = std::min<size_t>({SizeWordAt(from), fromLimit, SizeWordAt(to), toLimit});
    if (size < kSizeWord) {
        LOG_ERROR("_ParamConvert: invalid dwSize");
        return false;
    }
    std::memmove(static_cast<std::byte*>(to) + kSizeWord, static_cast<const std::byte*>(from) + kSizeWord,
                 size - kSizeWord);
    return true;
}

}  // namespace VELKOR::versioned_detail
