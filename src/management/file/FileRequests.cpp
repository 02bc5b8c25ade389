#include "management/file/FileRequests.h"

#include "foundation/JsonFields.h"
#include "foundation/Text.h"
#include "foundation/Versioned.h"

namespace VELKOR {
namespace {

Json::Value FileNameParam(std::string_view fileName) {
    Json::Value params;
    WriteText(params["fileName"], fileName);
    return params;
}

}  // namespace

CReqFileManagerUploadFile::CReqFileManagerUploadFile(std::string_view fileName, int32_t length)
    : NamedRequest([&] {
          Json::Value params = FileNameParam(fileName);
          params["fileLength"] = length;
          return params;
      }()) {}

CReqFileManagerDownloadFile::CReqFileManagerDownloadFile(std::string_view fileName)
    : NamedRequest(FileNameParam(fileName)) {}

int CReqFileManagerDownloadFile::OnReply(JsonView root) {
    fileLength_ = root["params"]["fileLength"].AsInt64();
    return NamedRequest::OnReply(root);
}

int CReqFileManagerCap::ReadReply(JsonView params) {
    ReadIfPresent(params["caps"]["MaxUploadFileSize"], maxUploadFileSize_);
    return VK_OK;
}

CReqFileManagerFileNames::CReqFileManagerFileNames(std::string_view directory, int32_t limit)
    : NamedRequest(OneParam("directory", AnsiToUtf8String(directory))), limit_(limit) {}

int CReqFileManagerFileNames::ReadReply(JsonView params) {
    files_.clear();
    const JsonView entries = params["fileInfo"].AsArray();
    const auto named = [](JsonView entry) { return !entry.IsNull(); };
    ReadRecords(
        entries, limit_, files_,
        [](JsonView entry, RemoteFileInfo& file) { Read(entry["fileName"], file.name); }, named);
    count_ = 0;
    for (const JsonView entry : entries) count_ += named(entry) ? 1 : 0;
    return VK_OK;
}

}  // namespace VELKOR
