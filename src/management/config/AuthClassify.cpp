// How a device groups its users' authorities.
#include <charconv>

#include "core/Transaction.h"
#include "foundation/NameTable.h"
#include "management/config/ConfigFunMdl.h"

namespace VELKOR {
namespace {

constexpr NameTable kClassificationNames({
    {"AuthUserMag", VK_AUTH_CLASS_USER_MANAGEMENT},
    {"AuthSysCfg", VK_AUTH_CLASS_SYSTEM_CONFIG},
    {"AuthOfflineUser", VK_AUTH_CLASS_OFFLINE_USER},
    {"AuthDfUd", VK_AUTH_CLASS_DEFAULTS_AND_UPDATE},
    {"AuthPtzCtr", VK_AUTH_CLASS_PTZ_CONTROL},
    {"AuthSysInfo", VK_AUTH_CLASS_SYSTEM_INFO},
    {"AuthManuCtr", VK_AUTH_CLASS_MANUAL_CONTROL},
    {"AuthBackup", VK_AUTH_CLASS_BACKUP},
    {"AuthColorSet", VK_AUTH_CLASS_COLOR_SETTINGS},
    {"AuthStoreCfg", VK_AUTH_CLASS_STORAGE_CONFIG},
    {"AuthEventCfg", VK_AUTH_CLASS_EVENT_CONFIG},
    {"AuthNetCfg", VK_AUTH_CLASS_NETWORK_CONFIG},
    {"AuthRmtDevice", VK_AUTH_CLASS_REMOTE_DEVICE},
    {"AuthDelLog", VK_AUTH_CLASS_DELETE_LOG},
    {"AuthShutdown", VK_AUTH_CLASS_SHUTDOWN},
});

// As devices spell them. "_xx" stands for "_" and a channel number.
constexpr NameTable kAuthorityNameTable({
    {"ShutDown", VK_AUTHORITY_SHUTDOWN},
    {"Monitor", VK_AUTHORITY_MONITOR},
    {"Monitor_xx", VK_AUTHORITY_MONITOR_CHANNEL},
    {"Replay", VK_AUTHORITY_REPLAY},
    {"Replay_xx", VK_AUTHORITY_REPLAY_CHANNEL},
    {"Backup", VK_AUTHORITY_BACKUP},
    {"MHardisk", VK_AUTHORITY_HARD_DISK},
    {"MPTZ", VK_AUTHORITY_PTZ},
    {"Account", VK_AUTHORITY_ACCOUNT},
    {"QueryLog", VK_AUTHORITY_QUERY_LOG},
    {"DelLog", VK_AUTHORITY_DELETE_LOG},
    {"SysUpdate", VK_AUTHORITY_SYSTEM_UPDATE},
    {"AutoMaintain", VK_AUTHORITY_AUTO_MAINTAIN},
    {"GeneralConf", VK_AUTHORITY_GENERAL_CONFIG},
    {"EncodeConf", VK_AUTHORITY_ENCODE_CONFIG},
    {"Record", VK_AUTHORITY_RECORD},
    {"RecordConf", VK_AUTHORITY_RECORD_CONFIG},
    {"ComConf", VK_AUTHORITY_COM_CONFIG},
    {"NetConf", VK_AUTHORITY_NET_CONFIG},
    {"Alarm", VK_AUTHORITY_ALARM},
    {"AlarmConf", VK_AUTHORITY_ALARM_CONFIG},
    {"VideoConfig", VK_AUTHORITY_VIDEO_CONFIG},
    {"PtzConfig", VK_AUTHORITY_PTZ_CONFIG},
    {"OutputConfig", VK_AUTHORITY_OUTPUT_CONFIG},
    {"VideoInputConfig", VK_AUTHORITY_VIDEO_INPUT_CONFIG},
    {"DefaultConfig", VK_AUTHORITY_DEFAULT_CONFIG},
    {"bkConfig", VK_AUTHORITY_BACKUP_CONFIG},
    {"IntelliConfig", VK_AUTHORITY_INTELLI_CONFIG},
    {"RemoteDevice", VK_AUTHORITY_REMOTE_DEVICE},
    {"ATM_POS", VK_AUTHORITY_ATM_POS},
    {"OfflineLoginedUser", VK_AUTHORITY_OFFLINE_USER},
    {"AudioAuth", VK_AUTHORITY_AUDIO},
    {"SpotSet", VK_AUTHORITY_SPOT_SET},
    {"TVSet", VK_AUTHORITY_TV_SET},
    {"IPSAN", VK_AUTHORITY_IP_SAN},
    {"Config", VK_AUTHORITY_CONFIG},
    {"Arming", VK_AUTHORITY_ARMING},
    {"Disarm", VK_AUTHORITY_DISARM},
    {"Bypass", VK_AUTHORITY_BYPASS},
    {"Bypass_Partial", VK_AUTHORITY_BYPASS_PARTIAL},
    {"AlarmBell", VK_AUTHORITY_ALARM_BELL},
    {"AlarmConfirm_Partial", VK_AUTHORITY_ALARM_CONFIRM_PARTIAL},
    {"DefenceConfig_Partial", VK_AUTHORITY_DEFENCE_CONFIG_PARTIAL},
    {"AlarmOut_Parital", VK_AUTHORITY_ALARM_OUT_PARTIAL},
    {"Talk", VK_AUTHORITY_TALK},
    {"WirelessConfig", VK_AUTHORITY_WIRELESS_CONFIG},
    {"MobileConfig", VK_AUTHORITY_MOBILE_CONFIG},
    {"AudioDetectConfig", VK_AUTHORITY_AUDIO_DETECT_CONFIG},
    {"NetPreview_xx", VK_AUTHORITY_NET_PREVIEW_CHANNEL},
    {"Reboot", VK_AUTHORITY_REBOOT},
    {"SysLens", VK_AUTHORITY_SYS_LENS},
    {"RainBrushConfig", VK_AUTHORITY_RAIN_BRUSH_CONFIG},
    {"LightingConfig", VK_AUTHORITY_LIGHTING_CONFIG},
    {"AccessControl", VK_AUTHORITY_ACCESS_CONTROL},
    {"AccessControl_Partial", VK_AUTHORITY_ACCESS_CONTROL_PARTIAL},
    {"DecodeTour", VK_AUTHORITY_DECODE_TOUR},
    {"VideoOut", VK_AUTHORITY_VIDEO_OUT},
    {"PTZ_xx", VK_AUTHORITY_PTZ_CHANNEL},
    {"ModifyLanguange", VK_AUTHORITY_MODIFY_LANGUAGE},
    {"ModifyVideo", VK_AUTHORITY_MODIFY_VIDEO},
    {"CourseRecord_Control", VK_AUTHORITY_COURSE_RECORD_CONTROL},
    {"CourseRecord_Schedule", VK_AUTHORITY_COURSE_RECORD_SCHEDULE},
    {"CourseRecord_ModifySchedule", VK_AUTHORITY_COURSE_RECORD_MODIFY_SCHEDULE},
    {"CourseRecord_IntellParam", VK_AUTHORITY_COURSE_RECORD_INTELL_PARAM},
    {"CameraPeripheral", VK_AUTHORITY_CAMERA_PERIPHERAL},
    {"CourseRecord_DownloadMediaFile", VK_AUTHORITY_COURSE_RECORD_DOWNLOAD_MEDIA_FILE},
    {"CourseRecord_ModifyMediaFile", VK_AUTHORITY_COURSE_RECORD_MODIFY_MEDIA_FILE},
    {"CourseRecord_DeleteMediaFile", VK_AUTHORITY_COURSE_RECORD_DELETE_MEDIA_FILE},
    {"CourseRecord_BackupToUSB", VK_AUTHORITY_COURSE_RECORD_BACKUP_TO_USB},
    {"CourseRecord_BackupToFTP", VK_AUTHORITY_COURSE_RECORD_BACKUP_TO_FTP},
    {"CourseRecord_ExportAcconut", VK_AUTHORITY_COURSE_RECORD_EXPORT_ACCOUNT},
    {"CourseRecord_QueryAccount", VK_AUTHORITY_COURSE_RECORD_QUERY_ACCOUNT},
    {"CourseRecord_ModifyAccount", VK_AUTHORITY_COURSE_RECORD_MODIFY_ACCOUNT},
    {"CourseRecord_ResetPassword", VK_AUTHORITY_COURSE_RECORD_RESET_PASSWORD},
    {"CourseRecord_Authority", VK_AUTHORITY_COURSE_RECORD_AUTHORITY},
});

// Nothing unless the text is all digits and fits.
std::optional<int32_t> ParseChannel(std::string_view text) {
    int32_t channel = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), channel);
    if (error != std::errc() || end != text.data() + text.size() || text.front() == '-') return std::nullopt;
    return channel;
}

