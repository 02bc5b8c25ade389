/* Logging in to a device and out again, and sending it requests of the host's own. */
#ifndef VELKOR_SESSION_H
#define VELKOR_SESSION_H

#include <velkor/base.h>

enum {
    VK_LINK_LOST = 0,    /* requests fail with VK_ERROR_SEND from now on */
    VK_LINK_RESTORED = 1 /* logged in again under the same handle; event subscriptions follow by themselves */
};

/* Tells of a change of a device's link; `kind` is a VK_LINK_*. Runs on the event thread, one report at a time
 * and never after VK_Logout has returned. `address` lives until it returns. It may call anything but
 * VK_Startup and VK_Cleanup. */
typedef void (*DisconnectCallback)(VK_HANDLE login, int kind, const char* address, int port, void* user);

/* Why a login failed. Any other number up to 37 stands for a reason that the device gave for refusing it. */
enum {
    VK_LOGIN_ERROR_UNKNOWN = -1, /* the device gave no reason, or one that has no number */
    VK_LOGIN_ERROR_NONE = 0,
    VK_LOGIN_ERROR_TIMEOUT = 3,    /* no answer in time, or no way to give the password that it asks for */
    VK_LOGIN_ERROR_NO_REQUEST = 7, /* the request could not be built */
    VK_LOGIN_ERROR_CONNECT_TIMEOUT = 9, /* a login task made no connection */
    VK_LOGIN_ERROR_CONNECT = 11,        /* VK_Login made no connection */
    VK_LOGIN_ERROR_CHALLENGE = 12,      /* the device asked for the password again */
    VK_LOGIN_ERROR_BAD_REPLY = 22,      /* the answer is unreadable */
    VK_LOGIN_ERROR_NO_PORT = 31         /* the answer to the probe names no port */
};

typedef struct LoginInParam {
    uint32_t dwSize;
    const char* address; /* a host name, or an IPv4 or IPv6 address */
    int32_t port;
    const char* userName;
    const char* password;
    VK_BOOL autoReconnect;           /* bring a lost link back and log in again */
    DisconnectCallback onDisconnect; /* may be NULL */
    void* user;                      /* for onDisconnect */
    VK_BOOL skipProbe;               /* log in on `port` itself, instead of asking there which port to use */
} LoginInParam;

/* Travels whole: its dwSize need not be set. */
typedef struct DeviceTypeInfo {
    uint32_t dwSize;
    char type[64];
} DeviceTypeInfo;

/* What a device does not tell stays 0. */
typedef struct LoginOutParam {
    uint32_t dwSize;
    int32_t error; /* VK_LOGIN_ERROR_* */
    int32_t deviceClass;
    DeviceTypeInfo deviceType;
    VK_BOOL hasVideoInputCount;
    int32_t videoInputCount;
    int32_t reserved[3];
    int32_t alarmInputCount;
    int32_t alarmOutputCount;
    char localAddress[48]; /* of this machine, on the connection */
} LoginOutParam;

/* Connects, logs in and asks the device what it is, blocking throughout. Returns the login handle, to be
 * closed with VK_Logout. The addresses of a host name are tried in turn, in the order that the system
 * prefers, within the connect time-out of VK_SetNetworkParam; so are they when the link is brought back. The
 * library keeps its own copies of the texts. On failure `out->error` says why, and the last error is
 * VK_ERROR_INVALID_PARAM, VK_ERROR_CONNECT, VK_ERROR_LOGIN_TIMEOUT, VK_ERROR_BAD_REPLY,
 * VK_ERROR_NO_LOGIN_PORT or, when the password is refused, the same number as `out->error`. A device that
 * refuses before it has asked for the password leaves the last error alone. */
VK_API VK_HANDLE VK_Login(const LoginInParam* in, LoginOutParam* out);

/* Closes the device's other handles and logs it out. Blocks until the calls and callbacks that other threads
 * are making with the device have returned, so hold no lock that a callback takes. Returns 0 even when it
 * fails; the last error is then VK_ERROR_INVALID_HANDLE or VK_ERROR_CLEANUP. */
