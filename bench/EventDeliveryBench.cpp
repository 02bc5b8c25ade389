// How fast events reach a host's callback, from the device's socket on: measured against how fast JsonCpp
// alone parses the same pushes on this machine in the same run, so that the figure means the same everywhere.
// Exits with 1 when the ratio falls below its floor.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include <benchmark/benchmark.h>
#include <json/json.h>
#include <velkor/velkor.h>

#include "support/HostLogin.h"
#include "support/SimulatedDevice.h"
#include "support/device/EventPushes.h"

namespace {

using namespace velkor_test;

// Delivery costs a parse per push and the decoding besides: a floor that leaves room for about two parses.
constexpr double kFloor = 0.35;
constexpr int kEventsPerRun = 4000;

// A mix of what devices send most: alarm inputs, doors and cards, each event in a push of its own.
std::vector<WireMessage> SamplePushes() {
    const std::vector<DeviceEvent> events = {
        {"AlarmLocal", "Start", 1,
         R"({"UTC": 1657699750, "UTCMS": 12, "SenseMethod": "DoorMagnetism", "EventID": 9})"},
        {"AccessControl", "Pulse", 0,
         R"({"Name": "Gate 1", "UTC": 1657699750, "Type": "Entry", "Method": 1, "CardNo": "A1B2C3D4",
             "UserID": "1002", "SnapURL": "http://device/snap/1.jpg", "ReaderID": "1", "Status": 1,
             "CardType": 0, "ErrorCode": 0, "RecNo": 4411, "SN": "XK1923"})"},
        {"DoorStatus", "Pulse", 0, R"({"UTC": 1657699750, "Status": "Open", "SN": "XK1923"})"},
        {"VideoMotion", "Stop", 2, R"({"UTC": 1657699750})"},
        {"ArmModeChange", "Pulse", 0,
         R"({"UTC": 1657699750, "Mode": "Arming", "ID": 3, "TriggerMode": "Net"})"},
        {"WireLessDevLowPower", "Start", 0,
         R"({"LowPower": true, "UTC": 1657699750, "ID": 7, "Type": "Defence"})"},
    };
    std::vector<WireMessage> pushes;
    for (const DeviceEvent& event : events) pushes.push_back(EventPush(1, {event}));
    return pushes;
}

void ParseWithJsonCpp(benchmark::State& state) {
    const auto pushes = SamplePushes();
    const std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
    size_t next = 0;
    for (auto _ : state) {
        const std::string& text = pushes[next++ % pushes.size()].json;
        Json::Value root;
        std::string errors;
        benchmark::DoNotOptimize(reader->parse(text.data(), text.data() + text.size(), &root, &errors));
    }
    state.SetItemsProcessed(state.iterations());
}

// The host waits for the last event without taking a core from the library.
std::mutex mutex;
std::condition_variable allDelivered;
int delivered = 0;  // guarded by mutex

void CountEvent(VK_HANDLE, const char*, const AlarmEventInfo* info, void*) {
    benchmark::DoNotOptimize(info->detail);
    std::scoped_lock lock(mutex);
    if (++delivered == kEventsPerRun) allDelivered.notify_one();
}

void DeliverToHost(benchmark::State& state) {
    VK_Startup(4);
    SimulatedDevice device({.record = false});
    AcceptSubscriptions(device);
    const VK_HANDLE login = LogInAsHost(device, false);
    EventSubscribeParam param{
        .dwSize = sizeof param, .codes = {sizeof(EventCodeList), "All"}, .callback = CountEvent};
    const VK_HANDLE subscription = login ? VK_Subscribe(login, &param, nullptr, 5000) : nullptr;
    if (!subscription) {
        state.SkipWithError("no subscription");
        VK_Cleanup();
        return;
    }

    // The device's own work is done beforehand: one write of every packet.
    const auto [connection, session] = *device.Sessions().begin();
    const auto pushes = SamplePushes();
    std::string bytes;
    for (int i = 0; i < kEventsPerRun; ++i)
        bytes += ToBytes(CutIntoPackets(pushes[i % pushes.size()], session, 0));

    for (auto _ : state) {
        std::unique_lock lock(mutex);
        delivered = 0;
        const auto start = std::chrono::steady_clock::now();
        device.SendRaw(bytes, connection);
        // An event lost would leave the count short for good.
        if (!allDelivered.wait_for(lock, std::chrono::seconds(30),
                                   [] { return delivered >= kEventsPerRun; })) {
            state.SkipWithError("events were lost");
            break;
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetItemsProcessed(state.iterations() * kEventsPerRun);
    VK_StopSubscribe(subscription);
    VK_Logout(login);
    VK_Cleanup();
}

// Other work on the machine slows either side at times. So the two take turns, each round gives the ratio of
// its two rates, and the median round counts.
constexpr int kRounds = 9;

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            failed = failed || run.error_occurred;
            const auto rate = run.counters.find("items_per_second");
            if (rate == run.counters.end()) continue;
            if (run.run_name.function_name == "ParseWithJsonCpp") {
                parses = rate->second;
                parseRates.push_back(parses);
            } else if (parses > 0) {
                ratios.push_back(rate->second / parses);
                events.push_back(rate->second);
            }
        }
    }

    bool failed = false;
    double parses = 0;
    std::vector<double> parseRates;
    std::vector<double> ratios;
    std::vector<double> events;
};

double Median(std::vector<double> values) {
    std::ranges::sort(values);
    return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (int round = 0; round < kRounds; ++round) {
        benchmark::RegisterBenchmark("ParseWithJsonCpp", ParseWithJsonCpp)->MinTime(0.1);
        benchmark::RegisterBenchmark("DeliverToHost", DeliverToHost)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.3);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (reporter.ratios.empty() || reporter.failed) {
        std::printf("row:events, none lost|failed|||MISSED\n");
        return 1;
    }
    const double ratio = Median(reporter.ratios);
    std::printf(
        "events delivered per second: %.0f (median of %zu rounds); ratio to JsonCpp parsing the same pushes: "
        "%.2f, from %.2f to %.2f (floor %.2f)\n",
        Median(reporter.events), reporter.ratios.size(), ratio, *std::ranges::min_element(reporter.ratios),
        *std::ranges::max_element(reporter.ratios), kFloor);
    std::printf(
        "row:events, none lost|%.0f events/s|JsonCpp %.0f parses/s, ratio %.2f|at least %.2f of it|%s\n",
        Median(reporter.events), Median(reporter.parseRates), ratio, kFloor,
        ratio >= kFloor ? "yes" : "MISSED");
    return ratio >= kFloor ? 0 : 1;
}
