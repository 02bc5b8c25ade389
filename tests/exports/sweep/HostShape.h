// How a host built against another version of the headers lays out a structure, and what the library may do
// with it: the rule by which members travel between the host's version and ours, written out afresh so that
// the library's own copy can be checked against it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "foundation/Layout.h"
#include "foundation/Versioned.h"

namespace velkor_test::sweep {

using VELKOR::Layout;
using VELKOR::MemberLayout;

// A structure as one host has it: the dwSize that it writes, the memory that it owns, and where they differ
// from ours, the versions of the structures inside it, by the index of the member in our layout. For an
// array of versioned records the inner shape is that of every element, and its dwSize is their stride.
struct Shape {
    uint32_t dwSize = 0;
    size_t bytes = 0;  // of the outermost structure, or of an array of them
    std::map<size_t, Shape> inner;
};

// The value that a member takes in our working copy when the host's version lacks it.
struct Preset {
    size_t offset = 0;
    size_t size = 0;
    int64_t value = 0;
};

template <class T, class M>
Preset PresetOf(M T::*member, M value) {
    return {.offset = VELKOR::versioned_detail::OffsetOf(member),
            .size = sizeof(M),
            .value = static_cast<int64_t>(value)};
}

// What may be done with the structure, beyond what the members of its version say.
struct Rules {
    // Read and written whole, whatever dwSize says.
    bool whole = false;
    // Taken as a block of bytes, as far as dwSize reaches.
    bool block = false;
    // Nested structures, by offset, that travel as a block with their dwSize.
    std::set<size_t> wholeMembers;
    // Nested structures, by offset, whose dwSize of 0 stands for ours, and which then receive ours.
    std::set<size_t> unsizedMembers;
    std::vector<Preset> presets;
    // Arrays of records without a dwSize, by offset, that travel a record at a time: the size of a record.
    std::map<size_t, size_t> rowMembers;
};

// Writes the presets of the members that a host version reaching `reach` bytes lacks.
void ApplyPresets(const Rules& rules, std::byte* ours, size_t reach);

// A list that the host holds only in part: whether its entries that the host has travel one by one, or none.
enum class Partial { kEntries, kNone };

// The current version of a structure.
Shape CurrentShape(const Layout& layout);

// Where each member lies in the host's version, and the stride of each array of versioned records.
struct Placement {
    std::vector<size_t> offsets;
    std::vector<size_t> strides;
};
Placement Place(const Layout& layout, const Shape& shape);

// The size of the whole host version, every member included.
size_t FullSize(const Layout& layout, const Shape& shape);

// True when the shape holds a list of versioned records in part, so that Partial decides.
bool HasPartialList(const Layout& layout, const Shape& shape);

// Zeroes `bytes` and writes every dwSize of the shape that lies within them.
void SetSizes(const Layout& layout, std::byte* image, const Shape& shape);

// Copies from one image to another what both versions hold, as a host built against either header would
// see it. Never writes a dwSize, except where `rules` says.
void Copy(const Layout& layout, const Rules& rules, const std::byte* from, const Shape& fromShape,
          std::byte* to, const Shape& toShape, Partial partial);

// Writes into a host's image each of our members that its memory holds, as a host fills its structure: also
// those of a nested structure whose dwSize does not cover them.
void Fill(const Layout& layout, const Rules& rules, const std::byte* ours, std::byte* host,
          const Shape& shape);

// The members of our layout, each with its end, for messages: "member 3 (bytes 16-20)".
std::string DescribeOffset(const Layout& layout, const Shape& shape, size_t offset);

// The sizes at which a host's structure may end: 4, the end of every member (and of a list's first entry),
// one short of ours, ours, and 64 bytes more.
std::vector<uint32_t> BoundarySizes(const Layout& layout);

}  // namespace velkor_test::sweep
