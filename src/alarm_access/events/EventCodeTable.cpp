#include "alarm_access/events/EventCodeTable.h"

#include <algorithm>
#include <array>

#include "foundation/Text.h"

namespace VELKOR {
namespace {

struct Row {
    std::string_view name;
    int32_t type;
};

// Spelt as the devices spell them. Of two codes with one type, the later is that type's name.
// clang-format off
constexpr Row kEventCodes[] = {
    {"CoilFault", 0x2119}, {"OverspeedEvent", 0x2120}, {"DriverCheckEvent", 0x2121},
    {"EnclosureEvent", 0x2126}, {"BatteryLowPower", 0x2134}, {"TemperatureAlarm", 0x2135},
    {"PXMNInfo", 0x2141}, {"PXMNAlarm", 0x2142}, {"GPSStatus", 0x2143}, {"GPS", 0x2143},
    {"StorageLowSpace", 0x2145}, {"FanSpeedAlarm", 0x2162}, {"StorageFailure", 0x2163},
    {"RecordFailure", 0x2164}, {"StorageBreakdown", 0x2165}, {"VideoInInvalid", 0x2166},
    {"VehicleTurnover", 0x2167}, {"VehicleCollision", 0x2168}, {"VehicleConfirmInfo", 0x2169},
    {"VehicleLargeAngle", 0x2170}, {"Invite", 0x2171}, {"AlarmLocal", 0x2175}, {"VideoTiming", 0x2176},
    {"UPSInfoReport", 0x2177}, {"AudioAnomaly", 0x2178}, {"AudioAbnormalDetection", 0x2178},
    {"AudioMutation", 0x2179}, {"TyreInfoEvent", 0x2180}, {"RegisterOff", 0x2182}, {"AlarmFalling", 0x2184},
    {"CrossLineDetection", 0x2188}, {"CrossRegionDetection", 0x2189}, {"LeftDetection", 0x218A},
    {"FaceDetection", 0x218B}, {"AlarmIPC", 0x218C}, {"TakenAwayDetection", 0x218D},
    {"VideoAbnormalDetection", 0x218E}, {"VideoMotion", 0x218F}, {"HotPlug", 0x2191},
    {"Oil4GFlowRate", 0x2192}, {"MoveDetection", 0x2193}, {"WanderDetection", 0x2194},
    {"CrossFenceDetection", 0x2195}, {"ParkingDetection", 0x2196}, {"RioterDetection", 0x2197},
    {"NetMonitorAbort", 0x2198}, {"TrafficFlowInfo", 0x3009}, {"TolvaneLightingState", 0x300D},
    {"ViolatingNoFlyTime", 0x300E}, {"AlarmBoxAlarm", 0x300F}, {"SOSAlert", 0x3010},
    {"GyroAbnormalAttitude", 0x3011}, {"AlarmOutput", 0x3012}, {"PSTNReportFailure", 0x3013},
    {"NoGSMField", 0x3014}, {"SmartMotionHuman", 0x3015}, {"SmartMotionVehicle", 0x3016},
    {"MotionRecordAlarm", 0x3017}, {"SmartHomeGetAuthorized", 0x3018}, {"ReqSmartHomeSceneUpdate", 0x3019},
    {"ASGAlarm", 0x3020}, {"ASGStay", 0x3021}, {"ASGFollowing", 0x3022}, {"ASGClimbOver", 0x3023},
    {"ASGBreakDown", 0x3024}, {"LiftControlRequest", 0x3025}, {"RemoteDeviceGPS", 0x3026},
    {"EntranceCarStatInfo", 0x3027}, {"ASGIntruded", 0x3028}, {"IDCardInfoCheck", 0x3029},
    {"RequestAppointmentInfo", 0x302A}, {"CourseRecordUpload", 0x302B}, {"ReqRecord", 0x302C},
    {"ReqSnap", 0x302D}, {"ParkingOverload", 0x302E}, {"NXKCallingState", 0x302F},
    {"DrugExplosiveDetection", 0x3030}, {"LiquidDetection", 0x3031}, {"StorageNotExist", 0x3167},
    {"NetAbort", 0x3169}, {"PowerFault", 0x3172}, {"ChassisIntruded", 0x3173}, {"AlarmExtended", 0x3174},
    {"ArmModeChange", 0x3175}, {"BypassModeChange", 0x3176}, {"DoorNotClosed", 0x3177}, {"BreakIn", 0x3178},
    {"RepeatEnter", 0x3179}, {"Duress", 0x3180}, {"AccessControl", 0x3181}, {"Emergency", 0x3182},
    {"AlarmInputSourceSignal", 0x3183}, {"AnalogAlarm", 0x3184}, {"DoorStatus", 0x3185},
    {"AccessSnap", 0x3186}, {"AlarmClear", 0x3187}, {"CIDEvent", 0x3188}, {"Hangup", 0x3189},
    {"BankCardInsert", 0x318A}, {"RCEmergencyCall", 0x318B}, {"OpenDoorGroup", 0x318C},
    {"Fingerprint", 0x318D}, {"SubSystemStatusChange", 0x318F}, {"BatteryPower", 0x3190},
    {"BellStatus", 0x3191}, {"DefenceStatusChange", 0x3192}, {"TicketStatistic", 0x3193},
    {"LoginFailure", 0x3194}, {"ModuleLost", 0x3195}, {"PSTNBreakLine", 0x3196}, {"AnalogPulse", 0x3197},
    {"MissionConfirm", 0x3198}, {"DeviceMsgNotify", 0x3199}, {"VehicleStandingOverTime", 0x319A},
    {"EnclosureAlarm", 0x319B}, {"GuardDetect", 0x319C}, {"GuardInfoUpdate", 0x319D}, {"NodeActive", 0x319E},
    {"VideoStatic", 0x319F}, {"RegisterReOnline", 0x31A0}, {"ISCSIStatus", 0x31A1}, {"SCADADevAlarm", 0x31A2},
    {"AuxiliaryDevState", 0x31A3}, {"ParkingCard", 0x31A4}, {"ProfileAlarmTransmit", 0x31A5},
    {"VehicleACC", 0x31A6}, {"TrafficSuspiciousCar", 0x31A7}, {"LockStatus", 0x31A8},
    {"FinaceScheme", 0x31A9}, {"HeatImagingTemper", 0x31AA}, {"IgnoreInvite", 0x31AB},
    {"BusSharpTurn", 0x31AC}, {"BusScram", 0x31AD}, {"BusSharpAccelerate", 0x31AE},
    {"BusSharpDecelerate", 0x31AF}, {"AccessControlCardOperate", 0x31B0}, {"PoliceCheck", 0x31B1},
    {"NewFile", 0x31B3}, {"FireWarning", 0x31B5}, {"RecordLoss", 0x31B6}, {"VideoFrameLoss", 0x31B7},
    {"RecordVolumeFailure", 0x31B8}, {"SnapUpload", 0x31B9}, {"AudioDetect", 0x31BA}, {"UploadPic", 0x31BB},
    {"POSManage", 0x31BC}, {"RemoteControlStatus", 0x31BD}, {"PassengerCardCheck", 0x31BE},
    {"SoundAlarm", 0x31BF}, {"LockBreak", 0x31C0}, {"UploadPicFail", 0x31C5}, {"FlowMeterInfo", 0x31C6},
    {"AroudWifiSearch", 0x31C7}, {"WireLessDevLowPower", 0x31C8}, {"PtzDiagnoses", 0x31C9},
    {"FlashLightFault", 0x31CA}, {"StroboscopicLightFault", 0x31CB}, {"NumberStat", 0x31CC},
    {"BufDropFrame", 0x31CD}, {"VideoUnFocus", 0x31CE}, {"DoubleDevVersionAbnormal", 0x31CF},
    {"DCSSwtich", 0x31D0}, {"RadarConnectState", 0x31D1}, {"DefenceArmModeChange", 0x31D2},
    {"AlarmSubSystemStatus", 0x31D3}, {"RFIDInfo", 0x31D4}, {"SmokeDetection", 0x31D5},
    {"BetweenRulesTemperDiffAlarm", 0x31D6}, {"TrafficPictureAnalyse", 0x31D7}, {"HotSpotWarning", 0x31D8},
    {"ColdSpotWarning", 0x31D9}, {"FireWarningInfo", 0x31DA}, {"FaceOverHeating", 0x31DB},
    {"SensorAbnormal", 0x31DC}, {"PatientDetection", 0x31DE}, {"RadarHighSpeed", 0x31DF},
    {"PollingAlarm", 0x31E0}, {"TrafficStrobeState", 0x31E2}, {"TelephoneCheck", 0x31E3},
    {"PasteDetection", 0x31E4}, {"ShootingScoreRecognition", 0x31E5}, {"SwipeOverTime", 0x31E6},
    {"DrivingWithoutCard", 0x31E7}, {"TrafficPedestrianRunRedLight", 0x31E8}, {"FightDetection", 0x31E9},
    {"Oil4GOverFlow", 0x31EA}, {"AccessIdentify", 0x31EB}, {"PowerSwitcherAlarm", 0x31EC},
    {"SceneChange", 0x31ED}, {"AroudWifiVirtualInfo", 0x31EF}, {"TrafficOverSpeed", 0x31F0},
    {"TrafficUnderSpeed", 0x31F1}, {"TrafficPedestrain", 0x31F2}, {"TrafficJam", 0x31F3},
    {"TrafficParking", 0x31F4}, {"TrafficThrow", 0x31F5}, {"TrafficRetrograde", 0x31F6},
    {"VTStateUpdate", 0x31F7}, {"CallNoAnswered", 0x31F8}, {"RetrogradeDetection", 0x31FA},
    {"AIOAppConfigEvent", 0x31FB}, {"AlarmRaid", 0x31FC}, {"StorageIPCFailure", 0x31FD}, {"DevStay", 0x31FE},
    {"SubWayDoorState", 0x31FF}, {"SubWayPECESwitch", 0x3200}, {"SubWayFireAlarm", 0x3201},
    {"SubWayEmerHandle", 0x3202}, {"SubWayCabCover", 0x3203}, {"SubWayDeraObst", 0x3204},
    {"SubWayPECUCall", 0x3205}, {"AlarmBox", 0x3206}, {"DoorClosedManually", 0x3207},
    {"DoorNotClosedLongTime", 0x3208}, {"UnderVoltage", 0x3209}, {"OverVoltage", 0x320A},
    {"AlarmCutLine", 0x320B}, {"WideViewRegion", 0x320D}, {"FibreOpticAbort", 0x320E},
    {"TailDetection", 0x320F}, {"BitRatesOverLimit", 0x3210}, {"Record", 0x3211}, {"HighDecibel", 0x3212},
    {"ShakeDetection", 0x3213}, {"TumbleDetection", 0x3214}, {"MaliciousAccessControl", 0x3215},
    {"UserIDRegister", 0x3216}, {"ReverseLock", 0x3217}, {"UserIDDelete", 0x3218}, {"DoorBell", 0x3219},
    {"WireLessDevFactoryReset", 0x321A}, {"PoliceRecordProgress", 0x321B}, {"PolicePlugin", 0x321C},
    {"GpsNotAligned", 0x321D}, {"WireLessNotConnected", 0x321E}, {"Cabinet", 0x321F},
    {"SwitchScreen", 0x3220}, {"NearDistanceDetection", 0x3221}, {"ManStandDetection", 0x3222},
    {"ManNumDetection", 0x3223}, {"MCSGeneralCapacityLow", 0x3224}, {"MCSDataNodeOffline", 0x3225},
    {"MCSDiskOffline", 0x3226}, {"MCSDiskSlow", 0x3227}, {"MCSDiskBroken", 0x3228},
    {"MCSDiskUnknowError", 0x3229}, {"MCSMetadataServerAbnormal", 0x322A},
    {"MCSCatalogServerAbnormal", 0x322B}, {"MCSGeneralCapacityResume", 0x322C}, {"MCSDataNodeOnline", 0x322D},
    {"MCSDiskOnline", 0x322E}, {"MCSMetadataSlaveOnline", 0x322F}, {"MCSCatalogServerOnline", 0x3230},
    {"OfflineLogSync", 0x3231}, {"Upgrade", 0x3232}, {"LabelInfoAlarm", 0x3233},
    {"TiredPhysiological", 0x3234}, {"TrafficDriverCalling", 0x3235}, {"TrafficDriverSmoking", 0x3236},
    {"TrafficDriverLowerHead", 0x3237}, {"TrafficDriverLookAround", 0x3238},
    {"TrafficDriverLeavePost", 0x3239}, {"TrafficDriverYawn", 0x323A}, {"AutoInspection", 0x323B},
    {"TrafficVehiclePosition", 0x323C}, {"FaceVerificationAccessSnap", 0x323D}, {"VideoBlind", 0x323E},
    {"DriverNotConfirm", 0x323F}, {"FaceInfoCollect", 0x3240}, {"HighSpeed", 0x3241}, {"VideoLoss", 0x3242},
    {"MPTBaseConnect", 0x3243}, {"LatestShutDown", 0x3244}, {"RobotCollision", 0x3245},
    {"RobotFallenDown", 0x3246}, {"RobotUnrecognized2DCode", 0x3247}, {"RobotWrong2DCode", 0x3248},
    {"RobotRoadBlocked", 0x3249}, {"RobotFault", 0x324A}, {"RobotOverload", 0x324B},
    {"RobotYawException", 0x324C}, {"VideoTalkPath", 0x324D}, {"RobotLoadTimeout", 0x324E},
    {"RobotUnLoadTimeout", 0x324F}, {"RobotMapUpdate", 0x3250}, {"CGIRecord", 0x3251}, {"RobotBrake", 0x3252},
    {"RobotManualIntervention", 0x3253}, {"BatteryTemperature", 0x3254}, {"TirePressureAlarm", 0x3255},
    {"NXJConflict", 0x3256}, {"AccessControlBlacklist", 0x3257}, {"RobotEmergencyStop", 0x3258},
    {"RobotPathPlanFailed", 0x3259}, {"RobotLocalMapUpload", 0x325A}, {"RobotShelfError", 0x325B},
    {"RobotSensorError", 0x325C}, {"RobotDerailment", 0x325D}, {"RobotMotorUninit", 0x325E},
    {"RobotPreventFalling", 0x325F}, {"RobotLocationException", 0x3260}, {"RobotUpgraderFail", 0x3261},
    {"RobotChargingError", 0x3262}, {"RobotStationChargingError", 0x3263}, {"RobotCameraAbnormal", 0x3264},
    {"RobotErrorReport", 0x3265}, {"RobotDoorControlRequest", 0x3266},
    {"FailedToControlChargingRoomDoor", 0x3267}, {"Robot2DCodeAbnormal", 0x3268},
    {"RobotSecurityDogInvalid", 0x3269}, {"RobotLockAreaBlocked", 0x326A}, {"RobotRequestCancleTask", 0x326B},
    {"RobotForkBlocked", 0x326C}, {"RobotShutdown", 0x326D}, {"RobotLaserHeadDirty", 0x326E},
    {"RobotUntrack", 0x326F}, {"RobotInElevator", 0x3270}, {"CorrectLocationEvent", 0x3271},
    {"RobotSlip", 0x3272}, {"RobotLoadHeightAlarm", 0x3273}, {"RobotEmergencyStopEx", 0x3274},
    {"UserLock", 0x3300}, {"DownloadRemoteFile", 0x3301}, {"NASFileStatus", 0x3302}, {"CancelCall", 0x3303},
    {"UnAuthorizedMaliciousSwip", 0x3304}, {"CrowdDetection", 0x3305}, {"FaceFeatureAbstract", 0x3306},
    {"RecordScheduleChange", 0x3307}, {"NTPChange", 0x3308}, {"HDDTemperatureAlarm", 0x3309},
    {"HDDHealthAlarm", 0x330A}, {"HDDShakeAlarm", 0x330B}, {"PatrolStatus", 0x330C},
    {"CitizenPictureCompare", 0x330D}, {"AreaArmModeChange", 0x330E}, {"ZoneModuleLost", 0x330F},
    {"AreaAlarm", 0x3310}, {"ZoneOpen", 0x3311}, {"SystemTamper", 0x3312}, {"LawEnforcementInfo", 0x3349},
    {"CongestionDetection", 0x334A}, {"VehicleLimitDetection", 0x334B}, {"TrafficParkingTimeout", 0x334C},
    {"DistanceDetection", 0x334E}, {"StayDetection", 0x334F}, {"DevBoardHotPlug", 0x3350},
    {"HomeSceneChange", 0x3351}, {"StorageWorkDirectorySwitch", 0x3352}, {"TrafficLinkageAlarm", 0x3353},
    {"CoaxialAlarmLocal", 0x3354}, {"NASFileRemoveStatus", 0x3355}, {"NASApkInstallStatus", 0x3357},
    {"FileCompressStatus", 0x3358}, {"StrangerAlarm", 0x3359}, {"QRCodeCheck", 0x335A}, {"LockMode", 0x335B},
    {"LockRoomNumBind", 0x335C}, {"LeaveDetection", 0x335D}, {"TrafficRWKBQueue", 0x335E},
    {"TrafficXinKong", 0x335F}, {"RadarRegionDetection", 0x3370}, {"JablotronAlarm", 0x3434},
    {"FaceRecognition", 0x3435}, {"VehicleOilLevel", 0x3436}, {"VehicleLoad", 0x3437},
    {"VehicleState", 0x3438}, {"IMSICheck", 0x3439}, {"BlindAlarm", 0x343A}, {"VehicleMaintaince", 0x343B},
    {"ParkingLockState", 0x343C}, {"FireDetection", 0x343D}, {"NASServerState", 0x343E},
    {"VolumeGroupFault", 0x343F}, {"DiskCheck", 0x3440}, {"PhoneCallDetect", 0x3441},
    {"FloatingObjectDetection", 0x3442}, {"WaterLevelDetection", 0x3443}, {"LowSpeed", 0x3444},
    {"TrafficVehicleInOut", 0x3445}, {"TrafficJunction", 0x3446}, {"DoorControl", 0x3447},
    {"ArmState", 0x3448}, {"TicketInfoReport", 0x3449}, {"TrafficLampWorkState", 0x344E},
    {"EngineFailureStatus", 0x344F}, {"HighTossDetection", 0x3450}, {"ParkingLotStatusDetection", 0x3451},
    {"StorageHealthAbnormal", 0x3452}, {"ClearCar", 0x3453}, {"AnatomyTempDetect", 0x3454},
    {"RegulatorAbnormal", 0x3455}, {"QzopCustom", 0x3456}, {"QzopCustomOnce", 0x3457},
    {"TrafficLightState", 0x3458}, {"SwipCardStatus", 0x3459}, {"AlarmAudioState", 0x345A},
    {"PtzAbnormal", 0x345B}, {"StorageFormat", 0x345C}, {"AppCmdState", 0x345D},
    {"BlueToothHeadsetAlarm", 0x345E}, {"SolarcellSystemInfo", 0x345F}, {"RegionParkingTimeout", 0x3460},
    {"RegionParkingNoEntryRecord", 0x3461}, {"OverLoad", 0x3462}, {"WirelessLogInfo", 0x3463},
    {"TimeToPowerOff", 0x3464}, {"TrafficLightFault", 0x3465}, {"VehiclePeripheralAlarm", 0x3466},
    {"FireLaneDetection", 0x3467}, {"FireLineDetection", 0x3468}, {"DiskHealthFailure", 0x3469},
    {"VehicleInOut", 0x346A}, {"RefrigeShutDown", 0x346B}, {"Aroud4GProbeSearch", 0x346C},
    {"DisassemblyAlarm", 0x3471}, {"SleepControlStatus", 0x3472}, {"RemoteDisassemblyAlarm", 0x3473},
    {"NonMotorEntrying", 0x3474}, {"ScreenSaver", 0x3475}, {"AbnPostDetection", 0x3476},
};
// clang-format on

// Types that have a name, although the name does not lead back to them.
constexpr Row kNamedOnly[] = {{"IPConflict", 0x3170}, {"MacConflict", 0x3171}};
// And the other way round.
constexpr int32_t kNamelessType = 0x31D7;

constexpr std::string_view kAllRules = "All";

// Of two rules with one type, the later is that type's name.
constexpr Row kRules[] = {
    {kAllRules, 1},
    {"CrossLineDetection", 2},
    {"CrossRegionDetection", 3},
    {"TrafficRunRedLight", 256},
    {"TrafficYellowInRoute", 270},
    {"TrafficYellowPlateInLane", 270},
    {"VideoAnalyse", 512},
    {"CrowdDistriMap", 556},
    {"CrowdDetection", 556},
    {"PlayMobilephone", 768},
    {"TrafficCrossingGuardrail", 857},
};

constexpr Row kPreferredRules[] = {
    {"TrafficYellowInRoute", 270}, {"CrowdDistriMap", 556}, {"NormalFightDetection", 572}};

// Every pushed event is looked up here, so the codes are also kept in the order of their names.
constexpr auto kEventCodesByName = [] {
    auto rows = std::to_array(kEventCodes);
    std::ranges::sort(rows, {}, &Row::name);
    return rows;
}();

int32_t TypeIn(std::span<const Row> rows, std::string_view name) {
    const auto row = std::ranges::find(rows, name, &Row::name);
    return row == rows.end() ? 0 : row->type;
}

std::string_view LastNameIn(std::span<const Row> rows, int32_t type) {
    const auto row = std::ranges::find(rows.rbegin(), rows.rend(), type, &Row::type);
    return row == rows.rend() ? std::string_view() : row->name;
}

}  // namespace

int32_t CEventCodeTable::GetAlarmType(std::string_view code) const {
    const auto row = std::ranges::lower_bound(kEventCodesByName, code, {}, &Row::name);
    return row != kEventCodesByName.end() && row->name == code ? row->type : 0;
}

std::string_view CEventCodeTable::GetEventCode(int32_t alarmType) const {
    if (alarmType == kNamelessType) return {};
    const std::string_view code = LastNameIn(kEventCodes, alarmType);
    return code.empty() ? LastNameIn(kNamedOnly, alarmType) : code;
}

int32_t CEventCodeTable::GetRuleType(const char* rule) const { return rule ? TypeIn(kRules, rule) : 0; }

std::string_view CEventCodeTable::GetRuleName(int32_t ruleType) const { return LastNameIn(kRules, ruleType); }

const CEventCodeTable& GetEventCodeTable() {
    static constexpr CEventCodeTable kTable;
    return kTable;
}

int32_t GetRuleTypeByName(const char* rule) { return GetEventCodeTable().GetRuleType(rule); }

void EventCodeNameOf(int32_t alarmType, std::span<char> out) {
    const std::string_view code = GetEventCodeTable().GetEventCode(alarmType);
    if (!code.empty()) CopyText(code, out);
}

void RuleNameOf(int32_t ruleType, std::span<char> out) {
    const std::string_view rule = GetEventCodeTable().GetRuleName(ruleType);
    CopyText(rule.empty() ? kAllRules : rule, out);
}

void RuleNameOfEx(int32_t ruleType, std::span<char> out, bool preferred) {
    const std::string_view rule = preferred ? LastNameIn(kPreferredRules, ruleType) : std::string_view();
    if (rule.empty()) {
        RuleNameOf(ruleType, out);
    } else {
        CopyText(rule, out);
    }
}

}  // namespace VELKOR
