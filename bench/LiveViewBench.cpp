// How fast live view hands a stream of 1,400-byte packets to the host, against a bare receive loop that reads
// the same stream from the same server in the same run, and how often the delivering threads allocate.
//
//   live_view_bench [megabytes per round, 64] [rounds, 5]
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <thread>

#include <velkor/errors.h>
#include <velkor/library.h>
#include <velkor/live.h>
#include <velkor/session.h>

#include "support/HostLogin.h"
#include "support/SimulatedDevice.h"
#include "support/device/RtspServer.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr size_t kPacketLength = 1400;

// Allocations made, while a round runs, on the threads that have delivered to the host: whatever else those
// threads do is counted too.
thread_local bool delivers = false;
std::atomic<bool> watching = false;
std::atomic<uint64_t> allocations = 0;

void CountAllocation() {
    if (delivers && watching.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
}

struct Delivered {
    std::atomic<uint64_t> bytes = 0;
    std::atomic<uint64_t> packets = 0;

    static void OnData(VK_HANDLE, const uint8_t*, uint32_t length, int32_t, void* user) {
        auto& self = *static_cast<Delivered*>(user);
        delivers = true;
        ++self.packets;
        self.bytes += length;
    }
};

// The stream: RTP packets of payload type 96, each with its interleave header.
std::string MakeStream(size_t packets) {
    std::string stream;
    stream.reserve(packets * (kPacketLength + 6));
    std::vector<uint8_t> packet(kPacketLength, 0x5A);
    packet[0] = 0x80;
    packet[1] = 96;
    for (size_t i = 0; i < packets; ++i) {
        packet[2] = static_cast<uint8_t>(i >> 8);
        packet[3] = static_cast<uint8_t>(i);
        stream += velkor_test::RtspServer::Interleave(packet, 0);
    }
    return stream;
}

// PLAY requests so far, the bare loop's included.
size_t plays = 0;

double Seconds(Clock::duration span) { return std::chrono::duration<double>(span).count(); }

bool WaitUntil(const auto& condition) {
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (!condition()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// One round through the library: bytes per second into the host's callback.
double LibraryRound(VK_HANDLE login, velkor_test::RtspServer& rtsp, const std::string& stream,
                    size_t packets) {
    Delivered delivered;
    RealPlayUrl url{.dwSize = sizeof url, .url = {}};
    std::snprintf(url.url, sizeof url.url, "%s", rtsp.Url().c_str());
    const RealPlayParam param{
        .dwSize = sizeof param, .url = &url, .callback = Delivered::OnData, .user = &delivered};
    const VK_HANDLE play = VK_RealPlay(login, &param, 0);
    if (!play || !rtsp.WaitFor("PLAY", ++plays)) return 0;
    // One packet first, so that the play is under way before the clock starts.
    rtsp.SendRaw(stream.substr(0, kPacketLength + 6));
    if (!WaitUntil([&] { return delivered.packets == 1; })) return 0;

    allocations = 0;
    watching = true;
    const auto start = Clock::now();
    rtsp.SendRaw(stream);
    const bool complete = WaitUntil([&] { return delivered.packets == packets + 1; });
    const auto end = Clock::now();
    watching = false;
    VK_StopRealPlay(play);
    return complete ? static_cast<double>(delivered.bytes - kPacketLength) / Seconds(end - start) : 0;
}

// The same stream read by a bare loop: a socket that plays and then only counts what it receives.
double BareRound(velkor_test::RtspServer& rtsp, const std::string& stream) {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{
        .sin_family = AF_INET, .sin_port = htons(rtsp.Port()), .sin_addr = {htonl(INADDR_LOOPBACK)}};
    if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return 0;
    const std::string play = "PLAY " + rtsp.Url() + " RTSP/1.0\r\nCSeq: 1\r\nUser-Agent: bench\r\n\r\n";
    (void)::send(socket, play.data(), play.size(), 0);
    ++plays;
    std::string reply;
    char buffer[65536];
    while (reply.find("\r\n\r\n") == std::string::npos) {
        const ssize_t got = ::recv(socket, buffer, sizeof buffer, 0);
        if (got <= 0) return 0;
        reply.append(buffer, static_cast<size_t>(got));
    }
    size_t received = reply.size() - (reply.find("\r\n\r\n") + 4);
    const auto start = Clock::now();
    rtsp.SendRaw(stream);
    while (received < stream.size()) {
        const ssize_t got = ::recv(socket, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        received += static_cast<size_t>(got);
    }
    const auto end = Clock::now();
    ::close(socket);
    rtsp.ResetConnections();
    // The loop counts headers too; the library's callback does not get them.
    const double payload = static_cast<double>(received) * kPacketLength / (kPacketLength + 6);
    return payload / Seconds(end - start);
}

}  // namespace

void* operator new(size_t size) {
    CountAllocation();
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, size_t) noexcept { std::free(memory); }

int main(int argc, char** argv) {
    const size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 64;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    const size_t packets = megabytes * 1'000'000 / kPacketLength;
    const std::string stream = MakeStream(packets);

    velkor_test::SimulatedDevice device({.record = false});
    velkor_test::RtspServer rtsp;
    if (!VK_Startup(4)) return 2;
    const VK_HANDLE login = velkor_test::LogInAsHost(device, false);
    if (!login) {
        std::fprintf(stderr, "login failed: %08X\n", static_cast<unsigned>(VK_GetLastError()));
        return 2;
    }

    double bestLibrary = 0;
    double bestBare = 0;
    uint64_t mostAllocations = 0;
    for (int round = 0; round < rounds; ++round) {
        const double library = LibraryRound(login, rtsp, stream, packets);
        mostAllocations = std::max<uint64_t>(mostAllocations, allocations);
        const double bare = BareRound(rtsp, stream);
        std::printf("round %d: library %.1f MB/s, bare recv %.1f MB/s\n", round + 1, library / 1e6,
                    bare / 1e6);
        bestLibrary = std::max(bestLibrary, library);
        bestBare = std::max(bestBare, bare);
    }
    VK_Logout(login);
    VK_Cleanup();

    const double ratio = bestBare > 0 ? bestLibrary / bestBare : 0;
    std::printf(
        "%zu packets of %zu bytes per round; best library %.1f MB/s, best bare recv %.1f MB/s, ratio %.2f\n",
        packets, kPacketLength, bestLibrary / 1e6, bestBare / 1e6, ratio);
    std::printf("allocations on the delivering threads: %llu in the round with most, %.4f per packet\n",
                static_cast<unsigned long long>(mostAllocations),
                static_cast<double>(mostAllocations) / static_cast<double>(packets));
    const bool met = ratio >= 0.6 && mostAllocations == 0;
    std::printf(
        "row:live view into the callback|%.1f MB/s, %llu allocations|bare recv %.1f MB/s, ratio %.2f|"
        "at least 0.6 of it|%s\n",
        bestLibrary / 1e6, static_cast<unsigned long long>(mostAllocations), bestBare / 1e6, ratio,
        met ? "yes" : "MISSED");
    return met ? 0 : 1;
}
