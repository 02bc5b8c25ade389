// Exchanges structures with hosts that were built against older or newer headers.
//
// A host's structure may be shorter or longer than sizeof says: it ends at its `dwSize`, each nested
// structure at its own, and the elements of an array of versioned structures lie as far apart as the first
// one's `dwSize` says, which moves the members behind the array. So an operation never reads or writes one
// directly. It takes a WorkingCopy, works on that, and hands results back with CopyVersioned.
#pragma once

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <type_traits>

#include "foundation/Layout.h"

namespace VELKOR {

namespace versioned_detail {

void Init(const Layout& layout, void* structure);
void SizeUnsized(const Layout& layout, void* structure);
// Neither side is touched beyond its limit, whatever its dwSize says. A structure of ours needs none: only
// its members are touched, which lie where ours say as long as its nested sizes are ours, as MakeVersioned
// sets them and no copy writes a dwSize.
void CopyWithin(const Layout& layout, const void* from, size_t fromLimit, void* to, size_t toLimit);
bool CopyBlock(const void* from, size_t fromLimit, void* to, size_t toLimit);
// The dwSize at `structure`, which need not be aligned; 0 when it is negative.
size_t SizeAt(const void* structure);

// Whether some version of the structure can be `size` bytes long, and so be the stride of an array of them:
// each version begins with its 32-bit dwSize and is a whole number of the widest alignment among the
// members that it holds.
bool IsVersionSize(const Layout& layout, size_t size);

// Where the member at `offset` of our layout lies in `structure`, and whether its dwSize holds it (a nested
// structure by its own dwSize, an array of versioned structures with all its elements). Nothing when no
// member starts at `offset`.
struct PlacedMember {
    size_t offset;
    bool held;
};
std::optional<PlacedMember> Place(const Layout& layout, const void* structure, size_t offset);

template <class T, class M>
size_t OffsetOf(M T::*member) {
    static T sample;  // never touched, so it takes no memory
    return reinterpret_cast<const char*>(&(sample.*member)) - reinterpret_cast<const char*>(&sample);
}

}  // namespace versioned_detail

// True unless the pointer is null or its dwSize is 0 or negative.
template <Versioned T>
bool HasSize(const T* host) {
    return host && versioned_detail::SizeAt(host) > 0;
}

// True when a host's buffer of `length` bytes holds the structure at its start as far as that structure's
// dwSize says: a buffer and the structure in it each end where the host says, and the earlier end holds. A
// dwSize that covers nothing (0, or beyond the signed range) is left for the caller to refuse in its own
// words.
inline bool BufferHoldsStructure(const void* buffer, int64_t length) {
    return buffer && length >= int64_t{sizeof(uint32_t)} &&
           versioned_detail::SizeAt(buffer) <= static_cast<uint64_t>(length);
}

// True when the dwSize at least covers itself.
template <Versioned T>
bool IsValidParamSize(const T& host) {
    return host.dwSize >= sizeof host.dwSize;
}

// True when the host's version of the structure holds all of `member`, where that version puts it.
template <Versioned T, class M>
bool Covers(const T& host, M T::*member) {
    const auto placed = versioned_detail::Place(kLayoutOf<T>, &host, versioned_detail::OffsetOf(member));
    return placed && versioned_detail::SizeAt(&host) >= placed->offset + sizeof(M);
}

// True when the host's version holds the nested structure `member` as far as the nested dwSize says, 0
// standing for this version's size: what CopyVersioned asks before it copies the nested structure.
template <Versioned T, Versioned M>
bool CoversNested(const T& host, M T::*member) {
    const auto placed = versioned_detail::Place(kLayoutOf<T>, &host, versioned_detail::OffsetOf(member));
    return placed && placed->held;
}

// Zeroes a structure of the library's own and sets its dwSize and every nested one.
template <Versioned T>
void InitVersioned(T& structure) {
    versioned_detail::Init(kLayoutOf<T>, &structure);
}

template <Versioned T>
T MakeVersioned() {
    T structure;
    InitVersioned(structure);
    return structure;
}

// For a structure that is too large for a host's stack.
template <Versioned T>
std::unique_ptr<T> NewVersioned() {
    auto structure = std::make_unique<T>();
    InitVersioned(*structure);
    return structure;
}

// Copies each member that both sides hold whole, each where its own side's version puts it, and no dwSize. A
// char[N] is a text: it arrives terminated and zero-filled (declare raw bytes as uint8_t[N]). A nested
// versioned structure is copied by the same rule within its own dwSize, only when both sides hold it that far
// (0 standing for this version's size), and so not at all when either nested dwSize is 0. An array of
// versioned structures is copied only when both sides hold all of it, each side at its own first element's
// stride; then element by element, each within its stride and its own dwSize.
template <Versioned T>
void CopyVersioned(const T& from, T& to) {
    versioned_detail::CopyWithin(kLayoutOf<T>, &from, SIZE_MAX, &to, SIZE_MAX);
}

// A nested structure that the host's version holds but left without a size is taken to be of this version.
template <Versioned T, Versioned M>
void SizeUnsizedMember(T& host, M T::*member) {
    if (Covers(host, member) && (host.*member).dwSize == 0) (host.*member).dwSize = sizeof(M);
}

// A structure of this version, whose host set no sizes in it: gives it and every nested structure without a
// dwSize this version's size.
template <Versioned T>
void SizeUnsizedMembers(T& structure) {
    versioned_detail::SizeUnsized(kLayoutOf<T>, &structure);
}

// Copies one member byte for byte, if both sizes cover it: for a nested structure that travels as a block,
// whatever its own dwSize says.
template <Versioned T, class M>
void CopyWholeMember(const T& from, T& to, M T::*member) {
    if (Covers(from, member) && Covers(to, member)) std::memcpy(&(to.*member), &(from.*member), sizeof(M));
}

// The host's structure in the current layout; what the host's version lacks is zero.
template <Versioned T>
T WorkingCopy(const T& host) {
    T copy = MakeVersioned<T>();
    CopyVersioned(host, copy);
    return copy;
}

// The block form: copies the bytes behind dwSize that both sizes cover, without regard to members, so texts
// may arrive unterminated. False, and logged, when a dwSize does not cover itself.
template <Versioned From, Versioned To>
bool _ParamConvert(const From& from, To& to) {  // NOLINT(bugprone-reserved-identifier)
    return versioned_detail::CopyBlock(&from, sizeof from, &to, sizeof to);
}

// A host's array of versioned structures. Its elements lie as far apart as the first one's dwSize says, and
// none is read or written beyond that, nor taken for a structure of ours, whose alignment the host's
// elements need not have: they are copied byte by byte. T is const for an array that is only read.
template <class T>
class HostArray {
    using Element = std::remove_const_t<T>;
    using Byte = std::conditional_t<std::is_const_v<T>, const std::byte, std::byte>;

public:
    // Empty when there is no array, no capacity or no stride: a first dwSize that no version has.
    HostArray(T* first, int64_t capacity) : first_(reinterpret_cast<Byte*>(first)) {
        if (!first || capacity <= 0) return;
        stride_ = versioned_detail::SizeAt(first);
        if (versioned_detail::IsVersionSize(kLayoutOf<Element>, stride_)) {
            capacity_ = static_cast<int32_t>(std::min<int64_t>(capacity, INT32_MAX));
        } else {
            lacksStride_ = true;
        }
    }

