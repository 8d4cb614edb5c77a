// The post-process pass with our shader, and text printed into the frame
// before it: the frame read back as it will be shown.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "bitmap.h"
#include "bmp.h"
#include "bmp_file.h"
#include "filter.h"
#include "font.h"
#include "gl_test.h"
#include "texture.h"

namespace {

using Rgba = std::array<unsigned char, 4>;

struct FilterTest : gltest::WindowTest {
    void SetUp() override {
        gltest::WindowTest::SetUp();
        glViewport(0, 0, w, h);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    static bool Red(Rgba p) { return p[0] == 255 && p[1] == 0 && p[2] == 0; }
    static bool Black(Rgba p) { return p[0] == 0 && p[1] == 0 && p[2] == 0; }
};

TEST_F(FilterTest, ShaderFileLoads) {
    ::testing::internal::CaptureStderr();
    Filter f("filter.shader");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_NE(f.m_hdlProgram, 0u);
    EXPECT_GE(f.m_hdl_Position, 0);
    EXPECT_GE(f.m_hdl_Uv, 0);
    EXPECT_GE(f.m_hdl_Tex0, 0);
    EXPECT_EQ(f.m_cntIndex, 6);
}

TEST_F(FilterTest, PictureStandsUpright) {
    bmptest::BmpFile file;
    file.width = 1;
    file.height = 2;
    file.rows = {255, 0, 0, 0, 0, 0, 255, 0};  // bottom row blue, top row red
    std::string path = "/tmp/qelt-filter-" + std::to_string(getpid()) + ".bmp";
    bmptest::WriteFile(path, file.Build());
    Texture t(path.c_str());
    std::remove(path.c_str());
    Filter f("filter.shader");
    f.DrawFilter(&t);
    EXPECT_TRUE(Red(ReadPixel(w / 2, 0)));
    EXPECT_TRUE(Red(ReadPixel(0, h / 2 - 1)));
    Rgba bottom = ReadPixel(w - 1, h - 1);
    EXPECT_EQ(bottom[2], 255);
    EXPECT_EQ(bottom[0], 0);
    GLint program = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_EQ(program, 0) << "the pass resets its state";
}

TEST_F(FilterTest, TextShowsThroughBlackCanvasPixelsOnly) {
    Filter filter("filter.shader");
    Font font("font.bmp", "font.shader", w, h);
    Bitmap canvas(w, h, GL_RGBA32F, false);

    // The frame: text at cells (1, 1) and (1, 5), and at (30, 1).
    for (int x : {1, 2}) font.Printc(x, 1, x == 1 ? 'A' : 'g');
    font.Printc(1, 5, 'A');
    font.Printc(30, 1, 'A');
    // The canvas: transparent black on the left, opaque black under cell
    // row 5, red beyond x 160 (2.5 clamps to full), half grey at the bottom.
    canvas.Clear();
    for (int y = 40; y < 48; y++)
        for (int x = 0; x < 160; x++) canvas.PutColor(x, y, 0, 0, 0);
    for (int y = 0; y < 100; y++)
        for (int x = 160; x < w; x++) canvas.PutColor(x, y, 2.5f, 0, -1);
    for (int x = 0; x < w; x++) canvas.PutColor(x, h - 1, 0.5f, 0.5f, 0.5f);
    canvas.UpdateTexture();
    filter.DrawFilter(canvas.m_pTexture);

    // The glyph of A from the font picture: grid column 1, row 4.
    Bmp glyphs("font.bmp");
    ASSERT_EQ(glyphs.m_width, 128);
    auto ink = [&](int gx, int gy) {  // gy from the top of the picture
        const unsigned char* p = static_cast<const unsigned char*>(glyphs.m_pBuf);
        return p[4 * ((127 - gy) * 128 + gx)] > 128;
    };
    int inked = 0;
    for (int cellY : {1, 5}) {
        for (int y = 0; y < 8; y++) {
            for (int x = 0; x < 8; x++) {
                bool want = ink(1 * 8 + x, 4 * 8 + y);
                Rgba got = ReadPixel(8 + x, cellY * 8 + y);
                EXPECT_EQ(got[0] == 255 && got[1] == 255 && got[2] == 255, want) << cellY << " " << x << "," << y;
                EXPECT_TRUE(want || Black(got)) << cellY << " " << x << "," << y;
                inked += want;
            }
        }
    }
    EXPECT_GT(inked, 20);
    // The canvas covers the text where it is not black.
    for (int y = 8; y < 16; y++)
        for (int x = 240; x < 248; x++) EXPECT_TRUE(Red(ReadPixel(x, y))) << x << "," << y;
    Rgba grey = ReadPixel(10, h - 1);
    EXPECT_NEAR(grey[0], 128, 1);
    EXPECT_TRUE(Black(ReadPixel(100, 150))) << "transparent black leaves the frame";
}

}  // namespace
