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

TEST(OperateTest, TakesOnlyPushesThatAreOneWholePacket) {
    struct PushCase {
        const char* name;
        Chunk chunk;
        bool delivered;
    };
    const std::vector<PushCase> cases = {
        {"whole, with a tail", {0, R"({"a": 1}xy)", 8, 2}, true},
        {"nothing at all", {0, "", 0}, true},
        {"the rest is still to come", {0, "{", 2}, false},
        {"longer than it says", {0, R"({"a": 1}xy)", 8}, false},
        {"a later chunk", {1, "{}", 2}, false},
    };
    for (const PushCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> delivered;
        COperateNotify operation([&](const Push& push) {
            delivered.push_back(std::string(push.json) + "|" + std::string(AsText(push.tail)));
        });
        const MessageHeader header{.chunkLength = static_cast<uint32_t>(c.chunk.body.size()),
                                   .chunkIndex = c.chunk.index,
                                   .jsonLength = c.chunk.jsonLength,
                                   .binaryLength = c.chunk.binaryLength};
        operation.OnData({header, AsBytes(c.chunk.body)}, JsonView());
        const std::string whole =
            c.chunk.body.substr(0, c.chunk.jsonLength) + "|" +
            c.chunk.body.substr(std::min<size_t>(c.chunk.jsonLength, c.chunk.body.size()));
        EXPECT_EQ(delivered, c.delivered ? std::vector{whole} : std::vector<std::string>{});

        operation.Close();
        operation.OnData({header, AsBytes(c.chunk.body)}, JsonView());
        EXPECT_EQ(delivered.size(), c.delivered ? 1U : 0U) << "a closed receiver calls nobody";
    }
}

}  // namespace
}  // namespace VELKOR
