#include "alarm_access/events/AlarmSubscription.h"

#include "alarm_access/events/EventRequests.h"
#include "core/Device.h"
#include "core/Transaction.h"
#include "foundation/JsonFields.h"
#include "foundation/Text.h"

namespace VELKOR {

AlarmSubscription::AlarmSubscription(CDevice& device, const EventSubscribeParam& param)
    : device_(device.shared_from_this()),
      callback_(param.callback),
      user_(param.user),
      codes_(FieldText(param.codes.codes)),
      wantsAll_(EqualsIgnoreCase(codes_, "All")) {}

bool AlarmSubscription::Wants(std::string_view code) const {
    return wantsAll_ || codes_.find(code) != std::string::npos;
}

bool AlarmSubscription::Route(uint32_t object, uint32_t sid, Subscriber route) {
    std::unique_lock lock(mutex_);
    if (IsOver()) {
        lock.unlock();
        return false;
    }
    object_ = object;
    sid_ = sid;
    std::swap(route_, route);
    lock.unlock();
    return true;  // the route replaced is closed here, outside the lock
}

void AlarmSubscription::Unroute() {
    Subscriber old;
    {
        std::scoped_lock lock(mutex_);
        sid_ = 0;
        object_ = 0;
        std::swap(old, route_);
    }
    old.Close();
    // A push that the lost link cut short is not finished by the packets of the next session.
    assembler_.Reset();
}

int AlarmSubscription::Detach() {
    uint32_t object = 0;
    uint32_t sid = 0;
    {
        std::scoped_lock lock(mutex_);
        detached_ = true;
        object = object_;
        sid = sid_;
    }
    if (object == 0 && sid == 0) return VK_OK;
    CReqEventDetach detach(codes_, sid, object);
    if (const int error = SendRequestSync(*device_, detach, kDefaultWait)) return error;
    CReqEventDestroy destroy;
    destroy.SetObject(object);
    return SendRequestSync(*device_, destroy, kDefaultWait);
}

void AlarmSubscription::Close() {
    closed_ = true;
    Subscriber route;
    {
        std::scoped_lock lock(mutex_);
        std::swap(route, route_);
    }
    route.Close();
}

}  // namespace VELKOR
