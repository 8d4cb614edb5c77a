// The window on the virtual display: where it lies, its version lines, the
// close request and the quit, the key-event queue, pacing and statistics.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cctype>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <thread>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "gl_test.h"
#include "platform/pf_window.h"
#include "win.h"

namespace {

using gltest::Shell;
using gltest::WindowId;
using gltest::WindowTest;

struct Event { int vk, word; };

std::vector<Event> TakeQueue() {
    std::vector<Event> got;
    for (;;) {
        Event e;
        vkbuf_get(&e.vk, &e.word);
        if (e.vk == 0 && e.word == 0) return got;
        got.push_back(e);
    }
}

bool Visible(const std::string& caption) {
    return !Shell("xdotool search --onlyvisible --name '^" + caption + "$' 2>/dev/null").empty();
}

TEST(WinOpenTest, PrintsTheTwoVersionLines) {
    Win win;
    std::string caption = gltest::UniqueCaption("version");
    ::testing::internal::CaptureStdout();
    win.OpenWin(10, 10, 64, 48, 64, 48, caption.c_str());
    std::string out = ::testing::internal::GetCapturedStdout();
    std::istringstream lines(out);
    std::string version, shading, rest;
    std::getline(lines, version);
    std::getline(lines, shading);
    EXPECT_FALSE(std::getline(lines, rest)) << out;
    EXPECT_EQ(version.rfind("GL_VERSION                 :", 0), 0u) << out;
    EXPECT_EQ(shading.rfind("GL_SHADING_LANGUAGE_VERSION:", 0), 0u) << out;
    EXPECT_GT(version.size(), 28u);
    EXPECT_GT(shading.size(), 28u);
    EXPECT_EQ(out.back(), '\n');
    EXPECT_TRUE(win.FlgActive);
    EXPECT_FALSE(win.m_flgError);
    win.CloseWin();
    EXPECT_FALSE(win.FlgActive);
    EXPECT_EQ(win.m_hWnd, nullptr);
    EXPECT_TRUE(win.SwapBuffer()) << "a closed window swaps nothing, safely";
}

TEST_F(WindowTest, ClientAreaLiesWhereAsked) {
    EXPECT_FALSE(Visible(caption)) << "opened hidden";
    win.ShowWin();
    EXPECT_TRUE(win.SwapBuffer());
    EXPECT_TRUE(Visible(caption));
    unsigned long id = WindowId(caption);
    ASSERT_NE(id, 0u);
    std::string geo = Shell("xdotool getwindowgeometry " + std::to_string(id));
    EXPECT_NE(geo.find("Position: 40,50 "), std::string::npos) << geo;
    EXPECT_NE(geo.find("Geometry: 320x200"), std::string::npos) << geo;
    EXPECT_EQ(win.m_x, 40);
    EXPECT_EQ(win.m_y, 50);
    EXPECT_EQ(win.m_w, 320);
    EXPECT_EQ(win.m_h, 200);

    // The drawable is the client area: the viewport starts at its size and a
    // clear covers it to its last pixel.
    GLint vp[4];
    glGetIntegerv(GL_VIEWPORT, vp);
    EXPECT_EQ(vp[2], 320);
    EXPECT_EQ(vp[3], 200);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(ReadPixel(0, 0)[0], 255);
    EXPECT_EQ(ReadPixel(319, 199)[0], 255);
    EXPECT_EQ(ReadPixel(319, 199)[2], 0);
}

// A window manager sizes the window as it maps it, before anything is
// drawn: the first frame already has the picture's place (here 400 x 200
// asked as 320 x 200: bars of 40 left and right).  Its bars clear black
// while the clear colour and the scissor stay the caller's.
TEST_F(WindowTest, SizeGivenAsTheWindowShowsHoldsForTheFirstFrame) {
    unsigned long id = WindowId(caption);
    ASSERT_NE(id, 0u);
    Shell("xdotool windowsize " + std::to_string(id) + " 400 200");
    win.ShowWin();
    EXPECT_EQ(win.m_draw_w, 400);
    EXPECT_EQ(win.m_draw_h, 200);
    auto viewport = [] {
        GLint vp[4];
        glGetIntegerv(GL_VIEWPORT, vp);
        return std::vector<GLint>(vp, vp + 4);
    };
    EXPECT_EQ(viewport(), (std::vector<GLint>{40, 0, 320, 200}));
    // The software driver of the virtual display takes a new window size
    // into its buffers at a swap.
    win.SwapBuffer();
    EXPECT_EQ(viewport(), (std::vector<GLint>{40, 0, 320, 200}));

    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glScissor(1, 2, 3, 4);
    win.ClearBars();
    for (int px : {0, 39, 360, 399}) EXPECT_EQ(ReadPixel(px, 100)[2], 0) << px << ": a bar";
    for (int px : {40, 200, 359}) EXPECT_EQ(ReadPixel(px, 100)[2], 255) << px << ": the picture's place";
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    GLint box[4];
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(std::vector<GLint>(box, box + 4), (std::vector<GLint>{1, 2, 3, 4}));
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(ReadPixel(0, 100)[2], 255) << "the clear colour is the caller's again";
}

TEST_F(WindowTest, MovePastTheLeftEdgeGivesNegativeX) {
    win.ShowWin();
    win.SwapBuffer();
    unsigned long id = WindowId(caption);
    ASSERT_NE(id, 0u);
    Shell("xdotool windowmove -- " + std::to_string(id) + " -40 30");
    for (int i = 0; i < 200 && win.m_x != -40; i++) {
        usleep(10000);
        win.SwapBuffer();
    }
    EXPECT_EQ(win.m_x, -40);
    EXPECT_EQ(win.m_y, 30);
    EXPECT_EQ(win.m_w, 320) << "a move leaves the size";
}

TEST_F(WindowTest, CloseRequestIsSeenByExactlyOneSwap) {
    win.ShowWin();
    EXPECT_TRUE(win.SwapBuffer());
    pf_window_SendClose(win.m_hWnd);
    EXPECT_FALSE(Visible(caption)) << "gone for the user before the request returns";
    EXPECT_TRUE(win.FlgActive) << "until the next swap";
    // The rest of the frame still draws, on the window that lives on.
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(ReadPixel(5, 5)[1], 255);
    EXPECT_FALSE(win.SwapBuffer());
    EXPECT_FALSE(win.FlgActive);
    EXPECT_TRUE(win.SwapBuffer());
    EXPECT_TRUE(win.SwapBuffer());
    EXPECT_FALSE(win.FlgActive) << "stays false";
    pf_window_SendClose(win.m_hWnd);  // a second request has no window to close
    EXPECT_TRUE(win.SwapBuffer());
}

TEST_F(WindowTest, TerminationSignalQuitsLikeTheCloseBox) {
    gltest::InOwnProcess([this] {
        win.ShowWin();
        EXPECT_TRUE(win.SwapBuffer());
        raise(SIGTERM);
        bool seen = false;
        for (int i = 0; i < 100 && !seen; i++) seen = !win.SwapBuffer();
        EXPECT_TRUE(seen);
        EXPECT_FALSE(win.FlgActive);
        EXPECT_FALSE(Visible(caption));
    });
}

TEST_F(WindowTest, KeyEventsCarryTheirModifierWord) {
    struct Case { bool caps; int word; };
    for (Case c : {Case{false, 1}, Case{true, 9}}) {
        unsigned char state[256] = {};
        state[0x14] = c.caps ? 1 : 0;
        pf_key_SetKeyboardState(state);
        pf_window_InjectKey(win.m_hWnd, 0x10, true, false);
        pf_window_InjectKey(win.m_hWnd, 0x41, true, false);
        pf_window_InjectKey(win.m_hWnd, 0x41, false, false);
        pf_window_InjectKey(win.m_hWnd, 0x10, false, false);
        win.SwapBuffer();
        std::vector<Event> got = TakeQueue();
        ASSERT_EQ(got.size(), 2u) << "key-ups are not queued";
        EXPECT_EQ(got[0].vk, 0x10);
        EXPECT_EQ(got[0].word, c.word) << "Shift's own event carries its bit";
        EXPECT_EQ(got[1].vk, 0x41);
        EXPECT_EQ(got[1].word, c.word);
    }
    // Ctrl as well; Alt combinations are system keys and stay out.
    unsigned char state[256] = {};
    pf_key_SetKeyboardState(state);
    pf_window_InjectKey(win.m_hWnd, 0x11, true, false);
    pf_window_InjectKey(win.m_hWnd, 0x43, true, false);
    pf_window_InjectKey(win.m_hWnd, 0x11, false, false);
    pf_window_InjectKey(win.m_hWnd, 0x12, true, false);
    pf_window_InjectKey(win.m_hWnd, 0x58, true, false);
    pf_window_InjectKey(win.m_hWnd, 0x12, false, false);
    pf_window_InjectKey(win.m_hWnd, 0x79, true, false);  // F10
    win.SwapBuffer();
    std::vector<Event> got = TakeQueue();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].vk, 0x11);
    EXPECT_EQ(got[0].word, 2);
    EXPECT_EQ(got[1].vk, 0x43);
    EXPECT_EQ(got[1].word, 2);
}

