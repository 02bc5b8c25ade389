// The device's loudspeaker: playing its audio files and changing them.
#include <cstddef>
#include <memory>

#include "alarm_access/doors/DoorRequests.h"
#include "core/Transaction.h"
#include "foundation/JsonFields.h"
#include "foundation/NameTable.h"
#include "management/control/ControlFunMdl.h"

namespace VELKOR {
namespace {

constexpr std::string_view kFileActions[] = {"Update", "Add", "Del"};

// Keeps the device's word on why it did not play.
class CReqControlPlayAudio : public DeviceRequest {
public:
    static constexpr std::string_view kMethod = "speak.startPlay";

    explicit CReqControlPlayAudio(Json::Value params) : DeviceRequest(kMethod, std::move(params)) {}

    const char (&Status() const)[64] { return status_; }

private:
    int OnReply(JsonView root) override {
        ReadIfPresent(root["params"]["Status"], status_);
        return DeviceRequest::OnReply(root);
    }

    char status_[64] = {};
};

using CReqControlStopAudio = PlainRequest<"speak.stopPlay">;
using CReqSpeakUpdateFiles = PlainRequest<"speak.updateFiles">;

// An empty list sends no "info" at all.
Json::Value SpeakerFilesToJson(const SpeakerFileList& list) {
    Json::Value params;
    const auto entries = FirstOf(list.entries, list.count);
    if (entries.empty()) return params;
    WriteArray(params["info"], entries, [](Json::Value& file, const auto& entry) {
        Write(file["Path"], entry.path);
        file["Action"] = EnumToName(entry.action, kFileActions, RowZero::kIsAValue);
        file["SaveFlag"] = entry.save == 1;
    });
    return params;
}

// The entries to be sent must be the host's: each with a size, and all within its list, which holds its
// entries only whole (they lie as far apart as the first one's dwSize says).
bool HasEntrySizes(const SpeakerFileList& host) {
    if (!HasSize(&host)) return false;
    const int32_t count =
        Covers(host, &SpeakerFileList::count) ? std::clamp(host.count, 0, VK_MAX_SPEAKER_FILES) : 0;
    const auto entries = EntriesOf(host, &SpeakerFileList::entries);
    if (entries.Capacity() < count) return false;
    for (int32_t i = 0; i < count; ++i) {
        if (entries.SizeOf(i) < 1) return false;
    }
    return true;
}

}  // namespace

int CControlFunMdl::SpeakPlayControl(CDevice& device, ControlDeviceType type, const SpeakerPlayParam* in,
                                     ControlDeviceResult* out, int waitMs) {
    if (!out || (type == VK_CONTROL_START_SPEAKER && !in)) return VK_ERROR_INVALID_PARAM;
    const auto play = [&](IPDU& request) -> int {
        if (!Offers(device, request, waitMs)) return VK_ERROR_UNSUPPORTED;
        // A speaker that makes no object still plays.
        DeviceObject speaker = SpeakInstance(device, waitMs);
        const int result = speaker ? speaker.Send(request, waitMs) : SendRequestSync(device, request, waitMs);
        // Playback goes on after the call, and needs the object for that.
        if (result == VK_OK && type == VK_CONTROL_START_SPEAKER) speaker.Release();
        return result;
    };
    if (type == VK_CONTROL_STOP_SPEAKER) {
        CReqControlStopAudio request;
        return play(request);
    }
    const SpeakerPlayParam file = WorkingCopy(*in);
    Json::Value params;
    Write(params["path"], file.path);
    CReqControlPlayAudio request(std::move(params));
    const int result = play(request);
    if (result < 0) {
        auto status = MakeVersioned<ControlDeviceResult>();
        std::copy(std::begin(request.Status()), std::end(request.Status()), status.statusText);
        CopyVersioned(status, *out);
    }
    return result;
}

int CControlFunMdl::SpeakUpdateFiles(CDevice& device, const SpeakerFileList* in, int waitMs) {
    if (!in) return VK_ERROR_INVALID_PARAM;
    if (!HasEntrySizes(*in)) return VK_ERROR_INVALID_SIZE;
    CReqSpeakUpdateFiles probe;
    if (!Offers(device, probe, waitMs)) return VK_ERROR_UNSUPPORTED;
    const auto list = NewVersioned<SpeakerFileList>();
    CopyVersioned(*in, *list);
    const DeviceObject speaker = SpeakInstance(device, waitMs);
    if (!speaker) return speaker.Error();
    CReqSpeakUpdateFiles request(SpeakerFilesToJson(*list));
    return speaker.Send(request, waitMs);
}

}  // namespace VELKOR
