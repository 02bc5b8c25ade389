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
    if (tryParseLiteral(text, port, address)) return true;
    const std::string name(text);
    if (std::in_range<uint16_t>(port)) {
        if (const auto resolved = SocketAddress::FromName(name, static_cast<uint16_t>(port))) {
            address = IPAddress(*resolved);
            return true;
        }
    }
    LOG_ERROR("ipaddress is tryParse failed, ip:%s,port%d", name.c_str(), port);
    return false;
}

std::string IPAddress::GetHostText() const { return std::string(StripScopeSuffix(address_.HostText())); }

bool IsIPv6Text(std::string_view text) {
    IPAddress address;
    return IPAddress::tryParse(text, 0, address) && address.GetFamily() == platform::kFamilyIPv6;
}

}  // namespace NET_TOOL
