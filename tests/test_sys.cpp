// The framework facade, built from settings files of the tests' own in the
// run directory (the shader and font files named there sit beside it).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "gl_test.h"
#include "platform/pf_window.h"
#include "sys.h"

namespace {

const char* const kFiles =
    "filter filter.shader\nFontTexture font.bmp\nFontShader font.shader\n";

struct SysTest : ::testing::Test {
    std::string path = "/tmp/qelt-sys-" + std::to_string(getpid()) + ".ini";
    std::unique_ptr<Sys> sys_;
    std::string out;  // standard output of the construction

    void Build(const std::string& settings) {
        FILE* fp = std::fopen(path.c_str(), "wb");
        std::fputs(settings.c_str(), fp);
        std::fclose(fp);
        ::testing::internal::CaptureStdout();
        sys_ = std::make_unique<Sys>(path.c_str());
        out = ::testing::internal::GetCapturedStdout();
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
    std::fflush(stdout);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        close(fds[0]);
        Sys s(nullptr);
        _exit(99);
    }
    close(fds[1]);
    std::string out;
    char buf[256];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(out, "error env file not found XXX\n");
}

}  // namespace
