// The TLS mode of the TCP client, against the openssl command's own server on loopback.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>

#include "IOCP/ITPListener.h"
#include "IOCP/OpensslData.h"
#include "IOCP/OpensslMgr.h"
#include "IOCP/RecordingListener.h"
#include "IOCP/TPNetworkManager.h"
#include "IOCP/TPTCPClient.h"
#include "foundation/Log.h"
#include "support/Wait.h"

extern char** environ;

namespace velkor_test {
namespace {

using namespace NET_TOOL;
namespace fs = std::filesystem;

constexpr int kHandshakeMs = 5000;

// Runs a program with pipes on its standard input and output; ends it, by its id, when destroyed.
class Child {
public:
    // The arguments are taken by value because the spawn call wants pointers to writable
    // characters, which must stay valid until it returns.
    explicit Child(std::vector<std::string> arguments) {
        int in[2];
        int out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
        // The actions run in the child in the order they were added, so the ends are closed only
        // after they have been copied to the standard descriptors. A child that kept in[1] would
        // hold its own input open and never see it end.
        for (int fd : {in[0], in[1], out[0], out[1]}) posix_spawn_file_actions_addclose(&actions, fd);
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        // The child's ends are closed on this side too. With out[1] still open here, reading the
        // output would not come to an end when the child exits.
        close(in[0]);
        close(out[1]);
        input_ = in[1];
        output_ = out[0];
    }
    ~Child() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            // Collects the ended child and waits until it is gone, so whoever destroys this object
            // knows that the program no longer runs.
            waitpid(pid_, nullptr, 0);
        }
        if (input_ >= 0) close(input_);
        if (output_ >= 0) close(output_);
    }

    int Wait() {
        int status = -1;
        waitpid(pid_, &status, 0);
        // A collected id can be given to another process, so it is cleared to keep the destructor
        // from signalling a stranger.
        pid_ = -1;
        // A child that was ended by a signal has no exit status and gives -1, which differs from
        // every real one.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The output up to and including the first line that begins with `prefix`; empty when there is none.
    std::string ReadUntilLine(const std::string& prefix) {
        std::string text;
        char c;
        // The ten seconds hold for each byte, not for the whole output. A longer silence, the end
        // of the output or a failed read leaves the loop with an empty result.
        while (poll_(10000) && read(output_, &c, 1) == 1) {
            text += c;
            // Starts the search one character before the last, to pass over a newline that has
            // just been read. For "a\nACCEPT x\n" it finds index 1, and the last line is "ACCEPT
            // x\n". On the very first byte the subtraction wraps round to npos, which simply
            // searches all of the text.
            const size_t lineStart = text.rfind('\n', text.size() - 2);
            const std::string_view last =
                std::string_view(text).substr(lineStart == std::string::npos ? 0 : lineStart + 1);
            if (c == '\n' && last.starts_with(prefix)) return std::string(last);
        }
        return {};
    }

private:
    bool poll_(int timeoutMs) {
        pollfd fd{output_, POLLIN, 0};
        return poll(&fd, 1, timeoutMs) == 1;
    }

    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
};

// A key and a self-signed certificate, which serves as its own authority.
struct Identity {
    std::string certificate;
    std::string key;
};

Identity MakeIdentity(const fs::path& directory, const std::string& name, const std::string& altNames) {
    const Identity identity{(directory / (name + ".pem")).string(), (directory / (name + ".key")).string()};
    // The key is left unencrypted by -nodes, so that neither this command nor the server stops to
    // ask for a pass phrase.
    Child request({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                   "-nodes", "-keyout", identity.key, "-out", identity.certificate, "-days", "2", "-subj",
                   "/CN=" + name, "-addext", "subjectAltName=" + altNames});
    // The wait matters as much as the status: only when the command has ended are both files
    // complete.
    EXPECT_EQ(request.Wait(), 0) << name;
    return identity;
}

// The command's test server, which answers each line with the line reversed.
class ReversingServer {
public:
    // Port 0 lets the system choose, and the server names its choice in a line that begins with
    // ACCEPT. Waiting for that line also means that it listens when the constructor returns. It
    // serves one connection and then ends.
    explicit ReversingServer(const Identity& identity)
        : child_({"openssl", "s_server", "-accept", "127.0.0.1:0", "-cert", identity.certificate, "-key",
                  identity.key, "-rev", "-naccept", "1"}) {
        const std::string line = child_.ReadUntilLine("ACCEPT");
        const size_t colon = line.rfind(':');
        if (colon != std::string::npos) port_ = std::atoi(line.c_str() + colon + 1);
    }
    int Port() const { return port_; }

private:
    Child child_;
    int port_ = 0;
};

// Accepts one connection, answers its first bytes with `answer` unless that is empty, and keeps what it
// receives until the client hangs up.
class PlainPeer {
public:
    explicit PlainPeer(std::string answer = "") {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener_, 1);
        socklen_t length = sizeof address;
        // The port was chosen when the socket was bound to port 0, so it has to be read back.
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // The socket listens already, so a client can connect as soon as the constructor returns,
        // even if this thread has not reached accept yet.
        thread_ = std::thread([this, answer] {
            connection_ = accept(listener_, nullptr, nullptr);
            char buffer[4096];
            ssize_t size;
            // An orderly end gives 0 and a reset gives -1; both leave the loop and count as
            // hanging up.
            while ((size = recv(connection_, buffer, sizeof buffer, 0)) > 0) {
                std::scoped_lock lock(mutex_);
                // Looked at before the bytes are appended, so the answer goes out once, for the
                // first bytes only.
                if (received_.empty() && !answer.empty())
                    send(connection_, answer.data(), answer.size(), MSG_NOSIGNAL);
                received_.append(buffer, static_cast<size_t>(size));
            }
            hungUp_ = true;
        });
    }
    ~PlainPeer() {
        // On Linux this wakes a thread that is still blocked in accept, as the shutdown of the
        // connection wakes one in recv. The descriptors are closed only after the join, so that
        // the thread cannot use a number that has passed to another file.
        shutdown(listener_, SHUT_RDWR);
        if (connection_ >= 0) shutdown(connection_, SHUT_RDWR);
        thread_.join();
        close(listener_);
        if (connection_ >= 0) close(connection_);
    }
    int Port() const { return port_; }
    bool HungUp() const { return hungUp_; }
    std::string Received() {
        std::scoped_lock lock(mutex_);
        return received_;
    }

private:
    int listener_ = -1;
    // Set by the thread and read by the destructor, with no lock around either.
    std::atomic<int> connection_ = -1;
    std::atomic<bool> hungUp_ = false;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::string received_;
};

