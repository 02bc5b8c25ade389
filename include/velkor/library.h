/* Starting and stopping the library, its settings, its log and the last error. */
#ifndef VELKOR_LIBRARY_H
#define VELKOR_LIBRARY_H

#include <velkor/base.h>

/* Starts the library's threads; `workerThreads` of 0 or less picks two per processor, plus two. Calls nest:
 * only the first starts anything, and each needs its own VK_Cleanup. Blocks only while another thread starts
 * or stops the library. Fails with VK_ERROR_STARTUP, leaving nothing running. */
VK_API VK_BOOL VK_Startup(int workerThreads);

/* The call that balances the first VK_Startup ends pending login tasks unreported, logs every device out,
 * closes every handle and joins the library's threads, and blocks until then. Call it before unloading the
 * library, and never from a callback. Returns VK_OK (also when the library is not started) or
 * VK_ERROR_CLEANUP, and leaves the last error alone. */
VK_API int VK_Cleanup(void);

/* Returns the library's version, 0x3040000. Does not block and cannot fail. */
VK_API uint32_t VK_GetSDKVersion(void);

/* Returns the code (errors.h) of the calling thread's last failed call, or VK_OK if none has failed. A call
 * that succeeds does not clear it. Does not block. */
VK_API int VK_GetLastError(void);

/* A member of 0 or less keeps the current setting. */
typedef struct NetworkParam {
    uint32_t dwSize;
    int32_t waitMs;           /* the default wait for a reply; at first 5000 */
    int32_t connectTimeoutMs; /* of each attempt of VK_Login to connect, which the addresses of a host name
                                 share: each that does not answer has its share of what is left; at first
                                 1500 */
    int32_t connectTries;     /* at first 1 */
    int32_t loginQueryWaitMs; /* for the questions that VK_Login asks a device about itself; at first 1000 */
    int32_t socketBufferSize; /* bytes that a link can hold of unfinished packets; at first 256000 */
} NetworkParam;

/* Tunes the connections and requests that are made from now on. Does not block; NULL changes nothing. */
VK_API void VK_SetNetworkParam(const NetworkParam* param);

enum { VK_KEY_LENGTH_DEFAULT = 0, VK_KEY_LENGTH_128 = 1, VK_KEY_LENGTH_192 = 2, VK_KEY_LENGTH_256 = 3 };

typedef struct SecureKeyLengthParam {
    uint32_t dwSize;
    int32_t keyLength; /* VK_KEY_LENGTH_* */
} SecureKeyLengthParam;

typedef struct SecureKeyLengthResult {
    uint32_t dwSize;
} SecureKeyLengthResult;

/* Chooses the AES key length of encrypted requests, for devices that offer a choice. Does not block. Fails
 * with VK_ERROR_INVALID_PARAM for a missing structure or an unknown length. */
VK_API VK_BOOL VK_SetSecureTransmitKeyLength(const SecureKeyLengthParam* in, SecureKeyLengthResult* out);

enum { VK_LOG_TO_FILE = 0, VK_LOG_TO_CONSOLE = 1 };

/* Each setting is used only when the flag before it is 1. */
typedef struct LogInfoParam {
    uint32_t dwSize;
    VK_BOOL setPath;
    char path[260]; /* if relative, then to the host's program; by default "./sdk_log/sdk_log.log" */
    VK_BOOL setFileSize;
    uint32_t fileSizeKB; /* at which the file is rolled; by default 10240 */
    VK_BOOL setFileCount;
    uint32_t fileCount; /* of rolled copies; by default 10 */
    VK_BOOL setPrintStrategy;
    uint32_t printStrategy; /* VK_LOG_TO_*; by default the file */
} LogInfoParam;

/* Opens the library's diagnostic log, replacing an open one. Needs no VK_Startup, and blocks only on the file
 * system. Fails for a missing or short structure and for a setting that is empty, 0 or unknown; the last
 * error is left alone. */
VK_API VK_BOOL VK_LogOpen(const LogInfoParam* param);

/* Closes the log, if one is open. Blocks only on the file system, and always succeeds. */
VK_API VK_BOOL VK_LogClose(void);

#endif
