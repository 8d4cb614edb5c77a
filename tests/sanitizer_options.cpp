// The sanitizers' settings, built into every program of a sanitizer build
// (the game, the tools, the test programs and their helpers), so that a
// program behaves the same whether ./test.sh, ctest or a user at a shell
// starts it.  The runtime asks for these hooks as it starts; a setting in
// the environment (ASAN_OPTIONS and the like) still overrides them.  Each
// is weak, so that a test program may set its own (test_bitmap does).

#include "sanitizer_options.h"

#define QELT_SANITIZER_HOOK extern "C" [[gnu::weak]] const char*

#if defined(__SANITIZE_ADDRESS__)
QELT_SANITIZER_HOOK __asan_default_options() { return QELT_ASAN_OPTIONS; }

QELT_SANITIZER_HOOK __lsan_default_options() { return "print_suppressions=0"; }

// Libraries that keep allocations for the life of the process: Mesa (its
// GLX and EGL, the DRI drivers, LLVM), X and D-Bus (which SDL's start-up
// loads).  The check matches each pattern against the module, function
// and file of every frame of a leak's stack, so each names a library's
// own file, anchored at the end of its path: no folder's name, and so no
// checkout's, can match one.  SDL has none: it calls our code on its
// threads (the audio callback, the event watch), and a pattern for it
// would hide a leak of ours there.  Under the tests' virtual display (Mesa's
// software driver on GLX) only D-Bus's blocks are left at exit; the others
// are kept for what the tests never load with the check on: another
// display's drivers, and EGL.
QELT_SANITIZER_HOOK __lsan_default_suppressions() {
    return "leak:/libGLX_mesa.so.0$\n"
           "leak:/libGLX.so.0$\n"
           "leak:/libGL.so.1$\n"
           "leak:/libEGL.so.1$\n"
           "leak:/libEGL_mesa.so.0$\n"
           "leak:_dri.so$\n"
           "leak:/libLLVM-*.so.1$\n"
           "leak:/libglapi.so.0$\n"
           "leak:/libX11.so.6$\n"
           "leak:/libxcb.so.1$\n"
           "leak:/libdbus-1.so.3$\n";
}

// Libraries stay loaded until the exit, where the leak check runs: a block
// that a library unloaded before then still holds has no module on its
// stack, and no suppression can name it.  SDL unloads EGL, and with it
// Mesa's EGL driver, as its video service ends, as it does at the end of
// every Wayland session.
extern "C" [[gnu::visibility("default")]] int dlclose(void*) { return 0; }

// The address sanitizer build also carries the undefined-behaviour
// sanitizer: any of its reports stops the program, with the stack.
QELT_SANITIZER_HOOK __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
#endif

#if defined(__SANITIZE_THREAD__)
// A data race stops the program; a deadlock report shows both stacks.
QELT_SANITIZER_HOOK __tsan_default_options() { return "halt_on_error=1:second_deadlock_stack=1"; }
#endif
