// Every kind of callback that the library makes to its host, against a host whose callback misbehaves: it
// throws, it closes its own handle, it closes another handle of its kind, or it blocks while another thread
// closes its handle. Whatever it does, the library goes on, nothing waits out a device's wait, and no
// callback runs once the close of its handle has returned.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>

#include <velkor/access.h>
#include <velkor/events.h>
#include <velkor/files.h>
#include <velkor/live.h>
#include <velkor/talk.h>
#include <velkor/upgrade.h>
#include <velkor/wireless.h>

#include "support/DeviceTest.h"
#include "support/EncodedMedia.h"
#include "support/RecordingPlayLibrary.h"
#include "support/device/EventPushes.h"
#include "support/device/RtspServer.h"
#include "support/device/TalkPeer.h"

namespace velkor_test {
namespace {

using namespace std::chrono_literals;

enum class Misbehaviour { kNone, kThrows, kClosesItsOwn, kClosesAnother, kBlocks };

// The user data of one handle's callback: what the callback does, and what it has been through.
class Host {
public:
    explicit Host(Misbehaviour does) : does_(does) {}

    // The handle's close, for a callback that closes one.
    std::function<int(VK_HANDLE)> close;
    // Whose handle kClosesAnother closes.
    Host* victim = nullptr;

    // Each misbehaviour but kThrows happens once, at the first call after this.
    void Arm() { armed_ = true; }

    // From the callback; `own` is its handle when its arguments name it.
    void Called(VK_HANDLE own) {
        if (own && !handle_) handle_ = own;
        if (closed_) ++late_;
        ++calls_;
        if (does_ == Misbehaviour::kThrows) throw std::runtime_error("the host's callback fails");
        if (!armed_.exchange(false)) return;
        switch (does_) {
            case Misbehaviour::kClosesItsOwn:
                closeResult_ = close(Handle());
                MarkClosed();
                break;
            case Misbehaviour::kClosesAnother:
                closeResult_ = close(victim->Handle());
                victim->MarkClosed();
                break;
            case Misbehaviour::kBlocks: Block(); break;
            default: break;
        }
    }

    VK_HANDLE Handle() const { return handle_; }
    void SetHandle(VK_HANDLE handle) {
        VK_HANDLE none = nullptr;
        handle_.compare_exchange_strong(none, handle);
    }
    int Calls() const { return calls_; }
    // Calls that began after the close of the handle had returned.
    int Late() const { return late_; }
    bool Closed() const { return closed_; }
    void MarkClosed() { closed_ = true; }
    // Of the close that the callback made; 1 before it has made one.
    int CloseResult() const { return closeResult_; }

    bool Inside() {
        std::scoped_lock lock(mutex_);
        return inside_;
    }
    void Release() {
        std::scoped_lock lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

private:
    void Block() {
        std::unique_lock lock(mutex_);
        inside_ = true;
        changed_.wait(lock, [this] { return released_; });
    }

    const Misbehaviour does_;
    std::atomic<bool> armed_ = false;
    std::atomic<VK_HANDLE> handle_ = nullptr;
    std::atomic<int> calls_ = 0;
    std::atomic<int> late_ = 0;
    std::atomic<bool> closed_ = false;
    std::atomic<int> closeResult_ = 1;

    std::mutex mutex_;  // guards the two below
    std::condition_variable changed_;
    bool inside_ = false;
    bool released_ = false;
};

// A device of its own with a login, the peers of its media, and what a kind keeps of its handle there.
class Kind;

struct Site {
    Kind* kind = nullptr;
    SimulatedDevice device;
    TalkPeer peer{device};
    RtspServer rtsp;
    VK_HANDLE login = nullptr;

    uint32_t sid = 0;  // of the site's attach, where the device's pushes name one
    uint16_t sequence = 1;
    std::atomic<bool> answering = true;  // whether the device answers at once what a kind holds back
    std::string path;                    // of a file that the kind needs
};

int LogOut(VK_HANDLE login) {
    VK_Logout(login);
    return IsListed(login) ? VK_ERROR_FAILED : VK_OK;
}

// How a kind's callbacks come.
enum class Flow {
    kProvoked,    // once more for each provocation
    kOnce,        // once for each handle, after the first provocation
    kDuringOpen,  // twice, while the handle is opened
};

// One kind of callback, of one handle at most on each site.
class Kind {
public:
    virtual ~Kind() = default;

