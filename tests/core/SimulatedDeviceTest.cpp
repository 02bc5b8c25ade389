// Every other test trusts the simulated device to notice a wrong client. These show that it does.
#include "support/SimulatedDevice.h"

#include <arpa/inet.h>
#include <unistd.h>

#include <gmock/gmock.h>

namespace velkor_test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

class BareClient {
public:
    explicit BareClient(const SimulatedDevice& device) : socket_(socket(AF_INET, SOCK_STREAM, 0)) {
        const sockaddr_in address{AF_INET, htons(device.Port()), {htonl(INADDR_LOOPBACK)}};
        connected = connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~BareClient() { close(socket_); }

    void Write(const std::string& bytes) const { send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

    // The answer; null when the connection ends first.
    Json::Value Call(const std::string& method, const JsonText& params = {}, uint32_t object = 0) {
        Json::Value request;
        request["method"] = method;
        request["params"] = params;
        request["id"] = ++lastId_;
        request["object"] = object;
        if (session != 0) request["session"] = session;
        Write(ToBytes(CutIntoPackets({ToJsonText(request)}, session, lastId_, 16)));
        for (char byte = 0; recv(socket_, &byte, 1, 0) == 1;) {
            const auto items = reader_.Feed({&byte, 1});
            if (!items.empty()) return JsonText(items.front().message.json);
        }
        return {};
    }

    Json::Value Login(const Credentials& account) {
        session = 0;
        const Json::Value challenge = Call("global.login");
        session = challenge["session"].asUInt();
        Json::Value params;
        params["userName"] = account.user;
        params["authorityType"] = challenge["params"]["encryption"];
        params["password"] = account.LoginDigest(challenge["params"]["random"].asString());
        return Call("global.login", params);
    }

    bool connected = false;
    uint32_t session = 0;

private:
    int socket_;
    uint32_t lastId_ = 0;
    MessageReader reader_;
};

uint32_t ErrorCode(const Json::Value& answer) { return answer["error"]["code"].asUInt(); }

TEST(SimulatedDeviceTest, DigestsMatchKnownValues) {
    EXPECT_EQ((Credentials{"u", "abc", "r", "Default"}.LoginDigest("1")), "3FC8E74A3B2E6ACCECA358AE649C1A92");
    EXPECT_EQ((Credentials{"u", "abc", "r", "OldDigest"}.LoginDigest("1")), "LkM7s2Ht");
    EXPECT_EQ((Credentials{"u", "abc", "r", "basic"}.LoginDigest("1")), "dTphYmM=");
}

TEST(SimulatedDeviceTest, ServesOnlyASessionThatLoggedIn) {
    SimulatedDevice device;
    BareClient client(device);
    EXPECT_EQ(ErrorCode(client.Login({.password = "wrong"})), kDeviceWrongPassword);
    EXPECT_EQ(ErrorCode(client.Call("alarm.getInSlots")), kDeviceInvalidSession);

    EXPECT_EQ(client.Login(device.Account())["result"], true);
    EXPECT_EQ(client.Call("alarm.getInSlots")["params"], R"({"inputs": 8})"_json);

    client.Call("global.logout");
    EXPECT_EQ(ErrorCode(client.Call("alarm.getInSlots")), kDeviceInvalidSession);
    EXPECT_THAT(device.Violations(), IsEmpty());
}

TEST(SimulatedDeviceTest, ReportsLeakedObjectsAndBrokenFraming) {
    SimulatedDevice device;
    BareClient client(device);
    client.Login(device.Account());
    device.Forget();
    const uint32_t object = client.Call("speak.factory.instance")["result"].asUInt();
    client.Call("alarm.destroy", {}, object);
    EXPECT_THAT(device.LiveObjects(), SizeIs(1));
    client.Call("speak.destroy", {}, object);
    EXPECT_THAT(device.LiveObjects(), IsEmpty());
    EXPECT_THAT(device.Methods(), ElementsAre("speak.factory.instance", "alarm.destroy", "speak.destroy"));

    client.Write(ToBytes({{{.chunkIndex = 1}}}));
    EXPECT_THAT(device.Violations(), ElementsAre("a chunk out of order"));
}

// The ledger books what a session begins by its key, and ends it by the same key from any session; what is
// refused, or has no key, is not booked.
TEST(SimulatedDeviceTest, TheLedgerKeepsWhatASessionBeganUntilItEnds) {
    SimulatedDevice device;
    device.Answer("eventManager.attach", R"({"SID": 5})");
    device.Answer("eventManager.detach");
    device.Answer("SmartLock.attach");
    device.Answer("SmartLock.detach");
    device.Answer("RecordFinder.startFind");
    device.Refuse("VideoTalkPeer.invite");
    BareClient client(device);
    client.Login(device.Account());
    const uint32_t events = client.Call("eventManager.factory.instance")["result"].asUInt();
    client.Call("eventManager.attach", {}, events);
    client.Call("SmartLock.attach", R"({"proc": 12})");
    client.Call("SmartLock.attach", R"({"UUID": "no proc"})");
    const uint32_t finder = client.Call("RecordFinder.factory.create")["result"].asUInt();
    client.Call("RecordFinder.startFind", {}, finder);
    const uint32_t peer = client.Call("VideoTalkPeer.factory.instance")["result"].asUInt();
    client.Call("VideoTalkPeer.invite", {}, peer);
    const uint32_t session = client.session;
    EXPECT_THAT(device.Ledger(), ElementsAre(LedgerEntry{session, "object", "eventManager", events, false},
                                             LedgerEntry{session, "subscription", "eventManager", 5, false},
                                             LedgerEntry{session, "attachment", "SmartLock", 12, false},
                                             LedgerEntry{session, "object", "RecordFinder", finder, false},
                                             LedgerEntry{session, "search", "RecordFinder", finder, true},
                                             LedgerEntry{session, "object", "VideoTalkPeer", peer, false}));

    client.Login(device.Account());
    client.Call("eventManager.detach", R"({"SID": 5})", events);
    client.Call("eventManager.destroy", {}, events);
    client.Call("SmartLock.detach", R"({"proc": 12})");
    // A destroy ends the search on its object too.
    client.Call("RecordFinder.destroy", {}, finder);
    EXPECT_THAT(device.Ledger(), ElementsAre(LedgerEntry{session, "object", "VideoTalkPeer", peer, false}));
}

TEST(SimulatedDeviceTest, ComesBackOnItsPortAfterAnOutage) {
    SimulatedDevice device;
    BareClient client(device);
    client.Login(device.Account());
    device.RefuseConnections();
    device.Once("global.keepAlive", Reply::Reset());
    EXPECT_TRUE(client.Call("global.keepAlive").isNull());
    EXPECT_THAT(device.Sessions(), IsEmpty());
    EXPECT_FALSE(BareClient(device).connected);

    device.RefuseConnections(false);
    EXPECT_EQ(BareClient(device).Login(device.Account())["result"], true);
}

}  // namespace
}  // namespace velkor_test
