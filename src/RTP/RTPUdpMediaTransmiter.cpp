#include "RTP/RTPUdpMediaTransmiter.h"

#include <array>
#include <utility>

#include "foundation/Log.h"
#include "platform/Clock.h"
#include "platform/Random.h"

namespace VELKOR {
namespace {

// What one IPv4 datagram holds behind the RTP header. Checked before a sequence number is taken.
constexpr size_t kMaxAudioLength = 65507 - kRtpHeaderLength;
constexpr uint8_t kAudioHeaderByte1 = kRtpMarker | kRtpAudioPayload;

// Every talk numbers its packets from one counter.
std::atomic<uint16_t> audioSequence = 0;

uint32_t RandomSource() {
    std::array<uint8_t, 4> bytes{};
    if (!platform::RandomBytes(bytes)) {
        LOG_WARN("No random source for the talk's SSRC");
        return static_cast<uint32_t>(platform::UnixMilliseconds());
    }
    return LoadBigEndian<uint32_t>(bytes.data());
}

}  // namespace

uint8_t QzAudioCodeOf(const TalkAudioInfo& audio) {
    switch (audio.encodeType) {
        case 0: return audio.bitsPerSample == 16 ? kQzAudioPcm16 : kQzAudioPcm8;
        case 2: return kQzAudioG711ALaw;
        case 3: return kQzAudioG711MuLaw;
        default: return kQzAudioPcm8;
    }
}

CRTPUdpMediaTransmiter::CRTPUdpMediaTransmiter(NET_TOOL::TPNetworkManager& manager, bool withAudio,
                                               bool withVideo, std::string sessionHost)
    : multiplexer_(manager.GetMultiplexer()), sessionHost_(std::move(sessionHost)), ssrc_(RandomSource()) {
    if (withAudio) audio_ = std::make_unique<Stream>();
    if (withVideo) video_ = std::make_unique<Stream>();
}

std::shared_ptr<CRTPUdpMediaTransmiter> CRTPUdpMediaTransmiter::Create(NET_TOOL::TPNetworkManager& manager,
                                                                       bool withAudio, bool withVideo,
                                                                       std::string sessionHost) {
    std::shared_ptr<CRTPUdpMediaTransmiter> media(
        new CRTPUdpMediaTransmiter(manager, withAudio, withVideo, std::move(sessionHost)));
    for (Stream* stream : {media->audio_.get(), media->video_.get()}) {
        if (!stream) continue;
        stream->client = CRTPUDPClient::Create(manager);
        stream->client->SetPacketSink([weak = media->weak_from_this(), stream](Bytes packet) {
            // Whoever the frame reaches may drop the last other reference.
            if (const auto self = weak.lock()) self->OnRtpPacket(*stream, packet);
        });
    }
    return media;
}

void CRTPUdpMediaTransmiter::SetRemote(std::string host, Ports ports) {
    std::scoped_lock lock(openMutex_);
    remoteHost_ = std::move(host);
    remote_ = ports;
}

std::string CRTPUdpMediaTransmiter::RemoteHost() const {
    std::scoped_lock lock(openMutex_);
    return remoteHost_;
}

bool CRTPUdpMediaTransmiter::OpenMedia(const TalkAudioInfo& audio) {
    return OpenTowards(audio, NET_TOOL::IPAddress::ResolveAll(RemoteHost(), 0));
}

void CRTPUdpMediaTransmiter::OpenMediaAside(const TalkAudioInfo& audio) {
    if (!multiplexer_) {
        LOG_ERROR("Failed to connect host, Remote ip:%s", RemoteHost().c_str());
        return;
    }
    {
        std::scoped_lock lock(openMutex_);
        if (closed_ || mediaOpen_ || lookup_)
            return;  // a second answer while the first one's name is looked up
    }
    // A literal opens at once, on this thread.
    auto lookup = multiplexer_->Resolver().Resolve(
        RemoteHost(), 0, [weak = weak_from_this(), audio](const NET_TOOL::NameResolver::Lookup& done) {
            if (const auto self = weak.lock()) self->OpenTowards(audio, done.Addresses());
        });
    std::scoped_lock lock(openMutex_);
    if (!closed_ && !lookup->IsDone()) lookup_ = std::move(lookup);
}

bool CRTPUdpMediaTransmiter::OpenTowards(const TalkAudioInfo& audio,
                                         const std::vector<NET_TOOL::IPAddress>& hosts) {
    std::scoped_lock lock(openMutex_);
    lookup_.reset();
    if (closed_) return false;
    if (mediaOpen_) return true;
    if (hosts.empty()) {
        LOG_ERROR("Failed to connect host, Remote ip:%s", remoteHost_.c_str());
        return false;
    }
    if (audio_ && !OpenStream(*audio_, local_.audio, remote_.audio, hosts, QzAudioCodeOf(audio),
                              static_cast<uint32_t>(audio.sampleRate))) {
        return false;
    }
    if (video_ && !OpenStream(*video_, local_.video, remote_.video, hosts, kQzVideoH264, 0)) {
        if (audio_) audio_->client->Close();
        return false;
    }
    mediaOpen_ = true;
    return true;
}

bool CRTPUdpMediaTransmiter::OpenStream(Stream& stream, int localPort, int remotePort,
                                        const std::vector<NET_TOOL::IPAddress>& hosts, uint8_t code,
                                        uint32_t sampleRate) {
    stream.decoder.SetStreamInfo(code, sampleRate);
    std::vector<NET_TOOL::IPAddress> remotes;
    if (std::in_range<uint16_t>(remotePort)) {
        for (const NET_TOOL::IPAddress& host : hosts)
            remotes.emplace_back(host.GetSockAddrWithPort(static_cast<uint16_t>(remotePort)));
    }
    // The device may also send from the address of its session.
    std::vector<NET_TOOL::IPAddress> senders = remotes;
    if (NET_TOOL::IPAddress session; NET_TOOL::IPAddress::tryParseLiteral(sessionHost_, 0, session)) {
        senders.push_back(session);
    }
    stream.client->AllowSenders(std::move(senders));
    if (stream.client->Open(localPort, remotes)) return true;
    LOG_ERROR("Failed to connect host, Remote ip:%s", remoteHost_.c_str());
    return false;
}

void CRTPUdpMediaTransmiter::OnRtpPacket(Stream& stream, Bytes packet) {
    stream.decoder.PutPacket(packet, [&](Bytes frame) {
        if (sink_) sink_(frame, &stream == audio_.get());
    });
}

bool CRTPUdpMediaTransmiter::SendAudio(Bytes data) {
    if (data.empty() || data.size() > kMaxAudioLength || !audio_ || !mediaOpen_) return false;

    const int64_t nowMs = platform::UnixMilliseconds();
    // Devices expect seconds plus the milliseconds of the second, not a media clock.
    const auto timestamp = static_cast<uint32_t>(nowMs / 1000 + nowMs % 1000);

    std::vector<uint8_t> datagram(kRtpHeaderLength + data.size());
    datagram[0] = kRtpPlainHeader;
    datagram[1] = kAudioHeaderByte1;
    StoreBigEndian<uint16_t>(&datagram[2], ++audioSequence);
    StoreBigEndian<uint32_t>(&datagram[4], timestamp);
    StoreBigEndian<uint32_t>(&datagram[8], ssrc_);
    std::copy(data.begin(), data.end(), datagram.begin() + kRtpHeaderLength);
    return audio_->client->Send(datagram);
}

void CRTPUdpMediaTransmiter::Close() {
    {
        std::scoped_lock lock(openMutex_);
        closed_ = true;
        lookup_.reset();
        mediaOpen_ = false;
    }
    for (Stream* stream : {audio_.get(), video_.get()}) {
        if (stream) stream->client->Close();
    }
}

}  // namespace VELKOR
