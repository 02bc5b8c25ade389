#include "foundation/Versioned.h"

#include <vector>

#include <gtest/gtest.h>
#include <velkor/base.h>

namespace VELKOR {
namespace {

struct Sample {
    uint32_t dwSize;
    uint8_t flag;
    int64_t wide;
    char text[8];
    NetTime times[2];
    void (*callback)();
    int32_t numbers[3];
    char names[2][4];
};

constexpr uint8_t kGuard = 0xEE;

Sample FullSample() {
    auto sample = MakeVersioned<Sample>();
    sample.flag = 1;
    sample.wide = -2;
    std::memset(sample.text, 't', sizeof sample.text);
    sample.times[0] = sample.times[1] = {sizeof(NetTime), 2022, 7, 13, 8, 9, 10, 11};
    std::fill_n(sample.numbers, 3, 7);
    std::memset(sample.names, 'n', sizeof sample.names);
    return sample;
}

// A host's structure of `size` bytes, with guard bytes in every member and behind it.
struct GuardedHost {
    explicit GuardedHost(uint32_t size, uint32_t nestedSize = sizeof(NetTime)) {
        std::memset(this, kGuard, sizeof *this);
        sample.dwSize = size;
        sample.times[0].dwSize = sample.times[1].dwSize = nestedSize;
    }
    std::vector<uint8_t> From(size_t offset) const {
        const auto* bytes = reinterpret_cast<const uint8_t*>(this);
        return {bytes + offset, bytes + sizeof *this};
    }

    Sample sample;
    uint8_t behind[64];
};

TEST(Versioned, NeverWritesBeyondTheHostsSize) {
    for (const uint32_t nestedSize : {0U, 4U, 9U, 32U, 4000U, 0x80000000U}) {
        for (uint32_t size = 0; size <= sizeof(Sample) + 32; ++size) {
            GuardedHost host(size, nestedSize);
            const size_t end = std::min<size_t>(size, sizeof(Sample));
            const auto before = host.From(end);
            CopyVersioned(FullSample(), host.sample);
            ASSERT_EQ(host.From(end), before) << size << " " << nestedSize;
            ASSERT_EQ(host.sample.dwSize, size);
            ASSERT_EQ(host.sample.times[0].dwSize, nestedSize);
        }
    }
}

TEST(Versioned, NeverReadsBeyondTheHostsSize) {
    // The host's structure is a block of its dwSize followed by guard bytes, which no copy may take in.
    const Sample full = FullSample();
    for (const uint32_t nestedSize : {0U, 4U, 9U, 32U, 4000U}) {
        for (uint32_t size = sizeof(uint32_t); size <= sizeof(Sample); ++size) {
            Sample source = full;
            source.dwSize = size;
            source.times[0].dwSize = source.times[1].dwSize = nestedSize;
            std::vector<uint8_t> block(sizeof(Sample) + 64, kGuard);
            std::memcpy(block.data(), &source, size);
            const auto& host = *reinterpret_cast<const Sample*>(block.data());

            const Sample copy = WorkingCopy(host);
            const auto* copyBytes = reinterpret_cast<const uint8_t*>(&copy);
            ASSERT_EQ(std::count(copyBytes, copyBytes + sizeof copy, kGuard), 0)
                << size << " " << nestedSize << ": nothing from behind the host's structure";
            Sample blockCopy = MakeVersioned<Sample>();
            ASSERT_TRUE(_ParamConvert(host, blockCopy));
        }
    }
}

TEST(Versioned, CopiesAMemberOnlyWhenItIsCoveredWhole) {
    Sample host = FullSample();
    host.dwSize = offsetof(Sample, names) - 1;
    EXPECT_TRUE(Covers(host, &Sample::callback));
    EXPECT_FALSE(Covers(host, &Sample::numbers));

    const Sample copy = WorkingCopy(host);
    EXPECT_EQ(copy.wide, -2);
    EXPECT_STREQ(copy.text, "ttttttt");
    EXPECT_EQ(copy.times[1].millisecond, 11);
    EXPECT_EQ(copy.numbers[0], 0);

    host.dwSize = sizeof host + 100;
    EXPECT_STREQ(WorkingCopy(host).names[1], "nnn");
    host.dwSize = 0x80000000;
    EXPECT_FALSE(HasSize(&host));
    EXPECT_EQ(WorkingCopy(host).flag, 0);
}

TEST(Versioned, NestedStructuresGoByTheirOwnSize) {
    Sample host = FullSample();
    host.times[1].dwSize = offsetof(NetTime, day);
    Sample copy = WorkingCopy(host);
    EXPECT_EQ(copy.times[0].day, 13);
    EXPECT_EQ(copy.times[1].month, 7);
    EXPECT_EQ(copy.times[1].day, 0);
    EXPECT_EQ(copy.numbers[2], 7);

    // An array whose first element has no size gives no stride to walk it by.
    host.times[0].dwSize = 0;
    copy = WorkingCopy(host);
    EXPECT_EQ(copy.times[1].year, 0);
    EXPECT_EQ(copy.numbers[2], 7);
    CopyWholeMember(host, copy, &Sample::times);
    EXPECT_EQ(copy.times[0].year, 2022);
}

TEST(Versioned, BlockFormCopiesTheCommonBytes) {
    GuardedHost host(offsetof(Sample, text) + 2);
    EXPECT_TRUE(_ParamConvert(FullSample(), host.sample));
    EXPECT_EQ(std::string_view(host.sample.text, 3), "tt\xEE");
    host.sample.dwSize = 3;
    EXPECT_FALSE(_ParamConvert(FullSample(), host.sample));
}

// A structure with an array of versioned entries and a nested one behind it, as hosts of several versions
// lay it out: the entries as long as the host's own first one says, the members behind them moved along.
struct Entry {
    uint32_t dwSize;
    int32_t a;
    int32_t b;
};

struct Listing {
    uint32_t dwSize;
    int32_t count;
    Entry entries[3];
    int32_t after;
    NetTime time;
    int32_t last;
};

Listing FullListing() {
    auto listing = MakeVersioned<Listing>();
    listing.count = 3;
    for (int32_t i = 0; i < 3; ++i) listing.entries[i] = {sizeof(Entry), 10 + i, 20 + i};
    listing.after = 30;
    listing.time = {sizeof(NetTime), 2022, 7, 13, 8, 9, 10, 11};
    listing.last = 40;
    return listing;
}

// What a host's version is: its entries' size, its time's, and its own, 0 being as long as its layout.
struct Shape {
    uint32_t entrySize;
    uint32_t timeSize;
    uint32_t size = 0;
};

// What reaches the other side.
struct Arrives {
    bool count;
    int entryMembers;  // of a and b
    bool after;
    int timeFields;  // of year to millisecond
    bool last;
};

// The host's structure in guard bytes, with its size words set.
class HostListing {
public:
    explicit HostListing(const Shape& shape) : shape_(shape), bytes_(Last() + sizeof(int32_t) + 64, kGuard) {
        Put(0, shape.size ? shape.size : Last() + sizeof(int32_t));
        for (int i = 0; i < 3; ++i) Put(EntryAt(i), shape.entrySize);
        Put(Time(), shape.timeSize);
    }

