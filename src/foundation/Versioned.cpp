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

size_t ElementsIn(const MemberLayout& member) { return member.size / member.elementSize; }

bool IsVersionedArray(const MemberLayout& member) { return member.nested && member.isArray; }

// Where a member lies in one structure.
struct Spot {
    uint64_t at = 0;
    // For an array of versioned structures: the dwSize of the structure's own first element, which is how far
    // apart its elements lie; 0 when the structure does not hold that word or it cannot be an element's size.
    uint64_t stride = 0;
};

// Walks the members of one structure of `size` bytes in order. Behind an array of versioned structures the
// members lie as far on as that structure's elements are larger than ours, or as much nearer as they are
// smaller; an array that gives no stride is taken to be of our elements.
class Placement {
public:
    Placement(const std::byte* base, size_t size) : base_(base), size_(size) {}

    Spot Next(const MemberLayout& member) {
        Spot spot{.at = member.offset + shift_};
        if (!IsVersionedArray(member)) return spot;
        if (size_ >= spot.at + kSizeWord) spot.stride = SizeAt(base_ + spot.at);
        if (spot.stride < kSizeWord) spot.stride = 0;
        const uint64_t placed = ElementsIn(member) * (spot.stride ? spot.stride : member.elementSize);
        shift_ += placed - member.size;
        return spot;
    }

    // Whether the structure holds the member at `spot`: a value or an array of values whole; a nested
    // structure as far as its own dwSize says, or as ours when that is 0; an array of versioned structures
    // with every element at its stride.
    bool Holds(const MemberLayout& member, const Spot& spot) const {
        if (IsVersionedArray(member)) {
            return spot.stride > 0 && size_ >= spot.at + ElementsIn(member) * spot.stride;
        }
        if (member.nested) {
            if (size_ < spot.at + kSizeWord) return false;
            const size_t own = SizeAt(base_ + spot.at);
            return size_ >= spot.at + std::max(own == 0 ? member.nested->size : own, kSizeWord);
        }
        return size_ >= spot.at + member.size;
    }

    size_t Size() const { return size_; }

private:
    const std::byte* base_;
    size_t size_;
    uint64_t shift_ = 0;  // wraps round for smaller elements, as unsigned arithmetic does
};

}  // namespace

size_t SizeAt(const void* structure) {
    const uint32_t size = SizeWordAt(structure);
    return size > INT32_MAX ? 0 : size;
}

bool IsVersionSize(const Layout& layout, size_t size) {
    if (size < kSizeWord || size > INT32_MAX) return false;
    size_t alignment = kSizeWord;
    for (const MemberLayout& member : layout.members) {
        // Behind an array of versioned structures, members lie where the version's elements put them.
        if (IsVersionedArray(member) || member.offset + member.size > size) break;
        alignment = std::max(alignment, member.alignment);
    }
    return size % alignment == 0;
}

void Init(const Layout& layout, void* structure) {
    std::memset(structure, 0, layout.size);
    SetSizes(layout, static_cast<std::byte*>(structure));
}

void SizeUnsized(const Layout& layout, void* structure) {
    auto* bytes = static_cast<std::byte*>(structure);
    const auto size = static_cast<uint32_t>(layout.size);
    if (SizeWordAt(bytes) == 0) std::memcpy(bytes, &size, sizeof size);
    for (const MemberLayout& member : layout.members) {
        if (!member.nested) continue;
        for (size_t at = 0; at < member.size; at += member.elementSize) {
            SizeUnsized(*member.nested, bytes + member.offset + at);
        }
    }
}

void CopyWithin(const Layout& layout, const void* from, size_t fromLimit, void* to, size_t toLimit) {
    const auto* source = static_cast<const std::byte*>(from);
    auto* target = static_cast<std::byte*>(to);
    Placement sourceMembers(source, std::min(SizeAt(from), fromLimit));
    Placement targetMembers(target, std::min(SizeAt(to), toLimit));
    if (sourceMembers.Size() == 0 || targetMembers.Size() == 0) return;

    for (const MemberLayout& member : layout.members) {
        const Spot s = sourceMembers.Next(member);
        const Spot t = targetMembers.Next(member);
        if (!sourceMembers.Holds(member, s) || !targetMembers.Holds(member, t)) continue;
        if (IsVersionedArray(member)) {
            for (size_t i = 0; i < ElementsIn(member); ++i) {
                CopyWithin(*member.nested, source + s.at + i * s.stride, s.stride,
                           target + t.at + i * t.stride, t.stride);
            }
        } else if (member.nested) {
            CopyWithin(*member.nested, source + s.at, sourceMembers.Size() - s.at, target + t.at,
                       targetMembers.Size() - t.at);
        } else {
            for (size_t at = 0; at < member.size; at += member.elementSize) {
                if (member.isText) {
                    CopyText(source + s.at + at, target + t.at + at, member.elementSize);
                } else {
                    std::memmove(target + t.at + at, source + s.at + at, member.elementSize);
                }
            }
        }
    }
}

std::optional<PlacedMember> Place(const Layout& layout, const void* structure, size_t offset) {
    Placement members(static_cast<const std::byte*>(structure), SizeAt(structure));
    for (const MemberLayout& member : layout.members) {
        const Spot spot = members.Next(member);
        if (member.offset == offset) {
            return PlacedMember{.offset = static_cast<size_t>(spot.at), .held = members.Holds(member, spot)};
        }
    }
    return std::nullopt;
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
