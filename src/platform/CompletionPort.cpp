#include "platform/CompletionPort.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>
#include <utility>

namespace platform {
namespace {

constexpr uint64_t kQuitKey = 0;
constexpr uint32_t kEnded = EPOLLERR | EPOLLHUP;

bool Control(int epoll, int operation, int handle, uint32_t events, uint64_t key) {
    epoll_event event{.events = events, .data = {.u64 = key}};
    return epoll_ctl(epoll, operation, handle, &event) == 0;
}

}  // namespace

Channel::Channel(CompletionPort& port, uint64_t key, std::shared_ptr<Socket> socket,
                 std::weak_ptr<CompletionListener> listener, size_t receiveSize)
    : port_(port),
      key_(key),
      listener_(std::move(listener)),
      receiveSize_(receiveSize),
      socket_(std::move(socket)) {}

bool Channel::PostReceive() {
    std::scoped_lock lock(mutex_);
    if (!socket_) return false;
    receivePosted_ = true;
    return Arm();
}

SendOutcome Channel::PostSend(std::span<const uint8_t> data, const SocketAddress& to, bool alwaysComplete) {
    std::scoped_lock lock(mutex_);
    if (!socket_) return {.error = EBADF};
    const Transfer sent = socket_->Send(data, to);
    if (sent.error != 0) return {.error = sent.error};
    if (sent.size == data.size() && !alwaysComplete) return {};

    try {
        rest_.assign(data.begin() + static_cast<ptrdiff_t>(sent.size), data.end());
    } catch (const std::bad_alloc&) {
        return {.error = ENOMEM};
    }
    restSent_ = 0;
    restTo_ = to;
    sendPosted_ = true;
    if (Arm()) return {.pending = true};
    sendPosted_ = false;
    return {.error = errno};
}

SendOutcome Channel::ContinueSend() {
    std::scoped_lock lock(mutex_);
    if (!socket_) return {.error = EBADF};
    // Without a posted send, a worker is on its way with the completion.
    return sendPosted_ ? SendRest() : SendOutcome{.pending = true};
}

SendOutcome Channel::SendRest() {
    const auto left = std::span(rest_).subspan(restSent_);
    const Transfer sent = left.empty() ? Transfer{} : socket_->Send(left, restTo_);
    restSent_ += sent.size;
    if (sent.error == 0 && restSent_ < rest_.size()) return {.pending = true};
    sendPosted_ = false;
    rest_ = std::vector<uint8_t>();  // an idle socket keeps no memory
    return {.error = sent.error};
}

// One-shot, so that a socket wakes one worker and then nobody until something is posted again.
bool Channel::Arm() {
    uint32_t events = 0;
    if (receivePosted_ && !receiving_) events |= EPOLLIN;
    if (sendPosted_) events |= EPOLLOUT;
    return events == 0 ||
           Control(port_.epoll_, EPOLL_CTL_MOD, socket_->Native(), events | EPOLLONESHOT, key_);
}

std::shared_ptr<Socket> Channel::GetSocket() const {
    std::scoped_lock lock(mutex_);
    return socket_;
}

void Channel::Close() {
    std::scoped_lock lock(mutex_);
    if (!socket_) return;
    // Closing alone would leave the socket on the port while a forked child still has a copy of it.
    Control(port_.epoll_, EPOLL_CTL_DEL, socket_->Native(), 0, key_);
    socket_.reset();
    port_.Forget(key_);
}

void Channel::Serve(uint32_t events, std::span<uint8_t> buffer) {
    const auto listener = listener_.lock();
    if (!listener) return;

    std::unique_lock lock(mutex_);
    if (!socket_) return;
    const bool receive = receivePosted_ && !receiving_ && (events & (EPOLLIN | kEnded)) != 0;
    if (receive) {
        receivePosted_ = false;
        receiving_ = true;
    }
    const SendOutcome send =
        sendPosted_ && (events & (EPOLLOUT | kEnded)) != 0 ? SendRest() : SendOutcome{.pending = true};
    // A send goes on, on another worker, however long the listener takes over the data.
    bool armed = Arm();
    int error = armed ? 0 : errno;
    lock.unlock();

    if (!send.pending) listener->OnSendComplete(*this, send.error);
    if (receive) {
        const bool again = ReceiveBurst(*listener, buffer.first(std::min(buffer.size(), receiveSize_)));
        lock.lock();
        receiving_ = false;
        receivePosted_ |= again;
        armed = !socket_ || Arm();
        error = armed ? 0 : errno;
        lock.unlock();
    }
    // Nothing would wake this socket again, so what is posted would never complete.
    if (!armed) listener->OnStreamEnd(*this, error);
}

// True when the receive is to be posted again.
bool Channel::ReceiveBurst(CompletionListener& listener, std::span<uint8_t> buffer) {
    for (int reads = 0; reads < CompletionPort::kMaxReadsPerWakeUp; ++reads) {
        std::unique_lock lock(mutex_);
        if (!socket_) return false;
        SocketAddress from;
        const Transfer received = socket_->Receive(buffer, from);
        const bool isStream = socket_->IsStream();
        lock.unlock();

        if (received.wouldBlock) return true;
        if (received.size > 0) {
            if (!listener.OnReceiveComplete(*this, buffer.first(received.size), from)) return false;
        } else if (isStream) {
            listener.OnStreamEnd(*this, received.error);
            return false;
        }
        // Anyone can cause an empty datagram or an error on a datagram socket; neither ends anything.
    }
    return true;
}

CompletionPort::CompletionPort() : epoll_(epoll_create1(EPOLL_CLOEXEC)) {
    if (epoll_ >= 0) quits_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK | EFD_SEMAPHORE);
    open_ = quits_ >= 0 && Control(epoll_, EPOLL_CTL_ADD, quits_, EPOLLIN, kQuitKey);
    if (!open_) openError_ = errno;
}

