/* Pins the size of every structure of the interface on a 32-bit target, which fixes its members' order and
 * width. The build compiles this file with -m32 -fsyntax-only. */
#include <velkor/velkor.h>

#define SIZE(type, bytes) _Static_assert(sizeof(type) == (bytes), #type " has changed its layout")

/* base.h */
SIZE(SizeOnlyParam, 4);
SIZE(NetTime, 32);

/* library.h */
SIZE(NetworkParam, 24);
SIZE(SecureKeyLengthParam, 8);
SIZE(SecureKeyLengthResult, 4);
SIZE(LogInfoParam, 292);

/* session.h */
SIZE(LoginInParam, 36);
SIZE(DeviceTypeInfo, 68);
SIZE(LoginOutParam, 156);
SIZE(StartLoginParam, 48);
SIZE(StartLoginResult, 4);
SIZE(TransmitInParam, 24);
SIZE(TransmitOutParam, 20);
SIZE(SelfTestInParam, 8);
SIZE(SelfTestOutParam, 8);
/* live.h */
SIZE(RealPlayUrl, 260);
SIZE(RealPlayUrlQuery, 16);
SIZE(RealPlayParam, 28);
SIZE(VideoEffectParam, 8);
SIZE(FluencyParam, 8);
SIZE(SaveRealDataParam, 8);
SIZE(CapturePictureParam, 8);
SIZE(DecodedFrame, 64);
SIZE(DecodedFrameInfo, 80);

/* control.h */
SIZE(ControlDeviceParam, 12);
SIZE(ArmModeDetail, 2060);
SIZE(ControlDeviceResult, 2132);
SIZE(LockSelectParam, 136);
SIZE(QRCodeDecodeInfo, 44);

/* record_types.h */
SIZE(RecordFingerprintPacket, 16);
SIZE(RecordFingerprintBlock, 1044);
SIZE(RecordAccessControlCard, 3056);
SIZE(RecordAccessControlCustomPassword, 1628);
SIZE(RecordAccessControlCardRec, 628);
SIZE(RecordHoliday, 240);
SIZE(RecordVideoTalkContact, 852);
SIZE(RecordVideoTalkLog, 316);
SIZE(RecordRegistarUserState, 224);
SIZE(RecordAnnouncement, 448);
SIZE(RecordAlarmRecord, 84);

/* records.h */
SIZE(RecordOperateParam, 16);
SIZE(RecordCardFindCondition, 72);
SIZE(RecordPasswordFindCondition, 36);
SIZE(RecordCardRecFindCondition, 108);
SIZE(RecordContactFindCondition, 24);
SIZE(RecordCallLogFindCondition, 216);
SIZE(RecordRegistarFindCondition, 56);
SIZE(RecordTimeFindCondition, 72);
SIZE(RecordFindParam, 12);
SIZE(RecordFindResult, 4);
SIZE(RecordFindNextParam, 8);
SIZE(RecordFindNextResult, 16);
SIZE(RecordQuerySizeResult, 8);
/* times.h */
SIZE(DateTimeFields, 24);
SIZE(DateTimeFieldsMs, 36);
SIZE(WeekTimeSection, 28);

/* config.h */
SIZE(QueryConfigParam, 12);
SIZE(QueryConfigResult, 16);
SIZE(SetupConfigParam, 16);
SIZE(SetupConfigResult, 8);
SIZE(DeviceTimeParam, 36);
SIZE(SafeLevelParam, 8);

/* state.h */
SIZE(QueryStateInParam, 12);
SIZE(QueryStateOutParam, 16);
SIZE(DeviceVersionInfo, 420);
SIZE(AudioFormatCaps, 28);
SIZE(AudioFormatCapsList, 1800);
SIZE(TradeType, 68);
SIZE(TradeTypeList, 8712);
SIZE(SessionCounts, 16);
SIZE(RemoteDeviceStatus, 76);
SIZE(NetInterfaceInfo, 516);
SIZE(WorkDirectoryInfo, 352);
SIZE(WorkDirectoryList, 11272);
SIZE(PowerSupplyInfo, 12);
SIZE(BatteryInfo, 20);
SIZE(PowerStateInfo, 524);
SIZE(ServiceName, 36);
SIZE(ServiceNameList, 4616);

/* capabilities.h */
SIZE(SystemInfoParam, 32);
SIZE(NewSystemInfoParam, 24);
SIZE(DevCapsParam, 20);

