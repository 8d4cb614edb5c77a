// The host screens: what ends them (a newly typed character or a pad
// press, one input step a frame), what they show (the title picture over
// the window, the explanation's text and pattern cells at their places,
// the canvas kept by the pause), and Escape.
//
// Input is given as a script: the key-event queue yields one event a frame,
// so keys without a character stand for frames in which nothing is typed,
// and what is left of the queue afterwards tells how many frames ran.
//
// Each test runs in a process of its own, as ctest runs them: the Escape
// tests close the window, and the title's picture is read once a process.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <unistd.h>
#include <vector>

#include "bmp.h"
#include "canvas_test.h"
#include "host.h"
#include "pcgtest.h"
#include "platform/pf_input.h"
#include "platform/pf_window.h"
#include "screens.h"
#include "sys.h"
#include "win.h"

using canvas_test::At;
using canvas_test::MARK;

namespace {

enum { VK_SHIFT = 0x10, VK_CTRL = 0x11, VK_ESCAPE = 0x1B, VK_A = 0x41, VK_B = 0x42, VK_F1 = 0x70, VK_F5 = 0x74 };

// Pad button words (bit n-1 is button n).
enum : unsigned {
    PAD_RD = 0x001, PAD_RR = 0x002, PAD_RL = 0x004, PAD_RU = 0x008, PAD_L1 = 0x010, PAD_L2 = 0x020,
    PAD_R1 = 0x040, PAD_R2 = 0x080, PAD_SE = 0x100, PAD_ST = 0x200, PAD_L3 = 0x400, PAD_R3 = 0x800,
};

void Pad(unsigned buttons, unsigned pov = PF_JOY_POVCENTERED) {
    PfJoyInfo info{32768, 32768, 32768, 32768, buttons, pov};
    pf_joy_Inject(0, &info);
}

void Queue(std::initializer_list<int> vks) {
    vkbuf_Clear();
    for (int vk : vks) vkbuf_add(vk, 0);
}

int QueueLeft() {
    int n = 0, vk = 0, word = 0;
    for (vkbuf_get(&vk, &word); vk != 0; vkbuf_get(&vk, &word)) ++n;
    return n;
}

// The title's picture is read at the first title of a process.
bool g_titleShown;
void Title() {
    g_titleShown = true;
    PutTitle();
}

uint64_t Frames() { return sys.win.m_measure_counterPaint; }

// The window's last presented frame, RGB, bottom row first.  The swap of
// the software driver on the virtual display copies the back buffer to the
// window and keeps it, so the back buffer still holds the presented frame;
// unlike the window's own pixels, it is not spoilt by the windows of tests
// running beside this one.
std::vector<unsigned char> ReadPresented() {
    int w = sys.win.m_w, h = sys.win.m_h;
    std::vector<unsigned char> px((size_t)w * h * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    return px;
}

// Whether any pixel of canvas cell (col, row), 8 x 8 canvas pixels, is
// lit in the frame, and whether one of them is white.
struct CellInk {
    bool lit = false, white = false;
};
CellInk InkOf(const std::vector<unsigned char>& frame, int col, int row) {
    int w = sys.win.m_w, h = sys.win.m_h, sx = w / sys.m_pBitmap->m_width, sy = h / sys.m_pBitmap->m_height;
    CellInk ink;
    for (int y = row * 8 * sy; y < (row + 1) * 8 * sy; ++y)
        for (int x = col * 8 * sx; x < (col + 1) * 8 * sx; ++x) {
            const unsigned char* p = &frame[((size_t)(h - 1 - y) * w + x) * 3];
            if (p[0] | p[1] | p[2]) ink.lit = true;
            if (p[0] == 255 && p[1] == 255 && p[2] == 255) ink.white = true;
        }
    return ink;
}

// Every screen's input starts from nothing: pad released at the last
// update, no key down, nothing typed at the last frame.
struct Screens : ::testing::Test {
    void SetUp() override {
        if (!sys.win.FlgActive) GTEST_SKIP() << "an earlier test closed the window: run this test alone";
        Pad(0);
        unsigned char state[256] = {};
        pf_key_SetKeyboardState(state);
        vkbuf_Clear();
        sys_input();
        ASSERT_EQ(sys_key_now, 0);
    }
    void TearDown() override { pf_joy_Release(0); }
};

struct NamedScreen {
    const char* name;
    std::function<void()> run;
};
const NamedScreen kLeavingScreens[] = {{"title", Title}, {"explanation", PutExplain}};

// The explanation's layout: text and pattern cells.
struct Text {
    int col, row;
    const char* s;
};
const Text kText[] = {
    {5, 2, "TENKEY"}, {12, 2, "or"}, {15, 2, "TRIGGER"}, {1, 4, "C"}, {3, 4, "7.."},
    {25, 5, "..8"}, {30, 5, "SPACE"}, {1, 7, "X"}, {3, 7, "4.."}, {25, 8, "..2"},
    {30, 8, "SPACE"}, {1, 10, "Z"}, {3, 10, "1.."}, {5, 13, "CURSOR .... MOVE"}, {14, 15, "or"},
    {5, 17, "JOYSTICK .. MOVE"}, {5, 18, " TRIGGER .. ATTACK"}, {7, 22, "PUSH ANY KEY"},
};
struct Cell {
    int col, row, code;
};
const Cell kCells[] = {
    {6, 4, 0x49}, {18, 4, 0x41}, {19, 4, 0x51},
    {17, 5, 0x69}, {18, 5, 0x44}, {19, 5, 0x54}, {20, 5, 0x6C},
    {17, 6, 0x79}, {18, 6, 0x7A}, {19, 6, 0x7B}, {20, 6, 0x7C},
    {6, 7, 0x4A}, {9, 7, 0x41}, {10, 7, 0x51},
    {9, 8, 0x44}, {10, 8, 0x54}, {17, 8, 0x69}, {18, 8, 0x6A}, {19, 8, 0x6B}, {20, 8, 0x6C},
    {17, 9, 0x79}, {18, 9, 0x7A}, {19, 9, 0x7B}, {20, 9, 0x7C},
    {6, 10, 0x4B},
};

}  // namespace

// The picture fills the window at twice its size, one canvas pixel to two
// by two window pixels; the canvas is left cleared.
TEST_F(Screens, TitleShowsThePictureOverTheWholeWindow) {
    canvas_test::Mark();
    Queue({VK_A});
    uint64_t f0 = Frames();
    Title();
    EXPECT_EQ(Frames() - f0, 1u);
    EXPECT_EQ(At(0, 0), (canvas_test::Px{0, 0, 0, 0}));
    EXPECT_EQ(At(319, 199), (canvas_test::Px{0, 0, 0, 0}));

    Bmp pic("qelt-title.bmp");
    ASSERT_TRUE(pic.m_flgActive);
    ASSERT_EQ(pic.m_width, 320);
    ASSERT_EQ(pic.m_height, 200);
    int w = sys.win.m_w, h = sys.win.m_h;
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 400);
    std::vector<unsigned char> frame = ReadPresented();
    const unsigned char* src = (const unsigned char*)pic.m_pBuf;  // bottom row first, RGBA
    size_t differ = 0;
    int fx = -1, fy = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = &frame[((size_t)y * w + x) * 3];
            const unsigned char* q = &src[((size_t)(y / 2) * 320 + x / 2) * 4];
            if (std::memcmp(p, q, 3) != 0 && differ++ == 0) fx = x, fy = h - 1 - y;
        }
    EXPECT_EQ(differ, 0u) << "first differing window pixel (" << fx << ", " << fy << ") from the top";
}

