// Every export, called as a careless or hostile host calls it: before start-up and after clean-up, with null
// and stale handles, null pointers, and structures whose dwSize is 0, 4, one byte short or far too large.
// Each structure lies in host memory of just the size that its dwSize claims, followed by guard bytes; the
// library may read there (a host that is built against older headers has no such bytes, but reading
// is harmless here) and must never write there.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <velkor/velkor.h>

#include "support/DeviceTest.h"
#include "support/Guarded.h"

namespace {

using velkor_test::GuardedBuffer;

// How an export reports a failure. VK_Logout returns 0 either way and tells only by the last error.
enum class Result { Bool, Handle, Code, Count, LastError, Nothing };

// The structures that the library writes whole, whatever their dwSize says: the host must own all of one.
template <class T>
constexpr bool kWrittenWhole = false;
template <>
constexpr bool kWrittenWhole<RealPlayUrl> = true;
template <>
constexpr bool kWrittenWhole<ArmModeDetail> = true;
template <>
constexpr bool kWrittenWhole<ArmStateList> = true;

enum class SizeOf { Whole, Zero, Four, OneShort, FarTooLarge };

// The arguments of one call of a row: a handle and host memory for each pointer.
class Call {
public:
    Call(VK_HANDLE login, bool nullPointers, SizeOf size)
        : handle(login), nulls_(nullPointers), size_(size) {}

    // Host memory for a T whose dwSize is the call's.
    template <class T>
    T* S() {
        return static_cast<T*>(Memory(sizeof(T), kWrittenWhole<T>));
    }
    // Host memory for an array of kEntries Ts that lie as far apart as their dwSize says (one T when that
    // is far too large, as a host owns no such array).
    template <class T>
    T* Array() {
        if (nulls_) return nullptr;
        const uint32_t dwSize = SizeFor(sizeof(T));
        entries_ = size_ == SizeOf::FarTooLarge ? 1 : kEntries;
        const size_t stride = std::min<size_t>(dwSize, sizeof(T));
        arrayBytes_ = std::max<size_t>(stride * entries_, sizeof dwSize);
        auto& buffer =
            buffers_.emplace_back(std::make_unique<GuardedBuffer>(arrayBytes_, sizeof(T) * kEntries));
        for (int i = 0; i < entries_; ++i) std::memcpy(buffer->data() + i * stride, &dwSize, sizeof dwSize);
        return reinterpret_cast<T*>(buffer->data());
    }
    // Of the last Array.
    int Entries() const { return entries_; }
    int ArrayBytes() const { return static_cast<int>(arrayBytes_); }

    // Host memory for an argument whose type follows another argument.
    void* Raw() { return Memory(kRawBytes, true); }
    uint32_t RawBytes() const { return nulls_ ? 0 : kRawBytes; }

    [[nodiscard]] bool Intact() const {
        for (const auto& buffer : buffers_)
            if (!buffer->Intact()) return false;
        return true;
    }

    const VK_HANDLE handle;
    static constexpr int kWaitMs = 300;

private:
    static constexpr uint32_t kRawBytes = 4096;
    static constexpr int kEntries = 3;

    uint32_t SizeFor(size_t typeSize) const {
        switch (size_) {
            case SizeOf::Whole: return static_cast<uint32_t>(typeSize);
            case SizeOf::Zero: return 0;
            case SizeOf::Four: return 4;
            case SizeOf::OneShort: return static_cast<uint32_t>(typeSize - 1);
            case SizeOf::FarTooLarge: return 0x7FFFFFF0U;
        }
        return 0;
    }

    void* Memory(size_t typeSize, bool whole) {
        if (nulls_) return nullptr;
        const uint32_t dwSize = SizeFor(typeSize);
        // The host owns as many bytes as dwSize claims (at least the dwSize itself), and no more than the
        // structure that the library knows when dwSize claims more.
        const size_t owned =
            whole ? typeSize : std::max<size_t>(std::min<size_t>(dwSize, typeSize), sizeof dwSize);
        auto& buffer = buffers_.emplace_back(std::make_unique<GuardedBuffer>(owned, typeSize));
        std::memcpy(buffer->data(), &dwSize, sizeof dwSize);
        return buffer->data();
    }

