#include "IOCP/IPAddress.h"

#include <netinet/in.h>

#include <gmock/gmock.h>

#include "support/Names.h"

namespace velkor_test {
namespace {

using NET_TOOL::IPAddress;

struct Parsed {
    const char* text;
    int family;
    const char* host;
    int length;
    int64_t scope;
};

const std::string kLongText = "fe80::1%" + std::string(55, '0') + "1234567";

// Whatever this machine's hosts file says.
const NameAnswers::Table kNames = {{"devicename", {"127.0.0.1", "::1"}},
                                   {"ipv6first", {"fe80::1%3", "127.0.0.1"}}};

class IPAddressParse : public testing::TestWithParam<Parsed> {
protected:
    NameAnswers names_{kNames};
};

INSTANTIATE_TEST_SUITE_P(Texts, IPAddressParse,
                         testing::Values(Parsed{"", AF_INET, "0.0.0.0", 16, 0},
                                         Parsed{"192.168.1.10", AF_INET, "192.168.1.10", 16, 0},
                                         Parsed{"255.255.255.255", AF_INET, "255.255.255.255", 16, 0},
                                         Parsed{"::1", AF_INET6, "::1", 28, 0},
                                         Parsed{"fe80::1%3", AF_INET6, "fe80::1", 28, 3},
                                         Parsed{"devicename", AF_INET, "127.0.0.1", 16, 0},
                                         Parsed{"ipv6first", AF_INET6, "fe80::1", 28, 3},
                                         // Read whole: its first 63 characters would name zone 0.
                                         Parsed{kLongText.c_str(), AF_INET6, "fe80::1", 28, 1234567}));

TEST_P(IPAddressParse, GivesTheFamilyHostPortAndScopeOfTheText) {
    const Parsed& expected = GetParam();
    IPAddress address;
    ASSERT_TRUE(IPAddress::tryParse(expected.text, 8000, address));
    EXPECT_EQ(address.GetFamily(), expected.family);
    EXPECT_EQ(address.GetHostText(), expected.host);
    EXPECT_EQ(address.GetPort(), 8000);
    EXPECT_EQ(address.GetLength(), expected.length);
    EXPECT_EQ(address.GetScopeId(), expected.scope);

    // What a socket of that family binds to: the any-address, with the same port and zone.
    const IPAddress any(address.GetAnySockAddr());
    EXPECT_EQ(any.GetFamily(), expected.family);
    EXPECT_EQ(any.GetHostText(), expected.family == AF_INET ? "0.0.0.0" : "::");
    EXPECT_EQ(any.GetPort(), 8000);
    EXPECT_EQ(any.GetScopeId(), expected.scope);
    EXPECT_EQ(IPAddress(address.GetSockAddrWithPort(9)).GetPort(), 9);
}

TEST(IPAddress, AFailedParseLeavesTheAddressAsItWas) {
    IPAddress address;
    ASSERT_TRUE(IPAddress::tryParse("10.0.0.1", 80, address));
    for (const auto& [text, port] : std::vector<std::pair<std::string, int>>{
             {"10.0.0.2", 70000}, {"10.0.0.2", -1}, {std::string("10.0.0.2\0.example", 17), 80}}) {
        EXPECT_FALSE(IPAddress::tryParse(text, port, address));
        EXPECT_EQ(address.GetHostText(), "10.0.0.1");
        EXPECT_EQ(address.GetPort(), 80);
    }
}

TEST(IPAddress, ANameGivesEachOfItsAddressesOnceInItsOrder) {
    NameAnswers names({{"devicename", {"::1", "127.0.0.1", "::1"}}, {"ipv6first", kNames.at("ipv6first")}});
    const auto hosts = [](std::string_view text) {
        std::vector<std::pair<std::string, int>> found;
        for (const IPAddress& address : IPAddress::ResolveAll(text, 8000))
            found.emplace_back(address.GetHostText(), address.GetPort());
        return found;
    };
    using Found = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(hosts("devicename"), (Found{{"::1", 8000}, {"127.0.0.1", 8000}}));
    EXPECT_EQ(hosts("ipv6first"), (Found{{"fe80::1", 8000}, {"127.0.0.1", 8000}}));
    EXPECT_EQ(hosts("10.0.0.1"), (Found{{"10.0.0.1", 8000}}));
    EXPECT_EQ(hosts("unknown"), Found{});
    IPAddress address;
    EXPECT_FALSE(IPAddress::tryParse("unknown", 8000, address));
    EXPECT_TRUE(address.IsEmpty());
}

TEST(IPAddress, AnEmptyAddressAnswersItsEmptyValues) {
    const IPAddress empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.GetFamily(), -1);
    EXPECT_EQ(empty.GetLength(), -1);
    EXPECT_EQ(empty.GetScopeId(), -1);
    EXPECT_EQ(empty.GetHostText(), "");
}

TEST(IPAddress, TellsIPv6TextsAndStripsZones) {
    EXPECT_TRUE(NET_TOOL::IsIPv6Text("::1"));
    EXPECT_FALSE(NET_TOOL::IsIPv6Text("127.0.0.1"));
    EXPECT_EQ(NET_TOOL::StripScopeSuffix("fe80::1%12"), "fe80::1");
    EXPECT_EQ(NET_TOOL::StripScopeSuffix("192.168.1.10"), "192.168.1.10");
}

}  // namespace
}  // namespace velkor_test
