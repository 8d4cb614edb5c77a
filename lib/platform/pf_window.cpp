#include "pf_window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <X11/Xlibint.h>  // the connection's list of queried extensions, for the names of their requests
#undef min  // its macros, which no standard header may meet
#undef max

// libwayland's own types, reached only through pointers.
struct wl_display;
struct wl_event_queue;

struct PfWindow {
    SDL_Window* sdl;
    Uint32 id;    // SDL's window id, to tell our window events from others
    unsigned long xid;  // its X window; 0 on a display that is not X
    bool closed;  // a close request has been made: the window is gone for the user
};

namespace {

// Virtual-key codes of the keys that have one.
enum : int {
    VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D,
    VK_SHIFT = 0x10, VK_CONTROL = 0x11, VK_MENU = 0x12, VK_PAUSE = 0x13, VK_CAPITAL = 0x14,
    VK_ESCAPE = 0x1B, VK_SPACE = 0x20,
    VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24,
    VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28,
    VK_SNAPSHOT = 0x2C, VK_INSERT = 0x2D, VK_DELETE = 0x2E,
    VK_LWIN = 0x5B, VK_RWIN = 0x5C, VK_APPS = 0x5D,
    VK_NUMPAD0 = 0x60, VK_MULTIPLY = 0x6A, VK_ADD = 0x6B, VK_SEPARATOR = 0x6C,
    VK_SUBTRACT = 0x6D, VK_DECIMAL = 0x6E, VK_DIVIDE = 0x6F,
    VK_F1 = 0x70, VK_F10 = 0x79, VK_F13 = 0x7C,
    VK_NUMLOCK = 0x90, VK_SCROLL = 0x91,
    VK_LSHIFT = 0xA0, VK_RSHIFT = 0xA1, VK_LCONTROL = 0xA2, VK_RCONTROL = 0xA3,
    VK_LMENU = 0xA4, VK_RMENU = 0xA5,
    VK_OEM_1 = 0xBA, VK_OEM_PLUS = 0xBB, VK_OEM_COMMA = 0xBC, VK_OEM_MINUS = 0xBD,
    VK_OEM_PERIOD = 0xBE, VK_OEM_2 = 0xBF, VK_OEM_3 = 0xC0,
    VK_OEM_4 = 0xDB, VK_OEM_5 = 0xDC, VK_OEM_6 = 0xDD, VK_OEM_7 = 0xDE, VK_OEM_102 = 0xE2,
};

using ScancodeMap = std::array<unsigned char, SDL_NUM_SCANCODES>;

// The virtual-key code of each key position (US layout); 0 for none.
constexpr ScancodeMap pf_MakeVkOfScancode() {
    ScancodeMap m{};
    for (int i = 0; i < 26; i++) m[SDL_SCANCODE_A + i] = (unsigned char)('A' + i);
    for (int i = 0; i < 9; i++) m[SDL_SCANCODE_1 + i] = (unsigned char)('1' + i);
    m[SDL_SCANCODE_0] = '0';
    for (int i = 0; i < 12; i++) m[SDL_SCANCODE_F1 + i] = (unsigned char)(VK_F1 + i);
    for (int i = 0; i < 12; i++) m[SDL_SCANCODE_F13 + i] = (unsigned char)(VK_F13 + i);
    for (int i = 0; i < 9; i++) m[SDL_SCANCODE_KP_1 + i] = (unsigned char)(VK_NUMPAD0 + 1 + i);
    m[SDL_SCANCODE_KP_0] = VK_NUMPAD0;
    m[SDL_SCANCODE_RETURN] = VK_RETURN;
    m[SDL_SCANCODE_KP_ENTER] = VK_RETURN;
    m[SDL_SCANCODE_ESCAPE] = VK_ESCAPE;
    m[SDL_SCANCODE_BACKSPACE] = VK_BACK;
    m[SDL_SCANCODE_TAB] = VK_TAB;
    m[SDL_SCANCODE_SPACE] = VK_SPACE;
    m[SDL_SCANCODE_MINUS] = VK_OEM_MINUS;
    m[SDL_SCANCODE_EQUALS] = VK_OEM_PLUS;
    m[SDL_SCANCODE_LEFTBRACKET] = VK_OEM_4;
    m[SDL_SCANCODE_RIGHTBRACKET] = VK_OEM_6;
    m[SDL_SCANCODE_BACKSLASH] = VK_OEM_5;
    m[SDL_SCANCODE_NONUSHASH] = VK_OEM_5;
    m[SDL_SCANCODE_SEMICOLON] = VK_OEM_1;
    m[SDL_SCANCODE_APOSTROPHE] = VK_OEM_7;
    m[SDL_SCANCODE_GRAVE] = VK_OEM_3;
    m[SDL_SCANCODE_COMMA] = VK_OEM_COMMA;
    m[SDL_SCANCODE_PERIOD] = VK_OEM_PERIOD;
    m[SDL_SCANCODE_SLASH] = VK_OEM_2;
    m[SDL_SCANCODE_NONUSBACKSLASH] = VK_OEM_102;
    m[SDL_SCANCODE_CAPSLOCK] = VK_CAPITAL;
    m[SDL_SCANCODE_PRINTSCREEN] = VK_SNAPSHOT;
    m[SDL_SCANCODE_SCROLLLOCK] = VK_SCROLL;
    m[SDL_SCANCODE_PAUSE] = VK_PAUSE;
    m[SDL_SCANCODE_INSERT] = VK_INSERT;
    m[SDL_SCANCODE_DELETE] = VK_DELETE;
    m[SDL_SCANCODE_HOME] = VK_HOME;
    m[SDL_SCANCODE_END] = VK_END;
    m[SDL_SCANCODE_PAGEUP] = VK_PRIOR;
    m[SDL_SCANCODE_PAGEDOWN] = VK_NEXT;
    m[SDL_SCANCODE_RIGHT] = VK_RIGHT;
    m[SDL_SCANCODE_LEFT] = VK_LEFT;
    m[SDL_SCANCODE_DOWN] = VK_DOWN;
    m[SDL_SCANCODE_UP] = VK_UP;
    m[SDL_SCANCODE_NUMLOCKCLEAR] = VK_NUMLOCK;
    m[SDL_SCANCODE_KP_DIVIDE] = VK_DIVIDE;
    m[SDL_SCANCODE_KP_MULTIPLY] = VK_MULTIPLY;
    m[SDL_SCANCODE_KP_MINUS] = VK_SUBTRACT;
    m[SDL_SCANCODE_KP_PLUS] = VK_ADD;
    m[SDL_SCANCODE_KP_PERIOD] = VK_DECIMAL;
    m[SDL_SCANCODE_KP_COMMA] = VK_SEPARATOR;
    m[SDL_SCANCODE_APPLICATION] = VK_APPS;
    m[SDL_SCANCODE_LCTRL] = VK_LCONTROL;
    m[SDL_SCANCODE_RCTRL] = VK_RCONTROL;
    m[SDL_SCANCODE_LSHIFT] = VK_LSHIFT;
    m[SDL_SCANCODE_RSHIFT] = VK_RSHIFT;
    m[SDL_SCANCODE_LALT] = VK_LMENU;
    m[SDL_SCANCODE_RALT] = VK_RMENU;
    m[SDL_SCANCODE_LGUI] = VK_LWIN;
    m[SDL_SCANCODE_RGUI] = VK_RWIN;
    return m;
}

constexpr ScancodeMap s_vkOfScancode = pf_MakeVkOfScancode();

unsigned char s_keyState[256];   // the key-state table
bool s_keyTapped[256];           // went down since the table was last copied
PfWindow* s_window;              // the window whose events the pump reports
bool s_quitPending;              // a close request's quit, not yet reported
int s_swapInterval = -1;         // last interval given to the driver; -1 unknown
bool s_started;                  // pf_window_Start has run
bool s_videoUp;                  // the video service runs on a driver that shows windows
char s_failure[512];             // why there is no video service; empty while there is
// SIGINT or SIGTERM has arrived and the pump has not yet made it the close
// request.  The handler may run on any thread of the process (the audio
// thread's included), so the flag is a lock-free atomic, which a handler
// may use.
std::atomic<bool> s_signalled;
static_assert(std::atomic<bool>::is_always_lock_free, "the signal flag must be lock-free");

// A first SIGINT or SIGTERM has come.  It stays set: the program's end is
// under way, and a further signal means the program cannot get there.
std::atomic<bool> s_signalSeen;
// The signals whose handler is ours, in the order caught; 0 for none.  Set
// before the handlers are installed, read by them.
int s_caughtSignals[2];

// An action of no handler yet, blocking nothing more, with the flags.
struct sigaction pf_Action(int flags) {
    struct sigaction act;
    std::memset(&act, 0, sizeof act);
    sigemptyset(&act.sa_mask);
    act.sa_flags = flags;
    return act;
}

extern "C" void pf_OnSignal(int sig) {
    if (!s_signalSeen.exchange(true)) {
        s_signalled.store(true);
        return;
    }
    // The second: whatever holds the program up (a blocked open, a hung
    // driver, a loop that never pumps), the signal ends it as it would have
    // without us.  The signal is blocked while its handler runs, so the
    // raise takes effect, with the default action, as the handler returns.
    // (sigaction, raise and the memset and sigemptyset of pf_Action may all
    // be called from a handler.)
    struct sigaction dfl = pf_Action(0);
    dfl.sa_handler = SIG_DFL;
    for (int caught : s_caughtSignals)
        if (caught) sigaction(caught, &dfl, nullptr);
    raise(sig);
}

// The X connections the process has open (SDL's among them), for the
// fault handler to look at; null where there is none.  A handler may load
// them: they are lock-free atomics.
std::atomic<Display*> s_displays[8];
static_assert(std::atomic<Display*>::is_always_lock_free, "the display slots must be lock-free");

// Says on standard error that the display is gone, in one write (which a
// signal handler may make): nothing of the C library's output, whose locks
// the interrupted code may hold.
// name: the display's, as the user would give it.
void pf_SayDisplayGone(const char* name) {
    char line[512];
    size_t n = 0;
    auto add = [&](const char* s) {
        for (; *s && n < sizeof line - 3; s++) line[n++] = *s;
    };
    add("error: the display is gone (the connection to \"");
    add(name ? name : "");
    add("\" was lost)");
    line[n++] = '\n';
    ssize_t written = write(2, line, n);
    (void)written;  // nothing is left to tell a failure to
}
void pf_SayDisplayGone(Display* display) { pf_SayDisplayGone(DisplayString(display)); }

// Xlib calls this when the connection to the X server is lost: the server
// has ended, or the connection broke.  Xlib's own handler calls exit, whose
// handlers close the window and its context over the dead connection;
// there SDL asks whether the window is still mapped, gets no answer, reads
// one never filled in, and may wait for the window's unmapping, which
// spins for good.  So nothing touches the display again: the program says
// the display is gone and ends at once, without the exit handlers (the
// audio thread and the device need no farewell).  The line goes before
// what the program printed and still holds: standard output may be a pipe
// that no one reads any more, and a write to it would fail or wait.
extern "C" int pf_OnDisplayLost(Display* display) {
    pf_SayDisplayGone(display);
    std::fflush(stdout);
    _exit(1);
}

// The program's own X window, from its creation until its own destruction
// begins; 0 while there is none.  The error handler and the event filter
// compare with it, on whichever thread reads the connection.
std::atomic<unsigned long> s_ownWindow;

// The refusals shown to be harmless, each told once and gone on from.
struct Harmless {
    unsigned char request;  // the core request's major opcode
    unsigned char error;    // the error code it is refused with
};
constexpr Harmless kHarmless[] = {
    // A focus request for the window before the window manager has shown
    // it: SDL sends one once it has mapped the window where it found no
    // manager at its start-up, and one may have come up since (it maps the
    // window in a frame it shows later).  The focus comes with the showing.
    {X_SetInputFocus, BadMatch},
};
// Which harmless kinds have been told, by their row (the request and its
// error together: another request refused with the same error is another
// kind).  Atomics, for whichever thread's read meets the error.
std::atomic<bool> s_harmlessTold[std::size(kHarmless)];

// The failed request's name as Xlib's tables give it: a core request's
// name ("X_GetGeometry"), an extension's by the name it was queried under
// ("request 131.55 (XInputExtension)", with its minor request's name where
// the tables have one).  Read from the connection's own list of the
// extensions it has queried, as Xlib's own error printer does: nothing is
// sent to the display.
void pf_RequestName(Display* display, const XErrorEvent* error, char* out, size_t size) {
    char key[128];
    out[0] = 0;
    if (error->request_code < 128) {
        std::snprintf(key, sizeof key, "%d", error->request_code);
        XGetErrorDatabaseText(display, "XRequest", key, "", out, int(size));
        if (!out[0]) std::snprintf(out, size, "request %d", error->request_code);
        return;
    }
    const char* extension = nullptr;
    for (_XExtension* e = display->ext_procs; e; e = e->next) {
        if (e->codes.major_opcode == error->request_code) {
            extension = e->name;
            break;
        }
    }
    if (!extension) {
        std::snprintf(out, size, "request %d.%d", error->request_code, error->minor_code);
        return;
    }
    char minor[80] = "";
    std::snprintf(key, sizeof key, "%s.%d", extension, error->minor_code);
    XGetErrorDatabaseText(display, "XRequest", key, "", minor, sizeof minor);
    const char* name = minor;
    while (*name == ' ') name++;
    std::snprintf(out, size, "%s%srequest %d.%d (%s)", name, *name ? ", " : "", error->request_code,
                  error->minor_code, extension);
}

// Xlib calls this for a request the X server refused.  Xlib's own handler
// (which SDL's hands every error on to) prints the error and ends the
// process through its exit handlers; so does this one, in one line, but at
// once and without the exit handlers, as a lost display ends it: those
// would tear the window down through the requests that failed.  Only a
// refusal shown to be harmless (kHarmless) is told, once for each kind,
// and gone on from.  An error on the program's own window that says it no
// longer exists is the window's end, which another program (or a window
// manager that destroyed the frame it put the window in) brought about:
// said in words of its own.  Nothing here sends a request or reads the
// connection, which a handler must not: the texts come from Xlib's tables.
extern "C" int pf_OnRequestRefused(Display* display, XErrorEvent* error) {
    char what[160] = "", request[200];
    XGetErrorText(display, error->error_code, what, sizeof what);
    pf_RequestName(display, error, request, sizeof request);
    for (size_t i = 0; i < std::size(kHarmless); i++) {
        if (error->request_code != kHarmless[i].request || error->error_code != kHarmless[i].error) continue;
        if (!s_harmlessTold[i].exchange(true))
            std::fprintf(stderr, "warning: the display refused a request (%s: %s); the program goes on\n", request,
                         what);
        return 0;
    }
    unsigned long own = s_ownWindow.load();
    bool gone = own && error->resourceid == own && (error->error_code == BadWindow || error->error_code == BadDrawable);
    if (gone) {
        std::fprintf(stderr, "error: the game's window is gone (%s: %s)\n", request, what);
    } else {
        std::fprintf(stderr, "error: the display refused a request (%s: %s)\n", request, what);
    }
    std::fflush(stdout);
    _exit(1);
}

// SDL hands on each X event it reads as a window-manager event, to this
// filter as it is read: the destruction of the program's own window by
// another program ends the program, as an error on the window does (SDL
// itself tells of no such end).  Every such event is dropped: the pump
// reads none.
int pf_WatchXEvents(void*, SDL_Event* e) {
    if (e->type != SDL_SYSWMEVENT) return 1;
    const SDL_SysWMmsg* msg = e->syswm.msg;
    if (msg && msg->subsystem == SDL_SYSWM_X11 && msg->msg.x11.event.type == DestroyNotify) {
        unsigned long own = s_ownWindow.load();
        if (own && msg->msg.x11.event.xdestroywindow.window == own) {
            std::fprintf(stderr, "error: the game's window is gone (another program destroyed it)\n");
            std::fflush(stdout);
            _exit(1);
        }
    }
    return 0;
}

// Mesa's GLX sends requests of its own through the X connection's xcb
// side, where a lost connection calls no Xlib handler: the reply comes back
// null, and Mesa reads it.  So a fault while an X connection of the
// process has broken is the display's going, and ends the program as
// pf_OnDisplayLost does (without the flush: the C library's output is not
// for a signal handler).  Any other fault is handed on unchanged: the
// action it had before ours (the address sanitizer's report, or the
// default's end with a core) is put back, and the faulting instruction,
// run again as the handler returns, meets it.
struct sigaction s_faultBefore;
extern "C" void pf_OnFault(int sig, siginfo_t* info, void*) {
    for (std::atomic<Display*>& slot : s_displays) {
        Display* display = slot.load();
        if (display && xcb_connection_has_error(XGetXCBConnection(display))) {
            pf_SayDisplayGone(display);
            _exit(1);
        }
    }
    sigaction(sig, &s_faultBefore, nullptr);
    // A SIGSEGV sent by a process is not run again: it is sent on.
    if (info->si_code <= 0) raise(sig);
}

void pf_CatchFaults() {
    // On the alternate stack where a thread has one (the address
    // sanitizer's), so that a stack overflow still reaches the handler
    // before ours.
    struct sigaction act = pf_Action(SA_SIGINFO | SA_ONSTACK);
    act.sa_sigaction = pf_OnFault;
    sigaction(SIGSEGV, &act, &s_faultBefore);
}

// A write into a connection that broke must fail with an error, so that
// Xlib sees it and calls pf_OnDisplayLost: SIGPIPE would end the program
// first, without a word.  A handler that does nothing, not SIG_IGN, so
// that programs started by ours begin with the default again.
extern "C" void pf_OnBrokenPipe(int) {}
void pf_IgnoreBrokenPipes() {
    struct sigaction act = pf_Action(SA_RESTART);
    act.sa_handler = pf_OnBrokenPipe;
    sigaction(SIGPIPE, &act, nullptr);
}

// Our handler for sig, unless the signal is ignored: a program started in
// the background by a shell, or under nohup, is meant not to hear it.
void pf_CatchSignal(int slot, int sig) {
    struct sigaction old;
    if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) return;
    s_caughtSignals[slot] = sig;
    struct sigaction act = pf_Action(SA_RESTART);
    act.sa_handler = pf_OnSignal;
    sigaction(sig, &act, nullptr);
}

