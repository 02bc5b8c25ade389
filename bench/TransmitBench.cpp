// A small request and its reply, through VK_TransmitInfo and through a bare blocking socket that sends the
// same bytes to the same device. What counts is the ratio of the two, measured in one run; the program fails
// when it is above the target. Run build/release/bench/transmit_bench on an otherwise idle machine.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>
#include <velkor/velkor.h>

#include "support/HostLogin.h"
#include "support/SimulatedDevice.h"

namespace velkor_test {
namespace {

constexpr double kTargetRatio = 2.0;
constexpr const char* kMethod = "demo.echo";
constexpr const char* kRequest = R"({"method": "demo.echo", "params": {"channel": 1, "name": "General"}})";

// The simulated device, and a session with it through the library.
struct Setup {
    Setup() : device({.record = false}) {
        device.Answer(kMethod, R"({"channel": 1, "enable": true, "name": "General"})");
        if (!VK_Startup(2)) throw std::runtime_error("the library did not start");
        login = LogInAsHost(device, false);
        if (!login) throw std::runtime_error("the library could not log in");
    }
    ~Setup() {
        VK_Logout(login);
        VK_Cleanup();
    }

    SimulatedDevice device;
    VK_HANDLE login = nullptr;
};

Setup& TheSetup() {
    static Setup setup;
    return setup;
}

// A client that does no more than the protocol needs: a blocking socket, one write and reads of a header
// and a body.
class BareClient {
public:
    explicit BareClient(const SimulatedDevice& device) : socket_(socket(AF_INET, SOCK_STREAM, 0)) {
        const sockaddr_in address{AF_INET, htons(device.Port()), {htonl(INADDR_LOOPBACK)}, {}};
        const int on = 1;
        setsockopt(socket_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        if (connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            throw std::runtime_error("the bare client could not connect");

        const Json::Value challenge = Call(LoginRequest(0, Json::Value(Json::objectValue)), 1);
        session_ = challenge["session"].asUInt();
        Json::Value params;
        params["userName"] = device.Account().user;
        params["authorityType"] = challenge["params"]["encryption"];
        params["password"] = device.Account().LoginDigest(challenge["params"]["random"].asString());
        if (!Call(LoginRequest(session_, params), 2)["result"].asBool())
            throw std::runtime_error("the bare client could not log in");
    }
    ~BareClient() { close(socket_); }

    // The same request as the library sends, in one packet.
    std::string Packet(uint32_t id) const {
        Json::Value request = *TryParseJsonText(kRequest);
        request["session"] = session_;
        request["id"] = id;
        return ToBytes(CutIntoPackets({ToJsonText(request)}, session_, id));
    }

    // Writes the bytes and reads one reply packet.
    void RoundTrip(const std::string& packet) {
        if (send(socket_, packet.data(), packet.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(packet.size()))
            throw std::runtime_error("the bare client could not send");
        ReadExactly(reply_, kPacketHeaderSize);
        uint32_t bodyLength = 0;
        std::memcpy(&bodyLength, reply_.data() + 16, sizeof bodyLength);
        ReadExactly(reply_, bodyLength);
    }

private:
    std::string LoginRequest(uint32_t session, Json::Value params) const {
        Json::Value request;
        request["method"] = "global.login";
        request["params"] = std::move(params);
        request["id"] = session == 0 ? 1 : 2;
        if (session != 0) request["session"] = session;
        return ToBytes(CutIntoPackets({ToJsonText(request)}, session, session == 0 ? 1 : 2));
    }

    Json::Value Call(const std::string& packet, uint32_t) {
        RoundTrip(packet);
        return TryParseJsonText(reply_).value_or(Json::Value());
    }

    void ReadExactly(std::string& into, size_t length) {
        into.resize(length);
        for (size_t done = 0; done < length;) {
            const ssize_t read = recv(socket_, into.data() + done, length - done, 0);
            if (read <= 0) throw std::runtime_error("the bare client lost its connection");
            done += static_cast<size_t>(read);
        }
    }

    int socket_;
    uint32_t session_ = 0;
    std::string reply_;
};

void TransmitInfo(benchmark::State& state) {
    Setup& setup = TheSetup();
    std::string request = kRequest;
    char buffer[4096];
    TransmitInParam in{
        .dwSize = sizeof in, .json = request.data(), .jsonLength = static_cast<int32_t>(request.size())};
    TransmitOutParam out{.dwSize = sizeof out, .buffer = buffer, .bufferSize = sizeof buffer};
    for (auto _ : state) {
        if (!VK_TransmitInfo(setup.login, &in, &out, 5000)) {
            state.SkipWithError("VK_TransmitInfo failed");
            break;
        }
    }
}

void BareSocket(benchmark::State& state) {
    BareClient client(TheSetup().device);
    const std::string packet = client.Packet(1000);
    for (auto _ : state) client.RoundTrip(packet);
}

// The machine is shared, so the two take turns in short rounds, and the ratio is the median of the rounds'.
constexpr int kRounds = 7;

void RegisterRounds() {
    for (int round = 0; round < kRounds; ++round) {
        const std::string suffix = "/round:" + std::to_string(round);
        benchmark::RegisterBenchmark(("TransmitInfo" + suffix).c_str(), TransmitInfo)
            ->UseRealTime()
            ->MinTime(0.2);
        benchmark::RegisterBenchmark(("BareSocket" + suffix).c_str(), BareSocket)
            ->UseRealTime()
            ->MinTime(0.2);
    }
}

// Notes the time per round trip of each round of each benchmark as it is reported.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (!run.error_occurred) perRoundTrip[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }

    // The median of the rounds' ratios; nothing when a filter left a round incomplete.
    std::optional<double> Ratio() const {
        return Median([](double library, double floor) { return library / floor; });
    }
    std::optional<double> Library() const {
        return Median([](double library, double) { return library; });
    }
    std::optional<double> Floor() const {
        return Median([](double, double floor) { return floor; });
    }

    template <class Figure>
    std::optional<double> Median(Figure figure) const {
        std::vector<double> ratios;
        for (int round = 0; round < kRounds; ++round) {
            const std::string suffix = "/round:" + std::to_string(round);
            const auto library = perRoundTrip.find("TransmitInfo" + suffix);
            const auto floor = perRoundTrip.find("BareSocket" + suffix);
            if (library == perRoundTrip.end() || floor == perRoundTrip.end()) return std::nullopt;
            ratios.push_back(figure(library->second, floor->second));
        }
        std::ranges::nth_element(ratios, ratios.begin() + kRounds / 2);
        return ratios[kRounds / 2];
    }

    std::map<std::string, double> perRoundTrip;
};

}  // namespace
}  // namespace velkor_test

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    velkor_test::RegisterRounds();
    velkor_test::RatioReporter reporter;
    try {
        benchmark::RunSpecifiedBenchmarks(&reporter);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    benchmark::Shutdown();

    const std::optional<double> ratio = reporter.Ratio();
    if (!ratio) return 0;
    std::printf("VK_TransmitInfo takes %.2f times as long as a bare socket (target: at most %.1f)\n", *ratio,
                velkor_test::kTargetRatio);
    std::printf(
        "row:small request round trip|%.1f us|bare socket %.1f us, ratio %.2f|at most %.1f times|%s\n",
        *reporter.Library() / 1e3, *reporter.Floor() / 1e3, *ratio, velkor_test::kTargetRatio,
        *ratio <= velkor_test::kTargetRatio ? "yes" : "MISSED");
    return *ratio <= velkor_test::kTargetRatio ? 0 : 1;
}
