#include "core/Request.h"

#include <gtest/gtest.h>

#include "support/device/JsonText.h"

namespace velkor_test {
namespace {

using VELKOR::JsonReqRes;

JsonText Encoded(const VELKOR::IPDU& request) { return request.Encode().value(); }

TEST(Request, WritesTheHeadAsUnsignedAndTheObjectOnlyWhenThereIsOne) {
    JsonReqRes request("demo.get");
    request.SetHead({.session = 0x80000001, .id = 7, .object = 0});
    EXPECT_EQ(Encoded(request),
              R"({"method": "demo.get", "session": 2147483649, "id": 7, "params": null})"_json);

    request.SetObject(5);
    request.SetParams(R"({"channel": 1, "id": 3})"_json);
    EXPECT_EQ(Encoded(request),
              R"({"method": "demo.get", "session": 2147483649, "id": 7, "object": 5,
                  "params": {"channel": 1, "id": 3}})"_json);
}

TEST(Request, ReadsResultLenientlyAndKeepsTheReasonOfARefusal) {
    const struct {
        const char* reply;
        int decoded;
        int error;
    } cases[] = {
        {R"({"result": true, "params": {"a": 1}})", VK_OK, VK_OK},
        {R"({"result": 1})", VK_OK, VK_OK},
        {R"({"result": "yes"})", VK_OK, VK_OK},
        {R"({"params": {}})", VK_ERROR_BAD_REPLY, VK_ERROR_BAD_REPLY},
        {R"({"result": false, "error": {"code": 268894209}})", VK_ERROR_BAD_REPLY, VK_ERROR_CODE(0x400)},
        {R"({"result": false, "error": {"code": 0}})", VK_ERROR_BAD_REPLY, VK_ERROR_BAD_REPLY},
        {"not json", VK_ERROR_BAD_REPLY, VK_OK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        JsonReqRes request("demo.get");
        EXPECT_EQ(request.Decode(c.reply), c.decoded);
        EXPECT_EQ(request.GetError(), c.error);
    }
}

}  // namespace
}  // namespace velkor_test
