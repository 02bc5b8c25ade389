#include "core/Transaction.h"
#include "foundation/JsonFields.h"
#include "management/config/ConfigFunMdl.h"

namespace VELKOR {
namespace {

using CReqSetQRCodeDecodeInfo = NamedRequest<"accessControlManager.setQRCodeDecodeInfo", JsonReqRes>;

}  // namespace

int CConfigFunMdl::SetQRCodeDecodeInfo(CDevice& device, const QRCodeDecodeInfo* in, int waitMs) {
    if (!in) return VK_ERROR_INVALID_PARAM;
    Json::Value params;
    params["cipher"] = in->cipher == VK_QR_CIPHER_AES_256 ? "AES-256" : "";
    Write(params["key"], in->key);

    CReqSetQRCodeDecodeInfo request;
    request.SetParams(std::move(params));
    return SendRequestSync(device, request, waitMs);
}

}  // namespace VELKOR
