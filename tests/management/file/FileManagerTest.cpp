// File transfers and the device's file store, against the simulated device.
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <velkor/capabilities.h>
#include <velkor/files.h>

#include "exports/Library.h"
#include "support/DeviceTest.h"

namespace velkor_test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr size_t kThreeMiB = 3 * 1024 * 1024;

std::string RandomBytes(size_t size) {
    std::mt19937 random(7);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    return bytes;
}

// What the callbacks of one transfer saw.
struct Seen {
    std::string data;
    int dataCalls = 0;
    std::vector<std::pair<int64_t, int64_t>> progress;
    VK_HANDLE transfer = nullptr;

    static void OnData(VK_HANDLE transfer, const void* data, int32_t length, int32_t, void* user) {
        auto& seen = *static_cast<Seen*>(user);
        seen.data.append(static_cast<const char*>(data), length);
        ++seen.dataCalls;
        seen.transfer = transfer;
    }
    static void OnProgress(VK_HANDLE, int64_t total, int64_t done, int32_t, void* user) {
        static_cast<Seen*>(user)->progress.emplace_back(total, done);
    }
};

class FileManagerTest : public DeviceTest {
protected:
    FileManagerTest() {
        for (const char* method :
             {"FileManager.uploadFile", "FileManager.downloadFile", "FileManager.getFileNames",
              "FileManager.removeFiles", "FileManager.getCaps"})
            device.Answer(method);
    }

    VK_HANDLE Download(const char* name) {
        auto param = Sized<DownloadFileParam>();
        std::strcpy(param.fileName, name);
        param.data = Seen::OnData;
        param.dataUserData = &seen;
        param.progress = Seen::OnProgress;
        param.progressUserData = &seen;
        return VK_StartDownLoadFile(login, &param, nullptr, kWait);
    }

    Seen seen;
};

TEST_F(FileManagerTest, AnUploadArrivesWholeUnderItsWholeName) {
    const std::string file = RandomBytes(kThreeMiB);
    const std::string name = "/mnt/sd/" + std::string(200, 'n');
    auto param = Sized<UploadFileParam>();
    std::strcpy(param.fileName, name.c_str());
    param.dataLength = static_cast<int32_t>(file.size());
    param.data = file.data();
    param.progress = Seen::OnProgress;
    param.progressUserData = &seen;
    const VK_HANDLE transfer = VK_StartUpLoadFile(login, &param, nullptr, kWait);
    ASSERT_NE(transfer, nullptr) << VK_GetLastError();

    const ReceivedRequest request = device.Last("FileManager.uploadFile");
    EXPECT_EQ(request.params["fileName"], name);
    EXPECT_EQ(request.params["fileLength"], static_cast<int>(kThreeMiB));
    EXPECT_TRUE(request.binary == file);
    EXPECT_EQ(request.target.component, "FileManager");
    EXPECT_THAT(seen.progress, ElementsAre(std::pair<int64_t, int64_t>(kThreeMiB, kThreeMiB)));

    // The transfer keeps its object until it is stopped, by either stop.
    EXPECT_EQ(device.LiveObjects().size(), 1U);
    EXPECT_TRUE(VK_StopDownLoadFile(transfer, nullptr));
    EXPECT_TRUE(device.WaitFor("FileManager.destroy"));
    EXPECT_THAT(device.LiveObjects(), IsEmpty());
    EXPECT_EQ(ErrorOf(VK_StopUpLoadFile(transfer, nullptr)), VK_ERROR_INVALID_HANDLE);
}

TEST_F(FileManagerTest, ADownloadOfThreeMebibytesArrivesWhole) {
    const std::string file = RandomBytes(kThreeMiB);
    device.On(
        "FileManager.downloadFile",
        Reply::Success(JsonText(R"({"fileLength": )" + std::to_string(file.size()) + "}")).WithBinary(file));
    const VK_HANDLE transfer = Download("/mnt/sd/big.bin");
    ASSERT_NE(transfer, nullptr) << VK_GetLastError();
    EXPECT_EQ(device.Last("FileManager.downloadFile").params, R"({"fileName": "/mnt/sd/big.bin"})"_json);
    EXPECT_EQ(seen.dataCalls, 1);
    EXPECT_EQ(seen.transfer, transfer);
    EXPECT_TRUE(seen.data == file);
    EXPECT_THAT(seen.progress, ElementsAre(std::pair<int64_t, int64_t>(kThreeMiB, kThreeMiB)));
    EXPECT_TRUE(VK_StopUpLoadFile(transfer, nullptr));
}

