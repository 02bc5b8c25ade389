// Requests: objects that write themselves as JSON-RPC and read their own reply. They live on the stack of
// the operation that sends them (Transaction.h). Pick the least that does the job:
//
//     using CReqCloseDoor = PlainRequest<"accessControl.closeDoor">;       // only success matters
//     using CReqGetInSlots = Query<"alarm.getInSlots", int, ReadInputs>;   // a function reads the reply
//     class CReqDoFind : public DeviceRequest { ... };                     // reading needs state
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <velkor/errors.h>

#include "foundation/Bytes.h"
#include "foundation/Json.h"
#include "foundation/Versioned.h"

namespace VELKOR {

struct RequestHead {
    uint32_t session = 0;
    uint32_t id = 0;
    uint32_t object = 0;  // the device object that the method acts on; 0 for none
};

class IPDU {
public:
    explicit IPDU(std::string_view method) : method_(method) {}
    virtual ~IPDU() = default;
    IPDU(const IPDU&) = delete;
    IPDU& operator=(const IPDU&) = delete;

    const std::string& Method() const { return method_; }
    // Sends the same request under a sibling's name.
    void SetMethod(std::string_view method) { method_ = method; }

    const RequestHead& Head() const { return head_; }
    void SetHead(const RequestHead& head) { head_ = head; }
    void SetObject(uint32_t object) { head_.object = object; }
    // The id under which the request will next be sent, for a caller that must know it beforehand.
    uint32_t ReserveId();
    // Completes the head with the session and a fresh (or the reserved) id. Sending does this.
    void Stamp(uint32_t session);

    // Nothing when the request cannot be built.
    virtual std::optional<std::string> Encode() const;
    // VK_ERROR_BAD_REPLY for a text that does not parse, else what the hook gives.
    virtual int Decode(std::string_view json);
    virtual int DecodeWithAttachment(std::string_view json, Bytes tail);

protected:
    // Adds what the request carries, as a rule "params", to the envelope. False: nothing is sent.
    // The envelope has an "object" only when it is not 0, unless this writes one.
    virtual bool FillParams(Json::Value& /*root*/) const { return true; }
    // As Decode, into a document that the request keeps: one that reads its reply after the exchange holds
    // views into it, rather than a copy of what may be a long list.
    int DecodeInto(std::string_view json, Json::Value& kept);
    // Both give VK_ERROR_BAD_REPLY unless "result" is true.
    virtual int OnReply(JsonView root);
    virtual int OnAttachment(JsonView root, Bytes tail);

private:
    std::string method_;
    RequestHead head_;
    uint32_t reservedId_ = 0;
};

// Any method, with params in and out as JSON. A refusal is VK_ERROR_BAD_REPLY; GetError has the reason.
class JsonReqRes : public IPDU {
public:
    using IPDU::IPDU;

    void SetParams(Json::Value params) { params_ = std::move(params); }
    // The reply's "params", also of a refusal.
    JsonView GetResult() const { return result_; }
    int GetError() const { return error_; }

    int Decode(std::string_view json) override;

protected:
    bool FillParams(Json::Value& root) const override;
    int OnReply(JsonView root) override;

private:
    Json::Value params_;
    Json::Value reply_;  // the whole reply, which result_ views
    JsonView result_;
    int error_ = VK_OK;
};

// The usual request: its params are known when it is made, and a refusal is VK_ERROR_FAILED.
class DeviceRequest : public IPDU {
public:
    // Sends no "params" member at all.
    explicit DeviceRequest(std::string_view method) : IPDU(method) {}
    // A null value is sent as "params": null.
    DeviceRequest(std::string_view method, Json::Value params) : IPDU(method), params_(std::move(params)) {}

protected:
    // Reads the "params" of a reply whose "result" is true.
    virtual int ReadReply(JsonView /*params*/) { return VK_OK; }

    bool FillParams(Json::Value& root) const override;
    int OnReply(JsonView root) override;

private:
    std::optional<Json::Value> params_;
};

// Params with a single member: CReqAccessInstance(OneParam("channel", 3)).
Json::Value OneParam(const char* name, Json::Value value);

// A string literal as a template argument.
template <size_t N>
struct MethodName {
    constexpr MethodName(const char (&name)[N]) { std::copy_n(name, N, text); }  // NOLINT(*-explicit-*)
    char text[N];
};

// Fixes the method of a request class that takes it as its first argument.
template <MethodName Name, class Base>
class NamedRequest : public Base {
public:
    static constexpr std::string_view kMethod = Name.text;

    NamedRequest() : Base(kMethod) {}
    explicit NamedRequest(Json::Value params) : Base(kMethod, std::move(params)) {}
};

template <MethodName Name>
using PlainRequest = NamedRequest<Name, DeviceRequest>;

// Zero, with its sizes set if it is versioned.
template <class T>
T EmptyRecord() {
    if constexpr (Versioned<T>) {
        return MakeVersioned<T>();
    } else {
        return T{};
    }
}

// A request whose reply `ReadResult(params, result)` turns into a T, which starts out as an EmptyRecord.
template <MethodName Name, class T, void (*ReadResult)(JsonView, T&)>
class Query : public PlainRequest<Name> {
public:
    using PlainRequest<Name>::PlainRequest;

    T& Result() { return result_; }

private:
    int ReadReply(JsonView params) override {
        ReadResult(params, result_);
        return VK_OK;
    }

    T result_ = EmptyRecord<T>();
};

// A limit for a list that is needed whole, such as the methods that a device offers. Its records must be of
// about the size of their elements.
inline constexpr int64_t kWholeList = INT64_MAX;

struct EveryElement {
    bool operator()(JsonView) const { return true; }
};

// Appends a record for each element of the array, which starts out as an EmptyRecord and which
// read(element, record) fills, but no more than `limit` records. A device may send any number of elements,
// and one of two bytes may fill a record of many kilobytes, so no more are made than the host has room for.
// Elements that `wanted` refuses are passed over and do not count.
template <class Record, class Reader, class Filter = EveryElement>
void ReadRecords(JsonView array, int64_t limit, std::vector<Record>& records, Reader read,
                 Filter wanted = {}) {
    const JsonView elements = array.AsArray();
    const auto room = static_cast<size_t>(std::max<int64_t>(limit, 0));
    records.reserve(records.size() + std::min(room, static_cast<size_t>(elements.Size())));
    for (const JsonView element : elements) {
        if (records.size() >= room) return;
        if (wanted(element)) read(element, records.emplace_back(EmptyRecord<Record>()));
    }
}

// Reads a text of a list as the device sends it, for ReadRecords.
inline void ReadName(JsonView element, std::string& name) { name = element.AsString(); }

// A request whose reply holds a list, of which ReadList(params, limit, records) keeps no more than `limit`
// records: as a rule, as many as the host has room for.
template <MethodName Name, class Record, void (*ReadList)(JsonView, int64_t limit, std::vector<Record>&)>
class ListQuery : public PlainRequest<Name> {
public:
    explicit ListQuery(int64_t limit) : limit_(limit) {}
    ListQuery(Json::Value params, int64_t limit) : PlainRequest<Name>(std::move(params)), limit_(limit) {}

    std::vector<Record>& Result() { return records_; }

private:
    int ReadReply(JsonView params) override {
        records_.clear();
        ReadList(params, limit_, records_);
        return VK_OK;
    }

    const int64_t limit_;
    std::vector<Record> records_;
};

}  // namespace VELKOR