/* authorities.h */
SIZE(AuthClassifyItem, 140);
SIZE(AuthClassifyList, 35848);

/* access.h */
SIZE(OpenDoorParam, 52);
SIZE(CloseDoorParam, 8);
SIZE(SetDoorWorkModeParam, 8);
SIZE(CaptureFingerprintParam, 40);
SIZE(DoorStatusParam, 12);
SIZE(DoorWorkModeParam, 12);
SIZE(LockVersionInfo, 68);
SIZE(SpeakerPlayParam, 264);
SIZE(SpeakerFileEntry, 272);
SIZE(SpeakerFileList, 8712);
SIZE(SpeakAudioProperty, 16);
SIZE(SpeakAudioFormatCaps, 524);
SIZE(SpeakCapsInfo, 8392);
SIZE(EventConfirmParam, 16);
SIZE(NotifyToDevParam, 8);
SIZE(CabinLedPlayParam, 8);
SIZE(CabinLedContent, 536);
SIZE(CabinTimeSection, 28);
SIZE(CabinTimeSchedule, 232);
SIZE(CabinTimeScheduleResult, 228);
SIZE(CabinContentResult, 532);
SIZE(OfflineAuthCredential, 1148);
SIZE(OfflineAuthInfo, 1188);
SIZE(SmartLockAttachParam, 48);
SIZE(SmartLockAckParam, 76);
SIZE(SmartLockCard, 556);
SIZE(SmartLockPassword, 556);
SIZE(SmartLockFingerprint, 528);
SIZE(SmartLockUser, 7220);
SIZE(SmartLockUserRemove, 64);
SIZE(LiftCallParam, 64);
SIZE(LiftControlParam, 192);

/* control.h, continued */
SIZE(RestoreConfigParam, 8);
SIZE(DeliveryFileEntry, 1160);
SIZE(DeliveryFileParam, 148544);

/* events.h */
SIZE(AlarmEventInfo, 52);
SIZE(EventCodeList, 1028);
SIZE(EventSubscribeParam, 1040);
SIZE(EventManagerCaps, 68);
SIZE(EventTimeInfo, 36);
SIZE(AlarmLocalInfo, 44);
SIZE(StorageLowSpaceInfo, 192);
SIZE(StorageNotExistInfo, 100);
SIZE(StorageFailureInfo, 428);
SIZE(TemperatureAlarmInfo, 112);
SIZE(FanSpeedAlarmInfo, 112);
SIZE(NetAbortInfo, 40);
SIZE(PowerFaultInfo, 44);
SIZE(ChassisIntrudedInfo, 140);
SIZE(ArmModeChangeInfo, 52);
SIZE(BypassModeChangeInfo, 52);
SIZE(CIDEventInfo, 68);
SIZE(RCEmergencyCallInfo, 48);
SIZE(BatteryPowerInfo, 48);
SIZE(DefenceStatusChangeInfo, 40);
SIZE(ProfileAlarmTransmitInfo, 212);
SIZE(ModuleLostInfo, 1172);
SIZE(AutoInspectionInfo, 72);
SIZE(AccessControlInfo, 1712);
SIZE(DoorNotClosedInfo, 204);
SIZE(RepeatEnterInfo, 200);
SIZE(DuressInfo, 300);
SIZE(DoorStatusInfo, 332);
SIZE(AccessSnapInfo, 436);
SIZE(FingerprintInfo, 148);
SIZE(LockStatusInfo, 40);
SIZE(AccessControlCardOperateInfo, 108);
SIZE(InviteInfo, 1496);
SIZE(IgnoreInviteInfo, 72);
SIZE(HangupInfo, 200);
SIZE(TalkStateUpdateInfo, 64);
SIZE(HumanInsideInfo, 36);
SIZE(LiftControlRequestInfo, 144);
SIZE(IDCardInfoCheckInfo, 1680);
SIZE(WireLessDevLowPowerInfo, 1060);
SIZE(DefenceArmModeChangeInfo, 556);
SIZE(AlarmSubSystemStatusInfo, 620);
SIZE(SensorAbnormalInfo, 176);
SIZE(RadarHighSpeedInfo, 1056);
SIZE(PollingAlarmInfo, 1052);
SIZE(CallNoAnsweredInfo, 1124);
SIZE(DoorClosedManuallyInfo, 1208);
SIZE(AlarmCutLineInfo, 1068);
SIZE(MaliciousAccessControlInfo, 1092);
SIZE(UpgradeStateInfo, 1096);
SIZE(UnAuthorizedMaliciousSwipInfo, 724);
SIZE(QRCodeCheckInfo, 1328);
SIZE(LockModeInfo, 1104);
SIZE(LockRoomNumBindInfo, 1168);
SIZE(WirelessLogEventInfo, 3120);

