// Textures from parameters and from BMP pictures, read back from OpenGL.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "bmp_file.h"
#include "gl_test.h"
#include "texture.h"

namespace {

using TextureTest = gltest::WindowTest;

// Reads level 0 of t back as RGBA bytes, four per texel, row 0 first; it binds the handle and then
// binds 0, so any binding the caller had is not restored.
std::vector<unsigned char> TexelsOf(const Texture& t) {
    std::vector<unsigned char> px(size_t(t.m_width) * size_t(t.m_height) * 4);
    glBindTexture(GL_TEXTURE_2D, t.m_hdl);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return px;
}

TEST_F(TextureTest, PictureBecomesAnUprightRgbaTexture) {
    bmptest::BmpFile f;
    f.width = 2;
    f.height = 2;
    // Stored bottom row first: blue, green; then the top row: red, white.
    f.rows = {255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0};
    // The process id in the name keeps parallel runs from writing the same file; the file is
    // removed right after the load, and the checks that follow read the texture from OpenGL.
    std::string path = "/tmp/qelt-texture-" + std::to_string(getpid()) + ".bmp";
    bmptest::WriteFile(path, f.Build());
    Texture t(path.c_str());
    std::remove(path.c_str());
    EXPECT_EQ(t.m_target, GL_TEXTURE_2D);
    EXPECT_EQ(t.m_format, GL_RGBA);
    EXPECT_EQ(t.m_width, 2);
    EXPECT_EQ(t.m_height, 2);
    // Pictures load with nearest filtering and repeat wrapping on both axes.
    EXPECT_EQ(t.m_min, GL_NEAREST);
    EXPECT_EQ(t.m_mag, GL_NEAREST);
    EXPECT_EQ(t.m_wraps, GL_REPEAT);
    EXPECT_EQ(t.m_wrapt, GL_REPEAT);
    std::vector<unsigned char> px = TexelsOf(t);
    // Texture row 0 (the bottom of texture space) is the file's first row.
    EXPECT_EQ(std::vector<unsigned char>(px.begin(), px.begin() + 8),
              (std::vector<unsigned char>{0, 0, 255, 255, 0, 255, 0, 255}));
    // Bytes 8 to 15 are texture row 1, the file's top row: red, then white, each with alpha 255.
    EXPECT_EQ(std::vector<unsigned char>(px.begin() + 8, px.end()),
              (std::vector<unsigned char>{255, 0, 0, 255, 255, 255, 255, 255}));
}

TEST_F(TextureTest, MissingPictureGivesAnEmptyTexture) {
    ::testing::internal::CaptureStdout();
    // A missing file prints a "File error" line naming the path; the texture still gets a handle,
    // with a 0 x 0 size and no OpenGL error.
    Texture t("/tmp/qelt-no-such-picture.bmp");
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("File error [/tmp/qelt-no-such-picture.bmp]"), std::string::npos);
    EXPECT_EQ(t.m_width, 0);
    EXPECT_EQ(t.m_height, 0);
    EXPECT_NE(t.m_hdl, 0u);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(TextureTest, ParametersAreKeptAndStorageMade) {
    Texture t(GL_TEXTURE_2D, GL_RGBA32F, 16, 8, GL_LINEAR, GL_NEAREST, GL_REPEAT, GL_CLAMP_TO_EDGE);
    EXPECT_EQ(t.m_format, GL_RGBA32F);
    EXPECT_EQ(t.m_min, GL_LINEAR);
    EXPECT_EQ(t.m_wrapt, GL_CLAMP_TO_EDGE);
    std::vector<float> src(16 * 8 * 4, 0.25f);
    // Texel 0's red of 3.5 lies above 1, so a format that clamps would fail the comparison; a
    // 32-bit float format stores it unchanged.
    src[0] = 3.5f;
    t.LoadTexture(16, 8, GL_RGBA, GL_FLOAT, src.data());
    std::vector<float> back(src.size());
    glBindTexture(GL_TEXTURE_2D, t.m_hdl);
    GLint format = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_FLOAT, back.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(format, GL_RGBA32F);
    // Exact equality holds because 0.25 and 3.5 are stored exactly in 32-bit floats.
    EXPECT_EQ(back, src);
}

}  // namespace
