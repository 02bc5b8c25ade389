// What the play library is fed, call by call: RTP packets, QZAV frames or PCM, decoded for real. The first
// byte picks the port (0: live view, 1: 16-bit PCM, 2: 8-bit PCM); then each call's data follows its 2-byte
// big-endian length.
#include <vector>

#include "RTP/render/PlayApi.h"
#include "qzplay/StreamDecoder.h"

using namespace VELKOR;
using namespace VELKOR::qzplay;

namespace {

class Output final : public StreamDecoder::Output {
public:
    void OnEncoded(Bytes, PlayDemuxInfo) override {}
    void OnPicture(const Picture& picture, PlayFrameInfo) override { picture.Pack(planes_); }
    void OnSamples(Bytes, PlayFrameInfo) override {}

private:
    std::vector<uint8_t> planes_;
};

constexpr int32_t kPorts[] = {1, kPlayPortPcm16, kPlayPortPcm8};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int32_t port = kPorts[data[0] % std::size(kPorts)];
    Output output;
    StreamDecoder decoder(output);
    for (Bytes input(data + 1, size - 1); input.size() >= 2;) {
        const size_t length = std::min<size_t>(input[0] << 8 | input[1], input.size() - 2);
        if (const auto call = Input::Read(port, input.subspan(2, length))) decoder.Put(*call);
        input = input.subspan(2 + length);
    }
    return 0;
}
