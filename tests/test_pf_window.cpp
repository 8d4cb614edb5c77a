// The platform's window service: key positions to virtual-key codes with a
// real keyboard of the virtual display, the key-state table, the signals
// that stand for the close request, the end of a program whose display
// has gone, a request the display refused (ending the program but for a
// refusal shown harmless), and the window's end by another program.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib-xcb.h>
#include <dlfcn.h>

#include <atomic>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "gl_test.h"
#include "platform/pf_window.h"

#include <X11/Xlibint.h>  // a request made by hand, for an extension's
#undef min  // its macros, which no standard header may meet
#undef max

namespace {

using gltest::Shell;
using gltest::WindowId;
using gltest::WindowTest;

std::vector<PfEvent> Pump() {
    std::vector<PfEvent> got;
    PfEvent ev;
    while (pf_window_PollEvent(&ev)) got.push_back(ev);
    return got;
}

TEST_F(WindowTest, KeyboardKeysArriveAsVirtualKeyCodes) {
    win.ShowWin();
    win.SwapBuffer();
    unsigned long id = WindowId(caption);
    ASSERT_NE(id, 0u);
    struct Case { const char* keysym; int vk; };
    const Case cases[] = {
        {"a", 0x41}, {"z", 0x5A}, {"1", 0x31}, {"0", 0x30}, {"KP_Home", 0x67}, {"KP_Insert", 0x60},
        {"Left", 0x25}, {"Up", 0x26}, {"Right", 0x27}, {"Down", 0x28}, {"Escape", 0x1B},
        {"space", 0x20}, {"Return", 0x0D}, {"BackSpace", 0x08}, {"Tab", 0x09}, {"F1", 0x70},
        {"F12", 0x7B}, {"semicolon", 0xBA}, {"equal", 0xBB}, {"comma", 0xBC}, {"minus", 0xBD},
        {"period", 0xBE}, {"slash", 0xBF}, {"grave", 0xC0}, {"bracketleft", 0xDB},
        {"backslash", 0xDC}, {"bracketright", 0xDD}, {"apostrophe", 0xDE},
        {"Shift_L", 0x10}, {"Control_L", 0x11}, {"Insert", 0x2D}, {"Delete", 0x2E},
    };
    std::string keys;
    for (const Case& c : cases) keys += std::string(" ") + c.keysym;
    std::vector<int> downs, ups;
    // Sent to our window itself, the keys need no focus and reach no
    // other test's window.
    Shell("xdotool key --window " + std::to_string(id) + " --delay 2" + keys);
    for (int i = 0; i < 300 && ups.size() < std::size(cases); i++) {
        for (const PfEvent& ev : Pump()) {
            if (ev.type == PF_EVENT_KEYDOWN) downs.push_back(ev.vk);
            if (ev.type == PF_EVENT_KEYUP) ups.push_back(ev.vk);
        }
        usleep(10000);
    }
    std::vector<int> want;
    for (const Case& c : cases) want.push_back(c.vk);
    EXPECT_EQ(downs, want);
    EXPECT_EQ(ups, want);
}

TEST_F(WindowTest, TapInsideOnePumpIsSeenDownOnce) {
    pf_window_InjectKey(win.m_hWnd, 0x20, true, false);
    pf_window_InjectKey(win.m_hWnd, 0x20, false, false);
    Pump();
    EXPECT_EQ(pf_key_GetKeyState(0x20) & 0x80, 0) << "up now";
    unsigned char state[256];
    pf_key_GetKeyboardState(state);
    EXPECT_EQ(state[0x20] & 0x80, 0x80) << "the tap is seen";
    pf_key_GetKeyboardState(state);
    EXPECT_EQ(state[0x20] & 0x80, 0) << "once";
}

TEST_F(WindowTest, ModifiersKeepBothSidesAndTheirCommonCode) {
    unsigned char zero[256] = {};
    pf_key_SetKeyboardState(zero);
    pf_window_InjectKey(win.m_hWnd, 0x10, true, false);  // the left one
    std::vector<PfEvent> got = Pump();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].vk, 0x10);
    EXPECT_EQ(pf_key_GetKeyState(0x10) & 0x80, 0x80);
    EXPECT_EQ(pf_key_GetKeyState(0xA0) & 0x80, 0x80);
    EXPECT_EQ(pf_key_GetKeyState(0xA1) & 0x80, 0);
    pf_window_InjectKey(win.m_hWnd, 0x10, false, false);
    Pump();
    EXPECT_EQ(pf_key_GetKeyState(0x10) & 0x80, 0);
    EXPECT_EQ(pf_key_GetKeyState(0xA0) & 0x80, 0);

    // System keys enter the table without being reported.
    pf_window_InjectKey(win.m_hWnd, 0x12, true, false);
    pf_window_InjectKey(win.m_hWnd, 0x73, true, false);  // F4
    EXPECT_TRUE(Pump().empty());
    EXPECT_EQ(pf_key_GetKeyState(0x12) & 0x80, 0x80);
    EXPECT_EQ(pf_key_GetKeyState(0x73) & 0x80, 0x80);
}

