#include "platform/Socket.h"

#include <signal.h>

#include <gmock/gmock.h>

#include "support/LoopbackPeer.h"

namespace velkor_test {
namespace {

using platform::Socket;
using platform::SocketAddress;

const uint8_t kByte[] = {'x'};

TEST(Socket, SendingIntoAResetConnectionFailsWithoutRaisingASignal) {
    // The default action of the signal would end the whole process.
    const auto previous = signal(SIGPIPE, SIG_DFL);
    const Listener listener;
    const auto socket = Socket::Create(platform::kFamilyIPv4, platform::Transport::kTcp);
    ASSERT_TRUE(socket);
    socket->StartConnect(
        *SocketAddress::FromLiteral(listener.Host(), static_cast<uint16_t>(listener.Port())));
    ASSERT_TRUE(socket->AwaitConnected(std::chrono::milliseconds(kPatienceMs)));
    listener.Accept().Reset();

    // The first failure tells of the reset; those after it find the connection broken.
    ASSERT_TRUE(WaitUntil([&] { return socket->Send(kByte, {}).error != 0; }));
    const platform::Transfer broken = socket->Send(kByte, {});
    EXPECT_EQ(broken.error, EPIPE);
    signal(SIGPIPE, previous);
}

TEST(Socket, ASocketThatReachesItselfIsNotConnected) {
    // A connect to a closed port of this machine may be given that same port as its own, and then the
    // socket answers itself.
    const auto self = *SocketAddress::FromLiteral("127.0.0.1", static_cast<uint16_t>(FreePort("127.0.0.1")));
    const auto socket = Socket::Create(platform::kFamilyIPv4, platform::Transport::kTcp);
    ASSERT_TRUE(socket && socket->Bind(self));
    socket->StartConnect(self);
    EXPECT_FALSE(socket->AwaitConnected(std::chrono::milliseconds(kPatienceMs)));
}

}  // namespace
}  // namespace velkor_test
