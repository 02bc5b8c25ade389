#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// The system's numbers for the two address families.
extern const int kFamilyIPv4;
extern const int kFamilyIPv6;

// An IPv4 or IPv6 address with a port, as the system's socket calls take it. Ports are in host byte order.
class SocketAddress {
public:
    static constexpr size_t kCapacity = 28;

    // An IPv4 literal, or an IPv6 literal with an optional zone. Never blocks.
    static std::optional<SocketAddress> FromLiteral(const std::string& text, uint16_t port);
    // The first address of a host name. Blocks for as long as the resolver takes.
    static std::optional<SocketAddress> FromName(const std::string& name, uint16_t port);
    static SocketAddress Any(int family, uint16_t port);

    bool Empty() const { return Length() == 0; }
    int Family() const;
    uint16_t Port() const;
    uint32_t ScopeId() const;
    bool IsAny() const;
    // Numeric, without the port. Empty for an empty address.
    std::string HostText() const;
    // Ignores ports and zones; an IPv4 address equals its IPv4-mapped IPv6 form.
    bool SameHost(const SocketAddress& other) const;

    SocketAddress WithPort(uint16_t port) const;
    // The any-address with this family, port and zone.
    SocketAddress WithAnyHost() const;

    // The system's own structure.
    const void* Native() const { return storage_; }
    void* Native() { return storage_; }
    size_t Length() const;

private:
    alignas(uint32_t) std::byte storage_[kCapacity] = {};
};

}  // namespace platform
