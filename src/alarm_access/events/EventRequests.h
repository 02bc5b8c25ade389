// The requests of a device's event-manager object, which subscriptions are made of.
#pragma once

#include <string>
#include <string_view>

#include <velkor/events.h>

#include "core/DeviceObject.h"
#include "core/Request.h"

namespace VELKOR {

using CReqEventInstance = InstanceRequest<"eventManager.factory.instance">;
using CReqEventDestroy = PlainRequest<"eventManager.destroy">;
// The same pair, for an object made for one question rather than for a subscription.
using CReqEventManagerInstance = CReqEventInstance;
using CReqEventManagerDestroy = CReqEventDestroy;

// Subscribes the object to some codes. It cannot be built when the list holds no code.
class CReqEventAttach : public DeviceRequest {
public:
    // With a `proc` of 0, neither it nor `object` is sent.
    explicit CReqEventAttach(std::string_view codes, int32_t proc = 0, uint32_t object = 0);

    // The subscription id of the reply; 0 when it gave none.
    uint32_t Sid() const { return sid_; }

private:
    bool FillParams(Json::Value& root) const override;
    int ReadReply(JsonView params) override;

    std::string codes_;
    int32_t proc_;
    uint32_t object_;
    uint32_t sid_ = 0;
};

// Ends a subscription on the object, which it always names, also when that is 0.
class CReqEventDetach : public DeviceRequest {
public:
    // `procObject` goes with `proc` only in the params of the attach's form.
    CReqEventDetach(std::string_view codes, uint32_t sid, uint32_t object, int32_t proc = 0,
                    uint32_t procObject = 0);

    // The params in the form of the attach: "proc" and its object beside the SID and the codes. The detach
    // itself goes out as FillParams writes it. False when the list holds no code.
    bool FillAttachFormParams(Json::Value& params) const;

private:
    bool FillParams(Json::Value& root) const override;

    std::string codes_;
    uint32_t sid_;
    uint32_t object_;
    int32_t proc_;
    uint32_t procObject_;
};

void ReadEventManagerCaps(JsonView params, EventManagerCaps& caps);
using CReqEventManagerCaps = Query<"eventManager.getCaps", EventManagerCaps, ReadEventManagerCaps>;

// The codes of "A && B" as they are sent; false when there is none.
bool SplitEventCodes(std::string_view codes, Json::Value& array);

// The capabilities of an event-manager object made for the question.
int GetEventManagerCaps(CDevice& device, EventManagerCaps* host, int waitMs);

}  // namespace VELKOR
