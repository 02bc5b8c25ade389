#include "platform/Adapters.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netpacket/packet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string_view>

namespace platform {
namespace {

// Null unless the entry's address is of that family.
template <class Address>
const Address* AddressOf(const ifaddrs& entry, int family) {
    const bool matches = entry.ifa_addr && entry.ifa_addr->sa_family == family;
    return matches ? reinterpret_cast<const Address*>(entry.ifa_addr) : nullptr;
}

}  // namespace

std::vector<Adapter> ListAdapters() {
    ifaddrs* first = nullptr;
    if (getifaddrs(&first) != 0) return {};
    const std::unique_ptr<ifaddrs, void (*)(ifaddrs*)> owner(first, freeifaddrs);

    std::vector<Adapter> adapters;
    for (const ifaddrs* entry = first; entry; entry = entry->ifa_next) {
        const auto* link = AddressOf<sockaddr_ll>(*entry, AF_PACKET);
        if (!link || link->sll_halen != sizeof(MacAddress) || (entry->ifa_flags & IFF_LOOPBACK)) continue;
        adapters.push_back({entry->ifa_name});
        std::copy_n(link->sll_addr, sizeof(MacAddress), adapters.back().mac.begin());
    }
    for (const ifaddrs* entry = first; entry; entry = entry->ifa_next) {
        const std::string_view label = entry->ifa_name;  // "eth0:1" is a further address of "eth0"
        const auto adapter = std::ranges::find(adapters, label.substr(0, label.find(':')), &Adapter::name);
        const auto* ipv4 = AddressOf<sockaddr_in>(*entry, AF_INET);
        char text[INET_ADDRSTRLEN];
        if (ipv4 && adapter != adapters.end() && inet_ntop(AF_INET, &ipv4->sin_addr, text, sizeof text)) {
            adapter->ipv4Addresses.emplace_back(text);
        }
    }
    return adapters;
}

bool CanBindUdp(const std::string& address, uint16_t port) {
    sockaddr_in local{.sin_family = AF_INET, .sin_port = htons(port)};
    if (inet_pton(AF_INET, address.c_str(), &local.sin_addr) != 1) return false;
    const int trial = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (trial < 0) return false;
    const bool bound = bind(trial, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0;
    close(trial);
    return bound;
}

}  // namespace platform