TEST_F(FileManagerTest, ADownloadThatFallsShortIsAFailure) {
    const struct {
        const char* name;
        Reply reply;
        int error;
        size_t length;
    } cases[] = {
        {"shorter than announced", Reply::Success(R"({"fileLength": 11})").WithBinary("ten bytes!"),
         VK_ERROR_BAD_REPLY, 0},
        {"refused with a tail", Reply::Result(false).WithBinary("ten bytes!"), VK_ERROR_FAILED, 0},
        {"no tail and no length: an empty file", Reply::Success(), VK_OK, 0},
        {"as long as announced", Reply::Success(R"({"fileLength": 10})").WithBinary("ten bytes!"), VK_OK, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        seen = {};
        device.On("FileManager.downloadFile", c.reply);
        const VK_HANDLE transfer = Download("a.txt");
        EXPECT_EQ(ErrorOf(transfer), c.error);
        if (transfer) {
            EXPECT_EQ(seen.data.size(), c.length);
            EXPECT_TRUE(VK_StopDownLoadFile(transfer, nullptr));
        } else {
            EXPECT_EQ(seen.dataCalls, 0);
            EXPECT_THAT(seen.progress, IsEmpty());
        }
        EXPECT_TRUE(WaitUntil([&] { return device.LiveObjects().empty(); }));
    }
}

TEST_F(FileManagerTest, TransfersThatCannotStartSendNothing) {
    const char data[] = "abc";
    auto upload = Sized<UploadFileParam>();
    std::strcpy(upload.fileName, "a.txt");
    upload.dataLength = 3;
    upload.data = data;
    auto empty = upload;
    empty.dataLength = 0;
    auto nameOnly = upload;
    nameOnly.dwSize = offsetof(UploadFileParam, dataLength);  // the length and data lie beyond it
    auto unnamed = upload;
    unnamed.fileName[0] = '\0';
    for (const UploadFileParam* param : {&empty, &nameOnly, &unnamed}) {
        EXPECT_EQ(ErrorOf(VK_StartUpLoadFile(login, param, nullptr, kWait)), VK_ERROR_INVALID_PARAM);
    }
    EXPECT_EQ(ErrorOf(VK_StartUpLoadFile(login, nullptr, nullptr, kWait)), VK_ERROR_INVALID_PARAM);
    EXPECT_EQ(ErrorOf(Download("")), VK_ERROR_INVALID_PARAM);
    EXPECT_EQ(device.Count("FileManager.factory.instance"), 0U);

    device.Refuse("FileManager.uploadFile");
    EXPECT_NE(ErrorOf(VK_StartUpLoadFile(login, &upload, nullptr, kWait)), VK_OK);
    EXPECT_TRUE(WaitUntil([&] { return device.LiveObjects().empty(); }));
}

TEST_F(FileManagerTest, AListThatDoesNotFitSaysHowLongItIs) {
    device.Answer("FileManager.getFileNames",
                  R"({"fileInfo": [null, {"fileName": "a.wav"}, {"fileName": "b.wav"},
                                                              {"fileName": "c"}, {"fileName": "d"},
                                                              {"fileName": "e"}, {"fileName": "f"}]})");
    auto directory = Sized<FileDirectoryParam>();
    std::strcpy(directory.directory, "/audio");
    std::vector<RemoteFileInfo> entries(6, Sized<RemoteFileInfo>());
    FileListResult result{sizeof result, entries.data(), 4, 0};
    EXPECT_EQ(ErrorOf(VK_GetFileList(login, &directory, &result, kWait)), VK_ERROR_BUFFER_TOO_SMALL);
    EXPECT_EQ(result.count, 6);
    EXPECT_STREQ(entries[0].name, "");
    EXPECT_EQ(device.Last("FileManager.getFileNames").params, R"({"directory": "/audio"})"_json);

    result.capacity = 6;
    EXPECT_TRUE(VK_GetFileList(login, &directory, &result, kWait)) << VK_GetLastError();
    EXPECT_EQ(result.count, 6);
    EXPECT_STREQ(entries[0].name, "a.wav");
    EXPECT_STREQ(entries[5].name, "f");
    EXPECT_THAT(device.LiveObjects(), IsEmpty());

    result.entries = nullptr;
    EXPECT_EQ(ErrorOf(VK_GetFileList(login, &directory, &result, kWait)), VK_ERROR_INVALID_PARAM);
}

