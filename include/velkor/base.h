/* Types and conventions that every part of the interface shares.
 *
 * Structures. One that begins with `dwSize` is versioned: zero it, then set `dwSize` to its `sizeof`, and
 * do the same for every versioned structure nested in it. The library reads and writes only the members
 * that `dwSize` covers, so hosts built against older or newer headers keep working. Unless a function says
 * otherwise, the elements of an array of them lie as far apart as the first one's `dwSize` says; an array
 * whose first `dwSize` is no structure's `sizeof` (0, or not a whole number of the alignment of the members
 * that it holds) is refused with VK_ERROR_INVALID_PARAM.
 *
 * Texts are in the character set of the host's locale ("C" and "POSIX" count as UTF-8) unless a member
 * says otherwise. A text that the library writes into a fixed field is cut to fit and always terminated.
 *
 * Waits. A `waitMs` argument bounds each exchange with the device; 0 or less selects the default of
 * VK_SetNetworkParam.
 *
 * Failures. Unless a function says otherwise, it returns VK_FALSE or NULL and leaves the reason for
 * VK_GetLastError. Every function may be called from any thread.
 */
#ifndef VELKOR_BASE_H
#define VELKOR_BASE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define VK_API extern "C" __attribute__((visibility("default")))
#else
#define VK_API extern __attribute__((visibility("default")))
#endif

/* Goes on every 64-bit member, so that 32-bit targets lay it out as 64-bit ones do. */
#define VK_ALIGN8 __attribute__((aligned(8)))

typedef int32_t VK_BOOL;
#define VK_FALSE 0
#define VK_TRUE 1

/* Names a login, a stream, a subscription or the like. Handles are opaque and never reused: one that was
 * closed, or is of the wrong kind, is refused. */
typedef void* VK_HANDLE;

/* An argument that has no members yet: only its dwSize is read, and nothing is written. */
typedef struct SizeOnlyParam {
    uint32_t dwSize;
} SizeOnlyParam;

/* A calendar time. */
typedef struct NetTime {
    uint32_t dwSize;
    int32_t year;        /* in full, such as 2022 */
    int32_t month;       /* 1-12 */
    int32_t day;         /* 1-31 */
    int32_t hour;        /* 0-23 */
    int32_t minute;      /* 0-59 */
    int32_t second;      /* 0-59 */
    int32_t millisecond; /* 0-999; devices do not report it */
} NetTime;

#endif