// The certificates are made once for the whole suite, since each takes a run of the openssl
// command. The libraries are loaded anew in each test, because the authority to trust is given
// when they are loaded.
class TlsMode : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // The process id keeps apart test runs that go on at the same time.
        directory_ = fs::temp_directory_path() / ("velkor_tls_" + std::to_string(getpid()));
        fs::create_directories(directory_);
        device_ = MakeIdentity(directory_, "device", "IP:127.0.0.1");
        stranger_ = MakeIdentity(directory_, "stranger", "IP:127.0.0.1");
        misnamed_ = MakeIdentity(directory_, "misnamed", "DNS:device.invalid");
    }
    static void TearDownTestSuite() { fs::remove_all(directory_); }

    void SetUp() override { ASSERT_TRUE(manager_.Start(2)); }
    void TearDown() override {
        // The client is closed and released first, while its engine still runs and the libraries
        // that it calls are still loaded.
        if (client_) client_->Close();
        client_.reset();
        manager_.Stop();
        OpensslMgr::GetInstance().UnloadLibraries();
    }

    void Trust(const Identity& identity) {
        ASSERT_TRUE(OpensslMgr::GetInstance().LoadLibraries("libcrypto.so.3", "libssl.so.3",
                                                            identity.certificate.c_str()));
    }

    // TLS is chosen before the connect, but the handshake is a step of its own after it. A false
    // result can come from either, so the tests first make sure that the server has a port.
    bool ConnectTls(int port, int handshakeMs = kHandshakeMs) {
        client_ = std::make_shared<TPTCPClient>(manager_, &listener_);
        client_->SetSSL(true);
        return client_->Connect("127.0.0.1", port, 3000) && client_->TryConnectSSL(handshakeMs);
    }

    static inline fs::path directory_;
    static inline Identity device_;
    static inline Identity stranger_;
    static inline Identity misnamed_;

    TPNetworkManager manager_;
    RecordingListener listener_;
    std::shared_ptr<TPTCPClient> client_;
};

