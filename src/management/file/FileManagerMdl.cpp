#include "management/file/FileManagerMdl.h"

#include <algorithm>

#include "core/Device.h"
#include "foundation/Gate.h"
#include "foundation/JsonFields.h"
#include "foundation/Thread.h"
#include "management/file/FileRequests.h"

namespace VELKOR {

// A transfer that has been made. It keeps the device's file object, which its end destroys.
class FileTransferTask {
public:
    FileTransferTask(VK_HANDLE handle, CDevice& device, DeviceObject object)
        : handle_(handle), device_(device.shared_from_this()), object_(std::move(object)) {}

    VK_HANDLE Handle() const { return handle_; }
    CDevice& Device() const { return *device_; }
    uint32_t ObjectId() const { return object_.Id(); }

    // Calls the host with this transfer's handle first, until the transfer is stopped.
    template <class Callback, class... Args>
    void Notify(Callback callback, Args... args) {
        if (const auto pass = calls_.Enter())
            CallHost("a file transfer callback", callback, handle_, args...);
    }
    // Once this returns, the host's callbacks are not running on another thread, and are not called again.
    void EndCalls() { calls_.Close(); }

    FileDownloadDataCallback dataCallback = nullptr;
    void* dataUserData = nullptr;

private:
    const VK_HANDLE handle_;
    const std::shared_ptr<CDevice> device_;  // first, as the object needs it
    DeviceObject object_;
    Gate calls_;
};

namespace {

void EndTransfers(std::span<const std::shared_ptr<FileTransferTask>> tasks) {
    for (const auto& task : tasks) task->EndCalls();
}

}  // namespace

CFileManagerMdl::CFileManagerMdl(CManager& manager) : IFunMdl(manager) {}

CFileManagerMdl::~CFileManagerMdl() = default;

DeviceObject CFileManagerMdl::CreateInstance(CDevice& device) {
    return DeviceObject::Open<CReqFileManagerDestroy>(device, CReqFileManagerInstance());
}

int CFileManagerMdl::Stop() {
    EndTransfers(tasks_.TakeAll());
    return VK_OK;
}

int CFileManagerMdl::ReleaseDevice(CDevice& device) {
    EndTransfers(tasks_.TakeAllOf(device));
    return VK_OK;
}

HandleOrError CFileManagerMdl::StartUpLoadFile(CDevice& device, const UploadFileParam* in, int waitMs) {
    if (!IsMethodSupported(device, CReqFileManagerUploadFile::kMethod, waitMs)) return VK_ERROR_UNSUPPORTED;
    if (!HasSize(in)) return VK_ERROR_INVALID_PARAM;
    const UploadFileParam upload = WorkingCopy(*in);
    if (upload.dataLength <= 0 || !upload.data || upload.fileName[0] == '\0') return VK_ERROR_INVALID_PARAM;

    DeviceObject object = CreateInstance(device);
    if (!object) return object.Error();
    CReqFileManagerUploadFile request(FieldText(upload.fileName), upload.dataLength);
    const Bytes file = AsBytes(upload.data, static_cast<size_t>(upload.dataLength));
    if (const int error = object.Send(request, waitMs, file)) return error;

    const VK_HANDLE handle = NewHandle();
    const auto task = std::make_shared<FileTransferTask>(handle, device, std::move(object));
    tasks_.Add(handle, task);
    task->Notify(upload.progress, int64_t{upload.dataLength}, int64_t{upload.dataLength}, 0,
                 upload.progressUserData);
    return handle;
}

HandleOrError CFileManagerMdl::StartDownLoadFile(CDevice& device, const DownloadFileParam* in, int waitMs) {
    if (!IsMethodSupported(device, CReqFileManagerDownloadFile::kMethod, waitMs)) return VK_ERROR_UNSUPPORTED;
    if (!HasSize(in)) return VK_ERROR_INVALID_PARAM;
    const DownloadFileParam download = WorkingCopy(*in);
    if (download.fileName[0] == '\0') return VK_ERROR_INVALID_PARAM;

    DeviceObject object = CreateInstance(device);
    if (!object) return object.Error();
    CReqFileManagerDownloadFile request(FieldText(download.fileName));
    request.SetObject(object.Id());
    std::vector<uint8_t> file;
    if (const int error = SendRequestSyncCopyBinary(device, request, file, waitMs)) return error;
    // The interface gives lengths as 32-bit numbers.
    if (std::ssize(file) < request.FileLength() || file.size() > INT32_MAX) return VK_ERROR_BAD_REPLY;

    const VK_HANDLE handle = NewHandle();
    const auto task = std::make_shared<FileTransferTask>(handle, device, std::move(object));
    task->dataCallback = download.data;
    task->dataUserData = download.dataUserData;
    tasks_.Add(handle, task);
    // Either callback may stop the transfer, and the other is not called then.
    const auto length = static_cast<int32_t>(file.size());
    task->Notify(download.data, static_cast<const void*>(file.data()), length, 0, download.dataUserData);
    task->Notify(download.progress, int64_t{length}, int64_t{length}, 0, download.progressUserData);
    return handle;
}

int CFileManagerMdl::StopTransfer(VK_HANDLE transfer) {
    const auto task = tasks_.Take(transfer);
    if (!task) return VK_ERROR_INVALID_HANDLE;
    task->EndCalls();
    return VK_OK;
}

int CFileManagerMdl::OnTransferData(uint32_t objectId, Bytes data) {
    if (data.size() > INT32_MAX) return VK_ERROR_FAILED;
    for (const auto& task : tasks_.All()) {
        if (task->ObjectId() != objectId) continue;
        if (!task->dataCallback) return VK_ERROR_FAILED;
        task->Notify(task->dataCallback, static_cast<const void*>(data.data()),
                     static_cast<int32_t>(data.size()), 0, task->dataUserData);
        return VK_OK;
    }
    return VK_ERROR_FAILED;
}

int CFileManagerMdl::FileTransferNotify(CFileManagerMdl* module, Bytes data, uint32_t key) {
    return module ? module->OnTransferData(key, data) : VK_ERROR_FAILED;
}

int CFileManagerMdl::GetFileList(CDevice& device, const FileDirectoryParam* in, FileListResult* out,
                                 int waitMs) {
    if (!IsMethodSupported(device, CReqFileManagerFileNames::kMethod, waitMs)) return VK_ERROR_UNSUPPORTED;
    if (!HasSize(in) || !HasSize(out)) return VK_ERROR_INVALID_PARAM;
    const FileDirectoryParam directory = WorkingCopy(*in);
    FileListResult result = WorkingCopy(*out);
    if (directory.directory[0] == '\0' || !result.entries || result.capacity <= 0)
        return VK_ERROR_INVALID_PARAM;

    const DeviceObject object = CreateInstance(device);
    if (!object) return VK_ERROR_NO_OBJECT;
    const int error = GetFileNames(object, FieldText(directory.directory), result, waitMs);
    // The host learns how many names there are even when its array is too small for them.
    if (error == VK_OK || error == VK_ERROR_BUFFER_TOO_SMALL) {
        if (Covers(*out, &FileListResult::count)) out->count = result.count;
    }
    if (error) return error;
    CopyVersioned(result, *out);
    return VK_OK;
}

int CFileManagerMdl::GetFileNames(const DeviceObject& object, std::string_view directory,
                                  FileListResult& result, int waitMs) {
    CReqFileManagerFileNames request(directory, result.capacity);
    if (const int error = object.Send(request, waitMs)) return error;

    result.count = request.Count();
    if (result.count > result.capacity) return VK_ERROR_BUFFER_TOO_SMALL;
    const std::vector<RemoteFileInfo>& files = request.Files();
    for (size_t i = 0; i < files.size(); ++i) CopyVersioned(files[i], result.entries[i]);
    return VK_OK;
}

int CFileManagerMdl::RemoveRemoteFiles(CDevice& device, const RemoveFilesParam* in, const SizeOnlyParam* out,
                                       int waitMs) {
    if (!HasSize(in) || !HasSize(out)) return VK_ERROR_INVALID_PARAM;
    const RemoveFilesParam remove = WorkingCopy(*in);
    const std::span names(remove.names, remove.names ? static_cast<size_t>(std::max(remove.count, 0)) : 0);
    if (!remove.names && remove.count > 0) return VK_ERROR_INVALID_PARAM;
    if (std::ranges::find(names, nullptr) != names.end()) return VK_ERROR_INVALID_PARAM;
    if (!IsMethodSupported(device, CReqFileManagerRemove::kMethod, waitMs)) return VK_ERROR_UNSUPPORTED;

    Json::Value params;
    WriteArray(params["fileName"], names, [](Json::Value& name, const char* text) { WriteText(name, text); });
    CReqFileManagerRemove request(std::move(params));
    return CreateInstance(device).Send(request, waitMs);
}

int CFileManagerMdl::GetFileManagerCaps(CDevice& device, FileManagerCaps* host, int waitMs) {
    if (!host) return VK_ERROR_INVALID_PARAM;
    if (!IsMethodSupported(device, CReqFileManagerCap::kMethod, waitMs)) return VK_ERROR_UNSUPPORTED;
    CReqFileManagerCap request;
    if (const int error = CreateInstance(device).Send(request, waitMs)) return error;
    auto caps = MakeVersioned<FileManagerCaps>();
    caps.maxUploadFileSize = request.MaxUploadFileSize();
    CopyVersioned(caps, *host);
    return VK_OK;
}

}  // namespace VELKOR
