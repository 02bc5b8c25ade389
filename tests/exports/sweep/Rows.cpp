/*
 * Builds functions that own their moved-in inputs and teach a SimulatedDevice when called; Both
 * runs first before second, so second's answers come later.
 */
#include "exports/sweep/Rows.h"

namespace velkor_test::sweep {

Teach Answer(Answers answers) {
    return [answers = std::move(answers)](SimulatedDevice& device) {
        for (const auto& [method, params] : answers) device.Answer(method, params);
    };
}

Teach Both(Teach first, Teach second) {
    return [first = std::move(first), second = std::move(second)](SimulatedDevice& device) {
        first(device);
        second(device);
    };
}

}  // namespace velkor_test::sweep