TEST_F(TlsMode, ATrustedDeviceCarriesDataBothWays) {
    Trust(device_);
    // Held in an optional so that the test can end the server partway and watch the connection
    // being lost.
    std::optional<ReversingServer> server(device_);
    ASSERT_NE(server->Port(), 0);
    ASSERT_TRUE(ConnectTls(server->Port()));

    for (const char* line : {"hello\n", "second line\n"})
        EXPECT_EQ(client_->Send(0, VELKOR::AsBytes(line)), SendResult::kOk);
    EXPECT_TRUE(listener_.AwaitData("olleh\nenil dnoces\n")) << listener_.Get().data;
    server.reset();
    EXPECT_TRUE(listener_.AwaitDisconnects(1)) << "a connection lost after its handshake is told of";
}

TEST_F(TlsMode, RefusesAnUntrustedCertificate) {
    Trust(device_);
    // The stranger's certificate names the right address, so the missing trust is the only ground
    // for refusing it.
    ReversingServer server(stranger_);
    ASSERT_NE(server.Port(), 0);
    EXPECT_FALSE(ConnectTls(server.Port()));
    EXPECT_NE(client_->Send(0, VELKOR::AsBytes("secret\n")), SendResult::kOk);
}

TEST_F(TlsMode, RefusesACertificateForAnotherName) {
    // The certificate is trusted here, which leaves the wrong name as the only ground for refusal.
    Trust(misnamed_);
    ReversingServer server(misnamed_);
    ASSERT_NE(server.Port(), 0);
    EXPECT_FALSE(ConnectTls(server.Port()));
}

TEST_F(TlsMode, ASilentPeerTimesOutAndSeesNoPlaintext) {
    Trust(device_);
    PlainPeer peer;
    client_ = std::make_shared<TPTCPClient>(manager_, &listener_);
    client_->SetSSL(true);
    ASSERT_TRUE(client_->Connect("127.0.0.1", peer.Port(), 3000));
    EXPECT_NE(client_->Send(0, VELKOR::AsBytes("secret")), SendResult::kOk) << "nothing before the handshake";
    // The peer reads but never answers, so the handshake can only end by its time-out.
    EXPECT_FALSE(client_->TryConnectSSL(300));

    // The client has sent its hello by now, so there are bytes in which the refused packet would
    // show, had it been kept and sent later.
    const std::string hello = peer.Received();
    ASSERT_GE(hello.size(), 3U);
    EXPECT_EQ(hello[0], 0x16) << "a handshake record";
    EXPECT_EQ(hello.find("secret"), std::string::npos);
    EXPECT_NE(client_->Send(0, VELKOR::AsBytes("secret")), SendResult::kOk) << "nor after a failed one";
    EXPECT_EQ(listener_.Get().disconnects, 0) << "a failed handshake drops the connection without a notice";
}

TEST_F(TlsMode, BytesThatAreNoRecordsEndTheConnection) {
    Trust(device_);
    // A plain server that answers the hello with bytes that are no TLS record.
    PlainPeer garbage(std::string(64, '\x7f'));
    const auto patience = std::chrono::duration_cast<std::chrono::milliseconds>(kPatience).count();
    EXPECT_FALSE(ConnectTls(garbage.Port(), static_cast<int>(patience)));
    EXPECT_TRUE(WaitUntil([&] { return garbage.HungUp(); }))
        << "the client keeps a connection it cannot read";
    EXPECT_FALSE(client_->IsConnected());
}

// The ways in which a handshake fails here. NameOf uses the values as indexes, so a new one needs
// its name at the same place there.
enum class Ending { kUntrusted, kMisnamed, kGarbage, kSilent };

class FailedHandshake : public TlsMode, public testing::WithParamInterface<Ending> {};

// Whatever ends the handshake, the caller learns it from the result alone and can use the same
// client again.
TEST_P(FailedHandshake, DropsTheConnectionWithoutANotice) {
    std::optional<ReversingServer> server;
    std::optional<PlainPeer> peer;
    int handshakeMs = kHandshakeMs;
    switch (GetParam()) {
        case Ending::kUntrusted:
            Trust(device_);
            server.emplace(stranger_);
            break;
        case Ending::kMisnamed:
            Trust(misnamed_);
            server.emplace(misnamed_);
            break;
        case Ending::kGarbage:
            Trust(device_);
            peer.emplace(std::string(64, '\x7f'));
            break;
        case Ending::kSilent:
            Trust(device_);
            peer.emplace();
            // A silent peer is always waited for to the end, so this case gets a short time.
            handshakeMs = 300;
            break;
    }
    // Each case above has made exactly one of the two.
    const int port = server ? server->Port() : peer->Port();
    ASSERT_NE(port, 0);
    EXPECT_FALSE(ConnectTls(port, handshakeMs));
    EXPECT_FALSE(client_->IsConnected());

    // A notice of the failure would be delivered before anything that the client receives later.
    PlainPeer echo("pong");
    // The same client and listener go on without TLS, so a late notice of the failed handshake
    // would land in the record that is checked at the end.
    client_->SetSSL(false);
    ASSERT_TRUE(client_->Connect("127.0.0.1", echo.Port(), 3000));
    EXPECT_EQ(client_->Send(0, VELKOR::AsBytes("ping")), SendResult::kOk);
    ASSERT_TRUE(listener_.AwaitData("pong"));
    EXPECT_EQ(listener_.Get().disconnects, 0);
}

