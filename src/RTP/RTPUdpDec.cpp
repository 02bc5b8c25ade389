#include "RTP/RTPUdpDec.h"

#include "foundation/Log.h"
#include "platform/Clock.h"

namespace VELKOR {
namespace {

// RTP does not carry the rate, so every key frame claims this one.
constexpr uint8_t kNominalFrameRate = 25;

}  // namespace

void CRTPUdpDec::SetStreamInfo(uint8_t encodeType, uint32_t sampleRate) {
    encodeType_ = encodeType;
    sampleRate_ = sampleRate;
}

bool CRTPUdpDec::PutPacket(Bytes bytes, const FrameSink& deliver) {
    const auto packet = RtpPacket::Parse(bytes);
    if (!packet) {
        LOG_ERROR("CRTPUdpDec::PutPacket input invalid. buf[%p] nLen[%d]\n",
                  static_cast<const void*>(bytes.data()), static_cast<int>(bytes.size()));
        return false;
    }
    if (!packet->IsMedia()) {
        LOG_ERROR("payload_type input invalid. payload_type[%d]\n", packet->payloadType);
        return false;
    }

    if (packet->timestamp != timestamp_ || packet->payloadType != payloadType_) EndFrame(deliver);
    timestamp_ = packet->timestamp;
    payloadType_ = packet->payloadType;

    dropped_ = dropped_ || !Collect(*packet, bytes.size());
    const bool used = !dropped_;
    // Some devices mark their parameter sets too; those wait for the picture that they belong to.
    if (packet->marker && (dropped_ || IsAudio() || video_.HasPicture())) EndFrame(deliver);
    return used;
}

void CRTPUdpDec::Reset() {
    dropped_ = false;
    video_.Clear();
    audio_.clear();
}

bool CRTPUdpDec::Collect(const RtpPacket& packet, size_t packetLength) {
    if (packet.payload.empty()) {
        LOG_ERROR("insert_packet failed rtp_header_size:%d ,len:%d\n", static_cast<int>(packet.headerLength),
                  static_cast<int>(packetLength));
        return false;
    }
    if (IsAudio()) {
        audio_.insert(audio_.end(), packet.payload.begin(), packet.payload.end());
    } else if (!video_.Append(packet.payload)) {
        LOG_ERROR("make_frame_video failed\n");
        return false;
    }
    return CheckLength(Collected().size());
}

void CRTPUdpDec::EndFrame(const FrameSink& deliver) {
    Bytes frame;
    if (!dropped_ && !Collected().empty()) {
        if (!IsAudio()) video_.Finish();
        const CQzFrame header = Describe();
        const size_t length = header.ComputeLengths(Collected().size()).total;
        if (CheckLength(length)) {
            if (frameBuffer_.size() < length) frameBuffer_.resize(length);
            frame = header.WriteFrame(Collected(), frameBuffer_);
            ++frameCount_;
        }
    }
    Reset();
    if (!frame.empty()) deliver(frame);
}

CQzFrame CRTPUdpDec::Describe() const {
    CQzFrame header{.sequence = frameCount_, .encodeType = encodeType_};
    if (IsAudio()) {
        header.type = QzFrameType::kAudio;
        header.audioChannels = 1;
        header.sampleRateCode = sampleRate_ == 16'000 ? kQzRate16000Hz : kQzRate8000Hz;
    } else {
        header.type = video_.IsKey() ? QzFrameType::kKey : QzFrameType::kPredicted;
        header.frameRate = kNominalFrameRate;
        header.width = video_.Width();
        header.height = video_.Height();
    }

    const int64_t nowMs = platform::UnixMilliseconds();
    header.SetDateTime(nowMs / 1000);
    header.milliseconds = static_cast<uint16_t>(nowMs % 1000);
    return header;
}

bool CRTPUdpDec::CheckLength(size_t frameLength) const {
    if (frameLength <= maxFrameLength_) return true;
    LOG_ERROR("Dropped a frame of more than %zu bytes", maxFrameLength_);
    return false;
}

}  // namespace VELKOR
