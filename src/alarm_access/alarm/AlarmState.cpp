// The live state of an alarm panel: its channels, extension channels, zones, keyboards, defence areas,
// subsystems and faults.
#include <algorithm>
#include <span>

#include "alarm_access/AlarmFunMdl.h"
#include "alarm_access/alarm/AlarmObjects.h"
#include "foundation/JsonFields.h"
#include "foundation/NameTable.h"
#include "foundation/NetTime.h"

namespace VELKOR {
namespace {

constexpr std::string_view kChannelGroups[] = {"All",       "AlarmIn",   "AlarmOut",
                                               "AlarmBell", "ExAlarmIn", "ExAlarmOut"};
constexpr NameTable kSubSystemStates({{"active", VK_SUBSYSTEM_ACTIVE},
                                      {"inactive", VK_SUBSYSTEM_INACTIVE},
                                      {"undistributed", VK_SUBSYSTEM_UNDISTRIBUTED}});
constexpr NameTable kDefenceStates({{"Bypass", VK_DEFENCE_BYPASS},
                                    {"Open", VK_DEFENCE_OPEN},
                                    {"Close", VK_DEFENCE_CLOSE},
                                    {"Alarming", VK_DEFENCE_ALARMING}});
constexpr std::string_view kFaultTypes[] = {"All",      "ConnectFault",   "BellFault",   "KBFault",
                                            "KBTamper", "SensorShortOut", "SensorTamper"};
constexpr int32_t kAlarmKeyboards = 15;

bool IsArray(JsonView value) { return value.Type() == Json::arrayValue; }

// A host's array, `capacity` entries long, for which a positive capacity needs memory.
template <class T>
bool HasArray(int32_t capacity, T* entries) {
    return capacity <= 0 || entries;
}

// How many entries of a reply's array fit the host's.
int32_t Fitting(JsonView array, int32_t capacity) {
    return std::clamp(array.Size(), 0, std::max(capacity, 0));
}

// Channel states.

bool Wants(const AlarmChannelsState& state, AlarmChannelGroup group) {
    return state.type == VK_ALARM_CHANNELS_ALL || state.type == group;
}

bool HasArraysFor(const AlarmChannelsState& s) {
    if (s.type < VK_ALARM_CHANNELS_ALL || s.type > VK_ALARM_CHANNELS_EX_OUT) return false;
    const auto ready = [](int32_t capacity, auto... arrays) { return capacity > 0 && (arrays && ...); };
    return (!Wants(s, VK_ALARM_CHANNELS_IN) || ready(s.inCapacity, s.inStates)) &&
           (!Wants(s, VK_ALARM_CHANNELS_OUT) || ready(s.outCapacity, s.outStates)) &&
           (!Wants(s, VK_ALARM_CHANNELS_BELL) || ready(s.bellCapacity, s.bellStates)) &&
           (!Wants(s, VK_ALARM_CHANNELS_EX_IN) || ready(s.exInCapacity, s.exInStates, s.exInIndexes)) &&
           (!Wants(s, VK_ALARM_CHANNELS_EX_OUT) || ready(s.exOutCapacity, s.exOutStates, s.exOutIndexes));
}

void ReadGroup(JsonView states, int32_t capacity, int32_t& count, int32_t* host) {
    if (!IsArray(states)) return;
    count = states.Size();
    for (int32_t i = 0; i < Fitting(states, capacity); ++i) host[i] = states[i].AsBool() ? 1 : 0;
}

// The device lists absent extension channels as null: they are not counted, and each state that is stored
// keeps its position in the list.
void ReadExtensionGroup(JsonView states, int32_t capacity, int32_t& count, int32_t* host, int32_t* indexes) {
    if (!IsArray(states)) return;
    count = states.Size();
    int32_t stored = 0;
    for (int32_t j = 0; j < states.Size(); ++j) {
        if (states[j].IsNull()) {
            --count;
        } else if (stored < capacity) {
            host[stored] = states[j].AsBool() ? 1 : 0;
            indexes[stored++] = j;
        }
    }
}

// Writes only the groups that the host asked for, which are the ones with arrays.
class CReqAlarmGetChannelsState : public PlainRequest<"alarm.getChannelsState"> {
public:
    explicit CReqAlarmGetChannelsState(AlarmChannelsState& state)
        : NamedRequest(Condition(state.type)), state_(state) {}

private:
    static Json::Value Condition(int32_t type) {
        Json::Value params;
        params["condition"]["Type"] = std::string(kChannelGroups[type]);
        return params;
    }