    bool nulls_;
    SizeOf size_;
    int entries_ = kEntries;
    size_t arrayBytes_ = 0;
    std::vector<std::unique_ptr<GuardedBuffer>> buffers_;
};

// Whose first argument is a handle that the library gave out. For some, NULL stands for something local.
enum Handle { kNoHandle, kHandle, kHandleOrNull };

struct Row {
    const char* name;
    Result result;
    Handle takesHandle;
    std::function<intptr_t(Call&)> call;
};

template <class T>
intptr_t R(T value) {
    if constexpr (std::is_pointer_v<T>)
        return reinterpret_cast<intptr_t>(value);
    else
        return static_cast<intptr_t>(value);
}

constexpr int W = Call::kWaitMs;

// VK_Startup and VK_Cleanup are not rows: they are what the scenarios are made of.
const std::vector<Row>& Rows() {
    // clang-format off
    static const std::vector<Row> rows = {
        {"VK_GetSDKVersion", Result::Nothing, kNoHandle, [](Call&) { return R(VK_GetSDKVersion()); }},
        {"VK_GetLastError", Result::Nothing, kNoHandle, [](Call&) { return R(VK_GetLastError()); }},
        {"VK_SetNetworkParam", Result::Nothing, kNoHandle, [](Call& c) { VK_SetNetworkParam(c.S<NetworkParam>()); return R(0); }},
        {"VK_Login", Result::Handle, kNoHandle, [](Call& c) { return R(VK_Login(c.S<LoginInParam>(), c.S<LoginOutParam>())); }},
        {"VK_Logout", Result::LastError, kHandle, [](Call& c) { return R(VK_Logout(c.handle)); }},
        {"VK_StartLogin", Result::Handle, kNoHandle, [](Call& c) { return R(VK_StartLogin(c.S<StartLoginParam>(), c.S<StartLoginResult>())); }},
        {"VK_StopLogin", Result::Bool, kHandle, [](Call& c) { return R(VK_StopLogin(c.handle)); }},
        {"VK_CancelLoginTask", Result::Bool, kNoHandle, [](Call&) { return R(VK_CancelLoginTask(12345)); }},
        {"VK_LogOpen", Result::Bool, kNoHandle, [](Call& c) { return R(VK_LogOpen(c.S<LogInfoParam>())); }},
        {"VK_LogClose", Result::Nothing, kNoHandle, [](Call&) { return R(VK_LogClose()); }},
        {"VK_SetSecureTransmitKeyLength", Result::Bool, kNoHandle, [](Call& c) { return R(VK_SetSecureTransmitKeyLength(c.S<SecureKeyLengthParam>(), c.S<SecureKeyLengthResult>())); }},
        {"VK_TransmitInfo", Result::Bool, kHandle, [](Call& c) { return R(VK_TransmitInfo(c.handle, c.S<TransmitInParam>(), c.S<TransmitOutParam>(), W)); }},
        {"VK_GetDevSelfTest", Result::Bool, kHandle, [](Call& c) { return R(VK_GetDevSelfTest(c.handle, c.S<SelfTestInParam>(), c.S<SelfTestOutParam>(), W)); }},
        {"VK_QueryConfig", Result::Bool, kHandle, [](Call& c) { return R(VK_QueryConfig(c.handle, c.S<QueryConfigParam>(), c.S<QueryConfigResult>(), W)); }},
        {"VK_SetupConfig", Result::Bool, kHandle, [](Call& c) { return R(VK_SetupConfig(c.handle, c.S<SetupConfigParam>(), c.S<SetupConfigResult>(), W)); }},
        {"VK_QueryState", Result::Bool, kHandle, [](Call& c) { return R(VK_QueryState(c.handle, c.S<QueryStateInParam>(), c.S<QueryStateOutParam>(), W)); }},
        {"VK_GetDeviceTime", Result::Bool, kHandle, [](Call& c) { return R(VK_GetDeviceTime(c.handle, c.S<SizeOnlyParam>(), c.S<DeviceTimeParam>(), W)); }},
        {"VK_SetDeviceTime", Result::Bool, kHandle, [](Call& c) { return R(VK_SetDeviceTime(c.handle, c.S<DeviceTimeParam>(), c.S<SizeOnlyParam>(), W)); }},
        {"VK_QuerySystemInfo", Result::Bool, kHandle, [](Call& c) { return R(VK_QuerySystemInfo(c.handle, c.S<SystemInfoParam>())); }},
        {"VK_QueryNewSystemInfo", Result::Bool, kHandle, [](Call& c) { return R(VK_QueryNewSystemInfo(c.handle, c.S<NewSystemInfoParam>())); }},
        {"VK_GetAuthClassifyList", Result::Bool, kHandle, [](Call& c) { return R(VK_GetAuthClassifyList(c.handle, nullptr, c.S<AuthClassifyList>(), W)); }},
        {"VK_GetDevCaps", Result::Bool, kHandle, [](Call& c) { return R(VK_GetDevCaps(c.handle, c.S<DevCapsParam>())); }},
        {"VK_ControlDevice", Result::Bool, kHandle, [](Call& c) { return R(VK_ControlDevice(c.handle, c.S<ControlDeviceParam>(), c.S<ControlDeviceResult>(), W)); }},
        {"VK_ResetSystem", Result::Bool, kHandle, [](Call& c) { return R(VK_ResetSystem(c.handle, W)); }},
        {"VK_QueryWPANConfig", Result::Bool, kHandle, [](Call& c) { auto* items = c.Array<WpanConfigItem>(); return R(VK_QueryWPANConfig(c.handle, VK_WPAN_CONFIG_ACCESS_WORK_MODE, "SN1", items, c.ArrayBytes(), W, nullptr)); }},
        {"VK_SetupWPANConfig", Result::Bool, kHandle, [](Call& c) { auto* items = c.Array<WpanConfigItem>(); return R(VK_SetupWPANConfig(c.handle, VK_WPAN_CONFIG_ACCESS_WORK_MODE, "SN1", items, c.ArrayBytes(), W, c.S<ConfigOptionFlags>(), nullptr)); }},
        {"VK_FindRecordSet", Result::Handle, kHandle, [](Call& c) { return R(VK_FindRecordSet(c.handle, c.S<RecordFindParam>(), c.S<RecordFindResult>(), W)); }},
        {"VK_FindNextRecordSet", Result::Bool, kHandle, [](Call& c) { return R(VK_FindNextRecordSet(c.handle, c.S<RecordFindNextParam>(), c.S<RecordFindNextResult>(), W)); }},
        {"VK_FindCloseRecordSet", Result::Bool, kHandle, [](Call& c) { return R(VK_FindCloseRecordSet(c.handle)); }},
        {"VK_QueryRecordSetSize", Result::Bool, kHandle, [](Call& c) { return R(VK_QueryRecordSetSize(c.handle, nullptr, c.S<RecordQuerySizeResult>(), W)); }},
        {"VK_ClearRepeatEnter", Result::Bool, kHandle, [](Call& c) { return R(VK_ClearRepeatEnter(c.handle, static_cast<const char*>(c.Raw()), W)); }},
        {"VK_SelectLockToUpdate", Result::Bool, kHandle, [](Call& c) { return R(VK_SelectLockToUpdate(c.handle, c.S<LockSelectParam>(), nullptr, W)); }},
        {"VK_InsertAccessControlCards", Result::Bool, kHandle, [](Call& c) { auto* cards = c.Array<RecordAccessControlCard>(); return R(VK_InsertAccessControlCards(c.handle, c.Entries(), cards, static_cast<int32_t*>(c.Raw()), W)); }},
        {"VK_ControlCabinLED", Result::Bool, kHandle, [](Call& c) { return R(VK_ControlCabinLED(c.handle, VK_CONTROL_CABIN_LED_PLAY, c.Raw(), c.Raw(), W)); }},
        {"VK_SendNotifyToDev", Result::Bool, kHandle, [](Call& c) { return R(VK_SendNotifyToDev(c.handle, VK_CONTROL_START_SPEAKER, c.Raw(), c.Raw(), W)); }},
        {"VK_AttachSmartLockOfflineAuth", Result::Handle, kHandle, [](Call& c) { return R(VK_AttachSmartLockOfflineAuth(c.handle, c.S<SmartLockAttachParam>(), c.S<SizeOnlyParam>(), W)); }},
        {"VK_DetachSmartLockOfflineAuth", Result::Bool, kHandle, [](Call& c) { return R(VK_DetachSmartLockOfflineAuth(c.handle)); }},
        {"VK_AckSmartLockOfflineAuth", Result::Bool, kHandle, [](Call& c) { return R(VK_AckSmartLockOfflineAuth(c.handle, c.S<SmartLockAckParam>(), nullptr, 0)); }},
        {"VK_SetQRCodeDecodeInfo", Result::Bool, kHandle, [](Call& c) { return R(VK_SetQRCodeDecodeInfo(c.handle, c.S<QRCodeDecodeInfo>(), nullptr, W)); }},
        {"VK_QueryRealPlayURL", Result::Bool, kHandle, [](Call& c) { return R(VK_QueryRealPlayURL(c.handle, c.S<RealPlayUrlQuery>(), c.S<RealPlayUrl>())); }},
        {"VK_RealPlay", Result::Handle, kHandle, [](Call& c) { return R(VK_RealPlay(c.handle, c.S<RealPlayParam>(), 0)); }},
        {"VK_StopRealPlay", Result::Code, kHandle, [](Call& c) { return R(VK_StopRealPlay(c.handle)); }},
        {"VK_GetStatiscFlux", Result::Count, kHandle, [](Call& c) { return R(VK_GetStatiscFlux(c.handle, c.handle)); }},
        {"VK_RigisterDrawFun", Result::Nothing, kNoHandle, [](Call&) { VK_RigisterDrawFun(nullptr, nullptr); return R(0); }},
        {"VK_SetDecCallBack", Result::Nothing, kNoHandle, [](Call&) { VK_SetDecCallBack(nullptr, nullptr, nullptr); return R(0); }},
        {"VK_SaveRealData", Result::Bool, kHandle, [](Call& c) { return R(VK_SaveRealData(c.handle, c.S<SaveRealDataParam>())); }},
        {"VK_StopSaveRealData", Result::Bool, kHandle, [](Call& c) { return R(VK_StopSaveRealData(c.handle)); }},
        {"VK_CapturePicture", Result::Bool, kHandle, [](Call& c) { return R(VK_CapturePicture(c.handle, c.S<CapturePictureParam>())); }},
        {"VK_ClientSetVideoEffect", Result::Bool, kHandle, [](Call& c) { return R(VK_ClientSetVideoEffect(c.handle, c.S<VideoEffectParam>())); }},
        {"VK_ClientGetVideoEffect", Result::Bool, kHandle, [](Call& c) { return R(VK_ClientGetVideoEffect(c.handle, c.S<VideoEffectParam>())); }},
        {"VK_OpenSound", Result::Bool, kHandle, [](Call& c) { return R(VK_OpenSound(c.handle)); }},
        {"VK_SetVolume", Result::Bool, kHandle, [](Call& c) { return R(VK_SetVolume(c.handle, 50)); }},
        {"VK_CloseSound", Result::Nothing, kNoHandle, [](Call&) { return R(VK_CloseSound()); }},
        {"VK_AdjustFluency", Result::Bool, kHandle, [](Call& c) { return R(VK_AdjustFluency(c.handle, c.S<FluencyParam>())); }},
        {"VK_QueryLog", Result::Handle, kHandle, [](Call& c) { return R(VK_QueryLog(c.handle, c.S<LogQueryCondition>(), 0, W)); }},
        {"VK_GetNextLog", Result::Bool, kHandle, [](Call& c) { return R(VK_GetNextLog(c.handle, c.S<NextLogParam>(), c.S<NextLogResult>(), W)); }},
        {"VK_QueryLogCount", Result::Bool, kHandle, [](Call& c) { return R(VK_QueryLogCount(c.handle, nullptr, c.S<LogCountResult>(), W)); }},
        {"VK_StopQueryLog", Result::Bool, kHandle, [](Call& c) { return R(VK_StopQueryLog(c.handle)); }},
        {"VK_Subscribe", Result::Handle, kHandle, [](Call& c) { return R(VK_Subscribe(c.handle, c.S<EventSubscribeParam>(), nullptr, W)); }},
        {"VK_StopSubscribe", Result::Bool, kHandle, [](Call& c) { return R(VK_StopSubscribe(c.handle)); }},
        {"VK_GetEventLog", Result::Bool, kHandle, [](Call& c) { return R(VK_GetEventLog(c.handle, c.S<EventLogQuery>(), c.S<EventLogResult>(), W)); }},
        {"VK_TriggerAutoInspection", Result::Bool, kHandle, [](Call& c) { return R(VK_TriggerAutoInspection(c.handle, nullptr, nullptr, W)); }},
        {"VK_GetUserAuthorityList", Result::Count, kHandle, [](Call& c) { auto* entries = c.Array<UserAuthorityItem>(); return R(VK_GetUserAuthorityList(c.handle, c.Entries(), entries, W)); }},
        {"VK_GetUserGroupList", Result::Count, kHandle, [](Call& c) { auto* entries = c.Array<UserGroupInfo>(); return R(VK_GetUserGroupList(c.handle, c.Entries(), entries, W)); }},
        {"VK_GetUserList", Result::Count, kHandle, [](Call& c) { auto* entries = c.Array<UserInfo>(); return R(VK_GetUserList(c.handle, c.Entries(), entries, W)); }},
        {"VK_GetActiveUserList", Result::Count, kHandle, [](Call& c) { auto* entries = c.Array<ActiveUserInfo>(); return R(VK_GetActiveUserList(c.handle, c.Entries(), entries, W)); }},
        {"VK_OperateUser", Result::Bool, kHandle, [](Call& c) { return R(VK_OperateUser(c.handle, c.S<OperateUserParam>(), 0)); }},
        {"VK_StartUpLoadFile", Result::Handle, kHandle, [](Call& c) { return R(VK_StartUpLoadFile(c.handle, c.S<UploadFileParam>(), nullptr, W)); }},
        {"VK_StopUpLoadFile", Result::Bool, kHandle, [](Call& c) { return R(VK_StopUpLoadFile(c.handle, nullptr)); }},
        {"VK_StartDownLoadFile", Result::Handle, kHandle, [](Call& c) { return R(VK_StartDownLoadFile(c.handle, c.S<DownloadFileParam>(), nullptr, W)); }},
        {"VK_StopDownLoadFile", Result::Bool, kHandle, [](Call& c) { return R(VK_StopDownLoadFile(c.handle, nullptr)); }},
        {"VK_GetFileList", Result::Bool, kHandle, [](Call& c) { return R(VK_GetFileList(c.handle, c.S<FileDirectoryParam>(), c.S<FileListResult>(), W)); }},
        {"VK_RemoveRemoteFiles", Result::Bool, kHandle, [](Call& c) { return R(VK_RemoveRemoteFiles(c.handle, c.S<RemoveFilesParam>(), c.S<SizeOnlyParam>(), W)); }},
        {"VK_StartUpgrade", Result::Handle, kHandle, [](Call& c) { return R(VK_StartUpgrade(c.handle, c.S<UpgradeStartParam>(), nullptr, W)); }},
        {"VK_ExecuteUpgrade", Result::Bool, kHandle, [](Call& c) { return R(VK_ExecuteUpgrade(c.handle)); }},
        {"VK_StopUpgrade", Result::Bool, kHandle, [](Call& c) { return R(VK_StopUpgrade(c.handle)); }},
        {"VK_AttachLowRateWPAN", Result::Handle, kHandle, [](Call& c) { return R(VK_AttachLowRateWPAN(c.handle, c.S<WpanAttachParam>(), c.S<SizeOnlyParam>(), W)); }},
        {"VK_DetachLowRateWPAN", Result::Bool, kHandle, [](Call& c) { return R(VK_DetachLowRateWPAN(c.handle)); }},
        {"VK_StartTalk", Result::Handle, kHandle, [](Call& c) { return R(VK_StartTalk(c.handle, c.S<StartTalkParam>(), 0)); }},
        {"VK_SendTalkData", Result::Bool, kHandle, [](Call& c) { return R(VK_SendTalkData(c.handle, c.S<TalkDataParam>())); }},
        {"VK_StopTalk", Result::Code, kHandle, [](Call& c) { return R(VK_StopTalk(c.handle)); }},
        {"VK_StartRecord", Result::Nothing, kNoHandle, [](Call&) { return R(VK_StartRecord()); }},
        {"VK_StopRecord", Result::Nothing, kNoHandle, [](Call&) { return R(VK_StopRecord()); }},
        {"VK_SetDeviceMode", Result::Bool, kHandle, [](Call& c) { return R(VK_SetDeviceMode(c.handle, 0, c.Raw())); }},
        {"VK_AudioDec", Result::Bool, kNoHandle, [](Call& c) { return R(VK_AudioDec(static_cast<uint8_t*>(c.Raw()), c.RawBytes())); }},
        {"VK_AudioDecEx", Result::Bool, kHandleOrNull, [](Call& c) { return R(VK_AudioDecEx(c.handle, static_cast<uint8_t*>(c.Raw()), c.RawBytes())); }},
        {"VK_AudioBroadcastAddDev", Result::Bool, kHandle, [](Call& c) { return R(VK_AudioBroadcastAddDev(c.handle)); }},
        {"VK_AudioBroadcastDelDev", Result::Bool, kHandle, [](Call& c) { return R(VK_AudioBroadcastDelDev(c.handle)); }},
        {"VK_GetCapsuleLockState", Result::Bool, kHandle, [](Call& c) { return R(VK_GetCapsuleLockState(c.handle, c.S<ChannelParam>(), c.S<CapsuleLockState>(), W)); }},
        {"VK_GetCapsuleHumanNum", Result::Bool, kHandle, [](Call& c) { return R(VK_GetCapsuleHumanNum(c.handle, c.S<ChannelParam>(), c.S<CapsuleHumanNum>(), W)); }},
        {"VK_SetSubsystemArmMode", Result::Bool, kHandle, [](Call& c) { return R(VK_SetSubsystemArmMode(c.handle, c.S<SubsystemArmModeParam>(), c.S<ArmModeDetail>(), W)); }},
        {"VK_SetDefenceArmMode", Result::Bool, kHandle, [](Call& c) { return R(VK_SetDefenceArmMode(c.handle, c.S<DefenceArmModeParam>(), c.S<SizeOnlyParam>(), W)); }},
        {"VK_GetSubsystemArmMode", Result::Bool, kHandle, [](Call& c) { return R(VK_GetSubsystemArmMode(c.handle, c.S<SizeOnlyParam>(), c.S<ArmStateList>(), W)); }},
        {"VK_GetDefenceArmMode", Result::Bool, kHandle, [](Call& c) { return R(VK_GetDefenceArmMode(c.handle, c.S<ChannelListParam>(), c.S<ArmStateList>(), W)); }},
        {"VK_UpdateSmartLockUser", Result::Bool, kHandle, [](Call& c) { return R(VK_UpdateSmartLockUser(c.handle, c.S<SmartLockUser>(), nullptr, W)); }},
        {"VK_RemoveSmartLockUser", Result::Bool, kHandle, [](Call& c) { return R(VK_RemoveSmartLockUser(c.handle, c.S<SmartLockUserRemove>(), nullptr, W)); }},
        {"VK_CallLift", Result::Bool, kHandle, [](Call& c) { return R(VK_CallLift(c.handle, c.S<LiftCallParam>(), nullptr, W)); }},
        {"VK_ControlLift", Result::Bool, kHandle, [](Call& c) { return R(VK_ControlLift(c.handle, c.S<LiftControlParam>(), nullptr, W)); }},
    };
    // clang-format on
    return rows;
}

// A handle that no call of the library gave out, and so one that every table must refuse.
VK_HANDLE Forged() { return reinterpret_cast<VK_HANDLE>(uintptr_t{0x5EED0001}); }

// Whether the result says that the call failed.
bool Failed(Result kind, intptr_t result) {
    switch (kind) {
        case Result::Bool: return result == VK_FALSE;
        case Result::Handle: return result == 0;
        case Result::Code: return result != VK_OK;
        case Result::Count: return result <= 0;
        case Result::LastError: return result == 0;
        case Result::Nothing: return true;
    }
    return false;
}

// Calls every row with the handle and asserts that none wrote outside its structures; with `mustFail`, that
// every row that takes a handle fails, and with a clear error where its convention sets one.
void Sweep(VK_HANDLE handle, bool nullPointers, SizeOf size, bool mustFail) {
    for (const Row& row : Rows()) {
        // A logout of a working login would turn the rest of the sweep into one over a stale handle.
        if (!mustFail && std::string_view(row.name) == "VK_Logout") continue;
        SCOPED_TRACE(row.name);
        Call call(row.takesHandle != kNoHandle ? handle : nullptr, nullPointers, size);
        const intptr_t result = row.call(call);
        EXPECT_TRUE(call.Intact()) << "wrote past the host's memory";
        if (!mustFail || row.takesHandle == kNoHandle || (row.takesHandle == kHandleOrNull && !handle))
            continue;
        EXPECT_TRUE(Failed(row.result, result)) << "accepted a handle that is not open";
        if (row.result == Result::Bool || row.result == Result::Handle || row.result == Result::LastError) {
            const int error = VK_GetLastError();
            EXPECT_TRUE(error == VK_ERROR_INVALID_HANDLE || error == VK_ERROR_INVALID_PARAM)
                << std::hex << error;
        }
    }
}

// A zeroed log setting that claims to be of a newer host opens the default log. It is closed and removed
// again, unless it was there before.
class DefaultLogRemoval {
public:
    DefaultLogRemoval() = default;
    DefaultLogRemoval(const DefaultLogRemoval&) = delete;
    ~DefaultLogRemoval() {
        VK_LogClose();
        if (!wasThere_) std::filesystem::remove_all(kFolder);
    }

private:
    static constexpr const char* kFolder = "sdk_log";
    const bool wasThere_ = std::filesystem::exists(kFolder);
};

const SizeOf kSizes[] = {SizeOf::Whole, SizeOf::Zero, SizeOf::Four, SizeOf::OneShort, SizeOf::FarTooLarge};

TEST(ExportSweep, EveryExportRefusesHandlesBeforeStartUpAndAfterCleanUp) {
    const DefaultLogRemoval removal;
    ASSERT_EQ(Rows().size(), 98U);  // and VK_Startup, VK_Cleanup
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "before start-up" : "after clean-up");
        for (VK_HANDLE handle : {VK_HANDLE{}, Forged()}) {
            Sweep(handle, true, SizeOf::Whole, true);
            for (SizeOf size : kSizes) Sweep(handle, false, size, true);
        }
        ASSERT_TRUE(VK_Startup(2));
        EXPECT_EQ(VK_Cleanup(), VK_OK);
    }
}

class ExportSweepTest : public velkor_test::DeviceTest {
    const DefaultLogRemoval removal_;
};

TEST_F(ExportSweepTest, EveryExportRefusesNullForgedAndStaleHandles) {
    const VK_HANDLE stale = login;
    ASSERT_EQ(VK_Logout(login), VK_OK);
    login = nullptr;
    for (VK_HANDLE handle : {VK_HANDLE{}, Forged(), stale}) {
        Sweep(handle, true, SizeOf::Whole, true);
        for (SizeOf size : kSizes) Sweep(handle, false, size, true);
    }
    // The library still works.
    LogInAgain();
    EXPECT_EQ(velkor_test::AskDeviceType(login), VK_OK);
}

TEST_F(ExportSweepTest, EveryExportTakesNullPointersAndAnyStructureSizeOnALogin) {
    Sweep(login, true, SizeOf::Whole, false);
    for (SizeOf size : kSizes) Sweep(login, false, size, false);
    EXPECT_EQ(velkor_test::AskDeviceType(login), VK_OK);
}

}  // namespace
