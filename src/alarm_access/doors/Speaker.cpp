// What the device's loudspeaker can play.
#include "alarm_access/AccessFunMdl.h"
#include "alarm_access/doors/DoorRequests.h"
#include "foundation/JsonFields.h"
#include "foundation/Names.h"

namespace VELKOR {
namespace {

void ReadSpeakCaps(JsonView formats, SpeakCapsInfo& caps) {
    caps.count = std::min(formats.Size(), VK_MAX_SPEAK_FORMATS);
    for (int32_t i = 0; i < caps.count; ++i) {
        SpeakAudioFormatCaps& format = caps.entries[i];
        JsonView entry = formats[i];
        if (!entry["Format"].IsNull()) format.format = AudioFormatFromName(entry["Format"].AsText());
        JsonView properties = entry["Property"];
        if (properties.Type() != Json::arrayValue) continue;
        format.count = std::min(properties.Size(), VK_MAX_SPEAK_PROPERTIES);
        for (int32_t j = 0; j < format.count; ++j) {
            ReadIfPresent(properties[j]["BitRate"], format.entries[j].bitRate);
            ReadIfPresent(properties[j]["SampleBit"], format.entries[j].sampleBits);
            ReadIfPresent(properties[j]["SampleRate"], format.entries[j].sampleRate);
        }
    }
}

class CReqSpeakGetCaps : public PlainRequest<"speak.getCaps"> {
public:
    // Null when the reply held no capabilities.
    const SpeakCapsInfo* Caps() const { return present_ ? &caps_ : nullptr; }

private:
    int ReadReply(JsonView params) override {
        present_ = !params["caps"].IsNull();
        if (present_) ReadSpeakCaps(params["caps"]["SupportedAudioFormat"], caps_);
        return VK_OK;
    }

    SpeakCapsInfo caps_ = MakeVersioned<SpeakCapsInfo>();
    bool present_ = false;
};

}  // namespace

int CAccessFunMdl::SpeakGetCaps(CDevice& device, SpeakCapsInfo* host, int waitMs) {
    if (!HasSize(host)) return VK_ERROR_INVALID_PARAM;
    CReqSpeakGetCaps request;
    if (!Offers(device, request, waitMs)) return VK_ERROR_UNSUPPORTED;
    // Made for this question alone, so it goes again after it.
    const DeviceObject speaker = SpeakInstance(device, waitMs);
    if (!speaker) return speaker.Error();
    if (const int error = speaker.Send(request, waitMs)) return error;
    // A reply without capabilities leaves the host's structure as it was. The host's formats, and the
    // properties of each, lie as far apart as the first of them says.
    if (const SpeakCapsInfo* caps = request.Caps()) CopyVersioned(*caps, *host);
    return VK_OK;
}

}  // namespace VELKOR
