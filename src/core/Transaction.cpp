#include "core/Transaction.h"

#include "core/Device.h"
#include "core/PendingRequest.h"
#include "core/SealedExchange.h"
#include "foundation/Log.h"

namespace VELKOR {
namespace {

// Sends the request as it is, and gives what read(reply) gives.
template <class Reader>
int Exchange(CDevice& device, IPDU& request, int waitMs, Bytes tail, Reader read) {
    PendingRequest pending(device, request, tail);
    if (const int error = pending.Wait(device.Settings().WaitOrDefault(waitMs))) return error;
    return read(pending.Reply());
}

bool ShouldSeal(CDevice& device, const IPDU& request, int waitMs) {
    return IsEncryptedMethod(request.Method()) && IsMethodSupported(device, kMultiSecMethod, waitMs);
}

int ExchangeSealed(CDevice& device, IPDU& request, int waitMs, Bytes tail, Envelope envelope) {
    request.Stamp(device.Session());
    const auto json = request.Encode();
    if (!json) return VK_ERROR_FAILED;

    SealedExchange sealed;
    const auto sealedJson = sealed.EncryptRequest(device, request.Head(), *json, envelope);
    if (!sealedJson) {
        LOG_ERROR("Encrypt data error");
        return VK_ERROR_ENCRYPT;
    }
    PendingRequest pending(device, request.Head().id, {*sealedJson, tail});
    if (const int error = pending.Wait(device.Settings().WaitOrDefault(waitMs))) return error;
    return sealed.DecryptReply(pending.Reply(), request);
}

}  // namespace

int SendRequestSync(CDevice& device, IPDU& request, int waitMs, Bytes tail) {
    if (ShouldSeal(device, request, waitMs))
        return ExchangeSealed(device, request, waitMs, tail, Envelope::kMultiSec);
    return Exchange(device, request, waitMs, tail,
                    [&](const Message& reply) { return request.Decode(reply.json); });
}

int SendRequestSyncWithAttachment(CDevice& device, IPDU& request, int waitMs, Bytes tail, Envelope envelope) {
    if (envelope != Envelope::kNone && ShouldSeal(device, request, waitMs)) {
        return ExchangeSealed(device, request, waitMs, tail, envelope);
    }
    return Exchange(device, request, waitMs, tail, [&](const Message& reply) {
        return request.DecodeWithAttachment(reply.json, reply.tail);
    });
}

int SendRequestSyncCopyReply(CDevice& device, IPDU& request, std::vector<uint8_t>& out, int waitMs,
                             Bytes tail) {
    return Exchange(device, request, waitMs, tail, [&](const Message& reply) -> int {
        if (const int error = request.DecodeWithAttachment(reply.json, reply.tail)) return error;
        out.assign(reply.json.begin(), reply.json.end());
        out.insert(out.end(), reply.tail.begin(), reply.tail.end());
        return VK_OK;
    });
}

int SendRequestSyncCopyBinary(CDevice& device, IPDU& request, std::vector<uint8_t>& replyTail, int waitMs,
                              Bytes tail) {
    return Exchange(device, request, waitMs, tail, [&](const Message& reply) -> int {
        if (const int error = request.Decode(reply.json)) return error;
        replyTail.assign(reply.tail.begin(), reply.tail.end());
        return VK_OK;
    });
}

}  // namespace VELKOR
