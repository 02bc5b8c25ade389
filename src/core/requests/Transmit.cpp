// The host's own requests, and the device's self-test.
#include "core/DeviceFunMdl.h"
#include "core/Transaction.h"
#include "core/requests/TransmitRequests.h"
#include "foundation/Log.h"

namespace VELKOR {

std::optional<std::string> CReqTransmit::Encode() const {
    Json::Value root;
    if (!ParseJson(json_, root)) {
        LOG_ERROR("Failed To Parse Input Json.");
        return std::nullopt;
    }
    Member(root, "session") = Head().session;
    Member(root, "id") = Head().id;
    return WriteJson(root);
}

int CReqTransmit::DecodeWithAttachment(std::string_view json, Bytes tail) {
    const auto length = static_cast<int32_t>(json.size() + tail.size());
    if (length > out_.bufferSize) {
        LOG_ERROR("(nJsonLen + nBinaryLen):%d > nOutBufferSize:%d", length, out_.bufferSize);
        return VK_ERROR_BAD_REPLY;
    }
    std::ranges::copy(AsText(tail), std::ranges::copy(json, out_.buffer).out);
    out_.jsonLength = static_cast<int32_t>(json.size());
    out_.binaryLength = static_cast<int32_t>(tail.size());

    Json::Value root;
    if (!ParseJson(json, root)) {
        LOG_ERROR("Failed to Parse.");
        return VK_ERROR_BAD_REPLY;
    }
    const int status = OnReply(root);
    if (status != VK_OK) LOG_ERROR("result error.");
    return status;
}

int CDeviceFunMdl::TransmitInfo(CDevice& device, const TransmitInParam* hostIn, TransmitOutParam* hostOut,
                                int waitMs) {
    if (!hostIn || !hostOut) return VK_ERROR_INVALID_PARAM;
    const TransmitInParam in = WorkingCopy(*hostIn);
    TransmitOutParam out = WorkingCopy(*hostOut);
    if (!in.json || !out.buffer) {
        LOG_ERROR("Invalid Param. pInJsonBuffer:%p, pOutBuffer:%p", static_cast<const void*>(in.json),
                  static_cast<void*>(out.buffer));
        return VK_ERROR_INVALID_PARAM;
    }
    if (in.jsonLength <= 0 || out.bufferSize <= 0) {
        LOG_ERROR("Invalid Param. nInJsonBufferSize:%d, nOutBufferSize:%d", in.jsonLength, out.bufferSize);
        return VK_ERROR_INVALID_PARAM;
    }
    if (in.binaryLength < 0 || (in.binaryLength > 0 && !in.binary)) return VK_ERROR_INVALID_PARAM;

    CReqTransmit request({in.json, static_cast<size_t>(in.jsonLength)}, out);
    const int status =
        SendRequestSyncWithAttachment(device, request, waitMs, AsBytes(in.binary, in.binaryLength));
    CopyVersioned(out, *hostOut);
    return status;
}

int CDeviceFunMdl::GetDevSelfTest(CDevice& device, const SelfTestInParam* in, SelfTestOutParam* out,
                                  int waitMs) {
    if (!in || !out) {
        LOG_ERROR("Illegal param.device:%p, pInParam:%p, pOutParam:%p", device.Handle(),
                  static_cast<const void*>(in), static_cast<void*>(out));
        return VK_ERROR_INVALID_PARAM;
    }
    CReqAccessAppHelperDevSeflTest request(WorkingCopy(*in).item);
    if (const int error = SendRequestSync(device, request, waitMs)) return error;
    CopyVersioned(SelfTestOutParam{sizeof *out, request.Outcome()}, *out);
    return VK_OK;
}

}  // namespace VELKOR
