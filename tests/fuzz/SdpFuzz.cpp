// A session description, as a DESCRIBE reply carries it, and everything that live view reads from it.
#include <string>

#include "Rtsp/SdpParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The parser takes a C text; the length keeps NULs from ending it early.
    const std::string text(reinterpret_cast<const char*>(data), size);
    VELKOR::CSdpParser sdp;
    if (sdp.Parse(text.c_str(), static_cast<int>(text.size())) < 0) return 0;
    VELKOR::CSdpParser copy;
    (void)copy.Assign(sdp);
    (void)copy.GetPacketization();
    for (int position = 0; position < copy.GetMediaCount(); ++position) {
        const int id = copy.GetMediaId(position);
        (void)copy.GetMediaControl(position);
        (void)copy.GetMediaKind(id);
        (void)copy.GetMediaPort(id);
        (void)copy.GetMediaProtocol(id);
    }
    return 0;
}
