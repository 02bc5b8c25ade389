#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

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
    // Every address of a host name, once each, in the order that the system prefers them; empty when it has
    // none. Blocks for as long as the resolver takes.
    static std::vector<SocketAddress> AllFromName(const std::string& name, uint16_t port);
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

// What a host name stands for: its addresses in the order of preference, their ports unread.
using NameLookup = std::function<std::vector<SocketAddress>(const std::string& name)>;

// Answers host names in place of the system's resolver, on every thread, until it is replaced; an empty
// function gives them back to the system. It lets a test name a device whatever the machine's hosts file
// says. The library asks it only about texts that are no address literal.
void SetNameLookup(NameLookup replacement);

}  // namespace platform
