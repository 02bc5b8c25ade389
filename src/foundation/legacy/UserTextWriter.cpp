#include "foundation/legacy/UserTextWriter.h"

#include <cstring>

#include <velkor/errors.h>

#include "foundation/JsonFields.h"
#include "foundation/Log.h"
#include "foundation/Text.h"
#include "foundation/Versioned.h"

namespace VELKOR::legacy {
namespace {

std::string NumberList(std::span<const int32_t> numbers) {
    std::string text;
    for (int32_t number : numbers) text += (text.empty() ? "" : ",") + std::to_string(number);
    return text;
}

// Joins fields until one fails, and logs that one's `complaint`.
class OperationText {
public:
    explicit OperationText(size_t maxLength) : maxLength_(maxLength) {}

    void Number(int32_t number) {
        if (!Append(std::to_string(number)))
            Fail("no room for a number, length = %d maxlen = %d", text_.size(), maxLength_);
    }

    // `complaint` takes the length and the limit.
    template <size_t N>
    void Text(const char (&field)[N], size_t limit, const char* complaint) {
        const std::string text = AnsiToUtf8String(FieldText(field));
        if (text.find(':') != text.npos || text.find("&&") != text.npos) {
            Fail("field %d holds a separator", fieldCount_);
        } else if (text.size() > limit || !Append(text)) {
            Fail(complaint, text.size(), limit);
        }
    }

    // `complaint` takes the result, the length needed and the room.
    void Rights(const auto& record, const char* complaint) {
        if (!Append(NumberList(FirstOf(record.rights, record.rightCount)))) {
            Fail(complaint, VK_ERROR_FAILED, text_.size(), maxLength_);
        }
    }

    int Finish(std::string& out) {
        if (failed_) return VK_ERROR_FAILED;
        out = std::move(text_);
        return VK_OK;
    }

private:
    bool Append(std::string_view field) {
        text_.append(fieldCount_++ > 0 ? ":" : "").append(field);
        return text_.size() <= maxLength_;
    }

    void Fail(const char* complaint, auto... numbers) {
        if (!failed_) LOG_ERROR(complaint, static_cast<int>(numbers)...);
        failed_ = true;
    }