// Drivers that put a window in front of a person, in the order tried.
constexpr const char* kVideoDrivers = "x11,wayland";

bool pf_ShowsWindows(const char* driver) {
    return driver && (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0);
}

// An environment variable's value, or "" when it is unset.
const char* pf_Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// A Wayland connection that broke (the compositor ended, its socket
// closed) or that the compositor ended is marked so by libwayland, and
// every later call on it fails.  SDL turns that into a quit, which would
// pass for the user's, and some of its waits (for the window's first
// configure) go round on it for good; so the program ends as for a lost X
// connection.  The library is SDL's (a connection exists only where it is
// loaded): looked up, not linked, among the process's libraries or, where
// SDL loaded it for itself alone, by its name.
bool pf_WaylandBroken(wl_display* display) {
    using GetError = int (*)(wl_display*);
    static GetError getError = [] {
        void* fn = dlsym(RTLD_DEFAULT, "wl_display_get_error");
        if (!fn) {
            void* lib = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_NOLOAD);
            fn = lib ? dlsym(lib, "wl_display_get_error") : nullptr;
        }
        return reinterpret_cast<GetError>(fn);
    }();
    return display && getError && getError(display) != 0;
}

// As pf_OnDisplayLost, with the name libwayland connected to.
[[noreturn]] void pf_OnWaylandLost() {
    const char* name = pf_Env("WAYLAND_DISPLAY");
    pf_SayDisplayGone(*name ? name : "wayland-0");
    std::fflush(stdout);
    _exit(1);
}

