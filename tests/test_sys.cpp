// The framework facade, built from settings files of the tests' own in the
// run directory (the shader and font files named there sit beside it).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

#include "gl_test.h"
#include "platform/pf_window.h"
#include "support.h"
#include "sys.h"

namespace {

const char* const kFiles =
    "filter filter.shader\nFontTexture font.bmp\nFontShader font.shader\n";

struct SysTest : ::testing::Test {
    std::string path = "/tmp/qelt-sys-" + std::to_string(getpid()) + ".ini";
    std::unique_ptr<Sys> sys_;
    std::string out;  // standard output of the construction
    std::string err;  // the warning lines of its standard error (audio drivers add their own lines)

    void Build(const std::string& settings) {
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

TEST(SysStartTest, NullSettingsNameStops) {
    support::Outcome o = support::InChild([] { Sys s(nullptr); });
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.out, "error env file not found XXX\n");
}

}  // namespace