    const size_t maxLength_;
    std::string text_;
    int fieldCount_ = 0;
    bool failed_ = false;
};

// Unlike WorkingCopy, keeps the last byte of a text that fills its field.
template <class Record>
Record Covered(const Record* host) {
    Record record{};
    if (host) std::memcpy(&record, host, std::min<size_t>(host->dwSize, sizeof record));
    return record;
}

template <class Record>
bool AreUsable(UserOperation operation, const Record& record, const Record* old) {
    const bool needsOld = operation == UserOperation::kModifyGroup ||
                          operation == UserOperation::kModifyUser ||
                          operation == UserOperation::kModifyPassword;
    if (needsOld && !old) {
        LOG_ERROR("subParam error, subParam is null");
        return false;
    }
    if (!HasSize(&record) || (needsOld && !HasSize(old))) {
        LOG_ERROR("dwsize error, dwsize is 0");
        return false;
    }
    return true;
}

int InvalidOperation() {
    LOG_ERROR("invalid type, ant return -1");
    return VK_ERROR_FAILED;
}

}  // namespace

int FormatNumberList(std::span<const int32_t> numbers, size_t maxLength, std::string& out) {
    std::string text = NumberList(numbers);
    if (text.size() > maxLength) return VK_ERROR_FAILED;
    out = std::move(text);
    return VK_OK;
}

int BuildUserOperationText(UserOperation operation, const GroupRecord& hostGroup, const GroupRecord* hostOld,
                           const UserLimits& limits, size_t maxLength, std::string& out) {
    if (!AreUsable(operation, hostGroup, hostOld)) return VK_ERROR_FAILED;
    const GroupRecord group = Covered(&hostGroup);
    const GroupRecord old = Covered(hostOld);

    OperationText text(maxLength);
    switch (operation) {
        case UserOperation::kAddGroup:
            text.Number(group.id);
            text.Text(group.name, limits.nameLength, "group name too long, sublen = %d nMaxLength = %d");
            text.Rights(group, "parse group right list error, return %d and pos + sublen = %d maxlen = %d");
            text.Text(group.memo, kMaxMemoLength, "group memo too long, subLen = %d max memo length = %d");
            break;
        case UserOperation::kDeleteGroup:
            text.Text(group.name, limits.nameLength,
                      "user group name length too long, subLen = %d nMaxLength = %d");
            break;
        case UserOperation::kModifyGroup:
            text.Text(old.name, limits.nameLength,
                      "old group name length too long, subLen = %d nMaxLength = %d");
            text.Number(group.id);
            text.Text(group.name, limits.nameLength, "new group name too long, subLen = %d nMaxLength = %d");
            text.Rights(group, "parse group rights error, ret = %d pos + subLen = %d maxlen = %d");
            text.Text(group.memo, kMaxMemoLength, "new group memo too long, subLen = %d memo length = %d");
            break;
        default: return InvalidOperation();
    }
    return text.Finish(out);
}

int BuildUserOperationText(UserOperation operation, const UserRecord& hostUser, const UserRecord* hostOld,
                           const UserLimits& limits, size_t maxLength, std::string& out) {
    if (!AreUsable(operation, hostUser, hostOld)) return VK_ERROR_FAILED;
    const UserRecord user = Covered(&hostUser);
    const UserRecord old = Covered(hostOld);

    OperationText text(maxLength);
    switch (operation) {
        case UserOperation::kAddUser:
            text.Number(user.id);
            text.Text(user.name, limits.nameLength, "user name is too long, sublen = %d max length = %d");
            text.Text(user.password, limits.passwordLength,
                      "password is too long, sublen = %d max password length = %d");
            text.Number(user.groupId);
            text.Rights(user, "parse user right list error, ret = %d pos + subLen = %d maxlen = %d");
            text.Text(user.memo, kMaxMemoLength, "memo is too long, sublen = %d max memo length = %d");
            if (Covers(user, &UserRecord::flag)) text.Number(user.flag != 0);
            break;
        case UserOperation::kDeleteUser:
            text.Text(user.name, limits.nameLength, "user name is too long, sublen = %d max length = %d");
            break;
        case UserOperation::kModifyUser:
            text.Text(old.name, limits.nameLength, "old user name is too long, sublen = %d max length = %d");
            text.Number(user.id);
            text.Text(user.name, limits.nameLength, "new user name is too long, sublen = %d max length = %d");
            text.Text(user.password, limits.passwordLength,
                      "old password is too long, sublen = %d max length = %d");
            text.Number(user.groupId);
            text.Rights(user, "new user right list parse error, ret = %d pos + subLen = %d maxlen = %d");
            text.Text(user.memo, kMaxMemoLength,
                      "new user memo is too long, subLen = %d max memo length = %d");
            break;
        case UserOperation::kModifyPassword:
            text.Text(old.name, limits.nameLength, "old user name is too long, subLen = %d max length = %d");
            text.Text(old.password, limits.passwordLength,
                      "old user password is too long, subLen = %d max length = %d");
            text.Text(user.password, limits.passwordLength,
                      "new user password is too long, subLen = %d max length = %d");
            break;
        default: return InvalidOperation();
    }
    return text.Finish(out);
}

int BuildUserOperationTextShort(UserOperation operation, const ShortGroupRecord& group,
                                const ShortGroupRecord* old, size_t maxLength, std::string& out) {
    const GroupRecord longOld = old ? ConvertGroupRecord(*old) : GroupRecord{};
    return BuildUserOperationText(operation, ConvertGroupRecord(group), old ? &longOld : nullptr, {},
                                  maxLength, out);
}

int BuildUserOperationTextShort(UserOperation operation, const ShortUserRecord& user,
                                const ShortUserRecord* old, bool withFlag, size_t maxLength,
                                std::string& out) {
    const UserRecord longOld = old ? ConvertUserRecord(*old, withFlag) : UserRecord{};
    return BuildUserOperationText(operation, ConvertUserRecord(user, withFlag), old ? &longOld : nullptr, {},
                                  maxLength, out);
}

}  // namespace VELKOR::legacy
