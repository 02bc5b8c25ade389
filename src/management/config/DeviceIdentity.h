// What a device is, beyond what the login asks (core/requests/IdentityRequests.h).
// Each getter leaves its output alone when it fails, unless it says otherwise.
#pragma once

#include <cstdint>
#include <string>

#include <velkor/state.h>

namespace VELKOR {

class CDevice;

int GetSerialNo(CDevice& device, std::string& serial, int waitMs);
int GetHardwareVersion(CDevice& device, std::string& version, int waitMs);
// As "1.2.3".
int GetAPIVersion(CDevice& device, std::string& version, int waitMs);

// Values of the device's product definition.
int GetWebVersion(CDevice& device, std::string& version, int waitMs);
int GetVendor(CDevice& device, std::string& vendor, int waitMs);
int GetOEMVersion(CDevice& device, int32_t& number, int waitMs);
int GetMajorVersion(CDevice& device, int32_t& number, int waitMs);
int GetMinorVersion(CDevice& device, int32_t& number, int waitMs);
int GetRevision(CDevice& device, int32_t& number, int waitMs);
int GetVideoStandards(CDevice& device, int32_t& flags, int waitMs);
int GetMaxExtraStream(CDevice& device, int32_t& count, int waitMs);
// Asks for the definition without a name, and only tells whether the device answers.
int GetProductDefinition(CDevice& device, int waitMs);

// The software version of a device that gives it only in pieces, as "2.800.0 General 3". Any failure is
// VK_ERROR_FAILED and leaves the text empty.
int BuildVersionText(CDevice& device, std::string& text, int waitMs);

// Gathers what the device will tell into the host's structure. Fails, with the first error, only when it
// tells nothing.
int GetDeviceVersionInfo(CDevice& device, DeviceVersionInfo& host, int waitMs);

}  // namespace VELKOR
