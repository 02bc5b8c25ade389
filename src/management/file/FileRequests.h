// The requests of the device's "FileManager" object.
#pragma once

#include <string>
#include <vector>

#include <velkor/files.h>

#include "core/DeviceObject.h"

namespace VELKOR {

using CReqFileManagerInstance = InstanceRequest<"FileManager.factory.instance">;
using CReqFileManagerDestroy = PlainRequest<"FileManager.destroy">;
using CReqFileManagerRemove = PlainRequest<"FileManager.removeFiles">;

// The whole name goes: a name that is cut could be another file's.
class CReqFileManagerUploadFile : public PlainRequest<"FileManager.uploadFile"> {
public:
    CReqFileManagerUploadFile(std::string_view fileName, int32_t length);
};

class CReqFileManagerDownloadFile : public PlainRequest<"FileManager.downloadFile"> {
public:
    explicit CReqFileManagerDownloadFile(std::string_view fileName);

    // As the device announces it; 0 when it does not.
    int64_t FileLength() const { return fileLength_; }

private:
    int OnReply(JsonView root) override;

    int64_t fileLength_ = 0;
};

class CReqFileManagerCap : public PlainRequest<"FileManager.getCaps"> {
public:
    int64_t MaxUploadFileSize() const { return maxUploadFileSize_; }

private:
    int ReadReply(JsonView params) override;

    int64_t maxUploadFileSize_ = 0;
};

// Counts every name in the directory, but keeps no more than `limit`.
class CReqFileManagerFileNames : public PlainRequest<"FileManager.getFileNames"> {
public:
    CReqFileManagerFileNames(std::string_view directory, int32_t limit);

    const std::vector<RemoteFileInfo>& Files() const { return files_; }
    int32_t Count() const { return count_; }

private:
    int ReadReply(JsonView params) override;

    const int32_t limit_;
    std::vector<RemoteFileInfo> files_;
    int32_t count_ = 0;
};

}  // namespace VELKOR