    // Teaches the device, before its site logs in.
    virtual void Teach(Site& /*site*/) {}
    // Opens a handle whose callback hands its calls to `host`. Null when that fails.
    virtual VK_HANDLE Open(Site& site, Host& host) = 0;
    // Makes the callback of the site's handle run again.
    virtual void Provoke(Site& /*site*/) {}
    // VK_OK when the handle is closed.
    virtual int Close(VK_HANDLE handle) = 0;
    // Lets go of what the device holds back, before the library is cleaned up.
    virtual void Finish(Site& /*site*/) {}

    Flow flow = Flow::kProvoked;
    // Whether the close waits for a callback of the handle that runs on another thread.
    bool closeWaits = true;
};

class Disconnects final : public Kind {
public:
    VK_HANDLE Open(Site& site, Host& host) override {
        LoginTo login(site.device);
        login.in.onDisconnect = [](VK_HANDLE handle, int, const char*, int, void* user) {
            static_cast<Host*>(user)->Called(handle);
        };
        login.in.user = &host;
        return login();
    }
    // The loss, and soon the return.
    void Provoke(Site& site) override { site.device.ResetConnections(); }
    int Close(VK_HANDLE handle) override { return LogOut(handle); }
};

class LoginResults final : public Kind {
public:
    LoginResults() { flow = Flow::kOnce; }

    // The task waits for the device to take connections.
    VK_HANDLE Open(Site& site, Host& host) override {
        site.device.RefuseConnections();
        account_ = site.device.Account();
        auto param = Sized<StartLoginParam>();
        param.address = site.device.Address();
        param.port = site.device.Port();
        param.userName = account_.user.c_str();
        param.password = account_.password.c_str();
        param.onResult = [](VK_HANDLE login, const char*, int, VK_BOOL, const LoginOutParam*, void* user) {
            static_cast<Host*>(user)->Called(login);
        };
        param.resultUser = &host;
        auto result = Sized<StartLoginResult>();
        return VK_StartLogin(&param, &result);
    }
    void Provoke(Site& site) override { site.device.RefuseConnections(false); }
    int Close(VK_HANDLE handle) override { return VK_StopLogin(handle) ? VK_OK : LogOut(handle); }

private:
    Credentials account_;
};

class Events final : public Kind {
public:
    Events() {
        // Events that were queued before a stop are still delivered.
        closeWaits = false;
    }

    void Teach(Site& site) override { AcceptSubscriptions(site.device, kSid); }
    VK_HANDLE Open(Site& site, Host& host) override {
        auto param = Sized<EventSubscribeParam>();
        std::strcpy(param.codes.codes, "All");
        param.callback = [](VK_HANDLE, const char*, const AlarmEventInfo*, void* user) {
            static_cast<Host*>(user)->Called(nullptr);
        };
        param.user = &host;
        return VK_Subscribe(site.login, &param, nullptr, kWait);
    }
    void Provoke(Site& site) override { site.device.Push(EventPush(kSid, {{.code = "VideoMotion"}})); }
    int Close(VK_HANDLE handle) override { return ErrorOf(VK_StopSubscribe(handle)); }

private:
    static constexpr uint32_t kSid = 31;
};

// Opens live views of the site's RTSP server and sends them packets.
class LiveView : public Kind {
public:
    void Provoke(Site& site) override { site.rtsp.SendMedia(Packets(site)); }
    int Close(VK_HANDLE handle) override { return VK_StopRealPlay(handle); }

protected:
    VK_HANDLE Play(Site& site, VK_RealDataCallback callback, void* user, void* window) {
        RealPlayUrl url{.dwSize = sizeof url, .url = {}};
        std::snprintf(url.url, sizeof url.url, "%s", site.rtsp.Url().c_str());
        const RealPlayParam param{.dwSize = sizeof param,
                                  .url = &url,
                                  .callback = callback,
                                  .user = user,
                                  .window = window,
                                  .reserved1 = 0,
                                  .reserved2 = 0};
        const VK_HANDLE play = VK_RealPlay(site.login, &param, 0);
        // Media goes only to a connection that has played.
        EXPECT_TRUE(!play || site.rtsp.WaitFor("PLAY"));
        return play;
    }

