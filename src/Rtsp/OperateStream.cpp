#include "Rtsp/OperateStream.h"

#include <velkor/errors.h>

#include "core/Device.h"
#include "foundation/Log.h"
#include "foundation/Text.h"

namespace VELKOR {
namespace {

constexpr size_t kMaxUrlLength = 255;

}  // namespace

COperateStream::COperateStream(CDevice& device, NET_TOOL::TPNetworkManager& network,
                               StreamDescriptor descriptor)
    : device_(device), network_(network), descriptor_(std::move(descriptor)) {}

COperateStream::~COperateStream() { Close(); }

int COperateStream::Start(const std::string& url, float /*speed*/) {
    if (url.empty()) return VK_ERROR_INVALID_PARAM;
    auto session = std::make_unique<CRtspClientSession>(network_);
    session->SetUserPassword(descriptor_.userName, descriptor_.password);
    const int result = session->Start(url, std::shared_ptr<CRtspData>(shared_from_this(), this));
    if (result < 0) {
        LOG_ERROR("CRtspClientSession::Start() error");
        session->Stop();
    }
    {
        std::scoped_lock lock(mutex_);
        if (!closed_) {
            session_ = std::move(session);
            return result < 0 ? -1 : result;
        }
    }
    // Closed while the session was starting: by the stream's own callback, whose packets may flow before
    // Start returns, or by another thread. That Close found no session to stop, so it falls to us.
    session->Stop();
    return result < 0 ? -1 : result;
}

void COperateStream::Close() {
    gate_.Close();
    std::unique_ptr<CRtspClientSession> session;
    {
        std::scoped_lock lock(mutex_);
        closed_ = true;
        session.swap(session_);
    }
    if (session) session->Stop();
}

int COperateStream::Restart(int mode, const StreamDescriptor* descriptor) {
    if ((descriptor_.kind != kStreamPlayback && descriptor_.kind != kStreamDownload) || !descriptor ||
        mode != 1) {
        return -1;
    }
    std::unique_ptr<CRtspClientSession> session;
    {
        std::scoped_lock lock(mutex_);
        if (!session_) return -1;
        session.swap(session_);
    }
    session->Stop();
    descriptor_.restartPath = descriptor->restartPath;
    std::string url =
        Format("rtsp://%s/%s", device_.Account().address.c_str(), descriptor_.restartPath.c_str());
    if (url.size() > kMaxUrlLength) url.resize(kMaxUrlLength);
    return Start(url, 1.0F);
}

int COperateStream::OnRtspData(const uint8_t* packet, size_t length) {
    if (length < CRtspTcpClient::kInterleaveHeaderLength) return -1;
    const StreamMediaRecord record{
        .data = packet + CRtspTcpClient::kInterleaveHeaderLength,
        .length = static_cast<int32_t>(length - CRtspTcpClient::kInterleaveHeaderLength)};
    return OnData(record, sizeof record);
}

int COperateStream::OnData(const StreamMediaRecord& record, size_t recordSize) {
    AddFlux(static_cast<size_t>(record.length));
    const Gate::Pass pass = gate_.Enter();
    if (!pass || !descriptor_.callback || recordSize == 0) return -1;
    return descriptor_.callback(*this, record, recordSize, &descriptor_.kind, descriptor_.user);
}

int COperateStream::KeepAliveStream() {
    std::scoped_lock lock(mutex_);
    return session_ ? session_->KeepAlive() : 1;
}

}  // namespace VELKOR
