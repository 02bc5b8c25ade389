#pragma once

#include <chrono>
#include <functional>

namespace velkor_test {

// Long enough for a loaded machine under a sanitizer; a passing test never waits it out.
inline constexpr std::chrono::seconds kPatience{30};

// Polls `condition` until it holds. False when patience runs out first.
[[nodiscard]] bool WaitUntil(const std::function<bool()>& condition);

}  // namespace velkor_test
