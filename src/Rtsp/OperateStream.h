// The operation of one live stream: it owns the RTSP session that plays the stream's URL and hands each
// media packet to the callback of its descriptor.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "Rtsp/RtspClient.h"
#include "Rtsp/RtspData.h"
#include "core/Operate.h"
#include "foundation/Gate.h"

namespace VELKOR {

class CDevice;
class COperateStream;

// One packet as the stream's callback gets it: the RTP or RTCP packet without its interleave header.
struct StreamMediaRecord {
    const uint8_t* data = nullptr;
    int32_t length = 0;
    int32_t reserved[9] = {};
};

enum StreamKind : int { kStreamPlayback = 0, kStreamDownload = 1, kStreamLive = 2 };

struct StreamDescriptor {
    // Runs on the connection's network thread; the record lives for the call.
    using MediaCallback = int (*)(COperateStream& stream, const StreamMediaRecord& record, size_t recordSize,
                                  const int* kind, void* user);

    MediaCallback callback = nullptr;
    void* user = nullptr;
    std::string url;
    std::string userName;
    std::string password;
    int kind = kStreamLive;
    uint32_t requestId = 0;
    std::string restartPath;  // below the device's address, for a restart
    int32_t hostValues[2] = {};
};

// Owned through std::shared_ptr. Thread-safe.
class COperateStream final : public COperate,
                             public CRtspData,
                             public std::enable_shared_from_this<COperateStream> {
public:
    COperateStream(CDevice& device, NET_TOOL::TPNetworkManager& network, StreamDescriptor descriptor);
    ~COperateStream() override;

    // VK_ERROR_INVALID_PARAM without a URL, -1 when the session does not start, else 1.
    int Start(const std::string& url, float speed);
    // Once this returns the callback is not running on another thread, and is not called again.
    void Close() override;
    // Only streams of the kinds that can restart do: a live stream answers -1.
    int Restart(int mode, const StreamDescriptor* descriptor);
    int OnData(const StreamMediaRecord& record, size_t recordSize);
    // 1 without a session, else what the session's keep-alive answers.
    int KeepAliveStream();
    void KeepAlive() override { KeepAliveStream(); }

    int OnRtspData(const uint8_t* packet, size_t length) override;

    CDevice& Device() const { return device_; }
    const StreamDescriptor& Descriptor() const { return descriptor_; }

private:
    CDevice& device_;  // outlives its streams: its logout closes them
    NET_TOOL::TPNetworkManager& network_;
    StreamDescriptor descriptor_;
    Gate gate_;  // admits the deliveries until Close

    std::mutex mutex_;  // guards session_ and closed_
    std::unique_ptr<CRtspClientSession> session_;
    bool closed_ = false;  // a session that starts from now on is stopped at once
};

}  // namespace VELKOR
