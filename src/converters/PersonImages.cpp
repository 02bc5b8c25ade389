#include "converters/PersonImages.h"

namespace VELKOR {

void ParsePersonImage(JsonView object, PersonImageEntry& image) {
    ReadSignedIfPresent(object["Offset"], image.offset);
    ReadSignedIfPresent(object["Length"], image.length);
    ReadSignedIfPresent(object["Width"], image.width);
    ReadSignedIfPresent(object["Height"], image.height);
    ReadImagePath(object, image.filePath);
    if (object["IsDetected"].IsBool()) image.isDetected = object["IsDetected"].AsBool();
}

void ParsePersonImageInfo(JsonView object, PersonImageInfoEntry& image) {
    ReadIfPresent(object["Offset"], image.offset);
    ReadIfPresent(object["Length"], image.length);
    ReadIfPresent(object["Width"], image.width);
    ReadIfPresent(object["Height"], image.height);
    ReadImagePath(object, image.filePath);
    if (object["IsDetected"].IsBool()) image.isDetected = object["IsDetected"].AsBool();
    ReadIfPresent(object["PictureID"], image.pictureId);
    ReadIfPresent(object["FeatureState"], image.featureState);
    ReadIfPresent(object["FeatureErrCode"], image.featureErrorCode);
    if (object.Has("PicOperate")) image.pictureOperation = PlusOne(object["PicOperate"].AsInt());
}

}  // namespace VELKOR
