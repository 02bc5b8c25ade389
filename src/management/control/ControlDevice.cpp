// VK_ControlDevice: hands each command to the operation that carries it out.
#include <algorithm>
#include <concepts>

#include "RTP/talk/TalkFunMdl.h"
#include "alarm_access/AccessFunMdl.h"
#include "alarm_access/AlarmFunMdl.h"
#include "foundation/Versioned.h"
#include "management/config/ConfigFunMdl.h"
#include "management/control/ControlFunMdl.h"
#include "management/log/QueryLogFunMdl.h"

namespace VELKOR {
namespace {

struct ControlCall {
    CDevice& device;
    ControlDeviceType type;
    const void* data;
    ControlDeviceResult* out;
    int waitMs;

    template <class Parameter>
    Parameter ArgumentFor() const {
        if constexpr (std::same_as<Parameter, CDevice&>) {
            return device;
        } else if constexpr (std::same_as<Parameter, ControlDeviceType>) {
            return type;
        } else if constexpr (std::same_as<Parameter, ControlDeviceResult*>) {
            return out;
        } else if constexpr (std::same_as<Parameter, int>) {
            return waitMs;
        } else {
            return static_cast<Parameter>(data);
        }
    }

    template <class... Parameters>
    int Apply(int (*operation)(Parameters...)) const {
        return operation(ArgumentFor<Parameters>()...);
    }
};

// An operation's parameters say what it gets, and it names only those it needs: `CDevice&`,
// `ControlDeviceType`, `const ItsOwnStructure*` (the host's, unchecked), `ControlDeviceResult*` (likewise)
// and `int`, the wait.
template <auto Operation>
int Call(const ControlCall& call) {
    return call.Apply(Operation);
}

struct ControlRow {
    ControlDeviceType type;
    int (*handler)(const ControlCall&);
};

// Setting the safety level answers nothing, so the host need give no output for it, and none is written.
int SetSafeLevel(CDevice& device, const SafeLevelParam* in, int waitMs) {
    auto unused = MakeVersioned<ControlDeviceResult>();
    return CConfigFunMdl::SetSafeLevel(device, in, &unused, waitMs);
}

// In the order of the types.
constexpr ControlRow kControls[] = {
    {VK_CONTROL_REBOOT, Call<CControlFunMdl::RebootOrShutdown>},
    {VK_CONTROL_SHUTDOWN, Call<CControlFunMdl::RebootOrShutdown>},
    {VK_CONTROL_RESTORE_CONFIG, Call<CControlFunMdl::RestoreOrDeleteConfig>},
    {VK_CONTROL_START_SPEAKER, Call<CControlFunMdl::SpeakPlayControl>},
    {VK_CONTROL_STOP_SPEAKER, Call<CControlFunMdl::SpeakPlayControl>},
    {VK_CONTROL_START_ALARM_BELL, Call<CAlarmFunMdl::StartAlarmBell>},
    {VK_CONTROL_STOP_ALARM_BELL, Call<CAlarmFunMdl::StopAlarmBell>},
    {VK_CONTROL_OPEN_DOOR, Call<CControlFunMdl::OpenDoor>},
    {VK_CONTROL_CONFIRM_EVENT, Call<CControlFunMdl::ConfirmEvent>},
    {VK_CONTROL_CLEAR_LOG, Call<CQueryLogFunMdl::ClearLog>},
    {VK_CONTROL_SET_ARM_MODE, Call<CAlarmFunMdl::SetArmMode>},
    {VK_CONTROL_SET_BYPASS_MODE, Call<CAlarmFunMdl::SetBypassMode>},
    {VK_CONTROL_INSERT_RECORD, Call<CControlFunMdl::UpdateRecord>},
    {VK_CONTROL_UPDATE_RECORD, Call<CControlFunMdl::UpdateRecord>},
    {VK_CONTROL_REMOVE_RECORD, Call<CControlFunMdl::UpdateRecord>},
    {VK_CONTROL_CLEAR_RECORDS, Call<CControlFunMdl::UpdateRecord>},
    {VK_CONTROL_CLOSE_DOOR, Call<CAccessFunMdl::CloseDoor>},
    {VK_CONTROL_SET_SUBSYSTEM_ACTIVE, Call<CAlarmFunMdl::SetSubSystemActive>},
    {VK_CONTROL_SET_ALARM_OUT, Call<CAlarmFunMdl::SetAlarmOut>},
    {VK_CONTROL_REFUSE_CALL, Call<CTalkFunMdl::Refuse>},
    {VK_CONTROL_SET_SILENT_ALARM, Call<CAlarmFunMdl::SetSilentAlarm>},
    {VK_CONTROL_INSERT_RECORD_EX, Call<CControlFunMdl::UpdateRecord>},
    {VK_CONTROL_UPDATE_RECORD_EX, Call<CControlFunMdl::UpdateRecord>},
    {VK_CONTROL_CAPTURE_FINGERPRINT, Call<CAccessFunMdl::CaptureFingerprint>},
    {VK_CONTROL_SET_ARM_MODE_EX, Call<CAlarmFunMdl::SetArmModeEx>},
    {VK_CONTROL_REMOVE_WPAN_DEVICE, Call<CControlFunMdl::WpanRemove>},
    {VK_CONTROL_MODIFY_WPAN_DEVICE, Call<CControlFunMdl::WpanModify>},
    {VK_CONTROL_UPDATE_SPEAKER_FILES, Call<CControlFunMdl::SpeakUpdateFiles>},
    {VK_CONTROL_ADD_WPAN_DEVICE, Call<CControlFunMdl::WpanAdd>},
    {VK_CONTROL_REMOVE_ALL_WPAN_DEVICES, Call<CControlFunMdl::WpanRemoveAll>},
    {VK_CONTROL_SET_DOOR_WORK_MODE, Call<CAccessFunMdl::SetDoorWorkMode>},
    {VK_CONTROL_SYNC_CABIN_LED_TIME, Call<CAccessFunMdl::CabinLedSyncTime>},
    {VK_CONTROL_CABIN_LED_PLAY, Call<CAccessFunMdl::CabinLedPlayControl>},
    {VK_CONTROL_MODIFY_CABIN_LED_CONTENT, Call<CAccessFunMdl::CabinLedModifyContent>},
    {VK_CONTROL_REMOTE_TALK, Call<CTalkFunMdl::RemoteTalkControl>},
    {VK_CONTROL_DELIVER_FILES, Call<CControlFunMdl::DeliveryFile>},
    {VK_CONTROL_SET_SAFETY_LEVEL, Call<SetSafeLevel>},
};

}  // namespace

int CControlFunMdl::ControlDevice(CDevice& device, const ControlDeviceParam* in, ControlDeviceResult* out,
                                  int waitMs) {
    // A member that the host's version lacks reads as 0. That must not pass for "reboot", nor for the null
    // data that deletes the configuration.
    if (!in || !Covers(*in, &ControlDeviceParam::type)) return VK_ERROR_INVALID_PARAM;
    const ControlDeviceParam command = WorkingCopy(*in);
    if (command.type == VK_CONTROL_RESTORE_CONFIG && !Covers(*in, &ControlDeviceParam::data)) {
        return VK_ERROR_INVALID_PARAM;
    }

    const auto* row = std::ranges::find(kControls, command.type, &ControlRow::type);
    if (row == std::end(kControls)) return VK_ERROR_INVALID_TYPE;
    return row->handler({device, row->type, command.data, out, waitMs});
}

}  // namespace VELKOR
