// The platform's window service: key positions to virtual-key codes with a
// real keyboard of the virtual display, the key-state table, and the
// signals that stand for the close request.
#include <gtest/gtest.h>

#include <SDL.h>
#include <csignal>
#include <unistd.h>

#include <string>
#include <vector>

#include "gl_test.h"
#include "platform/pf_window.h"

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

// SIGINT and SIGTERM are caught by the program's own handlers, which SDL's
// start-up of its services leaves in place; a signal that arrives before
// there is a window waits for it and is then its close request.
TEST(PfSignalTest, SignalsAreOursAndWaitForTheWindow) {
    pf_window_Start();
    ASSERT_EQ(pf_window_Failure(), nullptr) << pf_window_Failure();
    struct sigaction before[2], after[2];
    const int sigs[2] = {SIGINT, SIGTERM};
    for (int i = 0; i < 2; i++) {
        ASSERT_EQ(sigaction(sigs[i], nullptr, &before[i]), 0);
        EXPECT_NE(before[i].sa_handler, SIG_DFL) << sigs[i];
        EXPECT_NE(before[i].sa_handler, SIG_IGN) << sigs[i];
    }
    // The services whose start-up would install SDL's own handlers.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    for (int i = 0; i < 2; i++) {
        ASSERT_EQ(sigaction(sigs[i], nullptr, &after[i]), 0);
        EXPECT_EQ(after[i].sa_handler, before[i].sa_handler) << sigs[i];
    }
    SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);

    for (int sig : sigs) {
        raise(sig);
        EXPECT_TRUE(pf_window_QuitPending(0)) << sig;
        EXPECT_TRUE(Pump().empty()) << "no window yet: nothing to report";
        std::string caption = gltest::UniqueCaption("signal");
        PfWindow* win = pf_window_Create(40, 50, 160, 100, caption.c_str());
        ASSERT_NE(win, nullptr);
        std::vector<PfEvent> got = Pump();
        ASSERT_EQ(got.size(), 1u) << sig;
        EXPECT_EQ(got[0].type, PF_EVENT_QUIT);
        EXPECT_TRUE(Pump().empty()) << "the signal is taken once";
        EXPECT_FALSE(pf_window_QuitPending(0));
        pf_window_Destroy(win);
    }
}

}  // namespace
