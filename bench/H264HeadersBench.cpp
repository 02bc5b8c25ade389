// The header reads that label each frame of a talk stream: a 1080p High-profile parameter set as x264 writes
// it (with two emulation-prevention bytes), and the head of a P slice. Run
// build/release/bench/h264_headers_bench.
#include <cstdint>

#include <benchmark/benchmark.h>

#include "RTP/H264SpsParser.h"

namespace {

using namespace VELKOR::CH264SpsParser;

constexpr uint8_t kHighProfile1080p[] = {0x67, 0x64, 0x00, 0x28, 0xac, 0xd9, 0x40, 0x78, 0x02,
                                         0x27, 0xe5, 0xc0, 0x44, 0x00, 0x00, 0x03, 0x00, 0x04,
                                         0x00, 0x00, 0x03, 0x00, 0xc8, 0x3c, 0x60, 0xc6, 0x58};
// The first bytes of a P slice that x264 writes, behind its NAL header: first_mb_in_slice 0, slice_type 5.
constexpr uint8_t kPSlice[] = {0x9a, 0x3b, 0x10, 0xbf, 0xfe, 0x8c, 0xb0, 0xba, 0xec, 0x67, 0xe8, 0xf9,
                               0x82, 0x78, 0x9d, 0x87, 0x17, 0x72, 0xb0, 0x3d, 0x25, 0x81, 0xd2};

void BM_ParseSps(benchmark::State& state) {
    for (auto _ : state) {
        auto sps = ParseSps(kHighProfile1080p);
        benchmark::DoNotOptimize(sps);
    }
    if (const auto sps = ParseSps(kHighProfile1080p); !sps || sps->width != 1920 || sps->height != 1080)
        state.SkipWithError("the parameter set did not read as 1920 x 1080");
}
BENCHMARK(BM_ParseSps);

void BM_ReadSliceType(benchmark::State& state) {
    for (auto _ : state) {
        auto type = ReadSliceType(kPSlice);
        benchmark::DoNotOptimize(type);
    }
    if (ReadSliceType(kPSlice) != 5u) state.SkipWithError("the slice did not read as a P slice");
}
BENCHMARK(BM_ReadSliceType);

}  // namespace