TEST_F(WindowTest, QueueHolds255Events) {
    for (int i = 0; i < 256; i++) pf_window_InjectKey(win.m_hWnd, 0x41 + i % 26, true, i >= 26);
    win.SwapBuffer();
    std::vector<Event> got = TakeQueue();
    ASSERT_EQ(got.size(), 255u) << "the 256th is dropped";
    for (size_t i = 0; i < got.size(); i++) EXPECT_EQ(got[i].vk, int(0x41 + i % 26)) << i;

    for (int i = 0; i < 256; i++) pf_window_InjectKey(win.m_hWnd, 0x42, true, true);
    win.SwapBuffer();
    int vk, word;
    vkbuf_get(&vk, &word);
    EXPECT_EQ(vk, 0x42);
    pf_window_InjectKey(win.m_hWnd, 0x43, true, true);
    win.SwapBuffer();
    got = TakeQueue();
    ASSERT_EQ(got.size(), 255u) << "after one is taken the next is accepted";
    EXPECT_EQ(got.back().vk, 0x43);

    vk = word = 7;
    vkbuf_get(&vk, &word);
    EXPECT_EQ(vk, 0);
    EXPECT_EQ(word, 0);
}

// What the start-up says of the extension loader's result.  A context
// that is not a GLX one (EGL, as on Wayland) gets no GLX extensions, which
// the program does not use: that alone is no error; a function of the
// program's that the loader missed is.  Other failures keep the loader's
// own text.
TEST(WinLoaderTest, ReportsOnlyWhatTheProgramLacks) {
    const std::vector<WinGlFunction> all = {{"glUseProgram", true}, {"glBindFramebuffer", true}, {"glFenceSync", true}};
    const std::vector<WinGlFunction> one = {{"glUseProgram", true}, {"glBindFramebuffer", false}, {"glFenceSync", true}};
    const std::vector<WinGlFunction> two = {{"glUseProgram", false}, {"glBindFramebuffer", true}, {"glFenceSync", false}};
    const std::string noGlx =
        "Error: the OpenGL context is not a GLX context, and the extension loader could not load these OpenGL "
        "functions that the program calls: ";
    struct Case {
        GLenum err;
        const std::vector<WinGlFunction>& list;
        std::string said;
    };
    const Case cases[] = {
        {GLEW_OK, all, ""},
        {GLEW_ERROR_NO_GLX_DISPLAY, all, ""},
        {GLEW_ERROR_NO_GLX_DISPLAY, one, noGlx + "glBindFramebuffer\n"},
        {GLEW_ERROR_NO_GLX_DISPLAY, two, noGlx + "glUseProgram, glFenceSync\n"},
        {GLEW_ERROR_NO_GL_VERSION, all,
         "Error: " + std::string(reinterpret_cast<const char*>(glewGetErrorString(GLEW_ERROR_NO_GL_VERSION))) + "\n"},
    };
    for (const Case& c : cases) {
        ::testing::internal::CaptureStderr();
        win_ReportLoader(c.err, c.list);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.said) << c.err;
    }
}

