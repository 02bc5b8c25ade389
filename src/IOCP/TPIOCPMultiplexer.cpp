#include "IOCP/TPIOCPMultiplexer.h"

#include <array>

#include "foundation/Log.h"

namespace NET_TOOL {

TPIOCPMultiplexer::TPIOCPMultiplexer() {
    if (!IsUsable()) LOG_ERROR("Create completion port failed, err:%d", port_.OpenError());
}

std::shared_ptr<CPerHandleData> TPIOCPMultiplexer::AddSocket(std::shared_ptr<platform::Socket> socket,
                                                             std::weak_ptr<IOCPListener> listener,
                                                             size_t receiveSize) {
    auto key = port_.Associate(std::move(socket), std::move(listener), receiveSize);
    if (!key) LOG_ERROR("Invalid completion port, err:%d", platform::Socket::LastError());
    return key;
}

void TPIOCPMultiplexer::Run() {
    std::array<uint8_t, kReceiveBufferSize>
        buffer;  // not cleared: its pages cost nothing until data needs them
    while (port_.ServeNext(buffer)) {
    }
}

void TPIOCPMultiplexer::Close() {
    resolver_.Stop();
    port_.Close();
}

}  // namespace NET_TOOL
