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
            ASSERT_EQ(host.sample.times[1].dwSize, nestedSize);
        }
    }
}

TEST(Versioned, NeverReadsBeyondTheHostsSize) {
    // The host's structure is a block of exactly its dwSize, so a read behind it is a sanitizer's fault.
    const Sample full = FullSample();
    const Sample fresh = MakeVersioned<Sample>();
    const auto* freshBytes = reinterpret_cast<const uint8_t*>(&fresh);
    for (const uint32_t nestedSize : {0U, 4U, 9U, 32U, 4000U}) {
        for (uint32_t size = sizeof(uint32_t); size <= sizeof(Sample); ++size) {
            Sample source = full;
            source.dwSize = size;
            source.times[0].dwSize = source.times[1].dwSize = nestedSize;
            const auto block = std::make_unique<uint8_t[]>(size);
            std::memcpy(block.get(), &source, size);
            const auto& host = *reinterpret_cast<const Sample*>(block.get());

            const Sample copy = WorkingCopy(host);
            const auto* copyBytes = reinterpret_cast<const uint8_t*>(&copy);
            ASSERT_TRUE(std::equal(copyBytes + size, copyBytes + sizeof copy, freshBytes + size))
                << size << " " << nestedSize << ": nothing from behind the host's structure";
            Sample blockCopy = fresh;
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
    host.times[0].dwSize = 0;
    host.times[1].dwSize = offsetof(NetTime, day);
    Sample copy = WorkingCopy(host);
    EXPECT_EQ(copy.times[0].year, 0);
    EXPECT_EQ(copy.times[1].month, 7);
    EXPECT_EQ(copy.times[1].day, 0);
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

}  // namespace
}  // namespace VELKOR
