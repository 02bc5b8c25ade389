# Third-party libraries. scripts/install-deps installs them on Debian.

find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)

pkg_check_modules(JsonCpp REQUIRED IMPORTED_TARGET jsoncpp)
pkg_check_modules(CryptoPP REQUIRED IMPORTED_TARGET libcrypto++)
pkg_check_modules(AacEncoder REQUIRED IMPORTED_TARGET vo-aacenc)
