// The host's network interfaces.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

using MacAddress = std::array<uint8_t, 6>;

struct Adapter {
    std::string name;
    MacAddress mac{};
    std::vector<std::string> ipv4Addresses;  // dotted
};

// Those that have a hardware address, in the system's order. Empty when the system does not say.
std::vector<Adapter> ListAdapters();

// True when a UDP socket could be bound to the dotted IPv4 address and port just now.
bool CanBindUdp(const std::string& address, uint16_t port);

}  // namespace platform