// Ends the program when the window is on Wayland and its connection is
// broken: a quit from SDL then is the compositor's end, not the user's.
void pf_EndIfWaylandLost() {
    if (!s_window) return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(s_window->sdl, &info) && info.subsystem == SDL_SYSWM_WAYLAND &&
        pf_WaylandBroken(info.info.wl.display))
        pf_OnWaylandLost();
}

// Says in plain words why the video service could not be had; sdlError is
// SDL's own message, or null.
void pf_Fail(const char* driver, const char* sdlError) {
    const char* display = pf_Env("DISPLAY");
    const char* wayland = pf_Env("WAYLAND_DISPLAY");
    int n;
    if (driver) {
        n = std::snprintf(s_failure, sizeof s_failure,
                          "the video driver \"%s\" shows no window to a person (SDL_VIDEODRIVER=\"%s\")", driver,
                          pf_Env("SDL_VIDEODRIVER"));
    } else if (!*display && !*wayland) {
        n = std::snprintf(s_failure, sizeof s_failure,
                          "no display to show the window on: neither DISPLAY nor WAYLAND_DISPLAY is set");
    } else {
        n = std::snprintf(s_failure, sizeof s_failure,
                          "no display could be opened (DISPLAY=\"%s\", WAYLAND_DISPLAY=\"%s\")", display, wayland);
    }
    if (sdlError && *sdlError && n > 0 && size_t(n) < sizeof s_failure)
        std::snprintf(s_failure + n, sizeof s_failure - size_t(n), " (SDL: %s)", sdlError);
}

