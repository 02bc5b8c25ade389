/*
 * Serves TCP connections on the loopback address from one thread, which waits on epoll, accepts,
 * reads, and runs delayed tasks. Arriving bytes go to the receiver, and an empty view tells it
 * that a connection ended. Other threads may send, close or pause reading; `mutex_` guards the
 * state they share with the server thread. The receiver and the tasks run with that mutex
 * released, so they can call back into the server.
 */
#include "support/device/LoopbackServer.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <span>
#include <system_error>
#include <utility>

namespace velkor_test {
namespace {

using namespace std::chrono_literals;

// Negative, because epoll reports these in the same field as connection ids, which count up from
// 1.
constexpr ConnectionId kWaker = -1;
constexpr ConnectionId kListener = -2;
constexpr size_t kReadSize = 256 * 1024;
// Edge-triggered, so a writable socket does not wake the thread over and over. In return, Serve
// must read until the socket is empty.
constexpr uint32_t kConnectionEvents = EPOLLIN | EPOLLOUT | EPOLLRDHUP | EPOLLET;

int Checked(int result, const char* what) {
    if (result < 0) throw std::system_error(errno, std::generic_category(), what);
    return result;
}

template <class T>
void SetOption(int socket, int level, int name, const T& value) {
    setsockopt(socket, level, name, &value, sizeof value);
}

}  // namespace

LoopbackServer::Descriptor& LoopbackServer::Descriptor::operator=(Descriptor&& other) noexcept {
    // The old descriptor moves into `other` and is closed when that is destroyed. Assigning an
    // empty Descriptor therefore closes at once.
    std::swap(descriptor_, other.descriptor_);
    return *this;
}

LoopbackServer::Descriptor::~Descriptor() {
    if (descriptor_ >= 0) close(descriptor_);
}

LoopbackServer::LoopbackServer(bool ipv6, uint16_t port, Receiver receiver)
    : receiver_(std::move(receiver)),
      poller_(Checked(epoll_create1(EPOLL_CLOEXEC), "epoll_create1")),
      waker_(Checked(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK), "eventfd")),
      readBuffer_(kReadSize) {
    auto& address4 = reinterpret_cast<sockaddr_in&>(address_);
    auto& address6 = reinterpret_cast<sockaddr_in6&>(address_);
    if (ipv6) {
        address6 = {.sin6_family = AF_INET6, .sin6_port = htons(port), .sin6_addr = in6addr_loopback};
    } else {
        address4 = {.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
    }
    // This socket is bound but does not listen. It keeps the port while the listener is closed, so
    // that listening can resume on the same number.
    BindSocket(reservation_);
    socklen_t length = sizeof address_;
    // Stores the port that the system chose when `port` is 0; later calls of BindSocket bind to
    // this address.
    Checked(getsockname(reservation_, reinterpret_cast<sockaddr*>(&address_), &length), "getsockname");
    port_ = ntohs(ipv6 ? address6.sin6_port : address4.sin_port);

    // Edge-triggered, so each write raises a new event and the counter need not be read.
    Watch(waker_, kWaker, EPOLLIN | EPOLLET);
    SetListening(true);
    // Started last, as Run uses the members set up above.
    thread_ = std::thread([this] { Run(); });
}

LoopbackServer::~LoopbackServer() {
    {
        std::scoped_lock lock(mutex_);
        stopping_ = true;
    }
    // The thread may be waiting without a timeout. The lock is released by now, because Run needs
    // it to see `stopping_` and finish.
    Wake();
    thread_.join();
}

std::vector<ConnectionId> LoopbackServer::Connections() const {
    std::scoped_lock lock(mutex_);
    std::vector<ConnectionId> ids;
    for (const auto& [id, connection] : connections_) ids.push_back(id);
    return ids;
}

int LoopbackServer::AcceptedCount() const {
    std::scoped_lock lock(mutex_);
    // Ids rise by one with each accepted connection, so the last id is also the count, closed
    // connections included.
    return lastId_;
}

void LoopbackServer::SetListening(bool listening) {
    std::scoped_lock lock(mutex_);
    if (!listening) {
        // Only new connections are refused; those already accepted go on.
        listener_ = Descriptor();
    } else if (listener_ < 0) {
        BindSocket(listener_);
        Checked(listen(listener_, SOMAXCONN), "listen");
        Watch(listener_, kListener, EPOLLIN);
    }
}

void LoopbackServer::SetReading(bool reading) {
    std::scoped_lock lock(mutex_);
    reading_ = reading;
    // Watching anew reports the bytes that arrived in the meantime.
    for (const auto& [id, connection] : connections_) Watch(connection.socket, id, kConnectionEvents);
}

void LoopbackServer::Send(ConnectionId id, std::string_view bytes, size_t writeSize) {
    std::scoped_lock lock(mutex_);
    const auto found = connections_.find(id);
    if (found == connections_.end()) return;
    while (!bytes.empty()) {
        // A size of 0 means one piece. Ten bytes with a size of 4 go out as 4, 4 and 2; the lock
        // is held through the pauses, so no other Send can put bytes in between.
        const std::string_view piece = bytes.substr(0, writeSize ? writeSize : bytes.size());
        bytes.remove_prefix(piece.size());
        found->second.unsent += piece;
        Flush(found->second);
        if (!bytes.empty()) std::this_thread::sleep_for(200us);
    }
}

void LoopbackServer::Close(ConnectionId id, bool reset) {
    std::scoped_lock lock(mutex_);
    const auto found = connections_.find(id);
    if (found == connections_.end()) return;
    // With a linger time of zero, closing sends a reset instead of an orderly end. Erasing the
    // connection closes its socket and drops its unsent bytes.
    if (reset) SetOption(found->second.socket, SOL_SOCKET, SO_LINGER, linger{.l_onoff = 1, .l_linger = 0});
    connections_.erase(found);
}

void LoopbackServer::After(std::chrono::milliseconds delay, std::function<void()> task) {
    std::scoped_lock lock(mutex_);
    tasks_.emplace(Clock::now() + delay, std::move(task));
    // Without this, a thread that waits with no task and no timeout would not notice the new one.
    Wake();
}

void LoopbackServer::CatchUp() {
    // On the server thread, in the receiver or a task, waiting would hold up the very round that
    // has to answer.
    if (std::this_thread::get_id() == thread_.get_id()) return;
    std::unique_lock lock(mutex_);
    const uint64_t ticket = ++catchUpsAsked_;
    Wake();
    caughtUp_.wait_for(lock, 1s, [&] { return catchUpsDone_ >= ticket; });
}

void LoopbackServer::Run() {
    std::vector<epoll_event> events;
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        // Only a round that begins after CatchUp was called, and has room for every socket, answers it.
        const uint64_t asked = catchUpsAsked_;
        events.resize(connections_.size() + 2);
        // No wait when a CatchUp is pending, no limit when there are no tasks, and otherwise a
        // check of the due times every millisecond.
        const int timeoutMs = asked != catchUpsDone_ ? 0 : tasks_.empty() ? -1 : 1;
        lock.unlock();

        const int count = epoll_wait(poller_, events.data(), static_cast<int>(events.size()), timeoutMs);
        // An interrupted wait returns -1, which counts here as no events.
        for (const epoll_event& event : std::span(events).first(std::max(count, 0))) {
            if (event.data.fd == kListener) {
                Accept();
            } else if (event.data.fd != kWaker) {
                Serve(event.data.fd, event.events & (EPOLLRDHUP | EPOLLHUP | EPOLLERR));
            }
        }

        lock.lock();
        while (!tasks_.empty() && tasks_.begin()->first <= Clock::now()) {
            // Taken out of the container before the lock is released, so the task can add others
            // or send while it runs.
            const auto due = tasks_.extract(tasks_.begin());
            lock.unlock();
            due.mapped()();
            lock.lock();
        }
        catchUpsDone_ = asked;
        caughtUp_.notify_all();
    }
}