TEST_F(WindowTest, TogglesFlipAtEachPressAndCapsLockFollowsTheSystem) {
    unsigned char zero[256] = {};
    pf_key_SetKeyboardState(zero);
    pf_window_InjectKey(win.m_hWnd, 'K', true, false);
    pf_window_InjectKey(win.m_hWnd, 'K', true, true);  // auto-repeat: no flip
    pf_window_InjectKey(win.m_hWnd, 'K', false, false);
    pf_window_InjectKey(win.m_hWnd, 0x14, true, false);
    pf_window_InjectKey(win.m_hWnd, 0x14, false, false);
    Pump();
    EXPECT_EQ(pf_key_GetKeyState('K'), 1);
    EXPECT_EQ(pf_key_GetKeyState(0x14), 1) << "Caps Lock on";
    pf_window_InjectKey(win.m_hWnd, 0x14, true, false);
    Pump();
    EXPECT_EQ(pf_key_GetKeyState(0x14), 0x80) << "down and off";
    EXPECT_EQ(pf_key_GetKeyState(-1), 0);
    EXPECT_EQ(pf_key_GetKeyState(256), 0);
}

TEST_F(WindowTest, NothingButTheQuitAfterACloseRequest) {
    pf_window_SendClose(win.m_hWnd);
    pf_window_InjectKey(win.m_hWnd, 'A', true, false);
    std::vector<PfEvent> got = Pump();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].type, PF_EVENT_QUIT);
    EXPECT_TRUE(Pump().empty()) << "the quit is reported once";
}

// Runs in a process of its own (a death test's): SIGINT and SIGTERM are
// caught by the program's own handlers, which SDL's start-up of its
// services leaves in place; the first signal, arriving before there is a
// window, waits for it and is then its close request.  The second signal
// ends the process as its default action does.  Says on standard error how
// far it got.
void SignalsInAProcessOfItsOwn(int first, int second) {
    pf_window_Start();
    if (pf_window_Failure()) {
        std::fprintf(stderr, "no video: %s\n", pf_window_Failure());
        return;
    }
    const int sigs[2] = {SIGINT, SIGTERM};
    struct sigaction before[2], after[2];
    for (int i = 0; i < 2; i++) {
        sigaction(sigs[i], nullptr, &before[i]);
        if (before[i].sa_handler == SIG_DFL || before[i].sa_handler == SIG_IGN) return;
    }
    // The services whose start-up would install SDL's own handlers.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) return;
    for (int i = 0; i < 2; i++) {
        sigaction(sigs[i], nullptr, &after[i]);
        if (after[i].sa_handler != before[i].sa_handler) return;
    }
    SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
    std::fprintf(stderr, "the handlers are ours\n");

    raise(first);
    if (!pf_window_QuitPending(0) || !Pump().empty()) return;
    std::string caption = gltest::UniqueCaption("signal");
    PfWindow* win = pf_window_Create(40, 50, 160, 100, caption.c_str());
    if (!win) return;
    std::vector<PfEvent> got = Pump();
    if (got.size() != 1 || got[0].type != PF_EVENT_QUIT) return;
    if (!Pump().empty() || pf_window_QuitPending(0)) return;  // taken once
    std::fprintf(stderr, "the first signal was the window's quit\n");
    raise(second);
    std::fprintf(stderr, "the second signal did not end the process\n");
}

TEST(PfSignalTest, SignalsAreOursTheFirstWaitsForTheWindowTheSecondEnds) {
    // A fresh process each, started anew rather than forked: the first
    // signal of a process is the one that makes the close request.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int pairs[][2] = {{SIGINT, SIGTERM}, {SIGTERM, SIGINT}, {SIGTERM, SIGTERM}, {SIGINT, SIGINT}};
    for (const auto& p : pairs) {
        EXPECT_EXIT(SignalsInAProcessOfItsOwn(p[0], p[1]), ::testing::KilledBySignal(p[1]),
                    "the handlers are ours\nthe first signal was the window's quit\n$")
            << "signals " << p[0] << " then " << p[1];
    }
}

