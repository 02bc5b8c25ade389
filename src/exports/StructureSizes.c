/* Pins the size of every structure of the interface on a 32-bit target, which fixes its members' order and
 * width. The build compiles this file with -m32 -fsyntax-only. */
#include <velkor/velkor.h>

#define SIZE(type, bytes) _Static_assert(sizeof(type) == (bytes), #type " has changed its layout")

/* base.h */
SIZE(NetTime, 32);

/* library.h */
SIZE(NetworkParam, 24);
SIZE(SecureKeyLengthParam, 8);
SIZE(SecureKeyLengthResult, 4);
SIZE(LogInfoParam, 292);

/* session.h */
SIZE(LoginInParam, 36);
SIZE(DeviceTypeInfo, 68);
SIZE(LoginOutParam, 156);
SIZE(StartLoginParam, 48);
SIZE(StartLoginResult, 4);
SIZE(TransmitInParam, 24);
SIZE(TransmitOutParam, 20);
SIZE(SelfTestInParam, 8);
SIZE(SelfTestOutParam, 8);
/* live.h */
SIZE(RealPlayUrl, 260);
SIZE(RealPlayUrlQuery, 16);
SIZE(RealPlayParam, 28);
SIZE(VideoEffectParam, 8);
SIZE(FluencyParam, 8);
SIZE(SaveRealDataParam, 8);
SIZE(CapturePictureParam, 8);
SIZE(DecodedFrame, 64);
SIZE(DecodedFrameInfo, 80);