// The common code of a left or right modifier, or 0.
int pf_CommonOf(int vk) {
    switch (vk) {
        case VK_LSHIFT: case VK_RSHIFT: return VK_SHIFT;
        case VK_LCONTROL: case VK_RCONTROL: return VK_CONTROL;
        case VK_LMENU: case VK_RMENU: return VK_MENU;
        default: return 0;
    }
}

void pf_SetDown(int vk, bool down, bool press) {
    s_keyState[vk] = (unsigned char)((s_keyState[vk] & 0x7F) | (down ? 0x80 : 0));
    if (press) {
        s_keyState[vk] ^= 1;
        s_keyTapped[vk] = true;
    }
}

// Enters one key event into the table; vk is the key's own (sided) code,
// caps and num the lock states the system reports with it.
void pf_EnterKey(int vk, bool down, bool repeat, bool caps, bool num) {
    bool press = down && !repeat;
    pf_SetDown(vk, down, press);
    if (int common = pf_CommonOf(vk)) {
        int left = common == VK_SHIFT ? VK_LSHIFT : common == VK_CONTROL ? VK_LCONTROL : VK_LMENU;
        bool either = ((s_keyState[left] | s_keyState[left + 1]) & 0x80) != 0;
        pf_SetDown(common, either, press);
    }
    s_keyState[VK_CAPITAL] = (unsigned char)((s_keyState[VK_CAPITAL] & 0xFE) | (caps ? 1 : 0));
    s_keyState[VK_NUMLOCK] = (unsigned char)((s_keyState[VK_NUMLOCK] & 0xFE) | (num ? 1 : 0));
}

