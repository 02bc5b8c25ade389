// Which configurations a device has.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace VELKOR {

class CDevice;

// `names` is empty on failure.
int FetchConfigMemberNames(CDevice& device, std::vector<std::string>& names, int waitMs);

// Asks the device until it has once given a list that is not empty.
bool IsConfigNameSupported(CDevice& device, std::string_view name, int waitMs);

}  // namespace VELKOR
