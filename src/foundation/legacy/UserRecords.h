// The users, groups and rights of the older, colon-separated user management. Texts are in the host's code
// page, and one that fills its field has no terminator.
#pragma once

#include <cstddef>
#include <cstdint>

namespace VELKOR::legacy {

inline constexpr size_t kMaxMemoLength = 32;

struct RightItem {
    int32_t id;
    char name[32];
    char memo[kMaxMemoLength];
};

// The short form.

inline constexpr size_t kShortNameLength = 8;  // passwords too
inline constexpr size_t kShortRightCount = 100;

struct ShortGroupRecord {
    int32_t id;
    char name[kShortNameLength];
    int32_t rightCount;
    int32_t rights[kShortRightCount];
    char memo[kMaxMemoLength];
};

struct ShortUserRecord {
    int32_t id;
    int32_t groupId;
    char name[kShortNameLength];
    char password[kShortNameLength];
    int32_t rightCount;
    int32_t rights[kShortRightCount];
    char memo[kMaxMemoLength];
    int32_t flag;  // the optional seventh field
};

// The long form, which is versioned.

struct GroupRecord {
    uint32_t dwSize;
    int32_t id;
    char name[128];
    int32_t rightCount;
    int32_t rights[320];
    char memo[kMaxMemoLength];
};

struct UserRecord {
    uint32_t dwSize;
    int32_t id;
    int32_t groupId;
    char name[128];
    char password[128];
    int32_t rightCount;
    int32_t rights[1024];
    char memo[kMaxMemoLength];
    int32_t flag;  // the optional seventh field, present when dwSize covers it
    uint8_t reserved[32];
};

static_assert(sizeof(GroupRecord) == 1452 && sizeof(UserRecord) == 4436);

inline constexpr uint32_t kUserRecordSizeWithoutFlag = offsetof(UserRecord, flag);

// What one device allows. The records' own fields limit these further.
struct UserLimits {
    size_t nameLength = kShortNameLength;
    size_t passwordLength = kShortNameLength;
    size_t rightCount = kShortRightCount;
};

GroupRecord ConvertGroupRecord(const ShortGroupRecord& group);
UserRecord ConvertUserRecord(const ShortUserRecord& user, bool withFlag);

// Copy what both sizes cover.
void CopyGroupRecordVersioned(const GroupRecord& from, GroupRecord& to);
void CopyUserRecordVersioned(const UserRecord& from, UserRecord& to);

}  // namespace VELKOR::legacy