    virtual std::vector<Buffer> Packets(Site& site) {
        return {MakeRtpPacket({.payloadType = 96, .sequence = site.sequence++}, Buffer(40, 7))};
    }
};

class StreamData final : public LiveView {
public:
    VK_HANDLE Open(Site& site, Host& host) override {
        return Play(
            site,
            [](VK_HANDLE play, const uint8_t*, uint32_t, int32_t, void* user) {
                static_cast<Host*>(user)->Called(play);
            },
            &host, nullptr);
    }
};

// Plays that render, on the play library, which calls back for each picture that it decodes. Its callbacks
// are set for the whole library, so this finds the host of each play.
class Rendered : public LiveView {
protected:
    static inline void* const kWindow = reinterpret_cast<void*>(0x5151);

    VK_HANDLE OpenRendered(Site& site, Host& host) {
        const VK_HANDLE play = Play(site, nullptr, nullptr, kWindow);
        std::scoped_lock lock(mutex_);
        hosts_[play] = &host;
        return play;
    }

    void Called(VK_HANDLE play) {
        Host* host = nullptr;
        {
            std::scoped_lock lock(mutex_);
            const auto found = hosts_.find(play);
            if (found != hosts_.end()) host = found->second;
        }
        if (host) host->Called(play);
    }

    // Two pictures, the first a key frame, numbered and timed on from those sent before.
    std::vector<Buffer> Packets(Site& site) override {
        static const std::vector<Buffer> pictures = PacketizeH264(EncodeH264("64x48", 2));
        std::vector<Buffer> packets = pictures;
        const uint32_t later = site.sequence * 3600U;
        for (Buffer& packet : packets) {
            const uint16_t sequence = site.sequence++;
            packet[2] = static_cast<uint8_t>(sequence >> 8);
            packet[3] = static_cast<uint8_t>(sequence);
            uint32_t timestamp = 0;
            for (size_t at = 4; at < 8; ++at) timestamp = timestamp << 8 | packet[at];
            timestamp += later;
            for (size_t at = 8; at-- > 4; timestamp >>= 8) packet[at] = static_cast<uint8_t>(timestamp);
        }
        return packets;
    }

private:
    std::mutex mutex_;  // guards hosts_
    std::map<VK_HANDLE, Host*> hosts_;
};

class Draws final : public Rendered {
public:
    VK_HANDLE Open(Site& site, Host& host) override {
        VK_RigisterDrawFun(
            [](VK_HANDLE, VK_HANDLE play, void*, void* user) { static_cast<Draws*>(user)->Called(play); },
            this);
        const VK_HANDLE play = OpenRendered(site, host);
        VK_RigisterDrawFun(nullptr, nullptr);  // the play keeps its own
        return play;
    }
};

class Decodes final : public Rendered {
public:
    VK_HANDLE Open(Site& site, Host& host) override {
        VK_SetDecCallBack([](VK_HANDLE, VK_HANDLE play, const DecodedFrame*, const DecodedFrameInfo*,
                             void* user, void*) { static_cast<Decodes*>(user)->Called(play); },
                          this, nullptr);
        const VK_HANDLE play = OpenRendered(site, host);
        VK_SetDecCallBack(nullptr, nullptr, nullptr);  // the play keeps its own
        return play;
    }
};

// Talks without local audio, whose callbacks pass on the calls of one data type.
template <int32_t kType>
class Talks : public Kind {
public:
    void Teach(Site& site) override { site.device.Answer("VideoTalkPeer.factory.instance"); }
    int Close(VK_HANDLE handle) override { return VK_StopTalk(handle); }

protected:
    static VK_HANDLE Start(Site& site, Host& host) {
        auto format = Sized<TalkAudioFormat>();
        format.encodeType = VK_TALK_AUDIO_PCM;
        format.sampleRate = 8000;
        format.bitsPerSample = 16;
        EXPECT_TRUE(VK_SetDeviceMode(site.login, VK_DEVICE_MODE_AUDIO_FORMAT, &format));
        EXPECT_TRUE(VK_SetDeviceMode(site.login, VK_DEVICE_MODE_TALK_WITHOUT_AUDIO, nullptr));
        auto param = Sized<StartTalkParam>();
        param.rtpPortBase = UdpEndpoint::FreePortPair();
        param.callback = [](VK_HANDLE talk, int32_t type, const uint8_t*, uint32_t, int32_t, void* user) {
            if (type == kType) static_cast<Host*>(user)->Called(talk);
        };
        param.user = &host;
        param.waitMs = kWait;
        return VK_StartTalk(site.login, &param, 1);
    }
};

class TalkStates final : public Talks<VK_TALK_STATE> {
public:
    VK_HANDLE Open(Site& site, Host& host) override { return Start(site, host); }
    void Provoke(Site& site) override { site.peer.PushState("Ringing"); }
};

class TalkFrames final : public Talks<VK_TALK_AUDIO_FRAME> {
public:
    // The first frame comes once the answer has opened the media, aside.
    VK_HANDLE Open(Site& site, Host& host) override {
        const VK_HANDLE talk = Start(site, host);
        if (!talk) return nullptr;
        site.peer.PushState("Answer");
        EXPECT_TRUE(WaitUntil([&] {
            Provoke(site);
            return host.Calls() > 0;
        }));
        return talk;
    }
    void Provoke(Site& site) override {
        const uint16_t sequence = site.sequence++;
        const Buffer packet = MakeRtpPacket({.sequence = sequence, .timestamp = sequence}, Buffer(8, 1));
        site.peer.SendAudio({packet.begin(), packet.end()});
    }
};

// The microphone of the play library, which reaches every talk.
class Captures final : public Talks<VK_TALK_LOCAL_AUDIO> {
public:
    VK_HANDLE Open(Site& site, Host& host) override {
        const VK_HANDLE talk = Start(site, host);
        EXPECT_TRUE(VK_StartRecord());
        return talk;
    }
    void Provoke(Site& /*site*/) override { play_.Capture("samples"); }
    void Finish(Site& /*site*/) override { VK_StopRecord(); }

private:
    RecordingPlayLibrary play_;
};

class OfflineAuths final : public Kind {
public:
    void Teach(Site& site) override {
        for (const char* method : {"SmartLock.attach", "SmartLock.detach"}) site.device.Answer(method);
    }
    VK_HANDLE Open(Site& site, Host& host) override {
        auto in = Sized<SmartLockAttachParam>();
        std::strcpy(in.uuid, "lock");
        in.callback = [](VK_HANDLE, VK_HANDLE attachment, const OfflineAuthInfo*, void* user) {
            static_cast<Host*>(user)->Called(attachment);
        };
        in.userData = &host;
        SizeOnlyParam out{sizeof out};
        const VK_HANDLE attachment = VK_AttachSmartLockOfflineAuth(site.login, &in, &out, kWait);
        if (attachment) site.sid = site.device.Last("SmartLock.attach").id;  // the pushes name the attach
        return attachment;
    }
    void Provoke(Site& site) override {
        site.device.Push(CallbackPush("client.notifyOfflineAuth", site.sid, R"({"CredentialInfo": {}})"));
    }
    int Close(VK_HANDLE handle) override { return ErrorOf(VK_DetachSmartLockOfflineAuth(handle)); }
};

class WirelessReports final : public Kind {
public:
    void Teach(Site& site) override {
        site.device.Answer("LowRateWPAN.attach", JsonText(R"({"SID": 55})"));
        site.device.Answer("LowRateWPAN.detach");
    }
    VK_HANDLE Open(Site& site, Host& host) override {
        const WpanAttachParam param{sizeof param,
                                    [](VK_HANDLE, VK_HANDLE attachment, const WpanDevice*, int32_t,
                                       void* user) { static_cast<Host*>(user)->Called(attachment); },
                                    &host};
        auto out = Sized<SizeOnlyParam>();
        return VK_AttachLowRateWPAN(site.login, &param, &out, kWait);
    }
    void Provoke(Site& site) override { site.device.Push(SidPush("client.notifyLowRateWPAN", 55, "{}")); }
    int Close(VK_HANDLE handle) override { return ErrorOf(VK_DetachLowRateWPAN(handle)); }
};

// Upgrades that send a report for each chunk, which the device answers only when provoked.
class UpgradeReports final : public Kind {
public:
    ~UpgradeReports() override {
        for (const std::string& path : paths_) std::filesystem::remove(path);
    }

