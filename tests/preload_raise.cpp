// Preloaded into the program by the end-to-end tests: sends the process the
// signal named by PRELOAD_RAISE (a number) from this library's start-up,
// which the loader runs right after handing the process over and before
// the start-up of the libraries the program links.  That is the earliest
// moment a signal can meet code of the program.
#include <csignal>
#include <cstdlib>
#include <unistd.h>

namespace {

[[gnu::constructor]] void preload_Raise() {
    const char* sig = std::getenv("PRELOAD_RAISE");
    if (sig && *sig) kill(getpid(), std::atoi(sig));
}

}  // namespace