// A key event of our window: enters it and tells whether it is reported.
bool pf_Key(int vk, bool down, bool repeat, bool caps, bool num, PfEvent* ev) {
    bool system = vk == VK_F10 || pf_CommonOf(vk) == VK_MENU || (s_keyState[VK_MENU] & 0x80);
    pf_EnterKey(vk, down, repeat, caps, num);
    if (system) return false;
    int common = pf_CommonOf(vk);
    *ev = PfEvent{down ? PF_EVENT_KEYDOWN : PF_EVENT_KEYUP, 0, 0, 0, 0, common ? common : vk};
    return true;
}

// Injected key events: a user event with the code in `code` and the flags
// in data1.  Registered once; 0 until then.
Uint32 s_injectType;
enum { INJECT_DOWN = 1, INJECT_REPEAT = 2 };

// Turns one SDL event into ours; false when it is not reported.
bool pf_Translate(const SDL_Event& e, PfEvent* ev) {
    PfWindow* win = s_window;
    switch (e.type) {
        case SDL_QUIT:  // sent by SDL itself, as for the end of a session
            pf_EndIfWaylandLost();
            pf_window_SendClose(win);
            return false;
        case SDL_WINDOWEVENT:
            if (!win || e.window.windowID != win->id) return false;
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                pf_window_SendClose(win);
                return false;
            }
            if (win->closed) return false;
            if (e.window.event == SDL_WINDOWEVENT_MOVED) {
                *ev = PfEvent{PF_EVENT_MOVE, e.window.data1, e.window.data2, 0, 0, 0};
                return true;
            }
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                *ev = PfEvent{PF_EVENT_SIZE, 0, 0, e.window.data1, e.window.data2, 0};
                return true;
            }
            return false;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Keys reach the window whose focus SDL knows of (id 0 when it
            // knows none, as with keys sent to the window directly).
            if (!win || (e.key.windowID != win->id && e.key.windowID != 0) || win->closed) return false;
            SDL_Scancode sc = e.key.keysym.scancode;
            int vk = sc >= 0 && sc < SDL_NUM_SCANCODES ? s_vkOfScancode[sc] : 0;
            if (vk == 0) return false;
            // The lock states are the system's, carried by every key event.
            Uint16 mod = e.key.keysym.mod;
            return pf_Key(vk, e.type == SDL_KEYDOWN, e.key.repeat != 0, mod & KMOD_CAPS, mod & KMOD_NUM, ev);
        }
        default: {
            if (s_injectType == 0 || e.type != s_injectType) return false;
            if (!win || e.user.windowID != win->id || win->closed) return false;
            int vk = e.user.code;
            intptr_t flags = reinterpret_cast<intptr_t>(e.user.data1);
            bool down = flags & INJECT_DOWN, repeat = flags & INJECT_REPEAT;
            // A common modifier code stands for its left key.
            if (vk == VK_SHIFT) vk = VK_LSHIFT;
            if (vk == VK_CONTROL) vk = VK_LCONTROL;
            if (vk == VK_MENU) vk = VK_LMENU;
            // The system would toggle Caps Lock at its press.
            bool caps = s_keyState[VK_CAPITAL] & 1;
            if (vk == VK_CAPITAL && down && !repeat) caps = !caps;
            return pf_Key(vk, down, repeat, caps, s_keyState[VK_NUMLOCK] & 1, ev);
        }
    }
}

