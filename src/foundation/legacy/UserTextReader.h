// Reads the older texts of users, groups and rights. All return VK_OK or a negative error.
//
//     right   id:name:memo
//     group   id:name:rights:memo
//     user    id:name:password:group id:rights:memo[:flag]
//     rights  1,2,3
//     list    item&&item&&item
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "foundation/legacy/UserRecords.h"

namespace VELKOR::legacy {

// The short form. An empty text leaves `item` alone.
int ParseRightItem(std::string_view text, RightItem& item);
int ParseNumberList(std::string_view text, std::span<int32_t, kShortRightCount> numbers, int32_t& count);
int ParseGroupText(std::string_view text, ShortGroupRecord& group);
int ParseUserText(std::string_view text, ShortUserRecord& user, bool& hasFlag);

// A list holds at most 100 rights, 20 groups or 200 users. After a failure, the records are those read
// before.
int ParseLegacyList(std::string_view text, std::vector<RightItem>& items);
int ParseLegacyList(std::string_view text, std::vector<ShortGroupRecord>& groups);
int ParseLegacyList(std::string_view text, std::vector<ShortUserRecord>& users, bool& anyHasFlag);

// The long form, in which blanks around a field do not count and a list of rights is cut to the limit.
int ParseRightItemEx(std::string_view text, size_t maxItems, std::vector<RightItem>& items);
int ParseGroupListEx(std::string_view text, const UserLimits& limits, std::vector<GroupRecord>& groups);
int ParseUserListEx(std::string_view text, const UserLimits& limits, std::vector<UserRecord>& users);
// The second entry points of the long form read what the first ones read.
inline int ParseGroupListEx2(std::string_view text, const UserLimits& limits,
                             std::vector<GroupRecord>& groups) {
    return ParseGroupListEx(text, limits, groups);
}
inline int ParseUserListEx2(std::string_view text, const UserLimits& limits, std::vector<UserRecord>& users) {
    return ParseUserListEx(text, limits, users);
}

}  // namespace VELKOR::legacy
