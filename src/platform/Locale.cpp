#include "platform/Locale.h"

namespace platform {
namespace {

// Made once and kept: the C library hands out its built-in "C" locale here, which costs nothing to keep.
// Without one (no memory at the first call) the thread keeps its own locale.
locale_t ClassicLocale() {
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return classic;
}

}  // namespace

ClassicLocaleScope::ClassicLocaleScope()
    : previous_(ClassicLocale() ? uselocale(ClassicLocale()) : static_cast<locale_t>(nullptr)) {}

ClassicLocaleScope::~ClassicLocaleScope() {
    if (previous_) uselocale(previous_);
}

}  // namespace platform
