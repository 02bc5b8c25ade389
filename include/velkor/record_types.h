/* The records that access controllers and door stations keep. records.h says how to search and change them.
 *
 * `recordNumber` is the device's key of a record within its set. A count says how many entries of the array
 * beside it are valid; the library takes a negative one as 0 and a larger one as the array's capacity.
 *
 * Devices keep `createTime`, and the `time` of a door opening, as seconds. The library reads those seconds as
 * UTC but makes them from the host's local time, so a time that is read and written back moves by the offset
 * of the host's time zone. Card numbers, user ids and passwords are sent as their bytes, unconverted.
 */
#ifndef VELKOR_RECORD_TYPES_H
#define VELKOR_RECORD_TYPES_H

#include <velkor/base.h>

/* Records of every set can be removed and cleared. */
typedef enum RecordSetType {
    /* RecordAccessControlCard: find, read, insert, update. Searched with RecordCardFindCondition. */
    VK_RECORD_CARD = 1,
    /* RecordAccessControlCustomPassword: find, read, insert, update. Searched with
     * RecordPasswordFindCondition. */
    VK_RECORD_PASSWORD = 2,
    /* RecordAccessControlCardRec: find, read, insert, update. Searched with RecordCardRecFindCondition. */
    VK_RECORD_CARD_REC = 3,
    /* RecordHoliday: find, read, insert, update. Searched with no condition. */
    VK_RECORD_HOLIDAY = 4,
    /* RecordVideoTalkContact: find, with RecordContactFindCondition. */
    VK_RECORD_CONTACT = 5,
    /* RecordVideoTalkLog: find, with RecordCallLogFindCondition. */
    VK_RECORD_CALL_LOG = 6,
    /* RecordRegistarUserState: find, with RecordRegistarFindCondition. */
    VK_RECORD_REGISTRATION = 7,
    /* RecordAnnouncement: find, with RecordTimeFindCondition, and insert. */
    VK_RECORD_ANNOUNCEMENT = 8,
    /* RecordAlarmRecord: find, with RecordTimeFindCondition. */
    VK_RECORD_ALARM = 9,
    /* Has no structure. */
    VK_RECORD_QR_CODE = 10
} RecordSetType;

#define VK_RECORD_MAX_DOORS 32
#define VK_RECORD_MAX_TIME_SECTIONS 32
#define VK_RECORD_MAX_DOORS_EX 128
#define VK_RECORD_MAX_TIME_SECTIONS_EX 128
#define VK_RECORD_MAX_FLOORS 64

/* Stands for a card status or card type that the device did not give, or that the library does not know. */
#define VK_RECORD_CARD_UNKNOWN (-1)

/* Fingerprints that a host sends with a card. */
typedef struct RecordFingerprintPacket {
    uint32_t dwSize;
    int32_t packetLength; /* bytes in one packet */
    int32_t packetCount;
    const void* data; /* the host's packetLength * packetCount bytes */
} RecordFingerprintPacket;

/* Fingerprints that a host sends with a card, or receives with one. */
typedef struct RecordFingerprintBlock {
    int32_t packetLength; /* bytes in one packet */
    int32_t packetCount;
    void* data;         /* the host's buffer, which holds or receives the packets */
    int32_t bufferSize; /* bytes in that buffer; may stay 0 when sending */
    int32_t dataLength; /* out: packetLength * packetCount */
    int32_t duressIndex;
    uint8_t reserved[1020];
} RecordFingerprintBlock;

