#pragma once

#include <velkor/config.h>

#include "core/Request.h"

namespace VELKOR {

// Gets or sets one configuration. A negative channel is not sent.
class CReqConfig : public DeviceRequest {
public:
    enum SaveOption : uint32_t { kDelaySave = 1, kWithoutLog = 2 };

    // A get. The table is for the caller to take from the reply's text.
    CReqConfig(std::string_view name, int32_t channel);
    // A set. It cannot be built unless `table` is JSON.
    CReqConfig(std::string_view name, int32_t channel, std::string_view table, uint32_t saveOptions = 0);

    // From a set's reply.
    ConfigOptionFlags OptionFlags() const { return optionFlags_; }

private:
    bool FillParams(Json::Value& root) const override;
    int ReadReply(JsonView params) override;

    std::string name_;
    int32_t channel_;
    std::optional<std::string> table_;
    uint32_t saveOptions_ = 0;
    ConfigOptionFlags optionFlags_ = 0;
};

}  // namespace VELKOR
