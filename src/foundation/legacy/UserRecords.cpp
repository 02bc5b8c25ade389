#include "foundation/legacy/UserRecords.h"

#include "foundation/JsonFields.h"
#include "foundation/Versioned.h"

namespace VELKOR::legacy {
namespace {

// The members that users and groups have in common.
template <class Long, class Short>
Long Widen(const Short& from) {
    Long to{.dwSize = sizeof(Long), .id = from.id};
    std::ranges::copy(FieldText(from.name), to.name);
    std::ranges::copy(FieldText(from.memo), to.memo);
    const auto rights = FirstOf(from.rights, from.rightCount);
    std::ranges::copy(rights, to.rights);
    to.rightCount = static_cast<int32_t>(rights.size());
    return to;
}

}  // namespace

GroupRecord ConvertGroupRecord(const ShortGroupRecord& group) { return Widen<GroupRecord>(group); }

UserRecord ConvertUserRecord(const ShortUserRecord& user, bool withFlag) {
    auto record = Widen<UserRecord>(user);
    record.groupId = user.groupId;
    std::ranges::copy(FieldText(user.password), record.password);
    if (withFlag) {
        record.flag = user.flag;
    } else {
        record.dwSize = kUserRecordSizeWithoutFlag;
    }
    return record;
}

void CopyGroupRecordVersioned(const GroupRecord& from, GroupRecord& to) { CopyVersioned(from, to); }

void CopyUserRecordVersioned(const UserRecord& from, UserRecord& to) { CopyVersioned(from, to); }

}  // namespace VELKOR::legacy