    // Where FullListing's values go in this host's version, those that `arrives` names.
    void Receive(const Arrives& arrives) {
        const Listing full = FullListing();
        if (arrives.count) Put(offsetof(Listing, count), full.count);
        for (int i = 0; i < 3; ++i) {
            if (arrives.entryMembers > 0) Put(EntryAt(i) + offsetof(Entry, a), full.entries[i].a);
            if (arrives.entryMembers > 1) Put(EntryAt(i) + offsetof(Entry, b), full.entries[i].b);
        }
        if (arrives.after) Put(After(), full.after);
        const auto* fields = &full.time.year;
        for (int i = 0; i < arrives.timeFields; ++i) Put(Time() + offsetof(NetTime, year) + 4 * i, fields[i]);
        if (arrives.last) Put(Last(), full.last);
    }

    Listing& Host() { return *reinterpret_cast<Listing*>(bytes_.data()); }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    size_t Stride() const { return shape_.entrySize >= sizeof(uint32_t) ? shape_.entrySize : sizeof(Entry); }
    size_t EntryAt(int i) const { return offsetof(Listing, entries) + i * Stride(); }
    size_t After() const { return EntryAt(3); }
    size_t Time() const { return After() + sizeof(int32_t); }
    size_t Last() const { return Time() + sizeof(NetTime); }
    void Put(size_t at, uint32_t value) { std::memcpy(&bytes_[at], &value, sizeof value); }