std::shared_ptr<Channel> CompletionPort::Associate(std::shared_ptr<Socket> socket,
                                                   std::weak_ptr<CompletionListener> listener,
                                                   size_t receiveSize) {
    std::scoped_lock lock(mutex_);
    if (!open_) return nullptr;
    const uint64_t key = ++lastKey_;
    const Socket::Handle handle = socket->Native();
    auto channel = std::make_shared<Channel>(*this, key, std::move(socket), std::move(listener), receiveSize);
    channels_.emplace(key, channel);
    if (Control(epoll_, EPOLL_CTL_ADD, handle, EPOLLONESHOT, key)) return channel;
    channels_.erase(key);
    return nullptr;
}

bool CompletionPort::ServeNext(std::span<uint8_t> buffer) {
    // One event at a time: a worker may be held up by a listener, and must not hold other sockets up with it.
    epoll_event event{};
    if (epoll_wait(epoll_, &event, 1, -1) < 0) return errno == EINTR;
    const uint64_t key = event.data.u64;
    if (key == kQuitKey) {
        eventfd_t quit = 0;
        return eventfd_read(quits_, &quit) != 0;
    }
    if (const auto channel = Find(key)) channel->Serve(event.events, buffer);
    return true;
}

void CompletionPort::PostQuit() { eventfd_write(quits_, 1); }

void CompletionPort::Close() {
    std::unique_lock lock(mutex_);
    open_ = false;
    const auto channels = std::exchange(channels_, {});
    lock.unlock();

    for (const auto& [key, channel] : channels) channel->Close();
    for (int* handle : {&quits_, &epoll_}) {
        if (*handle >= 0) close(std::exchange(*handle, -1));
    }
}

std::shared_ptr<Channel> CompletionPort::Find(uint64_t key) {
    std::scoped_lock lock(mutex_);
    const auto found = channels_.find(key);
    return found == channels_.end() ? nullptr : found->second;
}

void CompletionPort::Forget(uint64_t key) {
    std::scoped_lock lock(mutex_);
    channels_.erase(key);
}

}  // namespace platform
