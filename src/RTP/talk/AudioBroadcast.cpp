// The audio broadcast: the microphone goes out on one RTP stream that every member device is told to play.
#include <algorithm>

#include "RTP/talk/TalkFunMdl.h"
#include "core/Device.h"
#include "core/Manager.h"
#include "foundation/JsonFields.h"

namespace VELKOR {
namespace {

constexpr int kBroadcastWait = 1000;
constexpr int kHangUpWait = 1;  // a member's hang-up is not waited for

}  // namespace

int CTalkFunMdl::AudioBroadcastAddDev(CDevice& device) {
    const auto isOf = [&](const auto& member) { return &member->Device() == &device; };
    std::shared_ptr<TalkSession> member;
    BroadcastParam settings;
    {
        std::scoped_lock lock(broadcast_.mutex);
        if (std::ranges::any_of(broadcast_.members, isOf)) return VK_ERROR_ALREADY_BROADCAST;
        settings = broadcast_.settings;
    }
    if (!IsMethodSupported(device, CReqVideoTalkPeerInvite::kMethod, kDefaultWait))
        return VK_ERROR_UNSUPPORTED;
    const DeviceFormats formats = ReadFormats(device);

    member = std::make_shared<TalkSession>(device, nullptr, nullptr);
    {
        std::scoped_lock lock(broadcast_.mutex);
        // Another thread may have added the device meanwhile.
        if (std::ranges::any_of(broadcast_.members, isOf)) return VK_ERROR_ALREADY_BROADCAST;
        if (!broadcast_.media) {
            broadcast_.media = CRTPUdpMediaTransmiter::Create(Manager().Network(), true, false, "");
            // From the settings that this member is invited with.
            broadcast_.media->SetLocalPorts({.audio = settings.localPort});
            broadcast_.media->SetRemote(std::string(FieldText(settings.address)), {.audio = settings.port});
        }
        broadcast_.members.push_back(member);
    }

    bool invited = false;
    const int error = [&]() -> int {
        member->peer = OpenVideoTalkPeer(device, 0, kBroadcastWait);
        if (!member->peer) return VK_ERROR_NO_OBJECT;
        if (!IsMethodSupported(device, CReqVideoTalkPeerAttachState::kMethod, kBroadcastWait)) {
            return VK_ERROR_UNSUPPORTED;
        }
        if (const int failure = Attach(*member, kBroadcastWait)) return failure;

        CReqVideoTalkPeerInvite invite({
            .number = 0,
            .audioPort = settings.port,
            .mediaAddress = std::string(FieldText(settings.address)),
            .type = TalkInvitation::Type::kBroadcast,
            .audio = formats.audio,
            .video = formats.video,
        });
        if (const int failure = member->peer.Send(invite, kBroadcastWait)) return failure;
        invited = true;

        // A broadcast that cannot be sent is no success.
        std::scoped_lock lock(broadcast_.mutex);
        const TalkAudioFormat& audio = formats.audio;
        const bool open = broadcast_.media && broadcast_.media->OpenMedia(
                                                  {audio.encodeType, audio.sampleRate, audio.bitsPerSample});
        return open ? VK_OK : VK_ERROR_SEND;
    }();
    if (error != VK_OK) {
        EndSession(*member, invited ? std::optional(kHangUpWait) : std::nullopt);
        std::shared_ptr<CRTPUdpMediaTransmiter> media;  // closed after the lock is released
        std::scoped_lock lock(broadcast_.mutex);
        std::erase(broadcast_.members, member);
        if (broadcast_.members.empty()) media = std::move(broadcast_.media);
    }
    return error;
}

int CTalkFunMdl::AudioBroadcastDelDev(CDevice& device) {
    std::shared_ptr<TalkSession> member;
    {
        std::scoped_lock lock(broadcast_.mutex);
        const auto found = std::ranges::find_if(broadcast_.members,
                                                [&](const auto& one) { return &one->Device() == &device; });
        if (found == broadcast_.members.end()) return VK_ERROR_INVALID_HANDLE;
        member = *found;
    }
    EndMember(member);
    return VK_OK;
}

void CTalkFunMdl::EndMember(const std::shared_ptr<TalkSession>& member) {
    {
        std::scoped_lock lock(broadcast_.mutex);
        const auto found = std::ranges::find(broadcast_.members, member);
        if (found == broadcast_.members.end()) return;  // ended by another thread
        broadcast_.members.erase(found);
    }
    // A member stops its state pushes before it hangs up.
    Detach(*member);
    EndSession(*member, kHangUpWait);

    std::shared_ptr<CRTPUdpMediaTransmiter> media;
    {
        std::scoped_lock lock(broadcast_.mutex);
        if (broadcast_.members.empty()) media = std::move(broadcast_.media);
    }
}

}  // namespace VELKOR
