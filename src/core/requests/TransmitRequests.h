// The host's own requests, passed through as it wrote them, and the device's self-test.
#pragma once

#include <velkor/session.h>

#include "core/Request.h"

namespace VELKOR {

// Has no method name of its own, which is why it is never sealed. The reply, JSON and binary tail one after
// the other, goes into the host's buffer.
class CReqTransmit : public IPDU {
public:
    CReqTransmit(std::string_view json, TransmitOutParam& out) : IPDU(""), json_(json), out_(out) {}

    std::optional<std::string> Encode() const override;
    int Decode(std::string_view json) override { return DecodeWithAttachment(json, {}); }
    int DecodeWithAttachment(std::string_view json, Bytes tail) override;

private:
    std::string_view json_;
    TransmitOutParam& out_;
};

class CReqAccessAppHelperDevSeflTest : public JsonReqRes {
public:
    explicit CReqAccessAppHelperDevSeflTest(int32_t item) : JsonReqRes("AccessAppHelper.devSelfTest") {
        SetParams(OneParam("selfTestItem", item));
    }

    int32_t Outcome() const { return static_cast<int32_t>(GetResult()["selfTestResult"].AsUInt()); }
};

}  // namespace VELKOR