// The program's own functions, on a context where the loader got them all;
// and every function of the program's code that goes through a pointer of
// the loader (those glew.h defines as such) is among them, so that none
// can be missed unseen.
TEST_F(WindowTest, LoaderListHoldsEveryFunctionOfTheProgram) {
    std::vector<WinGlFunction> list = win_GlFunctions();
    EXPECT_EQ(win_MissingGl(list), "");
    std::set<std::string> listed;
    for (const WinGlFunction& f : list) listed.insert(f.name);

    auto read = [](const std::string& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    // Every name of the form glXxx in a text, at identifier boundaries.
    auto names = [](const std::string& text, const char* after) {
        std::set<std::string> found;
        for (size_t i = 0; i + 3 < text.size(); ++i) {
            bool start = text.compare(i, 2, "gl") == 0 && std::isupper((unsigned char)text[i + 2]) &&
                         (i == 0 || !(std::isalnum((unsigned char)text[i - 1]) || text[i - 1] == '_'));
            if (!start) continue;
            size_t end = i;
            while (end < text.size() && (std::isalnum((unsigned char)text[end]) || text[end] == '_')) ++end;
            if (text.compare(end, std::strlen(after), after) == 0) found.insert(text.substr(i, end - i));
            i = end;
        }
        return found;
    };
    std::string glew = read(QELT_GLEW_HEADER);
    ASSERT_FALSE(glew.empty()) << QELT_GLEW_HEADER;
    std::set<std::string> throughLoader = names(glew, " GLEW_GET_FUN(");
    ASSERT_GT(throughLoader.size(), 100u);

    // The program's code: the sources at the top and in lib/.
    std::set<std::string> used;
    int files = 0;
    for (const char* dir : {"", "/lib", "/lib/platform"}) {
        for (const auto& e : std::filesystem::directory_iterator(std::string(QELT_SOURCE_DIR) + dir)) {
            std::string ext = e.path().extension();
            if (ext != ".cpp" && ext != ".h") continue;
            ++files;
            for (const std::string& f : names(read(e.path()), "")) used.insert(f);
        }
    }
    ASSERT_GT(files, 20);
    int found = 0;
    for (const std::string& f : used) {
        if (!throughLoader.count(f)) continue;
        ++found;
        EXPECT_TRUE(listed.count(f)) << f << " is called but not in win_GlFunctions";
    }
    EXPECT_GT(found, 20);
}

// The statistics lines of a run: each "paint <ms>ms fps=<rate>".
std::vector<double> FpsValues(const std::string& out) {
    std::vector<double> fps;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        double ms, rate;
        char tail;
        EXPECT_EQ(std::sscanf(line.c_str(), "paint %lfms fps=%lf%c", &ms, &rate, &tail), 2) << line;
        fps.push_back(rate);
    }
    return fps;
}

