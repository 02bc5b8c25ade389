#pragma once

#include <map>
#include <string>
#include <typeindex>

#include <velkor/session.h>

#include "core/NetworkSettings.h"
#include "core/Operate.h"

namespace VELKOR {

class CDevice;
class CTcpSocket;

// Where a device is and who logs in to it, as the host gave them.
struct LoginAccount {
    std::string address;
    int port = 0;
    std::string userName;
    std::string password;
};

// What the device's first login answer says about how passwords are to be digested.
struct LoginChallenge {
    std::string realm;
    std::string random;
    std::string encryption;  // the authority type
};

// What sealing needs. It is made anew at every login and filled in by the first sealed request.
struct SecureTransmitInfo {
    std::string key;   // random bytes, of which the AES key is a prefix
    std::string salt;  // that prefix under the device's public key
    size_t saltKeyLength = 0;
    std::string modulus;
    std::string exponent;
    int cipherFlags = 0;
};

// Who ends what a module made on a device. The host's call holds the device, which may be logging out on
// another thread meanwhile. The logout and the clean-up release the modules before they close the link, and
// have refused new holds by then: what they end goes out without one.
enum class Ending { kByHost, kByLogout };

// Keeps a device logged in for the length of a call: a logout on another thread waits for it. So never wait
// for a host's callback while holding one, as that callback may be logging out.
class [[nodiscard]] DeviceHold {
public:
    DeviceHold() = default;
    DeviceHold(std::shared_ptr<CDevice> device, Gate::Pass pass)
        : device_(std::move(device)), pass_(std::move(pass)) {}

    // False when the device is logged out, or about to be.
    explicit operator bool() const { return static_cast<bool>(pass_); }
    CDevice& operator*() const { return *device_; }
    CDevice* operator->() const { return device_.get(); }

private:
    std::shared_ptr<CDevice> device_;
    Gate::Pass pass_;
};

// One session with a device: its link, the tables that route what arrives on it, and what is known about it.
// Any thread may call anything. A handle that outlasts a call keeps its device with shared_from_this();
// after the logout, the device is still there, but its requests fail with VK_ERROR_SEND.
class CDevice : public FluxCounter, public std::enable_shared_from_this<CDevice> {
public:
    CDevice(LoginAccount account, std::shared_ptr<CTcpSocket> link, const NetworkSettings& settings);
    ~CDevice();

    // The login handle by which the host knows the device.
    VK_HANDLE Handle() const { return handle_; }
    const LoginAccount& Account() const { return account_; }
    const NetworkSettings& Settings() const { return settings_; }
    DeviceHold Hold();

    uint32_t Session() const { return session_; }
    LoginChallenge Challenge() const;
    // What the login found out: class, type and channel counts.
    LoginOutParam LoginInfo() const;
    // The numeric addresses of the link's two ends.
    std::string PeerAddress() const;
    std::string LocalAddress() const;
    bool IsConnected() const;

    // A module's own state for this device, made on first use and freed with it. T guards itself.
    template <class T>
    T& Attachment() {
        std::scoped_lock lock(mutex_);
        std::shared_ptr<void>& slot = attachments_[typeid(T)];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

    // The rest is for the core.

    CTcpSocket& Link() const { return *link_; }
    OperationTable<COperateCommon>& Requests() { return requests_; }
    OperationTable<COperateNotify>& Notifications() { return notifications_; }
    OperationTable<COperateNotify>& Subscriptions() { return subscriptions_; }

    // Hands the message to the link in chunks. False unless the link took all of them, and always
    // while NeedsLogin: the replies would get in the way of the login's answers.
    bool Send(uint32_t requestId, const Message& message);

    // Routes the link's packets to this device's tables from now on. `onLost` runs when the link is lost.
    void InstallLinkCallbacks(std::function<void()> onLost);
    // Counts the times that the link has come back by itself, each of which calls for a new login.
    uint32_t Reconnections() const { return reconnections_; }
    // From the loss of the link until the login that follows its return: the link may be up again before it
    // says so, and the device would take requests in between for the login's answers.
    bool NeedsLogin() const { return linkLost_ || reconnections_ != loggedInAfter_; }
    void SetLoggedInAfter(uint32_t reconnections) {
        loggedInAfter_ = reconnections;
        linkLost_ = false;
    }

    void SetSession(uint32_t session, LoginChallenge challenge);
    void SetLoginInfo(const LoginOutParam& info);
    // An empty address leaves the one before.
    void SetPeerAddress(std::string address);

    void MakeSecureKey();
    SecureTransmitInfo GetSecureKey() const;
    // Ignored when a new login has replaced the key in the meantime.
    void UpdateSecureKey(const SecureTransmitInfo& info);

    // Keeps a spare link of this device until ReleaseSubConnections closes it.
    void ReturnSubConnection(std::shared_ptr<CTcpSocket> link);
    void ReleaseSubConnections();

    // Refuses new holds and waits for those of other threads.
    void EndHolds();

    // Whether a thread that waits for a reply of this device can have one before its wait is over. Not on
    // the thread that reads the device's messages, while it hands one over: a callback of the host that runs
    // there would wait out every request that it makes. Nor on any thread once that one waits for the
    // device's holds to end: the requests of those who hold it would keep it waiting as long.
    bool CanAwaitReplies() const;
    // Closes the link.
    void Close();

private:
    // The link's callbacks, on a network thread.
    void OnLinkDisconnected();
    void OnLinkReconnected();
    void DispatchDeviceMessage(Bytes frame);
    void OnLinkTraffic(Bytes frame);

    const VK_HANDLE handle_;
    const LoginAccount account_;
    const NetworkSettings& settings_;
    const std::shared_ptr<CTcpSocket> link_;

    Gate holds_;
    std::atomic<uint32_t> session_ = 0;
    std::atomic<uint32_t> reconnections_ = 0;
    std::atomic<uint32_t> loggedInAfter_ = 0;
    std::atomic<bool> linkLost_ = false;
    std::atomic<bool> readerEndsHolds_ = false;

    OperationTable<COperateCommon> requests_;       // by request id
    OperationTable<COperateNotify> notifications_;  // by callback id
    OperationTable<COperateNotify> subscriptions_;  // by SID

    mutable std::mutex mutex_;  // guards all below
    LoginChallenge challenge_;
    LoginOutParam loginInfo_{};
    std::string peerAddress_;
    SecureTransmitInfo secure_;
    std::vector<std::shared_ptr<CTcpSocket>> subConnections_;
    std::map<std::type_index, std::shared_ptr<void>> attachments_;
};

}  // namespace VELKOR