std::string NameOf(const testing::TestParamInfo<Ending>& ending) {
    constexpr const char* kNames[] = {"Untrusted", "Misnamed", "Garbage", "Silent"};
    // The names stand in the order of Ending: kGarbage has the value 2 and gives "Garbage". They
    // become part of the test names, where GoogleTest takes only letters, digits and underscores.
    return kNames[static_cast<int>(ending.param)];
}

INSTANTIATE_TEST_SUITE_P(TlsMode, FailedHandshake,
                         testing::Values(Ending::kUntrusted, Ending::kMisnamed, Ending::kGarbage,
                                         Ending::kSilent),
                         NameOf);

TEST(OpensslMgr, WithoutLibrariesNothingIsCalled) {
    OpensslMgr& ssl = OpensslMgr::GetInstance();
    // The manager is shared by the whole process, so the test first brings it to a known state.
    ssl.UnloadLibraries();
    EXPECT_FALSE(ssl.LoadLibraries(nullptr, "libssl.so.3"));
    EXPECT_FALSE(ssl.LoadLibraries("libcrypto.so.3", "no-such-library.so"));
    char buffer[8];
    // This is no real connection and must never reach OpenSSL; with no library loaded, the calls
    // have to return before they use it.
    auto* fake = reinterpret_cast<SSL*>(buffer);
    // What a call gives without the libraries follows the return type of the function: -1 for a
    // number, null for a pointer, and false for a function that returns nothing.
    EXPECT_EQ(ssl.Call(&OpensslApi::SSL_read, fake, buffer, 8), -1);
    EXPECT_EQ(ssl.Call(&OpensslApi::BIO_s_mem), nullptr);
    EXPECT_FALSE(ssl.Call(&OpensslApi::SSL_free, fake));
    // Unloading succeeds with nothing loaded, here after two failed attempts to load.
    EXPECT_TRUE(ssl.UnloadLibraries());

    ASSERT_TRUE(ssl.LoadLibraries("libcrypto.so.3", "libssl.so.3"));
    EXPECT_EQ(ssl.Call(&OpensslApi::SSL_read, nullptr, buffer, 8), -1) << "no connection, no call";
    {
        // The block makes the state end before the libraries are unloaded, since releasing it
        // still needs them.
        const auto state = OpensslData::Create("127.0.0.1");
        ASSERT_TRUE(state);
        EXPECT_TRUE(state->Bio(0));
        EXPECT_TRUE(state->Bio(1));
        // A state has two BIOs, with the indexes 0 and 1; any other index gives none.
        EXPECT_FALSE(state->Bio(2));
        EXPECT_FALSE(OpensslData::Create(""));
    }
    EXPECT_TRUE(ssl.UnloadLibraries());
}

TEST(OpensslMgr, LibrariesThatLoadButCannotStartAreLogged) {
    std::mutex mutex;
    std::vector<std::string> lines;
    VELKOR::OpenLog({.callback = [&](uint32_t, std::string_view line) {
        // The lock allows for a callback on another thread, and the wait further down for a line
        // that arrives late.
        std::scoped_lock lock(mutex);
        lines.emplace_back(line);
    }});
    OpensslMgr& ssl = OpensslMgr::GetInstance();
    ssl.UnloadLibraries();
    // Both load, but the crypto library cannot start the TLS one.
    EXPECT_FALSE(ssl.LoadLibraries("libcrypto.so.3", "libcrypto.so.3"));
    EXPECT_TRUE(WaitUntil([&] {
        std::scoped_lock lock(mutex);
        return std::ranges::any_of(lines, [](const std::string& line) {
            return line.find("initialise OpenSSL") != std::string::npos;
        });
    }));
    // The callback refers to the local mutex and lines, so the log has to be closed before they go
    // out of scope.
    VELKOR::CloseLog();
}

}  // namespace
}  // namespace velkor_test
