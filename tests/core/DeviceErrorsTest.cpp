#include "core/DeviceErrors.h"

#include <gtest/gtest.h>
#include <velkor/errors.h>

namespace velkor_test {
namespace {

TEST(DeviceErrors, MapsEveryRefusalToAFailure) {
    const struct {
        const char* reply;
        int error;
    } cases[] = {
        {R"({"result": false, "error": {"code": 268894209}})", VK_ERROR_CODE(0x400)},
        // The first, the inside and the last code of runs.
        {R"({"error": {"code": 288686081}})", VK_ERROR_CODE(0x404)},
        {R"({"error": {"code": 288686083}})", VK_ERROR_CODE(0x406)},
        {R"({"error": {"code": 288686101}})", VK_ERROR_CODE(0x523)},
        {R"({"error": {"code": 288686102}})", VK_ERROR_CODE(0x524)},
        {R"({"error": {"code": 288686080}})", VK_ERROR_FAILED},
        // Codes with the top bit set come signed from some devices and unsigned from others.
        {R"({"error": {"code": 4026990594}})", VK_ERROR_UNSUPPORTED},
        {R"({"error": {"code": -267976702}})", VK_ERROR_UNSUPPORTED},
        {R"({"error": {"code": 4027056127}})", VK_ERROR_CODE(0x43D)},
        // A refusal without a known reason is still one.
        {R"({"error": {"code": 0}})", VK_ERROR_BAD_REPLY},
        {R"({"error": {"code": 1}})", VK_ERROR_BAD_REPLY},
        {R"({"error": {}})", VK_ERROR_BAD_REPLY},
        {R"({"result": false})", VK_ERROR_BAD_REPLY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        // As the link reads a reply.
        Json::Value reply;
        ASSERT_TRUE(VELKOR::ParseJson(c.reply, reply));
        EXPECT_EQ(VELKOR::MapResponseErrorCode(reply), c.error);
    }
}

}  // namespace
}  // namespace velkor_test
