// The bitmap font: the uniform values each character gets, its colour, and
// the cell size fixed by the first font.
#include <gtest/gtest.h>

#include <array>

#include "font.h"
#include "gl_test.h"

namespace {

struct FontTest : gltest::WindowTest {
    std::array<float, 4> Uniform(const Font& f, int loc) {
        std::array<float, 4> v{};
        glGetUniformfv(f.m_hdlProgram, loc, v.data());
        return v;
    }
    static std::array<float, 12> Corners(GLuint buf) {
        std::array<float, 12> v{};
        glBindBuffer(GL_ARRAY_BUFFER, buf);
        glGetBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(float) * 12, v.data());
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        return v;
    }
};

TEST_F(FontTest, CellsAndCodesGiveTheirOffsets) {
    Font font("font.bmp", "font.shader", 320, 200);
    ASSERT_NE(font.m_hdlProgram, 0u);
    ASSERT_GE(font.m_hdl_Ofs, 0);
    ASSERT_GE(font.m_hdl_Pos, 0);
    // The expected values fit a pattern worth keeping in mind when changing the font. The texture
    // offset is ((c & 15) / 16, 1 - ((c >> 4) + 1) / 16) with c a signed char, so 'A' (0x41) gives
    // (1/16, 1 - 5/16) = (0.0625, 0.6875). The position is (1 - 0.05·x, -0.92 + 0.08·y) on a 320
    // by 200 screen, so cell (39, 24) gives (-0.95, 1).
    struct Case { int x, y; char c; float ofsX, ofsY, posX, posY; };
    // 0xC1 is -63 as a signed char: its low four bits still give column 1, but -63 >> 4 is -4, so
    // ofsY is 1 - (-3)/16 = 1.1875; 0xFF is -1, giving column 15 and ofsY 1.
    const Case cases[] = {
        {0, 0, 'A', 0.0625f, 0.6875f, 1, -0.92f},         // the top-left cell
        {39, 24, 'A', 0.0625f, 0.6875f, -0.95f, 1},       // the bottom-right cell
        {0, 0, char(0xC1), 0.0625f, 1.1875f, 1, -0.92f},  // row -4: samples like row 12
        {0, 0, char(0xFF), 0.9375f, 1.0f, 1, -0.92f},
        {5, 3, '\0', 0, 0.9375f, 0.75f, -0.68f},
        {5, 3, '~', 0.875f, 0.5f, 0.75f, -0.68f},
    };
    // Printc leaves its uniforms set in the program, so reading them back after the draw shows
    // what that character was given.
    for (const Case& c : cases) {
        font.Printc(c.x, c.y, c.c);
        std::array<float, 4> ofs = Uniform(font, font.m_hdl_Ofs), pos = Uniform(font, font.m_hdl_Pos);
        EXPECT_FLOAT_EQ(ofs[0], c.ofsX) << int(c.c);
        EXPECT_FLOAT_EQ(ofs[1], c.ofsY) << int(c.c);
        EXPECT_NEAR(pos[0], c.posX, 1e-6) << c.x;
        EXPECT_NEAR(pos[1], c.posY, 1e-6) << c.y;
    }
    // Printc must unbind its program afterwards, or a later pass drawing without its own program
    // would inherit the font's.
    GLint program = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_EQ(program, 0) << "each character resets its state";
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// The colour uniform starts as opaque white; Color sets red, green and blue only, and alpha stays
// 1.
TEST_F(FontTest, ColourStartsWhite) {
    Font font("font.bmp", "font.shader", 320, 200);
    font.Printc(0, 0, 'A');
    EXPECT_EQ(Uniform(font, font.m_hdl_Col), (std::array<float, 4>{1, 1, 1, 1}));
    font.Color(1, 0, 0);
    font.Printc(0, 0, 'A');
    EXPECT_EQ(Uniform(font, font.m_hdl_Col), (std::array<float, 4>{1, 0, 0, 1}));
    // The character lands in its cell, in that colour.
    bool red = false;
    // Cell (0, 0) covers pixels 0 to 7 on both axes; at least one of them must carry the red ink.
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++) {
            auto p = ReadPixel(x, y);
            red = red || (p[0] == 255 && p[1] == 0 && p[2] == 0);
        }
    EXPECT_TRUE(red);
    // Pixel 8 is the first one of the next cell, which nothing was drawn into.
    EXPECT_EQ(ReadPixel(8, 0)[0], 0) << "nothing beyond the cell";
}

// The second font, made for 640 by 400, gets the same corner data as the first, yet it still
// records its own screen width.
TEST_F(FontTest, TheFirstFontFixesTheCellSize) {
    Font first("font.bmp", "font.shader", 320, 200);
    Font second("font.bmp", "font.shader", 640, 400);
    std::array<float, 12> a = Corners(first.m_hdlVertex_Position), b = Corners(second.m_hdlVertex_Position);
    EXPECT_EQ(a, b);
    // 0.05 is one 8-pixel cell across 320 pixels in the -1 to 1 range (2 · 8 / 320); 0.08 is 2 · 8
    // / 200.
    EXPECT_FLOAT_EQ(b[3], 0.05f);  // sx of 320
    EXPECT_FLOAT_EQ(b[7], 0.08f);  // sy of 200
    EXPECT_EQ(second.m_ScrnW, 640);
}

TEST_F(FontTest, MissingFilesLeaveAFontThatDrawsNothingHarmful) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    // The loader's messages are captured only to keep them out of the test output, then thrown
    // away.
    Font font("no-such-font.bmp", "no-such-font.shader", 320, 200);
    ::testing::internal::GetCapturedStdout();
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(font.m_hdlProgram, 0u);
    EXPECT_EQ(font.m_hdl_Position, -1);
    EXPECT_EQ(font.m_hdl_Uv, -1);
    // With a program of 0 and locations of -1, drawing must not raise a GL error.
    font.Printc(3, 3, 'A');
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "no call with a location of -1";
}

}  // namespace