// A process that never pumps (a loop that does not end, a driver that hangs)
// goes on through the first signal, which is only the close request, and
// ends at the second, by that signal, whether or not it has looked at the
// first yet.
TEST(PfSignalTest, ASecondSignalEndsAProcessThatCannotEnd) {
    struct Case { int first, second; bool firstSeen; };
    const Case cases[] = {
        {SIGTERM, SIGTERM, true}, {SIGINT, SIGINT, true}, {SIGINT, SIGTERM, true}, {SIGTERM, SIGINT, true},
        // Sent at once, before the child has run its first handler.  (Not
        // one signal twice: the system keeps one of a kind pending.)
        {SIGINT, SIGTERM, false}, {SIGTERM, SIGINT, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.first << " then " << c.second << (c.firstSeen ? ", first seen" : ""));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            pf_window_CatchSignals();
            // The signals wait while the loop looks at the quit, and are
            // taken only in its wait, so that none is missed between the two.
            sigset_t both, open;
            sigemptyset(&both);
            sigaddset(&both, SIGINT);
            sigaddset(&both, SIGTERM);
            sigprocmask(SIG_BLOCK, &both, &open);
            char ready = 'R';
            if (write(fds[1], &ready, 1) != 1) _exit(3);
            // Stuck: every signal's handler returns here, and nothing ends
            // the loop.  The first makes the quit pending, without a pump.
            for (;;) {
                sigsuspend(&open);
                char quit = 'Q';
                if (pf_window_QuitPending(0) && write(fds[1], &quit, 1) != 1) _exit(3);
            }
        }
        close(fds[1]);
        char got = 0;
        ASSERT_EQ(read(fds[0], &got, 1), 1);
        ASSERT_EQ(got, 'R');
        kill(pid, c.first);
        if (c.firstSeen) {
            EXPECT_EQ(read(fds[0], &got, 1), 1);
            EXPECT_EQ(got, 'Q') << "the first signal is the close request";
            usleep(100000);
            EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), 0) << "the first signal alone ends nothing";
        }
        kill(pid, c.second);
        // Ten seconds tell an end from a hang, on any machine.
        int status = 0;
        pid_t done = 0;
        for (int i = 0; i < 1000 && done == 0; i++) {
            done = waitpid(pid, &status, WNOHANG);
            if (done == 0) usleep(10000);
        }
        if (done == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            ADD_FAILURE() << "still running 10 s after the second signal";
        } else {
            // Sent at once, the two are taken in the system's order.
            bool either = !c.firstSeen && WIFSIGNALED(status) && WTERMSIG(status) == c.first;
            EXPECT_TRUE(either || (WIFSIGNALED(status) && WTERMSIG(status) == c.second)) << "status " << status;
        }
        close(fds[0]);
    }
}

// Starts an X server of the calling process's own on a free display
// number and waits until it answers a client; false when none could be
// had.  Its input and output go nowhere and it holds no other descriptor
// of the test's: one end of ctest's output pipe that it held would keep
// ctest waiting for the test's output after the test had ended.  It is
// ended with the calling process, by its parent-death signal, however
// that process ends (an alarm, a crash, an exit on a path that forgot it).
bool StartOwnServer(pid_t* pid, int* n) {
    for (int tries = 0; tries < 30; tries++) {
        int d = 200 + int((getpid() + tries * 7919) % 600);
        std::string name = ":" + std::to_string(d);
        std::string lock = "/tmp/.X" + std::to_string(d) + "-lock";
        if (access(lock.c_str(), F_OK) == 0) continue;
        const pid_t parent = getpid();
        pid_t p = fork();
        if (p < 0) return false;
        if (p == 0) {
            int null = open("/dev/null", O_RDWR);
            for (int fd = 0; fd < 3; fd++) dup2(null, fd);
            close_range(3, ~0U, 0);
            // The parent may have ended before the signal was asked for.
            if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != parent) _exit(127);
            execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp", "-noreset",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        // Ours once its lock names it (another server may have taken the
        // number meanwhile) and a client gets in.
        std::string answers = "[ \"$(tr -d ' ' 2>/dev/null <" + lock + ")\" = " + std::to_string(p) +
                              " ] && DISPLAY=" + name + " xdotool getdisplaygeometry >/dev/null 2>&1 && echo ok";
        for (int i = 0; i < 100; i++) {
            if (waitpid(p, nullptr, WNOHANG) == p) break;
            if (Shell(answers) == "ok\n") {
                *pid = p;
                *n = d;
                return true;
            }
            usleep(100000);
        }
        kill(p, SIGKILL);
        waitpid(p, nullptr, 0);
    }
    return false;
}