// How long a show may wait for the window manager to map the window, and
// how long once a first SIGINT or SIGTERM has come (the user wants the
// program ended, and the quit cannot come before the window).  A manager
// that maps at all does so within a fraction of a second.
constexpr auto kShowLimit = std::chrono::seconds(10);
constexpr auto kShowLimitSignalled = std::chrono::seconds(2);

// The watch over a show: one thread, started at the first show, armed
// around each.  Made once and never freed: the thread may still wait on it
// as the process exits.
struct ShowWatch {
    std::mutex lock;
    std::condition_variable changed;
    bool armed = false;  // a show waits
    unsigned serial = 0; // counts the shows, to tell one wait from the next
};
ShowWatch* s_showWatch;

// Ends the program when the show it watches waits too long: nothing else
// can, the main thread waits inside Xlib with the display's lock.  No
// request: the connection is the main thread's.
void pf_WatchShows(ShowWatch* w) {
    std::unique_lock<std::mutex> hold(w->lock);
    for (;;) {
        w->changed.wait(hold, [w] { return w->armed; });
        unsigned serial = w->serial;
        auto start = std::chrono::steady_clock::now();
        while (w->armed && w->serial == serial) {
            auto waited = std::chrono::steady_clock::now() - start;
            bool signalled = s_signalSeen.load();
            if (waited >= kShowLimit || (signalled && waited >= kShowLimitSignalled)) {
                std::fprintf(stderr,
                             signalled ? "error: the game's window was never shown (the window manager did not "
                                         "show it; the start was ended by a signal)\n"
                                       : "error: the game's window was never shown (the window manager did not "
                                         "show it within 10 s)\n");
                std::fflush(stdout);
                _exit(1);
            }
            w->changed.wait_for(hold, std::chrono::milliseconds(50));
        }
    }
}

void pf_ArmShowWatch(bool armed) {
    if (!s_showWatch) {
        s_showWatch = new ShowWatch;
        std::thread(pf_WatchShows, s_showWatch).detach();
    }
    {
        std::lock_guard<std::mutex> hold(s_showWatch->lock);
        s_showWatch->armed = armed;
        s_showWatch->serial++;
    }
    s_showWatch->changed.notify_all();
}

}  // namespace

// ---------------------------------------------------------------------------
// Start-up

void pf_window_OwnStandardStreams() {
    // In order, so that each open takes the lowest free number, the one
    // being filled; a failed open leaves that one closed, as it was.
    for (int fd = 0; fd <= 2; fd++) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        int null = open("/dev/null", O_RDWR);
        if (null >= 0 && null != fd) {
            dup2(null, fd);
            close(null);
        }
    }
}

void pf_window_CatchSignals() {
    static bool caught;
    if (caught) return;
    caught = true;
    pf_CatchSignal(0, SIGINT);
    pf_CatchSignal(1, SIGTERM);
}

void pf_window_Start() {
    if (s_started) return;
    s_started = true;
    pf_window_OwnStandardStreams();
    pf_window_CatchSignals();
    // Hints are read by SDL's threads as they start: every one is set here,
    // before the first of them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the handlers above stay ours
    // The quit comes from our close request, not from SDL closing its last window.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Without a display SDL would go on with a driver that draws nowhere,
    // and the program would run unseen.  (SDL_VIDEODRIVER still overrides
    // this; the check below refuses such a driver.)
    SDL_SetHint(SDL_HINT_VIDEODRIVER, kVideoDrivers);
    // Before SDL opens the display (Xlib keeps a handler set before that);
    // SDL loads the same libX11.  A loss that Xlib sees calls
    // pf_OnDisplayLost; one that Mesa's GLX meets through its own requests
    // (from the start-up's first GLX calls on) faults, and pf_OnFault
    // tells it from a fault of the program's own.  (Under Wayland Xlib
    // plays no part: SDL's own handling of a lost connection applies.)
    XSetIOErrorHandler(pf_OnDisplayLost);
    // A refused request: set before SDL opens the display too, so that
    // Xlib keeps it (it sets its own only where none is set), and SDL's
    // start-up, whose handler hands every error on to the one it found,
    // hands them to this one; SDL puts it back when its video service ends.
    XSetErrorHandler(pf_OnRequestRefused);
    pf_CatchFaults();
    pf_IgnoreBrokenPipes();
    // Started once and kept until the process ends: starting it again after
    // a stop does not always find the display.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        pf_Fail(nullptr, SDL_GetError());
        return;
    }
    // Over the handler SDL's start-up left for the life of the connection,
    // which would first put back the display modes a dying program changed;
    // the program changes none and goes on.  The handlers SDL and Mesa set
    // around requests of their own put back this one.
    XSetErrorHandler(pf_OnRequestRefused);
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!pf_ShowsWindows(driver)) {
        pf_Fail(driver ? driver : "(none)", nullptr);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return;
    }
    // Every X event read comes to the filter as it is read, for the
    // window's destruction; the filter drops them.
    SDL_SetEventFilter(pf_WatchXEvents, nullptr);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    s_videoUp = true;
}

const char* pf_window_Failure() { return s_failure[0] ? s_failure : nullptr; }

// ---------------------------------------------------------------------------
// Window

