#include "management/control/SerSmartLock.h"

#include <new>

#include <velkor/errors.h>

#include "converters/TimeText.h"
#include "foundation/JsonFields.h"
#include "foundation/Log.h"
#include "foundation/crypto/Digests.h"

namespace VELKOR {
namespace {

// A list that the host leaves empty is still named, as null.
template <class T, size_t N, class Writer>
bool WriteCredentials(Json::Value& list, const T (&items)[N], int32_t count, Writer write) {
    if (count < 0) return false;
    list = Json::Value();
    WriteArray(list, FirstOf(items, count), write);
    return true;
}

template <class Lift>
void LiftDetailToJson(const Lift& lift, Json::Value& params) {
    Json::Value& detail = params["detail"];
    Write(detail["RoomNo"], lift.roomNo);
    Write(detail["UserID"], lift.userId);
    Write(detail["CardNo"], lift.cardNo);
    detail["Src"] = lift.source;
}

// A template whose text cannot be had fails the user's params; the log says how large the text would be.
bool WriteFingerprintData(Json::Value& out, const void* data, size_t length) {
    try {
        out = Base64Encode({static_cast<const char*>(data), length});
        return true;
    } catch (const std::bad_alloc&) {
        LOG_ERROR("Failed to new buffer, size:%zu", Base64EncodeLength(length));
        return false;
    }
}

}  // namespace

int SmartLockUserToJson(const SmartLockUser& user, Json::Value& params) {
    params["TaskID"] = user.taskId;
    Write(params["SN"], user.serialNumber);
    Json::Value& credential = params["CredentialInfo"];
    Write(credential["CredentialHolder"], user.holder);
    Write(credential["Name"], user.name);
    DateTimeToJson(credential["ValidDateStart"], user.validFrom);
    DateTimeToJson(credential["ValidDateEnd"], user.validTo);

    Json::Value& methods = params["MethodInfo"];
    const bool cards = WriteCredentials(methods["CardInfo"], user.cards, user.cardCount,
                                        [](Json::Value& out, const SmartLockCard& card) {
                                            out["Type"] = card.type;
                                            out["Index"] = card.index;
                                            Write(out["CardNo"], card.cardNo);
                                            out["CardType"] = card.cardType;
                                        });
    const bool passwords = WriteCredentials(methods["PwdInfo"], user.passwords, user.passwordCount,
                                            [](Json::Value& out, const SmartLockPassword& password) {
                                                out["Type"] = password.type;
                                                out["Index"] = password.index;
                                                Write(out["Password"], password.password);
                                                out["UseTime"] = password.useTime;
                                            });
    bool data = true;
    const bool fingerprints =
        WriteCredentials(methods["FPInfo"], user.fingerprints, user.fingerprintCount,
                         [&](Json::Value& out, const SmartLockFingerprint& fingerprint) {
                             out["Type"] = fingerprint.type;
                             out["Index"] = fingerprint.index;
                             if (!fingerprint.data) return;
                             data = data && fingerprint.dataLength >= 0 &&
                                    WriteFingerprintData(out["FingerprintData"], fingerprint.data,
                                                         static_cast<size_t>(fingerprint.dataLength));
                         });
    return cards && passwords && fingerprints && data ? VK_OK : VK_ERROR_BUILD_PARAMS;
}

void SmartLockRemoveToJson(const SmartLockUserRemove& user, Json::Value& params) {
    params["TaskID"] = user.taskId;
    Write(params["SN"], user.serialNumber);
    params["Type"] = user.type;
    Write(params["CredentialHolder"], user.holder);
    params["Index"] = user.index;
}

void LiftCallToJson(const LiftCallParam& call, Json::Value& params) {
    Write(params["floor"], call.floor);
    LiftDetailToJson(call, params);
}

void LiftControlToJson(const LiftControlParam& control, Json::Value& params) {
    WriteArray(params["floor"], FirstOf(control.floors, control.floorCount));
    LiftDetailToJson(control, params);
}

void LockSelectToJson(const LockSelectParam& selection, Json::Value& params) {
    // No lock selected sends no "channel" at all.
    if (const auto channels = FirstOf(selection.channels, selection.count); !channels.empty())
        WriteArray(params["channel"], channels);
}

void EnableToJson(int32_t enable, Json::Value& params) { params["Enable"] = enable != 0; }

void EnableFromJson(JsonView params, int32_t& enable) { ReadFlag(params["Enable"], enable); }

}  // namespace VELKOR
