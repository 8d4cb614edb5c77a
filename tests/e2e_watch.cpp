// Watches the X server for the first window it maps, and prints the moment
// it saw that window shown and then the moment it saw it go (unmapped or
// destroyed), each in seconds since the epoch (as bash's EPOCHREALTIME
// gives them); then ends.  It prints "listening" first, once the server
// sends it these notices, so that a test starts the program only then.
// The end-to-end tests run one program per server: the first window
// mapped is the program's, shown at the end of its start-up.
//   e2e_watch
#include <X11/Xlib.h>

#include <cstdio>
#include <ctime>

namespace {

void e2e_PrintNow() {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    std::printf("%lld.%06ld\n", (long long)now.tv_sec, now.tv_nsec / 1000);
    std::fflush(stdout);
}

}  // namespace

int main() {
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "e2e_watch: no display\n");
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
    e2e_PrintNow();
    const Window shown = ev.xmap.window;
    for (;;) {
        XNextEvent(dpy, &ev);
        if ((ev.type == UnmapNotify && ev.xunmap.window == shown) ||
            (ev.type == DestroyNotify && ev.xdestroywindow.window == shown))
            break;
    }
    e2e_PrintNow();
    XCloseDisplay(dpy);
    return 0;
}
