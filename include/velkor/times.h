/* The time records without a size word, which other structures embed. NetTime is in base.h. */
#ifndef VELKOR_TIMES_H
#define VELKOR_TIMES_H

#include <velkor/base.h>

/* A calendar time to the second. The structure that holds it says whether it is UTC or the device's time. */
typedef struct DateTimeFields {
    int32_t year;   /* in full, such as 2022 */
    int32_t month;  /* 1-12 */
    int32_t day;    /* 1-31 */
    int32_t hour;   /* 0-23 */
    int32_t minute; /* 0-59 */
    int32_t second; /* 0-59 */
} DateTimeFields;

/* DateTimeFields to the millisecond. */
typedef struct DateTimeFieldsMs {
    int32_t year;
    int32_t month;
    int32_t day;
    int32_t hour;
    int32_t minute;
    int32_t second;
    int32_t millisecond; /* 0-999; 0 where the device gives none */
    int32_t reserved[2];
} DateTimeFieldsMs;

/* A stretch of one day in a weekly schedule. */
typedef struct WeekTimeSection {
    int32_t enable; /* 0: the section is not in force */
    int32_t beginHour;
    int32_t beginMinute;
    int32_t beginSecond;
    int32_t endHour;
    int32_t endMinute;
    int32_t endSecond;
} WeekTimeSection;

#endif
