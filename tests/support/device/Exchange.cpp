/*
 * Builds the JSON of pushes and answers, and records in a Reply how an answer is to be sent. The
 * static makers choose the content; the chained methods then set flags, sizes and pushes, and send
 * nothing themselves. The device reads those private fields as a friend.
 */
#include "support/device/Exchange.h"

#include <ostream>
#include <utility>

namespace velkor_test {
namespace {

// Null parameters leave "params" out altogether, which a reader can tell from a null member.
Json::Value ObjectWithParams(JsonText params) {
    Json::Value body(Json::objectValue);
    if (!params.isNull()) body["params"] = std::move(params);
    return body;
}

}  // namespace

std::string Describe(const LedgerEntry& entry) {
    return entry.component + " " + entry.kind + " " + std::to_string(entry.key) + " of session " +
           std::to_string(entry.session);
}

void PrintTo(const LedgerEntry& entry, std::ostream* out) { *out << Describe(entry); }

WireMessage SidPush(const std::string& method, uint32_t sid, JsonText params, std::string binary) {
    Json::Value body = ObjectWithParams(std::move(params));
    body["method"] = method;
    // Creates "params" if it was left out, so a push by SID has that member even when the caller
    // gives none. CallbackPush puts its number beside "params" instead.
    body["params"]["SID"] = sid;
    return {ToJsonText(body), std::move(binary)};
}

WireMessage CallbackPush(const std::string& method, uint32_t callback, JsonText params, std::string binary) {
    Json::Value body = ObjectWithParams(std::move(params));
    body["method"] = method;
    body["callback"] = callback;
    return {ToJsonText(body), std::move(binary)};
}

Reply Reply::Success(JsonText params) {
    Json::Value body = ObjectWithParams(std::move(params));
    body["result"] = true;
    return Body(std::move(body));
}

Reply Reply::Refusal(uint32_t code, JsonText params) {
    Json::Value body = ObjectWithParams(std::move(params));
    body["result"] = false;
    // The code goes out as a signed number, so one with the top bit set becomes negative:
    // 0xFFFFFFFF is written as -1.
    body["error"]["code"] = static_cast<int32_t>(code);
    return Body(std::move(body));
}

Reply Reply::Result(Json::Value result) {
    Json::Value body;
    body["result"] = std::move(result);
    return Body(std::move(body));
}

Reply Reply::Body(JsonText body) {
    Reply reply;
    reply.body_ = std::move(body);
    return reply;
}

Reply Reply::Text(std::string text) {
    Reply reply;
    reply.text_ = std::move(text);
    return reply;
}

// Neither `body_` nor `text_` is set, and that is what marks a reply without an answer.
Reply Reply::Silence() { return {}; }

// ThenReset returns a reference to the temporary, which is copied into the return value before the
// temporary ends.
Reply Reply::Reset() { return Silence().ThenReset(); }

// Like the methods below, returns the object itself for chaining. A chain that starts from a
// temporary must be copied or moved out within the same statement, not kept by reference.
Reply& Reply::WithBinary(std::string binary) {
    binary_ = std::move(binary);
    return *this;
}

Reply& Reply::InChunksOf(size_t bytes) {
    chunkSize_ = bytes;
    return *this;
}

Reply& Reply::InWritesOf(size_t bytes) {
    writeSize_ = bytes;
    return *this;
}

Reply& Reply::Held() {
    held_ = true;
    return *this;
}

Reply& Reply::After(std::chrono::milliseconds delay) {
    delay_ = delay;
    return *this;
}

Reply& Reply::FollowedBy(WireMessage push) {
    // Repeated calls add up in order, whereas a second call of the other setters replaces the
    // first value.
    pushes_.push_back(std::move(push));
    return *this;
}

Reply& Reply::Unsealed() {
    unsealed_ = true;
    return *this;
}

Reply& Reply::Tampered(Tamperer tamperer) {
    tamperer_ = std::move(tamperer);
    return *this;
}

Reply& Reply::ThenReset() {
    reset_ = true;
    return *this;
}

}  // namespace velkor_test
