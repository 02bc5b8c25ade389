#include "support/device/RtspServer.h"

#include <algorithm>
#include <array>
#include <chrono>

namespace velkor_test {
namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

std::string Base64(const std::string& bytes) {
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t group = static_cast<uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) group |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) group |= static_cast<uint8_t>(bytes[i + 2]);
        out += kDigits[group >> 18 & 63];
        out += kDigits[group >> 12 & 63];
        out += i + 1 < bytes.size() ? kDigits[group >> 6 & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[group & 63] : '=';
    }
    return out;
}

const char* Reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 401: return "Unauthorized";
        case 404: return "Not Found";
        default: return "Status";
    }
}

}  // namespace

std::string RtspRequest::Header(const std::string& lowerName) const {
    const auto found = headers.find(lowerName);
    return found == headers.end() ? "" : found->second;
}

RtspServer::RtspServer(RtspServerOptions options)
    : options_(std::move(options)),
      server_(options_.ipv6, options_.port,
              [this](ConnectionId connection, std::string_view bytes) { Receive(connection, bytes); }) {}

std::string RtspServer::Url(const std::string& path) const {
    return std::string("rtsp://") + (options_.ipv6 ? "[::1]" : "127.0.0.1") + ":" + std::to_string(Port()) +
           path;
}

std::string RtspServer::Interleave(const std::vector<uint8_t>& packet, uint8_t channel) {
    const auto length = static_cast<uint32_t>(packet.size());
    std::string framed{'$',
                       static_cast<char>(channel),
                       static_cast<char>(length >> 24),
                       static_cast<char>(length >> 16),
                       static_cast<char>(length >> 8),
                       static_cast<char>(length)};
    framed.append(packet.begin(), packet.end());
    return framed;
}

void RtspServer::SetMedia(std::vector<std::vector<uint8_t>> packets, uint8_t channel) {
    std::scoped_lock lock(mutex_);
    media_ = std::move(packets);
    mediaChannel_ = channel;
}

void RtspServer::SendMedia(const std::vector<std::vector<uint8_t>>& packets, uint8_t channel) {
    std::string bytes;
    for (const auto& packet : packets) bytes += Interleave(packet, channel);
    std::scoped_lock lock(mutex_);
    for (const ConnectionId connection : playing_) server_.Send(connection, bytes, options_.writeSize);
}

void RtspServer::SendRaw(const std::string& bytes) {
    std::scoped_lock lock(mutex_);
    for (const ConnectionId connection : playing_) server_.Send(connection, bytes, options_.writeSize);
}

void RtspServer::AnswerWith(const std::string& method, int status) {
    std::scoped_lock lock(mutex_);
    statuses_[method] = status;
}

void RtspServer::ResetConnections() {
    std::vector<ConnectionId> connections = server_.Connections();
    {
        std::scoped_lock lock(mutex_);
        playing_.clear();
    }
    for (const ConnectionId connection : connections) server_.Close(connection, true);
}

void RtspServer::DropNextConnections(int count) {
    std::scoped_lock lock(mutex_);
    dropping_ = count;
}

void RtspServer::Receive(ConnectionId connection, std::string_view bytes) {
    std::vector<RtspRequest> complete;
    {
        std::scoped_lock lock(mutex_);
        if (bytes.empty()) {
            pending_.erase(connection);
            sessions_.erase(connection);
            std::erase(playing_, connection);
            return;
        }
        if (seen_.insert(connection).second && dropping_ > 0) {
            --dropping_;
            // Not from inside the server's own walk over its connections.
            server_.After(std::chrono::milliseconds(0),
                          [this, connection] { server_.Close(connection, true); });
            return;
        }
        std::string& pending = pending_[connection];
        pending += bytes;
        for (size_t end; (end = pending.find("\r\n\r\n")) != std::string::npos;) {
            RtspRequest request{.connection = connection, .text = pending.substr(0, end + 4)};
            pending.erase(0, end + 4);
            const size_t lineEnd = request.text.find("\r\n");
            const std::string line = request.text.substr(0, lineEnd);
            const size_t space = line.find(' ');
            const size_t secondSpace = line.find(' ', space + 1);
            if (space == std::string::npos || secondSpace == std::string::npos ||
                line.substr(secondSpace + 1) != "RTSP/1.0") {
                violations_.push_back("a malformed request line: " + line);
                continue;
            }
            request.method = line.substr(0, space);
            request.url = line.substr(space + 1, secondSpace - space - 1);
            for (size_t at = lineEnd + 2; at < end;) {
                const size_t next = request.text.find("\r\n", at);
                const std::string header = request.text.substr(at, next - at);
                const size_t colon = header.find(": ");
                if (colon == std::string::npos) {
                    violations_.push_back("a malformed header: " + header);
                } else {
                    request.headers[Lower(header.substr(0, colon))] = header.substr(colon + 2);
                }
                at = next + 2;
            }
            complete.push_back(std::move(request));
        }
    }
    for (RtspRequest& request : complete) Serve(std::move(request));
}

