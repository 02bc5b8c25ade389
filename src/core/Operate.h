// Operations: the library's records of the exchanges that are in progress with a device.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/Net/MessageHeader.h"
#include "foundation/Gate.h"
#include "foundation/Json.h"

namespace VELKOR {

// Counts received bytes for VK_GetStatiscFlux, between a start and the next reading.
class FluxCounter {
public:
    void StartFluxStat() {
        bytes_ = 0;
        counting_ = true;
    }
    void AddFlux(size_t bytes) {
        if (counting_) bytes_ += bytes;
    }
    // Stops counting. A count that is too large for the result gives the largest that is not.
    int32_t ReadFluxStat();

private:
    std::atomic<bool> counting_ = false;
    std::atomic<uint64_t> bytes_ = 0;
};

// Operations are shared: the network thread keeps one alive while it delivers to it.
class COperate : public FluxCounter {
public:
    virtual ~COperate() = default;

    // Once this returns, the operation calls nobody any more.
    virtual void Close() = 0;
    virtual void KeepAlive() {}
};

// A whole message, in memory that belongs to whoever hands it over.
struct Message {
    std::string_view json;
    Bytes tail;

    size_t Size() const { return json.size() + tail.size(); }
};

// A request that waits for its reply, which a network thread puts together from its chunks.
class COperateCommon final : public COperate {
public:
    // Runs on the network thread when the reply is whole: before the waiter wakes, and before any later
    // packet of the link is looked at.
    using ReplyHook = std::function<void(const Message&)>;

    explicit COperateCommon(ReplyHook onReply) : onReply_(std::move(onReply)) {}

    void OnData(const Packet& packet);
    void Close() override;
    // Ends the wait for a reply that cannot come in time, with VK_ERROR_TIMEOUT, unless it is here.
    void Abandon();

    // VK_OK once the reply is whole, VK_ERROR_TIMEOUT while it is not, or why it never will be.
    int Wait(int waitMs);
    // After Wait gave VK_OK. It no longer changes then.
    Message Reply() const;

private:
    // Nothing while more chunks are due.
    std::optional<int> Append(const Packet& packet);

    std::mutex mutex_;  // guards all below
    std::condition_variable ended_;
    ReplyHook onReply_;
    std::optional<int> status_;
    std::optional<MessageHeader> previous_;  // of the last chunk taken
    std::vector<uint8_t> reply_;
};

// A message that the device sent unasked, already parsed. It is valid during the call only.
struct Push : Message {
    JsonView root;
};

// Runs on a network thread, one push after the other. While it runs, no reply of that device is received.
using PushHandler = std::function<void(const Push&)>;

// The receiver of the pushes that name one SID or callback id.
class COperateNotify final : public COperate {
public:
    explicit COperateNotify(PushHandler handler) : handler_(std::move(handler)) {}

    // `root` is the packet's JSON. A push that does not end in this packet is dropped.
    void OnData(const Packet& packet, JsonView root);
    void Close() override { gate_.Close(); }

private:
    const PushHandler handler_;
    Gate gate_;
};

// The operations of one kind that a device's packets can reach, by the number that those packets carry.
template <class Operation>
class OperationTable {
public:
    // False when the key is taken. 0 is no key.
    bool Add(uint32_t key, std::shared_ptr<Operation> operation) {
        std::scoped_lock lock(mutex_);
        return key != 0 && operations_.try_emplace(key, std::move(operation)).second;
    }

    std::shared_ptr<Operation> Find(uint32_t key) const {
        std::scoped_lock lock(mutex_);
        const auto found = operations_.find(key);
        return found == operations_.end() ? nullptr : found->second;
    }

    std::vector<std::shared_ptr<Operation>> All() const {
        std::vector<std::shared_ptr<Operation>> all;
        std::scoped_lock lock(mutex_);
        all.reserve(operations_.size());
        for (const auto& entry : operations_) all.push_back(entry.second);
        return all;
    }

    // Leaves the key alone if it has passed to another operation.
    void Remove(uint32_t key, const std::shared_ptr<Operation>& operation) {
        std::scoped_lock lock(mutex_);
        const auto found = operations_.find(key);
        if (found != operations_.end() && found->second == operation) operations_.erase(found);
    }

    void Clear() {
        decltype(operations_) dropped;  // freed after the lock is released
        std::scoped_lock lock(mutex_);
        dropped.swap(operations_);
    }

private:
    mutable std::mutex mutex_;  // guards operations_
    std::unordered_map<uint32_t, std::shared_ptr<Operation>> operations_;
};

}  // namespace VELKOR
