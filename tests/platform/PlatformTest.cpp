#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "foundation/Log.h"
#include "platform/Adapters.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/Library.h"
#include "platform/Process.h"
#include "platform/Random.h"
#include "support/Locale.h"

namespace platform {
namespace {

TEST(Clock, TestsMayAdvanceTheTickCount) {
    const uint32_t before = TickCount();
    AdvanceTickCount(60'000);
    EXPECT_GE(TickCount() - before, 60'000U) << "compared by the unsigned difference";
}

TEST(Clock, LocalFieldsRoundTripAndCarryOver) {
    const CalendarTime time{2022, 7, 13, 8, 9, 10};
    const int64_t seconds = FromLocalTime(time, DaylightSaving::kByTheDate);
    ASSERT_NE(seconds, -1);
    EXPECT_EQ(ToLocalTime(seconds), time);
    EXPECT_EQ(FromUtcTime({2021, 2, 29}), FromUtcTime({2021, 3, 1}));
    EXPECT_EQ(FromUtcTime({1970, 1, 1, 0, 0, 1}), 1);
    EXPECT_EQ(ToUtcTime(86'400 + 61), (CalendarTime{1970, 1, 2, 0, 1, 1}));
}

TEST(Library, LoadsByNameAndBindsEntryPoints) {
    std::string reason;
    EXPECT_FALSE(Library::Load("libvelkor-absent.so", &reason));
    EXPECT_NE(reason.find("libvelkor-absent.so"), std::string::npos) << reason;
    EXPECT_FALSE(Library::Load("", &reason)) << "not the host program itself";

    Library math = Library::Load("libm.so.6");
    ASSERT_TRUE(math);
    double (*cosine)(double) = nullptr;
    ASSERT_TRUE(math.Bind("cos", cosine));
    EXPECT_EQ(cosine(0.0), 1.0);
    EXPECT_EQ(math.GetSymbol("no_such_function"), nullptr);
    math.Free();
    EXPECT_EQ(math.GetSymbol("cos"), nullptr);
}

TEST(Process, KnowsItsProgramAndItself) {
    EXPECT_EQ(ExecutableDirectory(), std::filesystem::canonical("/proc/self/exe").parent_path());
    EXPECT_EQ(OwnDirectory(), ExecutableDirectory()) << "the tests link the library in";
    EXPECT_GE(ProcessorCount(), 1);
    EXPECT_NE(ThreadId(), 0U);
}

TEST(Process, DebugOutputIsSilentUnlessAskedFor) {
    unsetenv("VELKOR_DEBUG");
    testing::internal::CaptureStderr();
    VELKOR::DebugPrint("quiet\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    setenv("VELKOR_DEBUG", "1", 1);
    testing::internal::CaptureStderr();
    VELKOR::DebugPrint("%s", std::string(2000, 'd').c_str());
    const std::string text = testing::internal::GetCapturedStderr();
    unsetenv("VELKOR_DEBUG");
    // "2026-12-29 04:45:59.123(4711) " and then the message, cut.
    EXPECT_EQ(text.size(), text.find(") ") + 2 + 1023) << text.substr(0, 40);
    EXPECT_EQ(text[4], '-');
}

TEST(CodePage, CAndPosixCountAsUtf8) {
    const velkor_test::ScopedLocale classic("C", LC_CTYPE);
    EXPECT_TRUE(HostCodePageIsUtf8());
    char out[8] = {};
    EXPECT_EQ(Recode(Recoding::kUtf8ToHost, "\xC3\xA9", out), 2U);
}

TEST(Adapters, TriesABindOnlyForAnAddress) {
    EXPECT_TRUE(CanBindUdp("127.0.0.1", 0));
    EXPECT_FALSE(CanBindUdp("localhost", 0)) << "names are not looked up";

    // A port that another socket holds.
    const int holder = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(holder, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(getsockname(holder, reinterpret_cast<sockaddr*>(&address), &length), 0);
    EXPECT_FALSE(CanBindUdp("127.0.0.1", ntohs(address.sin_port)));
    close(holder);
    for (const Adapter& adapter : ListAdapters()) EXPECT_NE(adapter.name, "lo");
}

TEST(Random, FillsTheWholeBuffer) {
    std::array<uint8_t, 4096> bytes{};
    ASSERT_TRUE(RandomBytes(bytes));
    EXPECT_GT(std::ranges::count_if(bytes, [](uint8_t byte) { return byte != 0; }), 3900);
}

}  // namespace
}  // namespace platform
