// Preloaded into the program by the quit test: holds the program up after
// the quit, for as many seconds as the environment says.
//   PRELOAD_HOLD_LOOP  the play loop, as a loop would that went on for a
//                      while once it had seen the quit.  Every quit (a
//                      signal, Escape, the close box) is the window's close
//                      request, which hides the window at once; the next
//                      frame's swap waits.  The window goes in time, and
//                      the farewell comes late.
//   PRELOAD_HOLD_END   the teardown, after the farewell: the window's
//                      destruction waits, which the framework's teardown
//                      does among the exit handlers.  The farewell comes
//                      in time, and the process ends late.
#include <dlfcn.h>

#include <cstdlib>
#include <ctime>

namespace {

// Both are called on the game thread alone.
bool g_hidden;  // the window has been hidden
bool g_held;    // the swap after it has waited

template <class F>
F preload_Real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// Waits the seconds the variable `name` gives, if it is set.
void preload_Hold(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return;
    double secs = std::atof(value);
    timespec t{time_t(secs), long((secs - double(time_t(secs))) * 1e9)};
    while (nanosleep(&t, &t) != 0) {
    }
}

}  // namespace

extern "C" void SDL_HideWindow(void* window) {
    static auto real = preload_Real<void (*)(void*)>("SDL_HideWindow");
    real(window);
    g_hidden = true;
}

extern "C" void SDL_DestroyWindow(void* window) {
    static auto real = preload_Real<void (*)(void*)>("SDL_DestroyWindow");
    preload_Hold("PRELOAD_HOLD_END");
    real(window);
}

extern "C" void SDL_GL_SwapWindow(void* window) {
    static auto real = preload_Real<void (*)(void*)>("SDL_GL_SwapWindow");
    if (g_hidden && !g_held) {
        g_held = true;
        preload_Hold("PRELOAD_HOLD_LOOP");
    }
    real(window);
}
