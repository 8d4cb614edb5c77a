// Preloaded into the program by the end-to-end tests: sends the process the
// signal named by PRELOAD_RAISE (a number) from this library's start-up,
// which the loader runs right after handing the process over and before
// the start-up of the libraries the program links.  That is the earliest
// moment a signal can meet code of the program.  The moment it is sent
// goes to the file PRELOAD_RAISE_STAMP names, in seconds since the epoch
// (as bash's EPOCHREALTIME gives them), so that a test times only what
// follows it.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace {

[[gnu::constructor]] void preload_Raise() {
    const char* sig = std::getenv("PRELOAD_RAISE");
    if (!sig || !*sig) return;
    if (const char* stamp = std::getenv("PRELOAD_RAISE_STAMP")) {
        timespec now;
        clock_gettime(CLOCK_REALTIME, &now);
        if (FILE* f = std::fopen(stamp, "w")) {
            std::fprintf(f, "%lld.%06ld\n", (long long)now.tv_sec, now.tv_nsec / 1000);
            std::fclose(f);
        }
    }
    kill(getpid(), std::atoi(sig));
}

}  // namespace