    int32_t Capacity() const { return capacity_; }
    size_t Stride() const { return stride_; }
    // True for an array that the host gave with room for elements, but whose first one has a dwSize that no
    // version has: its elements cannot be found, and the call fails rather than fill none of them.
    bool LacksStride() const { return lacksStride_; }

    // The element's own dwSize, but no more than the stride.
    size_t SizeOf(int32_t index) const { return std::min(versioned_detail::SizeAt(At(index)), stride_); }

    // A working copy of the element.
    Element Load(int32_t index) const {
        Element copy = MakeVersioned<Element>();
        versioned_detail::CopyWithin(kLayoutOf<Element>, At(index), stride_, &copy, sizeof copy);
        return copy;
    }

    // Copies into the element, by that element's own dwSize.
    void Store(int32_t index, const Element& from) const {
        versioned_detail::CopyWithin(kLayoutOf<Element>, &from, sizeof from, At(index), stride_);
    }

    // As CopyWholeMember.
    template <class M>
    void StoreWholeMember(int32_t index, const Element& from, M Element::*member) const {
        const size_t offset = versioned_detail::OffsetOf(member);
        if (SizeOf(index) >= offset + sizeof(M)) std::memcpy(At(index) + offset, &(from.*member), sizeof(M));
    }

    // Stores as many of `items` as fit, from the first element on. Returns how many.
    template <class Items>
    int32_t Fill(const Items& items) const {
        int32_t count = 0;
        for (auto item = std::begin(items); item != std::end(items) && count < capacity_; ++item) {
            Store(count++, *item);
        }
        return count;
    }

private:
    Byte* At(int32_t index) const { return first_ + static_cast<size_t>(index) * stride_; }

    Byte* first_;
    size_t stride_ = 0;
    int32_t capacity_ = 0;
    bool lacksStride_ = false;
};

// As many entries as `bytes` hold.
template <Versioned Entry>
HostArray<Entry> HostArrayIn(Entry* first, int64_t bytes) {
    const auto stride =
        static_cast<int64_t>(bytes >= int64_t{sizeof first->dwSize} ? versioned_detail::SizeAt(first) : 0);
    return {first, stride > 0 ? bytes / stride : 0};
}

// The entries of an array of versioned structures inside a host's structure, where the host's version puts
// them and as far apart as its first one's dwSize says. None unless the structure holds all of them.
template <class T, Versioned Entry, size_t N>
requires Versioned<std::remove_const_t<T>>
auto EntriesOf(T& host, Entry (std::remove_const_t<T>::*array)[N]) {
    using Structure = std::remove_const_t<T>;
    using Element = std::conditional_t<std::is_const_v<T>, const Entry, Entry>;
    using Byte = std::conditional_t<std::is_const_v<T>, const std::byte, std::byte>;
    const auto placed =
        versioned_detail::Place(kLayoutOf<Structure>, &host, versioned_detail::OffsetOf<Structure>(array));
    if (!placed || !placed->held) return HostArray<Element>(nullptr, 0);
    return HostArray<Element>(reinterpret_cast<Element*>(reinterpret_cast<Byte*>(&host) + placed->offset), N);
}

}  // namespace VELKOR
