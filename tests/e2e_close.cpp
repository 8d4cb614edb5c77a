// Clicks a window's close box the way a window manager does: sends the
// window the WM_DELETE_WINDOW message of the ICCCM, and prints the moment
// the message went, in seconds since the epoch (as bash's EPOCHREALTIME
// gives them), so that a test times from then, not from this program's
// start.  Used by the end-to-end tests, which run without a window manager.
//   e2e_close <window id>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: e2e_close <window id>\n");
        return 2;
    }
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "e2e_close: no display\n");
        return 1;
    }
    Window w = (Window)std::strtoul(argv[1], nullptr, 0);
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = (long)XInternAtom(dpy, "WM_DELETE_WINDOW", False);
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(dpy, w, False, NoEventMask, &ev);
    XFlush(dpy);
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    std::printf("%lld.%06ld\n", (long long)now.tv_sec, now.tv_nsec / 1000);
    XCloseDisplay(dpy);
    return 0;
}
