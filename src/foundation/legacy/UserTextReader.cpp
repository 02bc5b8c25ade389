#include "foundation/legacy/UserTextReader.h"

#include <type_traits>

#include <velkor/errors.h>

#include "foundation/Log.h"
#include "foundation/StrParse.h"
#include "foundation/Text.h"
#include "foundation/legacy/Fields.h"

namespace VELKOR::legacy {
namespace {

constexpr size_t kMaxRightItems = 100;
constexpr size_t kMaxGroups = 20;
constexpr size_t kMaxUsers = 200;
constexpr size_t kMaxShortItemLength = 1024;
constexpr int kRightIdSize = 32;
constexpr size_t kMaxRightDigits = 7;
constexpr size_t kMaxShortUserRightsLength = 800;

constexpr size_t kRightFields = 3;
constexpr size_t kGroupFields = 4;
constexpr size_t kUserFields = 6;  // without the flag

Fields TrimmedFields(std::string_view text, std::string_view separator) {
    return CStrParse(text, separator).GetTokens();
}

// False when the text, in the host's code page, passes the limit or the field, which is zeroed beforehand.
bool Store(std::string_view utf8, std::span<char> field, size_t limit = SIZE_MAX) {
    const std::string text = Utf8ToAnsiString(utf8);
    if (text.size() > std::min(limit, field.size())) return false;
    text.copy(field.data(), text.size());
    return true;
}

// `complaint` takes the length and the limit.
bool StoreOrLog(std::string_view utf8, std::span<char> field, size_t limit, const char* complaint) {
    if (Store(utf8, field, limit)) return true;
    LOG_ERROR(complaint, static_cast<int>(utf8.size()), static_cast<int>(std::min(limit, field.size())));
    return false;
}

bool StoreRights(std::string_view text, auto& record, const UserLimits& limits) {
    if constexpr (std::extent_v<decltype(record.rights)> == kShortRightCount) {
        return ParseNumberList(text, record.rights, record.rightCount) == VK_OK;
    } else {
        const size_t room = std::min(limits.rightCount, std::size(record.rights));
        for (const std::string& id : TrimmedFields(text, ",")) {
            if (!id.empty() && static_cast<size_t>(record.rightCount) < room) {
                record.rights[record.rightCount++] = LeadingInt(id);
            }
        }
        return true;
    }
}

// The members that users and groups have in common.
bool StoreAccount(const Fields& fields, size_t rightsAt, auto& record, const UserLimits& limits) {
    record.id = LeadingInt(fields[0]);
    return StoreOrLog(fields[1], record.name, limits.nameLength,
                      "parse name failed, string length is %d, nMaxLength is %d") &&
           StoreRights(fields[rightsAt], record, limits) &&
           StoreOrLog(fields[rightsAt + 1], record.memo, kMaxMemoLength,
                      "parse memo failed, string length is %d, memo length is %d");
}

bool HasFieldCount(const Fields& fields, size_t least, size_t most) {
    if (fields.size() >= least && fields.size() <= most) return true;
    LOG_ERROR("parse buf failed");
    return false;
}

bool StoreGroup(const Fields& fields, auto& group, const UserLimits& limits) {
    return HasFieldCount(fields, kGroupFields, kGroupFields) && StoreAccount(fields, 2, group, limits);
}

bool StoreUser(const Fields& fields, auto& user, const UserLimits& limits) {
    if (!HasFieldCount(fields, kUserFields, kUserFields + 1)) return false;
    if (fields.size() > kUserFields) {
        if (fields.back().size() != 1) return false;
        user.flag = fields.back() != "0";
    }
    // The short record's rights text had a field of its own, which a longer text does not fit.
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(user)>, ShortUserRecord>) {
        if (fields[4].size() > kMaxShortUserRightsLength) return false;
    }
    user.groupId = LeadingInt(fields[3]);
    return StoreAccount(fields, 4, user, limits) &&
           StoreOrLog(fields[2], user.password, limits.passwordLength,
                      "parse password failed, string length is %d, nMaxPWLen is %d");
}

// Appends one record for each item that is not empty, as long as read(item, record) holds.
template <class Record>
int ReadList(const Fields& items, size_t maxItems, std::vector<Record>& records, auto read) {
    records.clear();
    for (const std::string& item : items) {
        if (item.empty()) continue;
        Record record{};
        if (records.size() == maxItems || !read(item, record)) return VK_ERROR_FAILED;
        records.push_back(record);
    }
    return VK_OK;
}

Fields ShortItems(std::string_view text) {
    Fields items = SplitFields(text, "&&");
    for (std::string& item : items) item.resize(std::min(item.size(), kMaxShortItemLength));
    return items;
}

bool StoreRightEx(const Fields& fields, RightItem& item) {
    if (fields.size() != kRightFields) {
        LOG_ERROR("ParseRightItemEx: parse data error!");
    } else if (!Store(fields[1], item.name)) {
        LOG_ERROR("ParseRightItemEx: name's length is max then %zu!", sizeof item.name);
    } else if (!Store(fields[2], item.memo)) {
        LOG_ERROR("ParseRightItemEx: MEMO's length is max then %zu!", sizeof item.memo);
    } else {
        item.id = LeadingInt(fields[0]);
        return true;
    }
    return false;
}

}  // namespace