    int ReadReply(JsonView params) override {
        const JsonView states = params["states"];
        if (states.IsNull()) return VK_ERROR_FAILED;
        AlarmChannelsState& s = state_;
        if (Wants(s, VK_ALARM_CHANNELS_IN)) ReadGroup(states["In"], s.inCapacity, s.inCount, s.inStates);
        if (Wants(s, VK_ALARM_CHANNELS_OUT)) ReadGroup(states["Out"], s.outCapacity, s.outCount, s.outStates);
        if (Wants(s, VK_ALARM_CHANNELS_BELL)) {
            ReadGroup(states["Bell"], s.bellCapacity, s.bellCount, s.bellStates);
        }
        if (Wants(s, VK_ALARM_CHANNELS_EX_IN)) {
            ReadExtensionGroup(states["ExIn"], s.exInCapacity, s.exInCount, s.exInStates, s.exInIndexes);
        }
        if (Wants(s, VK_ALARM_CHANNELS_EX_OUT)) {
            ReadExtensionGroup(states["ExOut"], s.exOutCapacity, s.exOutCount, s.exOutStates, s.exOutIndexes);
        }
        return VK_OK;
    }

    AlarmChannelsState& state_;
};

// Extension channels.

void ReadExChannels(JsonView channels, int32_t capacity, int32_t& count, ExAlarmChannel* host) {
    if (!IsArray(channels)) return;
    count = channels.Size();
    for (int32_t j = 0; j < Fitting(channels, capacity); ++j) {
        ExAlarmChannel& entry = host[j];
        const JsonView json = channels[j];
        if (json.IsNull()) {
            entry.box = entry.channel = -1;
            CopyText("NULL", entry.name);
        } else {
            Read(json["ExAlarmBox"], entry.box);
            Read(json["Channel"], entry.channel);
            Read(json["Name"], entry.name);
        }
    }
}

class CReqExAlarmChannels : public PlainRequest<"alarm.getExAlarmChannels"> {
public:
    explicit CReqExAlarmChannels(ExAlarmChannels& channels) : NamedRequest(Counts()), channels_(channels) {}

private:
    // The device wants the counts, but fills its lists whatever they say.
    static Json::Value Counts() {
        Json::Value params;
        params["inCount"] = 0;
        params["outCount"] = 0;
        return params;
    }

    int ReadReply(JsonView params) override {
        if (params["in"].IsNull() && params["out"].IsNull()) return VK_ERROR_FAILED;
        ExAlarmChannels& c = channels_;
        ReadExChannels(params["in"], c.inCapacity, c.inCount, c.inChannels);
        ReadExChannels(params["out"], c.outCapacity, c.outCount, c.outChannels);
        return VK_OK;
    }

    ExAlarmChannels& channels_;
};

// Bypass modes.

void ReadModes(JsonView modes, int32_t count, const int32_t* channels, int32_t* host) {
    if (!channels || !IsArray(modes)) return;
    for (int32_t i = 0; i < count; ++i)
        host[i] = kBypassModes.FindIgnoringCase(modes[i].AsText()).value_or(0);
}

class CReqAlarmGetBypassMode : public PlainRequest<"alarm.getBypassMode"> {
public:
    explicit CReqAlarmGetBypassMode(BypassModeQuery& query) : NamedRequest(Channels(query)), query_(query) {}

private:
    static Json::Value Channels(const BypassModeQuery& query) {
        Json::Value params;
        WriteZones(params, query.localCount, query.localChannels, query.extendedCount,
                   query.extendedChannels);
        return params;
    }