PfWindow* pf_window_Create(int x, int y, int w, int h, const char* caption) {
    pf_window_Start();
    if (!s_videoUp) return nullptr;
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_Window* sdl = SDL_CreateWindow(caption ? caption : "", x, y, w, h,
                                       SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!sdl) {
        std::snprintf(s_failure, sizeof s_failure, "the window could not be created: %s", SDL_GetError());
        return nullptr;
    }
    SDL_StopTextInput();  // keys only: no text or input-method events
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    unsigned long xid = 0;
    if (SDL_GetWindowWMInfo(sdl, &info) && info.subsystem == SDL_SYSWM_X11) xid = info.info.x11.window;
    PfWindow* win = new PfWindow{sdl, SDL_GetWindowID(sdl), xid, false};
    if (xid) s_ownWindow.store(xid);
    s_window = win;
    s_quitPending = false;
    SDL_Keymod mod = SDL_GetModState();
    s_keyState[VK_CAPITAL] = (unsigned char)((s_keyState[VK_CAPITAL] & 0xFE) | ((mod & KMOD_CAPS) ? 1 : 0));
    s_keyState[VK_NUMLOCK] = (unsigned char)((s_keyState[VK_NUMLOCK] & 0xFE) | ((mod & KMOD_NUM) ? 1 : 0));
    return win;
}

void pf_window_Destroy(PfWindow* win) {
    if (!win) return;
    // The window's end from here on is the program's own.
    unsigned long xid = win->xid;
    if (xid) s_ownWindow.compare_exchange_strong(xid, 0);
    SDL_DestroyWindow(win->sdl);
    if (s_window == win) {
        s_window = nullptr;
        s_quitPending = false;
    }
    delete win;
}

void pf_window_Show(PfWindow* win) {
    if (!win || win->closed) return;
    // SDL waits for the window's mapping, for good where a window manager
    // took the request and never maps it: the wait is bounded.
    pf_ArmShowWatch(true);
    SDL_ShowWindow(win->sdl);
    pf_ArmShowWatch(false);
    // A window manager gives the window its size as it maps it: what it
    // has said by now is taken in, so that the drawable's size is known
    // before the first frame.  The events wait in the queue for the pump.
    SDL_PumpEvents();
}

void pf_window_SendClose(PfWindow* win) {
    if (!win || win->closed) return;
    win->closed = true;
    SDL_HideWindow(win->sdl);
    if (win == s_window) s_quitPending = true;
}

// ---------------------------------------------------------------------------
// Event pump

bool pf_window_PollEvent(PfEvent* ev) {
    // A signal is the close request of the window; one that came before
    // the window waits for it.
    if (s_window && s_signalled.exchange(false)) pf_window_SendClose(s_window);
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (pf_Translate(e, ev)) return true;
        }
    }
    if (s_quitPending) {
        s_quitPending = false;
        *ev = PfEvent{PF_EVENT_QUIT, 0, 0, 0, 0, 0};
        return true;
    }
    return false;
}

bool pf_window_QuitPending(int quitVk) {
    if (s_quitPending || s_signalled) return true;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    SDL_PumpEvents();
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0) {
        pf_EndIfWaylandLost();
        return true;
    }
    PfWindow* win = s_window;
    if (!win || win->closed) return false;
    // Looked at where they wait; the pump takes them in their order later.
    SDL_Event seen[64];
    int n = SDL_PeepEvents(seen, 64, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
    for (int i = 0; i < n; i++) {
        if (seen[i].window.windowID == win->id && seen[i].window.event == SDL_WINDOWEVENT_CLOSE) return true;
    }
    if (quitVk <= 0 || quitVk > 255) return false;
    n = SDL_PeepEvents(seen, 64, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYDOWN);
    for (int i = 0; i < n; i++) {
        const SDL_KeyboardEvent& k = seen[i].key;
        SDL_Scancode sc = k.keysym.scancode;
        bool ours = k.windowID == win->id || k.windowID == 0;
        if (ours && sc >= 0 && sc < SDL_NUM_SCANCODES && s_vkOfScancode[sc] == quitVk) return true;
    }
    if (s_injectType != 0) {
        n = SDL_PeepEvents(seen, 64, SDL_PEEKEVENT, s_injectType, s_injectType);
        for (int i = 0; i < n; i++) {
            const SDL_UserEvent& u = seen[i].user;
            intptr_t flags = reinterpret_cast<intptr_t>(u.data1);
            if (u.windowID == win->id && u.code == quitVk && (flags & INJECT_DOWN)) return true;
        }
    }
    return false;
}

void pf_window_InjectKey(PfWindow* win, int vk, bool down, bool repeat) {
    if (!win || vk <= 0 || vk > 255) return;
    if (s_injectType == 0) {
        Uint32 type = SDL_RegisterEvents(1);
        if (type == Uint32(-1)) return;
        s_injectType = type;
    }
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.user.type = s_injectType;
    e.user.timestamp = SDL_GetTicks();
    e.user.windowID = win->id;
    e.user.code = vk;
    e.user.data1 = reinterpret_cast<void*>(intptr_t((down ? INJECT_DOWN : 0) | (repeat ? INJECT_REPEAT : 0)));
    SDL_PushEvent(&e);
}

// ---------------------------------------------------------------------------
// Key-state table

void pf_key_GetKeyboardState(unsigned char state[256]) {
    for (int i = 0; i < 256; i++) {
        state[i] = (unsigned char)(s_keyState[i] | (s_keyTapped[i] ? 0x80 : 0));
        s_keyTapped[i] = false;
    }
}