int ParseRightItem(std::string_view text, RightItem& item) {
    const Fields fields = SplitFields(text, ":");
    if (fields.empty()) return VK_OK;

    item = {.id = LeadingInt(fields[0])};
    if (fields[0].size() >= kRightIdSize) {
        LOG_ERROR("ParseRightItem: return id length is max than %d", kRightIdSize);
    } else if (fields.size() < kRightFields) {
        LOG_ERROR("ParseRightItem: parse data error!");
    } else if (!Store(fields[1], item.name)) {
        LOG_ERROR("ParseRightItem: name's length is max then %zu!", sizeof item.name);
    } else if (!Store(fields[2], item.memo)) {
        LOG_ERROR("ParseRightItem: memo's length is max then %zu!", sizeof item.memo);
    } else if (fields.size() > kRightFields) {
        LOG_ERROR("ParseRightItem: unkonw item index %zu", kRightFields);
    } else {
        return VK_OK;
    }
    return VK_ERROR_BAD_REPLY;
}

int ParseNumberList(std::string_view text, std::span<int32_t, kShortRightCount> numbers, int32_t& count) {
    count = 0;
    for (const std::string& number : SplitFields(text, ",")) {
        if (number.empty()) continue;
        if (number.size() > kMaxRightDigits || count == std::ssize(numbers)) return VK_ERROR_FAILED;
        numbers[static_cast<size_t>(count++)] = LeadingInt(number);
    }
    return VK_OK;
}

int ParseGroupText(std::string_view text, ShortGroupRecord& group) {
    group = {};
    return StoreGroup(SplitFields(text, ":"), group, {}) ? VK_OK : VK_ERROR_FAILED;
}

int ParseUserText(std::string_view text, ShortUserRecord& user, bool& hasFlag) {
    const Fields fields = SplitFields(text, ":");
    user = {};
    hasFlag = fields.size() > kUserFields;
    return StoreUser(fields, user, {}) ? VK_OK : VK_ERROR_FAILED;
}

int ParseLegacyList(std::string_view text, std::vector<RightItem>& items) {
    return ReadList(ShortItems(text), kMaxRightItems, items, [](std::string_view item, RightItem& right) {
        return ParseRightItem(item, right) == VK_OK;
    });
}

int ParseLegacyList(std::string_view text, std::vector<ShortGroupRecord>& groups) {
    return ReadList(ShortItems(text), kMaxGroups, groups,
                    [](std::string_view item, auto& group) { return ParseGroupText(item, group) == VK_OK; });
}

int ParseLegacyList(std::string_view text, std::vector<ShortUserRecord>& users, bool& anyHasFlag) {
    anyHasFlag = false;
    return ReadList(ShortItems(text), kMaxUsers, users, [&](std::string_view item, ShortUserRecord& user) {
        bool hasFlag = false;
        if (ParseUserText(item, user, hasFlag) != VK_OK) return false;
        anyHasFlag |= hasFlag;
        return true;
    });
}

int ParseRightItemEx(std::string_view text, size_t maxItems, std::vector<RightItem>& items) {
    const int result = ReadList(
        TrimmedFields(text, "&&"), maxItems, items,
        [](std::string_view item, auto& right) { return StoreRightEx(TrimmedFields(item, ":"), right); });
    if (result != VK_OK) LOG_ERROR("ParseRightItemEx: parse %zuth element failed!", items.size());
    return result;
}

int ParseGroupListEx(std::string_view text, const UserLimits& limits, std::vector<GroupRecord>& groups) {
    return ReadList(TrimmedFields(text, "&&"), kMaxGroups, groups,
                    [&](std::string_view item, GroupRecord& group) {
                        group.dwSize = sizeof group;
                        return StoreGroup(TrimmedFields(item, ":"), group, limits);
                    });
}

int ParseUserListEx(std::string_view text, const UserLimits& limits, std::vector<UserRecord>& users) {
    return ReadList(TrimmedFields(text, "&&"), kMaxUsers, users,
                    [&](std::string_view item, UserRecord& user) {
                        const Fields fields = TrimmedFields(item, ":");
                        user.dwSize = fields.size() > kUserFields ? sizeof user : kUserRecordSizeWithoutFlag;
                        return StoreUser(fields, user, limits);
                    });
}

}  // namespace VELKOR::legacy
