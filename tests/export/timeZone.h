#pragma once
// Sets this process's time zone, POSIX style ("JST-9" is nine hours east),
// for the length of a test; both C runtimes read TZ.
#include <cstdlib>
#include <ctime>
#include <string>

namespace exportTesting {

class timeZone {
public:
    explicit timeZone(const char* zone) {
        const char* old = std::getenv("TZ");
        hadOld = old != nullptr;
        if (hadOld) oldValue = old;
        set(zone);
    }
    ~timeZone() { set(hadOld ? oldValue.c_str() : nullptr); }
    timeZone(const timeZone&) = delete;
    timeZone& operator=(const timeZone&) = delete;

private:
    static void set(const char* zone) {
#ifdef _WIN32
        _putenv_s("TZ", zone ? zone : "");
        _tzset();
#else
        if (zone)
            setenv("TZ", zone, 1);
        else
            unsetenv("TZ");
        tzset();
#endif
    }
    bool hadOld = false;
    std::string oldValue;
};

}  // namespace exportTesting