typedef struct RecordAccessControlCard {
    uint32_t dwSize;
    int32_t recordNumber;
    NetTime createTime;
    char cardNumber[32];
    char userId[32];
    int32_t cardStatus; /* the device's 0, 1, 2 or 4, or VK_RECORD_CARD_UNKNOWN */
    int32_t cardType;   /* the device's 0-18 or 255, or VK_RECORD_CARD_UNKNOWN, which is not sent */
    char password[64];
    int32_t doorCount;
    int32_t doors[VK_RECORD_MAX_DOORS];
    int32_t timeSectionCount;
    int32_t timeSections[VK_RECORD_MAX_TIME_SECTIONS];
    int32_t useCount;
    NetTime validFrom;
    NetTime validUntil;
    VK_BOOL valid;
    RecordFingerprintPacket fingerprint; /* unless useFingerprintEx */
    VK_BOOL firstEntry;
    char cardName[64];
    char stationPosition[64];
    VK_BOOL handicapped;
    VK_BOOL useFingerprintEx; /* set by the host */
    RecordFingerprintBlock fingerprintEx;
    char reservedText[16];
    char citizenId[32];
    int32_t floorCount;
    char floors[VK_RECORD_MAX_FLOORS][4];
    /* Sends the long lists below in place of the short ones. Reading fills both, and sets this when a short
     * list could not hold everything. */
    VK_BOOL useListsEx;
    int32_t doorCountEx;
    int32_t doorsEx[VK_RECORD_MAX_DOORS_EX];
    int32_t timeSectionCountEx;
    int32_t timeSectionsEx[VK_RECORD_MAX_TIME_SECTIONS_EX];
} RecordAccessControlCard;

typedef struct RecordAccessControlCustomPassword {
    uint32_t dwSize;
    int32_t recordNumber;
    NetTime createTime;
    char userId[32];
    char openDoorPassword[64];
    char alarmPassword[64];
    int32_t doorCount;
    int32_t doors[VK_RECORD_MAX_DOORS];
    char stationPosition[64];
    int32_t timeSectionCount;
    int32_t timeSections[VK_RECORD_MAX_TIME_SECTIONS];
    /* Sends the long lists below in place of the short ones. Reading fills both, and sets this when a short
     * list could not hold everything. */
    VK_BOOL useListsEx;
    int32_t doorCountEx;
    int32_t doorsEx[VK_RECORD_MAX_DOORS_EX];
    int32_t timeSectionCountEx;
    int32_t timeSectionsEx[VK_RECORD_MAX_TIME_SECTIONS_EX];
    NetTime validFrom;
    NetTime validUntil;
} RecordAccessControlCustomPassword;

typedef enum RecordDirection {
    VK_RECORD_DIRECTION_NONE = 0,
    VK_RECORD_DIRECTION_ENTRY = 1,
    VK_RECORD_DIRECTION_EXIT = 2
} RecordDirection;

/* One card swipe or door opening. */
typedef struct RecordAccessControlCardRec {
    uint32_t dwSize;
    int32_t recordNumber;
    char cardNumber[32];
    char password[64];
    NetTime time;
    VK_BOOL success;
    int32_t openMethod; /* 1-8, 11 or 12: the device's number plus 1; 0 unknown. Events count differently. */
    int32_t door;
    char userId[32];
    char picturePath[260];
    char readerId[32]; /* not sent */
    int32_t cardType;  /* as in RecordAccessControlCard */
    int32_t errorCode; /* not sent */
    int32_t direction; /* RecordDirection */
    char classNumber[32];
    char phoneNumber[16];
    char cardName[64];
    char serialNumber[32];
} RecordAccessControlCardRec;

typedef struct RecordHoliday {
    uint32_t dwSize;
    int32_t recordNumber;
    int32_t doorCount;
    int32_t doors[VK_RECORD_MAX_DOORS];
    NetTime start;
    NetTime end;
    VK_BOOL enabled;
    char holidayNumber[32];
} RecordHoliday;

typedef enum RecordContactType {
    VK_CONTACT_NONE = 0,
    VK_CONTACT_INDOOR_MONITOR = 1,
    VK_CONTACT_DOOR_STATION = 2
} RecordContactType;

typedef enum RecordRegisterType {
    VK_CONTACT_REGISTER_NONE = 0,
    VK_CONTACT_REGISTER_PUBLIC = 1,
    VK_CONTACT_REGISTER_LOCAL = 2
} RecordRegisterType;

typedef struct RecordVideoTalkContact {
    uint32_t dwSize;
    int32_t recordNumber;
    NetTime createTime;
    char firstName[32];
    char familyName[32];
    char shortNumber[16];
    char middleNumber[32];
    char longNumber[64];
    char networkAddress[40];
    char stationPosition[64];
    int32_t slaveBindMode; /* 1 or 2: the device's number plus 1; 0 unknown */
    char reservedText1[32];
    char reservedText2[32];
    char slaveAddress[64];
    char nickname[64];
    char notes[64];
    int32_t contactType;  /* RecordContactType */
    int32_t registerType; /* RecordRegisterType */
    char monitorPassword[64];
    char building[64];
    char unit[64];
    char groupNumber[64];
    int32_t slaveId;
    int32_t slavePort;
} RecordVideoTalkContact;