    Shape shape_;
    std::vector<uint8_t> bytes_;
};

// Ours, with only what `arrives` names taken from FullListing.
Listing Receiving(const Arrives& arrives) {
    const Listing full = FullListing();
    Listing listing = MakeVersioned<Listing>();
    if (arrives.count) listing.count = full.count;
    for (int i = 0; i < 3; ++i) {
        if (arrives.entryMembers > 0) listing.entries[i].a = full.entries[i].a;
        if (arrives.entryMembers > 1) listing.entries[i].b = full.entries[i].b;
    }
    if (arrives.after) listing.after = full.after;
    std::copy_n(&full.time.year, arrives.timeFields, &listing.time.year);
    if (arrives.last) listing.last = full.last;
    return listing;
}

TEST(Versioned, EachSideIsReadAndWrittenWhereItsOwnVersionPutsItsMembers) {
    constexpr uint32_t kEntry = sizeof(Entry);
    constexpr uint32_t kTime = sizeof(NetTime);
    constexpr uint32_t kEntries = offsetof(Listing, entries);
    constexpr uint32_t kTimeAt = offsetof(Listing, time);
    constexpr uint32_t kLonger = kTime + 8;
    const struct {
        const char* name;
        Shape shape;
        Arrives arrives;
    } cases[] = {
        {"this version", {kEntry, kTime}, {true, 2, true, 7, true}},
        {"entries 4 bytes longer", {kEntry + 4, kTime}, {true, 2, true, 7, true}},
        {"entries 4 bytes shorter", {kEntry - 4, kTime}, {true, 1, true, 7, true}},
        {"a first entry without a size", {0, kTime}, {true, 0, true, 7, true}},
        {"a first entry too short to be one", {3, kTime}, {true, 0, true, 7, true}},
        {"entries one byte beyond the structure",
         {kEntry, kTime, kEntries + 3 * kEntry - 1},
         {true, 0, false, 0, false}},
        {"longer entries one byte beyond it",
         {kEntry + 4, kTime, kEntries + 3 * (kEntry + 4) - 1},
         {true, 0, false, 0, false}},
        {"a time longer than the structure holds", {kEntry, kLonger}, {true, 2, true, 0, true}},
        {"a longer time that it holds", {kEntry, kLonger, kTimeAt + kLonger}, {true, 2, true, 7, true}},
        {"a shorter time", {kEntry, offsetof(NetTime, hour)}, {true, 2, true, 3, true}},
        {"a time without a size", {kEntry, 0}, {true, 2, true, 0, true}},
        {"a size beyond the signed range", {kEntry, kTime, 0x80000000}, {false, 0, false, 0, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HostListing host(c.shape);
        HostListing expected(c.shape);
        expected.Receive(c.arrives);
        CopyVersioned(FullListing(), host.Host());
        EXPECT_EQ(host.Bytes(), expected.Bytes()) << "written where the host keeps it, and nowhere else";

        HostListing filled(c.shape);
        filled.Receive({true, 2, true, 7, true});
        const Listing copy = WorkingCopy(filled.Host());
        const Listing want = Receiving(c.arrives);
        EXPECT_EQ(std::memcmp(&copy, &want, sizeof copy), 0) << "read from where the host keeps it";

        EXPECT_EQ(Covers(filled.Host(), &Listing::last), c.arrives.last);
        EXPECT_EQ(EntriesOf(filled.Host(), &Listing::entries).Capacity(), c.arrives.entryMembers ? 3 : 0);
    }
}

TEST(Versioned, HostArraysAreWalkedByTheFirstElementsSize) {
    // Two elements of an older, shorter layout; the second claims more than it has.
    int32_t words[] = {8, 0, 32, 0, -1};
    const HostArray array(reinterpret_cast<NetTime*>(words), 2);
    EXPECT_EQ(array.Fill(std::vector(3, FullSample().times[0])), 2);
    EXPECT_EQ(std::vector(words, words + 5), (std::vector{8, 2022, 32, 2022, -1}));
    EXPECT_EQ(array.Load(1).month, 0);

    words[0] = 0;
    EXPECT_EQ(HostArray(reinterpret_cast<NetTime*>(words), 2).Capacity(), 0);
}

TEST(Versioned, AnArrayWhoseFirstDwSizeIsTheSizeOfNoVersionHasNoElements) {
    // A version is a whole number of the alignment of the members that it holds: 12 bytes hold the flag, 20
    // the 8-byte member too, which no 20-byte version can; behind the array of times that rule stays 8.
    const std::pair<uint32_t, bool> strides[] = {{4, true},   {12, true},   {24, true},          {104, true},
                                                 {0, false},  {3, false},   {5, false},          {20, false},
                                                 {99, false}, {100, false}, {0x80000000U, false}};
    for (const auto& [stride, usable] : strides) {
        SCOPED_TRACE(stride);
        std::vector<uint64_t> words(2 * sizeof(Sample) / sizeof(uint64_t));
        std::memcpy(words.data(), &stride, sizeof stride);
        const HostArray array(reinterpret_cast<Sample*>(words.data()), 2);
        EXPECT_EQ(array.Capacity(), usable ? 2 : 0);
        EXPECT_EQ(array.LacksStride(), !usable);
        EXPECT_FALSE(HostArray(reinterpret_cast<Sample*>(words.data()), 0).LacksStride())
            << "no room asked for";
    }
}

}  // namespace
}  // namespace VELKOR
