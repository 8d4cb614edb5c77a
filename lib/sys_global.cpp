// The framework object.  Every other static object of the program is
// constant-initialised, so building it here, in dynamic initialisation,
// comes after all of them whatever the order of the units; it is destroyed
// at exit before any of them.
#include "sys.h"

#include <cstdio>

#include "platform/pf_window.h"

// Only a program that defines it has it: otherwise its address is null.
[[gnu::weak]] void sys_ProgramBegin();

namespace {

// The standard streams made whole, standard output line-buffered, and the
// program's own handlers for SIGINT and SIGTERM, as early as a program can
// have them: the loader runs the executable's pre-initialisation functions
// once every library is in place, before any library's own start-up, so no
// library has opened a descriptor yet, and a signal in the first moments
// still ends the program with its farewell.  Then the program's own step,
// with them in place whatever order the linker gives the executable's
// pre-initialisation functions.  (An ELF feature of executables; this unit
// is always linked into one, as it holds `sys`.)
void sys_Begin(int, char**, char**) {
    pf_window_OwnStandardStreams();
    // Each diagnostic line reaches a file, a pipe or a session's log as it
    // is printed, not when the buffer fills or the program ends.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    pf_window_CatchSignals();
    if (sys_ProgramBegin) sys_ProgramBegin();
}
[[gnu::section(".preinit_array"), gnu::used]] void (*const g_begin)(int, char**, char**) = sys_Begin;

// Before the framework object, and so before any thread: SDL's hints and
// the video service.  Definitions of one unit are initialised in their
// order.
[[maybe_unused]] const bool g_platformStarted = (pf_window_Start(), true);

}  // namespace

Sys sys("env.ini");
