#include "core/DeviceFunMdl.h"

#include "core/Manager.h"
#include "core/Net/TcpSocket.h"
#include "core/login/LoginTask.h"
#include "core/login/Session.h"
#include "foundation/JsonFields.h"

namespace VELKOR {
namespace {

constexpr uint32_t kLoginTaskPeriodMs = 10;

// Closing resets the connection, so the device gets this long to read the logout first.
constexpr std::chrono::milliseconds kLogoutGrace{50};

template <class T>
std::optional<T> PopFront(std::deque<T>& queue, std::mutex& mutex) {
    std::scoped_lock lock(mutex);
    if (queue.empty()) return std::nullopt;
    const T front = queue.front();
    queue.pop_front();
    return front;
}

}  // namespace

CDeviceFunMdl::CDeviceFunMdl(CManager& manager) : IFunMdl(manager) { manager.SetDeviceModule(*this); }

int CDeviceFunMdl::Start() {
    if (!loginThread_.Start("login thread", [this] { LoginTaskThread(); })) return VK_ERROR_SYSTEM;
    std::scoped_lock lock(admissionMutex_);
    running_ = true;
    return VK_OK;
}

int CDeviceFunMdl::Stop() {
    stopLoginThread_.Set();
    loginThread_.Join();
    stopLoginThread_.Reset();
    {
        std::scoped_lock lock(admissionMutex_);
        running_ = false;
    }
    for (const auto& task : loginTasks_.TakeAll()) task->Abandon();
    EndSessions(sessions_.TakeAll());

    std::scoped_lock lock(queueMutex_);
    reports_.clear();
    releases_.clear();
    return VK_OK;
}

// Settings

void CDeviceFunMdl::SetNetworkParam(const NetworkParam* host) {
    if (!host) return;
    const NetworkParam param = WorkingCopy(*host);
    const auto take = [](int32_t value, std::atomic<int>& setting) {
        if (value > 0) setting = value;
    };
    take(param.waitMs, settings_.waitMs);
    take(param.connectTimeoutMs, settings_.connectTimeoutMs);
    take(param.connectTries, settings_.connectTries);
    take(param.loginQueryWaitMs, settings_.loginQueryWaitMs);
    take(param.socketBufferSize, settings_.socketBufferSize);
}

NetworkParam CDeviceFunMdl::GetNetworkParam() const {
    return {.dwSize = sizeof(NetworkParam),
            .waitMs = settings_.waitMs,
            .connectTimeoutMs = settings_.connectTimeoutMs,
            .connectTries = settings_.connectTries,
            .loginQueryWaitMs = settings_.loginQueryWaitMs,
            .socketBufferSize = settings_.socketBufferSize};
}

int CDeviceFunMdl::SetSecureKeyLength(const SecureKeyLengthParam* in, const SecureKeyLengthResult* out) {
    if (!in || !Covers(*in, &SecureKeyLengthParam::keyLength) || !HasSize(out)) return VK_ERROR_INVALID_PARAM;
    switch (in->keyLength) {
        case VK_KEY_LENGTH_DEFAULT:
        case VK_KEY_LENGTH_128: settings_.secureKeyLength = KeyLengthSetting::k128; return VK_OK;
        case VK_KEY_LENGTH_192: settings_.secureKeyLength = KeyLengthSetting::k192; return VK_OK;
        case VK_KEY_LENGTH_256: settings_.secureKeyLength = KeyLengthSetting::k256; return VK_OK;
        default: return VK_ERROR_INVALID_PARAM;
    }
}

// The list of sessions

DeviceHold CDeviceFunMdl::Hold(VK_HANDLE login) const {
    const auto session = sessions_.Find(login);
    return session ? session->Device().Hold() : DeviceHold();
}

bool CDeviceFunMdl::List(const std::shared_ptr<Session>& session) {
    std::scoped_lock lock(admissionMutex_);
    if (!running_) return false;
    sessions_.Add(session->Device().Handle(), session);
    session->OnListed();
    return true;
}

int CDeviceFunMdl::Logout(VK_HANDLE login) {
    const auto session = sessions_.Take(login);
    return session ? EndSessions({&session, 1}) : VK_ERROR_INVALID_HANDLE;
}

int CDeviceFunMdl::EndSessions(std::span<const std::shared_ptr<Session>> sessions) {
    int result = VK_OK;
    for (const auto& session : sessions) {
        CDevice& device = session->Device();
        device.EndHolds();
        session->EndForLogout();
        if (const int error = Manager().ReleaseDeviceResources(device)) result = error;
        RunGuarded("logout", [&] { SendLogout(device); });
    }
    if (!sessions.empty()) std::this_thread::sleep_for(kLogoutGrace);
    for (const auto& session : sessions) session->Device().Close();
    return result;
}

// Login tasks

HandleOrError CDeviceFunMdl::StartLogin(const StartLoginParam* in, const StartLoginResult* out) {
    if (!HasSize(in) || !HasSize(out)) return VK_ERROR_INVALID_PARAM;
    const StartLoginParam param = WorkingCopy(*in);

    auto link = CTcpSocket::Create(Manager().Network(), settings_.socketBufferSize);
    if (!link) return VK_ERROR_SYSTEM;
    // Read whole: a host name cut short may name another host.
    LoginAccount account{.address = std::string(TextOrEmpty(param.address)),
                         .port = param.port,
                         .userName = std::string(TextOrEmpty(param.userName)),
                         .password = std::string(TextOrEmpty(param.password))};
    const auto device = std::make_shared<CDevice>(std::move(account), std::move(link), settings_);
    auto session =
        std::make_shared<Session>(*this, device, LinkObserver{param.onDisconnect, param.disconnectUser});

    std::scoped_lock lock(admissionMutex_);
    if (!running_) return VK_ERROR_CONNECT;
    loginTasks_.Add(device->Handle(), std::make_shared<LoginTask>(std::move(session), param));
    loginTaskAdded_.Set();
    return device->Handle();
}

int CDeviceFunMdl::StopLogin(VK_HANDLE login) { return StopLoginTask(login, 0, true); }

int CDeviceFunMdl::CancelLoginTask(int taskId) { return StopLoginTask(nullptr, taskId, false); }

int CDeviceFunMdl::StopLoginTask(VK_HANDLE login, int taskId, bool byHandle) {
    const auto stop = [&](VK_HANDLE handle) {
        const auto task = loginTasks_.Take(handle);
        if (task) task->Abandon();
        return task != nullptr;
    };
    if (byHandle) return stop(login) ? VK_OK : VK_ERROR_INVALID_HANDLE;
    // The first in start order that has not ended in the meantime.
    for (const auto& task : loginTasks_.All()) {
        if (task->Id() == taskId && stop(task->Device().Handle())) return VK_OK;
    }
    return VK_ERROR_INVALID_HANDLE;
}

void CDeviceFunMdl::LoginTaskThread() {
    while (!stopLoginThread_.Wait(kLoginTaskPeriodMs)) {
        RunGuarded("login thread", [&] {
            if (!ProcessLoginTasks()) COSEvent::WaitAny({&stopLoginThread_, &loginTaskAdded_});
        });
    }
}

bool CDeviceFunMdl::ProcessLoginTasks() {
    const auto tasks = loginTasks_.All();
    for (const auto& task : tasks) StepLoginTask(*task);
    return !tasks.empty();
}

void CDeviceFunMdl::StepLoginTask(LoginTask& task) {
    auto status = LoginTask::Status::kFailed;
    RunGuarded("login task", [&] { status = task.LoginStep(); });
    // A task that is no longer in the table was stopped by the host, who expects no report.
    if (status == LoginTask::Status::kRunning || !loginTasks_.Take(task.Device().Handle())) return;

    bool loggedIn = false;
    RunGuarded("login task",
               [&] { loggedIn = status == LoginTask::Status::kLoggedIn && List(task.GetSession()); });
    if (!loggedIn) task.Abandon();
    task.Report(loggedIn);
}

// The service threads' passes

template <class Step>
void CDeviceFunMdl::StepSessions(Step step) {
    for (const auto& session : sessions_.All()) {
        RunGuarded("timer thread", [&] {
            if (const DeviceHold held = session->Device().Hold()) step(*session);
        });
    }
}

void CDeviceFunMdl::KeepAlivePass() {
    StepSessions([](Session& session) { session.Heartbeat(); });
}

void CDeviceFunMdl::ReconnectPass() {
    StepSessions([&](Session& session) { session.ReconnectStep(Manager().EventSource()); });
}

void CDeviceFunMdl::QueueDisconnectReport(VK_HANDLE login, int kind) {
    std::scoped_lock lock(queueMutex_);
    reports_.push_back({login, kind});
    Manager().SignalDisconnect();
}

void CDeviceFunMdl::ProcessDisconnect() {
    const auto report = PopFront(reports_, queueMutex_);
    if (!report) return;
    Manager().SignalDisconnect();

    const auto session = sessions_.Find(report->login);
    if (!session || !session->Observer().callback) return;
    if (const DeviceHold device = session->Device().Hold()) {
        const auto [callback, user] = session->Observer();
        CallHost("the disconnect callback", callback, report->login, report->kind,
                 device->Account().address.c_str(), device->Account().port, user);
    }
}

void CDeviceFunMdl::QueueRelease(VK_HANDLE login) {
    std::scoped_lock lock(queueMutex_);
    releases_.push_back(login);
    Manager().SignalRelease();
}

void CDeviceFunMdl::ReleasePass() {
    const auto login = PopFront(releases_, queueMutex_);
    if (!login) return;
    Manager().SignalRelease();
    if (const DeviceHold device = Hold(*login)) device->ReleaseSubConnections();
}

}  // namespace VELKOR
