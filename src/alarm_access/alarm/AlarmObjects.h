// The device objects of an alarm panel, and what its commands need to prove the operator's password.
#pragma once

#include <string>
#include <string_view>

#include <velkor/alarm.h>
#include <velkor/control.h>

#include "core/Device.h"
#include "core/DeviceObject.h"
#include "core/requests/IdentityRequests.h"
#include "foundation/NameTable.h"

namespace VELKOR {

// The modes of a zone, as the device names them.
inline constexpr NameTable kBypassModes({{"Bypass", VK_BYPASS_BYPASS},
                                         {"Normal", VK_BYPASS_NORMAL},
                                         {"Isolated", VK_BYPASS_ISOLATED}});

// Each is made with the default wait, but for the subsystem, which takes the caller's. The alarm object
// itself is the login's OpenAlarmObject.
DeviceObject AccessControlManagerInstance(CDevice& device);
DeviceObject AlarmSubSystemInstance(CDevice& device, int32_t subsystem, int waitMs);
DeviceObject CommPortInstance(CDevice& device);
// A communication bus; -1 when the caller names none.
DeviceObject DevCommInstance(CDevice& device, int32_t channel = -1);
DeviceObject AnalogAlarmInstance(CDevice& device);

// The login's challenge and user, taken when a command is made, so that a reconnect while it waits does not
// change the form in which its password travels.
class PanelCredentials {
public:
    explicit PanelCredentials(const CDevice& device)
        : challenge_(device.Challenge()), user_(device.Account().userName) {}

    // Writes "pwd" in the form that the login's scheme demands. False for a scheme that is not known, and
    // then the command must not be sent.
    bool WritePassword(Json::Value& params, std::string_view password) const;

private:
    LoginChallenge challenge_;
    std::string user_;
};

// A command that proves the operator's password; it is not sent when the login's scheme is not known. What
// it writes besides "pwd" are `params`.
class CReqPanelCommand : public DeviceRequest {
public:
    CReqPanelCommand(std::string_view method, const CDevice& device, std::string_view password,
                     Json::Value params)
        : DeviceRequest(method), credentials_(device), password_(password), params_(std::move(params)) {}

protected:
    bool FillParams(Json::Value& root) const override;

private:
    PanelCredentials credentials_;
    std::string password_;
    Json::Value params_;
};

// Writes "channels" with the panel's own zones as "Local" and those of its extension modules as "Extended",
// each list only when its count is above 0.
void WriteZones(Json::Value& params, int32_t localCount, const int32_t* local, int32_t extendedCount,
                const int32_t* extended);

// Bypasses, isolates or restores the zones that the host lists. Cannot be built for a mode that has no name.
class CReqAlarmSetBypassMode : public CReqPanelCommand {
public:
    static constexpr std::string_view kMethod = "alarm.setBypassMode";

    CReqAlarmSetBypassMode(const CDevice& device, const BypassModeRequest& bypass);

    static bool IsKnownMode(int32_t mode) { return !kBypassModes.NameOf(mode).empty(); }

protected:
    bool FillParams(Json::Value& root) const override;

private:
    const int32_t mode_;
};

// Reads "AlarmSource" and "AlarmLink" of an arming's "detail", in the device's order, each list cut to its
// array; a list that is not there counts 0.
void ReadArmModeDetail(JsonView detail, ArmModeDetail& out);

// Arms, disarms or force-arms the whole panel.
class CReqSetArmMode : public CReqPanelCommand {
public:
    static constexpr std::string_view kMethod = "alarm.setArmMode";

    // A mode that has no name goes out as the empty text.
    CReqSetArmMode(const CDevice& device, std::string_view password, int32_t mode);
};

// Arms the whole panel in one of its profiles. Any zone that the device names failed to arm, whatever
// "result" says.
class CReqSetArmModeEx : public CReqPanelCommand {
public:
    static constexpr std::string_view kMethod = CReqSetArmMode::kMethod;

    // A mode or profile that has no name goes out as the empty text.
    CReqSetArmModeEx(const CDevice& device, std::string_view password, int32_t mode, int32_t profile);

    static std::string ArmModeName(int32_t mode);
    static std::string ArmProfileName(int32_t profile);

    const ArmModeDetail& GetDetail() const { return detail_; }

protected:
    int OnReply(JsonView root) override;

private:
    ArmModeDetail detail_ = MakeVersioned<ArmModeDetail>();
};

}  // namespace VELKOR