// A key without a character (Shift, Ctrl, F keys) types nothing: the
// screen goes on until the character that follows them.
TEST_F(Screens, KeysWithoutACharacterDoNotLeave) {
    for (const NamedScreen& s : kLeavingScreens) {
        SCOPED_TRACE(s.name);
        Queue({VK_SHIFT, VK_F1, VK_CTRL, VK_F5, VK_A});
        uint64_t f0 = Frames();
        s.run();
        EXPECT_EQ(Frames() - f0, 5u);
        EXPECT_EQ(QueueLeft(), 0);
        sys_input();  // a frame without a character, so that A counts again
    }
}

TEST_F(Screens, APressOfStartOrAFaceButtonLeaves) {
    struct Row {
        const char* name;
        unsigned buttons, pov;
        bool leaves;
    } rows[] = {
        {"St", PAD_ST, PF_JOY_POVCENTERED, true}, {"Ru", PAD_RU, PF_JOY_POVCENTERED, true},
        {"Rd", PAD_RD, PF_JOY_POVCENTERED, true}, {"Rl", PAD_RL, PF_JOY_POVCENTERED, true},
        {"Rr", PAD_RR, PF_JOY_POVCENTERED, true}, {"L1", PAD_L1, PF_JOY_POVCENTERED, false},
        {"L2", PAD_L2, PF_JOY_POVCENTERED, false}, {"L3", PAD_L3, PF_JOY_POVCENTERED, false},
        {"R1", PAD_R1, PF_JOY_POVCENTERED, false}, {"R2", PAD_R2, PF_JOY_POVCENTERED, false},
        {"R3", PAD_R3, PF_JOY_POVCENTERED, false}, {"Se", PAD_SE, PF_JOY_POVCENTERED, false},
        {"hat up", 0, 0, false},
    };
    for (const NamedScreen& s : kLeavingScreens) {
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(s.name) + " " + r.name);
            Pad(0);
            sys.joy0.UpdateJoystick();  // released at the last update
            Pad(r.buttons, r.pov);
            Queue({VK_SHIFT, VK_SHIFT, VK_A});
            uint64_t f0 = Frames();
            s.run();
            EXPECT_EQ(Frames() - f0, r.leaves ? 1u : 3u);
            EXPECT_EQ(QueueLeft(), r.leaves ? 2 : 0);
            sys_input();
        }
    }
}