TEST_F(FileManagerTest, RemovingNamesEachFile) {
    const char* const names[] = {"a.wav", "b.wav"};
    const char* const withHole[] = {"a.wav", nullptr};
    const auto out = Sized<SizeOnlyParam>();
    RemoveFilesParam param{sizeof param, names, 2};
    EXPECT_TRUE(VK_RemoveRemoteFiles(login, &param, const_cast<SizeOnlyParam*>(&out), kWait));
    EXPECT_EQ(device.Last("FileManager.removeFiles").params, R"({"fileName": ["a.wav", "b.wav"]})"_json);

    param.count = 0;
    EXPECT_TRUE(VK_RemoveRemoteFiles(login, &param, const_cast<SizeOnlyParam*>(&out), kWait));
    EXPECT_EQ(device.Last("FileManager.removeFiles").params, R"({"fileName": null})"_json);
    EXPECT_THAT(device.LiveObjects(), IsEmpty());

    device.Forget();
    const RemoveFilesParam broken[] = {{sizeof param, withHole, 2}, {sizeof param, nullptr, 2}};
    for (const RemoveFilesParam& remove : broken) {
        EXPECT_EQ(ErrorOf(VK_RemoveRemoteFiles(login, &remove, const_cast<SizeOnlyParam*>(&out), kWait)),
                  VK_ERROR_INVALID_PARAM);
    }
    EXPECT_EQ(ErrorOf(VK_RemoveRemoteFiles(login, &param, nullptr, kWait)), VK_ERROR_INVALID_PARAM);
    EXPECT_THAT(device.Methods(), IsEmpty());
}

TEST_F(FileManagerTest, TheLargestUploadIsReadInSixtyFourBits) {
    auto caps = Sized<FileManagerCaps>();
    auto param = Sized<SystemInfoParam>();
    param.type = VK_SYSTEM_INFO_FILE_MANAGER;
    param.buffer = &caps;
    param.bufferSize = sizeof caps;
    param.waitMs = kWait;
    device.Answer("FileManager.getCaps", R"({"caps": {"MaxUploadFileSize": 5000000000}})");
    ASSERT_TRUE(VK_QuerySystemInfo(login, &param)) << VK_GetLastError();
    EXPECT_EQ(caps.maxUploadFileSize, 5'000'000'000);
    EXPECT_EQ(param.returnedSize, static_cast<int32_t>(sizeof caps));

    device.Answer("FileManager.getCaps", R"({"caps": {}})");
    ASSERT_TRUE(VK_QuerySystemInfo(login, &param));
    EXPECT_EQ(caps.maxUploadFileSize, 0);
    EXPECT_THAT(device.LiveObjects(), IsEmpty());
}

TEST_F(FileManagerTest, PushedContentsReachTheTransferOfTheirObject) {
    device.On("FileManager.downloadFile", Reply::Success());
    const VK_HANDLE transfer = Download("a.txt");
    ASSERT_NE(transfer, nullptr);
    const std::vector<SimulatedObject> objects = device.LiveObjects();
    ASSERT_EQ(objects.size(), 1U);
    const std::string chunk = "more";
    VELKOR::CFileManagerMdl& files = VELKOR::TheLibrary().files;
    EXPECT_EQ(files.OnTransferData(objects[0].id, VELKOR::AsBytes(chunk)), VK_OK);
    EXPECT_EQ(seen.data, "more");
    EXPECT_EQ(seen.transfer, transfer);
    EXPECT_EQ(files.OnTransferData(objects[0].id + 1, VELKOR::AsBytes(chunk)), VK_ERROR_FAILED);
    seen.data.clear();
    EXPECT_EQ(VELKOR::CFileManagerMdl::FileTransferNotify(&files, VELKOR::AsBytes(chunk), objects[0].id),
              VK_OK);
    EXPECT_EQ(seen.data, "more");
    EXPECT_EQ(VELKOR::CFileManagerMdl::FileTransferNotify(nullptr, VELKOR::AsBytes(chunk), objects[0].id),
              VK_ERROR_FAILED);
    EXPECT_TRUE(VK_StopDownLoadFile(transfer, nullptr));
    EXPECT_EQ(files.OnTransferData(objects[0].id, VELKOR::AsBytes(chunk)), VK_ERROR_FAILED);
}

TEST_F(FileManagerTest, ALogoutEndsTheTransfersOfItsDevice) {
    device.On("FileManager.downloadFile", Reply::Success(R"({"fileLength": 3})").WithBinary("abc"));
    const VK_HANDLE transfer = Download("a.txt");
    ASSERT_NE(transfer, nullptr);
    EXPECT_EQ(device.LiveObjects().size(), 1U);
    VK_Logout(login);
    login = nullptr;
    EXPECT_TRUE(WaitUntil([&] { return device.LiveObjects().empty(); }));
    EXPECT_EQ(ErrorOf(VK_StopDownLoadFile(transfer, nullptr)), VK_ERROR_INVALID_HANDLE);
}

}  // namespace
}  // namespace velkor_test
