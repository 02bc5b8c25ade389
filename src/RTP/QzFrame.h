// The QZAV media frame: a 24-byte base header, extension blocks, the payload and an 8-byte trailer.
// Numbers are little-endian.
//
//      0  "QZAV"       8  sequence number   16  packed local time   22  length of the extension blocks
//      4  frame type  12  total length      20  milliseconds        23  sum of bytes 0-22
//      5  sub-type
//      6  channel         ... extension blocks, payload ...         "qzav", total length
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "foundation/Bytes.h"

namespace VELKOR {

inline constexpr size_t kQzBaseHeaderLength = 24;
inline constexpr size_t kQzMaxHeaderLength = 44;  // of the frames written here
inline constexpr size_t kQzTrailerLength = 8;

enum class QzFrameType : uint8_t {
    kNone = 0x00,
    kAudio = 0xF0,
    kAssist = 0xF1,
    kSecondKey = 0xFB,
    kPredicted = 0xFC,
    kKey = 0xFD,
    kBiPredicted = 0xFE,
};

// Frame types by their letters 'A', 'W', 'J', 'P', 'I' and 'B'. A 'J' frame reads back as letter 0.
QzFrameType QzFrameTypeOf(char letter);
char LetterOf(QzFrameType type);

// Encode types; video and audio frames have a range each.
inline constexpr uint8_t kQzVideoH264 = 2;
inline constexpr uint8_t kQzAudioPcm8 = 7;
inline constexpr uint8_t kQzAudioG711MuLaw = 10;
inline constexpr uint8_t kQzAudioG711ALaw = 14;
inline constexpr uint8_t kQzAudioPcm16 = 16;

inline constexpr uint8_t kQzRate8000Hz = 2;
inline constexpr uint8_t kQzRate16000Hz = 4;

// What a frame says about itself.
struct CQzFrame {
    QzFrameType type = QzFrameType::kNone;
    uint8_t subType = 0;  // of assist frames
    uint8_t channel = 0;
    uint32_t sequence = 0;
    uint32_t dateTime = 0;  // packed; see SetDateTime
    uint16_t milliseconds = 0;
    uint8_t encodeType = 0;  // of key frames and audio frames

    // Of key frames.
    uint8_t frameRate = 0;
    uint8_t imageFlags = 0;
    uint16_t width = 0;
    uint16_t height = 0;

    // Of audio frames.
    uint8_t audioChannels = 0;
    uint8_t sampleRateCode = 0;

    // Seconds since 1970, kept as local time with the year modulo 64 from 2000.
    void SetDateTime(int64_t seconds);
    int64_t GetDateTime() const;

    struct Lengths {
        size_t header;
        size_t total;
    };
    Lengths ComputeLengths(size_t payloadLength) const;

    // Writes the frame around `payload` into `buffer`, which must hold the total length, and returns it.
    Bytes WriteFrame(Bytes payload, std::span<uint8_t> buffer) const;
};

uint8_t ChecksumSum8(Bytes bytes);
// The sum of little-endian words; a last partial word counts as if padded with zeros.
uint32_t ChecksumSum32(Bytes bytes);
uint32_t ChecksumCrc32(Bytes bytes);

// The readers below take one whole frame, and trust nothing in it.

// The lengths of a frame's header and payload. Bytes that are no frame count as payload, with no header.
struct QzFrameLayout {
    size_t headerLength;
    size_t payloadLength;
};
QzFrameLayout ReadQzFrameLayout(Bytes frame);

// Empty when the frame is malformed. The checksums are not verified.
std::optional<CQzFrame> ReadQzFrameHeader(Bytes frame);

// The encode type of an audio frame, or -1.
int parser_video_info(Bytes frame);

// The sub-type of an assist frame, or -1.
int ReadAssistSubType(Bytes frame);

}  // namespace VELKOR
