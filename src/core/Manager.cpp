#include "core/Manager.h"

#include "IOCP/TPNetworkManager.h"
#include "IOCP/TPObject.h"
#include "core/DeviceFunMdl.h"
#include "foundation/Log.h"
#include "foundation/Sequence.h"
#include "foundation/Versioned.h"

namespace VELKOR {
namespace {

constexpr uint32_t kLastRequestId = 0x7FFFFFF0;
constexpr uint32_t kTimerPeriodMs = 500;
constexpr uint32_t kClockPeriodMs = 5;

// Null when the settings are sound.
const char* FaultOf(const LogInfoParam* param) {
    if (!param || param->dwSize == 0) return "Invalid params!";
    if (!Covers(*param, &LogInfoParam::printStrategy)) return "Basic log info is null!";
    if (param->setPath == 1 && param->path[0] == '\0') return "Log path is null!";
    if (param->setFileCount == 1 && param->fileCount == 0) return "Log file number is 0!";
    if (param->setFileSize == 1 && param->fileSizeKB == 0) return "Log file size is 0!";
    if (param->setPrintStrategy == 1 && param->printStrategy > VK_LOG_TO_CONSOLE) {
        return "Log print strategy error!";
    }
    return nullptr;
}

}  // namespace

IFunMdl::IFunMdl(CManager& manager) : manager_(manager) { manager.AddModule(*this); }

CManager::CManager() : network_(std::make_unique<NET_TOOL::TPNetworkManager>()) {}

CManager::~CManager() = default;

int CManager::Startup(int workerCount) {
    // A callback could be waiting here for the very Cleanup that is waiting for it.
    if (COSThread::IsLibraryThread()) return VK_ERROR_STARTUP;

    std::scoped_lock lock(lifecycleMutex_);
    if (startCount_++ > 0) return VK_OK;
    pinned_ = platform::Library::Own();
    bool started = false;
    RunGuarded("start-up", [&] { started = StartAll(workerCount); });
    if (started) return VK_OK;
    StopAll();
    return VK_ERROR_STARTUP;
}

int CManager::Cleanup() {
    if (COSThread::IsLibraryThread()) return VK_ERROR_CLEANUP;

    std::scoped_lock lock(lifecycleMutex_);
    if (startCount_ == 1) return StopAll();
    if (startCount_ > 1) --startCount_;
    return VK_OK;
}

bool CManager::StartAll(int workerCount) {
    // The first links may be made before the clock thread first runs: they must not take a tick of the last
    // run, which the next refresh would show as a silence of however long the library was stopped.
    NET_TOOL::UpdateCachedTickCount();
    return network_->Start(workerCount) &&
           std::ranges::all_of(modules_, [](IFunMdl* module) { return module->Start() >= 0; }) &&
           eventThread_.Start("event thread", [this] { RunEvents(); }) &&
           timerThread_.Start("timer thread", [this] { RunTimer(); }) &&
           releaseThread_.Start("release thread", [this] { RunReleases(); }) &&
           clockThread_.Start("clock thread", [this] { RunClock(); });
}

template <class Operation>
int CManager::OnEveryModule(Operation operation) {
    int result = VK_OK;
    for (IFunMdl* module : modules_) {
        int status = VK_ERROR_SYSTEM;
        RunGuarded("a module's clean-up", [&] { status = operation(*module); });
        if (status < 0) result = VK_ERROR_CLEANUP;
    }
    return result;
}

int CManager::StopAll() {
    stopEvent_.Set();
    for (COSThread* thread : {&eventThread_, &timerThread_, &releaseThread_, &clockThread_}) thread->Join();
    stopEvent_.Reset();

    const int result = OnEveryModule([](IFunMdl& module) { return module.Stop(); });
    network_->Stop();
    startCount_ = 0;
    pinned_.Free();
    return result;
}

int CManager::ReleaseDeviceResources(CDevice& device) {
    return OnEveryModule([&](IFunMdl& module) { return module.ReleaseDevice(device); });
}

void CManager::RunEvents() {
    // In order of precedence: reports still reach the host before a stop, and a flood of events cannot delay
    // it.
    enum { kDisconnect, kStop, kAlarm };
    for (bool stopped = false; !stopped;) {
        RunGuarded("event thread", [&] {
            const auto woken = COSEvent::WaitAny({&disconnectEvent_, &stopEvent_, &alarmEvent_});
            stopped = woken == kStop;
            if (woken == kDisconnect) deviceModule_->ProcessDisconnect();
            if (woken == kAlarm && eventSource_) eventSource_->DispatchOneEvent();
        });
    }
}

void CManager::RunTimer() {
    for (bool keepAliveTurn = true; !stopEvent_.Wait(kTimerPeriodMs); keepAliveTurn = !keepAliveTurn) {
        RunGuarded("timer thread", [&] {
            if (!keepAliveTurn) return deviceModule_->ReconnectPass();
            deviceModule_->KeepAlivePass();
            for (IFunMdl* module : modules_) module->KeepAliveStreams();
        });
    }
}

void CManager::RunReleases() {
    enum { kRelease, kStop };
    for (bool stopped = false; !stopped;) {
        RunGuarded("release thread", [&] {
            stopped = COSEvent::WaitAny({&releaseEvent_, &stopEvent_}) == kStop;
            if (!stopped) deviceModule_->ReleasePass();
        });
    }
}

void CManager::RunClock() {
    do {
        NET_TOOL::UpdateCachedTickCount();
    } while (!stopEvent_.Wait(kClockPeriodMs));
}

uint32_t CManager::NextRequestId() {
    static constinit SequenceCounter ids(kLastRequestId);
    return ids.Next();
}

int CManager::LogOpen(const LogInfoParam* param) {
    if (const char* fault = FaultOf(param)) {
        LOG_ERROR("%s", fault);
        return VK_ERROR_INVALID_PARAM;
    }
    const LogInfoParam info = WorkingCopy(*param);
    LogOpenParams log;
    if (info.setPath == 1) log.path = info.path;
    if (info.setFileSize == 1) log.fileSizeKB = info.fileSizeKB;
    if (info.setFileCount == 1) log.fileCount = info.fileCount;
    if (info.setPrintStrategy == 1 && info.printStrategy == VK_LOG_TO_CONSOLE) log.outputMode = kLogToConsole;
    if (OpenLog(log) != kLogOpened) {
        LOG_ERROR("Failed to set log info file!");
        return VK_ERROR_OPEN_LOG;
    }
    return VK_OK;
}

int CManager::LogClose() {
    CloseLog();
    return VK_OK;
}

}  // namespace VELKOR
