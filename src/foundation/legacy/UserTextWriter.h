// Writes the older texts that change users and groups. All return VK_OK, or VK_ERROR_FAILED with `out` as it
// was: when a field passes its limit, holds ":" or "&&", or the text passes `maxLength`.
#pragma once

#include <span>
#include <string>

#include "foundation/legacy/UserRecords.h"

namespace VELKOR::legacy {

enum class UserOperation {
    kAddGroup = 0,        // id:name:rights:memo
    kDeleteGroup = 1,     // name
    kModifyGroup = 2,     // old name:id:name:rights:memo
    kAddUser = 3,         // id:name:password:group id:rights:memo[:flag]
    kDeleteUser = 4,      // name
    kModifyUser = 5,      // old name:id:name:password:group id:rights:memo
    kModifyPassword = 6,  // old name:old password:password
};

int FormatNumberList(std::span<const int32_t> numbers, size_t maxLength, std::string& out);

// Only the operations that modify need `old`.
int BuildUserOperationText(UserOperation operation, const GroupRecord& group, const GroupRecord* old,
                           const UserLimits& limits, size_t maxLength, std::string& out);
int BuildUserOperationText(UserOperation operation, const UserRecord& user, const UserRecord* old,
                           const UserLimits& limits, size_t maxLength, std::string& out);

int BuildUserOperationTextShort(UserOperation operation, const ShortGroupRecord& group,
                                const ShortGroupRecord* old, size_t maxLength, std::string& out);
int BuildUserOperationTextShort(UserOperation operation, const ShortUserRecord& user,
                                const ShortUserRecord* old, bool withFlag, size_t maxLength,
                                std::string& out);

}  // namespace VELKOR::legacy
