// How a waiting request puts its reply together from the chunks that the device sends.
#include "core/Operate.h"

#include <gmock/gmock.h>
#include <velkor/errors.h>

namespace VELKOR {
namespace {

struct Chunk {
    uint32_t index;
    std::string body;
    uint32_t jsonLength;
    uint32_t binaryLength = 0;
};

struct Case {
    const char* name;
    std::vector<Chunk> chunks;
    int status;             // after the last chunk
    std::string json = "";  // of a whole reply
    std::string binary = "";
};

struct Outcome {
    int status;
    std::string json;
    std::string binary;
    int hooks = 0;  // calls of the reply hook
};

Outcome Deliver(const std::vector<Chunk>& chunks) {
    Outcome outcome{};
    COperateCommon operation([&](const Message&) { ++outcome.hooks; });
    for (const Chunk& chunk : chunks) {
        const MessageHeader header{.chunkLength = static_cast<uint32_t>(chunk.body.size()),
                                   .chunkIndex = chunk.index,
                                   .jsonLength = chunk.jsonLength,
                                   .binaryLength = chunk.binaryLength};
        operation.OnData({header, AsBytes(chunk.body)});
    }
    outcome.status = operation.Wait(0);
    if (outcome.status == VK_OK) {
        const Message reply = operation.Reply();
        outcome.json = reply.json;
        outcome.binary = AsText(reply.tail);
    }
    return outcome;
}

TEST(OperateTest, PutsChunksTogetherOrRefusesThem) {
    const std::vector<Case> cases = {
        {"three chunks",
         {{0, R"({"a")", 8, 3}, {1, ": 1}xy", 8, 3}, {2, "z", 8, 3}},
         VK_OK,
         R"({"a": 1})",
         "xyz"},
        {"nothing at all", {{0, "", 0}}, VK_OK, "", ""},
        {"a chunk left out", {{0, "{", 3}, {2, "}", 3}}, VK_ERROR_BAD_REPLY},
        {"more than announced", {{0, "{}", 1}}, VK_ERROR_BAD_REPLY},
        {"more than announced, later", {{0, "{", 2}, {1, "}}", 2}}, VK_ERROR_BAD_REPLY},
        {"totals beyond 32 bits", {{0, "{}", 0xFFFFFFFF, 2}}, VK_ERROR_BAD_REPLY},
        {"an index beyond the signed range", {{0x80000000, "{}", 2}}, VK_ERROR_BAD_REPLY},
        {"still coming", {{0, "{", 2}}, VK_ERROR_TIMEOUT},
        {"the rest of another reply, then this one", {{1, "zz", 2}, {0, "{}", 2}}, VK_OK, "{}", ""},
        {"a new start drops what came before", {{0, "[", 2}, {0, "{}", 2}}, VK_OK, "{}", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = Deliver(c.chunks);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.hooks, c.status == VK_OK ? 1 : 0);
        EXPECT_EQ(outcome.json, c.json);
        EXPECT_EQ(outcome.binary, c.binary);
    }
}

TEST(OperateTest, AClosedOperationCallsNobody) {
    int hooks = 0;
    COperateCommon operation([&](const Message&) { ++hooks; });
    operation.Close();
    const std::string body = "{}";
    operation.OnData({{.chunkLength = 2, .jsonLength = 2}, AsBytes(body)});
    EXPECT_EQ(operation.Wait(0), VK_OK);
    EXPECT_EQ(hooks, 0);
}

}  // namespace
}  // namespace VELKOR