typedef enum RecordCallDirection {
    VK_CALL_LOG_DIRECTION_NONE = 0,
    VK_CALL_LOG_INCOMING = 1,
    VK_CALL_LOG_OUTGOING = 2
} RecordCallDirection;

typedef enum RecordCallEndState {
    VK_CALL_LOG_END_NONE = 0,
    VK_CALL_LOG_MISSED = 1,
    VK_CALL_LOG_RECEIVED = 2
} RecordCallEndState;

typedef enum RecordCallPeerType {
    VK_CALL_LOG_PEER_NONE = 0,
    VK_CALL_LOG_PEER_DOOR_STATION = 1,
    VK_CALL_LOG_PEER_INDOOR_MONITOR = 2,
    VK_CALL_LOG_PEER_NXK = 3
} RecordCallPeerType;

/* One call. */
typedef struct RecordVideoTalkLog {
    uint32_t dwSize;
    int32_t recordNumber;
    NetTime createTime;
    int32_t callDirection; /* RecordCallDirection */
    int32_t endState;      /* RecordCallEndState */
    char peerNumber[64];
    int32_t peerType; /* RecordCallPeerType */
    char localNumber[64];
    int32_t talkTime;
    int32_t messageTime;
    char picturePath[128];
} RecordVideoTalkLog;

typedef enum RecordRegisteredDeviceType {
    VK_REGISTERED_DEVICE_NONE = 0,
    VK_REGISTERED_DIGITAL_MONITOR = 1,
    VK_REGISTERED_ANALOG_MONITOR = 2,
    VK_REGISTERED_DIGITAL_STATION = 3,
    VK_REGISTERED_ANALOG_STATION = 4
} RecordRegisteredDeviceType;

typedef enum RecordLockSupport {
    VK_REGISTERED_LOCK_UNKNOWN = 0,
    VK_REGISTERED_LOCK_SUPPORTED = 1,
    VK_REGISTERED_LOCK_UNSUPPORTED = 2
} RecordLockSupport;

#define VK_RECORD_MONITOR_STATE_UNKNOWN 3

/* The state of one video-talk device that is registered with this one. */
typedef struct RecordRegistarUserState {
    uint32_t dwSize;
    int32_t recordNumber;
    NetTime createTime;
    char userId[32];
    int32_t online;
    char address[64];
    int32_t port;
    int32_t videoTalkState; /* 1-6: the device's number plus 1; 0 unknown */
    NetTime onlineSince;
    NetTime offlineSince;
    int32_t deviceType;   /* RecordRegisteredDeviceType */
    int32_t lockSupport;  /* RecordLockSupport */
    int32_t monitorState; /* the device's 0-2, or VK_RECORD_MONITOR_STATE_UNKNOWN */
} RecordRegistarUserState;

#define VK_RECORD_ANNOUNCEMENT_STATE_UNKNOWN 3
#define VK_RECORD_READ_FLAG_UNKNOWN 2

/* The times of this record are copied whole, with their dwSize, which the host need not set. */
typedef struct RecordAnnouncement {
    uint32_t dwSize;
    int32_t recordNumber;
    NetTime createTime;
    NetTime issueTime;
    char title[64];
    char content[256];
    char user[16];
    NetTime expiryTime;
    int32_t state;    /* the device's 0-2, or VK_RECORD_ANNOUNCEMENT_STATE_UNKNOWN */
    int32_t readFlag; /* the device's 0 or 1, or VK_RECORD_READ_FLAG_UNKNOWN */
} RecordAnnouncement;

/* The time of this record is copied whole, with its dwSize, which the host need not set. */
typedef struct RecordAlarmRecord {
    uint32_t dwSize;
    int32_t recordNumber;
    NetTime createTime;
    int32_t channel;    /* the alarm input */
    int32_t sensorType; /* numbered as in alarm events; -1 for one that the library does not know */
    char roomNumber[32];
    int32_t readFlag; /* the device's 0 or 1, or VK_RECORD_READ_FLAG_UNKNOWN */
} RecordAlarmRecord;

#endif
