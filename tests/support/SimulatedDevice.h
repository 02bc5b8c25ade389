#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/device/DeviceCrypto.h"
#include "support/device/Exchange.h"

namespace velkor_test {

struct SimulatedDeviceOptions {
    bool ipv6 = false;
    uint16_t port = 0;  // 0: any free one
    // Off for benchmarks and long runs, which cannot afford to keep all that they receive.
    bool record = true;
};

// A device that speaks the real protocol over loopback TCP, on one thread for all its connections.
//
//   device.Answer("magicBox.getSerialNo", R"({"sn": "A1"})");
//   ... call the library ...
//   EXPECT_THAT(device.Methods(), ElementsAre("magicBox.factory.instance", "magicBox.getSerialNo", ...));
//   EXPECT_EQ(device.Last("configManager.getConfig").params, R"({"name": "General"})"_json);
//
// Untaught, it knows the probe, login, keep-alive, logout, method lists, every "*.factory.instance",
// "*.factory.create" and "*.destroy", and the queries that follow a login. It refuses other methods,
// and any request without a session that logged in on the same connection.
//
// Every function may be called from any thread, handlers included. Those that report on what arrived
// first catch up with the sockets, so they also see a request whose answer the library did not await.
class SimulatedDevice {
public:
    // Runs on the device's thread. To delay an answer return it Held(), rather than blocking.
    using Handler = std::function<Reply(const ReceivedRequest&)>;

    // What it says of itself until taught otherwise.
    static constexpr const char* kClass = "NXB";
    static constexpr const char* kType = "SIM-1000";
    static constexpr int kVideoInputs = 2;
    static constexpr int kAlarmInputs = 8;
    static constexpr int kAlarmOutputs = 4;

    static constexpr ConnectionId kEveryConnection = 0;

    explicit SimulatedDevice(SimulatedDeviceOptions options = {});

    const char* Address() const { return options_.ipv6 ? "::1" : "127.0.0.1"; }
    uint16_t Port() const { return server_.Port(); }

    // Teaching. A taught method is in its component's method list. The library fetches each list once
    // per session, some during the login, so teach before the first call that looks at the component.

    void On(const std::string& method, Handler handler);
    void On(const std::string& method, Reply reply);
    void Answer(const std::string& method, JsonText params = {});
    void Refuse(const std::string& method, uint32_t code = kDeviceInvalidRequest);
    // For the next request only; several queue up.
    void Once(const std::string& method, Reply reply);
    // Undoes On, Answer and Refuse.
    void Restore(const std::string& method);
    // Leaves a method out of the lists; it is still answered.
    void Hide(const std::string& method);
    // The untaught answer, for a handler that only changes how it is sent.
    Reply DefaultReply(const ReceivedRequest& request);

    // Logins and encryption.

    Credentials Account() const;
    void SetAccount(Credentials account);
    // Answers a correct second login with this code; 0 accepts logins again.
    void RefuseLogins(uint32_t code);
    // The bytes that answer the probe: see ProbeAnswer; empty for silence. At first the device's own port.
    void AnswerProbeWith(std::string bytes);
    // Offers the secure envelope with these ciphers, out of "AES", "RPAC" and "ROAE".
    void EnableEncryption(std::vector<std::string> ciphers = {"AES", "RPAC", "ROAE"});

    // Sending unasked. A push goes only to connections that are logged in.

    void Push(const WireMessage& message, ConnectionId connection = kEveryConnection);
    void SendRaw(std::string_view bytes, ConnectionId connection = kEveryConnection);
    // Sends the answers that are Held(), oldest first.
    void ReleaseHeld();

    // Misbehaving; Reply has more.

    void ResetConnections(ConnectionId connection = kEveryConnection);
    void CloseConnections(ConnectionId connection = kEveryConnection);
    void RefuseConnections(bool refuse = true) { server_.SetListening(!refuse); }
    void StopReading(bool stop = true) { server_.SetReading(!stop); }
    // Goes on recording, but answers nothing.
    void Mute(bool mute = true);

    // What arrived since the last Forget.

    void Forget();
    // In order, without keep-alives, method lists and key fetches, which come when the library sees fit.
    std::vector<std::string> Methods();
    // Those of one method, or all without exception.
    std::vector<ReceivedRequest> Requests(const std::string& method = "");
    size_t Count(const std::string& method) { return Requests(method).size(); }
    // Waits until `count` such requests have been dealt with. False when patience runs out.
    bool WaitFor(const std::string& method, size_t count = 1);
    // Waits for there to be one; throws std::runtime_error when patience runs out.
    ReceivedRequest Last(const std::string& method);
    // Of all connections, as they were read.
    std::string RawBytes();
    int ProbeCount();

    // Its state, which Forget leaves alone.

    // Objects outlive their session here, so that a leak shows even after the logout.
    std::vector<SimulatedObject> LiveObjects();
    // What each session made and has not ended, sessions that are over included: objects, subscriptions,
    // attachments, talks and searches. An upgrade is its "upgrader" object.
    std::vector<LedgerEntry> Ledger();
    // What the peer did that no device would accept, in words.
    std::vector<std::string> Violations();
    std::vector<ConnectionId> Connections();
    int AcceptedCount();
    // The ids of the sessions that are logged in, by connection.
    std::map<ConnectionId, uint32_t> Sessions();

private:
    struct Challenge {
        uint32_t session = 0;
        std::string random;
    };

    void Receive(ConnectionId connection, std::string_view bytes);
    void AnswerProbe(ConnectionId connection);
    void Serve(ConnectionId connection, MessageReader::Item item);
    std::optional<EnvelopeCipher> Unseal(ReceivedRequest& request);
    Handler Admit(ReceivedRequest& request);
    void Conclude(const ReceivedRequest& request, const Json::Value& answer);
    void Send(const ReceivedRequest& request, Reply reply, const std::optional<EnvelopeCipher>& cipher);
    void Violation(std::string what);
    std::vector<ConnectionId> Select(ConnectionId connection);
    void Drop(ConnectionId connection, bool reset);
    // These need `mutex_`.
    Reply Login(const ReceivedRequest& request);
    void KeepLedger(const ReceivedRequest& request, const Json::Value& answer);
    Reply ListMethods(const std::string& component) const;

    template <class T>
    T Snapshot(const T& member) {
        server_.CatchUp();
        std::scoped_lock lock(mutex_);
        return member;
    }

    const SimulatedDeviceOptions options_;
    std::map<ConnectionId, MessageReader> readers_;  // the device's thread only

    mutable std::mutex mutex_;  // guards the members down to `server_`
    std::map<std::string, Handler> handlers_;
    std::map<std::string, std::deque<Reply>> onceReplies_;
    std::map<std::string, Json::Value> defaultParams_;
    std::set<std::string> hidden_;
    std::vector<std::function<void()>> held_;
    Credentials account_;
    uint32_t loginRefusal_ = 0;
    std::optional<std::string> probeAnswer_;
    std::optional<std::vector<std::string>> ciphers_;
    bool mute_ = false;

    std::map<ConnectionId, Challenge> challenges_;
    std::map<ConnectionId, uint32_t> sessions_;
    std::vector<SimulatedObject> objects_;
    std::vector<LedgerEntry> ledger_;
    uint32_t lastSession_ = 7000;
    uint32_t lastObject_ = 100;

    std::vector<ReceivedRequest> requests_;
    std::condition_variable requestArrived_;
    std::string rawBytes_;
    int probeCount_ = 0;
    std::vector<std::string> violations_;

    LoopbackServer server_;  // last, as its thread uses all of the above
};

}  // namespace velkor_test
