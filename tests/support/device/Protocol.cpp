// The side of the simulated device that answers its peer.
#include <strings.h>

#include <algorithm>
#include <exception>
#include <utility>

#include "support/SimulatedDevice.h"

namespace velkor_test {
namespace {

constexpr const char* kLogin = "global.login";

std::string ComponentOf(const std::string& method) { return method.substr(0, method.find('.')); }

bool IsFactory(const std::string& method) {
    return method.ends_with(".factory.instance") || method.ends_with(".factory.create");
}

bool IsDestroy(const std::string& method) { return method == ComponentOf(method) + ".destroy"; }

bool IsEnvelope(const std::string& method) {
    return method == "system.multiSec" || method == "system.binarySec";
}

// Ids are 32 bits wide, and travel signed in some requests and unsigned in others.
uint32_t ToId(const Json::Value& number) {
    return number.isInt64() ? static_cast<uint32_t>(number.asInt64()) : 0;
}

// False when `text` is no JSON object.
bool ReadBody(std::string text, ReceivedRequest& request) {
    auto parsed = TryParseJsonText(text);
    if (!parsed || !parsed->isObject()) return false;
    request.text = std::move(text);
    request.body = std::move(*parsed);
    const Json::Value& body = request.body;
    request.method = body["method"].isString() ? body["method"].asString() : "";
    request.params = body["params"];
    request.object = ToId(body["object"]);
    request.id = ToId(body["id"]);
    request.session = ToId(body["session"]);
    return true;
}

// Plain AES is what a client falls back on when it knows none of the ciphers offered.
bool Accepts(const std::vector<std::string>& offered, const std::string& cipherName) {
    const std::string family = cipherName.substr(0, cipherName.find('-'));
    return family == "AES" || std::ranges::any_of(offered, [&](const std::string& name) {
               return strcasecmp(name.c_str(), family.c_str()) == 0;
           });
}

std::string WithHead(Json::Value body, const ReceivedRequest& request) {
    if (!body.isMember("id")) body["id"] = request.id;
    if (!body.isMember("session")) body["session"] = request.session;
    return ToJsonText(body);
}

// What a request begins or ends on the device, by the last part of its method.
struct LedgerMethod {
    const char* suffix;
    const char* kind;
    bool onObject;  // known by the object that it is sent on, rather than by a "SID" or "proc"
};

constexpr LedgerMethod kOpeners[] = {{".attach", "attachment", false},
                                     {".attachState", "attachment", true},
                                     {".startFind", "search", true},
                                     {".invite", "talk", true}};
constexpr LedgerMethod kClosers[] = {{".detach", "attachment", false}, {".detachState", "attachment", true},
                                     {".stopFind", "search", true},    {".hangup", "talk", true},
                                     {".cancel", "talk", true},        {".refuse", "talk", true}};

template <size_t N>
const LedgerMethod* FindLedgerMethod(const std::string& method, const LedgerMethod (&table)[N]) {
    const auto found = std::ranges::find_if(
        table, [&](const LedgerMethod& row) { return method == ComponentOf(method) + row.suffix; });
    return found != std::end(table) ? found : nullptr;
}

// An event subscription is known by the "SID" of the attach's answer, a smart lock's by its "proc".
uint32_t LedgerKey(const ReceivedRequest& request, const Json::Value& params, const LedgerMethod& row) {
    if (row.onObject) return request.object;
    if (params.isMember("SID")) return ToId(params["SID"]);
    return ToId(request.params["proc"]);
}

std::string KindOf(const std::string& component, const LedgerMethod& row) {
    return component == "eventManager" ? "subscription" : row.kind;
}

SimulatedDevice::Handler Always(Reply reply) {
    return [fixed = std::move(reply)](const ReceivedRequest&) { return fixed; };
}

}  // namespace

void SimulatedDevice::Receive(ConnectionId connection, std::string_view bytes) {
    if (bytes.empty()) {
        Drop(connection, false);
        return;
    }
    if (options_.record) {
        std::scoped_lock lock(mutex_);
        rawBytes_ += bytes;
    }
    for (auto& item : readers_[connection].Feed(bytes)) {
        try {
            switch (item.kind) {
                case MessageReader::Item::Kind::kMessage: Serve(connection, std::move(item)); break;
                case MessageReader::Item::Kind::kProbe: AnswerProbe(connection); break;
                case MessageReader::Item::Kind::kViolation: Violation(item.violation); break;
            }
        } catch (const std::exception& error) {
            Violation(std::string("a request that could not be handled: ") + error.what());
        }
    }
}

void SimulatedDevice::Drop(ConnectionId connection, bool reset) {
    server_.Close(connection, reset);
    // Deferred, because the device's thread may be in the middle of this connection's requests.
    server_.After({}, [this, connection] {
        readers_.erase(connection);
        std::scoped_lock lock(mutex_);
        challenges_.erase(connection);
        sessions_.erase(connection);
    });
}

void SimulatedDevice::Violation(std::string what) {
    std::scoped_lock lock(mutex_);
    violations_.push_back(std::move(what));
}

void SimulatedDevice::AnswerProbe(ConnectionId connection) {
    std::scoped_lock lock(mutex_);
    ++probeCount_;
    if (!mute_) server_.Send(connection, probeAnswer_.value_or(ProbeAnswer(Port())));
}

void SimulatedDevice::Serve(ConnectionId connection, MessageReader::Item item) {
    ReceivedRequest request{.binary = std::move(item.message.binary),
                            .packets = std::move(item.packets),
                            .connection = connection};
    if (!ReadBody(item.message.json, request)) {
        Violation("a request that is no JSON object: " + item.message.json);
        return;
    }
    const auto cipher = IsEnvelope(request.method) ? Unseal(request) : std::nullopt;
    if (request.id != request.packets.front().requestId ||
        request.session != request.packets.front().session) {
        Violation(request.method + " whose header names another request or session than its body");
    }

    Reply reply = Admit(request)(request);
    Conclude(request, reply.body_);
    Send(request, std::move(reply), cipher);
}

// Replaces an envelope by the request inside. One that does not open stays, and is refused as unknown.
std::optional<EnvelopeCipher> SimulatedDevice::Unseal(ReceivedRequest& request) {
    const Json::Value envelope = request.body;
    const std::string name = envelope["params"]["cipher"].asString();
    std::unique_lock lock(mutex_);
    const bool offered = ciphers_ && Accepts(*ciphers_, name);
    lock.unlock();

    auto cipher =
        offered ? EnvelopeCipher::FromSalt(name, envelope["params"]["salt"].asString()) : std::nullopt;
    const std::string plain =
        cipher ? cipher->Open(envelope["params"]["content"].asString()).value_or("") : "";
    if (!plain.starts_with('[') || !plain.ends_with(']') ||
        !ReadBody(plain.substr(1, plain.size() - 2), request)) {
        Violation("an envelope that does not open under " + name);
        return std::nullopt;
    }
    request.sealed = true;
    request.envelope = envelope;
    return cipher;
}

// Records the request and chooses who answers it.
SimulatedDevice::Handler SimulatedDevice::Admit(ReceivedRequest& request) {
    std::scoped_lock lock(mutex_);
    const auto target = std::ranges::find(objects_, request.object, &SimulatedObject::id);
    if (target != objects_.end()) request.target = *target;
    if (options_.record) {
        requests_.push_back(request);
        requestArrived_.notify_all();
    }

    if (mute_) return Always(Reply::Silence());
    const auto session = sessions_.find(request.connection);
    if (request.method != kLogin && (session == sessions_.end() || session->second != request.session)) {
        return Always(Reply::Refusal(kDeviceInvalidSession));
    }
    if (const auto once = onceReplies_.find(request.method);
        once != onceReplies_.end() && !once->second.empty()) {
        Handler handler = Always(std::move(once->second.front()));
        once->second.pop_front();
        return handler;
    }
    if (const auto handler = handlers_.find(request.method); handler != handlers_.end())
        return handler->second;
    return [this](const ReceivedRequest& untaught) { return DefaultReply(untaught); };
}

// Keeps the books on sessions and objects, whoever gave the answer.
void SimulatedDevice::Conclude(const ReceivedRequest& request, const Json::Value& answer) {
    std::scoped_lock lock(mutex_);
    KeepLedger(request, answer);
    const std::string component = ComponentOf(request.method);
    if (request.method == kLogin && answer["result"] == true) {
        sessions_[request.connection] = ToId(answer.get("session", request.session));
    } else if (request.method == "global.logout") {
        sessions_.erase(request.connection);
    } else if (IsFactory(request.method) && ToId(answer["result"]) != 0) {
        objects_.push_back({ToId(answer["result"]), component, request.params});
    } else if (IsDestroy(request.method)) {
        const auto object = std::ranges::find_if(objects_, [&](const SimulatedObject& candidate) {
            return candidate.id == request.object && candidate.component == component;
        });
        if (object != objects_.end()) objects_.erase(object);
    }
}

void SimulatedDevice::KeepLedger(const ReceivedRequest& request, const Json::Value& answer) {
    const std::string component = ComponentOf(request.method);
    if (IsFactory(request.method)) {
        if (const uint32_t id = ToId(answer["result"])) {
            ledger_.push_back({request.session, "object", component, id, false});
        }
        return;
    }
    if (answer["result"] != true) return;
    if (IsDestroy(request.method)) {
        // Whatever was begun on the object ends with it.
        std::erase_if(ledger_, [&](const LedgerEntry& entry) {
            return entry.key == request.object &&
                   (entry.onObject || (entry.kind == "object" && entry.component == component));
        });
    } else if (const LedgerMethod* opener = FindLedgerMethod(request.method, kOpeners)) {
        // Without a key the peer has nothing by which to end it, and the device keeps nothing. Nor does it
        // keep what was begun on an object that is gone by the time the answer leaves, as a held answer may.
        const bool objectGone =
            opener->onObject &&
            std::ranges::none_of(objects_, [&](const SimulatedObject& o) { return o.id == request.object; });
        if (const uint32_t key = LedgerKey(request, answer["params"], *opener); key && !objectGone) {
            ledger_.push_back(
                {request.session, KindOf(component, *opener), component, key, opener->onObject});
        }
    } else if (const LedgerMethod* closer = FindLedgerMethod(request.method, kClosers)) {
        const LedgerEntry ended{request.session, KindOf(component, *closer), component,
                                LedgerKey(request, request.params, *closer), closer->onObject};
        // Ended in any session: the device knows it by its key alone.
        const auto entry = std::ranges::find_if(ledger_, [&](const LedgerEntry& candidate) {
            return candidate.kind == ended.kind && candidate.component == ended.component &&
                   candidate.key == ended.key;
        });
        if (entry != ledger_.end()) ledger_.erase(entry);
    }
}

void SimulatedDevice::Send(const ReceivedRequest& request, Reply reply,
                           const std::optional<EnvelopeCipher>& cipher) {
    const PacketHeader& head = request.packets.front();
    std::string bytes;
    if (reply.text_ || !reply.body_.isNull()) {
        std::string json = reply.text_ ? *reply.text_ : WithHead(std::move(reply.body_), request);
        if (cipher && !reply.unsealed_) {
            Json::Value envelope;
            envelope["result"] = true;
            envelope["params"]["content"] = cipher->Seal("[" + json + "]");
            json = WithHead(std::move(envelope), request);
        }
        auto packets = CutIntoPackets({std::move(json), std::move(reply.binary_)}, head.session,
                                      head.requestId, reply.chunkSize_);
        if (reply.tamperer_) reply.tamperer_(packets);
        bytes = ToBytes(packets);
    }
    for (const auto& push : reply.pushes_) bytes += ToBytes(CutIntoPackets(push, head.session, 0));

    auto write = [this, connection = request.connection, wire = std::move(bytes),
                  writeSize = reply.writeSize_, reset = reply.reset_] {
        server_.Send(connection, wire, writeSize);
        if (reset) Drop(connection, true);
    };
    if (reply.held_) {
        std::scoped_lock lock(mutex_);
        held_.emplace_back(std::move(write));
    } else if (reply.delay_.count() > 0) {
        server_.After(reply.delay_, std::move(write));
    } else {
        write();
    }
}

Reply SimulatedDevice::DefaultReply(const ReceivedRequest& request) {
    std::scoped_lock lock(mutex_);
    const std::string& method = request.method;
    if (method == kLogin) return Login(request);
    if (method.ends_with(".listMethod")) return ListMethods(ComponentOf(method));
    if (IsFactory(method)) return Reply::Result(++lastObject_);
    if (IsDestroy(method)) return Reply::Result(request.target.component == ComponentOf(method));
    const auto params = defaultParams_.find(method);
    return params != defaultParams_.end() ? Reply::Success(params->second)
                                          : Reply::Refusal(kDeviceUnknownMethod);
}

Reply SimulatedDevice::Login(const ReceivedRequest& request) {
    if (!request.body.isMember("session")) {
        const uint32_t session = ++lastSession_;
        const std::string random = std::to_string(session * 2654435761U);
        challenges_[request.connection] = {session, random};

        Json::Value params;
        params["realm"] = account_.realm;
        params["random"] = random;
        params["encryption"] = account_.authority;
        Reply reply = Reply::Refusal(kDeviceLoginChallenge, std::move(params));
        reply.body_["session"] = session;
        return reply;
    }

    // A challenge is good for one try.
    const auto challenge = challenges_.extract(request.connection);
    if (!challenge || challenge.mapped().session != request.session)
        return Reply::Refusal(kDeviceInvalidSession);
    if (request.params["userName"] != account_.user) return Reply::Refusal(kDeviceUnknownUser);
    if (request.params["authorityType"] != account_.authority ||
        request.params["password"] != account_.LoginDigest(challenge.mapped().random)) {
        return Reply::Refusal(kDeviceWrongPassword);
    }
    return loginRefusal_ ? Reply::Refusal(loginRefusal_) : Reply::Success();
}

Reply SimulatedDevice::ListMethods(const std::string& component) const {
    std::set<std::string> methods{component + ".factory.instance", component + ".factory.create",
                                  component + ".destroy", component + ".listMethod"};
    for (const auto& [method, params] : defaultParams_) methods.insert(method);
    for (const auto& [method, handler] : handlers_) methods.insert(method);
    for (const auto& [method, replies] : onceReplies_) methods.insert(method);
    if (ciphers_) methods.insert({"system.multiSec", "system.binarySec"});

    Json::Value params;
    Json::Value& names = params["method"] = Json::arrayValue;
    for (const auto& method : methods) {
        if (ComponentOf(method) == component && !hidden_.contains(method)) names.append(method);
    }
    return Reply::Success(std::move(params));
}

}  // namespace velkor_test