void LookupAuthority(std::string_view name, AuthClassifyItem& item) {
    item.channel = -1;
    item.authority = kAuthorityNameTable.ValueOf(name, VK_AUTHORITY_UNKNOWN);
    const size_t underscore = name.rfind('_');
    if (item.authority != VK_AUTHORITY_UNKNOWN || underscore == std::string_view::npos) return;

    const auto channel = ParseChannel(name.substr(underscore + 1));
    const auto family = kAuthorityNameTable.Find(std::string(name.substr(0, underscore)) + "_xx");
    if (channel && family) {
        item.authority = *family;
        item.channel = *channel;
    }
}

void AuthClassifyListFromJson(JsonView params, AuthClassifyList& list) {
    list.count = 0;
    const JsonView classes = params["list"];
    if (!classes.IsObject()) return;
    // Member by member, as the list need not be kept whole to fill the host's items.
    for (auto member = classes.Value().begin(); member != classes.Value().end(); ++member) {
        if (list.count == VK_MAX_AUTH_CLASSIFY_ITEMS) break;
        AuthClassifyItem& item = list.items[list.count++];
        item.authorityClass = kClassificationNames.FromJson(*member, VK_AUTH_CLASS_UNKNOWN);
        LookupAuthority(member.name(), item);
    }
}

}  // namespace

int CConfigFunMdl::GetAuthClassifyList(CDevice& device, AuthClassifyList* out, int waitMs) {
    if (!out) return VK_ERROR_INVALID_PARAM;
    JsonReqRes request("userAuth.getClassify");
    if (const int error = SendRequestSync(device, request, waitMs)) return error;
    AuthClassifyListFromJson(request.GetResult(), *out);
    return VK_OK;
}

}  // namespace VELKOR
