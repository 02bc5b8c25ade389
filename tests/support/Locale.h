// The host's locale and time zone, for tests that must show what the library's texts and times depend on.
#pragma once

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace velkor_test {

// Writes numbers with a decimal comma, as a German desktop does. The install step generates it.
inline constexpr const char* kCommaLocale = "de_DE.UTF-8";
// Writes a decimal point of two bytes, which no mending of a comma puts right. The install step generates it.
inline constexpr const char* kLongPointLocale = "ps_AF.UTF-8";

// Sets one category of the process's locale for its lifetime, then puts back what was there.
class ScopedLocale {
public:
    explicit ScopedLocale(const char* name, int category = LC_ALL)
        : category_(category), before_(std::setlocale(category, nullptr)) {
        set_ = std::setlocale(category, name) != nullptr;
    }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;
    ~ScopedLocale() { std::setlocale(category_, before_.c_str()); }

    // False when the system has no such locale; the process's is then unchanged.
    bool Set() const { return set_; }

private:
    int category_;
    std::string before_;
    bool set_ = false;
};

// Sets the process's time zone (a TZ text such as "UTC0") for its lifetime, then puts back what was there.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        if (const char* before = std::getenv("TZ")) before_ = before;
        setenv("TZ", zone, 1);
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;
    ~ScopedTimeZone() {
        before_ ? setenv("TZ", before_->c_str(), 1) : unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> before_;
};

}  // namespace velkor_test