// Ends the server of display n by sig (under the program, or at the end of
// a test), and waits for it.
void KillOwnServer(pid_t server, int n, int sig) {
    kill(server, sig);
    waitpid(server, nullptr, 0);
    if (sig == SIGKILL) {  // a killed server leaves its lock file and socket behind
        unlink(("/tmp/.X" + std::to_string(n) + "-lock").c_str());
        unlink(("/tmp/.X11-unix/X" + std::to_string(n)).c_str());
    }
}

// The X connection of the window whose context is current: SDL's.
Display* CurrentDisplay() {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    SDL_Window* sdl = SDL_GL_GetCurrentWindow();
    if (!sdl || !SDL_GetWindowWMInfo(sdl, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    return info.info.x11.display;
}

// A window with its context on the test's own display; null, said on
// standard error, when there is none.
PfWindow* WindowUp(const char* what) {
    std::string caption = gltest::UniqueCaption(what);
    PfWindow* win = pf_window_Create(40, 50, 160, 100, caption.c_str());
    PfGlContext* gl = win ? pf_gl_CreateContext(win) : nullptr;
    if (!gl || !CurrentDisplay()) {
        std::fprintf(stderr, "no window: %s\n", pf_window_Failure() ? pf_window_Failure() : "no X context");
        return nullptr;
    }
    pf_window_Show(win);
    Pump();
    pf_gl_SwapBuffers(win);
    return win;
}

// A window with its context on an X server of the process's own, display
// n; null, said on standard error, when there is none (the server is ended
// then).
PfWindow* WindowOnOwnServer(const char* what, pid_t* server, int* n) {
    if (!StartOwnServer(server, n)) {
        std::fprintf(stderr, "no X server of its own\n");
        return nullptr;
    }
    setenv("DISPLAY", (":" + std::to_string(*n)).c_str(), 1);
    PfWindow* win = WindowUp(what);
    if (!win) KillOwnServer(*server, *n, SIGTERM);
    return win;
}

// Runs in a process of its own (a death test's): a window with its context
// on an X server of the process's own, which sig then ends under the
// program as it pumps, swaps and waits.  The process must end at once
// with exit code 1 and the line that says the display is gone, without
// its exit handlers (which in the program close the window over the dead
// connection): the handler registered last would say so.  Says on
// standard error how far it got.
void DisplayLostInAProcessOfItsOwn(int sig) {
    alarm(60);  // a hang ends the process, and the test fails
    pid_t server = 0;
    int n = 0;
    PfWindow* win = WindowOnOwnServer("display", &server, &n);
    if (!win) return;
    std::atexit([] { std::fputs("the exit handlers ran\n", stderr); });
    std::fprintf(stderr, "the window is up\n");
    KillOwnServer(server, n, sig);
    for (int i = 0; i < 1000; i++) {
        Pump();
        pf_window_QuitPending(0);
        pf_gl_SwapBuffers(win);
        usleep(10000);
    }
    std::fprintf(stderr, "still running 10 s after the display went\n");
}

// What a process whose own server went says on standard error, last.
constexpr const char* kGoneFromOwnServer =
    "the window is up\nerror: the display is gone \\(the connection to \":[0-9]+\" was lost\\)\n$";

// Runs inOwnProcess(sig) as a death test for a server ended by SIGTERM and
// by SIGKILL: each must end with exit code 1 and, last, the line.
void ExpectGoneForEachEnd(void (*inOwnProcess)(int)) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int sig : {SIGTERM, SIGKILL}) {
        EXPECT_EXIT(inOwnProcess(sig), ::testing::ExitedWithCode(1), kGoneFromOwnServer)
            << "the server ended by signal " << sig;
    }
}

TEST(PfDisplayTest, ALostDisplayEndsTheProcessAtOnceWithoutItsExitHandlers) {
    ExpectGoneForEachEnd(DisplayLostInAProcessOfItsOwn);
}

// Reads or writes the byte at p, which may be null: a fault as an
// uninstrumented library makes it (the undefined-behaviour sanitizer
// would stop at the access first).
[[gnu::no_sanitize_undefined, gnu::noinline]] uint8_t ReadAt(const volatile uint8_t* p) { return *p; }
[[gnu::no_sanitize_undefined, gnu::noinline]] void WriteAt(volatile uint8_t* p) { *p = 1; }

// What the program does first once its connection has broken.
enum class Next { Pump, Swap, Show };

