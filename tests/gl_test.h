// Helpers of the tests that open a real window on the virtual display.
#pragma once

#include <gtest/gtest.h>

#include <GL/glew.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <unistd.h>

#include "win.h"

namespace gltest {

// Standard output of a shell command.
inline std::string Shell(const std::string& cmd) {
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[256];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
}

// A caption no other test process uses, so tools can find our window by name.
inline std::string UniqueCaption(const char* what) {
    return std::string("qelt-test-") + what + "-" + std::to_string(getpid());
}

// The X window id of the window with this caption, 0 when there is none.
// A loaded server can take a moment to answer for a window just made, so
// the search is tried for up to three seconds.
inline unsigned long WindowId(const std::string& caption) {
    for (int i = 0; i < 30; ++i) {
        std::string out = Shell("xdotool search --name '^" + caption + "$' 2>/dev/null");
        unsigned long id = std::strtoul(out.c_str(), nullptr, 10);
        if (id != 0) return id;
        usleep(100000);
    }
    return 0;
}

// Runs fn in a process of its own, started anew from the test program (a
// death test of the "threadsafe" style, which runs the test again up to
// this point and then fn alone): a process takes its first SIGINT or
// SIGTERM as the close request and ends at any later one, so each part of
// a test that raises one needs a process of its own.  A check that fails
// there, or an end of that process, fails the test; the process's output
// shows which.
inline void InOwnProcess(const std::function<void()>& fn) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            fn();
            std::fputs(::testing::Test::HasFailure() ? "a check failed\n" : "ran to its end\n", stderr);
            std::fflush(stderr);
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "ran to its end\n");
}

// A window with its context current for the whole test; its version lines
// are swallowed.
struct WindowTest : ::testing::Test {
    Win win;
    std::string caption = UniqueCaption("win");
    int x = 40, y = 50, w = 320, h = 200;

    void OpenWindow() {
        ::testing::internal::CaptureStdout();
        win.OpenWin(x, y, w, h, w, h, caption.c_str());
        ::testing::internal::GetCapturedStdout();
    }
    void SetUp() override { OpenWindow(); }
    void TearDown() override {
        if (win.m_hWnd) win.CloseWin();
    }

    // The RGBA bytes of the back buffer at (px, py), counted from the top.
    std::array<unsigned char, 4> ReadPixel(int px, int py) {
        std::array<unsigned char, 4> p{};
        glReadBuffer(GL_BACK);
        glReadPixels(px, h - 1 - py, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        return p;
    }
};

}  // namespace gltest
