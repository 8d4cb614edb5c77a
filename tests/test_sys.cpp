// The framework facade, built from settings files of the tests' own in the
// run directory (the shader and font files named there sit beside it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "gl_test.h"
#include "platform/pf_window.h"
#include "support.h"
#include "sys.h"

namespace {

const char* const kFiles =
    "filter filter.shader\nFontTexture font.bmp\nFontShader font.shader\n";

// The settings file of the test that runs.  The framework's start-up ends
// the process where it cannot open its window (no display), inside the
// test: the file must not outlive it there either.
char g_settingsPath[64];
void RemoveSettingsFile() {
    if (g_settingsPath[0]) std::remove(g_settingsPath);
}

struct SysTest : ::testing::Test {
    std::string path = "/tmp/qelt-sys-" + std::to_string(getpid()) + ".ini";
    std::unique_ptr<Sys> sys_;
    std::string out;  // standard output of the construction
    std::string err;  // the warning lines of its standard error (audio drivers add their own lines)

    void Build(const std::string& settings) {
        static bool removedAtExit = std::atexit(RemoveSettingsFile) == 0;
        (void)removedAtExit;
        std::snprintf(g_settingsPath, sizeof g_settingsPath, "%s", path.c_str());
        FILE* fp = std::fopen(path.c_str(), "wb");
        std::fputs(settings.c_str(), fp);
        std::fclose(fp);
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        sys_ = std::make_unique<Sys>(path.c_str());
        std::string all = ::testing::internal::GetCapturedStderr();
        out = ::testing::internal::GetCapturedStdout();
        err.clear();
        for (size_t at = 0; at < all.size();) {
            size_t end = all.find('\n', at);
            end = end == std::string::npos ? all.size() : end + 1;
            if (all.compare(at, 9, "warning: ") == 0) err += all.substr(at, end - at);
            at = end;
        }
    }
    void TearDown() override {
        sys_.reset();
        std::remove(path.c_str());
    }
};

TEST_F(SysTest, SizesComeFromTheSettings) {
    Build(std::string("name sized\nbuf_w 322\nbuf_h 205\nwin_x 30\nwin_y 40\nwin_w 400\nwin_h 300\n") +
          kFiles + "KeyClose 4689\nKeyrepeat1 20\nKeyrepeat2 4\nFps 59.94\nInterval 0\nShowFlg 0\nShowSec 1\n");
    EXPECT_EQ(sys_->m_pBitmap->m_width, 322);
    EXPECT_EQ(sys_->m_pBitmap->m_height, 205);
    EXPECT_EQ(sys_->m_scrn_W, 40);
    EXPECT_EQ(sys_->m_scrn_H, 25);
    for (int i = 0; i < 40 * 25; ++i) ASSERT_EQ(sys_->m_scrn_buf[i], ' ') << i;
    EXPECT_EQ(sys_->win.m_w, 400);
    EXPECT_EQ(sys_->win.m_h, 300);
    EXPECT_EQ(sys_->win.m_Fps, double(59.94f));
    EXPECT_EQ(sys_->win.m_Fps, 59.939998626708984);
    EXPECT_EQ(sys_->m_keyCloseHi, 0x12);
    EXPECT_EQ(sys_->m_keyCloseLo, 0x51);
    EXPECT_EQ(sys_->key.m_limRepeat1st, 20);
    EXPECT_EQ(sys_->key.m_limRepeat2nd, 4);
    EXPECT_TRUE(sys_->win.FlgActive);
    EXPECT_EQ(out.find("error Can not found"), std::string::npos) << out;
}

TEST_F(SysTest, CaptionIsTheNameAndTheBuildDate) {
    const std::string name = "qelt-sys-caption-" + std::to_string(getpid());
    Build("name " + name + "\nbuf_w 320\nbuf_h 200\nwin_w 320\nwin_h 200\n" + kFiles);
    EXPECT_NE(gltest::WindowId(name + ":" + __DATE__), 0u);
}

TEST_F(SysTest, CloseChordValues) {
    struct Case { const char* value; int hi, lo; };
    const Case cases[] = {
        {"4689", 0x12, 0x51},
        {"0x1251", 0, 0},  // the int getter reads decimal only
        {"-1", 0xFF, 0xFF},
        {"4723", 0x12, 0x73},
    };
    for (const Case& c : cases) {
        Build(std::string("buf_w 320\nbuf_h 200\nwin_w 320\nwin_h 200\n") + kFiles + "KeyClose " + c.value + "\n");
        EXPECT_EQ(sys_->m_keyCloseHi, c.hi) << c.value;
        EXPECT_EQ(sys_->m_keyCloseLo, c.lo) << c.value;
        sys_.reset();
    }
}

TEST_F(SysTest, CloseChordClosesTheWindow) {
    Build(std::string("buf_w 320\nbuf_h 200\nwin_w 320\nwin_h 200\n") + kFiles + "KeyClose 4689\n");
    pf_window_InjectKey(sys_->win.m_hWnd, 0x12, true, false);
    pf_window_InjectKey(sys_->win.m_hWnd, 0x51, true, false);
    int swaps = 0;
    while (swaps < 5 && sys_->SwapBuffer()) ++swaps;
    EXPECT_LT(swaps, 3) << "the chord is seen at the update after the keys arrive";
    EXPECT_FALSE(sys_->win.FlgActive);
}

TEST_F(SysTest, MissingSettingsGiveWorkingSizes) {
    Build("");
    EXPECT_EQ(sys_->m_pBitmap->m_width, 320);
    EXPECT_EQ(sys_->m_pBitmap->m_height, 200);
    EXPECT_EQ(sys_->m_scrn_W, 40);
    EXPECT_EQ(sys_->m_scrn_H, 25);
    EXPECT_EQ(sys_->win.m_w, 640);
    EXPECT_EQ(sys_->win.m_h, 400);
    EXPECT_EQ(sys_->m_keyCloseHi, 0);
    EXPECT_EQ(sys_->m_keyCloseLo, 0);
    EXPECT_EQ(sys_->key.m_limRepeat1st, 0);
    EXPECT_TRUE(sys_->SwapBuffer());
}

// A canvas side beyond the texture limit would leave every frame empty:
// the start-up says so in one line and takes the working size for that
// side, as for a side of 0, and the frames show the canvas.
TEST_F(SysTest, CanvasBeyondTheTextureLimitTakesTheWorkingSize) {
    Build(std::string("buf_w 320\nbuf_h 200\nwin_w 320\nwin_h 200\n") + kFiles);
    GLint limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    ASSERT_GT(limit, 0);
    sys_.reset();
    const std::string big = std::to_string(limit + 1), lim = std::to_string(limit);
    struct Case { std::string w, h; int canvasW, canvasH; std::string warning; };
    const Case cases[] = {
        {big, "205", 320, 205, "canvas " + big + " x 205 is beyond the texture limit of " + lim + ": using 320 x 205"},
        {"322", big, 322, 200, "canvas 322 x " + big + " is beyond the texture limit of " + lim + ": using 322 x 200"},
        {big, big, 320, 200, "canvas " + big + " x " + big + " is beyond the texture limit of " + lim + ": using 320 x 200"},
        {lim, "8", limit, 8, ""},  // the limit itself is taken
    };
    for (const Case& c : cases) {
        Build("buf_w " + c.w + "\nbuf_h " + c.h + "\nwin_w 320\nwin_h 200\n" + kFiles);
        EXPECT_EQ(err, c.warning.empty() ? "" : "warning: " + c.warning + "\n");
        EXPECT_EQ(sys_->m_pBitmap->m_width, c.canvasW) << c.w;
        EXPECT_EQ(sys_->m_pBitmap->m_height, c.canvasH) << c.h;
        EXPECT_EQ(sys_->m_scrn_W, c.canvasW / 8);
        EXPECT_EQ(sys_->m_pFont->m_ScrnW, float(c.canvasW)) << "the font's screen is the canvas";
        EXPECT_EQ(sys_->m_pFont->m_ScrnH, float(c.canvasH));
        while (glGetError() != GL_NO_ERROR) {
        }
        for (int y = 0; y < c.canvasH; ++y)
            for (int x = 0; x < c.canvasW; ++x) sys_->m_pBitmap->PutColor(x, y, 1, 1, 1);
        EXPECT_TRUE(sys_->SwapBuffer());
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << c.w << " x " << c.h;
        sys_.reset();
    }
}

// A frame rate of software pacing below one frame a second is kept, and
// reported once at start-up.
TEST_F(SysTest, RatesBelowOneFrameASecondAreReported) {
    struct Case { const char* interval; const char* fps; const char* warning; };
    const Case cases[] = {
        {"0", "0.0001", "warning: Fps 0.0001 is below 1: every frame waits 10000 s\n"},
        {"0", "1e-30", "warning: Fps 1e-30 is below 1: every frame waits 1e+30 s\n"},
        {"0", "0.5", "warning: Fps 0.5 is below 1: every frame waits 2 s\n"},
        {"0", "1", ""},
        {"0", "60", ""},
        {"0", "0", ""},        // no pacing at all
        {"0", "-5", ""},       // likewise
        {"1", "0.0001", ""},   // the swap interval paces: the rate is not used
    };
    for (const Case& c : cases) {
        Build(std::string("buf_w 320\nbuf_h 200\nwin_w 320\nwin_h 200\n") + kFiles + "Interval " + c.interval +
              "\nFps " + c.fps + "\n");
        EXPECT_EQ(err, c.warning) << c.fps;
        EXPECT_EQ(sys_->win.m_Fps, double(std::strtof(c.fps, nullptr))) << "kept as it is";
        sys_.reset();
    }
}

TEST_F(SysTest, PrintHexWritesInsideTheLayerOnly) {
    Build(std::string("buf_w 320\nbuf_h 200\nwin_w 320\nwin_h 200\n") + kFiles);
    char* cells = sys_->m_scrn_buf;
    sys_->PrintHex(0, 0, 255);
    EXPECT_EQ(std::string(cells, 3), "ff ");
    sys_->PrintHex(0, 1, -1);
    EXPECT_EQ(std::string(cells + 40, 9), "ffffffff ");
    sys_->PrintHex(38, 2, 0xABCD);  // runs off the right edge
    EXPECT_EQ(std::string(cells + 80 + 38, 2), "ab");
    EXPECT_EQ(cells[120], ' ') << "nothing spills into the next row";
    sys_->PrintHex(0, 25, 1);
    sys_->PrintHex(0, -1, 1);
    sys_->PrintHex(-2, 3, 0x123);
    EXPECT_EQ(std::string(cells + 120, 2), "3 ");
    for (int i = 160; i < 40 * 25; ++i) ASSERT_EQ(cells[i], ' ') << i;
}

TEST_F(SysTest, PerformanceCounterInSeconds) {
    Build(std::string("buf_w 320\nbuf_h 200\nwin_w 320\nwin_h 200\n") + kFiles);
    double t0 = sys_->getPerformanceCounter();
    usleep(20000);
    double t1 = sys_->getPerformanceCounter();
    EXPECT_GT(t1 - t0, 0.015);
    EXPECT_LT(t1 - t0, 1.0);
    sys_->win.m_frequency = 0;
    EXPECT_EQ(sys_->getPerformanceCounter(), 0.0);
}

// --- A window the system sizes itself ------------------------------------
//
// A window manager (a tiling one, or a forced resize) gives the window a
// size of its own; xdotool does so here, as one would.  The window is
// asked for at 320 x 200 and the canvas is 160 x 100: each quarter of the
// canvas has its colour (red high on the left half, green high on the top
// half) and blue alternates from pixel to pixel, so that a picture at a
// whole multiple of the canvas is checked pixel for pixel.  No canvas
// pixel is black, so black is the bars'.

constexpr int kAskW = 320, kAskH = 200, kCanvasW = 160, kCanvasH = 100;
constexpr unsigned char kHi = 255, kLo = 51;

struct Rgb {
    unsigned char r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// The canvas colour at canvas pixel (cx, cy), row 0 at the top.
Rgb CanvasAt(int cx, int cy) {
    return Rgb{cx < kCanvasW / 2 ? kHi : kLo, cy < kCanvasH / 2 ? kHi : kLo, (cx + cy) & 1 ? kHi : kLo};
}

// A rectangle of the drawable, in pixels from its bottom-left corner.
struct Rect {
    int x, y, w, h;
};

// The RGB pixels of the back buffer, w x h, bottom row first.
std::vector<Rgb> ReadBack(int w, int h) {
    std::vector<Rgb> px(size_t(w) * size_t(h));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    return px;
}

// What is wrong with a frame of w x h whose picture should lie at pic, or
// "" when nothing is: the place of the lit pixels, bar pixels that are not
// black, and picture pixels of the wrong colour.  Where the picture is a
// whole multiple of the canvas every pixel is checked; else the colour of
// its quarter, away from the lines between quarters.
std::string PictureFaults(const std::vector<Rgb>& frame, int w, int h, Rect pic) {
    const Rgb black{0, 0, 0};
    int minX = w, minY = h, maxX = -1, maxY = -1;
    long bars = 0, wrong = 0;
    std::string first;
    int scale = pic.w % kCanvasW == 0 && pic.w / kCanvasW * kCanvasH == pic.h ? pic.w / kCanvasW : 0;
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
            const Rgb& got = frame[size_t(py) * size_t(w) + size_t(px)];
            if (!(got == black)) {
                minX = std::min(minX, px), maxX = std::max(maxX, px);
                minY = std::min(minY, py), maxY = std::max(maxY, py);
            }
            int fx = px - pic.x, fy = pic.y + pic.h - 1 - py;  // from the picture's top-left
            if (fx < 0 || fx >= pic.w || fy < 0 || fy >= pic.h) {
                bars += !(got == black);
                continue;
            }
            bool bad;
            if (scale) {
                bad = !(got == CanvasAt(fx / scale, fy / scale));
            } else {
                if (std::abs(2 * fx + 1 - pic.w) <= 2 || std::abs(2 * fy + 1 - pic.h) <= 2) continue;
                Rgb want = CanvasAt(fx * kCanvasW / pic.w, fy * kCanvasH / pic.h);
                bad = got.r != want.r || got.g != want.g || (got.b != kHi && got.b != kLo);
            }
            if (bad && wrong++ == 0)
                first = " (first at " + std::to_string(px) + ", " + std::to_string(py) + ": " +
                        std::to_string(got.r) + " " + std::to_string(got.g) + " " + std::to_string(got.b) + ")";
        }
    }
    std::string faults;
    if (minX != pic.x || minY != pic.y || maxX - minX + 1 != pic.w || maxY - minY + 1 != pic.h)
        faults += "picture lies at " + std::to_string(minX) + ", " + std::to_string(minY) + ", " +
                  std::to_string(maxX - minX + 1) + " x " + std::to_string(maxY - minY + 1) + "; ";
    if (bars) faults += std::to_string(bars) + " bar pixels not black; ";
    if (wrong) faults += std::to_string(wrong) + " picture pixels of the wrong colour" + first;
    return faults;
}

