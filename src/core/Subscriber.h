// Receiving pushes. A device addresses them either by a callback id that the library chose, or by a SID that
// the device gives in its reply to an attach request. Only pushes that fit one packet arrive.
#pragma once

#include "core/Operate.h"
#include "core/PendingRequest.h"

namespace VELKOR {

// Routes pushes to a handler for as long as it lives. The device must outlive it. Like any value, one
// Subscriber is not for two threads to change at once.
class [[nodiscard]] Subscriber {
public:
    // Routes nothing.
    Subscriber() = default;

    // Both are false when the number is 0 or already routed. Register a callback id before the attach is
    // sent.
    static Subscriber ForCallback(CDevice& device, uint32_t callbackId, PushHandler handler);
    // The route ends by itself when the link reconnects, as SIDs do not outlast their session.
    static Subscriber ForSid(CDevice& device, uint32_t sid, PushHandler handler);

    Subscriber(Subscriber&&) noexcept = default;
    Subscriber& operator=(Subscriber&& other) noexcept;
    ~Subscriber() { Close(); }

    explicit operator bool() const { return operation_ != nullptr; }
    // The SID or the callback id.
    uint32_t Key() const { return key_; }

    // Returns once the handler is not running on another thread, so hold no lock that it takes.
    // The handler itself may call this.
    void Close();

private:
    Subscriber(OperationTable<COperateNotify>& table, uint32_t key, PushHandler handler);

    OperationTable<COperateNotify>* table_ = nullptr;
    uint32_t key_ = 0;
    std::shared_ptr<COperateNotify> operation_;
};

// An attach request that has been sent. The "params"."SID" of its reply is routed the moment that the reply
// arrives, so a push right behind it is not lost; the handler may run before Wait returns.
class PendingAttach {
public:
    // The request must outlive this.
    PendingAttach(CDevice& device, IPDU& request, PushHandler handler);

    // As PendingRequest::Wait; a reply that is here is decoded, and the result is the decoder's.
    int Wait(int waitMs);
    // After Wait gave VK_OK. False when the reply named no SID, or one that is already routed.
    Subscriber TakeSubscriber() { return std::move(subscriber_); }

private:
    IPDU& request_;
    Subscriber subscriber_;
    PendingRequest pending_;  // last, as its reply fills subscriber_
};

// The blocking form; a wait of 0 or less is the default wait. Even on VK_OK, `subscriber` may be false.
int SendAttach(CDevice& device, IPDU& request, int waitMs, PushHandler handler, Subscriber& subscriber);

}  // namespace VELKOR
