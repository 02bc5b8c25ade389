#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "support/device/JsonText.h"
#include "support/device/LoopbackServer.h"
#include "support/device/Wire.h"

// What the simulated device receives, and what it can be told to send.
namespace velkor_test {

// Codes for "error"."code".
inline constexpr uint32_t kDeviceUnknownUser = 0x10030006;
inline constexpr uint32_t kDeviceWrongPassword = 0x10030007;
inline constexpr uint32_t kDeviceLoginChallenge = 0x1003000F;
inline constexpr uint32_t kDeviceInvalidRequest = 0x10070001;
inline constexpr uint32_t kDeviceUnknownMethod = 0x10070002;
inline constexpr uint32_t kDeviceInvalidSession = 0x11250001;

// An object that a factory method made and no destroy method has ended.
struct SimulatedObject {
    uint32_t id = 0;
    std::string component;  // such as "accessControl"
    Json::Value params;     // of the factory request
};

// Something that a session made on the device and has not ended. A device has few slots for each kind, so a
// host that logs in and out for months must end all of them, whichever way its session ends.
struct LedgerEntry {
    uint32_t session = 0;
    std::string kind;       // "object", "subscription", "attachment", "talk" or "search"
    std::string component;  // such as "eventManager"
    uint32_t key = 0;       // the object's id, or the "SID" or "proc" by which the device knows it
    bool onObject = false;  // ends with the object `key` too

    friend bool operator==(const LedgerEntry&, const LedgerEntry&) = default;
};

// "eventManager subscription 77 of session 7001", for a test's failure message.
std::string Describe(const LedgerEntry& entry);
void PrintTo(const LedgerEntry& entry, std::ostream* out);

// Of a sealed request, the members up to `text` describe the request inside the envelope.
struct ReceivedRequest {
    std::string method;
    Json::Value params;
    uint32_t object = 0;
    uint32_t id = 0;
    uint32_t session = 0;
    Json::Value body;  // all of it: tells a missing "params" from a null one
    std::string text;

    std::string binary;
    bool sealed = false;
    Json::Value envelope;
    SimulatedObject target;  // what `object` named when the request arrived; empty if nothing
    std::vector<PacketHeader> packets;
    ConnectionId connection = 0;
};

// Messages that the device sends of its own accord.
WireMessage SidPush(const std::string& method, uint32_t sid, JsonText params = {}, std::string binary = "");
WireMessage CallbackPush(const std::string& method, uint32_t callback, JsonText params = {},
                         std::string binary = "");

// An answer and the manner of its sending:
//
//   Reply::Success(R"({"length": 3})").WithBinary("abc").InChunksOf(7)
class Reply {
public:
    using Tamperer = std::function<void(std::vector<WirePacket>&)>;

    static Reply Success(JsonText params = {});
    static Reply Refusal(uint32_t code, JsonText params = {});
    // With this "result", such as an object id or false.
    static Reply Result(Json::Value result);
    // Any object; "id" and "session" are added unless it has them.
    static Reply Body(JsonText body);
    // Framed as it stands, JSON or not.
    static Reply Text(std::string text);
    static Reply Silence();
    // Resets the connection without an answer.
    static Reply Reset();

    Reply& WithBinary(std::string binary);
    // Many packets in one write.
    Reply& InChunksOf(size_t bytes);
    // Many writes, cut without regard to packets.
    Reply& InWritesOf(size_t bytes);
    // Kept back until SimulatedDevice::ReleaseHeld.
    Reply& Held();
    Reply& After(std::chrono::milliseconds delay);
    // In the same write as the answer.
    Reply& FollowedBy(WireMessage push);
    // Plain even though the request came sealed.
    Reply& Unsealed();
    // Lets `tamperer` reorder, drop or falsify the packets.
    Reply& Tampered(Tamperer tamperer);
    Reply& ThenReset();

private:
    friend class SimulatedDevice;

    Json::Value body_;  // null when there is `text_` or no answer
    std::optional<std::string> text_;
    std::string binary_;
    size_t chunkSize_ = kMaxChunkSize;
    size_t writeSize_ = 0;
    std::chrono::milliseconds delay_{};
    std::vector<WireMessage> pushes_;
    Tamperer tamperer_;
    bool held_ = false;
    bool unsealed_ = false;
    bool reset_ = false;
};

}  // namespace velkor_test