    void Teach(Site& site) override {
        for (const char* method : {"upgrader.prepare", "upgrader.execute", "upgrader.cancel"})
            site.device.Answer(method);
        site.device.On("upgrader.appendData", [&site](const ReceivedRequest&) {
            Reply reply = Reply::Success();
            return site.answering ? reply : reply.Held();
        });
    }
    VK_HANDLE Open(Site& site, Host& host) override {
        site.answering = false;
        site.path = (std::filesystem::temp_directory_path() / ("velkor-callback-" + std::to_string(getpid()) +
                                                               "-" + std::to_string(site.device.Port())))
                        .string();
        paths_.push_back(site.path);
        std::ofstream(site.path, std::ios::binary) << std::string(64 * 16'384, 'i');
        const UpgradeStartParam param{sizeof param, site.path.c_str(),
                                      [](VK_HANDLE, UpgradeProgress* progress, void* user) {
                                          static_cast<Host*>(user)->Called(progress->upgrade);
                                      },
                                      &host};
        const VK_HANDLE upgrade = VK_StartUpgrade(site.login, &param, nullptr, kWait);
        if (upgrade) {
            std::scoped_lock lock(mutex_);
            sites_[upgrade] = &site;
        }
        EXPECT_TRUE(!upgrade || VK_ExecuteUpgrade(upgrade));
        return upgrade;
    }
    // Answers the next chunk, once it has come, unless the upgrade has been stopped.
    void Provoke(Site& site) override {
        if (site.answering) return;
        EXPECT_TRUE(site.device.WaitFor("upgrader.appendData", site.sequence++));
        site.device.ReleaseHeld();
    }
    // The thread may be waiting for the device to answer its chunk, so the device answers from now on.
    int Close(VK_HANDLE handle) override {
        {
            std::scoped_lock lock(mutex_);
            if (const auto found = sites_.find(handle); found != sites_.end()) Finish(*found->second);
        }
        return ErrorOf(VK_StopUpgrade(handle));
    }
    void Finish(Site& site) override {
        site.answering = true;
        site.device.ReleaseHeld();
    }

private:
    std::mutex mutex_;  // guards sites_
    std::map<VK_HANDLE, Site*> sites_;
    std::vector<std::string> paths_;
};

// A download, which hands over its file and then its progress, on the thread that asks for it.
class FileTransfers final : public Kind {
public:
    FileTransfers() { flow = Flow::kDuringOpen; }

