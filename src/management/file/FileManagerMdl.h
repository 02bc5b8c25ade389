#pragma once

#include <memory>
#include <string_view>

#include <velkor/files.h>

#include "core/DeviceObject.h"
#include "core/FunMdl.h"
#include "core/HandleTable.h"
#include "foundation/Bytes.h"

namespace VELKOR {

class FileTransferTask;

// Moves files between the host and a device's store. A transfer is done when its start returns; its handle
// then keeps the device's "FileManager" object, and the host's callbacks, until it is stopped.
class CFileManagerMdl final : public IFunMdl {
public:
    explicit CFileManagerMdl(CManager& manager);
    ~CFileManagerMdl() override;

    int Stop() override;
    int ReleaseDevice(CDevice& device) override;

    HandleOrError StartUpLoadFile(CDevice& device, const UploadFileParam* in, int waitMs);
    HandleOrError StartDownLoadFile(CDevice& device, const DownloadFileParam* in, int waitMs);
    // Ends a transfer of either kind.
    int StopTransfer(VK_HANDLE transfer);

    // A device "FileManager" object, destroyed when the result goes unless a transfer keeps it.
    static DeviceObject CreateInstance(CDevice& device);

    static int GetFileList(CDevice& device, const FileDirectoryParam* in, FileListResult* out, int waitMs);
    static int RemoveRemoteFiles(CDevice& device, const RemoveFilesParam* in, const SizeOnlyParam* out,
                                 int waitMs);
    // Asks the file object for the names in `directory`, and sets `result.count` to their number. Copies them
    // into `result.entries` when there is room for all, else gives VK_ERROR_BUFFER_TOO_SMALL.
    static int GetFileNames(const DeviceObject& object, std::string_view directory, FileListResult& result,
                            int waitMs);
    // Makes a file object for the question, and destroys it afterwards.
    static int GetFileManagerCaps(CDevice& device, FileManagerCaps* host, int waitMs);

    // Hands pushed file contents to the data callback of the transfer whose file object is `objectId`.
    // VK_ERROR_FAILED when there is no such transfer, or it takes no data.
    int OnTransferData(uint32_t objectId, Bytes data);
    // The entry by which a subscription would hand such contents to a module; `key` names the file object.
    // VK_ERROR_FAILED without a module.
    static int FileTransferNotify(CFileManagerMdl* module, Bytes data, uint32_t key);

private:
    HandleTable<FileTransferTask> tasks_;
};

}  // namespace VELKOR
