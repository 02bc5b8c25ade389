/*
 * Runs the process-wide log against real files in a temporary folder. A test typically fills
 * LogOpenParams, calls OpenLog, logs through the macros or the position calls, then reads the file
 * back and counts pieces of text. Host callbacks run apart from the logging call, so tests wait
 * for their effects and guard shared results with a mutex. There is one log per process, so the
 * fixture closes it after every test; no callback may run after that.
 */
#include "foundation/Log.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/Event.h"
#include "foundation/Thread.h"
#include "foundation/log/CurrentLog.h"
#include "foundation/log/LogFile.h"
#include "support/Wait.h"

namespace VELKOR {
namespace {

namespace fs = std::filesystem;
using velkor_test::WaitUntil;

// A file that cannot be opened reads as an empty text, so a count of 0 does not prove that the
// file exists.
std::string Read(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Moves on by one character after a match, so overlapping matches count as well.
size_t Count(const std::string& text, std::string_view part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != text.npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// A folder of its own for the log, and no log open after the test.
class LogTest : public testing::Test {
protected:
    LogTest() {
        std::string pattern = (fs::temp_directory_path() / "velkor-log-XXXXXX").string();
        // mkdtemp writes the final name over the X characters in place, hence the writable buffer.
        if (mkdtemp(pattern.data())) folder_ = pattern;
    }
    ~LogTest() override {
        // Close first, so that the log no longer uses the folder when it is removed.
        CloseLog();
        std::error_code ignored;
        // The form with an error code reports a failure without throwing, which a destructor must
        // not do.
        fs::remove_all(folder_, ignored);
    }

    fs::path File(std::string_view name = "test.log") const { return folder_ / name; }

    LogOpenParams Params() const {
        LogOpenParams params;
        params.path = File();
        return params;
    }

    fs::path folder_;
};

TEST_F(LogTest, WritesEachLineWithItsHeader) {
    LogOpenParams params = Params();
    params.headerNumber = 7;
    ASSERT_EQ(OpenLog(params), kLogOpened);

    // LOG_WARN has to stay on the line directly below, with nothing in between, as the header is
    // expected to show exactly this number.
    const int line = __LINE__ + 1;
    LOG_WARN("value %d", 42);
    LOG_TRACE("not written: the host's log takes no traces");
    // The level -1 has no name, which leaves two spaces in the header. Of the path, with its mixed
    // separators, only Kind.cpp remains.
    LogPrintAt({"C:\\src\\mixed/Kind.cpp", 5, -1}, "any level up to the threshold");
    // The path ends in a separator, so no file name is left, and the pattern below has no room for
    // such a line.
    LogPrintAt({"src/folder/", 6, kLogError}, "no file name, no line");
    const std::string longName = std::string(300, 'n') + ".cpp";
    LogPrintAt({longName.c_str(), 7, kLogError}, "%s", std::string(60'000, 'm').c_str());

    std::string text = Read(File());
    // The header and the message each have a limit.
    const size_t header = text.rfind("\r\n[", text.find("nnnn")) + 2;
    const size_t message = text.find("mmm");
    EXPECT_EQ(message - header, LogOne::kMaxHeaderLength);
    // The 2 stands for the line break that follows the cut message.
    EXPECT_EQ(text.size() - message, LogOne::kMaxMessageLength + 2);
    // Drops the overlong line, leaving the short ones for the pattern.
    text.resize(header);

    const std::regex expected(
        "Begin Time:\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}\r\n"
        "\\[[-0-9T:.]{23} warn Velkor:7 \\d+:\\d+ LogTest\\.cpp:" +
        std::to_string(line) +
        "\\]value 42\r\n"
        "\\[[-0-9T:.]{23}  Velkor:7 \\d+:\\d+ Kind\\.cpp:5\\]any level up to the threshold\r\n");
    // regex_match has to cover the whole text, so a trace or any other extra line would fail here.
    EXPECT_TRUE(std::regex_match(text, expected)) << text;
}

TEST_F(LogTest, ThePairOfCallsWritesOnlyAfterAPosition) {
    ASSERT_EQ(OpenLog(Params()), kLogOpened);
    // The position belongs to the thread, and earlier lines may have left one on the test's own,
    // so a fresh thread is needed.
    std::jthread([] {
        LogPrint("no position yet on this thread");
        LogSetPosition("paired.cpp", 12, kLogInfo);
        LogPrint("%s", "positioned");
        // The position is not used up by a print and serves until it is set again.
        LogPrint("%s", "again at the same place");
    }).join();
    const std::string text = Read(File());
    EXPECT_EQ(Count(text, "no position"), 0U);
    EXPECT_EQ(Count(text, "paired.cpp:12]positioned\r\n"), 1U);
    EXPECT_EQ(Count(text, "paired.cpp:12]again"), 1U);
}

TEST_F(LogTest, RollsIntoNumberedCopiesAndStartsAgainAtOne) {
    LogOpenParams params = Params();
    params.fileSizeKB = 1;
    params.fileCount = 2;
    ASSERT_EQ(OpenLog(params), kLogOpened);

    // Each line fills a file, so each one after the first rolls the file before it is written.
    const std::string filler(1100, 'f');
    for (int i = 1; i <= 4; ++i) LOG_INFO("line %d %s", i, filler.c_str());

    const std::string first = Read(File("1_test.log"));
    EXPECT_EQ(Count(first, "line 3"), 1U) << "the third roll reuses the first copy";
    EXPECT_EQ(Count(first, "line 1"), 0U);
    EXPECT_EQ(Count(Read(File("2_test.log")), "line 2"), 1U);
    EXPECT_FALSE(fs::exists(File("3_test.log")));
    const std::string current = Read(File());
    EXPECT_TRUE(current.starts_with("Begin Time:")) << current;
    EXPECT_EQ(Count(current, "line 4"), 1U) << "a file may pass its size by one line";
}

TEST_F(LogTest, AFailedRollKeepsTheLines) {
    LogOpenParams params = Params();
    params.fileSizeKB = 1;
    ASSERT_EQ(OpenLog(params), kLogOpened);
    fs::create_directory(File("1_test.log"));  // in the way of the copy

    const std::string filler(300, 'f');
    for (int i = 0; i < 8; ++i) LOG_INFO("line %d %s", i, filler.c_str());
    const std::string current = Read(File());
    // More than 2 KB pass through a limit of 1 KB, so rolls are attempted and fail. Each line must
    // still be there once, neither lost nor written twice.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Count(current, "line " + std::to_string(i) + " "), 1U) << i;
}

TEST_F(LogTest, SizesBeyondFourGigabytesDoNotWrapToNothing) {
    LogOpenParams params = Params();
    params.fileSizeKB = 4 * 1024 * 1024;  // 4 GiB, which is 0 in 32 bits of bytes
    ASSERT_EQ(OpenLog(params), kLogOpened);
    for (int i = 0; i < 3; ++i) LOG_INFO("line %d", i);
    // A limit of 0 would have rolled the file before the second line at the latest.
    EXPECT_FALSE(fs::exists(File("1_test.log")));
    EXPECT_EQ(Count(Read(File()), "line"), 3U);
}

TEST_F(LogTest, DumpsAtMostTheFirstBytesAtTheThreadsPosition) {
    ASSERT_EQ(OpenLog(Params()), kLogOpened);
    // Gives the number of the line directly below, so these two must stay together. The dump takes
    // its position from that call.
    const int line = __LINE__ + 1;
    LOG_INFO("before the dump");
    std::vector<uint8_t> bytes(300, 0xAB);
    bytes[0] = 0x01;
    LogDumpHex(bytes);
    const std::string text = Read(File());
    // The first byte is 01, so 255 times AB makes 256 bytes dumped out of 300.
    EXPECT_EQ(Count(text, "AB "), 255U);
    EXPECT_EQ(Count(text, "LogTest.cpp:" + std::to_string(line) + "]01 AB "), 1U) << text;
}

TEST_F(LogTest, OpeningAgainStartsANewLog) {
    ASSERT_EQ(OpenLog(Params()), kLogOpened);
    LOG_INFO("one");
    ASSERT_EQ(OpenLog(Params()), kLogOpened);
    LOG_INFO("two");
    CloseLog();
    int evaluated = 0;
    // The increment shows whether the arguments are evaluated at all.
    LOG_ERROR("after closing %d", ++evaluated);
    EXPECT_EQ(evaluated, 0) << "without a log a line costs a load";
    const std::string text = Read(File());
    // Both openings used the same path, so the second added to the file and did not clear it.
    EXPECT_EQ(Count(text, "Begin Time:"), 2U);
    EXPECT_EQ(Count(text, "]one"), 1U);
    EXPECT_EQ(Count(text, "]two"), 1U);
    EXPECT_EQ(Count(text, "after closing"), 0U);
}

TEST_F(LogTest, ResolvesPathsAgainstTheProgramsFolder) {
    const fs::path base = folder_ / "bin";
    // A relative path starts at the given base and is normalised, so logs/.. vanishes, and the
    // missing folder sdk is created on the way.
    EXPECT_EQ(LogFile::Resolve("./logs/../sdk/a.log", base), base / "sdk" / "a.log");
    EXPECT_TRUE(fs::is_directory(base / "sdk"));
    EXPECT_EQ(LogFile::Resolve("plain.log", base), base / "plain.log");
    EXPECT_EQ(LogFile::Resolve(folder_ / "abs" / "b.log", base), folder_ / "abs" / "b.log");

    std::ofstream(folder_ / "file") << "in the way";
    // A regular file stands where a folder is needed, so the folder cannot be made and the
    // fallback under base is used, with its folder created.
    EXPECT_EQ(LogFile::Resolve(folder_ / "file" / "c.log", base), base / "Log" / "MyLog.log");
    EXPECT_TRUE(fs::is_directory(base / "Log"));
}

// Shared by the callback and the waiting test. Code that touches the vectors directly has to hold
// mutex, while Size and LastHas take it themselves and must not be called with it held.
struct Delivered {
    std::mutex mutex;
    std::vector<uint32_t> sequences;
    std::vector<std::string> lines;

    size_t Size() {
        std::scoped_lock lock(mutex);
        return lines.size();
    }
    bool LastHas(std::string_view text) {
        std::scoped_lock lock(mutex);
        return !lines.empty() && lines.back().find(text) != std::string::npos;
    }
};

TEST_F(LogTest, ACallbackThatFallsBehindSeesAGap) {
    Delivered delivered;
    COSEvent release(COSEvent::kManualReset);
    LogOpenParams params = Params();
    params.callback = [&](uint32_t sequence, std::string_view line) {
        // Blocks the first delivery while the loop logs on, so the lines pile up. The event is
        // reset by hand, so once set it lets all later calls through.
        release.Wait();
        std::scoped_lock lock(delivered.mutex);
        delivered.sequences.push_back(sequence);
        delivered.lines.emplace_back(line);
    };
    ASSERT_EQ(OpenLog(params), kLogOpened);

    for (int i = 0; i < 150; ++i) LOG_INFO("line %d", i);
    release.Set();
    // Wait for the backlog to drain first, or the line "last" might itself be dropped.
    ASSERT_TRUE(WaitUntil([&] { return delivered.Size() >= 100; }));
    LOG_INFO("last");
    ASSERT_TRUE(WaitUntil([&] { return delivered.LastHas("]last"); }));
    // Closed before the mutex is taken below: closing waits for a running callback, and the
    // callback needs that mutex.
    CloseLog();

    std::scoped_lock lock(delivered.mutex);
    EXPECT_LT(delivered.lines.size(), 150U);
    EXPECT_EQ(delivered.sequences.front(), 1U);
    // 150 lines and "last" make 151 numbers, although fewer than 150 lines arrived.
    EXPECT_EQ(delivered.sequences.back(), 151U) << "dropped lines use up their numbers";
    EXPECT_TRUE(std::ranges::is_sorted(delivered.sequences));
    EXPECT_TRUE(delivered.lines.front().ends_with("]line 0\r\n")) << delivered.lines.front();
    EXPECT_EQ(Count(Read(File()), "line"), 150U) << "the file has them all";
}

void WideLine(const LogPosition& position, const wchar_t* format, ...) {
    va_list arguments;
    // Starts from format, the last named parameter, which may not be a reference as position is.
    va_start(arguments, format);
    CurrentLogWPrintAtV(position, format, arguments);
    va_end(arguments);
}

TEST_F(LogTest, TheCurrentLogTakesWideLinesAndNewSettings) {
    Delivered delivered;
    LogOpenParams params = Params();
    params.callback = [&](uint32_t, std::string_view line) {
        std::scoped_lock lock(delivered.mutex);
        delivered.lines.emplace_back(line);
    };
    ASSERT_EQ(OpenLog(params), kLogOpened);

    WideLine({"wide.cpp", 3, kLogWarn}, L"wide %d", 5);
    { FunctionTrace untraced(CurrentLog(), "untraced.cpp", 8); }
    CurrentLogSetLevel(kLogTrace);
    { FunctionTrace traced(CurrentLog(), "traced.cpp", 9); }
    CurrentLogSetLevel(kLogInfo);
    CurrentLogSetMaxFileSizeKB(1);
    // Still goes into the first file but takes it past 1 KB, so the next line rolls.
    LOG_INFO("%s", std::string(1100, 'f').c_str());
    LOG_INFO("after the roll");
    CurrentLogSetOutputMode(kLogToConsole);
    LOG_INFO("on the console");
    ASSERT_TRUE(WaitUntil([&] { return delivered.LastHas("]on the console"); }));
    CloseLog();

    const std::string rolled = Read(File("1_test.log"));
    EXPECT_EQ(Count(rolled, "wide.cpp:3]wide 5\r\n"), 1U);
    EXPECT_EQ(Count(rolled, "traced.cpp:9][Enter]\r\n"), 1U) << rolled;
    EXPECT_EQ(Count(rolled, "traced.cpp:9][Leave]\r\n"), 1U);
    EXPECT_EQ(Count(rolled, "untraced"), 0U) << "traces only when the log takes them";
    const std::string current = Read(File());
    EXPECT_EQ(Count(current, "]after the roll"), 1U);
    EXPECT_EQ(Count(current, "console"), 0U);
    std::scoped_lock lock(delivered.mutex);
    // The three are the long line, the one after the roll and the one for the console, which still
    // reaches the callback though not the file.
    EXPECT_EQ(delivered.lines.size(), 3U) << "wide and trace lines go to the file only";
}

TEST_F(LogTest, ClosingWaitsForACallbackThatLogs) {
    COSEvent closing(COSEvent::kManualReset);
    std::atomic<int> calls = 0;
    LogOpenParams params = Params();
    params.callback = [&](uint32_t, std::string_view) {
        // The callback logs a line itself, which may call it again; without this return it would
        // go on feeding itself.
        if (calls++ > 0) return;
        closing.Wait();
        LOG_INFO("from the callback");
        // Logging and changing the level from inside the callback must both work while CloseLog
        // waits for it; a lock held across that wait would deadlock here.
        CurrentLogSetLevel(kLogInfo);
    };
    ASSERT_EQ(OpenLog(params), kLogOpened);
    LOG_INFO("first");
    ASSERT_TRUE(WaitUntil([&] { return calls > 0; }));

    // Releases the callback from another thread, because this one may already be waiting inside
    // CloseLog.
    std::jthread setter([&] { closing.Set(); });
    CloseLog();
    const int after = calls;
    LOG_INFO("after closing");
    EXPECT_EQ(calls, after) << "no callback after the close";
}

TEST_F(LogTest, ACallbackThatThrowsGetsTheNextLine) {
    Delivered delivered;
    LogOpenParams params = Params();
    params.callback = [&](uint32_t, std::string_view line) {
        {
            // The line is recorded before the throw, so the test can see that the failing call
            // took place.
            std::scoped_lock lock(delivered.mutex);
            delivered.lines.emplace_back(line);
        }
        throw std::runtime_error("the host's callback fails");
    };
    ASSERT_EQ(OpenLog(params), kLogOpened);
    LOG_INFO("first");
    ASSERT_TRUE(WaitUntil([&] { return delivered.LastHas("]first"); }));
    LOG_INFO("second");
    // The second line arrives only if the exception did not stop the delivery.
    EXPECT_TRUE(WaitUntil([&] { return delivered.LastHas("]second"); }));
}

TEST_F(LogTest, AJoinThatOutlastsItsPatienceIsLoggedAndGoesOnWaiting) {
    COSEvent warned;
    LogOpenParams params = Params();
    params.callback = [&](uint32_t, std::string_view line) {
        if (line.find("still waiting") != line.npos) warned.Set();
    };
    ASSERT_EQ(OpenLog(params), kLogOpened);

    COSThread thread;
    std::atomic<bool> ended = false;
    ASSERT_TRUE(thread.Start("slow", [&] {
        // The routine ends only after the warning has reached the callback. Join must therefore
        // log it and keep waiting; if it gave up after its patience, ended could still be false.
        warned.Wait();
        ended = true;
    }));
    thread.Join(1);
    EXPECT_TRUE(ended);
}

}  // namespace
}  // namespace VELKOR
