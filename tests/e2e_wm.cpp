// A window manager as small as the end-to-end tests need.  It takes the
// display's window management (the map and configure requests of the
// root's children come to it) and puts each window that asks to be shown
// into a frame of its own, but it sets none of the properties by which a
// program learns that a manager runs (_NET_SUPPORTING_WM_CHECK): a program
// started under it finds none, as one does that starts at the same moment
// as a manager, before the manager has set them.
//   e2e_wm frame-first   the frame is shown before the window in it
//   e2e_wm frame-later   the window is mapped in its frame, and the frames
//                        are shown only when a line comes on standard
//                        input: until then the window is mapped but not
//                        viewable, and the server refuses a focus request
//                        for it
//   e2e_wm never-map     takes each map request and does nothing with it:
//                        the window is never mapped, as a manager that lost
//                        the request leaves it (said as "took <id>")
//   e2e_wm frame-destroy as frame-first; a line on standard input destroys
//                        the frames, and the windows in them with them, as
//                        a manager that ends a frame without giving its
//                        window back does ("frames destroyed")
// Prints "managing" once the display is its, "mapped <id>" for each window
// it has mapped, "frames shown" for the frames a line showed (or "frames
// destroyed") and "took <id>" for each request it did nothing with, each
// on standard output as it happens.  Ends at the end of standard input.
#include <X11/Xlib.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

bool g_refused;  // the server refused a request of ours

// A window may go before its request reaches the server: nothing to do.
int wm_OnError(Display*, XErrorEvent*) {
    g_refused = true;
    return 0;
}

struct Framed {
    Window client, frame;
};

}  // namespace

int main(int argc, char** argv) {
    const char* mode = argc == 2 ? argv[1] : "";
    bool later = std::strcmp(mode, "frame-later") == 0;
    bool never = std::strcmp(mode, "never-map") == 0;
    bool destroy = std::strcmp(mode, "frame-destroy") == 0;
    if (!later && !never && !destroy && std::strcmp(mode, "frame-first") != 0) {
        std::fprintf(stderr, "usage: e2e_wm frame-first|frame-later|never-map|frame-destroy\n");
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "e2e_wm: no display\n");
        return 1;
    }
    XSetErrorHandler(wm_OnError);
    Window root = DefaultRootWindow(d);
    XSelectInput(d, root, SubstructureRedirectMask | SubstructureNotifyMask);
    XSync(d, False);
    if (g_refused) {
        std::fprintf(stderr, "e2e_wm: another window manager runs\n");
        return 1;
    }
    std::printf("managing\n");
    std::fflush(stdout);

    std::vector<Framed> framed;
    std::vector<Window> hidden;  // frames not yet shown
    char line[256];  // what came on standard input: any line shows the frames
    for (;;) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == MapRequest && never) {
                std::printf("took 0x%lx\n", e.xmaprequest.window);
                std::fflush(stdout);
            } else if (e.type == MapRequest) {
                Window client = e.xmaprequest.window;
                Window frame = 0;
                for (const Framed& f : framed)
                    if (f.client == client) frame = f.frame;
                if (!frame) {
                    XWindowAttributes a;
                    if (!XGetWindowAttributes(d, client, &a)) continue;
                    frame = XCreateSimpleWindow(d, root, a.x, a.y, unsigned(a.width), unsigned(a.height), 0, 0, 0);
                    XAddToSaveSet(d, client);
                    XReparentWindow(d, client, frame, 0, 0);
                    framed.push_back({client, frame});
                    if (later) hidden.push_back(frame);
                }
                if (!later) XMapWindow(d, frame);
                XMapWindow(d, client);
                XSync(d, False);
                std::printf("mapped 0x%lx\n", client);
                std::fflush(stdout);
            } else if (e.type == ConfigureRequest) {
                // As asked; a framed window's place is its frame's.
                const XConfigureRequestEvent& r = e.xconfigurerequest;
                XWindowChanges c{};
                c.x = r.x;
                c.y = r.y;
                c.width = r.width;
                c.height = r.height;
                c.border_width = r.border_width;
                c.sibling = r.above;
                c.stack_mode = r.detail;
                unsigned long mask = r.value_mask;
                for (const Framed& f : framed) {
                    if (f.client != r.window) continue;
                    XConfigureWindow(d, f.frame, unsigned(mask & (CWX | CWY | CWWidth | CWHeight)), &c);
                    c.x = c.y = 0;
                }
                XConfigureWindow(d, r.window, unsigned(mask), &c);
            }
        }
        XFlush(d);
        pollfd fds[2] = {{ConnectionNumber(d), POLLIN, 0}, {0, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) continue;
        if (fds[1].revents) {
            if (read(0, line, sizeof line) <= 0) break;
            if (destroy) {
                for (const Framed& f : framed) XDestroyWindow(d, f.frame);
                framed.clear();
                XSync(d, False);
                std::printf("frames destroyed\n");
                std::fflush(stdout);
                continue;
            }
            for (Window frame : hidden) XMapWindow(d, frame);
            hidden.clear();
            XSync(d, False);
            std::printf("frames shown\n");
            std::fflush(stdout);
        }
    }
    XCloseDisplay(d);
    return 0;
}