VK_API int VK_Logout(VK_HANDLE login);

/* Tells how a login task has ended. After a success `login` is a login handle like any other, and a
 * VK_Logout of it on another thread waits for this to return; after a failure it is closed already. Runs
 * once, on the login thread, possibly before VK_StartLogin has returned, and holds up the other tasks
 * meanwhile; not at all for a login that has been logged out before its report. `address` and `info` live
 * until it returns. It may call anything but VK_Startup and VK_Cleanup. */
typedef void (*LoginResultCallback)(VK_HANDLE login, const char* address, int port, VK_BOOL loggedIn,
                                    const LoginOutParam* info, void* user);

typedef struct StartLoginParam {
    uint32_t dwSize;
    const char* address; /* a host name, or an IPv4 or IPv6 address */
    int32_t port;
    const char* userName;
    const char* password;
    VK_BOOL autoReconnect;           /* not read: the link of a task always reconnects */
    DisconnectCallback onDisconnect; /* may be NULL */
    void* disconnectUser;
    LoginResultCallback onResult; /* may be NULL */
    void* resultUser;
    int32_t reserved;
    int32_t taskId; /* of the host's choice, for VK_CancelLoginTask */
} StartLoginParam;

typedef struct StartLoginResult {
    uint32_t dwSize;
} StartLoginResult;

/* Starts a login in the background, without the probe, and does not block. The addresses of a host name are
 * looked up on a thread of their own and tried in turn. Returns the future login handle;
 * until the result callback, only VK_StopLogin takes it. Fails with VK_ERROR_INVALID_PARAM, or with
 * VK_ERROR_CONNECT when the library is not started. */
VK_API VK_HANDLE VK_StartLogin(const StartLoginParam* in, StartLoginResult* out);

/* Both end a pending login task, whose result callback then never runs; of several tasks with one id, the
 * oldest. They do not wait for the device. They fail with VK_ERROR_INVALID_HANDLE when there is no such task,
 * which includes one that has just ended. */
VK_API VK_BOOL VK_StopLogin(VK_HANDLE login);
VK_API VK_BOOL VK_CancelLoginTask(int taskId);

typedef struct TransmitInParam {
    uint32_t dwSize;
    const char* json; /* a whole request in UTF-8; its "session" and "id" are set by the library */
    int32_t jsonLength;
    const void* binary; /* sent behind the JSON; may be NULL */
    int32_t binaryLength;
    int32_t envelope; /* has no effect */
} TransmitInParam;

typedef struct TransmitOutParam {
    uint32_t dwSize;
    char* buffer; /* the host's; gets the reply's JSON and then its binary tail, without a terminator */
    int32_t bufferSize;
    int32_t jsonLength;   /* out */
    int32_t binaryLength; /* out */
} TransmitOutParam;

/* Sends a request of the host's own and blocks for the reply. It is never encrypted, whatever its method.
 * Fails with VK_ERROR_INVALID_PARAM, VK_ERROR_FAILED when the request is not JSON, VK_ERROR_SEND,
 * VK_ERROR_TIMEOUT, or VK_ERROR_BAD_REPLY when the reply does not fit the buffer or its "result" is not true;
 * in the last case the reply is in the buffer all the same. */
VK_API VK_BOOL VK_TransmitInfo(VK_HANDLE login, const TransmitInParam* in, TransmitOutParam* out, int waitMs);

typedef struct SelfTestInParam {
    uint32_t dwSize;
    int32_t item; /* in the device's numbering */
} SelfTestInParam;

typedef struct SelfTestOutParam {
    uint32_t dwSize;
    int32_t result; /* in the device's numbering */
} SelfTestOutParam;

/* Has the device test itself and blocks for the result. A refusal is VK_ERROR_BAD_REPLY. */
VK_API VK_BOOL VK_GetDevSelfTest(VK_HANDLE login, const SelfTestInParam* in, SelfTestOutParam* out,
                                 int waitMs);

#endif
