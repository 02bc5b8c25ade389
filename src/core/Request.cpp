#include "core/Request.h"

#include "core/DeviceErrors.h"
#include "core/Manager.h"

namespace VELKOR {

uint32_t IPDU::ReserveId() {
    if (reservedId_ == 0) reservedId_ = CManager::NextRequestId();
    return reservedId_;
}

void IPDU::Stamp(uint32_t session) {
    head_.session = session;
    head_.id = ReserveId();
    reservedId_ = 0;
}

std::optional<std::string> IPDU::Encode() const {
    Json::Value root(Json::objectValue);
    if (!FillParams(root)) return std::nullopt;
    root["method"] = method_;
    root["session"] = head_.session;
    root["id"] = head_.id;
    if (head_.object != 0) root["object"] = head_.object;
    return WriteJson(root);
}

int IPDU::Decode(std::string_view json) {
    Json::Value root;
    return DecodeInto(json, root);
}

int IPDU::DecodeInto(std::string_view json, Json::Value& kept) {
    kept = Json::Value();
    if (ParseJson(json, kept)) return OnReply(kept);
    kept = Json::Value();
    return VK_ERROR_BAD_REPLY;
}

int IPDU::DecodeWithAttachment(std::string_view json, Bytes tail) {
    Json::Value root;
    return ParseJson(json, root) ? OnAttachment(root, tail) : VK_ERROR_BAD_REPLY;
}

int IPDU::OnReply(JsonView root) { return root["result"].AsBool() ? VK_OK : VK_ERROR_BAD_REPLY; }

int IPDU::OnAttachment(JsonView root, Bytes) { return IPDU::OnReply(root); }

bool JsonReqRes::FillParams(Json::Value& root) const {
    root["params"] = params_;
    return true;
}

int JsonReqRes::Decode(std::string_view json) {
    result_ = JsonView();
    return DecodeInto(json, reply_);
}

int JsonReqRes::OnReply(JsonView root) {
    // The reply is read in place; one that came another way is kept first.
    if (&root.Value() != &reply_) reply_ = root.Value();
    result_ = JsonView(reply_)["params"];
    const int status = IPDU::OnReply(root);
    if (status != VK_OK) error_ = MapResponseErrorCode(root);
    return status;
}

bool DeviceRequest::FillParams(Json::Value& root) const {
    if (params_) root["params"] = *params_;
    return true;
}

int DeviceRequest::OnReply(JsonView root) {
    return root["result"].AsBool() ? ReadReply(root["params"]) : VK_ERROR_FAILED;
}

Json::Value OneParam(const char* name, Json::Value value) {
    Json::Value params;
    params[name] = std::move(value);
    return params;
}

}  // namespace VELKOR