/* logs.h */
SIZE(LogQueryCondition, 200);
SIZE(LogDetailText, 1028);
SIZE(LogItem, 1224);
SIZE(NextLogParam, 8);
SIZE(NextLogResult, 16);
SIZE(LogCountResult, 8);
SIZE(LogCaps, 24);
/* users.h */
SIZE(AuthorityDetail, 5144);
SIZE(UserInfo, 38328);
SIZE(UserGroupInfo, 38084);
SIZE(ActiveUserInfo, 284);
SIZE(UserAuthorityItem, 68);
SIZE(OperateUserParam, 16);
SIZE(ModifyGroupParam, 12);
SIZE(ModifyUserParam, 12);
SIZE(ModifyPasswordParam, 16);
SIZE(BlockPeerParam, 12);

/* files.h */
SIZE(UploadFileParam, 284);
SIZE(DownloadFileParam, 284);
SIZE(FileDirectoryParam, 264);
SIZE(RemoteFileInfo, 264);
SIZE(FileListResult, 16);
SIZE(RemoveFilesParam, 12);
SIZE(FileManagerCaps, 16);

/* upgrade.h */
SIZE(UpgradeProgress, 284);
SIZE(UpgradeStartParam, 16);

/* wireless.h */
SIZE(WpanDevice, 224);
SIZE(WpanDeviceParam, 232);
SIZE(WpanRemoveParam, 48);
SIZE(WpanCodeIdCount, 8);
SIZE(WPANListParam, 20);
SIZE(WpanSignal, 40);
SIZE(WpanCapsQuery, 524);
SIZE(WpanModuleCaps, 144);
SIZE(WpanCapsResult, 2312);
SIZE(WpanAttachParam, 12);

/* talk.h */
SIZE(StartTalkParam, 204);
SIZE(TalkDataParam, 16);
SIZE(TalkAudioFormat, 28);
SIZE(TalkVideoFormat, 12);
SIZE(BroadcastParam, 60);
SIZE(TalkRefuseParam, 8);
SIZE(TalkControlParam, 8);

/* alarm.h */
SIZE(AccessControlManagerCaps, 8);
SIZE(AlarmCaps, 6060);
SIZE(ExAlarmBoxCaps, 12);
SIZE(SenseMethodSet, 72);
SIZE(ExAlarmCaps, 18524);
SIZE(AlarmChannelsState, 76);
SIZE(ExAlarmChannel, 140);
SIZE(ExAlarmChannels, 28);
SIZE(BypassModeQuery, 28);
SIZE(CommPortDeviceCount, 8);
SIZE(DefenceAreaActivation, 40);
SIZE(ActivatedDefenceAreas, 28);
SIZE(AlarmSubSystemActive, 12);
SIZE(AlarmSubSystemStates, 40);
SIZE(AlarmFaultQuery, 8);
SIZE(AlarmFaultState, 4140);
SIZE(DefenceChannelList, 1032);
SIZE(DefenceStateList, 1032);
SIZE(AlarmBellParam, 8);
SIZE(AlarmOutParam, 12);
SIZE(ArmModeRequest, 12);
SIZE(ArmModeExRequest, 20);
SIZE(BypassModeRequest, 28);
SIZE(SubsystemArmModeParam, 76);
SIZE(DefenceArmModeParam, 76);
SIZE(ArmStateList, 520);
SIZE(ChannelListParam, 520);
SIZE(ChannelParam, 8);
SIZE(CapsuleLockState, 12);
SIZE(CapsuleHumanNum, 8);
SIZE(PowerSwitchStateList, 72);
SIZE(WpanConfigItem, 8);

/* event_log.h */
SIZE(EventLogQuery, 8);
SIZE(EventLogResult, 20);
SIZE(EventHandlerInfo, 484);
SIZE(LogAlarmLocalInfo, 2840);
SIZE(LogChassisIntrudedInfo, 144);
SIZE(LogDoorNotClosedInfo, 208);
SIZE(LogBreakInInfo, 212);
SIZE(LogRepeatEnterInfo, 196);
SIZE(LogDuressInfo, 280);
