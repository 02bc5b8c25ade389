// Texts for devices are written and read as in the "C" locale, whatever locale the host has set: a host
// that sets its users' locale would otherwise send "RTSP/1,0".
#pragma once

#include <clocale>

namespace platform {

// For its lifetime the calling thread formats and reads numbers as in the "C" locale. The process's locale
// and other threads' are untouched; the thread's own comes back when it ends. Keep it to one formatting
// call: it must not outlive the function that made it, nor run the host's code.
class ClassicLocaleScope {
public:
    ClassicLocaleScope();
    ClassicLocaleScope(const ClassicLocaleScope&) = delete;
    ClassicLocaleScope& operator=(const ClassicLocaleScope&) = delete;
    ~ClassicLocaleScope();

private:
    locale_t previous_;
};

}  // namespace platform
