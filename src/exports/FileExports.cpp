#include <velkor/files.h>

#include "exports/Export.h"
#include "exports/Library.h"

using namespace VELKOR;

VK_HANDLE VK_StartUpLoadFile(VK_HANDLE login, const UploadFileParam* in, void* /*reserved*/, int32_t waitMs) {
    return OpenOnDevice(
        login, [=](CDevice& device) { return TheLibrary().files.StartUpLoadFile(device, in, waitMs); });
}

VK_HANDLE VK_StartDownLoadFile(VK_HANDLE login, const DownloadFileParam* in, void* /*reserved*/,
                               int32_t waitMs) {
    return OpenOnDevice(
        login, [=](CDevice& device) { return TheLibrary().files.StartDownLoadFile(device, in, waitMs); });
}

VK_BOOL VK_StopUpLoadFile(VK_HANDLE transfer, void* /*reserved*/) {
    return AsBool([=] { return TheLibrary().files.StopTransfer(transfer); });
}

VK_BOOL VK_StopDownLoadFile(VK_HANDLE transfer, void* /*reserved*/) {
    return AsBool([=] { return TheLibrary().files.StopTransfer(transfer); });
}

VK_BOOL VK_GetFileList(VK_HANDLE login, const FileDirectoryParam* in, FileListResult* out, int32_t waitMs) {
    return OnDevice(login, CFileManagerMdl::GetFileList, in, out, waitMs);
}

VK_BOOL VK_RemoveRemoteFiles(VK_HANDLE login, const RemoveFilesParam* in, SizeOnlyParam* out,
                             int32_t waitMs) {
    return OnDevice(login, CFileManagerMdl::RemoveRemoteFiles, in, out, waitMs);
}
