// Waits for the first window the X server maps and prints the moment it saw
// the map, in seconds since the epoch (as bash's EPOCHREALTIME gives them).
// It prints "listening" first, once the server sends it the map notices,
// so that a test starts the program only then.  The end-to-end tests run
// one program per server: the first window mapped is the program's, shown
// at the end of its start-up.
//   e2e_mapped
#include <X11/Xlib.h>

#include <cstdio>
#include <ctime>

int main() {
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "e2e_mapped: no display\n");
        return 1;
    }
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
    XSync(dpy, False);
    std::printf("listening\n");
    std::fflush(stdout);
    XEvent ev;
    do {
        XNextEvent(dpy, &ev);
    } while (ev.type != MapNotify);
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    std::printf("%lld.%06ld\n", (long long)now.tv_sec, now.tv_nsec / 1000);
    XCloseDisplay(dpy);
    return 0;
}
