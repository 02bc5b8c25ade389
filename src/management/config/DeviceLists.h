// The lists in which a device names what it has. A list is left alone when its request fails, unless it says
// otherwise.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <velkor/state.h>

namespace VELKOR {

class CDevice;

int ListMethods(CDevice& device, std::vector<std::string>& names, int waitMs);
// Asks the device afresh. False also when it does not answer.
bool HasMethod(CDevice& device, std::string_view method, int waitMs);
// As many as a ServiceNameList holds. `names` is empty on failure.
int ListServices(CDevice& device, std::vector<std::string>& names, int waitMs);

// These names are in the host's code page. Work directories: as many as a WorkDirectoryList holds.
int ListStorageDevices(CDevice& device, std::vector<std::string>& names, int waitMs);
int ListWorkDirectories(CDevice& device, std::vector<std::string>& names, int waitMs);

// A reply without information succeeds and leaves `info` alone.
int GetWorkDirectoryInfo(CDevice& device, std::string_view name, WorkDirectoryInfo& info, int waitMs);

}  // namespace VELKOR
