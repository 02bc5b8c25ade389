// Address texts, and two probes of the host's network.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/Adapters.h"

namespace VELKOR::legacy {

// The first number of the text is the least significant byte.
std::string Ipv4ToText(uint32_t address);
uint32_t TextToIpv4(std::string_view text);

using Ipv6Bytes = std::array<uint8_t, 16>;

struct Ipv6Network {
    Ipv6Bytes address{};
    std::optional<Ipv6Bytes> mask;
};

// Reads "fe80::1" or "fe80::1/64".
std::optional<Ipv6Network> ParseIpv6(std::string_view text);
// Writes "fe80::0001/64": groups keep their four digits, and the first run of zero groups is the one
// shortened.
std::string FormatIpv6(const Ipv6Network& network);

// Of the adapter that holds the dotted IPv4 address, or else of the first.
std::optional<platform::MacAddress> GetAdapterMac(
    std::string_view address, std::span<const platform::Adapter> adapters = platform::ListAdapters());

// The first port of the range that no socket holds, on that dotted IPv4 address or on all. Someone else may
// take it before the caller does.
std::optional<uint16_t> FindFreeUdpPort(const std::string& localAddress, uint16_t first, uint16_t last);

// True for a "xx:xx:xx:..." text with one of the maker's prefixes, and whenever `mark` is "_".
bool HasVendorMacPrefix(std::string_view mac, char mark);

}  // namespace VELKOR::legacy
