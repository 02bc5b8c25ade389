#include "foundation/legacy/Addresses.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <vector>

#include "foundation/Log.h"
#include "foundation/Text.h"
#include "foundation/legacy/Fields.h"

namespace VELKOR::legacy {
namespace {

constexpr size_t kGroupDigits = 4;
constexpr unsigned kIpv6Bits = 128;

// The maker's two prefixes are not known here; list them as "xx:xx:xx".
constexpr std::array<std::string_view, 0> kVendorMacPrefixes{};

// Nothing unless the number is all of the text.
std::optional<unsigned> WholeNumber(std::string_view text, int base) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::vector<uint8_t>> ParseGroups(std::string_view text) {
    std::vector<uint8_t> bytes;
    for (const std::string& group : SplitFields(text, ":")) {
        const auto value = WholeNumber(group, 16);
        if (!value || group.size() > kGroupDigits) return std::nullopt;
        bytes.push_back(static_cast<uint8_t>(*value >> 8));
        bytes.push_back(static_cast<uint8_t>(*value));
    }
    return bytes;
}

std::string FormatGroups(std::span<const uint8_t> bytes) {
    std::string text;
    for (size_t i = 0; i < bytes.size(); i += 2)
        text += (i ? ":" : "") + ToHex(bytes.subspan(i, 2), HexCase::kLower);
    return text;
}

Ipv6Bytes MaskOf(unsigned prefixLength) {
    Ipv6Bytes mask{};
    for (unsigned bit = 0; bit < prefixLength; ++bit) mask[bit / 8] |= 0x80 >> bit % 8;
    return mask;
}

int PrefixLengthOf(const Ipv6Bytes& mask) {
    int length = 0;
    for (uint8_t byte : mask) {
        length += std::countl_one(byte);
        if (byte != 0xFF) break;
    }
    return length;
}

}  // namespace

std::string Ipv4ToText(uint32_t address) {
    return Format("%u.%u.%u.%u", address & 0xFF, address >> 8 & 0xFF, address >> 16 & 0xFF, address >> 24);
}

uint32_t TextToIpv4(std::string_view text) {
    uint32_t address = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const auto [part, rest] = SplitAtSeparator(text, ".");
        address |= (static_cast<uint32_t>(LeadingInt(part)) & 0xFF) << shift;
        text = rest;
    }
    return address;
}

std::optional<Ipv6Network> ParseIpv6(std::string_view text) {
    Ipv6Network network;
    const auto [address, prefix] = SplitAtSeparator(text, "/");
    if (address.size() < text.size()) {
        const auto length = WholeNumber(prefix, 10);
        if (!length || *length > kIpv6Bits) return std::nullopt;
        network.mask = MaskOf(*length);
    }

    const auto [before, after] = SplitAtSeparator(address, "::");
    const auto head = ParseGroups(before);
    const auto tail = ParseGroups(after);
    if (!head || !tail) return std::nullopt;
    const size_t given = head->size() + tail->size();
    const bool shortened = before.size() < address.size();
    if (shortened ? given >= network.address.size() : given != network.address.size()) return std::nullopt;

    std::ranges::copy(*head, network.address.begin());
    std::ranges::copy_backward(*tail, network.address.end());
    return network;
}

std::string FormatIpv6(const Ipv6Network& network) {
    const std::span<const uint8_t> bytes = network.address;
    const auto isZeroGroup = [&](size_t at) { return bytes[at] == 0 && bytes[at + 1] == 0; };
    size_t runStart = 0;
    while (runStart < bytes.size() && !isZeroGroup(runStart)) runStart += 2;
    size_t runEnd = runStart;
    while (runEnd < bytes.size() && isZeroGroup(runEnd)) runEnd += 2;

    std::string text = FormatGroups(bytes.first(runStart));
    if (runEnd > runStart) text += "::" + FormatGroups(bytes.subspan(runEnd));
    if (network.mask) text += Format("/%d", PrefixLengthOf(*network.mask));
    return text;
}

std::optional<platform::MacAddress> GetAdapterMac(std::string_view address,
                                                  std::span<const platform::Adapter> adapters) {
    if (adapters.empty()) {
        LOG_ERROR("Get NIC info failed.");
        return std::nullopt;
    }
    if (adapters.size() > 1) LOG_INFO("mutil NIC client");
    for (const platform::Adapter& adapter : adapters) {
        if (std::ranges::count(adapter.ipv4Addresses, address)) return adapter.mac;
    }
    return adapters.front().mac;
}

std::optional<uint16_t> FindFreeUdpPort(const std::string& localAddress, uint16_t first, uint16_t last) {
    // Binding port 0 always works, and means any port.
    for (uint32_t port = std::max<uint32_t>(first, 1); port <= last; ++port) {
        if (platform::CanBindUdp(localAddress, static_cast<uint16_t>(port)))
            return static_cast<uint16_t>(port);
    }
    LOG_INFO("No available udp port from %u to %u", first, last);
    return std::nullopt;
}

bool HasVendorMacPrefix(std::string_view mac, char mark) {
    return mark == '_' || std::ranges::any_of(kVendorMacPrefixes, [&](std::string_view prefix) {
               return StartsWithIgnoreCase(mac, prefix);
           });
}

}  // namespace VELKOR::legacy
