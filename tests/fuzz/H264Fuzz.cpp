// An H.264 byte stream as a device sends it: its NAL units, the parameter sets' picture size and the slice
// headers' frame types, which the frame headers are written from.
#include "RTP/H264SpsParser.h"

using namespace VELKOR;
using namespace VELKOR::CH264SpsParser;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Bytes stream(data, size);
    (void)ProbeSps(stream);
    (void)FindFrameTypeByNal(stream);
    int frameNumberBits = 4;  // until a parameter set says otherwise
    for (Bytes rest = stream; !rest.empty();) {
        const Bytes nal = TakeNalUnit(rest);
        if (nal.empty()) break;
        if (NalTypeOf(nal[0]) == kSps) {
            if (const auto sps = ParseSps(nal)) frameNumberBits = sps->frameNumberBits;
        } else {
            (void)ReadSliceType(nal.subspan(1));
            (void)ReadFieldPicFlag(nal.subspan(1), frameNumberBits);
        }
    }
    return 0;
}
