// The structures of alarm panels: their states, capabilities and commands.
#include <velkor/alarm.h>
#include <velkor/capabilities.h>
#include <velkor/events.h>
#include <velkor/state.h>

#include "exports/sweep/Rows.h"
#include "support/device/AlarmPanel.h"

namespace velkor_test::sweep {
namespace {

void TeachPanel(SimulatedDevice& device) {
    TeachAlarmPanel(device);
    for (const char* method : {"alarm.setArmMode", "alarm.setBypassMode", "alarm.startAlarmBell",
                               "alarm.stopAlarmBell", "alarm.setAlarmOut", "alarm.setDefenceMode",
                               "alarmSubregion.setArmMode", "alarmSubSystem.setActive"}) {
        device.Answer(method);
    }
}

// Arm modes with a detail of what stood in the way, which a failed arming sends.
void TeachArmingDetail(SimulatedDevice& device) {
    TeachPanel(device);
    device.Answer("alarm.setArmMode");
    device.Answer("alarmSubregion.setArmMode", R"({"detail": {"AlarmSource": [3, 5], "AlarmLink": [7]}})");
}

template <class Entry>
Entry* Entries(Case& c, int count) {
    return c.Array<Entry>(count);
}

const int32_t kLocalZones[] = {1, 2};
const int32_t kExtendedZones[] = {7};

}  // namespace

std::vector<Row> AlarmRows() {
    return {
        SWEPT(AlarmChannelsState, {{.name = "VK_QueryState, VK_STATE_ALARM_CHANNELS",
                                    .teach = TeachPanel,
                                    .call =
                                        [](Case& c) {
                                            int32_t* arrays[7];
                                            for (int32_t*& array : arrays) array = c.Bytes<int32_t>(2);
                                            return State<AlarmChannelsState>(
                                                VK_STATE_ALARM_CHANNELS, [&](AlarmChannelsState& s) {
                                                    s.type = VK_ALARM_CHANNELS_ALL;
                                                    s.inCapacity = s.outCapacity = s.bellCapacity =
                                                        s.exInCapacity = s.exOutCapacity = 2;
                                                    s.inStates = arrays[0];
                                                    s.outStates = arrays[1];
                                                    s.bellStates = arrays[2];
                                                    s.exInStates = arrays[3];
                                                    s.exInIndexes = arrays[4];
                                                    s.exOutStates = arrays[5];
                                                    s.exOutIndexes = arrays[6];
                                                })(c);
                                        },
                                    .lengthBound = true,
                                    .expect =
                                        [](Case& c) {
                                            const auto& state = c.Subject<AlarmChannelsState>();
                                            EXPECT_EQ(state.inCount, 8);
                                            EXPECT_EQ(state.exOutIndexes[0], 1);
                                        }}}),
        SWEPT(ExAlarmChannels, {{.name = "VK_QueryState, VK_STATE_EX_ALARM_CHANNELS",
                                 .teach = TeachPanel,
                                 .call =
                                     [](Case& c) {
                                         auto* in = Entries<ExAlarmChannel>(c, 2);
                                         auto* out = Entries<ExAlarmChannel>(c, 2);
                                         return State<ExAlarmChannels>(VK_STATE_EX_ALARM_CHANNELS,
                                                                       [&](ExAlarmChannels& s) {
                                                                           s.inCapacity = s.outCapacity = 2;
                                                                           s.inChannels = in;
                                                                           s.outChannels = out;
                                                                       })(c);
                                     },
                                 .lengthBound = true,
                                 .expect =
                                     [](Case& c) {
                                         const auto& channels = c.Subject<ExAlarmChannels>();
                                         EXPECT_EQ(channels.inCount, 2);
                                         EXPECT_STREQ(channels.outChannels[0].name, "Siren");
                                     }}}),
        SWEPT(ExAlarmChannel, {{.name = "VK_QueryState, VK_STATE_EX_ALARM_CHANNELS",
                                .teach = TeachPanel,
                                .call =
                                    [](Case& c) {
                                        auto* in = Entries<ExAlarmChannel>(c, 2);
                                        return State<ExAlarmChannels>(VK_STATE_EX_ALARM_CHANNELS,
                                                                      [&](ExAlarmChannels& s) {
                                                                          s.inCapacity = 2;
                                                                          s.inChannels = in;
                                                                      })(c);
                                    },
                                .rules = {.whole = true},
                                .fixedStride = true,
                                .expect =
                                    [](Case& c) {
                                        const auto* channels = &c.Subject<ExAlarmChannel>();
                                        EXPECT_STREQ(channels[0].name, "Hall");
                                        EXPECT_EQ(channels[1].box, -1);
                                    }}}),
        SWEPT(BypassModeQuery,
              {{.name = "VK_QueryState, VK_STATE_BYPASS_MODES",
                .teach = TeachPanel,
                .call =
                    [](Case& c) {
                        auto* localModes = c.Bytes<int32_t>(2);
                        auto* extendedModes = c.Bytes<int32_t>(1);
                        return State<BypassModeQuery>(VK_STATE_BYPASS_MODES, [&](BypassModeQuery& s) {
                            s.localCount = 2;
                            s.localChannels = kLocalZones;
                            s.extendedCount = 1;
                            s.extendedChannels = kExtendedZones;
                            s.localModes = localModes;
                            s.extendedModes = extendedModes;
                        })(c);
                    },
                .lengthBound = true,
                .expect =
                    [](Case& c) {
                        EXPECT_EQ(c.Subject<BypassModeQuery>().extendedModes[0], VK_BYPASS_NORMAL);
                    }}}),
        SWEPT(CommPortDeviceCount,
              {{.name = "VK_QueryState, VK_STATE_COMM_PORT_DEVICES",
                .teach = TeachPanel,
                .call = State<CommPortDeviceCount>(VK_STATE_COMM_PORT_DEVICES),
                .lengthBound = true,
                .expect = [](Case& c) { EXPECT_EQ(c.Subject<CommPortDeviceCount>().count, 3); }}}),
        SWEPT(ActivatedDefenceAreas, {{.name = "VK_QueryState, VK_STATE_ACTIVATED_DEFENCE_AREAS",
                                       .teach = TeachPanel,
                                       .call =
                                           [](Case& c) {
                                               auto* local = Entries<DefenceAreaActivation>(c, 1);
                                               auto* extended = Entries<DefenceAreaActivation>(c, 2);
                                               return State<ActivatedDefenceAreas>(
                                                   VK_STATE_ACTIVATED_DEFENCE_AREAS,
                                                   [&](ActivatedDefenceAreas& s) {
                                                       s.localCapacity = 1;
                                                       s.localAreas = local;
                                                       s.extendedCapacity = 2;
                                                       s.extendedAreas = extended;
                                                   })(c);
                                           },
                                       .lengthBound = true,
                                       .expect =
                                           [](Case& c) {
                                               const auto& areas = c.Subject<ActivatedDefenceAreas>();
                                               EXPECT_EQ(areas.extendedCount, 2);
                                               EXPECT_EQ(areas.extendedAreas[1].channel, 10);
                                           }}}),
        SWEPT(DefenceAreaActivation,
              {{.name = "VK_QueryState, VK_STATE_ACTIVATED_DEFENCE_AREAS",
                .teach = TeachPanel,
                .call =
                    [](Case& c) {
                        auto* extended = Entries<DefenceAreaActivation>(c, 2);
                        return State<ActivatedDefenceAreas>(VK_STATE_ACTIVATED_DEFENCE_AREAS,
                                                            [&](ActivatedDefenceAreas& s) {
                                                                s.extendedCapacity = 2;
                                                                s.extendedAreas = extended;
                                                            })(c);
                    },
                .rules = {.whole = true},
                .fixedStride = true,
                .expect =
                    [](Case& c) {
                        EXPECT_EQ((&c.Subject<DefenceAreaActivation>())[1].activationTime.minute, 1);
                    }}}),
        SWEPT(AlarmSubSystemActive,
              {{.name = "VK_QueryState, VK_STATE_SUBSYSTEM_ACTIVATION",
                .teach = TeachPanel,
                .call = State<AlarmSubSystemActive>(VK_STATE_SUBSYSTEM_ACTIVATION,
                                                    [](AlarmSubSystemActive& s) { s.subsystem = 2; }),
                .lengthBound = true,
                .expect = [](Case& c) { EXPECT_EQ(c.Subject<AlarmSubSystemActive>().active, 1); }},
               {.name = "VK_ControlDevice, VK_CONTROL_SET_SUBSYSTEM_ACTIVE",
                .teach = TeachPanel,
                .call = Control<AlarmSubSystemActive>(VK_CONTROL_SET_SUBSYSTEM_ACTIVE,
                                                      [](AlarmSubSystemActive& s) {
                                                          s.subsystem = 3;
                                                          s.active = 1;
                                                      }),
                .refusedMethod = "alarmSubSystem.setActive",
                .refusalError = VK_ERROR_BAD_REPLY}}),
        SWEPT(AlarmSubSystemStates,
              {{.name = "VK_QueryState, VK_STATE_SUBSYSTEMS",
                .teach = TeachPanel,
                .call = State<AlarmSubSystemStates>(VK_STATE_SUBSYSTEMS),
                .lengthBound = true,
                .expect = [](Case& c) { EXPECT_EQ(c.Subject<AlarmSubSystemStates>().count, 4); }}}),
        SWEPT(AlarmFaultQuery,
              {{.name = "VK_QueryState, VK_STATE_FAULTS",
                .teach = TeachPanel,
                .call = StateOf<AlarmFaultState, AlarmFaultQuery>(
                    VK_STATE_FAULTS, [](AlarmFaultQuery& q) { q.faultType = VK_FAULT_BELL; })}}),
        SWEPT(AlarmFaultState, {{.name = "VK_QueryState, VK_STATE_FAULTS",
                                 .teach = TeachPanel,
                                 .call = StateOf<AlarmFaultState, AlarmFaultQuery>(
                                     VK_STATE_FAULTS, [](AlarmFaultQuery& q) { q.faultType = VK_FAULT_ALL; }),
                                 .lengthBound = true,
                                 .expect =
                                     [](Case& c) {
                                         const auto& faults = c.Subject<AlarmFaultState>();
                                         EXPECT_EQ(faults.bellFaultCount, 4);
                                         EXPECT_EQ(faults.sensorShortOuts[1], 1);
                                     }}}),
        SWEPT(DefenceChannelList,
              {{.name = "VK_QueryState, VK_STATE_DEFENCE_AREAS",
                .teach = TeachPanel,
                .call = StateOf<DefenceStateList, DefenceChannelList>(VK_STATE_DEFENCE_AREAS,
                                                                      [](DefenceChannelList& l) {
                                                                          l.count = 3;
                                                                          l.channels[0] = 1;
                                                                          l.channels[1] = 2;
                                                                          l.channels[2] = 5;
                                                                      })}}),
        SWEPT(
            DefenceStateList,
            {{.name = "VK_QueryState, VK_STATE_DEFENCE_AREAS",
              .teach = TeachPanel,
              .call = StateOf<DefenceStateList, DefenceChannelList>(
                  VK_STATE_DEFENCE_AREAS, [](DefenceChannelList& l) { l.count = -1; }),
              .lengthBound = true,
              .expect =
                  [](Case& c) { EXPECT_EQ(c.Subject<DefenceStateList>().states[3], VK_DEFENCE_ALARMING); }}}),

        // Capabilities.
        SWEPT(SystemInfoParam, {{.name = "VK_QuerySystemInfo, VK_SYSTEM_INFO_EX_ALARM_BOX",
                                 .teach = TeachPanel,
                                 .call = SystemInfo<ExAlarmBoxCaps>(VK_SYSTEM_INFO_EX_ALARM_BOX,
                                                                    [](SystemInfoParam& p) {
                                                                        p.boxFlag = VK_TRUE;
                                                                        p.boxChannel = 3;
                                                                    }),
                                 .expect =
                                     [](Case& c) {
                                         EXPECT_EQ(c.Subject<SystemInfoParam>().returnedSize,
                                                   static_cast<int32_t>(sizeof(ExAlarmBoxCaps)));
                                     }}}),
        SWEPT(
            AccessControlManagerCaps,
            {{.name = "VK_QuerySystemInfo, VK_SYSTEM_INFO_ACCESS_CONTROL",
              .teach = TeachPanel,
              .call = SystemInfo<AccessControlManagerCaps>(VK_SYSTEM_INFO_ACCESS_CONTROL),
              .lengthBound = true,
              .expect = [](Case& c) { EXPECT_EQ(c.Subject<AccessControlManagerCaps>().channelCount, 4); }}}),
        SWEPT(AlarmCaps,
              {{.name = "VK_QuerySystemInfo, VK_SYSTEM_INFO_ALARM",
                .teach = TeachPanel,
                .call = SystemInfo<AlarmCaps>(VK_SYSTEM_INFO_ALARM),
                .lengthBound = true,
                .expect = [](Case& c) { EXPECT_EQ(c.Subject<AlarmCaps>().maxBackupAlarmServers, 2); }}}),
        SWEPT(EventManagerCaps,
              {{.name = "VK_QuerySystemInfo, VK_SYSTEM_INFO_EVENT_MANAGER",
                .teach = TeachPanel,
                .call = SystemInfo<EventManagerCaps>(VK_SYSTEM_INFO_EVENT_MANAGER),
                .lengthBound = true,
                .expect = [](Case& c) { EXPECT_EQ(c.Subject<EventManagerCaps>().supportAlarmServer, 1); }}}),
        SWEPT(ExAlarmBoxCaps,
              {{.name = "VK_QuerySystemInfo, VK_SYSTEM_INFO_EX_ALARM_BOX",
                .teach = TeachPanel,
                .call = SystemInfo<ExAlarmBoxCaps>(VK_SYSTEM_INFO_EX_ALARM_BOX),
                .lengthBound = true,
                .expect = [](Case& c) { EXPECT_EQ(c.Subject<ExAlarmBoxCaps>().alarmOutCount, 2); }}}),
        WITHIN(SenseMethodSet, ExAlarmCaps, "an entry of the list of sense methods"),
        SWEPT(ExAlarmCaps, {{.name = "VK_QuerySystemInfo, VK_SYSTEM_INFO_EX_ALARM",
                             .teach = TeachPanel,
                             .call = SystemInfo<ExAlarmCaps>(VK_SYSTEM_INFO_EX_ALARM),
                             .lengthBound = true,
                             .expect =
                                 [](Case& c) {
                                     const auto& caps = c.Subject<ExAlarmCaps>();
                                     EXPECT_EQ(caps.senseMethodCount, 3);
                                     EXPECT_EQ(caps.senseMethods[2].count, 1);
                                     EXPECT_EQ(caps.protocolCount, 3);
                                 }}}),

        // Commands.
        SWEPT(AlarmBellParam, {{.name = "VK_ControlDevice, VK_CONTROL_START_ALARM_BELL",
                                .teach = TeachPanel,
                                .call = Control<AlarmBellParam>(VK_CONTROL_START_ALARM_BELL,
                                                                [](AlarmBellParam& p) { p.channel = 1; }),
                                // A host whose version has no channel rings every bell.
                                .rules = {.presets = {PresetOf(&AlarmBellParam::channel, -1)}},
                                .refusedMethod = "alarm.startAlarmBell",
                                .refusalError = VK_ERROR_FAILED}}),
        SWEPT(AlarmOutParam, {{.name = "VK_ControlDevice, VK_CONTROL_SET_ALARM_OUT",
                               .teach = TeachPanel,
                               .call = Control<AlarmOutParam>(VK_CONTROL_SET_ALARM_OUT,
                                                              [](AlarmOutParam& p) {
                                                                  p.channel = 2;
                                                                  p.action = 1;
                                                              }),
                               .refusedMethod = "alarm.setAlarmOut",
                               .refusalError = VK_ERROR_FAILED}}),
        SWEPT(ArmModeRequest,
              {{.name = "VK_ControlDevice, VK_CONTROL_SET_ARM_MODE",
                .teach = TeachPanel,
                .call = Control<ArmModeRequest>(VK_CONTROL_SET_ARM_MODE,
                                                [](ArmModeRequest& p) {
                                                    p.password = "1234";
                                                    p.mode = VK_ARM_ARM;
                                                }),
                .required = EndOf(&ArmModeRequest::password),
                .requiredError = VK_ERROR_INVALID_PARAM,
                .refusedMethod = "alarm.setArmMode",
                .refusalError = VK_ERROR_FAILED},
               {.name = "VK_ControlDevice, VK_CONTROL_SET_ARM_MODE, on a device without it",
                .teach = Both(TeachPanel, [](SimulatedDevice& device) { device.Hide("alarm.setArmMode"); }),
                .call = Control<ArmModeRequest>(VK_CONTROL_SET_ARM_MODE,
                                                [](ArmModeRequest& p) {
                                                    p.password = "1234";
                                                    p.mode = VK_ARM_ARM;
                                                }),
                .required = EndOf(&ArmModeRequest::password),
                .requiredError = VK_ERROR_INVALID_PARAM,
                .currentError = VK_ERROR_UNSUPPORTED}}),
        SWEPT(ArmModeExRequest,
              {{.name = "VK_ControlDevice, VK_CONTROL_SET_ARM_MODE_EX",
                .teach = TeachArmingDetail,
                .call = Control<ArmModeExRequest>(VK_CONTROL_SET_ARM_MODE_EX,
                                                  [](ArmModeExRequest& p) {
                                                      p.mode = VK_ARM_FORCE;
                                                      p.password = "1234";
                                                      p.profile = VK_ARM_PROFILE_AT_HOME;
                                                  }),
                .required = EndOf(&ArmModeExRequest::password),
                .requiredError = VK_ERROR_INVALID_PARAM,
                .refusedMethod = "alarm.setArmMode",
                .refusalError = VK_ERROR_FAILED},
               {.name = "VK_ControlDevice, VK_CONTROL_SET_ARM_MODE_EX, on a device without it",
                .teach = Both(TeachPanel, [](SimulatedDevice& device) { device.Hide("alarm.setArmMode"); }),
                .call = Control<ArmModeExRequest>(VK_CONTROL_SET_ARM_MODE_EX,
                                                  [](ArmModeExRequest& p) {
                                                      p.mode = VK_ARM_FORCE;
                                                      p.password = "1234";
                                                  }),
                .required = EndOf(&ArmModeExRequest::password),
                .requiredError = VK_ERROR_INVALID_PARAM,
                .currentError = VK_ERROR_UNSUPPORTED}}),
        SWEPT(BypassModeRequest, {{.name = "VK_ControlDevice, VK_CONTROL_SET_BYPASS_MODE",
                                   .teach = TeachPanel,
                                   .call = Control<BypassModeRequest>(VK_CONTROL_SET_BYPASS_MODE,
                                                                      [](BypassModeRequest& p) {
                                                                          p.password = "1234";
                                                                          p.mode = VK_BYPASS_ISOLATED;
                                                                          p.localCount = 2;
                                                                          p.localChannels = kLocalZones;
                                                                          p.extendedCount = 1;
                                                                          p.extendedChannels = kExtendedZones;
                                                                      }),
                                   .refusedMethod = "alarm.setBypassMode",
                                   .refusalError = VK_ERROR_FAILED}}),
        SWEPT(SubsystemArmModeParam,
              {{.name = "VK_SetSubsystemArmMode",
                .teach = TeachArmingDetail,
                .call =
                    [](Case& c) {
                        auto* in = c.Struct<SubsystemArmModeParam>([](SubsystemArmModeParam& p) {
                            p.channel = 2;
                            Text(p.password, "1234");
                            p.mode = VK_AREA_ARMING;
                        });
                        return Bool(VK_SetSubsystemArmMode(c.login, in, c.Struct<ArmModeDetail>(), kWait));
                    },
                .rules = {.whole = true}}}),
        SWEPT(ArmModeDetail,
              {{.name = "VK_SetSubsystemArmMode",
                .teach = TeachArmingDetail,
                .call =
                    [](Case& c) {
                        auto* in = c.Struct<SubsystemArmModeParam>([](SubsystemArmModeParam& p) {
                            p.channel = 2;
                            Text(p.password, "1234");
                            p.mode = VK_AREA_ARMING;
                        });
                        return Bool(VK_SetSubsystemArmMode(c.login, in, c.Struct<ArmModeDetail>(), kWait));
                    },
                .rules = {.whole = true},
                .expect = [](Case& c) { EXPECT_EQ(c.Subject<ArmModeDetail>().alarmLinks[0], 7); }}}),
        SWEPT(DefenceArmModeParam,
              {{.name = "VK_SetDefenceArmMode",
                .teach = TeachPanel,
                .call =
                    [](Case& c) {
                        auto* in = c.Struct<DefenceArmModeParam>([](DefenceArmModeParam& p) {
                            Text(p.password, "1234");
                            p.channel = 4;
                            p.mode = VK_AREA_DISARMING;
                        });
                        return Bool(VK_SetDefenceArmMode(c.login, in, c.Struct<SizeOnlyParam>(), kWait));
                    },
                .rules = {.whole = true},
                .refusedMethod = "alarm.setDefenceMode",
                .refusalError = VK_ERROR_BAD_REPLY}}),
        SWEPT(ArmStateList,
              {{.name = "VK_GetDefenceArmMode",
                .teach =
                    Answer({{"alarm.getDefenceArmMode", R"({"State": ["Arming", "Disarming", "Arming"]})"}}),
                .call =
                    [](Case& c) {
                        auto* in = c.Struct<ChannelListParam>([](ChannelListParam& p) {
                            p.count = 3;
                            p.channels[0] = 1;
                            p.channels[1] = 2;
                            p.channels[2] = 3;
                        });
                        return Bool(VK_GetDefenceArmMode(c.login, in, c.Struct<ArmStateList>(), kWait));
                    },
                .rules = {.whole = true},
                .expect = [](Case& c) { EXPECT_EQ(c.Subject<ArmStateList>().count, 3); }},
               {.name = "VK_GetSubsystemArmMode",
                .teach = Answer({{"alarm.getSubSystem", R"({"State": ["Arming", "Disarming"]})"}}),
                .call =
                    [](Case& c) {
                        return Bool(VK_GetSubsystemArmMode(c.login, c.Struct<SizeOnlyParam>(),
                                                           c.Struct<ArmStateList>(), kWait));
                    },
                .rules = {.whole = true},
                .refusedMethod = "alarm.getSubSystem",
                .refusalError = VK_ERROR_BAD_REPLY,
                .expect = [](Case& c) { EXPECT_EQ(c.Subject<ArmStateList>().count, 2); }}}),
        SWEPT(ChannelListParam,
              {{.name = "VK_GetDefenceArmMode",
                .teach = Answer({{"alarm.getDefenceArmMode", R"({"State": ["Arming", "Disarming"]})"}}),
                .call =
                    [](Case& c) {
                        auto* in = c.Struct<ChannelListParam>([](ChannelListParam& p) {
                            p.count = 2;
                            p.channels[0] = 4;
                            p.channels[1] = 9;
                        });
                        return Bool(VK_GetDefenceArmMode(c.login, in, c.Struct<ArmStateList>(), kWait));
                    },
                .rules = {.whole = true}}}),
    };
}

}  // namespace velkor_test::sweep
