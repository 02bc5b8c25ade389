#include "IOCP/TPMessageClient.h"

namespace NET_TOOL {

bool TPMessageClient::AllocStreamBuffer(size_t capacity) {
    return capacity > 0 && stream_.Capacity() == 0 && stream_.Resize(capacity);
}

// One receive may bring more than the stream has room for; delivering what is there makes the room.
bool TPMessageClient::OnData(Bytes data) {
    for (data = data.subspan(stream_.Append(data)); !data.empty();
         data = data.subspan(stream_.Append(data))) {
        OnProcess();
        if (!IsReceiving()) break;
        if (stream_.Unread().size() == stream_.Capacity()) {
            OnOverflow(stream_, data.size());
            stream_.Clear();
            return false;
        }
    }
    return true;
}

void TPMessageClient::OnProcess() {
    while (IsReceiving()) {
        const Bytes message = NextMessage(stream_);
        if (message.empty()) return;
        // The messages behind one that fails must not wait for more data.
        VELKOR::RunGuarded("the delivery of a message", [&] { OnMessage(message); });
    }
}

}  // namespace NET_TOOL
