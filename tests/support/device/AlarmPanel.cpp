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

Json::Value WronglyTyped(const Json::Value& params) {
    switch (params.type()) {
        case Json::objectValue: {
            // The members stay, so that a reader finds them where it looks, but each of another type.
            Json::Value object(Json::objectValue);
            for (const std::string& name : params.getMemberNames()) object[name] = WronglyTyped(params[name]);
            return object;
        }
        case Json::arrayValue: {
            Json::Value object(Json::objectValue);
            for (Json::ArrayIndex i = 0; i < params.size(); ++i) object[std::to_string(i)] = params[i];
            return object;
        }
        case Json::stringValue: return 7;
        case Json::nullValue: return Json::Value(Json::arrayValue);
        default: return "seven";
    }
}

Json::Value Oversized(const Json::Value& params, int factor) {
    switch (params.type()) {
        case Json::objectValue: {
            Json::Value object(Json::objectValue);
            for (const std::string& name : params.getMemberNames())
                object[name] = Oversized(params[name], factor);
            return object;
        }
        case Json::arrayValue: {
            Json::Value array(Json::arrayValue);
            for (int copy = 0; copy < factor; ++copy) {
                for (const Json::Value& element : params) array.append(Oversized(element, factor));
            }
            // Repeating an empty array gives nothing to overflow with.
            if (params.empty()) {
                for (int i = 0; i < factor * 8; ++i) array.append(true);
            }
            return array;
        }
        case Json::stringValue: return params.asString() + std::string(600, 'x');
        default: return params;
    }
}

}  // namespace velkor_test
