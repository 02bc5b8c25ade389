/* Files in a device's store: upload, download, list and remove. */
#ifndef VELKOR_FILES_H
#define VELKOR_FILES_H

#include <velkor/base.h>

/* Both callbacks run on the thread of the call that starts the transfer, before it returns. Either may stop
 * the transfer, and the other is then not called; a stop on another thread waits for a callback that is
 * running. `data` is valid during the call only. `reserved` is 0. */
typedef void (*FileTransferProgressCallback)(VK_HANDLE transfer, int64_t totalBytes, int64_t doneBytes,
                                             int32_t reserved, void* userData);
typedef void (*FileDownloadDataCallback)(VK_HANDLE transfer, const void* data, int32_t length,
                                         int32_t reserved, void* userData);

typedef struct UploadFileParam {
    uint32_t dwSize;
    char fileName[260]; /* where the device keeps it, whole */
    int32_t dataLength;
    const void* data; /* read during the call only */
    FileTransferProgressCallback progress;
    void* progressUserData;
    int32_t reserved;
} UploadFileParam;

typedef struct DownloadFileParam {
    uint32_t dwSize;
    char fileName[260];
    FileTransferProgressCallback progress;
    void* progressUserData;
    FileDownloadDataCallback data; /* gets the whole file in one call */
    void* dataUserData;
    int32_t reserved;
} DownloadFileParam;

typedef struct FileDirectoryParam {
    uint32_t dwSize;
    char directory[260];
} FileDirectoryParam;

typedef struct RemoteFileInfo {
    uint32_t dwSize;
    char name[260];
} RemoteFileInfo;

/* The entries lie sizeof(RemoteFileInfo) bytes apart, and each is filled as far as its own dwSize reaches. */
typedef struct FileListResult {
    uint32_t dwSize;
    RemoteFileInfo* entries;
    int32_t capacity;
    int32_t count; /* out: the names in the directory, also when they do not fit */
} FileListResult;

typedef struct RemoveFilesParam {
    uint32_t dwSize;
    const char* const* names;
    int32_t count;
} RemoveFilesParam;

/* VK_SYSTEM_INFO_FILE_MANAGER. */
typedef struct FileManagerCaps {
    uint32_t dwSize;
    int64_t maxUploadFileSize VK_ALIGN8; /* in bytes; 0 when the device does not say */
} FileManagerCaps;

/* Stores `in->data` on the device under `in->fileName`, and reports once that all of it arrived. `reserved`
 * is not used. Blocks until the device has the file. The transfer handle keeps the device's file object
 * until it is stopped or its login ends. Fails with VK_ERROR_INVALID_PARAM without a name, data or length,
 * and VK_ERROR_UNSUPPORTED when the device takes no files. */
VK_API VK_HANDLE VK_StartUpLoadFile(VK_HANDLE login, const UploadFileParam* in, void* reserved,
                                    int32_t waitMs);

/* Fetches the file named `in->fileName` and hands all of it to `in->data`, then reports its length to
 * `in->progress`. Blocks until the file is here. Fails with VK_ERROR_BAD_REPLY when the device sends less
 * than the length that it announces, and as VK_StartUpLoadFile. */
VK_API VK_HANDLE VK_StartDownLoadFile(VK_HANDLE login, const DownloadFileParam* in, void* reserved,
                                      int32_t waitMs);

/* Either ends a transfer of either kind and releases the device's file object. Fails with
 * VK_ERROR_INVALID_HANDLE for a handle that is not open. */
VK_API VK_BOOL VK_StopUpLoadFile(VK_HANDLE transfer, void* reserved);
VK_API VK_BOOL VK_StopDownLoadFile(VK_HANDLE transfer, void* reserved);

/* Lists the names in a directory of the device. Blocks. Fails with VK_ERROR_INVALID_PARAM without a
 * directory or an array, and VK_ERROR_BUFFER_TOO_SMALL when the names do not fit; `out->count` says how many
 * there are then too. */
VK_API VK_BOOL VK_GetFileList(VK_HANDLE login, const FileDirectoryParam* in, FileListResult* out,
                              int32_t waitMs);

/* Removes the named files. `out` is a SizeOnlyParam, whose dwSize must be set, and is not written. Blocks.
 * Fails with VK_ERROR_INVALID_PARAM when a name is missing. */
VK_API VK_BOOL VK_RemoveRemoteFiles(VK_HANDLE login, const RemoveFilesParam* in, SizeOnlyParam* out,
                                    int32_t waitMs);

#endif