void LoopbackServer::Accept() {
    while (true) {
        std::unique_lock lock(mutex_);
        const int socket = accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        // Ends the loop when no connection is waiting, and also when the listener was closed after
        // the event was reported.
        if (socket < 0) return;
        const ConnectionId id = ++lastId_;
        connections_[id].socket = Descriptor(socket);
        SetOption(socket, IPPROTO_TCP, TCP_NODELAY, 1);
        Watch(socket, id, kConnectionEvents);
        lock.unlock();
        Serve(id, false);
    }
}

// Runs on the server thread only, so `readBuffer_` can be used after the lock is released. The
// view given to the receiver is good only until the next read.
void LoopbackServer::Serve(ConnectionId id, bool peerClosed) {
    while (true) {
        std::unique_lock lock(mutex_);
        const auto found = connections_.find(id);
        if (found == connections_.end()) return;
        // The event may mean that the socket has room again, so the remainder of an earlier Send
        // goes first, even while reading is paused.
        Flush(found->second);
        if (!reading_) return;
        const ssize_t count = recv(found->second.socket, readBuffer_.data(), readBuffer_.size(), 0);
        if (count < 0 && errno == EAGAIN) return;
        // Zero is the peer's orderly end and a negative count an error. The connection is gone
        // before the receiver hears of it, so sending to that id then does nothing.
        if (count <= 0) connections_.erase(found);
        lock.unlock();

        const std::string_view bytes(readBuffer_.data(), std::max<ssize_t>(count, 0));
        receiver_(id, bytes);
        // A short read emptied the socket, and whatever comes next raises a new event.
        if (bytes.size() < readBuffer_.size() && !peerClosed) return;
    }
}

void LoopbackServer::Wake() { eventfd_write(waker_, 1); }

void LoopbackServer::BindSocket(Descriptor& descriptor) const {
    descriptor = Descriptor(
        Checked(socket(address_.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0), "socket"));
    // Lets the listener share the port with the reserving socket, which Linux permits as long as
    // neither is listening at the time of the bind.
    SetOption(descriptor, SOL_SOCKET, SO_REUSEADDR, 1);
    Checked(bind(descriptor, reinterpret_cast<const sockaddr*>(&address_), sizeof address_), "bind");
}

// Sends what the socket takes now and keeps the rest for the next writable event. MSG_NOSIGNAL
// turns a write to a closed peer into an error instead of a signal that would end the process;
// Serve then finds the broken connection when it reads.
void LoopbackServer::Flush(Connection& connection) {
    if (connection.unsent.empty()) return;
    const ssize_t count =
        send(connection.socket, connection.unsent.data(), connection.unsent.size(), MSG_NOSIGNAL);
    if (count > 0) connection.unsent.erase(0, count);
}

void LoopbackServer::Watch(int descriptor, ConnectionId id, uint32_t events) const {
    epoll_event event{.events = events, .data = {.fd = id}};
    if (epoll_ctl(poller_, EPOLL_CTL_ADD, descriptor, &event) == 0) return;
    // A descriptor that is already watched cannot be added again, so it is modified, which makes
    // epoll report its present state anew. SetReading relies on this.
    Checked(epoll_ctl(poller_, EPOLL_CTL_MOD, descriptor, &event), "epoll_ctl");
}

}  // namespace velkor_test