TEST_F(WindowTest, SoftwarePacingCountsSwapsPerPeriod) {
    win.m_Interval = 0;
    win.m_Fps = 60;
    win.m_ShowFlg = true;
    win.m_ShowSec = 0.1;
    ::testing::internal::CaptureStdout();
    const int swaps = 30;
    for (int i = 0; i < swaps; i++) win.SwapBuffer();
    std::string out = ::testing::internal::GetCapturedStdout();
    std::vector<double> fps = FpsValues(out);
    ASSERT_FALSE(fps.empty()) << out;
    double counted = 0;
    for (double f : fps) {
        double n = f * 0.1;  // the swaps of that line
        EXPECT_NEAR(n, std::round(n), 1e-3) << out;
        EXPECT_GE(n, 1);
        counted += n;
    }
    EXPECT_LE(counted, swaps);
    EXPECT_GE(win.m_timerFrame, 1 / 60.0) << "a paced frame lasts at least its period";
}

TEST_F(WindowTest, SwapIntervalNeverPrintsStatistics) {
    win.m_Interval = 1;
    win.m_ShowFlg = true;
    win.m_ShowSec = 0;
    ::testing::internal::CaptureStdout();
    for (int i = 0; i < 10; i++) win.SwapBuffer();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(win.m_timerFrame, 0);
}

