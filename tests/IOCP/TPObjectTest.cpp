/*
 * Checks the counter that hands out local ports, and the limits on a client's buffer sizes and
 * send queue.
 */
#include "IOCP/TPObject.h"

#include <gmock/gmock.h>

#include "IOCP/RecordingListener.h"
#include "IOCP/TPTCPClient.h"

namespace velkor_test {
namespace {

using NET_TOOL::TPObject;

TEST(TPObject, LocalPortsRunFrom10001To19999ThenStartAgainAt10000) {
    uint16_t port = NET_TOOL::NextLocalPort();
    // The counter is shared by the process, so the walk starts wherever it stands. From 10000 it
    // takes 9999 calls to reach 19999, so 10000 calls suffice from anywhere in the range, and the
    // bound ends the loop should the counter never get there.
    for (int calls = 0; port != 19999 && calls < 10000; ++calls) {
        const uint16_t next = NET_TOOL::NextLocalPort();
        ASSERT_EQ(next, port + 1);
        port = next;
    }
    EXPECT_EQ(NET_TOOL::NextLocalPort(), 10000);
    EXPECT_EQ(NET_TOOL::NextLocalPort(), 10001);
}

TEST(TPObject, RefusesBufferSizesAndQueueLimitsOutOfRange) {
    RecordingListener listener;
    NET_TOOL::TPNetworkManager engine;
    ASSERT_TRUE(engine.Start(1));
    const auto client = std::make_shared<NET_TOOL::TPTCPClient>(engine, &listener);

    for (const auto& [size, accepted] :
         std::vector<std::pair<int, bool>>{{0, true}, {0x100000, true}, {0x100001, false}, {-1, false}}) {
        EXPECT_EQ(client->SetBufferSize(TPObject::Direction::kReceive, size), accepted) << size;
    }
    // The two refused sizes left the last accepted one in place, and setting one direction did not
    // touch the other.
    EXPECT_EQ(client->GetBufferSize(TPObject::Direction::kReceive), 0x100000);
    EXPECT_EQ(client->GetBufferSize(TPObject::Direction::kSend), TPObject::kDefaultBufferSize);

    for (const auto& [limit, accepted] :
         std::vector<std::pair<size_t, bool>>{{0, false}, {1, true}, {0xFFFE, true}, {0xFFFF, false}}) {
        EXPECT_EQ(client->SetSendQueueLimit(limit), accepted) << limit;
    }
}

}  // namespace
}  // namespace velkor_test
