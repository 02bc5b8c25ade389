/* Searching and changing a device's record sets.
 *
 * Single records are read with VK_QueryState and changed with VK_ControlDevice; both take a
 * RecordOperateParam. Those requests, and searches, travel encrypted when the device offers it.
 */
#ifndef VELKOR_RECORDS_H
#define VELKOR_RECORDS_H

#include <velkor/base.h>
#include <velkor/record_types.h>

/* Names one record for VK_QueryState and VK_ControlDevice. */
typedef struct RecordOperateParam {
    uint32_t dwSize;
    int32_t recordType; /* RecordSetType */
    /* The host's record, of the set's structure. A read or an update goes by its recordNumber. To remove a
     * record, this points to an int32_t with its number; to clear a set, it is not read. */
    void* record;
    int32_t recordLength; /* bytes at `record`; a record whose dwSize reaches beyond them is refused */
} RecordOperateParam;

/* Search conditions. Their dwSize is not examined: each must be whole. A filter is on when its flag is
 * exactly VK_TRUE. Times are the host's local time. VK_RECORD_HOLIDAY takes no condition. */

/* For VK_RECORD_CARD. All three members are sent. */
typedef struct RecordCardFindCondition {
    uint32_t dwSize;
    char cardNumber[32];
    char userId[32];
    VK_BOOL valid;
} RecordCardFindCondition;

/* For VK_RECORD_PASSWORD. */
typedef struct RecordPasswordFindCondition {
    uint32_t dwSize;
    char userId[32];
} RecordPasswordFindCondition;

/* For VK_RECORD_CARD_REC. */
typedef struct RecordCardRecFindCondition {
    uint32_t dwSize;
    char cardNumber[32];
    NetTime start;
    NetTime end;
    VK_BOOL filterByCard;
    VK_BOOL filterByTime;
} RecordCardRecFindCondition;

/* For VK_RECORD_CONTACT. */
typedef struct RecordContactFindCondition {
    uint32_t dwSize;
    int32_t reserved;
    char shortNumber[16];
} RecordContactFindCondition;

#define VK_CALL_LOG_MAX_FILTER_VALUES 16

/* For VK_RECORD_CALL_LOG. */
typedef struct RecordCallLogFindCondition {
    uint32_t dwSize;
    VK_BOOL filterByDirection;
    int32_t directionCount;
    int32_t directions[VK_CALL_LOG_MAX_FILTER_VALUES]; /* RecordCallDirection */
    VK_BOOL filterByEndState;
    int32_t endStateCount;
    int32_t endStates[VK_CALL_LOG_MAX_FILTER_VALUES]; /* RecordCallEndState */
    VK_BOOL filterByTime;
    NetTime start;
    NetTime end;
} RecordCallLogFindCondition;

/* For VK_RECORD_REGISTRATION. */
typedef struct RecordRegistarFindCondition {
    uint32_t dwSize;
    VK_BOOL filterByUserId;
    char userId[32];
    VK_BOOL filterByOnline;
    int32_t online;
    VK_BOOL filterByVideoTalkState;
    int32_t videoTalkState; /* 1-6, as in RecordRegistarUserState */
} RecordRegistarFindCondition;

/* For VK_RECORD_ANNOUNCEMENT and VK_RECORD_ALARM. */
typedef struct RecordTimeFindCondition {
    uint32_t dwSize;
    VK_BOOL filterByTime;
    NetTime start;
    NetTime end;
} RecordTimeFindCondition;

typedef struct RecordFindParam {
    uint32_t dwSize;
    int32_t recordType;    /* RecordSetType */
    const void* condition; /* the set's condition, or NULL for every record */
} RecordFindParam;

/* Nothing is written to it. */
typedef struct RecordFindResult {
    uint32_t dwSize;
} RecordFindResult;

typedef struct RecordFindNextParam {
    uint32_t dwSize;
    int32_t count; /* how many records to fetch */
} RecordFindNextParam;

typedef struct RecordFindNextResult {
    uint32_t dwSize;
    /* The host's array of the set's structure. The first element's dwSize gives the distance between the
     * elements, and each element's own dwSize decides what it receives: set them all. */
    void* records;
    int32_t capacity;      /* elements in the array */
    int32_t returnedCount; /* out */
} RecordFindNextResult;

typedef struct RecordQuerySizeResult {
    uint32_t dwSize;
    int32_t count; /* out: how many records match */
} RecordQuerySizeResult;

/* Opens a search and returns its handle, which lasts until VK_FindCloseRecordSet or the logout. Blocks.
 * Fails with VK_ERROR_INVALID_PARAM unless both structures have a dwSize, and with VK_ERROR_UNSUPPORTED on a
 * device that keeps no records. */
VK_API VK_HANDLE VK_FindRecordSet(VK_HANDLE login, const RecordFindParam* in, RecordFindResult* out,
                                  int32_t waitMs);

/* Fetches the next records, but no more than the array holds; a returnedCount of 0 marks the end. Without an
 * array or a capacity the records are fetched and dropped. Blocks; the fetch itself has the default wait.
 * Fails with VK_ERROR_INVALID_PARAM when a structure or the array's first element has no dwSize, and with
 * VK_ERROR_FAILED, leaving returnedCount as it was, when the device refuses or its reply lacks the records
 * that it counts. */
VK_API VK_BOOL VK_FindNextRecordSet(VK_HANDLE search, const RecordFindNextParam* in,
                                    RecordFindNextResult* out, int32_t waitMs);

/* Asks how many records match. `reserved` is not read. Blocks; the query itself has the default wait. */
VK_API VK_BOOL VK_QueryRecordSetSize(VK_HANDLE search, const void* reserved, RecordQuerySizeResult* out,
                                     int32_t waitMs);

/* Ends a search. Blocks. The handle is closed even when the device cannot be told and the call fails. */
VK_API VK_BOOL VK_FindCloseRecordSet(VK_HANDLE search);

/* Inserts `count` cards with one request, and writes the number that the device gave each to `recordNumbers`
 * (0 where it gave none). The cards lie as far apart as the first one's dwSize says, where 0 stands for the
 * current layout. Their fingerprints are sent along. This request is never encrypted. Blocks.
 * Fails with VK_ERROR_INVALID_PARAM for a null array, a negative count, or fingerprints whose size is
 * impossible or whose data is missing. */
VK_API VK_BOOL VK_InsertAccessControlCards(VK_HANDLE login, int32_t count,
                                           const RecordAccessControlCard* cards, int32_t* recordNumbers,
                                           int32_t waitMs);

#endif
