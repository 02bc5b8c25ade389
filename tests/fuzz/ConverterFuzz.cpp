// A document for each reader of the converters. The first byte picks the reader; the rest is the JSON that
// a device sends. A reader that leaves its record broken stops the run.
#include <cstdio>
#include <cstdlib>

#include "foundation/Bytes.h"
#include "tests/converters/ConverterReaders.h"

namespace velkor_test {

void ReportBreach(const char* what) {
    std::fprintf(stderr, "A reader left its record broken: %s\n", what);
    std::abort();
}

}  // namespace velkor_test

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const auto& [name, read] = velkor_test::kReaders[data[0] % std::size(velkor_test::kReaders)];
    Json::Value document;
    if (!VELKOR::ParseJson(VELKOR::AsText({data + 1, size - 1}), document)) return 0;
    read(document);
    return 0;
}