    void Teach(Site& site) override {
        site.device.On("FileManager.downloadFile",
                       Reply::Success(JsonText(R"({"fileLength": 4})")).WithBinary("file"));
    }
    VK_HANDLE Open(Site& site, Host& host) override {
        auto param = Sized<DownloadFileParam>();
        std::strcpy(param.fileName, "/mnt/file");
        param.data = [](VK_HANDLE transfer, const void*, int32_t, int32_t, void* user) {
            static_cast<Host*>(user)->Called(transfer);
        };
        param.dataUserData = &host;
        param.progress = [](VK_HANDLE transfer, int64_t, int64_t, int32_t, void* user) {
            static_cast<Host*>(user)->Called(transfer);
        };
        param.progressUserData = &host;
        return VK_StartDownLoadFile(site.login, &param, nullptr, kWait);
    }
    int Close(VK_HANDLE handle) override { return ErrorOf(VK_StopDownLoadFile(handle, nullptr)); }
};

struct KindRow {
    const char* name;
    std::function<std::unique_ptr<Kind>()> make;
    // Its own play library takes the place of the one that renders.
    bool ownPlayLibrary = false;

    friend void PrintTo(const KindRow& row, std::ostream* out) { *out << row.name; }
};

template <class T>
KindRow Row(const char* name, bool ownPlayLibrary = false) {
    return {name, [] { return std::make_unique<T>(); }, ownPlayLibrary};
}

const KindRow kKinds[] = {
    Row<Disconnects>("Disconnect"),
    Row<LoginResults>("LoginResult"),
    Row<Events>("Event"),
    Row<StreamData>("StreamData"),
    Row<Draws>("Draw"),
    Row<Decodes>("Decode"),
    Row<TalkStates>("TalkState"),
    Row<TalkFrames>("TalkFrame"),
    Row<Captures>("TalkCapture", true),
    Row<OfflineAuths>("OfflineAuthorisation"),
    Row<WirelessReports>("WirelessReport"),
    Row<UpgradeReports>("UpgradeProgress"),
    Row<FileTransfers>("FileTransfer"),
};

// Sites, each logged in, and hosts that outlive every callback. A wait that the device does not answer is
// longer than patience, so that a close that waits one out fails the test.
class CallbackFixture : public LibraryTest {
protected:
    CallbackFixture() {
        const NetworkParam longWait{.dwSize = offsetof(NetworkParam, connectTimeoutMs),
                                    .waitMs = static_cast<int32_t>(2 * kPatience / 1ms)};
        VK_SetNetworkParam(&longWait);
    }