TEST_F(WindowTest, ZeroPeriodPrintsFiniteRates) {
    win.m_Interval = 0;
    win.m_Fps = 0;  // no pacing either
    win.m_ShowFlg = true;
    win.m_ShowSec = 0;
    ::testing::internal::CaptureStdout();
    for (int i = 0; i < 5; i++) win.SwapBuffer();
    std::string out = ::testing::internal::GetCapturedStdout();
    std::vector<double> fps = FpsValues(out);
    EXPECT_GE(fps.size(), 4u) << out;
    for (double f : fps) EXPECT_TRUE(std::isfinite(f) && f > 0) << out;
}

TEST_F(WindowTest, RatesOfZeroAndBelowDoNotPace) {
    win.m_Interval = 0;
    for (double fps : {0.0, -30.0}) {
        win.m_Fps = fps;
        for (int i = 0; i < 5; i++) win.SwapBuffer();  // returns: no wait for ever
        EXPECT_GE(win.m_timerFrame, 0);
    }
}

// Runs one swap while another thread, after a moment, does what a user
// would to quit.  A swap that has not returned well after that ends the
// program as failed, rather than leaving the suite to wait for hours.
bool SwapWhile(Win& win, const std::function<void()>& quit, const char* what = "", int limitSec = 30) {
    std::mutex m;
    std::condition_variable cv;
    bool returned = false;
    std::thread helper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        quit();
        std::unique_lock<std::mutex> lock(m);
        if (!cv.wait_for(lock, std::chrono::seconds(limitSec), [&] { return returned; })) {
            std::fprintf(stderr, "FAILED: the paced swap did not end on the quit (%s)\n", what);
            std::fflush(stderr);
            _exit(1);
        }
    });
    bool result = win.SwapBuffer();
    {
        std::lock_guard<std::mutex> lock(m);
        returned = true;
    }
    cv.notify_one();
    helper.join();
    return result;
}

// A rate far too low for a frame to end on its own: Escape and SIGTERM
// still end the wait at once (the close box comes the same way as SIGTERM,
// through the system's queue), and a rate whose period does not fit any
// whole number of seconds is waited on without an undefined conversion.
TEST_F(WindowTest, AQuitEndsEvenTheLongestPacedWait) {
    win.ShowWin();
    win.m_Interval = 0;
    win.m_Fps = 0;
    // Registers the injected key events here, on the main thread.
    pf_window_InjectKey(win.m_hWnd, 0x41, false, false);
    ASSERT_TRUE(win.SwapBuffer());
    TakeQueue();
    for (double fps : {0.0001, 1e-30, 1e-300}) {
        win.m_Fps = fps;
        EXPECT_TRUE(SwapWhile(win, [&] { pf_window_InjectKey(win.m_hWnd, 0x1B, true, false); })) << fps;
        EXPECT_LT(win.m_timerFrame, 30) << fps;
        win.m_Fps = 0;
        EXPECT_TRUE(win.SwapBuffer()) << "the next frame takes the key";
        std::vector<Event> got = TakeQueue();
        ASSERT_EQ(got.size(), 1u) << fps;
        EXPECT_EQ(got[0].vk, 0x1B);
        pf_window_InjectKey(win.m_hWnd, 0x1B, false, false);
    }
    gltest::InOwnProcess([this] {
        win.m_Fps = 1e-30;
        EXPECT_TRUE(SwapWhile(win, [] { raise(SIGTERM); })) << "the quit is the next frame's";
        win.m_Fps = 0;
        EXPECT_FALSE(win.SwapBuffer());
        EXPECT_FALSE(win.FlgActive);
    });
}

