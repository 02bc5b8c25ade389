#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/SocketAddress.h"

namespace NET_TOOL {

// An IPv4 or IPv6 address with a port, or nothing. Ports are in host byte order throughout the engine.
class IPAddress {
public:
    IPAddress() = default;
    explicit IPAddress(const platform::SocketAddress& address) : address_(address) {}

    // Reads an IPv4 literal, an IPv6 literal or a host name, which blocks while it is resolved; of a name's
    // addresses the first. An empty text is the IPv4 any-address. A failure is logged and leaves `address` as
    // it was.
    static bool tryParse(std::string_view text, int port, IPAddress& address);
    // The same with every address of a host name, in the order of preference; a literal gives one. Empty,
    // and logged, on failure.
    static std::vector<IPAddress> ResolveAll(std::string_view text, int port);
    // The same without host names: never blocks and logs nothing.
    static bool tryParseLiteral(std::string_view text, int port, IPAddress& address);

    void Reset() { address_ = {}; }
    bool IsEmpty() const { return address_.Empty(); }

    // These three answer -1 for an empty address.
    int GetFamily() const { return IsEmpty() ? -1 : address_.Family(); }
    int GetLength() const { return IsEmpty() ? -1 : static_cast<int>(address_.Length()); }
    int64_t GetScopeId() const { return IsEmpty() ? -1 : int64_t{address_.ScopeId()}; }

    uint16_t GetPort() const { return address_.Port(); }
    // Numeric, without port and zone.
    std::string GetHostText() const;
    // Ignores ports and zones; an IPv4 address equals its IPv4-mapped IPv6 form.
    bool SameHost(const IPAddress& other) const { return address_.SameHost(other.address_); }

    const platform::SocketAddress& GetSockAddr() const { return address_; }
    platform::SocketAddress GetAnySockAddr() const { return address_.WithAnyHost(); }
    platform::SocketAddress GetSockAddrWithPort(uint16_t port) const { return address_.WithPort(port); }

private:
    platform::SocketAddress address_;
};

// Whether the text is, or resolves to, an IPv6 address.
bool IsIPv6Text(std::string_view text);

// The text before the zone of an IPv6 address.
constexpr std::string_view StripScopeSuffix(std::string_view text) { return text.substr(0, text.find('%')); }

}  // namespace NET_TOOL
