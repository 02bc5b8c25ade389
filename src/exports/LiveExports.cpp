#include <velkor/live.h>

#include "exports/Export.h"
#include "exports/Library.h"

using namespace VELKOR;

namespace {

CRealPlayFunMdl& Plays() { return TheLibrary().realPlay; }

}  // namespace

VK_BOOL VK_QueryRealPlayURL(VK_HANDLE login, const RealPlayUrlQuery* query, RealPlayUrl* url) {
    return OnDevice(login, CRealPlayFunMdl::QueryRealPlayURL, query, url);
}

VK_HANDLE VK_RealPlay(VK_HANDLE login, const RealPlayParam* param, int32_t /*reserved*/) {
    return OpenOnDevice(
        login, [](CDevice& device, const RealPlayParam* in) { return Plays().RealPlay(device, in); }, param);
}

int32_t VK_StopRealPlay(VK_HANDLE play) {
    return Guarded<int32_t>(VK_ERROR_SYSTEM, [&] { return Plays().StopRealPlay(play); });
}

VK_BOOL VK_SaveRealData(VK_HANDLE play, const SaveRealDataParam* param) {
    return AsBool([&] { return Plays().SaveRealData(play, param); });
}

VK_BOOL VK_StopSaveRealData(VK_HANDLE play) {
    return AsBool([&] { return Plays().StopSaveRealData(play); });
}

VK_BOOL VK_CapturePicture(VK_HANDLE play, const CapturePictureParam* param) {
    return AsBool([&] { return Plays().CapturePicture(play, param); });
}

VK_BOOL VK_ClientSetVideoEffect(VK_HANDLE play, const VideoEffectParam* effect) {
    return AsBool([&] { return Plays().ClientSetVideoEffect(play, effect); });
}

VK_BOOL VK_ClientGetVideoEffect(VK_HANDLE play, VideoEffectParam* effect) {
    return AsBool([&] { return Plays().ClientGetVideoEffect(play, effect); });
}

VK_BOOL VK_OpenSound(VK_HANDLE play) {
    return AsBool([&] { return Plays().OpenSound(play); });
}

VK_BOOL VK_CloseSound(void) {
    return AsBool([&] { return Plays().CloseSound(); });
}

VK_BOOL VK_SetVolume(VK_HANDLE play, int32_t percent) {
    return AsBool([&] { return Plays().SetVolume(play, percent); });
}

VK_BOOL VK_AdjustFluency(VK_HANDLE play, const FluencyParam* param) {
    return AsBool([&] { return Plays().AdjustFluency(play, param); });
}

int32_t VK_GetStatiscFlux(VK_HANDLE login, VK_HANDLE play) {
    return ValueOnDevice(login, int32_t{-1}, [&](CDevice& device) -> int32_t {
        if (play) return Plays().GetStatiscFlux(play);
        const int32_t bytes = device.ReadFluxStat();
        device.StartFluxStat();
        return bytes;
    });
}

void VK_RigisterDrawFun(VK_DrawCallback callback, void* user) {
    Guarded<int>(0, [&] {
        Plays().SetDrawCallback(callback, user);
        return 0;
    });
}

void VK_SetDecCallBack(VK_DecodeCallback callback, void* user, void* extra) {
    Guarded<int>(0, [&] {
        Plays().SetDecodeCallback(callback, user, extra);
        return 0;
    });
}
