/*
 * Checks that closing a gate waits for a pass held by another thread, yet returns while the
 * closing thread still holds one of its own.
 */
#include "foundation/Gate.h"

#include <atomic>

#include <gtest/gtest.h>

#include "support/Wait.h"

namespace VELKOR {
namespace {

TEST(Gate, ClosingWaitsForOtherThreadsButNotForItself) {
    Gate gate;
    std::atomic<bool> entered = false;
    std::atomic<bool> finished = false;
    std::jthread visitor([&] {
        const auto pass = gate.Enter();
        entered = true;
        EXPECT_TRUE(velkor_test::WaitUntil([&] { return !gate.Enter(); }));
        // Set while pass is still held, so a Close that returned too early could find it false.
        finished = true;
    });
    ASSERT_TRUE(velkor_test::WaitUntil([&] { return entered.load(); }));

    const auto own = gate.Enter();
    gate.Close();
    EXPECT_TRUE(finished);
}

}  // namespace
}  // namespace VELKOR
