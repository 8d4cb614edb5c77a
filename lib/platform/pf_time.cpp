#include "pf_time.h"

#include <SDL.h>

#include <cerrno>
#include <ctime>

uint64_t pf_time_Counter() { return SDL_GetPerformanceCounter(); }

uint64_t pf_time_Frequency() {
    uint64_t f = SDL_GetPerformanceFrequency();
    return f != 0 ? f : 1;
}

void pf_time_Sleep(double seconds) {
    if (!(seconds > 0)) return;
    // Whole seconds beyond this do not fit every time_t; nobody waits that long.
    constexpr double kLongest = 1e9;
    if (seconds > kLongest) seconds = kLongest;
    timespec ts;
    ts.tv_sec = time_t(seconds);
    ts.tv_nsec = long((seconds - double(ts.tv_sec)) * 1e9);
    // A signal cuts the sleep short; sleep on for what remains.
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}
