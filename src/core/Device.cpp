#include "core/Device.h"

#include "core/HandleTable.h"
#include "core/Net/Dispatch.h"
#include "core/Net/TcpSocket.h"
#include "foundation/crypto/CipherCaps.h"
#include "foundation/crypto/RandomNumberGenerator.h"

namespace VELKOR {
namespace {

// The device whose messages this thread is handing over, if any.
thread_local const CDevice* readingDevice = nullptr;

// Marks this thread as the reader of a device's messages while it lives.
class ReadingScope {
public:
    explicit ReadingScope(const CDevice& device) : outer_(std::exchange(readingDevice, &device)) {}
    ~ReadingScope() { readingDevice = outer_; }
    ReadingScope(const ReadingScope&) = delete;
    ReadingScope& operator=(const ReadingScope&) = delete;

private:
    const CDevice* const outer_;
};

// The part of `bytes` that lies between two positions, which may be beyond its end.
Bytes Slice(Bytes bytes, size_t from, size_t to) {
    from = std::min(from, bytes.size());
    return bytes.subspan(from, std::min(to, bytes.size()) - from);
}

}  // namespace

CDevice::CDevice(LoginAccount account, std::shared_ptr<CTcpSocket> link, const NetworkSettings& settings)
    : handle_(NewHandle()), account_(std::move(account)), settings_(settings), link_(std::move(link)) {}

CDevice::~CDevice() { Close(); }

DeviceHold CDevice::Hold() { return {shared_from_this(), holds_.Enter()}; }

void CDevice::EndHolds() {
    if (readingDevice == this) {
        // The requests that are waiting now give up, and those still to come do not wait.
        readerEndsHolds_ = true;
        for (const auto& request : requests_.All()) request->Abandon();
    }
    holds_.Close();
}

bool CDevice::CanAwaitReplies() const { return readingDevice != this && !readerEndsHolds_; }

LoginChallenge CDevice::Challenge() const {
    std::scoped_lock lock(mutex_);
    return challenge_;
}

void CDevice::SetSession(uint32_t session, LoginChallenge challenge) {
    std::scoped_lock lock(mutex_);
    session_ = session;
    challenge_ = std::move(challenge);
}

LoginOutParam CDevice::LoginInfo() const {
    std::scoped_lock lock(mutex_);
    return loginInfo_;
}

void CDevice::SetLoginInfo(const LoginOutParam& info) {
    std::scoped_lock lock(mutex_);
    loginInfo_ = info;
}

std::string CDevice::PeerAddress() const {
    std::scoped_lock lock(mutex_);
    return peerAddress_;
}

void CDevice::SetPeerAddress(std::string address) {
    std::scoped_lock lock(mutex_);
    if (!address.empty()) peerAddress_ = std::move(address);
}

std::string CDevice::LocalAddress() const { return link_->GetLocalIp(); }

bool CDevice::IsConnected() const { return link_->IsConnected(); }

bool CDevice::Send(uint32_t requestId, const Message& message) {
    if (message.Size() == 0 || message.Size() > INT32_MAX || NeedsLogin()) return false;

    const size_t jsonLength = message.json.size();
    MessageHeader header{.session = session_,
                         .requestId = requestId,
                         .jsonLength = static_cast<uint32_t>(jsonLength),
                         .binaryLength = static_cast<uint32_t>(message.tail.size())};
    const auto inTail = [&](size_t position) { return position - std::min(position, jsonLength); };
    for (size_t from = 0; from < message.Size(); from += kMaxChunkSize, ++header.chunkIndex) {
        const size_t to = from + kMaxChunkSize;
        const std::string_view json = AsText(Slice(AsBytes(message.json), from, to));
        if (!link_->Send(BuildPacket(header, json, Slice(message.tail, inTail(from), inTail(to)))))
            return false;
    }
    return true;
}

void CDevice::InstallLinkCallbacks(std::function<void()> onLost) {
    // A callback keeps the device alive while it runs, since the host may log out from inside it.
    const std::weak_ptr<CDevice> weak = weak_from_this();
    const auto withDevice = [weak](auto call) {
        return [weak, call](auto... frame) {
            if (const auto device = weak.lock()) ((*device).*call)(frame...);
        };
    };
    auto disconnect = [lost = withDevice(&CDevice::OnLinkDisconnected), onLost = std::move(onLost)] {
        lost();
        if (onLost) onLost();
    };
    link_->SetCallbacks({.disconnect = std::move(disconnect),
                         .reconnect = withDevice(&CDevice::OnLinkReconnected),
                         .dispatch = withDevice(&CDevice::DispatchDeviceMessage),
                         .traffic = withDevice(&CDevice::OnLinkTraffic)});
}

void CDevice::OnLinkDisconnected() { linkLost_ = true; }

void CDevice::OnLinkReconnected() {
    // The next session may give the same SIDs to other subscriptions.
    subscriptions_.Clear();
    ++reconnections_;
}

void CDevice::DispatchDeviceMessage(Bytes frame) {
    const ReadingScope reading(*this);
    VELKOR::DispatchDeviceMessage(*this, frame);
}

void CDevice::OnLinkTraffic(Bytes frame) { AddFlux(frame.size()); }

void CDevice::MakeSecureKey() {
    SecureTransmitInfo fresh{.key = MakeRandomBytes(kSessionKeySize)};
    std::scoped_lock lock(mutex_);
    secure_ = std::move(fresh);
}

SecureTransmitInfo CDevice::GetSecureKey() const {
    std::scoped_lock lock(mutex_);
    return secure_;
}

void CDevice::UpdateSecureKey(const SecureTransmitInfo& info) {
    std::scoped_lock lock(mutex_);
    if (secure_.key == info.key) secure_ = info;
}

void CDevice::ReturnSubConnection(std::shared_ptr<CTcpSocket> link) {
    if (!link) return;
    link->SetCallbacks({});
    std::scoped_lock lock(mutex_);
    subConnections_.push_back(std::move(link));
}

void CDevice::ReleaseSubConnections() {
    std::vector<std::shared_ptr<CTcpSocket>> links;
    {
        std::scoped_lock lock(mutex_);
        links.swap(subConnections_);
    }
    for (const auto& link : links) link->Close();
}

void CDevice::Close() {
    link_->Close();
    ReleaseSubConnections();
}

}  // namespace VELKOR