    void TearDown() override {
        for (Host& host : hosts_) host.Release();
        for (auto& site : sites_) site->kind->Finish(*site);
        LibraryTest::TearDown();
    }

    // The first kind is the one that NewSite() serves.
    Kind& Use(const KindRow& row) {
        Kind& kind = *kinds_.emplace_back(row.make());
        if (!kind_) kind_ = &kind;
        return kind;
    }

    Site& NewSite() { return NewSite(*kind_); }
    Site& NewSite(Kind& kind) {
        auto& site = *sites_.emplace_back(std::make_unique<Site>());
        site.kind = &kind;
        kind.Teach(site);
        site.login = LoginTo(site.device)();
        EXPECT_NE(site.login, nullptr) << VK_GetLastError();
        return site;
    }

    Host& NewHost(Misbehaviour does) { return hosts_.emplace_back(does); }

    VK_HANDLE Open(Site& site, Host& host) {
        host.close = [&kind = *site.kind](VK_HANDLE handle) { return kind.Close(handle); };
        const VK_HANDLE handle = site.kind->Open(site, host);
        if (handle) host.SetHandle(handle);
        return handle;
    }

    // Provokes the site, and waits for the call that this brings the host, or that its handle had coming.
    [[nodiscard]] static bool ProvokeCall(Site& site, Host& host) {
        const Flow flow = site.kind->flow;
        const int wanted = flow == Flow::kProvoked ? host.Calls() + 1 : flow == Flow::kOnce ? 1 : 2;
        site.kind->Provoke(site);
        return WaitUntil([&] { return host.Calls() >= wanted; });
    }

    // A new handle on the site has its callback called.
    [[nodiscard]] bool LibraryGoesOn(Site& site) {
        Host& witness = NewHost(Misbehaviour::kNone);
        return Open(site, witness) && ProvokeCall(site, witness);
    }

