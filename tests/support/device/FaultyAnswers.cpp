/*
 * Derives faulty variants of a realistic JSON answer, for tests of how a reader copes with them.
 * Both functions walk the value by its type and build a new one, leaving the original as it was.
 */
#include "support/device/FaultyAnswers.h"

#include <string>

namespace velkor_test {

Json::Value WronglyTyped(const Json::Value& params) {
    switch (params.type()) {
        case Json::objectValue: {
            // The members stay, so that a reader finds them where it looks, but each of another type.
            Json::Value object(Json::objectValue);
            for (const std::string& name : params.getMemberNames()) object[name] = WronglyTyped(params[name]);
            return object;
        }
        case Json::arrayValue: {
            Json::Value object(Json::objectValue);
            // The position becomes the key: [5, 6] turns into {"0": 5, "1": 6}.
            for (Json::ArrayIndex i = 0; i < params.size(); ++i) object[std::to_string(i)] = params[i];
            return object;
        }
        case Json::stringValue: return 7;
        // Null becomes an empty array, since it has no content to convert.
        case Json::nullValue: return Json::Value(Json::arrayValue);
        default: return "seven";
    }
}

Json::Value Oversized(const Json::Value& params, int factor) {
    switch (params.type()) {
        case Json::objectValue: {
            Json::Value object(Json::objectValue);
            for (const std::string& name : params.getMemberNames())
                object[name] = Oversized(params[name], factor);
            return object;
        }
        case Json::arrayValue: {
            Json::Value array(Json::arrayValue);
            for (int copy = 0; copy < factor; ++copy) {
                // Nested arrays grow at each level: with a factor of 40, two inner arrays of three
                // elements become 80 arrays of 120.
                for (const Json::Value& element : params) array.append(Oversized(element, factor));
            }
            // Repeating an empty array gives nothing to overflow with.
            if (params.empty()) {
                // Filled with `true` instead, 320 times for the default factor.
                for (int i = 0; i < factor * 8; ++i) array.append(true);
            }
            return array;
        }
        // The original text stays as the prefix, and the added 600 characters make even an empty
        // text long. Numbers, booleans and null pass through below unchanged.
        case Json::stringValue: return params.asString() + std::string(600, 'x');
        default: return params;
    }
}

}  // namespace velkor_test
