#include "IOCP/IPAddress.h"

#include <utility>

#include "foundation/Log.h"

namespace NET_TOOL {

using platform::SocketAddress;

bool IPAddress::tryParseLiteral(std::string_view text, int port, IPAddress& address) {
    if (!std::in_range<uint16_t>(port)) return false;
    const auto parsed = text.empty()
                            ? SocketAddress::Any(platform::kFamilyIPv4, static_cast<uint16_t>(port))
                            : SocketAddress::FromLiteral(std::string(text), static_cast<uint16_t>(port));
    if (parsed) address = IPAddress(*parsed);
    return parsed.has_value();
}

bool IPAddress::tryParse(std::string_view text, int port, IPAddress& address) {
    const std::vector<IPAddress> all = ResolveAll(text, port);
    if (all.empty()) return false;
    address = all.front();
    return true;
}

std::vector<IPAddress> IPAddress::ResolveAll(std::string_view text, int port) {
    std::vector<IPAddress> all;
    if (IPAddress literal; tryParseLiteral(text, port, literal)) {
        all.push_back(literal);
        return all;
    }
    const std::string name(text);
    if (std::in_range<uint16_t>(port)) {
        for (const SocketAddress& resolved : SocketAddress::AllFromName(name, static_cast<uint16_t>(port))) {
            all.emplace_back(resolved);
        }
    }
    if (all.empty()) LOG_ERROR("ipaddress is tryParse failed, ip:%s,port%d", name.c_str(), port);
    return all;
}

std::string IPAddress::GetHostText() const { return std::string(StripScopeSuffix(address_.HostText())); }

bool IsIPv6Text(std::string_view text) {
    IPAddress address;
    return IPAddress::tryParse(text, 0, address) && address.GetFamily() == platform::kFamilyIPv6;
}

}  // namespace NET_TOOL
