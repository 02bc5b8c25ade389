#include "RTP/QzFrame.h"

#include <algorithm>
#include <array>
#include <numeric>

#include <cryptopp/crc.h>

#include "foundation/Log.h"
#include "platform/Clock.h"

namespace VELKOR {
namespace {

constexpr std::string_view kMagic = "QZAV";
constexpr std::string_view kTrailerMagic = "qzav";

enum Offset : size_t {
    kTypeAt = 4,
    kSubTypeAt = 5,
    kChannelAt = 6,
    kSequenceAt = 8,
    kTotalLengthAt = 12,
    kDateTimeAt = 16,
    kMillisecondsAt = 20,
    kExtensionLengthAt = 22,
    kHeaderChecksumAt = 23,
};

enum Tag : uint8_t {
    kSmallImageTag = 0x80,
    kVideoTag = 0x81,
    kImageTag = 0x82,
    kAudioTag = 0x83,
    kVariableTag = 0x84,
    kChecksumTag = 0x88,
};
constexpr size_t kShortBlock = 4;
constexpr size_t kLongBlock = 8;
constexpr int kSmallImageUnit = 8;  // pixels

constexpr int kFirstYear = 2000;

bool IsKey(QzFrameType type) { return type == QzFrameType::kKey || type == QzFrameType::kSecondKey; }

bool FitsSmallImageBlock(uint16_t pixels) {
    return pixels % kSmallImageUnit == 0 && pixels / kSmallImageUnit <= UINT8_MAX;
}

bool HasSmallImage(const CQzFrame& frame) {
    return FitsSmallImageBlock(frame.width) && FitsSmallImageBlock(frame.height);
}

// Returns where the blocks end.
uint8_t* WriteFormatBlocks(const CQzFrame& frame, uint8_t* at) {
    const auto put = [&at](std::initializer_list<int> bytes) {
        for (int byte : bytes) *at++ = static_cast<uint8_t>(byte);
    };
    if (frame.type == QzFrameType::kAudio) {
        put({kAudioTag, frame.audioChannels, frame.encodeType, frame.sampleRateCode});
    } else if (IsKey(frame.type)) {
        put({kVideoTag, 0, frame.encodeType, frame.frameRate});
        if (HasSmallImage(frame)) {
            put({kSmallImageTag, frame.imageFlags, frame.width / kSmallImageUnit,
                 frame.height / kSmallImageUnit});
        } else {
            put({kImageTag, frame.imageFlags, 0, 0, frame.width, frame.width >> 8, frame.height,
                 frame.height >> 8});
        }
    }
    return at;
}

bool HasMagic(Bytes frame) { return AsText(frame).starts_with(kMagic); }

// The base header with its extension blocks; empty when the frame is too short for them.
Bytes HeaderOf(Bytes frame) {
    if (frame.size() < kQzBaseHeaderLength) return {};
    const size_t length = kQzBaseHeaderLength + frame[kExtensionLengthAt];
    return length <= frame.size() ? frame.first(length) : Bytes{};
}

// Takes the first block off `blocks`, which is not empty. The result is empty for a malformed block.
Bytes TakeBlock(Bytes& blocks, size_t frameLength) {
    size_t length = 0;
    switch (blocks[0]) {
        case kSmallImageTag:
        case kVideoTag:
        case kAudioTag: length = kShortBlock; break;
        case kImageTag:
        case kChecksumTag: length = kLongBlock; break;
        case kVariableTag:
            if (blocks.size() >= kShortBlock) length = LoadBigEndian<uint16_t>(&blocks[2]);
            break;
        default: LOG_ERROR("parser_video_info error ext_type:0x%x\n", blocks[0]); return {};
    }
    if (length < kShortBlock || length > blocks.size()) {
        LOG_ERROR("parser_video_info error len:%d\n", static_cast<int>(frameLength));
        return {};
    }
    const Bytes block = blocks.first(length);
    blocks = blocks.subspan(length);
    return block;
}

void ReadBlock(Bytes block, CQzFrame& frame) {
    switch (block[0]) {
        case kVideoTag:
            frame.encodeType = block[2];
            frame.frameRate = block[3];
            break;
        case kSmallImageTag:
            frame.imageFlags = block[1];
            frame.width = static_cast<uint16_t>(block[2] * kSmallImageUnit);
            frame.height = static_cast<uint16_t>(block[3] * kSmallImageUnit);
            break;
        case kImageTag:
            frame.imageFlags = block[1];
            frame.width = LoadLittleEndian<uint16_t>(&block[4]);
            frame.height = LoadLittleEndian<uint16_t>(&block[6]);
            break;
        case kAudioTag:
            frame.audioChannels = block[1];
            frame.encodeType = block[2];
            frame.sampleRateCode = block[3];
            break;
        default: break;
    }
}

}  // namespace

QzFrameType QzFrameTypeOf(char letter) {
    switch (letter) {
        case 'A': return QzFrameType::kAudio;
        case 'W': return QzFrameType::kAssist;
        case 'J': return QzFrameType::kSecondKey;
        case 'P': return QzFrameType::kPredicted;
        case 'I': return QzFrameType::kKey;
        case 'B': return QzFrameType::kBiPredicted;
        default: return QzFrameType::kNone;
    }
}

char LetterOf(QzFrameType type) {
    for (char letter : {'A', 'W', 'P', 'I', 'B'}) {
        if (QzFrameTypeOf(letter) == type) return letter;
    }
    return 0;
}

void CQzFrame::SetDateTime(int64_t seconds) {
    const auto local = platform::ToLocalTime(seconds).value_or(platform::CalendarTime{.year = kFirstYear});
    const auto field = [](int value, int shift) { return static_cast<uint32_t>(value) << shift; };
    dateTime = field(local.year - kFirstYear, 26) | field(local.month, 22) | field(local.day, 17) |
               field(local.hour, 12) | field(local.minute, 6) | field(local.second, 0);
}

int64_t CQzFrame::GetDateTime() const {
    const auto field = [this](int shift, int bits) {
        return static_cast<int>(dateTime >> shift & ((1u << bits) - 1));
    };
    return platform::FromLocalTime(
        {kFirstYear + field(26, 6), field(22, 4), field(17, 5), field(12, 5), field(6, 6), field(0, 6)},
        platform::DaylightSaving::kByTheDate);
}

CQzFrame::Lengths CQzFrame::ComputeLengths(size_t payloadLength) const {
    size_t header = kQzBaseHeaderLength + kLongBlock;
    if (type == QzFrameType::kAudio) header += kShortBlock;
    if (IsKey(type)) header += kShortBlock + (HasSmallImage(*this) ? kShortBlock : kLongBlock);
    return {header, header + payloadLength + kQzTrailerLength};
}

Bytes CQzFrame::WriteFrame(Bytes payload, std::span<uint8_t> buffer) const {
    const Lengths lengths = ComputeLengths(payload.size());
    const auto total = static_cast<uint32_t>(lengths.total);
    uint8_t* const header = buffer.data();

    std::fill_n(header, lengths.header, 0);
    std::copy(kMagic.begin(), kMagic.end(), header);
    header[kTypeAt] = static_cast<uint8_t>(type);
    header[kSubTypeAt] = subType;
    header[kChannelAt] = channel;
    StoreLittleEndian(header + kSequenceAt, sequence);
    StoreLittleEndian(header + kTotalLengthAt, total);
    StoreLittleEndian(header + kDateTimeAt, dateTime);
    StoreLittleEndian(header + kMillisecondsAt, milliseconds);
    header[kExtensionLengthAt] = static_cast<uint8_t>(lengths.header - kQzBaseHeaderLength);
    header[kHeaderChecksumAt] = ChecksumSum8({header, kHeaderChecksumAt});

    uint8_t* const checksumBlock = WriteFormatBlocks(*this, header + kQzBaseHeaderLength);
    checksumBlock[0] = kChecksumTag;
    StoreLittleEndian(checksumBlock + 1, ChecksumSum32(payload));

    uint8_t* const trailer = std::copy(payload.begin(), payload.end(), header + lengths.header);
    StoreLittleEndian(std::copy(kTrailerMagic.begin(), kTrailerMagic.end(), trailer), total);
    return buffer.first(lengths.total);
}

uint8_t ChecksumSum8(Bytes bytes) {
    return static_cast<uint8_t>(std::accumulate(bytes.begin(), bytes.end(), 0u));
}

uint32_t ChecksumSum32(Bytes bytes) {
    constexpr size_t kWord = sizeof(uint32_t);
    uint32_t sum = 0;
    for (; bytes.size() >= kWord; bytes = bytes.subspan(kWord))
        sum += LoadLittleEndian<uint32_t>(bytes.data());
    std::array<uint8_t, kWord> tail{};
    std::copy(bytes.begin(), bytes.end(), tail.begin());
    return sum + LoadLittleEndian<uint32_t>(tail.data());
}

uint32_t ChecksumCrc32(Bytes bytes) {
    std::array<uint8_t, CryptoPP::CRC32::DIGESTSIZE> digest{};
    CryptoPP::CRC32().CalculateDigest(digest.data(), bytes.data(), bytes.size());
    return LoadLittleEndian<uint32_t>(digest.data());
}

QzFrameLayout ReadQzFrameLayout(Bytes frame) {
    if (!HasMagic(frame)) return {0, frame.size()};
    const size_t header = HeaderOf(frame).size();
    if (header == 0 || frame.size() < header + kQzTrailerLength) return {0, 0};
    return {header, frame.size() - header - kQzTrailerLength};
}

std::optional<CQzFrame> ReadQzFrameHeader(Bytes frame) {
    const Bytes header = HeaderOf(frame);
    if (!HasMagic(header)) return std::nullopt;

    CQzFrame result{
        .type = static_cast<QzFrameType>(header[kTypeAt]),
        .subType = header[kSubTypeAt],
        .channel = header[kChannelAt],
        .sequence = LoadLittleEndian<uint32_t>(&header[kSequenceAt]),
        .dateTime = LoadLittleEndian<uint32_t>(&header[kDateTimeAt]),
        .milliseconds = LoadLittleEndian<uint16_t>(&header[kMillisecondsAt]),
    };
    for (Bytes blocks = header.subspan(kQzBaseHeaderLength); !blocks.empty();) {
        const Bytes block = TakeBlock(blocks, frame.size());
        if (block.empty()) return std::nullopt;
        ReadBlock(block, result);
    }
    return result;
}

int parser_video_info(Bytes frame) {
    const Bytes header = HeaderOf(frame);
    if (header.empty()) return -1;
    if (!HasMagic(header)) {
        LOG_ERROR("parser_video_info not valid qzav tag \n");
        return -1;
    }
    if (static_cast<QzFrameType>(header[kTypeAt]) != QzFrameType::kAudio) {
        LOG_ERROR("parser_video_info not supported frame type:%d \n", header[kTypeAt]);
        return -1;
    }
    for (Bytes blocks = header.subspan(kQzBaseHeaderLength); !blocks.empty();) {
        const Bytes block = TakeBlock(blocks, frame.size());
        if (block.empty()) break;
        if (block[0] == kAudioTag) return block[2];
    }
    return -1;
}

int ReadAssistSubType(Bytes frame) {
    if (frame.size() <= kSubTypeAt) {
        LOG_ERROR("%s %d param is error!\n", __func__, __LINE__);
        return -1;
    }
    if (!HasMagic(frame)) {
        LOG_ERROR("this is not QZAV frame! hdr: %c, %c, %c, %c\n", frame[0], frame[1], frame[2], frame[3]);
        return -1;
    }
    if (static_cast<QzFrameType>(frame[kTypeAt]) != QzFrameType::kAssist) {
        LOG_ERROR("this is not assist frame!\n");
        return -1;
    }
    return frame[kSubTypeAt];
}

}  // namespace VELKOR
