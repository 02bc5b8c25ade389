/* Paging through a device's own log of what was done on it. */
#ifndef VELKOR_LOGS_H
#define VELKOR_LOGS_H

#include <velkor/base.h>

typedef struct LogQueryCondition {
    uint32_t dwSize;
    NetTime startTime; /* the device's local time */
    NetTime endTime;
    char type[128];  /* one type of record, or "All" in any case; sent as it stands */
    int32_t startNo; /* of the first record to give; 0 or less starts at the first */
} LogQueryCondition;

typedef struct LogDetailText {
    uint32_t dwSize;
    char detail[1024]; /* the device's JSON, indented, in the host's code page */
} LogDetailText;

/* One record. */
typedef struct LogItem {
    uint32_t dwSize;
    NetTime time;
    char user[32];
    char type[128];
    LogDetailText detail;
} LogItem;

typedef struct NextLogParam {
    uint32_t dwSize;
    int32_t count; /* records wanted, at least 1 */
} NextLogParam;

typedef struct NextLogResult {
    uint32_t dwSize;
    int32_t capacity; /* of `items`, at least NextLogParam.count */
    /* The records lie as far apart as the first one's dwSize says; each needs its dwSize set. */
    LogItem* items;
    int32_t returned; /* out: 0 once the device has given all */
} NextLogResult;

typedef struct LogCountResult {
    uint32_t dwSize;
    int32_t count; /* out */
} LogCountResult;

/* For VK_SYSTEM_INFO_LOG. */
typedef struct LogCaps {
    uint32_t dwSize;
    int32_t maxSize;
    int32_t maxPageSize;
    VK_BOOL supportStartNo;
    VK_BOOL supportTypeFilter;
    VK_BOOL supportTimeFilter;
} LogCaps;

/* Opens a search of the device's log. Blocks. The search stays open, also on the device, until
 * VK_StopQueryLog or the logout. `reserved` is not read.
 * Returns NULL with VK_ERROR_INVALID_HANDLE, VK_ERROR_INVALID_PARAM without a condition, or the device's
 * refusal. */
VK_API VK_HANDLE VK_QueryLog(VK_HANDLE login, const LogQueryCondition* condition, int32_t reserved,
                             int32_t waitMs);

/* Fetches the next records of a search. Blocks. Calls on one search may come from several threads.
 * Fails with VK_ERROR_INVALID_PARAM when a structure or a wanted record lacks its dwSize, or the count is
 * not between 1 and the capacity, VK_ERROR_INVALID_HANDLE once the search is closed, and with the device's
 * refusal. */
VK_API VK_BOOL VK_GetNextLog(VK_HANDLE query, const NextLogParam* in, NextLogResult* out, int32_t waitMs);

/* How many records the search finds. Blocks. `reserved` is not read. */
VK_API VK_BOOL VK_QueryLogCount(VK_HANDLE query, const void* reserved, LogCountResult* out, int32_t waitMs);

/* Ends a search. Blocks while the device is told; the handle is closed whatever it answers. */
VK_API VK_BOOL VK_StopQueryLog(VK_HANDLE query);

#endif