    int ReadReply(JsonView params) override {
        const JsonView modes = params["modes"];
        BypassModeQuery& q = query_;
        ReadModes(modes["Local"], q.localCount, q.localChannels, q.localModes);
        ReadModes(modes["Extended"], q.extendedCount, q.extendedChannels, q.extendedModes);
        return VK_OK;
    }

    BypassModeQuery& query_;
};

// Keyboards on the communication ports.

void ReadDeviceCount(JsonView params, int32_t& count) { ReadIfPresent(params["count"], count); }

using CReqGetDeviceCount = Query<"commPort.getDeviceCount", int32_t, ReadDeviceCount>;

Json::Value DeviceKind(int32_t kind) {
    return kind == kAlarmKeyboards ? OneParam("type", "AlarmKeyboard") : Json::Value();
}

// Activated defence areas.

void ReadActivations(JsonView areas, int32_t capacity, int32_t& count, DefenceAreaActivation* host) {
    if (!IsArray(areas)) return;
    count = areas.Size();
    for (int32_t j = 0; j < Fitting(areas, capacity); ++j) {
        Read(areas[j]["Channel"], host[j].channel);
        UtcToNetTime(areas[j]["ActivationTime"].AsInt(), 0, host[j].activationTime);
    }
}

class CReqAlarmGetActivateDefenceArea : public PlainRequest<"alarm.getActivateDefenceArea"> {
public:
    explicit CReqAlarmGetActivateDefenceArea(ActivatedDefenceAreas& areas) : areas_(areas) {}

private:
    int ReadReply(JsonView params) override {
        ActivatedDefenceAreas& a = areas_;
        ReadActivations(params["defenceAreas"], a.localCapacity, a.localCount, a.localAreas);
        ReadActivations(params["exDefenceAreas"], a.extendedCapacity, a.extendedCount, a.extendedAreas);
        return VK_OK;
    }

    ActivatedDefenceAreas& areas_;
};

// Subsystems, faults and defence areas.

// A false reply, or one that does not say, is no answer.
class CReqAlarmSubSystemGetActiveStatus : public PlainRequest<"alarmSubSystem.getActiveStatus"> {
public:
    int32_t& Result() { return active_; }

protected:
    int OnReply(JsonView root) override {
        const JsonView active = root["params"]["active"];
        if (!root["result"].AsBool() || active.IsNull()) return VK_ERROR_BAD_REPLY;
        ReadFlag(active, active_);
        return VK_OK;
    }

private:
    int32_t active_ = 0;
};

class CReqAlarmSubSystemState : public PlainRequest<"alarm.getSubSystem"> {
public:
    AlarmSubSystemStates& Result() { return states_; }

private:
    int ReadReply(JsonView params) override {
        if (!IsArray(params["State"])) return VK_ERROR_FAILED;
        states_.count = ReadArray(params["State"], states_.states, [](JsonView name, int32_t& state) {
            state = kSubSystemStates.FindIgnoringCase(name.AsText()).value_or(0);
        });
        return VK_OK;
    }

    AlarmSubSystemStates states_ = MakeVersioned<AlarmSubSystemStates>();
};

// Present 1, absent 2, not said 0.
void ReadFault(JsonView fault, int32_t& state) {
    if (!fault.IsNull()) state = fault.AsBool() ? 1 : 2;
}

template <size_t N>
void ReadFaults(JsonView faults, int32_t& count, int32_t (&states)[N]) {
    if (IsArray(faults)) count = ReadArray(faults, states, ReadFault);
}

void ReadFaultState(JsonView params, AlarmFaultState& state) {
    const JsonView json = params["faultState"];
    if (json.IsNull()) return;
    ReadFault(json["ConnectFault"], state.connectFault);
    ReadFaults(json["BellFault"], state.bellFaultCount, state.bellFaults);
    ReadFaults(json["KbFault"], state.keyboardFaultCount, state.keyboardFaults);
    ReadFaults(json["KbTamper"], state.keyboardTamperCount, state.keyboardTampers);
    ReadFaults(json["SensorShortOut"], state.sensorShortOutCount, state.sensorShortOuts);
    ReadFaults(json["SensorTamper"], state.sensorTamperCount, state.sensorTampers);
}

using CReqAlarmFaultState = Query<"alarm.getFaultState", AlarmFaultState, ReadFaultState>;

Json::Value FaultType(int32_t type) {
    Json::Value types(Json::arrayValue);
    const bool known = type >= 0 && type < std::ssize(kFaultTypes);
    types.append(known ? Json::Value(std::string(kFaultTypes[type])) : Json::Value());
    return OneParam("type", types);
}

class CReqAlarmDefenceStatus : public PlainRequest<"alarm.getDefenceState"> {
public:
    explicit CReqAlarmDefenceStatus(const DefenceChannelList& channels) : channels_(channels) {}

