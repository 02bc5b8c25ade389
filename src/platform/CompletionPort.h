// A completion port over epoll: post a receive or a send on a socket, and get its completion on a worker.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/Socket.h"

namespace platform {

class Channel;
class CompletionPort;

// Takes the completions of a channel, on a worker and with no lock held. A receive and a send may complete
// at the same time; two receives never do. A completion under way may arrive after Channel::Close.
class CompletionListener {
public:
    // `data` lies in the worker's buffer and is never empty. True posts the next receive.
    virtual bool OnReceiveComplete(Channel& channel, std::span<const uint8_t> data,
                                   const SocketAddress& from) noexcept = 0;
    // A stream has ended after all its data: closed by the peer (error 0), reset or broken. Also, for
    // either kind of socket, when the port can no longer watch it.
    virtual void OnStreamEnd(Channel& channel, int error) noexcept = 0;
    // A pending send has left whole (error 0) or has failed.
    virtual void OnSendComplete(Channel& channel, int error) noexcept = 0;

protected:
    ~CompletionListener() = default;
};

struct SendOutcome {
    bool pending = false;
    int error = 0;
};

// A socket associated with a port, with at most one receive and one send posted. It stays associated until it
// is closed. Safe on any thread; nothing here blocks or calls the listener on the caller's thread.
class Channel {
public:
    Channel(CompletionPort& port, uint64_t key, std::shared_ptr<Socket> socket,
            std::weak_ptr<CompletionListener> listener, size_t receiveSize);

    // No effect while a receive is posted.
    bool PostReceive();

    // Tries at once. What the socket does not take is copied and pending, and ends in OnSendComplete; with
    // `alwaysComplete` a send that left at once does too. Must not be called while a send is pending.
    SendOutcome PostSend(std::span<const uint8_t> data, const SocketAddress& to, bool alwaysComplete);

    // Works on the pending send here, for a caller that cannot count on a free worker. An outcome that is not
    // pending takes the place of OnSendComplete.
    SendOutcome ContinueSend();

    // Null once closed.
    std::shared_ptr<Socket> GetSocket() const;

    // Lets go of the socket; what is posted never completes.
    void Close();

private:
    friend class CompletionPort;

    void Serve(uint32_t events, std::span<uint8_t> buffer);
    bool ReceiveBurst(CompletionListener& listener, std::span<uint8_t> buffer);

    // These two need mutex_.
    SendOutcome SendRest();
    bool Arm();

    CompletionPort& port_;  // alive while socket_ is set
    const uint64_t key_;
    const std::weak_ptr<CompletionListener> listener_;
    const size_t receiveSize_;

    mutable std::mutex mutex_;  // guards all below
    std::shared_ptr<Socket> socket_;
    bool receivePosted_ = false;
    bool receiving_ = false;  // a worker is reading and delivering
    bool sendPosted_ = false;
    std::vector<uint8_t> rest_;  // of the pending send
    size_t restSent_ = 0;
    SocketAddress restTo_;
};

class CompletionPort {
public:
    // Staying on a busy socket saves a wake-up for each read; leaving after a while lets the others have
    // their turn.
    static constexpr int kMaxReadsPerWakeUp = 16;

    CompletionPort();
    CompletionPort(const CompletionPort&) = delete;
    CompletionPort& operator=(const CompletionPort&) = delete;
    ~CompletionPort() { Close(); }

    // The system's reason when the port could not be made, else 0.
    int OpenError() const { return openError_; }

    // Null on failure. One receive brings at most `receiveSize` bytes. The worker keeps the listener alive
    // while it calls it.
    std::shared_ptr<Channel> Associate(std::shared_ptr<Socket> socket,
                                       std::weak_ptr<CompletionListener> listener, size_t receiveSize);

    // Waits for one socket and runs its completions. Receives go to `buffer`, which belongs to the calling
    // worker, so that an idle socket costs none. False when this worker is to quit.
    bool ServeNext(std::span<uint8_t> buffer);

    // Makes one ServeNext answer false.
    void PostQuit();

    // Closes every channel and the port. No other thread may be in ServeNext.
    void Close();

private:
    friend class Channel;

    std::shared_ptr<Channel> Find(uint64_t key);
    void Forget(uint64_t key);

    int epoll_ = -1;
    int quits_ = -1;
    int openError_ = 0;

    std::mutex mutex_;  // guards all below; never held while a channel's is taken
    bool open_ = false;
    // Events carry keys, which are never reused: an event may outlive its channel.
    uint64_t lastKey_ = 0;
    std::unordered_map<uint64_t, std::shared_ptr<Channel>> channels_;
};

}  // namespace platform