// Runs in a process of its own (a death test's): the connection to the
// display breaks under the program while the server lives on, shut for
// the program's writes (how: SHUT_WR; the server then ends its side too)
// or for both ways (SHUT_RDWR), and the program goes on with next.  Its
// writes into the connection fail: the process must end with the line and
// exit code 1, not by SIGPIPE.  With closedOutput its standard output is a
// pipe whose reader has gone, with output of its own still held for it.
// Says on standard error how far it got.
void BrokenConnectionInAProcessOfItsOwn(int how, Next next, bool closedOutput) {
    alarm(60);  // a hang ends the process, and the test fails
    PfWindow* win = WindowUp("broken");
    if (!win) return;
    if (closedOutput) {
        int fds[2];
        if (pipe(fds) != 0 || dup2(fds[1], 1) < 0) return;
        close(fds[0]);
        close(fds[1]);
        std::fputs("held for standard output", stdout);
    }
    std::fprintf(stderr, "the window is up\n");
    if (shutdown(ConnectionNumber(CurrentDisplay()), how) != 0) return;
    for (int i = 0; i < 1000; i++) {
        if (next == Next::Swap || i > 0) pf_gl_SwapBuffers(win);
        if (next == Next::Show) {
            pf_window_SendClose(win);  // hides the window
            pf_window_Show(win);
        }
        Pump();
        pf_window_QuitPending(0);
        usleep(10000);
    }
    std::fprintf(stderr, "still running 10 s after the connection broke\n");
}

TEST(PfDisplayTest, ABrokenConnectionEndsTheProcessWithTheLineNotBySigpipe) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case { int how; Next next; bool closedOutput; const char* what; };
    const Case cases[] = {
        {SHUT_WR, Next::Pump, false, "writes shut, then a pump"},
        {SHUT_WR, Next::Swap, false, "writes shut, then a swap"},
        {SHUT_WR, Next::Show, false, "writes shut, then the window hidden and shown"},
        {SHUT_RDWR, Next::Pump, false, "both ways shut, then a pump"},
        {SHUT_RDWR, Next::Swap, false, "both ways shut, then a swap"},
        {SHUT_WR, Next::Pump, true, "writes shut, standard output a pipe without a reader"},
        {SHUT_RDWR, Next::Swap, true, "both ways shut, standard output a pipe without a reader"},
    };
    for (const Case& c : cases) {
        EXPECT_EXIT(BrokenConnectionInAProcessOfItsOwn(c.how, c.next, c.closedOutput),
                    ::testing::ExitedWithCode(1),
                    "the window is up\nerror: the display is gone \\(the connection to \"[^\"]*:[0-9.]+\" was lost\\)\n$")
            << c.what;
    }
}

// Runs in a process of its own (a death test's): the server ends under a
// window, and a request that goes through the connection's xcb side, as
// Mesa's GLX sends its own, gets a null reply, which is read.  The fault
// is the display's going: the process must end with the line and exit
// code 1, not by SIGSEGV (nor with the address sanitizer's report).
void NullReplyInAProcessOfItsOwn(int sig) {
    alarm(60);
    pid_t server = 0;
    int n = 0;
    if (!WindowOnOwnServer("fault", &server, &n)) return;
    std::fprintf(stderr, "the window is up\n");
    KillOwnServer(server, n, sig);
    xcb_connection_t* c = XGetXCBConnection(CurrentDisplay());
    xcb_query_extension_reply_t* reply =
        xcb_query_extension_reply(c, xcb_query_extension(c, 3, "GLX"), nullptr);
    // Where Mesa reads the reply's field: its address is the offset's.
    const volatile uint8_t* present = reinterpret_cast<const volatile uint8_t*>(reply) +
                                      offsetof(xcb_query_extension_reply_t, present);
    std::fprintf(stderr, "the reply was read: %d\n", int(ReadAt(present)));
}

TEST(PfDisplayTest, AFaultOnTheLostConnectionIsTheDisplaysGoing) {
    ExpectGoneForEachEnd(NullReplyInAProcessOfItsOwn);
}

// Runs in a process of its own (a death test's): a fault of the program's
// own, made (or sent as a signal) while the display is up.
void OwnFaultInAProcessOfItsOwn(bool sent) {
    alarm(60);
    if (!WindowUp("own-fault")) return;
    std::fprintf(stderr, "the window is up\n");
    if (sent) {
        kill(getpid(), SIGSEGV);
    } else {
        WriteAt(nullptr);
    }
    std::fprintf(stderr, "no fault\n");
}

