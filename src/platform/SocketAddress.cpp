#include "platform/SocketAddress.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

namespace platform {

const int kFamilyIPv4 = AF_INET;
const int kFamilyIPv6 = AF_INET6;

namespace {

static_assert(sizeof(sockaddr_in6) == SocketAddress::kCapacity);

template <typename Native>
Native Load(const SocketAddress& address) {
    Native native;
    std::memcpy(&native, address.Native(), sizeof native);
    return native;
}

template <typename Native>
SocketAddress Store(const Native& native) {
    SocketAddress address;
    std::memcpy(address.Native(), &native, sizeof native);
    return address;
}

// IPv4 in its mapped form, so that both families compare alike.
in6_addr HostAsIPv6(const SocketAddress& address) {
    if (address.Family() == AF_INET6) return Load<sockaddr_in6>(address).sin6_addr;
    const in_addr host = Load<sockaddr_in>(address).sin_addr;
    in6_addr mapped{};
    mapped.s6_addr[10] = mapped.s6_addr[11] = 0xFF;
    std::memcpy(&mapped.s6_addr[12], &host, sizeof host);
    return mapped;
}

// The system's answers, each address once: it gives one for each kind of socket.
std::vector<SocketAddress> LookUp(const std::string& text, int flags) {
    std::vector<SocketAddress> addresses;
    if (text.find('\0') != std::string::npos) return addresses;
    const addrinfo hints{.ai_flags = flags};
    addrinfo* found = nullptr;
    if (getaddrinfo(text.c_str(), nullptr, &hints, &found) != 0) return addresses;
    for (const addrinfo* entry = found; entry; entry = entry->ai_next) {
        SocketAddress address;
        std::memcpy(address.Native(), entry->ai_addr,
                    std::min<size_t>(entry->ai_addrlen, SocketAddress::kCapacity));
        addresses.push_back(address);
    }
    freeaddrinfo(found);
    return addresses;
}

std::mutex lookupMutex;  // guards lookup
std::shared_ptr<const NameLookup> lookup;

std::shared_ptr<const NameLookup> CurrentLookup() {
    std::scoped_lock lock(lookupMutex);
    return lookup;
}

}  // namespace

std::optional<SocketAddress> SocketAddress::FromLiteral(const std::string& text, uint16_t port) {
    const auto found = LookUp(text, AI_NUMERICHOST);
    if (found.empty() || found.front().Empty()) return std::nullopt;
    return found.front().WithPort(port);
}

std::vector<SocketAddress> SocketAddress::AllFromName(const std::string& name, uint16_t port) {
    if (name.find('\0') != std::string::npos) return {};
    const auto replaced = CurrentLookup();
    std::vector<SocketAddress> addresses;
    for (const SocketAddress& address : replaced ? (*replaced)(name) : LookUp(name, 0)) {
        const bool seen = std::ranges::any_of(addresses, [&](const SocketAddress& earlier) {
            return earlier.Family() == address.Family() && earlier.SameHost(address) &&
                   earlier.ScopeId() == address.ScopeId();
        });
        if (!address.Empty() && !seen) addresses.push_back(address.WithPort(port));
    }
    return addresses;
}

void SetNameLookup(NameLookup replacement) {
    auto shared = replacement ? std::make_shared<const NameLookup>(std::move(replacement)) : nullptr;
    std::scoped_lock lock(lookupMutex);
    lookup.swap(shared);
}

SocketAddress SocketAddress::Any(int family, uint16_t port) {
    return Store(sockaddr{.sa_family = static_cast<sa_family_t>(family)}).WithPort(port);
}

int SocketAddress::Family() const { return Load<sockaddr>(*this).sa_family; }

size_t SocketAddress::Length() const {
    switch (Family()) {
        case AF_INET: return sizeof(sockaddr_in);
        case AF_INET6: return sizeof(sockaddr_in6);
        default: return 0;
    }
}

// Both families keep the port in one place.
static_assert(offsetof(sockaddr_in, sin_port) == offsetof(sockaddr_in6, sin6_port));

uint16_t SocketAddress::Port() const { return ntohs(Load<sockaddr_in6>(*this).sin6_port); }

SocketAddress SocketAddress::WithPort(uint16_t port) const {
    auto native = Load<sockaddr_in6>(*this);
    native.sin6_port = htons(port);
    return Store(native);
}

uint32_t SocketAddress::ScopeId() const {
    return Family() == AF_INET6 ? Load<sockaddr_in6>(*this).sin6_scope_id : 0;
}

SocketAddress SocketAddress::WithAnyHost() const {
    if (Family() != AF_INET6) return Any(Family(), Port());
    auto native = Load<sockaddr_in6>(*this);
    native.sin6_addr = in6addr_any;
    return Store(native);
}

bool SocketAddress::IsAny() const { return SameHost(WithAnyHost()); }

bool SocketAddress::SameHost(const SocketAddress& other) const {
    if (Empty() || other.Empty()) return false;
    return std::ranges::equal(HostAsIPv6(*this).s6_addr, HostAsIPv6(other).s6_addr);
}

std::string SocketAddress::HostText() const {
    char text[NI_MAXHOST];
    const int error = getnameinfo(static_cast<const sockaddr*>(Native()), static_cast<socklen_t>(Length()),
                                  text, sizeof text, nullptr, 0, NI_NUMERICHOST);
    return error == 0 ? text : "";
}

}  // namespace platform