    Kind* kind_ = nullptr;
    std::vector<std::unique_ptr<Kind>> kinds_;
    std::deque<std::unique_ptr<Site>> sites_;
    std::deque<Host> hosts_;
};

class CallbackTest : public CallbackFixture, public testing::WithParamInterface<KindRow> {
protected:
    void SetUp() override { Use(GetParam()); }
};

TEST_P(CallbackTest, AThrowingCallbackStopsNothing) {
    Site& first = NewSite();
    Site& second = NewSite();
    Host& a = NewHost(Misbehaviour::kThrows);
    Host& b = NewHost(Misbehaviour::kThrows);
    ASSERT_NE(Open(first, a), nullptr) << VK_GetLastError();
    ASSERT_TRUE(ProvokeCall(first, a));

    ASSERT_NE(Open(second, b), nullptr) << VK_GetLastError();
    EXPECT_TRUE(ProvokeCall(second, b));
    EXPECT_TRUE(ProvokeCall(first, a));
    EXPECT_TRUE(ProvokeCall(second, b));
}

TEST_P(CallbackTest, ACallbackMayCloseItsOwnHandle) {
    Site& site = NewSite();
    Host& host = NewHost(Misbehaviour::kClosesItsOwn);
    if (kind_->flow == Flow::kDuringOpen) host.Arm();
    ASSERT_NE(Open(site, host), nullptr) << VK_GetLastError();
    host.Arm();
    kind_->Provoke(site);
    ASSERT_TRUE(WaitUntil([&] { return host.Closed(); }));
    EXPECT_EQ(host.CloseResult(), VK_OK);

    kind_->Provoke(site);
    EXPECT_TRUE(LibraryGoesOn(NewSite()));
    EXPECT_EQ(host.Late(), 0);
}

TEST_P(CallbackTest, ACallbackMayCloseAnotherHandle) {
    Site& first = NewSite();
    Site& second = NewSite();
    Host& closer = NewHost(Misbehaviour::kClosesAnother);
    Host& victim = NewHost(Misbehaviour::kNone);
    closer.victim = &victim;
    ASSERT_NE(Open(second, victim), nullptr) << VK_GetLastError();
    if (kind_->flow == Flow::kDuringOpen) closer.Arm();
    ASSERT_NE(Open(first, closer), nullptr) << VK_GetLastError();
    closer.Arm();
    kind_->Provoke(first);
    ASSERT_TRUE(WaitUntil([&] { return victim.Closed(); }));
    EXPECT_EQ(closer.CloseResult(), VK_OK);

    kind_->Provoke(second);
    EXPECT_TRUE(ProvokeCall(first, closer));
    EXPECT_TRUE(LibraryGoesOn(NewSite()));
    EXPECT_EQ(victim.Late(), 0);
}

TEST_P(CallbackTest, ACloseWaitsForACallbackThatBlocks) {
    Site& site = NewSite();
    Host& host = NewHost(Misbehaviour::kBlocks);
    std::future<void> opening;
    if (kind_->flow == Flow::kDuringOpen) {
        host.Arm();
        opening = std::async(std::launch::async, [&] { EXPECT_NE(Open(site, host), nullptr); });
    } else {
        ASSERT_NE(Open(site, host), nullptr) << VK_GetLastError();
        host.Arm();
        opening = std::async(std::launch::async, [&] { kind_->Provoke(site); });
    }
    ASSERT_TRUE(WaitUntil([&] { return host.Inside(); }));

    auto closing = std::async(std::launch::async, [&] { return kind_->Close(host.Handle()); });
    if (kind_->closeWaits) {
        EXPECT_EQ(closing.wait_for(200ms), std::future_status::timeout);
    }
    host.Release();
    EXPECT_EQ(closing.get(), VK_OK);
    host.MarkClosed();
    opening.get();

    kind_->Provoke(site);
    EXPECT_TRUE(LibraryGoesOn(NewSite()));
    EXPECT_EQ(host.Late(), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, CallbackTest, testing::ValuesIn(kKinds),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace velkor_test

namespace velkor_test {
namespace {

class AllKindsTest : public CallbackFixture {};

// One site for each kind; the microphone is left out, as its play library would take the place of the one
// that decodes.
TEST_F(AllKindsTest, EveryKindIsCalledAgainWhileEveryCallbackThrows) {
    struct Opened {
        const char* name;
        Site& site;
        Host& host;
    };
    std::vector<Opened> opened;
    for (const KindRow& row : kKinds) {
        if (row.ownPlayLibrary) continue;
        Site& site = NewSite(Use(row));
        Host& host = NewHost(Misbehaviour::kThrows);
        ASSERT_NE(Open(site, host), nullptr) << row.name << ": " << VK_GetLastError();
        opened.push_back({row.name, site, host});
    }
    for (int round = 0; round < 2; ++round) {
        for (const Opened& each : opened) EXPECT_TRUE(ProvokeCall(each.site, each.host)) << each.name;
    }
}

}  // namespace
}  // namespace velkor_test
