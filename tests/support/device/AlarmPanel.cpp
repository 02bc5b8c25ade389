#include "support/device/AlarmPanel.h"

#include <map>

#include "support/device/JsonText.h"

namespace velkor_test {
namespace {

const std::map<std::string, JsonText>& Answers() {
    static const std::map<std::string, JsonText> answers = {
        {"alarm.getChannelsState",
         R"({"states": {"In": [true, false, 1, 0, true, false, false, false], "Out": [false, true],
                        "Bell": [true, false], "ExIn": [true, null, false], "ExOut": [null, true]}})"},
        {"alarm.getExAlarmChannels",
         R"({"in": [{"ExAlarmBox": 1, "Channel": 2, "Name": "Hall"}, null],
             "out": [{"ExAlarmBox": 2, "Channel": 1, "Name": "Siren"}]})"},
        {"alarm.getBypassMode", R"({"modes": {"Local": ["Bypass", "isolated"], "Extended": ["NORMAL"]}})"},
        {"commPort.getDeviceCount", R"({"count": 3})"},
        {"alarm.getActivateDefenceArea",
         R"({"defenceAreas": [{"Channel": 4, "ActivationTime": 86461}],
             "exDefenceAreas": [{"Channel": 9, "ActivationTime": 0}, {"Channel": 10, "ActivationTime": 60}]})"},
        {"alarmSubSystem.getActiveStatus", R"({"active": true})"},
        {"alarm.getSubSystem", R"({"State": ["Active", "inactive", "Undistributed", "Broken"]})"},
        {"alarm.getFaultState",
         R"({"faultState": {"ConnectFault": false, "BellFault": [true, false, null, true, true],
                            "KbFault": [true], "KbTamper": [], "SensorShortOut": [false, true],
                            "SensorTamper": [null]}})"},
        {"alarm.getDefenceState", R"({"state": ["Bypass", "Open", "close", "ALARMING", "Idle"]})"},
        {"accessControlManager.getCaps", R"({"caps": {"AccessControlChannels": 4}})"},
        {"alarm.getAlarmCaps",
         R"({"caps": {"DefenceAreaTypes": ["Delay", "Follow", "Intime"], "MaxDelay": 300,
                      "MaxBackupAlarmServer": 2}})"},
        {"eventManager.getCaps",
         R"({"caps": {"AlarmOutEnable": 1, "BeepEnable": 1, "MMSEnable": 0, "SupportAlarmBell": 1,
                      "SupportAccessControl": 0, "SupportAlarmServer": 1}})"},
        {"alarm.getExAlarmBoxCaps", R"({"caps": {"AlarmIn": 8, "AlarmOut": 2}})"},
        {"alarm.getExAlarmCaps",
         R"({"caps": {"AlarmIn": 16, "AlarmOut": 4, "MaxDelay": 120,
                      "DefenceAreaTypes": ["Delay", "intime", "Fullday"],
                      "SupportSenseMethod": [["gassensor", "Laser"], null, ["SmokingSensor"]],
                      "ProtocolList": ["QZ_AlarmBox", "qz_alarmbox", "Other"]}})"},
    };
    return answers;
}

}  // namespace

void TeachAlarmPanel(SimulatedDevice& device) {
    for (const auto& [method, params] : Answers()) device.Answer(method, params);
}

Json::Value PanelAnswer(const std::string& method) {
    const auto answer = Answers().find(method);
    return answer != Answers().end() ? Json::Value(answer->second) : Json::Value();
}

}  // namespace velkor_test