// A fault that is not the display's goes on as it would without the
// handler of the display's faults: the address sanitizer's report in its
// build, the end by SIGSEGV in any other.
TEST(PfDisplayTest, AFaultOfTheProgramsOwnIsHandedOn) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (bool sent : {false, true}) {
#if defined(__SANITIZE_ADDRESS__)
        EXPECT_EXIT(OwnFaultInAProcessOfItsOwn(sent), ::testing::ExitedWithCode(1),
                    "the window is up\n(.|\n)*ERROR: AddressSanitizer: SEGV")
            << (sent ? "sent" : "made");
#else
        EXPECT_EXIT(OwnFaultInAProcessOfItsOwn(sent), ::testing::KilledBySignal(SIGSEGV), "the window is up\n")
            << (sent ? "sent" : "made");
#endif
    }
}

// Requests the X server refuses, on the window's own connection.
enum class Refusal {
    Focus,      // the focus to a window that is not shown: BadMatch, shown harmless
    Gone,       // a window that has gone, mapped: BadWindow
    Sibling,    // a configure naming a sibling without a stacking order: BadMatch, as the focus's
    Extension,  // a minor request the input extension does not have: BadRequest
};

// Regular-expression text that matches s as it is.
std::string Literally(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (std::strchr("\\^$.|?*+()[]{}", c)) out += '\\';
        out += c;
    }
    return out;
}

// Sends the refusal r on d (hidden: a window never shown; gone: one
// destroyed).  The extension's request is made by hand, as a library of
// the extension makes its own.
void SendRefusal(Display* d, Refusal r, Window hidden, Window gone) {
    switch (r) {
        case Refusal::Focus:
            XSetInputFocus(d, hidden, RevertToNone, CurrentTime);
            break;
        case Refusal::Gone:
            XMapWindow(d, gone);
            break;
        case Refusal::Sibling: {
            XWindowChanges c{};
            c.sibling = hidden;
            XConfigureWindow(d, hidden, CWSibling, &c);
            break;
        }
        case Refusal::Extension: {
            int major = 0, event = 0, error = 0;
            if (!XQueryExtension(d, "XInputExtension", &major, &event, &error)) break;
            LockDisplay(d);
            xReq* req = static_cast<xReq*>(_XGetRequest(d, CARD8(major), sizeof(xReq)));
            req->data = 250;
            UnlockDisplay(d);
            break;
        }
    }
}

// Runs in a process of its own (a death test's): once the window is up,
// with its context made (SDL sets a handler of its own for that and puts
// back the one before) and swapped (Mesa does too), and once more after a
// second context has come and gone when secondContext is set, the program's
// connection sends each refusal of the list and waits for the server's
// answers.  Where the process goes on, the window must go on with it: a
// key injected comes through the pump, a cleared frame reads back and
// swaps, and the connection has no error.  Says on standard error how far
// it got; the refusals' lines come between.
void RefusedInAProcessOfItsOwn(const std::vector<Refusal>& refusals, bool secondContext) {
    alarm(60);  // a hang ends the process, and the test fails
    PfWindow* win = WindowUp("refused");
    if (!win) return;
    Display* d = CurrentDisplay();
    if (secondContext) {
        SDL_Window* sdl = SDL_GL_GetCurrentWindow();
        SDL_GLContext first = SDL_GL_GetCurrentContext();
        SDL_GLContext second = SDL_GL_CreateContext(sdl);
        if (!second) return;
        SDL_GL_DeleteContext(second);
        if (SDL_GL_MakeCurrent(sdl, first) != 0) return;
        pf_gl_SwapBuffers(win);
    }
    Window root = DefaultRootWindow(d);
    Window hidden = XCreateSimpleWindow(d, root, 0, 0, 10, 10, 0, 0, 0);
    Window gone = XCreateSimpleWindow(d, root, 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(d, gone);
    XSync(d, False);
    std::fprintf(stderr, "the window is up\n");
    for (Refusal r : refusals) SendRefusal(d, r, hidden, gone);
    XSync(d, False);
    std::fprintf(stderr, "the answers came\n");

    pf_window_InjectKey(win, 'A', true, false);
    std::vector<PfEvent> got = Pump();
    if (got.size() != 1 || got[0].type != PF_EVENT_KEYDOWN || got[0].vk != 'A') return;
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char px[4] = {};
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    if (px[0] != 0 || px[1] != 255 || px[2] != 0) return;
    pf_gl_SwapBuffers(win);
    XDestroyWindow(d, hidden);
    XSync(d, False);
    if (xcb_connection_has_error(XGetXCBConnection(d))) return;
    std::fprintf(stderr, "the window still works\n");
    std::fflush(stderr);
    _exit(0);
}

const std::string kFocusRefused =
    "warning: the display refused a request (X_SetInputFocus: BadMatch (invalid parameter attributes)); "
    "the program goes on\n";

// A refusal shown to be harmless (the focus request for a window not yet
// shown) ends nothing: the process goes on with its window, and says so
// once, however many come.
TEST(PfDisplayTest, AHarmlessRefusalIsToldOnceAndTheProgramGoesOn) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::vector<Refusal> burst(50, Refusal::Focus);
    struct Case { const char* what; std::vector<Refusal> refusals; bool secondContext; };
    const Case cases[] = {
        {"a focus request for a window not shown", {Refusal::Focus}, false},
        {"a burst of them", burst, false},
        {"after a second context came and went", {Refusal::Focus}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EXIT(RefusedInAProcessOfItsOwn(c.refusals, c.secondContext), ::testing::ExitedWithCode(0),
                    Literally("the window is up\n" + kFocusRefused + "the answers came\nthe window still works\n") +
                        "$")
            << c.what;
    }
}

// Any other refusal ends the process at the refusal, with exit code 1 and
// one line that names the request (an extension's by the extension's
// name) and the error, as Xlib's own end did.  A harmless refusal told
// before makes no other kind harmless, not even one refused with the same
// error.
TEST(PfDisplayTest, AnyOtherRefusalEndsTheProgramNamingTheRequest) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string up = Literally("the window is up\n");
    const std::string gone =
        Literally("error: the display refused a request (X_MapWindow: BadWindow (invalid Window parameter))\n");
    const std::string sibling =
        Literally("error: the display refused a request (X_ConfigureWindow: BadMatch (invalid parameter attributes))\n");
    const std::string extension =
        "error: the display refused a request \\(request [0-9]+\\.250 \\(XInputExtension\\): "
        "BadRequest \\(invalid request code or no such operation\\)\\)\n";
    struct Case { const char* what; std::vector<Refusal> refusals; std::string lines; };
    const Case cases[] = {
        {"a request for a window that has gone", {Refusal::Gone}, up + gone},
        {"the harmless one, then another request with its error",
         {Refusal::Focus, Refusal::Sibling, Refusal::Focus}, up + Literally(kFocusRefused) + sibling},
        {"the other request alone", {Refusal::Sibling}, up + sibling},
        {"an extension's request", {Refusal::Extension}, up + extension},
        {"many of them, the first ends it", {Refusal::Gone, Refusal::Gone, Refusal::Sibling}, up + gone},
    };
    for (const Case& c : cases) {
        EXPECT_EXIT(RefusedInAProcessOfItsOwn(c.refusals, false), ::testing::ExitedWithCode(1), c.lines + "$")
            << c.what;
    }
}