// Runs one swap; one that has not returned after 20 s ends the program as
// failed (at these rates a wait would otherwise last for ever).
bool SwapOrFail(Win& win, const char* what) {
    return SwapWhile(win, [] {}, what, 20);
}

// Once a quit has been seen, no paced wait holds the program: not the swap
// that takes the quit, nor any later one, nor the frame whose pump took a
// press of Escape.  Each way at each moment it can come, at rates whose
// period would last for ever.
TEST_F(WindowTest, NoWaitOnceAQuitHasBeenSeen) {
    win.ShowWin();
    win.m_Interval = 0;
    pf_window_InjectKey(win.m_hWnd, 0x41, false, false);  // registers the injected events here
    struct Way {
        const char* what;
        std::function<void(Win&)> before;  // on the main thread, before the swaps
        std::function<void()> during;      // from another thread, inside the first swap's wait
        bool signal;                       // raises a signal: in a process of its own
    };
    const Way ways[] = {
        {"close request before the swap", [](Win& w) { pf_window_SendClose(w.m_hWnd); }, [] {}, false},
        {"SIGTERM before the swap", [](Win&) { raise(SIGTERM); }, [] {}, true},
        {"SIGTERM during the wait", [](Win&) {}, [] { raise(SIGTERM); }, true},
        {"SIGINT during the wait", [](Win&) {}, [] { raise(SIGINT); }, true},
        {"Escape taken by the pump", [](Win& w) { pf_window_InjectKey(w.m_hWnd, 0x1B, true, false); }, [] {},
         false},
        {"Escape during the wait", [](Win&) {}, [this] { pf_window_InjectKey(win.m_hWnd, 0x1B, true, false); },
         false},
    };
    for (double fps : {0.0001, 1e-30}) {
        for (const Way& way : ways) {
            auto run = [&] {
                std::string what = std::string(way.what) + " at Fps " + std::to_string(fps);
                if (!win.m_hWnd) OpenWindow();
                win.ShowWin();
                win.m_Fps = 0;
                win.SwapBuffer();  // the wait that follows counts from here
                TakeQueue();
                win.m_Fps = fps;
                way.before(win);
                bool quitTaken = !SwapWhile(win, way.during, what.c_str(), 20);
                for (int i = 0; i < 3 && !quitTaken; i++) {
                    // Escape closes the window at the next input step, as the screens do.
                    for (const Event& e : TakeQueue())
                        if (e.vk == 0x1B) pf_window_SendClose(win.m_hWnd);
                    quitTaken = !SwapOrFail(win, what.c_str());
                }
                EXPECT_TRUE(quitTaken) << what;
                EXPECT_FALSE(win.FlgActive) << what;
                for (int i = 0; i < 3; i++) EXPECT_TRUE(SwapOrFail(win, what.c_str())) << what << ": later swaps";
                win.CloseWin();
                win.FlgActive = true;
            };
            if (way.signal) {
                gltest::InOwnProcess(run);
            } else {
                run();
            }
        }
    }
}

// Other keys do not cut a wait short: a paced frame still lasts its period.
TEST_F(WindowTest, OtherKeysLeaveThePacingAlone) {
    win.m_Interval = 0;
    win.m_Fps = 10;
    win.SwapBuffer();
    for (int i = 0; i < 3; i++) {
        pf_window_InjectKey(win.m_hWnd, 0x41, true, false);
        win.SwapBuffer();
        EXPECT_GE(win.m_timerFrame, 0.1);
    }
}

}  // namespace
