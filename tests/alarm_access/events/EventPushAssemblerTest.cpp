#include "alarm_access/events/EventPushAssembler.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace VELKOR {
namespace {

struct Chunk {
    uint32_t index;
    std::string body;
};

// Feeds the chunks of messages that claim `json` and `binary` bytes in all, and gives what came out whole.
std::vector<std::string> Assemble(EventPushAssembler& assembler, uint32_t json, uint32_t binary,
                                  const std::vector<Chunk>& chunks) {
    std::vector<std::string> whole;
    for (const Chunk& chunk : chunks) {
        const MessageHeader header{.chunkLength = static_cast<uint32_t>(chunk.body.size()),
                                   .chunkIndex = chunk.index,
                                   .jsonLength = json,
                                   .binaryLength = binary};
        if (const auto message = assembler.Add({header, AsBytes(chunk.body)}))
            whole.push_back(std::string(message->json) + "|" + std::string(AsText(message->tail)));
    }
    return whole;
}

TEST(EventPushAssembler, PutsChunksInOrderTogether) {
    struct Case {
        const char* name;
        std::vector<Chunk> chunks;
        std::vector<std::string> whole;
    };
    const Case cases[] = {
        {"one packet", {{0, "abcdef"}}, {"abcd|ef"}},
        {"three chunks", {{0, "ab"}, {1, "cd"}, {2, "ef"}}, {"abcd|ef"}},
        {"a gap loses the message", {{0, "ab"}, {2, "cd"}, {3, "ef"}}, {}},
        {"after a gap chunk 0 starts cleanly", {{0, "ab"}, {2, "cd"}, {0, "abc"}, {1, "def"}}, {"abcd|ef"}},
        {"a repeated chunk loses the message", {{0, "ab"}, {1, "cd"}, {1, "cd"}, {2, "ef"}}, {}},
        {"a new chunk 0 is not lost with a partial message", {{0, "ab"}, {0, "abcdef"}}, {"abcd|ef"}},
        {"a later chunk alone is nothing", {{1, "abcdef"}}, {}},
        {"two messages one after the other", {{0, "abcdef"}, {0, "ab"}, {1, "cdef"}}, {"abcd|ef", "abcd|ef"}},
    };
    for (const Case& test : cases) {
        EventPushAssembler assembler;
        EXPECT_EQ(Assemble(assembler, 4, 2, test.chunks), test.whole) << test.name;
    }
}

TEST(EventPushAssembler, TakesTenKilobytesAndNoMore) {
    for (const size_t size : {kMaxEventPushSize, kMaxEventPushSize + 1}) {
        EventPushAssembler assembler;
        const std::string half(size / 2, 'x');
        const std::string rest(size - half.size(), 'y');
        const auto whole = Assemble(assembler, static_cast<uint32_t>(size), 0, {{0, half}, {1, rest}});
        EXPECT_EQ(whole.size(), size <= kMaxEventPushSize ? 1U : 0U) << size;
        // A message that overflowed leaves the buffer empty for the next one.
        EXPECT_EQ(Assemble(assembler, 2, 0, {{0, "ok"}}), std::vector<std::string>{"ok|"}) << size;
    }
}

}  // namespace
}  // namespace VELKOR