// A button still held from the screen it ended does not end the next one.
TEST_F(Screens, AHeldPadButtonCountsOnlyOnItsPress) {
    Pad(PAD_ST);
    Title();
    Queue({VK_SHIFT, VK_SHIFT, VK_A});
    uint64_t f0 = Frames();
    PutExplain();
    EXPECT_EQ(Frames() - f0, 3u);
    EXPECT_EQ(QueueLeft(), 0);
}

// The pause before the explanation takes the key typed during it.
TEST_F(Screens, AKeyTypedDuringThePauseDoesNotEndTheNextScreen) {
    Queue({VK_A});
    PutSleep(0);
    ASSERT_EQ(QueueLeft(), 0) << "the pause took no input";
    Queue({VK_SHIFT, VK_B});
    uint64_t f0 = Frames();
    PutExplain();
    EXPECT_EQ(Frames() - f0, 2u);
    EXPECT_EQ(QueueLeft(), 0);
}

// The explanation's pattern cells, and nothing else, are in the canvas
// after its last pass; the canvas is otherwise transparent black.
TEST_F(Screens, ExplanationCellsStandAtTheirPlacesInTheCanvas) {
    canvas_test::Mark();
    Queue({VK_A});
    PutExplain();
    Bitmap* bmp = sys.m_pBitmap;
    size_t n = (size_t)bmp->m_width * bmp->m_height * 4;
    std::vector<float> got(bmp->m_pBuf, bmp->m_pBuf + n);
    bmp->Clear();
    for (const Cell& c : kCells) pcgtest_DrawChar(c.col, c.row, c.code);
    size_t differ = 0, first = 0;
    for (size_t i = 0; i < n; ++i)
        if (got[i] != bmp->m_pBuf[i] && differ++ == 0) first = i / 4;
    EXPECT_EQ(differ, 0u) << "first differing canvas pixel (" << first % bmp->m_width << ", "
                          << bmp->m_height - 1 - first / bmp->m_width << ")";
}

// The pass that ends the explanation is shown: white text where the layout
// puts a character other than a blank, pattern cells where it puts them,
// and nothing lit anywhere else.
TEST_F(Screens, ExplanationPassThatEndsItIsShown) {
    Queue({VK_A});
    uint64_t f0 = Frames();
    PutExplain();
    ASSERT_EQ(Frames() - f0, 1u);
    std::vector<unsigned char> frame = ReadPresented();
    bool text[25][40] = {}, cell[25][40] = {};
    for (const Text& t : kText)
        for (int i = 0; t.s[i]; ++i) text[t.row][t.col + i] = t.s[i] != ' ';
    for (const Cell& c : kCells) cell[c.row][c.col] = true;
    for (int row = 0; row < 25; ++row)
        for (int col = 0; col < 40; ++col) {
            CellInk ink = InkOf(frame, col, row);
            SCOPED_TRACE(testing::Message() << "cell (" << col << ", " << row << ")");
            EXPECT_EQ(ink.lit, text[row][col] || cell[row][col]);
            if (text[row][col]) {
                EXPECT_TRUE(ink.white);
            }
        }
}

// The pause waits strictly longer than asked, one input step and one
// presented frame a pass, and shows the canvas as it was left.
TEST_F(Screens, PauseOutlastsItsTimeAndKeepsPresentingTheCanvas) {
    canvas_test::Mark();
    for (double sec : {0.0, 0.05, 0.2}) {
        SCOPED_TRACE(sec);
        vkbuf_Clear();
        for (int i = 0; i < 200; ++i) vkbuf_add(VK_SHIFT, 0);
        uint64_t f0 = Frames();
        double t0 = sys.getPerformanceCounter();
        PutSleep(sec);
        double t1 = sys.getPerformanceCounter();
        uint64_t frames = Frames() - f0;
        EXPECT_GT(t1 - t0, sec);
        EXPECT_GE(frames, 1u);
        if (sec >= 0.2) {
            EXPECT_GE(frames, 3u) << "paced at 60 frames a second";
        }
        EXPECT_EQ((int)frames, 200 - QueueLeft()) << "one input step a frame";
    }
    EXPECT_EQ(At(0, 0), MARK);
    EXPECT_EQ(At(319, 199), MARK);
    std::vector<unsigned char> frame = ReadPresented();
    int w = sys.win.m_w, h = sys.win.m_h;
    for (auto [x, y] : {std::pair{0, 0}, {w - 1, h - 1}, {w / 2, h / 3}}) {
        const unsigned char* p = &frame[((size_t)y * w + x) * 3];
        EXPECT_NEAR(p[0], 64, 1);
        EXPECT_NEAR(p[1], 128, 1);
        EXPECT_NEAR(p[2], 191, 1);
    }
}

