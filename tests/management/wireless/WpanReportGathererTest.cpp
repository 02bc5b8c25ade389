// Putting wireless reports together from their chunks.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "management/wireless/WpanAttachment.h"

namespace velkor_test {
namespace {

using VELKOR::AsBytes;
using VELKOR::MessageHeader;
using VELKOR::WpanReportGatherer;

struct Chunk {
    uint32_t index;
    std::string bytes;
};

struct Case {
    const char* name;
    uint32_t jsonLength;
    uint32_t binaryLength;
    std::vector<Chunk> chunks;
    // What each chunk gives: the whole report's JSON, or "-" for nothing.
    std::vector<std::string> gives;
};

const std::string kBig(6'000, 'x');

TEST(WpanReportGathererTest, ReportsArePutTogetherInOrderAndWithinTheBuffer) {
    const Case cases[] = {
        {"in two chunks, once", 7, 0, {{0, "{\"a\""}, {1, ":1}"}}, {"-", "{\"a\":1}"}},
        {"with a tail", 2, 3, {{0, "{}"}, {1, "bin"}}, {"-", "{}"}},
        {"a first chunk 1 is dropped, the next report is not", 2, 0, {{1, "{}"}, {0, "{}"}}, {"-", "{}"}},
        {"a gap drops the report", 7, 0, {{0, "{\"a\""}, {2, ":1}"}, {1, ":1}"}}, {"-", "-", "-"}},
        {"a chunk 0 starts over one whose end never came",
         7,
         0,
         {{0, "{\"a\""}, {0, "{\"b\""}, {1, ":2}"}},
         {"-", "-", "{\"b\":2}"}},
        {"12,000 bytes are dropped at the chunk that overflows, and the rest with it",
         12'000,
         0,
         {{0, kBig}, {1, kBig}, {2, "{}"}},
         {"-", "-", "-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WpanReportGatherer gatherer;
        for (size_t i = 0; i < c.chunks.size(); ++i) {
            MessageHeader header;
            header.chunkIndex = c.chunks[i].index;
            header.jsonLength = c.jsonLength;
            header.binaryLength = c.binaryLength;
            const auto report = gatherer.Take(header, {AsBytes(c.chunks[i].bytes)});
            EXPECT_EQ(report ? std::string(report->json) : "-", c.gives[i]) << "chunk " << i;
            if (report && c.binaryLength != 0) {
                EXPECT_EQ(VELKOR::AsText(report->tail), "bin");
            }
        }
    }
}

TEST(WpanReportGathererTest, APartedChunkFillsTheBufferExactly) {
    WpanReportGatherer gatherer;
    MessageHeader header;
    header.jsonLength = WpanReportGatherer::kCapacity;
    const std::string half(WpanReportGatherer::kCapacity / 2, ' ');
    const auto report = gatherer.Take(header, {AsBytes(half), AsBytes(half)});
    ASSERT_TRUE(report);
    EXPECT_EQ(report->json.size(), WpanReportGatherer::kCapacity);

    header.jsonLength += 1;
    EXPECT_FALSE(gatherer.Take(header, {AsBytes(half), AsBytes(half + " ")}));
}

}  // namespace
}  // namespace velkor_test
