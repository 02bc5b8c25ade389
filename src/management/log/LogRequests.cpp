#include "management/log/LogRequests.h"

#include "foundation/JsonFields.h"
#include "foundation/NetTime.h"
#include "foundation/Text.h"
#include "foundation/Versioned.h"

namespace VELKOR {
namespace {

Json::Value ConditionParams(const LogQueryCondition& condition) {
    Json::Value params;
    Json::Value& found = params["condition"];
    found["StartTime"] = NetTimeToText(condition.startTime);
    found["EndTime"] = NetTimeToText(condition.endTime);
    found["Translate"] = true;
    if (condition.startNo > 0) found["StartNo"] = condition.startNo;
    // The type goes as the host wrote it.
    if (const std::string_view type = FieldText(condition.type); !EqualsIgnoreCase(type, "All"))
        found["Types"].append(std::string(type));
    return params;
}

}  // namespace

Json::Value TokenParams(uint32_t token) { return OneParam("token", token); }

void ReadLogCaps(JsonView params, LogCaps& caps) {
    const JsonView found = params["caps"];
    Read(found["MaxSize"], caps.maxSize);
    Read(found["MaxPageSize"], caps.maxPageSize);
    ReadFlag(found["SupportStartNo"], caps.supportStartNo);
    ReadFlag(found["SupportTypeFilter"], caps.supportTypeFilter);
    ReadFlag(found["SupportTimeFilter"], caps.supportTimeFilter);
}

void ReadLogCount(JsonView params, int32_t& count) { Read(params["count"], count); }

CReqQueryLogStart::CReqQueryLogStart(const LogQueryCondition& condition)
    : PlainRequest<"log.startFind">(ConditionParams(condition)) {}

int CReqQueryLogStart::ReadReply(JsonView params) {
    token_ = params["token"].AsUInt();
    return VK_OK;
}

CReqQueryLog::CReqQueryLog(uint32_t token, int32_t count)
    : PlainRequest<"log.doFind">([&] {
          Json::Value params = TokenParams(token);
          params["count"] = count;
          return params;
      }()),
      count_(count) {}

int CReqQueryLog::ReadReply(JsonView params) {
    items_.clear();
    const auto readItem = [](JsonView element, LogItem& item) {
        TextToNetTime(element["Time"].AsText(), item.time);
        Read(element["User"], item.user);
        Read(element["Type"], item.type);
        // Only the start of the text fits, and a character of the host's takes up to four bytes of UTF-8.
        constexpr size_t kShown = 4 * sizeof item.detail.detail;
        Utf8ToAnsi(WriteStyledJson(element["Detail"], kShown), item.detail.detail);
    };
    ReadRecords(params["items"], count_, items_, readItem,
                [](JsonView element) { return !element.IsNull(); });
    return VK_OK;
}

}  // namespace VELKOR