// A picture that cannot be read: the reader's message, a black title that
// still ends on a key.
TEST_F(Screens, TitleWithoutItsPictureIsBlackAndStillEnds) {
    if (g_titleShown) GTEST_SKIP() << "the picture is read once a process: run this test alone";
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    char tmpl[] = "/tmp/qelt-screens-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    ASSERT_EQ(chdir(tmpl), 0);
    Queue({VK_SHIFT, VK_A});
    uint64_t f0 = Frames();
    testing::internal::CaptureStdout();
    Title();
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(chdir(cwd), 0);
    rmdir(tmpl);
    EXPECT_EQ(out, "\nERROR!! bmp::Bmp():(76)\n>File error [qelt-title.bmp]\n\n");
    EXPECT_EQ(Frames() - f0, 2u);
    std::vector<unsigned char> frame = ReadPresented();
    size_t lit = 0;
    for (unsigned char v : frame) lit += v != 0;
    EXPECT_EQ(lit, 0u);
}

// A window that has gone runs no pass of any screen.
TEST_F(Screens, NoScreenRunsOnceTheWindowHasGone) {
    pf_window_SendClose(sys.win.m_hWnd);
    EXPECT_FALSE(sys.win.SwapBuffer());
    ASSERT_FALSE(sys.win.FlgActive);
    Queue({VK_A});
    uint64_t f0 = Frames();
    Title();
    PutExplain();
    PutSleep(1000);
    EXPECT_EQ(Frames(), f0);
    EXPECT_EQ(QueueLeft(), 1);
}

// Escape on any screen sends the close request; the screen ends at the
// first check after the window has gone, nothing typed, one frame shown.
void EscapeEnds(const std::function<void()>& screen) {
    unsigned char state[256] = {};
    state[VK_ESCAPE] = 0x80;
    pf_key_SetKeyboardState(state);
    Queue({});
    uint64_t f0 = Frames();
    screen();
    EXPECT_FALSE(sys.win.FlgActive);
    EXPECT_EQ(Frames() - f0, 1u);
}

// The replay prompt: Y (or a press of Rr) leaves it at once for another
// game, without presenting that pass, and wins over N (or Rd) seen in the
// same pass; N sends the close request, that pass is still presented, and
// the prompt ends once the window has gone.
TEST_F(Screens, ReplayPromptTakesYOverN) {
    struct Row {
        const char* name;
        int vk;            // typed in the pass, 0 for none
        unsigned buttons;  // pressed at that update
        bool again;
    } rows[] = {
        {"Y", 'Y', 0, true}, {"Rr", 0, PAD_RR, true}, {"Rr with Rd", 0, PAD_RR | PAD_RD, true},
        {"Y with Rd", 'Y', PAD_RD, true}, {"another key", VK_A, 0, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Pad(0);
        sys.joy0.UpdateJoystick();
        Pad(r.buttons);
        // The row's key, then frames of nothing, then Y to end the prompt.
        if (r.vk) Queue({r.vk, VK_SHIFT, 'Y'}); else Queue({VK_SHIFT, VK_SHIFT, 'Y'});
        uint64_t f0 = Frames();
        EXPECT_TRUE(PutReplay());
        EXPECT_TRUE(sys.win.FlgActive);
        EXPECT_EQ(Frames() - f0, r.again ? 0u : 2u);
        EXPECT_EQ(QueueLeft(), r.again ? 2 : 0);
        Pad(0);
        sys_input();
    }
}

TEST_F(Screens, ReplayPromptShowsItsTextAndNClosesAfterPresentingThePass) {
    Queue({'N'});
    uint64_t f0 = Frames();
    EXPECT_FALSE(PutReplay());
    EXPECT_FALSE(sys.win.FlgActive);
    EXPECT_EQ(Frames() - f0, 1u) << "the pass of N is still presented";
    std::vector<unsigned char> frame = ReadPresented();
    const char text[] = " REPLAY ?(Y or N)";
    for (int i = 0; text[i]; ++i) {
        CellInk ink = InkOf(frame, 3 + i, 10);
        SCOPED_TRACE(testing::Message() << "column " << 3 + i);
        EXPECT_EQ(ink.white, text[i] != ' ');
    }
}

TEST_F(Screens, EscapeEndsTheTitle) { EscapeEnds(Title); }
TEST_F(Screens, EscapeEndsTheExplanation) { EscapeEnds(PutExplain); }
TEST_F(Screens, EscapeEndsThePause) { EscapeEnds([] { PutSleep(1000); }); }
