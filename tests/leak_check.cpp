// A program that leaks two blocks of its own and ends with exit code 0:
// 77 bytes on the main thread and 91 on the audio thread, in the wave-out
// completion.  Around them it loads what the game loads (a window with an
// OpenGL context, Mesa's driver among its libraries, and the audio device),
// so that the leak check at its exit meets the same libraries as the
// game's.  A block that only the thread-local storage of a loaded module
// holds (tests/leak_check_tls.cpp), on the main thread and on a thread
// still running at the exit, is no leak.  tests/leak_check.sh runs it: the
// check must report exactly the two blocks, no library's (the suppressions
// hold for those) and no held one, and end the program with exit code 1.
#include <GL/gl.h>
#include <dlfcn.h>

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/pf_audio.h"
#include "platform/pf_window.h"

namespace {

std::atomic<bool> g_leakedOnAudio{false};  // the completion has leaked its block
std::atomic<bool> g_heldOnThread{false};   // the running thread holds its block
void (*g_hold)();                          // the module's leak_check_tls_Hold
short g_samples[512];                      // one short buffer, queued again and again
pf_WaveHdr g_hdr;

[[gnu::noinline]] void leak_Bytes(int n) {
    char* volatile bytes = new char[n];
    std::memset(bytes, 1, size_t(n));
    bytes = nullptr;  // no copy of the pointer is left for the check to find
}

[[gnu::noinline]] void leak_OnAudioThread(pf_WaveOut* dev, pf_WaveHdr* hdr) {
    if (!g_leakedOnAudio.load()) {
        leak_Bytes(91);
        g_leakedOnAudio.store(true);
    }
    pf_audio_Write(dev, hdr);
}

// Holds a block in the module's storage of its own, and runs on through
// the exit.
void* leak_HoldingThread(void*) {
    g_hold();
    g_heldOnThread.store(true);
    for (;;) pause();
    return nullptr;
}

// Waits for flag, a minute at most: what it waits for takes milliseconds.
bool leak_WaitFor(const std::atomic<bool>& flag) {
    for (int i = 0; i < 6000 && !flag.load(); ++i) {
        timespec tick{0, 10 * 1000 * 1000};
        nanosleep(&tick, nullptr);
    }
    return flag.load();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: leak_check MODULE (leak_check_tls.so)\n");
        return 2;
    }
    void* module = dlopen(argv[1], RTLD_NOW);
    g_hold = module ? reinterpret_cast<void (*)()>(dlsym(module, "leak_check_tls_Hold")) : nullptr;
    if (!g_hold) {
        std::fprintf(stderr, "leak_check: %s\n", dlerror());
        return 2;
    }
    g_hold();
    pthread_t holder;
    if (pthread_create(&holder, nullptr, leak_HoldingThread, nullptr) != 0 || !leak_WaitFor(g_heldOnThread)) {
        std::fprintf(stderr, "leak_check: the holding thread did not start\n");
        return 2;
    }
    PfWindow* win = pf_window_Create(0, 0, 64, 40, "leak check");
    PfGlContext* ctx = win ? pf_gl_CreateContext(win) : nullptr;
    if (!ctx) {
        std::fprintf(stderr, "leak_check: no window with an OpenGL context: %s\n",
                     pf_window_Failure() ? pf_window_Failure() : "see above");
        return 2;
    }
    pf_window_Show(win);
    glClear(GL_COLOR_BUFFER_BIT);
    pf_gl_SwapBuffers(win);

    pf_WaveOut* dev = pf_audio_Open(leak_OnAudioThread);
    if (!dev) {
        std::fprintf(stderr, "leak_check: no audio device (SDL_AUDIODRIVER=dummy gives one)\n");
        return 2;
    }
    g_hdr.pData = g_samples;
    g_hdr.lenSamples = int(sizeof g_samples / sizeof g_samples[0]);
    pf_audio_Write(dev, &g_hdr);
    bool leaked = leak_WaitFor(g_leakedOnAudio);
    pf_audio_Close(dev);
    if (!leaked) {
        std::fprintf(stderr, "leak_check: the audio completion never ran\n");
        return 2;
    }
    leak_Bytes(77);
    pf_gl_DeleteContext(ctx);
    pf_window_Destroy(win);
    std::puts("leak_check: both blocks leaked");
    return 0;
}
