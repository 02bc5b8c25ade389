/*
 * Takes the engine that serves the TCP clients through its life on Linux: starting and stopping
 * its worker threads, starting again after a stop, and meeting a shortage of descriptors. What the
 * engine makes is judged from outside, by counting threads and listing descriptors under /proc
 * before and after a step. Clients are built on an engine that has been started, and their connect
 * comes before the matching Accept on the listener.
 */
#include "IOCP/TPNetworkManager.h"

#include <dirent.h>
#include <fcntl.h>

#include <filesystem>
#include <set>

#include <gmock/gmock.h>

#include "IOCP/RecordingListener.h"
#include "IOCP/TPTCPClient.h"
#include "platform/Process.h"
#include "support/LoopbackPeer.h"
#include "support/Shortage.h"

namespace velkor_test {
namespace {

using NET_TOOL::SendResult;
using NET_TOOL::TPNetworkManager;
using NET_TOOL::TPTCPClient;
using VELKOR::AsBytes;

// Counts one directory entry per thread of the process, the main thread included, so only the
// difference between two counts says something about the engine.
size_t ThreadCount() {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/task"), {}));
}

std::set<int> OpenDescriptors() {
    std::set<int> open;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        // The iterator holds a descriptor of its own while it lists, so the set also names one
        // that is closed by the time the caller looks at it.
        open.insert(std::stoi(entry.path().filename()));
    }
    return open;
}

TEST(NetworkManager, StartsTheWorkersItIsAskedForAndStopEndsThemAll) {
    // Zero and negative requests both fall back to this number, two workers per processor and two
    // more: 10 on a machine with four processors.
    const size_t byDefault = 2 * static_cast<size_t>(platform::ProcessorCount()) + 2;
    for (const auto& [asked, started] :
         std::vector<std::pair<int, size_t>>{{0, byDefault}, {-5, byDefault}, {3, 3}}) {
        SCOPED_TRACE(asked);
        TPNetworkManager engine;
        ASSERT_TRUE(engine.Start(asked));
        const size_t running = ThreadCount();
        EXPECT_TRUE(engine.Start(7));  // already started: makes nothing
        EXPECT_EQ(ThreadCount(), running);
        engine.Stop();
        // Counted as a difference, since a sanitizer may start a thread of its own with the first one.
        EXPECT_EQ(running - ThreadCount(), started);
        // The second Stop finds nothing left to end and must return all the same.
        engine.Stop();
    }
}

TEST(NetworkManager, ARestartedEngineServesNewClientsAndAClientOfTheLastRunFailsSafely) {
    RecordingListener recorder;
    TPNetworkManager engine;
    ASSERT_TRUE(engine.Start(1));
    const Listener listener;
    const auto old = std::make_shared<TPTCPClient>(engine, &recorder);
    ASSERT_TRUE(old->Connect(listener.Host(), listener.Port(), kPatienceMs));
    const Peer oldPeer = listener.Accept();

    // The old client is still held and connected here, so the engine stops under a client that
    // outlives the run.
    engine.Stop();
    EXPECT_NE(old->Send(0, AsBytes("x")), SendResult::kOk);
    EXPECT_FALSE(old->IsConnected());

    ASSERT_TRUE(engine.Start(1));
    const auto client = std::make_shared<TPTCPClient>(engine, &recorder);
    ASSERT_TRUE(client->Connect(listener.Host(), listener.Port(), kPatienceMs));
    const Peer peer = listener.Accept();
    peer.Write("new run");
    EXPECT_TRUE(recorder.AwaitData("new run"));
    client->Close();
    old->Close();
}

TEST(NetworkManager, RunningOutOfDescriptorsFailsCleanlyAndPassesWithTheShortage) {
    RecordingListener recorder;
    TPNetworkManager engine;
    ASSERT_TRUE(engine.Start(1));
    const Listener listener;
    const auto client = std::make_shared<TPTCPClient>(engine, &recorder);
    // The sanitizers need descriptors of their own to check a type for the first time.
    ASSERT_TRUE(client->Connect(listener.Host(), listener.Port(), kPatienceMs));
    client->Close();
    {
        // Held for this block only, so that the connect after it has descriptors to use again.
        const DescriptorShortage shortage;
        TPNetworkManager starved;
        EXPECT_FALSE(starved.Start(1));
        EXPECT_FALSE(client->Connect(listener.Host(), listener.Port(), kPatienceMs));
        EXPECT_FALSE(client->IsConnected());
    }
    ASSERT_TRUE(client->Connect(listener.Host(), listener.Port(), kPatienceMs));
    // The connection made before the shortage still waits in the backlog; it is taken and dropped
    // here so that the next Accept yields the new one.
    listener.Accept();
    const Peer peer = listener.Accept();
    EXPECT_EQ(client->Send(0, AsBytes("ok")), SendResult::kOk);
    EXPECT_EQ(peer.Read(2), "ok");
    client->Close();
}

TEST(NetworkManager, NoDescriptorOfTheEngineIsInheritedByAProgramThatTheHostRuns) {
    RecordingListener recorder;
    const Listener listener;
    // Made without SOCK_CLOEXEC, so the flag found on it further down can only have been set when
    // the client adopted it.
    const int plain = socket(AF_INET, SOCK_STREAM, 0);
    const LoopbackAddress to(listener.Host(), static_cast<uint16_t>(listener.Port()));
    ASSERT_EQ(connect(plain, to.get(), to.length), 0);
    const std::set<int> before = OpenDescriptors();

    TPNetworkManager engine;
    ASSERT_TRUE(engine.Start(1));
    const auto client = std::make_shared<TPTCPClient>(engine, &recorder);
    ASSERT_TRUE(client->Connect(listener.Host(), listener.Port(), kPatienceMs));
    const auto adopted = std::make_shared<TPTCPClient>(engine, &recorder);
    ASSERT_TRUE(adopted->AttachSocket(plain, listener.Host(), listener.Port()));

    std::set<int> made = OpenDescriptors();
    for (const int old : before) made.erase(old);
    // This socket is older than the engine and was taken out with the rest of the first listing,
    // so it is put back by hand.
    made.insert(plain);
    EXPECT_GE(made.size(), 3U);  // the port, the socket, the adopted one
    for (const int descriptor : made) {
        SCOPED_TRACE(descriptor);
        const int flags = fcntl(descriptor, F_GETFD);
        // The listing's own descriptor is closed again.
        if (flags >= 0) {
            EXPECT_NE(flags & FD_CLOEXEC, 0);
        }
    }
    client->Close();
    adopted->Close();
}

}  // namespace
}  // namespace velkor_test
