#include "exports/sweep/HostShape.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <sstream>

namespace velkor_test::sweep {
namespace {

constexpr size_t kSizeWord = sizeof(uint32_t);

// A dwSize with its top bit set covers nothing.
size_t Covered(uint32_t dwSize) { return dwSize > INT32_MAX ? 0 : dwSize; }

bool IsList(const MemberLayout& member) { return member.nested && member.size > member.elementSize; }
size_t EntriesOf(const MemberLayout& member) { return member.size / member.elementSize; }

Shape InnerShape(const Shape& shape, size_t index, const Layout& nested) {
    const auto inner = shape.inner.find(index);
    return inner != shape.inner.end() ? inner->second : CurrentShape(nested);
}

void SetSizesWithin(const Layout& layout, std::byte* image, const Shape& shape, size_t limit) {
    if (limit < kSizeWord) return;
    std::memcpy(image, &shape.dwSize, kSizeWord);
    const Placement placed = Place(layout, shape);
    for (size_t i = 0; i < layout.members.size(); ++i) {
        const MemberLayout& member = layout.members[i];
        if (!member.nested) continue;
        const Shape inner = InnerShape(shape, i, *member.nested);
        const size_t count = IsList(member) ? EntriesOf(member) : 1;
        const size_t stride = placed.strides[i];
        for (size_t k = 0; k < count; ++k) {
            const size_t at = placed.offsets[i] + k * stride;
            if (at + kSizeWord > limit) break;
            const size_t room = std::min(limit - at, IsList(member) ? stride : size_t{inner.dwSize});
            SetSizesWithin(*member.nested, image + at, inner, std::max(room, kSizeWord));
        }
    }
}

bool HasPartialListWithin(const Layout& layout, const Shape& shape, size_t limit) {
    const Placement placed = Place(layout, shape);
    for (size_t i = 0; i < layout.members.size(); ++i) {
        const MemberLayout& member = layout.members[i];
        if (!member.nested) continue;
        const size_t offset = placed.offsets[i];
        if (offset >= limit) break;
        const Shape inner = InnerShape(shape, i, *member.nested);
        if (!IsList(member)) {
            if (HasPartialListWithin(*member.nested, inner, std::min<size_t>(limit - offset, inner.dwSize)))
                return true;
            continue;
        }
        const size_t stride = placed.strides[i];
        if (stride < kSizeWord) continue;
        if (offset + EntriesOf(member) * stride > limit) return true;
        for (size_t k = 0; k < EntriesOf(member); ++k) {
            if (HasPartialListWithin(*member.nested, inner, stride)) return true;
        }
    }
    return false;
}

// With `fill`, the target is a host that writes each member that its memory holds, whatever its nested sizes
// say: a nested structure without a dwSize is then taken to be ours.
void CopyWithin(const Layout& layout, const Rules& rules, const std::byte* from, const Shape& fromShape,
                size_t fromLimit, std::byte* to, const Shape& toShape, size_t toLimit, Partial partial,
                bool fill) {
    if (rules.block) {
        const size_t end = std::min({fromLimit, toLimit, layout.size});
        if (end > kSizeWord) std::memcpy(to + kSizeWord, from + kSizeWord, end - kSizeWord);
        return;
    }
    const Placement fromPlaced = Place(layout, fromShape);
    const Placement toPlaced = Place(layout, toShape);
    for (size_t i = 0; i < layout.members.size(); ++i) {
        const MemberLayout& member = layout.members[i];
        const size_t fromAt = fromPlaced.offsets[i];
        const size_t toAt = toPlaced.offsets[i];
        const bool whole = rules.wholeMembers.contains(member.offset);
        if (const auto rows = rules.rowMembers.find(member.offset); rows != rules.rowMembers.end()) {
            for (size_t at = 0; at + rows->second <= member.size; at += rows->second) {
                if (fromAt + at + rows->second <= fromLimit && toAt + at + rows->second <= toLimit)
                    std::memcpy(to + toAt + at, from + fromAt + at, rows->second);
            }
            continue;
        }
        if (!member.nested || whole) {
            if (fromAt + member.size <= fromLimit && toAt + member.size <= toLimit)
                std::memcpy(to + toAt, from + fromAt, member.size);
            continue;
        }
        const Layout& nested = *member.nested;
        Shape fromInner = InnerShape(fromShape, i, nested);
        Shape toInner = InnerShape(toShape, i, nested);
        if (!IsList(member) && fill) {
            const size_t toSize = toInner.dwSize == 0 ? nested.size : Covered(toInner.dwSize);
            if (toAt >= toLimit) continue;
            CopyWithin(nested, {}, from + fromAt, fromInner, nested.size, to + toAt, toInner,
                       std::min(toSize, toLimit - toAt), partial, fill);
            continue;
        }
        if (!IsList(member)) {
            const bool unsized = rules.unsizedMembers.contains(member.offset);
            if (unsized && fromInner.dwSize == 0) fromInner.dwSize = static_cast<uint32_t>(nested.size);
            const bool sizesTarget = unsized && toInner.dwSize == 0;
            if (sizesTarget) toInner.dwSize = static_cast<uint32_t>(nested.size);
            const size_t fromSize = Covered(fromInner.dwSize);
            const size_t toSize = Covered(toInner.dwSize);
            if (fromSize == 0 || toSize == 0 || fromAt + fromSize > fromLimit || toAt + toSize > toLimit)
                continue;
            if (sizesTarget) std::memcpy(to + toAt, &toInner.dwSize, kSizeWord);
            CopyWithin(nested, {}, from + fromAt, fromInner, fromSize, to + toAt, toInner, toSize, partial,
                       fill);
            continue;
        }
        const size_t fromStride = fromPlaced.strides[i];
        const size_t toStride = toPlaced.strides[i];
        if (fromStride < kSizeWord || toStride < kSizeWord) continue;
        const size_t count = EntriesOf(member);
        const bool held = fromAt + count * fromStride <= fromLimit && toAt + count * toStride <= toLimit;
        if (!held && partial == Partial::kNone) continue;
        for (size_t k = 0; k < count; ++k) {
            const size_t fromEntry = fromAt + k * fromStride;
            const size_t toEntry = toAt + k * toStride;
            if (fromEntry >= fromLimit || toEntry >= toLimit) break;
            CopyWithin(nested, {}, from + fromEntry, fromInner, std::min(fromStride, fromLimit - fromEntry),
                       to + toEntry, toInner, std::min(toStride, toLimit - toEntry), partial, fill);
        }
    }
}

size_t LimitOf(const Shape& shape) { return std::min(Covered(shape.dwSize), shape.bytes); }

}  // namespace

Shape CurrentShape(const Layout& layout) {
    return {.dwSize = static_cast<uint32_t>(layout.size), .bytes = layout.size, .inner = {}};
}

Placement Place(const Layout& layout, const Shape& shape) {
    Placement placed;
    ptrdiff_t shift = 0;
    for (size_t i = 0; i < layout.members.size(); ++i) {
        const MemberLayout& member = layout.members[i];
        placed.offsets.push_back(static_cast<size_t>(static_cast<ptrdiff_t>(member.offset) + shift));
        size_t stride = member.elementSize;
        if (IsList(member)) {
            if (const auto inner = shape.inner.find(i); inner != shape.inner.end())
                stride = inner->second.dwSize;
            shift += static_cast<ptrdiff_t>(EntriesOf(member) * stride) - static_cast<ptrdiff_t>(member.size);
        }
        placed.strides.push_back(stride);
    }
    return placed;
}

size_t FullSize(const Layout& layout, const Shape& shape) {
    if (layout.members.empty()) return layout.size;
    const Placement placed = Place(layout, shape);
    const MemberLayout& last = layout.members.back();
    const size_t ourTail = layout.size - (last.offset + last.size);
    const size_t lastSize = IsList(last) ? EntriesOf(last) * placed.strides.back() : last.size;
    return placed.offsets.back() + lastSize + ourTail;
}

bool HasPartialList(const Layout& layout, const Shape& shape) {
    return HasPartialListWithin(layout, shape, LimitOf(shape));
}

void SetSizes(const Layout& layout, std::byte* image, const Shape& shape) {
    std::memset(image, 0, shape.bytes);
    SetSizesWithin(layout, image, shape, shape.bytes);
}

void Copy(const Layout& layout, const Rules& rules, const std::byte* from, const Shape& fromShape,
          std::byte* to, const Shape& toShape, Partial partial) {
    if (rules.whole) {
        // As far as both have memory, whatever their dwSize says.
        const size_t end = std::min({fromShape.bytes, toShape.bytes, layout.size});
        if (end > kSizeWord) std::memcpy(to + kSizeWord, from + kSizeWord, end - kSizeWord);
        return;
    }
    CopyWithin(layout, rules, from, fromShape, LimitOf(fromShape), to, toShape, LimitOf(toShape), partial,
               false);
}

void Fill(const Layout& layout, const Rules& rules, const std::byte* ours, std::byte* host,
          const Shape& shape) {
    if (rules.whole || rules.block) {
        Copy(layout, rules, ours, CurrentShape(layout), host, shape, Partial::kEntries);
        return;
    }
    CopyWithin(layout, rules, ours, CurrentShape(layout), layout.size, host, shape, LimitOf(shape),
               Partial::kEntries, true);
}

void ApplyPresets(const Rules& rules, std::byte* ours, size_t reach) {
    for (const Preset& preset : rules.presets) {
        if (preset.offset + preset.size <= reach) continue;
        // Little-endian, as every target of the library is.
        std::memcpy(ours + preset.offset, &preset.value, preset.size);
    }
}

std::string DescribeOffset(const Layout& layout, const Shape& shape, size_t offset) {
    std::ostringstream text;
    if (offset < kSizeWord) return "its dwSize";
    const Placement placed = Place(layout, shape);
    for (size_t i = layout.members.size(); i-- > 0;) {
        if (placed.offsets[i] > offset) continue;
        const MemberLayout& member = layout.members[i];
        text << "member " << i + 1 << " of " << layout.members.size() << " (our offset " << member.offset
             << ")";
        const size_t into = offset - placed.offsets[i];
        if (member.nested) {
            const Shape inner = InnerShape(shape, i, *member.nested);
            const size_t stride = IsList(member) ? placed.strides[i] : member.size;
            if (IsList(member)) text << ", entry " << into / stride;
            text << ": " << DescribeOffset(*member.nested, inner, into % stride);
        } else if (into >= member.size) {
            text << ", " << into - member.size << " bytes behind it";
        } else {
            text << ", byte " << into;
        }
        return text.str();
    }
    return text.str();
}

std::vector<uint32_t> BoundarySizes(const Layout& layout) {
    std::vector<uint32_t> sizes{static_cast<uint32_t>(kSizeWord)};
    for (const MemberLayout& member : layout.members) {
        sizes.push_back(static_cast<uint32_t>(member.offset + member.size));
        if (IsList(member)) sizes.push_back(static_cast<uint32_t>(member.offset + member.elementSize));
    }
    for (const size_t size : {layout.size - 1, layout.size, layout.size + 64})
        sizes.push_back(static_cast<uint32_t>(size));
    std::ranges::sort(sizes);
    const auto [first, last] = std::ranges::unique(sizes);
    sizes.erase(first, last);
    std::erase_if(sizes, [](uint32_t size) { return size < kSizeWord; });
    return sizes;
}

}  // namespace velkor_test::sweep
