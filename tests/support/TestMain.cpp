// The main of every test program. With VELKOR_TEST_LOCALE set, every test runs in that locale, as a host's
// would after it set its users' locale at start-up: the library must write and read the same texts there.
#include <clocale>
#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (const char* name = std::getenv("VELKOR_TEST_LOCALE"); name && *name) {
        // A missing locale must stop the run: in "C" it would pass without proving anything.
        if (!std::setlocale(LC_ALL, name)) {
            std::fprintf(stderr, "The locale \"%s\" of VELKOR_TEST_LOCALE is not installed.\n", name);
            return EXIT_FAILURE;
        }
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
