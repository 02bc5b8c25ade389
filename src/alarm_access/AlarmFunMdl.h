#pragma once

#include <atomic>
#include <mutex>
#include <vector>

#include <velkor/alarm.h>
#include <velkor/event_log.h>
#include <velkor/events.h>

#include "alarm_access/events/EventRecord.h"
#include "core/FunMdl.h"
#include "core/HandleTable.h"
#include "core/Operate.h"
#include "foundation/RingQueue.h"

namespace VELKOR {

class AlarmSubscription;

// Events and alarm panels.
// An operation that needs no state of the module is static.
class CAlarmFunMdl final : public IFunMdl, public IEventSource {
public:
    // What the events that wait for the host's callback may take, with their details. A device may push as
    // fast as its link goes, and a push of 10 KB may hold three hundred events of 3 KB each, so a push that
    // finds the queue this full is dropped, with a warning, rather than let a host that falls behind run out
    // of memory.
    static constexpr size_t kMaxQueuedEventBytes = size_t{64} << 20;

    explicit CAlarmFunMdl(CManager& manager);

    int Stop() override;
    // Ends the device's subscriptions and drops its events that the host has not had yet.
    int ReleaseDevice(CDevice& device) override;

    // Events.
    HandleOrError Subscribe(CDevice& device, const EventSubscribeParam* in, int waitMs);
    // VK_ERROR_INVALID_HANDLE for a subscription that is not open.
    int StopSubscribe(VK_HANDLE handle);
    void DispatchOneEvent() override;
    std::unique_ptr<IRenewal> BeginRenewal(CDevice& device) override;

    // The receiver of a subscription's pushes, on a network thread.
    PushHandler PushHandlerFor(const std::shared_ptr<AlarmSubscription>& subscription);
    // One packet of a push that may span several, on the network thread of the subscription's link. The push
    // is handled as above once its last packet is in.
    void OnEventNotify(AlarmSubscription& subscription, const Packet& packet);

    // Alarm panels: capabilities, state and arming. Each works on a device object that it makes for the call
    // and destroys afterwards; a host's structure is written only after a success, except where it says.
    // The capabilities fail with VK_ERROR_UNSUPPORTED when the device does not list the method.
    static int GetAccessControlCaps(CDevice& device, AccessControlManagerCaps* host, int waitMs);
    static int GetAlarmCaps(CDevice& device, AlarmCaps* host, int waitMs);
    static int GetExAlarmBoxCaps(CDevice& device, ExAlarmBoxCaps* host, int32_t box, int waitMs);
    static int GetExAlarmCaps(CDevice& device, ExAlarmCaps* host, int waitMs);

    // The host's arrays are written while the reply is read, also when the call then fails.
    static int GetChannelsState(CDevice& device, AlarmChannelsState* host, int waitMs);
    static int GetExAlarmChannels(CDevice& device, ExAlarmChannels* host, int waitMs);
    static int GetBypassMode(CDevice& device, BypassModeQuery* host, int waitMs);
    static int GetCommPortDeviceCount(CDevice& device, CommPortDeviceCount* host, int waitMs);
    static int GetActivateDefenceArea(CDevice& device, ActivatedDefenceAreas* host, int waitMs);
    static int GetSubSystemActiveStatus(CDevice& device, AlarmSubSystemActive* host, int waitMs);
    static int GetSubSystemState(CDevice& device, AlarmSubSystemStates* host, int waitMs);
    static int GetFaultState(CDevice& device, const AlarmFaultQuery* in, AlarmFaultState* out, int waitMs);
    static int GetDefenceState(CDevice& device, const DefenceChannelList* in, DefenceStateList* out,
                               int waitMs);

    static int StartAlarmBell(CDevice& device, const AlarmBellParam* in, int waitMs);
    static int StopAlarmBell(CDevice& device, const AlarmBellParam* in, int waitMs);
    static int SetAlarmOut(CDevice& device, const AlarmOutParam* in, int waitMs);
    static int SetSilentAlarm(CDevice& device, int waitMs);
    static int SetSubSystemActive(CDevice& device, const AlarmSubSystemActive* in, int waitMs);
    // The password commands fail with VK_ERROR_FAILED, sending nothing, when the login's password scheme is
    // not known.
    static int SetArmMode(CDevice& device, const ArmModeRequest* in, int waitMs);
    // Writes `out` whatever the outcome: its detail names what kept the panel from being armed.
    static int SetArmModeEx(CDevice& device, const ArmModeExRequest* in, ControlDeviceResult* out,
                            int waitMs);
    static int SetBypassMode(CDevice& device, const BypassModeRequest* in, int waitMs);

    // The event log. Writes the event's alarm type and size into `out` whatever the outcome.
    static int GetEventLog(CDevice& device, const EventLogQuery* in, EventLogResult* out, int waitMs);
    static int TriggerAutoInspection(CDevice& device, int waitMs);

private:
    struct AlarmEventItem {
        VK_HANDLE login;
        SubscribeEventCallback callback;
        void* user;
        EventRecord record;
    };

    void OnEventPush(const AlarmSubscription& subscription, const Push& push);
    // Queues the events that the subscription asked for. True when the event thread is to be told.
    bool Enqueue(const AlarmSubscription& subscription, std::vector<EventRecord>& events);
    // On the event thread: whether an event is waiting, or arrives in a moment.
    bool AwaitNextEvent();
    // On the event thread, once the host's callback has returned: the record goes back to be freed by a
    // network thread, which made it. True when more events wait.
    bool Retire(EventRecord& record);
    void EndSubscriptions(std::span<const std::shared_ptr<AlarmSubscription>> subscriptions);

    HandleTable<AlarmSubscription> subscriptions_;

    std::mutex queueMutex_;  // guards queue_ and eventThreadIdle_, and is held to change queued_
    RingQueue<AlarmEventItem> queue_;
    std::atomic<size_t> queued_ = 0;  // the size of queue_, to watch without the lock
    size_t queuedBytes_ = 0;          // what the records in queue_ hold, guarded by queueMutex_
    // Until the event thread is told of the next event. It is not while it delivers one or looks out for the
    // next, and comes back for the queue by itself then.
    bool eventThreadIdle_ = true;
    // Records that the host has had. A network thread frees them in batches as it queues more: freed on the
    // event thread, the memory of each would go back to the network thread's heap under that heap's lock,
    // once per event, while the network thread allocates from it for the next push. Whatever is left when
    // the event thread runs out of events it frees itself.
    std::vector<EventRecord> delivered_;
};

}  // namespace VELKOR
