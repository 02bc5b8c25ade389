#include <gtest/gtest.h>
#include <velkor/velkor.h>

TEST(Library, ReportsItsVersion) { EXPECT_EQ(VK_GetSDKVersion(), 0x3040000U); }