    DefenceStateList& Result() { return states_; }

private:
    bool FillParams(Json::Value& root) const override {
        Json::Value channels(Json::arrayValue);
        if (channels_.count == -1) {
            channels.append(-1);
        } else if (channels_.count > 0) {
            WriteArray(channels, FirstOf(channels_.channels, channels_.count));
        }
        if (!channels.empty()) root["params"]["channel"] = channels;
        return true;
    }

    int ReadReply(JsonView params) override {
        if (!IsArray(params["state"])) return VK_ERROR_FAILED;
        states_.count = ReadArray(params["state"], states_.states, [](JsonView name, int32_t& state) {
            state = kDefenceStates.FindIgnoringCase(name.AsText()).value_or(0);
        });
        return VK_OK;
    }

    const DefenceChannelList channels_;
    DefenceStateList states_ = MakeVersioned<DefenceStateList>();
};

// The pattern of the channel, zone and defence-area queries: the reply writes into a working copy, whose
// arrays are the host's, and the copy goes back only after a success.
template <class Request, Versioned State>
int AskState(CDevice& device, DeviceObject (*open)(CDevice&), State& state, State& host, int waitMs) {
    Request request(state);
    if (!Offers(device, request, waitMs)) return VK_ERROR_UNSUPPORTED;
    if (const int error = open(device).Send(request, waitMs)) return error;
    CopyVersioned(state, host);
    return VK_OK;
}

}  // namespace

int CAlarmFunMdl::GetChannelsState(CDevice& device, AlarmChannelsState* host, int waitMs) {
    if (!HasSize(host)) return VK_ERROR_INVALID_PARAM;
    AlarmChannelsState state = WorkingCopy(*host);
    if (!HasArraysFor(state)) return VK_ERROR_INVALID_PARAM;
    return AskState<CReqAlarmGetChannelsState>(device, OpenAlarmObject, state, *host, waitMs);
}

int CAlarmFunMdl::GetExAlarmChannels(CDevice& device, ExAlarmChannels* host, int waitMs) {
    if (!HasSize(host)) return VK_ERROR_INVALID_PARAM;
    ExAlarmChannels channels = WorkingCopy(*host);
    if (!HasArray(channels.inCapacity, channels.inChannels) ||
        !HasArray(channels.outCapacity, channels.outChannels)) {
        return VK_ERROR_INVALID_PARAM;
    }
    return AskState<CReqExAlarmChannels>(device, OpenAlarmObject, channels, *host, waitMs);
}

int CAlarmFunMdl::GetBypassMode(CDevice& device, BypassModeQuery* host, int waitMs) {
    if (!HasSize(host)) return VK_ERROR_INVALID_PARAM;
    BypassModeQuery query = WorkingCopy(*host);
    if (!HasArray(query.localCount, query.localChannels) || !HasArray(query.localCount, query.localModes) ||
        !HasArray(query.extendedCount, query.extendedChannels) ||
        !HasArray(query.extendedCount, query.extendedModes)) {
        return VK_ERROR_INVALID_PARAM;
    }
    return AskState<CReqAlarmGetBypassMode>(device, OpenAlarmObject, query, *host, waitMs);
}

int CAlarmFunMdl::GetCommPortDeviceCount(CDevice& device, CommPortDeviceCount* host, int waitMs) {
    if (!HasSize(host)) return VK_ERROR_INVALID_PARAM;
    CReqGetDeviceCount request(DeviceKind(kAlarmKeyboards));
    if (!Offers(device, request, waitMs)) return VK_ERROR_UNSUPPORTED;
    CommPortDeviceCount count = WorkingCopy(*host);
    request.Result() = count.count;
    if (const int error = CommPortInstance(device).Ask(request, count.count, waitMs)) return error;
    CopyVersioned(count, *host);
    return VK_OK;
}

int CAlarmFunMdl::GetActivateDefenceArea(CDevice& device, ActivatedDefenceAreas* host, int waitMs) {
    if (!HasSize(host)) return VK_ERROR_INVALID_PARAM;
    ActivatedDefenceAreas areas = WorkingCopy(*host);
    if (!HasArray(areas.localCapacity, areas.localAreas) ||
        !HasArray(areas.extendedCapacity, areas.extendedAreas)) {
        return VK_ERROR_INVALID_PARAM;
    }
    return AskState<CReqAlarmGetActivateDefenceArea>(device, OpenAlarmObject, areas, *host, waitMs);
}

int CAlarmFunMdl::GetSubSystemActiveStatus(CDevice& device, AlarmSubSystemActive* host, int waitMs) {
    if (!host || !Covers(*host, &AlarmSubSystemActive::subsystem)) return VK_ERROR_INVALID_PARAM;
    CReqAlarmSubSystemGetActiveStatus request;
    if (!Offers(device, request, waitMs)) return VK_ERROR_UNSUPPORTED;
    AlarmSubSystemActive subsystem = WorkingCopy(*host);
    const DeviceObject object = AlarmSubSystemInstance(device, subsystem.subsystem, waitMs);
    if (const int error = object.Ask(request, subsystem.active, waitMs)) return error;
    CopyVersioned(subsystem, *host);
    return VK_OK;
}

int CAlarmFunMdl::GetSubSystemState(CDevice& device, AlarmSubSystemStates* host, int waitMs) {
    if (!HasSize(host)) return VK_ERROR_INVALID_HANDLE;
    CReqAlarmSubSystemState request;
    if (!Offers(device, request, waitMs)) return VK_ERROR_UNSUPPORTED;
    AlarmSubSystemStates states = MakeVersioned<AlarmSubSystemStates>();
    if (const int error = OpenAlarmObject(device).Ask(request, states, waitMs)) return error;
    CopyVersioned(states, *host);
    return VK_OK;
}

int CAlarmFunMdl::GetFaultState(CDevice& device, const AlarmFaultQuery* in, AlarmFaultState* out,
                                int waitMs) {
    if (!HasSize(in) || !HasSize(out)) return VK_ERROR_INVALID_HANDLE;
    const AlarmFaultQuery query = WorkingCopy(*in);
    CReqAlarmFaultState request(FaultType(query.faultType));
    if (!Offers(device, request, waitMs)) return VK_ERROR_UNSUPPORTED;
    // Large enough to keep off the stack.
    auto state = NewVersioned<AlarmFaultState>();
    if (const int error = OpenAlarmObject(device).Ask(request, *state, waitMs)) return error;
    CopyVersioned(*state, *out);
    return VK_OK;
}

int CAlarmFunMdl::GetDefenceState(CDevice& device, const DefenceChannelList* in, DefenceStateList* out,
                                  int waitMs) {
    if (!HasSize(in) || !HasSize(out)) return VK_ERROR_INVALID_HANDLE;
    auto request = std::make_unique<CReqAlarmDefenceStatus>(WorkingCopy(*in));
    if (!Offers(device, *request, waitMs)) return VK_ERROR_UNSUPPORTED;
    if (const int error = OpenAlarmObject(device).Send(*request, waitMs)) return error;
    CopyVersioned(request->Result(), *out);
    return VK_OK;
}

}  // namespace VELKOR
