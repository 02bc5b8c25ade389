#include "alarm_access/AlarmFunMdl.h"

#include <chrono>
#include <new>
#include <thread>
#include <utility>

#include "alarm_access/events/AlarmSubscription.h"
#include "alarm_access/events/EventPushAssembler.h"
#include "alarm_access/events/EventRenewal.h"
#include "alarm_access/events/EventRequests.h"
#include "core/Device.h"
#include "core/Manager.h"
#include "foundation/Log.h"
#include "foundation/Thread.h"

namespace VELKOR {
namespace {

// Delivered records wait for this many to be freed together, which spares both threads most of the traffic.
constexpr size_t kRetiredBatch = 64;
// The queue keeps up to this many slots when it runs empty, and gives back the block of a bigger backlog.
constexpr size_t kKeptSlots = 1024;

}  // namespace

CAlarmFunMdl::CAlarmFunMdl(CManager& manager) : IFunMdl(manager) { manager.SetEventSource(*this); }

HandleOrError CAlarmFunMdl::Subscribe(CDevice& device, const EventSubscribeParam* in, int waitMs) {
    if (!HasSize(in)) return VK_ERROR_INVALID_HANDLE;
    // A code list without a size of its own holds no code, and so attaches to nothing.
    const EventSubscribeParam param = WorkingCopy(*in);

    auto events = DeviceObject::Open<CReqEventDestroy>(device, CReqEventInstance(), waitMs);
    if (!events) return events.Error();

    // Pushes may follow the reply at once, so the subscription must be able to take them before it is listed.
    const auto subscription = std::make_shared<AlarmSubscription>(device, param);
    CReqEventAttach attach(subscription->Codes());
    attach.SetObject(events.Id());
    Subscriber route;
    if (const int error = SendAttach(device, attach, waitMs, PushHandlerFor(subscription), route))
        return error;
    if (attach.Sid() == 0) return VK_ERROR_UNSUPPORTED;
    if (!route)
        LOG_WARN("The device gave SID %u to two subscriptions; the older one gets its events", attach.Sid());

    subscription->Route(events.Release(), attach.Sid(), std::move(route));
    const VK_HANDLE handle = NewHandle();
    subscriptions_.Add(handle, subscription);
    return handle;
}

int CAlarmFunMdl::StopSubscribe(VK_HANDLE handle) {
    const auto subscription = subscriptions_.Take(handle);
    if (!subscription) return VK_ERROR_INVALID_HANDLE;
    EndSubscriptions({&subscription, 1});
    return VK_OK;
}

void CAlarmFunMdl::EndSubscriptions(std::span<const std::shared_ptr<AlarmSubscription>> subscriptions) {
    for (const auto& subscription : subscriptions) {
        // Whatever the device answers, the library forgets the subscription.
        subscription->Detach();
        subscription->Close();
    }
}

PushHandler CAlarmFunMdl::PushHandlerFor(const std::shared_ptr<AlarmSubscription>& subscription) {
    // A route is closed before its subscription goes, so the handler never outlives it.
    return [this, subscription = subscription.get()](const Push& push) { OnEventPush(*subscription, push); };
}

void CAlarmFunMdl::OnEventNotify(AlarmSubscription& subscription, const Packet& packet) {
    if (subscription.IsClosed()) return;
    const std::optional<Message> message = subscription.Assembler().Add(packet);
    if (!message) return;
    try {
        Json::Value root;
        if (!ParseJson(message->json, root)) {
            LOG_WARN("Dropped an event push of %zu bytes that is no JSON", message->Size());
            return;
        }
        OnEventPush(subscription, {*message, root});
    } catch (const std::bad_alloc&) {
        LOG_WARN("Dropped an event push of %zu bytes: out of memory", message->Size());
    }
}

void CAlarmFunMdl::OnEventPush(const AlarmSubscription& subscription, const Push& push) {
    if (subscription.IsClosed()) return;
    if (push.Size() > kMaxEventPushSize) {
        LOG_WARN("Dropped an event push of %zu bytes, more than %zu", push.Size(), kMaxEventPushSize);
        return;
    }
    std::vector<EventRecord> events;
    try {
        if (DecodeEventPush(push.root, push.tail, events) != VK_OK) {
            LOG_WARN("Dropped a push that is no list of events");
            return;
        }
    } catch (const std::bad_alloc&) {
        LOG_WARN("Dropped an event push of %zu bytes: out of memory", push.Size());
        return;
    }
    if (Enqueue(subscription, events)) Manager().SignalAlarm();
}

bool CAlarmFunMdl::Enqueue(const AlarmSubscription& subscription, std::vector<EventRecord>& events) {
    const VK_HANDLE login = subscription.Device().Handle();
    std::vector<EventRecord> retired;  // freed outside the lock
    std::unique_lock lock(queueMutex_);
    if (delivered_.size() >= kRetiredBatch) retired.swap(delivered_);
    const size_t before = queue_.Size();
    bool outOfMemory = false;
    size_t overflow = 0;
    try {
        for (EventRecord& event : events) {
            if (!subscription.Wants(event.Code())) continue;
            // Once one is dropped, so are those behind it, so that the host misses no event between two
            // that it receives.
            const size_t weight = event.Weight();
            if (overflow > 0 || queuedBytes_ + weight > kMaxQueuedEventBytes) {
                ++overflow;
                continue;
            }
            queue_.PushBack({login, subscription.Callback(), subscription.User(), std::move(event)});
            queuedBytes_ += weight;
        }
    } catch (const std::bad_alloc&) {
        outOfMemory = true;
    }
    queued_ = queue_.Size();
    const size_t waiting = queuedBytes_;
    // An event thread that is not idle comes back for these by itself.
    const bool wake = queue_.Size() != before && std::exchange(eventThreadIdle_, false);
    lock.unlock();
    if (outOfMemory) LOG_WARN("Dropped some events of a push: out of memory");
    if (overflow > 0)
        LOG_WARN("Dropped %zu events of a push: %zu bytes of events still wait for the host", overflow,
                 waiting);
    return wake;
}

void CAlarmFunMdl::DispatchOneEvent() {
    std::optional<AlarmEventItem> event;
    {
        std::scoped_lock lock(queueMutex_);
        if (queue_.Empty()) {
            eventThreadIdle_ = true;
            return;
        }
        event.emplace(std::move(queue_.Front()));
        queue_.PopFront();
        queued_ = queue_.Size();
        queuedBytes_ -= event->record.Weight();
    }
    const AlarmEventInfo& info = event->record.Info();
    if (event->login)
        CallHost("the event callback", event->callback, event->login, info.code, &info, event->user);
    const bool more = Retire(event->record);
    event.reset();
    if (more || AwaitNextEvent()) Manager().SignalAlarm();
}

bool CAlarmFunMdl::Retire(EventRecord& record) {
    std::vector<EventRecord> retired;  // freed outside the lock
    std::scoped_lock lock(queueMutex_);
    // While no push comes, as when the host works off a backlog, this thread frees them itself.
    if (delivered_.size() >= 2 * kRetiredBatch) retired.swap(delivered_);
    try {
        if (delivered_.capacity() == 0) delivered_.reserve(2 * kRetiredBatch);
        delivered_.push_back(std::move(record));
    } catch (const std::bad_alloc&) {
        // The record stays with the caller, who frees it.
    }
    return !queue_.Empty();
}

bool CAlarmFunMdl::AwaitNextEvent() {
    // Events come in bursts, one push right after the other. Waking this thread costs the network thread
    // about as much as decoding a push, so this thread looks out a moment for the next one before it sleeps.
    constexpr auto kLookOut = std::chrono::microseconds(50);
    const auto until = std::chrono::steady_clock::now() + kLookOut;
    for (;;) {
        if (queued_ == 0 && std::chrono::steady_clock::now() < until) {
            std::this_thread::yield();
            continue;
        }
        // Freed outside the lock.
        std::vector<EventRecord> retired;
        RingQueue<AlarmEventItem> slots;
        std::scoped_lock lock(queueMutex_);
        if (!queue_.Empty()) return true;
        if (std::chrono::steady_clock::now() >= until) {
            eventThreadIdle_ = true;
            retired.swap(delivered_);
            if (queue_.Capacity() > kKeptSlots) slots.Swap(queue_);
            return false;
        }
    }
}

std::unique_ptr<IRenewal> CAlarmFunMdl::BeginRenewal(CDevice& device) {
    std::vector<std::weak_ptr<AlarmSubscription>> renewed;
    for (const auto& subscription : subscriptions_.AllOf(device)) {
        subscription->Unroute();
        renewed.push_back(subscription);
    }
    if (renewed.empty()) return nullptr;
    return std::make_unique<EventRenewal>(*this, device, std::move(renewed));
}

int CAlarmFunMdl::ReleaseDevice(CDevice& device) {
    EndSubscriptions(subscriptions_.TakeAllOf(device));
    std::vector<AlarmEventItem> dropped;  // freed outside the lock
    std::scoped_lock lock(queueMutex_);
    dropped.reserve(queue_.Size());
    // Each event that stays goes round to the back, into the slot that it has just left.
    for (size_t left = queue_.Size(); left > 0; --left) {
        AlarmEventItem event = std::move(queue_.Front());
        queue_.PopFront();
        if (event.login == device.Handle()) {
            queuedBytes_ -= event.record.Weight();
            dropped.push_back(std::move(event));
        } else {
            queue_.PushBack(std::move(event));
        }
    }
    queued_ = queue_.Size();
    return VK_OK;
}

int CAlarmFunMdl::Stop() {
    EndSubscriptions(subscriptions_.TakeAll());
    // The event thread has stopped, and the devices are gone.
    RingQueue<AlarmEventItem> dropped;
    std::vector<EventRecord> retired;
    std::scoped_lock lock(queueMutex_);
    dropped.Swap(queue_);
    retired.swap(delivered_);
    queued_ = 0;
    queuedBytes_ = 0;
    return VK_OK;
}

}  // namespace VELKOR