// Whether a death test's process is to meet a refusal inside SDL's video
// start-up: SDL's every request for an atom goes through here (the test's
// own program comes first in the lookup), and the first one after the
// flag is set sends, just before it, a focus request for a window never
// shown.  The atom's answer brings the refusal back with it, to whichever
// handler is in place at that moment.
std::atomic<bool> g_refuseInStartUp;

}  // namespace

extern "C" [[gnu::visibility("default")]] Atom XInternAtom(Display* d, const char* name, Bool onlyIfExists) {
    using Intern = Atom (*)(Display*, const char*, Bool);
    static Intern intern = reinterpret_cast<Intern>(dlsym(RTLD_NEXT, "XInternAtom"));
    if (g_refuseInStartUp.exchange(false)) {
        Window hidden = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
        XSetInputFocus(d, hidden, RevertToNone, CurrentTime);
    }
    return intern ? intern(d, name, onlyIfExists) : None;
}

namespace {

// Runs in a process of its own (a death test's): a harmless refusal during
// SDL's video start-up (inStartUp) or once the window is up.  The process
// must go on with its window.
void HarmlessAtAMomentInAProcessOfItsOwn(bool inStartUp) {
    alarm(60);
    g_refuseInStartUp = inStartUp;
    pf_window_Start();
    if (g_refuseInStartUp) std::fprintf(stderr, "no request for an atom in the start-up\n");
    PfWindow* win = WindowUp("start-up");
    if (!win) return;
    std::fprintf(stderr, "the window is up\n");
    if (!inStartUp) {
        Display* d = CurrentDisplay();
        SendRefusal(d, Refusal::Focus, XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0), 0);
        XSync(d, False);
    }
    pf_window_InjectKey(win, 'A', true, false);
    std::vector<PfEvent> got = Pump();
    if (got.size() != 1 || got[0].type != PF_EVENT_KEYDOWN) return;
    std::fprintf(stderr, "the window still works\n");
    std::fflush(stderr);
    _exit(0);
}

