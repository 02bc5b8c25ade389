#include "core/requests/ControlActions.h"

#include <gtest/gtest.h>

#include "support/device/JsonText.h"

namespace velkor_test {
namespace {

TEST(ControlActions, UnknownActionsAreEmptyOrLeftOut) {
    const struct {
        int32_t action;
        JsonText talk, numbered;
    } cases[] = {
        {0, R"({"action": ""})", {}},
        {1, R"({"action": "Invite"})", R"({"action": 0})"},
        {8, R"({"action": ""})", R"({"action": 7})"},
        {9, R"({"action": ""})", R"({"action": 255})"},
        {10, R"({"action": ""})", {}},
    };
    for (const auto& c : cases) {
        Json::Value talk, numbered;
        VELKOR::TalkControlToJson(talk, c.action);
        VELKOR::ActionToJson(c.action, numbered);
        EXPECT_EQ(talk, c.talk) << c.action;
        EXPECT_EQ(numbered, c.numbered) << c.action;
    }
}

}  // namespace
}  // namespace velkor_test
