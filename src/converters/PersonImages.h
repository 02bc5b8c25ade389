// The image entries of person and object records: where a picture lies in the binary part of a message, and
// the path of its file, which the entry owns.
#pragma once

#include <cstdint>

#include "converters/Fields.h"

namespace VELKOR {

struct PersonImageEntry {
    uint32_t offset;
    uint32_t length;
    uint16_t width;
    uint16_t height;
    OwnedText filePath;
    uint8_t isDetected;
    uint8_t reserved[11];
};
static_assert(sizeof(PersonImageEntry) == ByPointerWidth(28, 40));

struct PersonImageInfoEntry {
    uint32_t offset;
    uint32_t length;
    uint32_t width;
    uint32_t height;
    int32_t isDetected;  // 0 or 1
    uint8_t reserved1[4];
    OwnedText filePath;
    char pictureId[32];
    int32_t featureState;
    int32_t featureErrorCode;
    int32_t pictureOperation;  // the device's number plus one, so that 0 means none was given
    uint8_t reserved2[20];
};
static_assert(sizeof(PersonImageInfoEntry) == ByPointerWidth(92, 96));

// The path is copied when it is a string. Members that are missing leave their fields alone.
void ParsePersonImage(JsonView object, PersonImageEntry& image);
void ParsePersonImageInfo(JsonView object, PersonImageInfoEntry& image);

// The path of an image object, when it is a string.
inline void ReadImagePath(JsonView object, OwnedText& path) {
    if (object["FilePath"].IsString()) path = CopyOwnedText(object["FilePath"]);
}

}  // namespace VELKOR