void pf_key_SetKeyboardState(const unsigned char state[256]) {
    std::memcpy(s_keyState, state, sizeof s_keyState);
    std::memset(s_keyTapped, 0, sizeof s_keyTapped);
}

unsigned char pf_key_GetKeyState(int vk) { return vk >= 0 && vk < 256 ? s_keyState[vk] : 0; }

// ---------------------------------------------------------------------------
// OpenGL context

PfGlContext* pf_gl_CreateContext(PfWindow* win) {
    if (!win) return nullptr;
    SDL_GLContext ctx = SDL_GL_CreateContext(win->sdl);
    if (!ctx) {
        std::fprintf(stderr, "OpenGL context: %s\n", SDL_GetError());
        return nullptr;
    }
    s_swapInterval = -1;
    return static_cast<PfGlContext*>(ctx);
}

void pf_gl_DeleteContext(PfGlContext* ctx) {
    if (!ctx) return;
    SDL_GL_MakeCurrent(nullptr, nullptr);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(ctx));
    s_swapInterval = -1;
}

void pf_gl_SetSwapInterval(int interval) {
    // Asked at every frame; the driver hears only of changes.
    if (interval == s_swapInterval) return;
    s_swapInterval = interval;
    SDL_GL_SetSwapInterval(interval);
}

void pf_gl_SwapBuffers(PfWindow* win) {
    if (win) SDL_GL_SwapWindow(win->sdl);
}

void pf_gl_GetDrawableSize(PfWindow* win, int* w, int* h) {
    *w = *h = 0;
    if (win) SDL_GL_GetDrawableSize(win->sdl, w, h);
}

// ---------------------------------------------------------------------------
// The X connections of the process

// Every X connection the process opens or closes goes through these (the
// program's executable comes before libX11 in the lookup of SDL's calls),
// so that the fault handler knows them.  A connection beyond the slots is
// not looked at.
extern "C" [[gnu::visibility("default")]] Display* XOpenDisplay(const char* name) {
    using Open = Display* (*)(const char*);
    static Open open = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "XOpenDisplay"));
    Display* display = open ? open(name) : nullptr;
    if (display) {
        for (std::atomic<Display*>& slot : s_displays) {
            Display* none = nullptr;
            if (slot.compare_exchange_strong(none, display)) break;
        }
    }
    return display;
}

extern "C" [[gnu::visibility("default")]] int XCloseDisplay(Display* display) {
    using Close = int (*)(Display*);
    static Close close = reinterpret_cast<Close>(dlsym(RTLD_NEXT, "XCloseDisplay"));
    for (std::atomic<Display*>& slot : s_displays) {
        Display* was = display;
        if (display && slot.compare_exchange_strong(was, nullptr)) break;
    }
    return close ? close(display) : 0;
}

// ---------------------------------------------------------------------------
// The Wayland connection

// Every call of SDL's and Mesa's that reads the Wayland connection goes
// through these (the executable comes first in the lookup, as for the X
// connections above): one that fails on a broken connection ends the
// program then, wherever it waits, as a lost X connection does.  (An SDL
// that loads libwayland for itself alone calls it past these; there the
// check of SDL's quit stands.)
namespace {
int pf_WlChecked(wl_display* display, int result) {
    if (result < 0 && pf_WaylandBroken(display)) pf_OnWaylandLost();
    return result;
}
using WlCall = int (*)(wl_display*);
using WlQueueCall = int (*)(wl_display*, wl_event_queue*);
}  // namespace

extern "C" [[gnu::visibility("default")]] int wl_display_dispatch(wl_display* display) {
    static WlCall next = reinterpret_cast<WlCall>(dlsym(RTLD_NEXT, "wl_display_dispatch"));
    return pf_WlChecked(display, next ? next(display) : -1);
}

extern "C" [[gnu::visibility("default")]] int wl_display_dispatch_pending(wl_display* display) {
    static WlCall next = reinterpret_cast<WlCall>(dlsym(RTLD_NEXT, "wl_display_dispatch_pending"));
    return pf_WlChecked(display, next ? next(display) : -1);
}

extern "C" [[gnu::visibility("default")]] int wl_display_dispatch_queue(wl_display* display, wl_event_queue* queue) {
    static WlQueueCall next = reinterpret_cast<WlQueueCall>(dlsym(RTLD_NEXT, "wl_display_dispatch_queue"));
    return pf_WlChecked(display, next ? next(display, queue) : -1);
}

extern "C" [[gnu::visibility("default")]] int wl_display_dispatch_queue_pending(wl_display* display,
                                                                               wl_event_queue* queue) {
    static WlQueueCall next =
        reinterpret_cast<WlQueueCall>(dlsym(RTLD_NEXT, "wl_display_dispatch_queue_pending"));
    return pf_WlChecked(display, next ? next(display, queue) : -1);
}

extern "C" [[gnu::visibility("default")]] int wl_display_roundtrip(wl_display* display) {
    static WlCall next = reinterpret_cast<WlCall>(dlsym(RTLD_NEXT, "wl_display_roundtrip"));
    return pf_WlChecked(display, next ? next(display) : -1);
}

extern "C" [[gnu::visibility("default")]] int wl_display_read_events(wl_display* display) {
    static WlCall next = reinterpret_cast<WlCall>(dlsym(RTLD_NEXT, "wl_display_read_events"));
    return pf_WlChecked(display, next ? next(display) : -1);
}