bool RtspServer::Authorized(const RtspRequest& request) const {
    if (!options_.basicAccount) return true;
    const auto& [user, password] = *options_.basicAccount;
    return request.Header("authorization") == "Basic " + Base64(user + ":" + password);
}

void RtspServer::Serve(RtspRequest request) {
    std::string reply;
    std::string media;
    {
        std::scoped_lock lock(mutex_);
        requests_.push_back(request);

        const std::string cseq = request.Header("cseq");
        if (cseq.empty()) violations_.push_back("a request without CSeq");
        if (request.Header("user-agent").empty()) violations_.push_back("a request without User-Agent");
        const bool authorized = Authorized(request);
        // Only OPTIONS is challenged, and a client that gave up may still say goodbye.
        if (!authorized && request.method != "OPTIONS" && request.method != "TEARDOWN") {
            violations_.push_back(request.method + " without authorization");
        }
        // A session belongs to the connection whose SETUP made it.
        const bool hasSession = sessions_.contains(request.connection);
        const std::string session = request.Header("session");
        if (!hasSession && !session.empty())
            violations_.push_back(request.method + " with a session it was not given");
        if (hasSession && !session.empty() && session != kSessionId) violations_.push_back("a wrong session");
        // A TEARDOWN may leave before the SETUP reply has been read; a PLAY never does.
        if (hasSession && session.empty() && request.method == "PLAY") {
            violations_.push_back(request.method + " without the session");
        }

        const auto overridden = statuses_.find(request.method);
        int status = overridden == statuses_.end() ? 200 : overridden->second;
        std::string headers;
        std::string body;
        if (!authorized) {
            status = 401;
            headers = "WWW-Authenticate: Basic realm=\"Simulated\"\r\n";
        } else if (status != 200) {
        } else if (request.method == "OPTIONS") {
            headers = "Public: OPTIONS, DESCRIBE, SETUP, TEARDOWN, PLAY\r\n";
        } else if (request.method == "DESCRIBE") {
            body = options_.sdp;
            headers = "Content-Base: " + request.url +
                      "/\r\nContent-Type: application/sdp\r\nContent-Length: " + std::to_string(body.size()) +
                      "\r\n";
        } else if (request.method == "SETUP") {
            headers = "Transport: " + request.Header("transport") +
                      ";ssrc=1A2B3C4D\r\nSession: " + kSessionId + ";timeout=60\r\n";
            sessions_.insert(request.connection);
        } else if (request.method == "PLAY") {
            headers = std::string("Session: ") + kSessionId + "\r\nRTP-Info: url=" + request.url +
                      "/trackID=0;seq=1;rtptime=0\r\n";
            for (const auto& packet : media_) media += Interleave(packet, mediaChannel_);
            playing_.push_back(request.connection);
        } else if (request.method == "TEARDOWN") {
            std::erase(playing_, request.connection);
        }
        reply = "RTSP/1.0 " + std::to_string(status) + " " + Reason(status) + "\r\nCSeq: " + cseq + "\r\n" +
                headers + "\r\n" + body;
    }
    // The reply and the first packets leave together, so that they arrive in one read.
    server_.Send(request.connection, reply + media, options_.writeSize);
    std::scoped_lock lock(mutex_);
    ++servedCounts_[request.method];
    served_.notify_all();
}

std::vector<RtspRequest> RtspServer::Requests() {
    server_.CatchUp();
    std::scoped_lock lock(mutex_);
    return requests_;
}

std::vector<std::string> RtspServer::Methods() {
    std::vector<std::string> methods;
    for (const RtspRequest& request : Requests()) {
        if (request.method != "OPTIONS" || request.Header("session").empty())
            methods.push_back(request.method);
    }
    return methods;
}

RtspRequest RtspServer::Last(const std::string& method) {
    const std::vector<RtspRequest> requests = Requests();
    const auto found = std::find_if(requests.rbegin(), requests.rend(),
                                    [&](const RtspRequest& request) { return request.method == method; });
    return found == requests.rend() ? RtspRequest{} : *found;
}

bool RtspServer::WaitFor(const std::string& method, size_t count) {
    std::unique_lock lock(mutex_);
    return served_.wait_for(lock, std::chrono::seconds(30), [&] { return servedCounts_[method] >= count; });
}

std::vector<std::string> RtspServer::Violations() {
    server_.CatchUp();
    std::scoped_lock lock(mutex_);
    return violations_;
}

}  // namespace velkor_test