// Puts the test's colours into the canvas of sys.
void FillCanvas(Sys& sys) {
    for (int cy = 0; cy < kCanvasH; ++cy)
        for (int cx = 0; cx < kCanvasW; ++cx) {
            Rgb c = CanvasAt(cx, cy);
            sys.m_pBitmap->PutColor(cx, cy, c.r / 255.0f, c.g / 255.0f, c.b / 255.0f);
        }
    sys.m_pBitmap->UpdateTexture();
}

// Both kinds of frame of a drawable of w x h: the screens' and the game's,
// which clear the whole frame first, and the framework's own, which clears
// nothing (a frame drawn before it in magenta) but the bars.
struct Frames {
    std::vector<Rgb> cleared, framework;
};
Frames DrawBoth(Sys& sys, int w, int h) {
    Frames f;
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    sys.m_pFilter->DrawFilter(sys.m_pBitmap->m_pTexture);
    f.cleared = ReadBack(w, h);
    glClearColor(1, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_TRUE(sys.SwapBuffer());
    // The software driver's swap keeps the back buffer: it holds the
    // frame just presented.
    f.framework = ReadBack(w, h);
    return f;
}

TEST_F(SysTest, PictureKeepsItsShapeInADrawableSizedByTheSystem) {
    const std::string name = "qelt-sys-resize-" + std::to_string(getpid());
    Build("name " + name + "\nbuf_w 160\nbuf_h 100\nwin_x 30\nwin_y 40\nwin_w 320\nwin_h 200\n" + kFiles);
    Win& win = sys_->win;
    unsigned long id = gltest::WindowId(name + ":" + __DATE__);
    ASSERT_NE(id, 0u);
    FillCanvas(*sys_);
    auto draw = [&](int w, int h) { return DrawBoth(*sys_, w, h); };
    Frames asked = draw(kAskW, kAskH);
    EXPECT_EQ(PictureFaults(asked.cleared, kAskW, kAskH, {0, 0, kAskW, kAskH}), "");
    EXPECT_EQ(PictureFaults(asked.framework, kAskW, kAskH, {0, 0, kAskW, kAskH}), "");

    struct Case {
        int w, h;   // the size the system gives
        Rect pic;   // where the picture lies
    };
    const Case cases[] = {
        {400, 200, {40, 0, 320, 200}},    // wider: bars left and right
        {401, 200, {40, 0, 320, 200}},    // the odd pixel to the right bar
        {500, 250, {50, 0, 400, 250}},    // wider and larger
        {320, 300, {0, 50, 320, 200}},    // taller: bars below and above
        {320, 301, {0, 50, 320, 200}},    // the odd pixel to the top bar
        {333, 250, {0, 21, 333, 208}},    // 208.125 rounds down
        {100, 300, {0, 118, 100, 63}},    // 62.5 rounds up; smaller than asked
        {640, 400, {0, 0, 640, 400}},     // exactly twice: no bars, every pixel doubled
        {1024, 740, {0, 50, 1024, 640}},  // a tile of a tiling window manager
        {kAskW, kAskH, {0, 0, kAskW, kAskH}},  // back to the asked size: as before
    };
    for (const Case& c : cases) {
        std::string what = std::to_string(c.w) + " x " + std::to_string(c.h);
        gltest::Shell("xdotool windowsize " + std::to_string(id) + " " + std::to_string(c.w) + " " +
                      std::to_string(c.h));
        // (Waited for up to 20 s: a loaded server answers late.)
        for (int i = 0; i < 2000 && (win.m_w != c.w || win.m_h != c.h); ++i) {
            usleep(10000);
            win.SwapBuffer();
        }
        ASSERT_EQ(win.m_w, c.w) << what << ": the client size as the pump reports it";
        ASSERT_EQ(win.m_h, c.h) << what;
        EXPECT_EQ(win.m_draw_w, c.w) << what;
        EXPECT_EQ(win.m_draw_h, c.h) << what;
        Frames f = draw(c.w, c.h);
        EXPECT_EQ(PictureFaults(f.cleared, c.w, c.h, c.pic), "") << what << ", a cleared frame";
        EXPECT_EQ(PictureFaults(f.framework, c.w, c.h, c.pic), "") << what << ", the framework's frame";
    }
    Frames back = draw(kAskW, kAskH);
    EXPECT_TRUE(back.cleared == asked.cleared) << "the asked size's frame, pixel for pixel";
    EXPECT_TRUE(back.framework == asked.framework);
}

// A window that env.ini asks for in another shape than the canvas's shows
// the canvas in its own shape, as a window the system sized does: centred,
// as large as fits, with black bars; one of the canvas's shape is filled.
TEST_F(SysTest, PictureKeepsTheCanvasShapeInAWindowAskedForInAnotherShape) {
    struct Case {
        int w, h;  // win_w and win_h
        Rect pic;  // where the picture lies
    };
    const Case cases[] = {
        {400, 200, {40, 0, 320, 200}},   // wider: bars left and right
        {401, 200, {40, 0, 320, 200}},   // the odd pixel to the right bar
        {400, 150, {80, 0, 240, 150}},   // wide as 800 x 300 is to 320 x 200
        {320, 300, {0, 50, 320, 200}},   // taller: bars below and above
        {320, 301, {0, 50, 320, 200}},   // the odd pixel to the top bar
        {333, 250, {0, 21, 333, 208}},   // 208.125 rounds down
        {100, 300, {0, 118, 100, 63}},   // 62.5 rounds up
        {160, 100, {0, 0, 160, 100}},    // the canvas's size: every pixel once
        {240, 150, {0, 0, 240, 150}},    // the shape, not a whole multiple
        {320, 200, {0, 0, 320, 200}},    // twice: every pixel doubled
    };
    for (const Case& c : cases) {
        std::string what = "win_w " + std::to_string(c.w) + ", win_h " + std::to_string(c.h);
        Build("buf_w 160\nbuf_h 100\nwin_x 30\nwin_y 40\nwin_w " + std::to_string(c.w) + "\nwin_h " +
              std::to_string(c.h) + "\n" + kFiles);
        ASSERT_EQ(sys_->win.m_draw_w, c.w) << what;
        ASSERT_EQ(sys_->win.m_draw_h, c.h) << what;
        GLint vp[4];
        glGetIntegerv(GL_VIEWPORT, vp);
        EXPECT_EQ(std::vector<GLint>(vp, vp + 4), (std::vector<GLint>{c.pic.x, c.pic.y, c.pic.w, c.pic.h}))
            << what << ": the viewport from the start";
        FillCanvas(*sys_);
        Frames f = DrawBoth(*sys_, c.w, c.h);
        EXPECT_EQ(PictureFaults(f.cleared, c.w, c.h, c.pic), "") << what << ", a cleared frame";
        EXPECT_EQ(PictureFaults(f.framework, c.w, c.h, c.pic), "") << what << ", the framework's frame";
        sys_.reset();
    }
}

// A canvas far wider or taller than the window still shows: the picture
// keeps at least a pixel each way.
TEST_F(SysTest, PictureOfAnExtremeCanvasKeepsAPixel) {
    struct Case {
        const char *bufW, *bufH;
        int viewW, viewH;
    };
    const Case cases[] = {
        {"4096", "8", 320, 1},  // 0.625 rounds up
        {"8192", "1", 320, 1},  // 0.04 of a pixel: one kept
        {"1", "8192", 1, 200},
    };
    for (const Case& c : cases) {
        Build(std::string("buf_w ") + c.bufW + "\nbuf_h " + c.bufH + "\nwin_w 320\nwin_h 200\n" + kFiles);
        ASSERT_EQ(sys_->win.m_buf_w, std::atoi(c.bufW)) << "within the texture limit";
        ASSERT_EQ(sys_->win.m_buf_h, std::atoi(c.bufH));
        EXPECT_EQ(sys_->win.m_view_w, c.viewW) << c.bufW << " x " << c.bufH;
        EXPECT_EQ(sys_->win.m_view_h, c.viewH) << c.bufW << " x " << c.bufH;
        EXPECT_TRUE(sys_->SwapBuffer());
        sys_.reset();
    }
}

TEST(SysStartTest, NullSettingsNameStops) {
    support::Outcome o = support::InChild([] { Sys s(nullptr); });
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.out, "error env file not found XXX\n");
}

}  // namespace
