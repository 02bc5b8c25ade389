// The side of the simulated device that a test drives; device/Protocol.cpp has the side that answers.
#include "support/SimulatedDevice.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "support/Wait.h"

namespace velkor_test {

SimulatedDevice::SimulatedDevice(SimulatedDeviceOptions options)
    : options_(options),
      server_(options.ipv6, options.port,
              [this](ConnectionId connection, std::string_view bytes) { Receive(connection, bytes); }) {
    std::scoped_lock lock(mutex_);
    defaultParams_["global.keepAlive"]["timeout"] = 60;
    defaultParams_["global.logout"] = Json::nullValue;
    defaultParams_["magicBox.getDeviceClass"]["type"] = kClass;
    defaultParams_["magicBox.getDeviceType"]["type"] = kType;
    defaultParams_["devVideoInput.factory.getCollect"]["channels"] = kVideoInputs;
    defaultParams_["alarm.getInSlots"]["inputs"] = kAlarmInputs;
    defaultParams_["alarm.getOutSlots"]["outputs"] = kAlarmOutputs;
}

void SimulatedDevice::On(const std::string& method, Handler handler) {
    std::scoped_lock lock(mutex_);
    handlers_[method] = std::move(handler);
}

void SimulatedDevice::On(const std::string& method, Reply reply) {
    On(method, [fixed = std::move(reply)](const ReceivedRequest&) { return fixed; });
}

void SimulatedDevice::Answer(const std::string& method, JsonText params) {
    On(method, Reply::Success(std::move(params)));
}

void SimulatedDevice::Refuse(const std::string& method, uint32_t code) { On(method, Reply::Refusal(code)); }

void SimulatedDevice::Once(const std::string& method, Reply reply) {
    std::scoped_lock lock(mutex_);
    onceReplies_[method].push_back(std::move(reply));
}

void SimulatedDevice::Restore(const std::string& method) {
    std::scoped_lock lock(mutex_);
    handlers_.erase(method);
}

void SimulatedDevice::Hide(const std::string& method) {
    std::scoped_lock lock(mutex_);
    hidden_.insert(method);
}

Credentials SimulatedDevice::Account() const {
    std::scoped_lock lock(mutex_);
    return account_;
}

void SimulatedDevice::SetAccount(Credentials account) {
    std::scoped_lock lock(mutex_);
    account_ = std::move(account);
}

void SimulatedDevice::RefuseLogins(uint32_t code) {
    std::scoped_lock lock(mutex_);
    loginRefusal_ = code;
}

void SimulatedDevice::AnswerProbeWith(std::string bytes) {
    std::scoped_lock lock(mutex_);
    probeAnswer_ = std::move(bytes);
}

void SimulatedDevice::EnableEncryption(std::vector<std::string> ciphers) {
    Json::Value info;
    info["asymmetric"] = "RSA";
    info["pub"] = DevicePublicKeyText();
    for (const auto& cipher : ciphers) info["cipher"].append(cipher);

    std::scoped_lock lock(mutex_);
    defaultParams_["Security.getEncryptInfo"] = std::move(info);
    ciphers_ = std::move(ciphers);
}

void SimulatedDevice::Push(const WireMessage& message, ConnectionId connection) {
    for (const auto& [id, session] : Sessions()) {
        if (connection != kEveryConnection && connection != id) continue;
        server_.Send(id, ToBytes(CutIntoPackets(message, session, 0)));
    }
}

void SimulatedDevice::SendRaw(std::string_view bytes, ConnectionId connection) {
    for (const ConnectionId id : Select(connection)) server_.Send(id, bytes);
}

void SimulatedDevice::ReleaseHeld() {
    server_.CatchUp();
    std::unique_lock lock(mutex_);
    const auto held = std::exchange(held_, {});
    lock.unlock();
    for (const auto& send : held) send();
}

void SimulatedDevice::ResetConnections(ConnectionId connection) {
    for (const ConnectionId id : Select(connection)) Drop(id, true);
}

void SimulatedDevice::CloseConnections(ConnectionId connection) {
    for (const ConnectionId id : Select(connection)) Drop(id, false);
}

void SimulatedDevice::Mute(bool mute) {
    std::scoped_lock lock(mutex_);
    mute_ = mute;
}

void SimulatedDevice::Forget() {
    server_.CatchUp();
    std::scoped_lock lock(mutex_);
    requests_.clear();
    rawBytes_.clear();
    probeCount_ = 0;
}

std::vector<std::string> SimulatedDevice::Methods() {
    std::vector<std::string> methods;
    for (const auto& request : Requests()) methods.push_back(request.method);
    std::erase_if(methods, [](const std::string& method) {
        return method == "global.keepAlive" || method == "Security.getEncryptInfo" ||
               method.ends_with(".listMethod");
    });
    return methods;
}

std::vector<ReceivedRequest> SimulatedDevice::Requests(const std::string& method) {
    server_.CatchUp();
    std::scoped_lock lock(mutex_);
    std::vector<ReceivedRequest> requests;
    std::copy_if(requests_.begin(), requests_.end(), std::back_inserter(requests),
                 [&](const ReceivedRequest& request) { return method.empty() || request.method == method; });
    return requests;
}

bool SimulatedDevice::WaitFor(const std::string& method, size_t count) {
    std::unique_lock lock(mutex_);
    const bool arrived = requestArrived_.wait_for(lock, kPatience, [&] {
        return std::cmp_greater_equal(std::ranges::count(requests_, method, &ReceivedRequest::method), count);
    });
    lock.unlock();
    server_.CatchUp();
    return arrived;
}

ReceivedRequest SimulatedDevice::Last(const std::string& method) {
    if (!WaitFor(method)) throw std::runtime_error("the device never received " + method);
    return Requests(method).back();
}

std::string SimulatedDevice::RawBytes() { return Snapshot(rawBytes_); }

int SimulatedDevice::ProbeCount() { return Snapshot(probeCount_); }

std::vector<SimulatedObject> SimulatedDevice::LiveObjects() { return Snapshot(objects_); }

std::vector<LedgerEntry> SimulatedDevice::Ledger() { return Snapshot(ledger_); }

std::vector<std::string> SimulatedDevice::Violations() { return Snapshot(violations_); }

std::map<ConnectionId, uint32_t> SimulatedDevice::Sessions() { return Snapshot(sessions_); }

std::vector<ConnectionId> SimulatedDevice::Connections() {
    server_.CatchUp();
    return server_.Connections();
}

int SimulatedDevice::AcceptedCount() {
    server_.CatchUp();
    return server_.AcceptedCount();
}

std::vector<ConnectionId> SimulatedDevice::Select(ConnectionId connection) {
    return connection == kEveryConnection ? Connections() : std::vector{connection};
}

}  // namespace velkor_test
