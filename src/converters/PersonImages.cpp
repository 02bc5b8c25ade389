/*
 * Reads the two kinds of image entry from JSON, sharing the helpers for the path and the detected
 * flag.
 */
#include "converters/PersonImages.h"

#include "converters/Shapes.h"

namespace VELKOR {

void ParsePersonImage(JsonView object, PersonImageEntry& image) {
    ReadImageNumbersIfPresent(object, image);
    ReadImagePath(object, image.filePath);
    ReadDetectedFlag(object, image);
}

void ParsePersonImageInfo(JsonView object, PersonImageInfoEntry& image) {
    ReadIfPresent(object["Offset"], image.offset);
    ReadIfPresent(object["Length"], image.length);
    ReadIfPresent(object["Width"], image.width);
    ReadIfPresent(object["Height"], image.height);
    ReadImagePath(object, image.filePath);
    ReadDetectedFlag(object, image);
    ReadIfPresent(object["PictureID"], image.pictureId);
    ReadIfPresent(object["FeatureState"], image.featureState);
    ReadIfPresent(object["FeatureErrCode"], image.featureErrorCode);
    // The number is shifted by one, so a given 0 is stored as 1. The presence test keeps a missing
    // member from being shifted as well.
    if (object.Has("PicOperate")) image.pictureOperation = PlusOne(object["PicOperate"].AsInt());
}

}  // namespace VELKOR