// The handler is in place from before SDL opens the display to the end of
// the connection: a refusal inside SDL's start-up reaches it as one after.
TEST(PfDisplayTest, TheHandlerHearsRefusalsInTheStartUpAndAfter) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(HarmlessAtAMomentInAProcessOfItsOwn(true), ::testing::ExitedWithCode(0),
                Literally(kFocusRefused + "the window is up\nthe window still works\n") + "$")
        << "in SDL's start-up";
    EXPECT_EXIT(HarmlessAtAMomentInAProcessOfItsOwn(false), ::testing::ExitedWithCode(0),
                Literally("the window is up\n" + kFocusRefused + "the window still works\n") + "$")
        << "once the window is up";
}

// How the program's window ends under it.
enum class End {
    Destroyed,         // another connection destroys it; the program pumps
    HiddenDestroyed,   // the same, the window hidden first (its close request): no unmapping to answer
    DestroyedThenSwap, // the same; the program swaps first
    DestroyedThenMap,  // the same; the program's next request is on the window
    FrameDestroyed,    // another connection puts it in a window of its own, then destroys that
    Own,               // the program destroys it itself, and pumps on
};

// Runs in a process of its own (a death test's): the window is up, and
// ends as end says; the program goes on pumping, swapping and waiting.
// Says on standard error how far it got.
void WindowEndInAProcessOfItsOwn(End end) {
    alarm(60);
    PfWindow* win = WindowUp("end");
    if (!win) return;
    Display* d = CurrentDisplay();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(SDL_GL_GetCurrentWindow(), &info)) return;
    Window xid = info.info.x11.window;
    std::fprintf(stderr, "the window is up\n");
    if (end == End::Own) {
        pf_gl_DeleteContext(static_cast<PfGlContext*>(SDL_GL_GetCurrentContext()));
        pf_window_Destroy(win);
        for (int i = 0; i < 50; i++) {
            Pump();
            pf_window_QuitPending(0);
            usleep(10000);
        }
        XSync(d, False);
        Pump();
        std::fprintf(stderr, "the end was its own\n");
        std::fflush(stderr);
        _exit(0);
    }
    if (end == End::HiddenDestroyed) {
        pf_window_SendClose(win);
        XSync(d, False);
        Pump();
    }
    Display* other = XOpenDisplay(nullptr);
    if (!other) return;
    if (end == End::FrameDestroyed) {
        Window frame = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 200, 200, 0, 0, 0);
        XReparentWindow(other, xid, frame, 0, 0);
        XMapWindow(other, frame);
        XSync(other, False);
        XDestroyWindow(other, frame);
    } else {
        XDestroyWindow(other, xid);
    }
    XSync(other, False);
    if (end == End::DestroyedThenMap) {
        XMapWindow(d, xid);
        XSync(d, False);
    }
    for (int i = 0; i < 1000; i++) {
        if (end == End::DestroyedThenSwap) pf_gl_SwapBuffers(win);
        Pump();
        pf_window_QuitPending(0);
        pf_gl_SwapBuffers(win);
        usleep(10000);
    }
    std::fprintf(stderr, "still running 10 s after the window went\n");
}

// The window's end by another program ends the process with exit code 1
// and the line that says the game's window is gone; its own end at exit
// does not.
TEST(PfDisplayTest, TheWindowsEndByAnotherEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // SDL answers the unmapping that comes first with requests of its own
    // on the window, which the display may refuse before the destruction
    // is read: either tells the window is gone.
    const std::string destroyed = Literally("error: the game's window is gone (another program destroyed it)\n");
    const std::string either =
        "error: the game's window is gone \\(([^\n]*: Bad[A-Za-z]+ \\([^\n]*\\)|another program destroyed it)\\)\n";
    struct Case { End end; const char* what; std::string line; };
    const Case cases[] = {
        {End::Destroyed, "destroyed, then a pump", either},
        {End::HiddenDestroyed, "hidden, destroyed, then a pump", destroyed},
        {End::FrameDestroyed, "put in another window, which is destroyed", either},
        {End::DestroyedThenSwap, "destroyed, then a swap", either},
        {End::DestroyedThenMap, "destroyed, then a request on it",
         Literally("error: the game's window is gone (X_MapWindow: BadWindow (invalid Window parameter))\n")},
    };
    for (const Case& c : cases) {
        EXPECT_EXIT(WindowEndInAProcessOfItsOwn(c.end), ::testing::ExitedWithCode(1),
                    Literally("the window is up\n") + c.line + "$")
            << c.what;
    }
    EXPECT_EXIT(WindowEndInAProcessOfItsOwn(End::Own), ::testing::ExitedWithCode(0),
                Literally("the window is up\nthe end was its own\n") + "$")
        << "its own end";
}

}  // namespace
