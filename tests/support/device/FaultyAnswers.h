#pragma once

#include <json/json.h>

// The faulty forms in which a device might give a realistic answer.
namespace velkor_test {

// Every value of another JSON type than it has: arrays become objects, objects arrays, texts numbers, and
// numbers and booleans texts. Keys stay.
Json::Value WronglyTyped(const Json::Value& params);

// Every array `factor` times as long, by repeating it, and every text longer than any field of the library.
Json::Value Oversized(const Json::Value& params, int factor = 40);

}  // namespace velkor_test
