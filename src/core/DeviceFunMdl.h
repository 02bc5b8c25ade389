#pragma once

#include <deque>

#include <velkor/library.h>
#include <velkor/session.h>

#include "core/Device.h"
#include "core/FunMdl.h"
#include "core/HandleTable.h"
#include "foundation/Thread.h"

namespace VELKOR {

class LoginTask;
class Session;

// Logs devices in and out, and keeps them logged in. Its list of sessions decides which login handles are
// valid.
class CDeviceFunMdl final : public IFunMdl {
public:
    explicit CDeviceFunMdl(CManager& manager);

    int Start() override;
    // Ends the pending login tasks and logs every device out.
    int Stop() override;

    void SetNetworkParam(const NetworkParam* host);
    NetworkParam GetNetworkParam() const;
    int SetSecureKeyLength(const SecureKeyLengthParam* in, const SecureKeyLengthResult* out);

    // False for a handle that is not logged in.
    DeviceHold Hold(VK_HANDLE login) const;

    // A refusal of the first login gives neither a handle nor an error.
    HandleOrError Login(const LoginInParam* in, LoginOutParam* out);
    int Logout(VK_HANDLE login);

    HandleOrError StartLogin(const StartLoginParam* in, const StartLoginResult* out);
    int StopLogin(VK_HANDLE login);
    int CancelLoginTask(int taskId);

    static int TransmitInfo(CDevice& device, const TransmitInParam* in, TransmitOutParam* out, int waitMs);
    static int GetDevSelfTest(CDevice& device, const SelfTestInParam* in, SelfTestOutParam* out, int waitMs);

    // For the timer thread, each once a second.
    void KeepAlivePass();
    void ReconnectPass();

    // `kind` is a VK_LINK_*. The event thread delivers one report per ProcessDisconnect.
    void QueueDisconnectReport(VK_HANDLE login, int kind);
    void ProcessDisconnect();

    // Has the device's spare links closed. The release thread serves one device per ReleasePass.
    void QueueRelease(VK_HANDLE login);
    void ReleasePass();

private:
    struct DisconnectReport {
        VK_HANDLE login;
        int kind;
    };

    // Makes the handle valid. False once the module is stopping.
    bool List(const std::shared_ptr<Session>& session);
    int EndSessions(std::span<const std::shared_ptr<Session>> sessions);
    template <class Step>
    void StepSessions(Step step);

    // Stops the pending task of the login handle, or else the first one with the task id. The host hears
    // nothing of it.
    int StopLoginTask(VK_HANDLE login, int taskId, bool byHandle);
    void LoginTaskThread();
    // One step of every pending task. False when there was none.
    bool ProcessLoginTasks();
    void StepLoginTask(LoginTask& task);

    NetworkSettings settings_;

    std::mutex admissionMutex_;  // guards running_, and makes looking at it and adding to a table one step
    bool running_ = false;
    HandleTable<Session> sessions_;
    HandleTable<LoginTask> loginTasks_;

    std::mutex queueMutex_;  // guards the two queues
    std::deque<DisconnectReport> reports_;
    std::deque<VK_HANDLE> releases_;

    COSEvent stopLoginThread_{COSEvent::kManualReset};
    COSEvent loginTaskAdded_;
    COSThread loginThread_;
};

}  // namespace VELKOR
