// Converts records between the devices' JSON objects and the host's structures, in their current layout.
#pragma once

#include <velkor/record_types.h>

#include "foundation/Json.h"

namespace VELKOR {

// A member whose key is absent keeps its value, except that most texts are then emptied and most enumerations
// set to "unknown". No fingerprint pointer is touched.
void DecodeRecord(JsonView object, RecordAccessControlCard& card);
void DecodeRecord(JsonView object, RecordAccessControlCustomPassword& password);
void DecodeRecord(JsonView object, RecordAccessControlCardRec& swipe);
void DecodeRecord(JsonView object, RecordHoliday& holiday);
void DecodeRecord(JsonView object, RecordVideoTalkContact& contact);
void DecodeRecord(JsonView object, RecordVideoTalkLog& call);
void DecodeRecord(JsonView object, RecordRegistarUserState& state);
void DecodeRecord(JsonView object, RecordAnnouncement& announcement);
void DecodeRecord(JsonView object, RecordAlarmRecord& alarm);

// The form in which a record is inserted: a card and an announcement have no "RecNo" in it.
Json::Value EncodeRecord(const RecordAccessControlCard& card);
Json::Value EncodeRecord(const RecordAccessControlCustomPassword& password);
Json::Value EncodeRecord(const RecordAccessControlCardRec& swipe);
Json::Value EncodeRecord(const RecordHoliday& holiday);
Json::Value EncodeRecord(const RecordAnnouncement& announcement);

template <class Record>
concept EncodableRecord = requires(const Record& record) {
    EncodeRecord(record);
};

}  // namespace VELKOR
