#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <velkor/velkor.h>

#include "support/Wait.h"

namespace {

namespace fs = std::filesystem;

TEST(Library, ReportsItsVersion) { EXPECT_EQ(VK_GetSDKVersion(), 0x3040000U); }

// A folder of its own for the log of one test, removed afterwards.
class LogOpenTest : public testing::Test {
protected:
    LogOpenTest() { fs::create_directories(folder); }
    ~LogOpenTest() override {
        VK_LogClose();
        fs::remove_all(folder);
    }

    static LogInfoParam LogAt(const std::string& path) {
        LogInfoParam param{};
        param.dwSize = sizeof param;
        param.setPath = VK_TRUE;
        std::snprintf(param.path, sizeof param.path, "%s", path.c_str());
        return param;
    }

    static std::string ContentsOf(const fs::path& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    const fs::path folder = fs::temp_directory_path() / ("velkor-log-" + std::to_string(getpid()));
};

TEST_F(LogOpenTest, RefusesBadSettingsWithoutTouchingTheLastErrorAndSaysWhyInTheOpenLog) {
    const fs::path file = folder / "library.log";
    const LogInfoParam good = LogAt(file.string());
    ASSERT_TRUE(VK_LogOpen(&good));

    struct Case {
        const char* message;
        std::function<void(LogInfoParam&)> spoil;
    };
    const std::vector<Case> cases = {
        {"Invalid params!", [](LogInfoParam& param) { param.dwSize = 0; }},
        {"Basic log info is null!", [](LogInfoParam& param) { param.dwSize = sizeof param - 1; }},
        {"Log path is null!", [](LogInfoParam& param) { param.path[0] = '\0'; }},
        // The count is looked at before the size.
        {"Log file number is 0!",
         [](LogInfoParam& param) {
             param.setFileCount = param.setFileSize = VK_TRUE;
             param.fileCount = param.fileSizeKB = 0;
         }},
        {"Log file size is 0!",
         [](LogInfoParam& param) {
             param.setFileSize = VK_TRUE;
             param.fileSizeKB = 0;
         }},
        {"Log print strategy error!",
         [](LogInfoParam& param) {
             param.setPrintStrategy = VK_TRUE;
             param.printStrategy = 2;
         }},
    };
    VK_Logout(nullptr);  // VK_ERROR_INVALID_HANDLE
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        LogInfoParam bad = good;
        c.spoil(bad);
        EXPECT_FALSE(VK_LogOpen(&bad));
        EXPECT_EQ(VK_GetLastError(), VK_ERROR_INVALID_HANDLE);
        EXPECT_TRUE(
            velkor_test::WaitUntil([&] { return ContentsOf(file).find(c.message) != std::string::npos; }));
    }
    EXPECT_FALSE(VK_LogOpen(nullptr));
}

TEST_F(LogOpenTest, TakesNoMoreOfAnUnendedPathThanItsField) {
    LogInfoParam param = LogAt("");
    const std::string prefix = (folder / "").string();
    const std::string path = prefix + std::string(sizeof param.path - 1 - prefix.size(), 'x');
    path.copy(param.path, path.size());
    param.path[sizeof param.path - 1] = 'y';
    ASSERT_TRUE(VK_LogOpen(&param));

    const LogInfoParam refused{};
    EXPECT_FALSE(VK_LogOpen(&refused));  // a line for the log
    EXPECT_TRUE(velkor_test::WaitUntil([&] { return fs::exists(path); }));
    EXPECT_FALSE(fs::exists(path + "y"));
}

}  // namespace
