/* The accounts of a device: users, their groups and what they may do, and the clients logged in to it. */
#ifndef VELKOR_USERS_H
#define VELKOR_USERS_H

#include <velkor/base.h>

#define VK_MAX_AUTHORITY_CHANNELS 256
#define VK_MAX_USER_AUTHORITIES 1024

/* The channels on which a user or group may do each of five things. A count above the array's size counts
 * as that size. */
typedef struct AuthorityDetail {
    uint32_t dwSize;
    int32_t accessControlCount;
    int32_t accessControl[VK_MAX_AUTHORITY_CHANNELS];
    int32_t alarmConfirmCount;
    int32_t alarmConfirm[VK_MAX_AUTHORITY_CHANNELS];
    int32_t alarmOutCount;
    int32_t alarmOut[VK_MAX_AUTHORITY_CHANNELS];
    int32_t bypassCount;
    int32_t bypass[VK_MAX_AUTHORITY_CHANNELS];
    int32_t defenceConfigCount;
    int32_t defenceConfig[VK_MAX_AUTHORITY_CHANNELS];
} AuthorityDetail;

typedef struct UserInfo {
    uint32_t dwSize;
    uint32_t id;
    char name[32];
    /* In the clear, and read only when a user is added: the device is sent the form that its login asks
     * for. The library never fills it. */
    char password[64];
    char type[32];
    NetTime modifiedTime;
    char memo[32];
    char group[128];
    char authorityList[VK_MAX_USER_AUTHORITIES][32]; /* names, as VK_GetUserAuthorityList gives them */
    uint32_t authorityCount;                         /* of authorityList */
    VK_BOOL reserved;                                /* the device's own account, which cannot be removed */
    VK_BOOL sharable;                                /* may be logged in more than once at a time */
    int32_t level;
    int32_t maxMonitorChannels;
    int32_t anonymous; /* sent as a flag */
    char policeId[32];
    char policeName[32];
    AuthorityDetail authorityDetail;
} UserInfo;

typedef struct UserGroupInfo {
    uint32_t dwSize;
    uint32_t id;
    char name[128];
    char memo[32];
    char authorityList[VK_MAX_USER_AUTHORITIES][32];
    uint32_t authorityCount;
    AuthorityDetail authorityDetail; /* read from the device; not sent */
} UserGroupInfo;

/* A client that is logged in to the device. */
typedef struct ActiveUserInfo {
    uint32_t dwSize;
    uint32_t id;
    char name[32];
    char group[128];
    int32_t groupLevel;
    char clientType[32];
    char clientAddress[48];
    NetTime loginTime;
} ActiveUserInfo;

/* One name of the device's authorities. */
typedef struct UserAuthorityItem {
    uint32_t dwSize;
    char name[32];
    char reserved[32]; /* left empty */
} UserAuthorityItem;

/* The operations of VK_OperateUser, each with what `data` points to. */
typedef enum UserOperateType {
    /* UserGroupInfo. */
    VK_USER_ADD_GROUP = 0,
    /* const char*: the group's name. */
    VK_USER_DELETE_GROUP = 1,
    /* ModifyGroupParam. */
    VK_USER_MODIFY_GROUP = 2,
    /* UserInfo, with its password. */
    VK_USER_ADD_USER = 3,
    /* const char*: the user's name. */
    VK_USER_DELETE_USER = 4,
    /* ModifyUserParam. The password is not changed: see VK_USER_MODIFY_PASSWORD. */
    VK_USER_MODIFY_USER = 5,
    /* ModifyPasswordParam. */
    VK_USER_MODIFY_PASSWORD = 6,
    /* uint32_t: the id of an active user, who is logged out. */
    VK_USER_KICK_OUT = 7,
    /* BlockPeerParam. */
    VK_USER_BLOCK_PEER = 8,
    /* UserInfo: in, its name; out, what the device holds of that user, no password. */
    VK_USER_GET_USER_INFO = 9
} UserOperateType;

typedef struct OperateUserParam {
    uint32_t dwSize;
    int32_t type; /* UserOperateType */
    void* data;
    int32_t waitMs;
} OperateUserParam;

typedef struct ModifyGroupParam {
    uint32_t dwSize;
    const char* name; /* of the group to change */
    const UserGroupInfo* group;
} ModifyGroupParam;

typedef struct ModifyUserParam {
    uint32_t dwSize;
    const char* name; /* of the user to change */
    const UserInfo* user;
} ModifyUserParam;

/* Both passwords are in the clear; the device is sent the form that its login asks for. */
typedef struct ModifyPasswordParam {
    uint32_t dwSize;
    const char* name;
    const char* oldPassword; /* NULL counts as empty */
    const char* newPassword; /* NULL counts as empty */
} ModifyPasswordParam;

typedef struct BlockPeerParam {
    uint32_t dwSize;
    uint32_t peerId;
    uint32_t seconds;
} BlockPeerParam;

/* Carries out one operation on the device's accounts. `reserved` is not used. Blocks. Nothing is kept of
 * `in`. Fails with VK_ERROR_INVALID_PARAM when `in` or its data is missing or too short, VK_ERROR_UNSUPPORTED
 * when the device does not offer the operation, and VK_ERROR_FAILED for an unknown operation, when the
 * device refuses, and when the device asks for a password form that the library does not know. */
VK_API VK_BOOL VK_OperateUser(VK_HANDLE login, const OperateUserParam* in, int32_t reserved);

/* The four lists fill up to `maxCount` entries of `entries`, in the device's order. The entries lie as far
 * apart as the first one's dwSize says, and each is filled as far as its own dwSize reaches, so set the
 * dwSize of every entry. Each blocks, and returns the number of entries filled: -1 when it fails, and 0 for a
 * login handle that is not valid, both with the last error set. */
VK_API int32_t VK_GetUserList(VK_HANDLE login, int32_t maxCount, UserInfo* entries, int32_t waitMs);
VK_API int32_t VK_GetUserGroupList(VK_HANDLE login, int32_t maxCount, UserGroupInfo* entries, int32_t waitMs);
VK_API int32_t VK_GetUserAuthorityList(VK_HANDLE login, int32_t maxCount, UserAuthorityItem* entries,
                                       int32_t waitMs);
VK_API int32_t VK_GetActiveUserList(VK_HANDLE login, int32_t maxCount, ActiveUserInfo* entries,
                                    int32_t waitMs);

#endif
