#pragma once

#include <memory>

#include "IOCP/NameResolver.h"
#include "platform/CompletionPort.h"

namespace NET_TOOL {

// The completion key of one socket, on which its receives and sends are posted.
using CPerHandleData = platform::Channel;
using IOCPListener = platform::CompletionListener;

// What the workers and the clients of one run of the engine share. A client may outlive that run; all that it
// asks of a closed multiplexer fails.
class TPIOCPMultiplexer {
public:
    // Of each worker, and so the most that one receive brings. The largest datagram fits.
    static constexpr size_t kReceiveBufferSize = 0x10000;

    TPIOCPMultiplexer();

    bool IsUsable() const { return port_.OpenError() == 0; }

    // Null on failure. The association ends when the key is closed.
    std::shared_ptr<CPerHandleData> AddSocket(std::shared_ptr<platform::Socket> socket,
                                              std::weak_ptr<IOCPListener> listener, size_t receiveSize);

    NameResolver& Resolver() { return resolver_; }

    // The loop of a worker. Each PostQuit ends one.
    void Run();
    void PostQuit() { port_.PostQuit(); }

    // Closes the port and every socket still on it, once the workers have ended.
    void Close();

private:
    platform::CompletionPort port_;
    NameResolver resolver_;
};

}  // namespace NET_TOOL
