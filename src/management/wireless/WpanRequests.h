// The requests of the device's "LowRateWPAN" object, which manages the paired wireless peripherals.
#pragma once

#include <vector>

#include <velkor/wireless.h>

#include "core/DeviceObject.h"
#include "foundation/Versioned.h"

namespace VELKOR {

using CReqLowRateWPANInstance = InstanceRequest<"LowRateWPAN.factory.instance">;
using CReqLowRateWPANDestroy = PlainRequest<"LowRateWPAN.destroy">;
using CReqLowRateWPANAdd = PlainRequest<"LowRateWPAN.add">;
using CReqLowRateWPANModify = PlainRequest<"LowRateWPAN.modify">;
using CReqLowRateWPANRemove = PlainRequest<"LowRateWPAN.remove">;
using CReqLowRateWPANRemoveAll = PlainRequest<"LowRateWPAN.removeAll">;
using CReqLowRateWPANAttach = PlainRequest<"LowRateWPAN.attach">;
using CReqLowRateWPANDetach = PlainRequest<"LowRateWPAN.detach">;

// The params of the requests that change a peripheral.
Json::Value WpanAddParams(const WpanDevice& device);
Json::Value WpanModifyParams(const WpanDevice& device);
Json::Value WpanRemoveParams(const WpanRemoveParam& remove);

void ReadWpanCodeIdCount(JsonView params, WpanCodeIdCount& count);
using CReqLowRateWPANCodeIDNum = Query<"LowRateWPAN.getCodeIDNum", WpanCodeIdCount, ReadWpanCodeIdCount>;

// A page of a list. The device says how many entries it has, and sends up to that many, of which no more
// are kept than were asked for.
template <MethodName Name, class Record, void (*ReadRecord)(JsonView, Record&)>
class CReqWpanPage : public PlainRequest<Name> {
public:
    explicit CReqWpanPage(const WPANListParam& page)
        : PlainRequest<Name>(Params(page)), wanted_(page.maxCount) {}

    int32_t Received() const { return received_; }
    const std::vector<Record>& Records() const { return records_; }

private:
    static Json::Value Params(const WPANListParam& page) {
        Json::Value params;
        params["startIndex"] = page.startIndex;
        params["num"] = page.maxCount;
        return params;
    }

    int ReadReply(JsonView params) override {
        records_.clear();
        received_ = 0;
        const JsonView list = params["info"];
        if (list.Type() != Json::arrayValue) return VK_OK;
        received_ = list.Size();
        ReadRecords(list, wanted_, records_, ReadRecord);
        return VK_OK;
    }

    const int32_t wanted_;
    int32_t received_ = 0;
    std::vector<Record> records_;
};

void ReadWpanListEntry(JsonView entry, WpanDevice& device);
void ReadWpanSignal(JsonView entry, WpanSignal& signal);

using CReqLowRateWPANCodeIDList = CReqWpanPage<"LowRateWPAN.getCodeIDList", WpanDevice, ReadWpanListEntry>;
using CReqLowRateWPANGetWirelessDevSignal =
    CReqWpanPage<"LowRateWPAN.getWirelessDevSignal", WpanSignal, ReadWpanSignal>;

// The capabilities of the smart-lock modules that the query names.
class CReqLowRateWPANGetCaps : public IPDU {
public:
    static constexpr std::string_view kMethod = "LowRateWPAN.getCaps";

    explicit CReqLowRateWPANGetCaps(const WpanCapsQuery& query) : IPDU(kMethod), query_(query) {}

    const WpanCapsResult& Caps() const { return caps_; }

private:
    bool FillParams(Json::Value& root) const override;
    int OnReply(JsonView root) override;

    const WpanCapsQuery query_;
    WpanCapsResult caps_ = MakeVersioned<WpanCapsResult>();
};

// Reads a "client.notifyLowRateWPAN" push into `device`, which starts out with its size set. VK_ERROR_FAILED
// for any other message.
int ReadWpanPush(JsonView root, WpanDevice& device, int32_t& error);

}  // namespace VELKOR
