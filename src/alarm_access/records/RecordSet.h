// The record sets: what devices call them, and which host structure goes with each.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include <velkor/record_types.h>

#include "foundation/Versioned.h"

namespace VELKOR {

// The empty text for a number that is no record set.
std::string_view RecordSetName(int32_t recordType);

// Calls visit(std::type_identity<Record>()) with the set's structure. False when the set has none.
template <class Visitor>
bool VisitRecordType(int32_t recordType, Visitor visit) {
    using std::type_identity;
    switch (recordType) {
        case VK_RECORD_CARD: visit(type_identity<RecordAccessControlCard>()); return true;
        case VK_RECORD_PASSWORD: visit(type_identity<RecordAccessControlCustomPassword>()); return true;
        case VK_RECORD_CARD_REC: visit(type_identity<RecordAccessControlCardRec>()); return true;
        case VK_RECORD_HOLIDAY: visit(type_identity<RecordHoliday>()); return true;
        case VK_RECORD_CONTACT: visit(type_identity<RecordVideoTalkContact>()); return true;
        case VK_RECORD_CALL_LOG: visit(type_identity<RecordVideoTalkLog>()); return true;
        case VK_RECORD_REGISTRATION: visit(type_identity<RecordRegistarUserState>()); return true;
        case VK_RECORD_ANNOUNCEMENT: visit(type_identity<RecordAnnouncement>()); return true;
        case VK_RECORD_ALARM: visit(type_identity<RecordAlarmRecord>()); return true;
        default: return false;
    }
}

// The times that travel as blocks, whatever their own dwSize says.
template <class Record>
inline constexpr std::array<NetTime Record::*, 0> kWholeTimes{};
template <>
inline constexpr std::array kWholeTimes<RecordAnnouncement>{
    &RecordAnnouncement::createTime, &RecordAnnouncement::issueTime, &RecordAnnouncement::expiryTime};
template <>
inline constexpr std::array kWholeTimes<RecordAlarmRecord>{&RecordAlarmRecord::createTime};

// True when the host's record runs past the length that the host gave for its buffer: the record is then not
// read, nor written, beyond what the host owns. A change may leave the length 0, which names none: the
// record's own dwSize then counts.
inline bool RunsPastLength(const void* record, int32_t length) {
    return length > 0 && !BufferHoldsStructure(record, length);
}

template <Versioned Record>
void CopyVersionedRecord(const Record& from, Record& to) {
    CopyVersioned(from, to);
    for (const auto time : kWholeTimes<Record>) CopyWholeMember(from, to, time);
}

template <Versioned Record>
Record WorkingRecord(const Record& host) {
    Record record = MakeVersioned<Record>();
    CopyVersionedRecord(host, record);
    return record;
}

template <Versioned Record>
void StoreRecord(const Record& from, const HostArray<Record>& to, int32_t index) {
    to.Store(index, from);
    for (const auto time : kWholeTimes<Record>) to.StoreWholeMember(index, from, time);
}

}  // namespace VELKOR
