// The canvas: where pixels lie in memory, bounds, clearing, and the values
// its texture holds after an upload.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "bitmap.h"
#include "gl_test.h"
#include "sanitizer_options.h"
#include "support.h"
#include "texture.h"

// Memory that cannot be had comes back as null under AddressSanitizer too,
// as it does from the C library; the build's own settings hold beside it.
extern "C" const char* __asan_default_options() { return QELT_ASAN_OPTIONS ":allocator_may_return_null=1"; }

namespace {

using BitmapTest = gltest::WindowTest;

std::vector<float> Pixel(const Bitmap& b, size_t index) {
    return std::vector<float>(b.m_pBuf + 4 * index, b.m_pBuf + 4 * index + 4);
}

TEST_F(BitmapTest, RowZeroIsTheLastMemoryRow) {
    Bitmap b(16, 8, GL_RGBA32F, false);
    b.PutColor(0, 0, 1, 1, 1);
    EXPECT_EQ(Pixel(b, 112), (std::vector<float>{1, 1, 1, 1}));
    b.PutColor(15, 7, 0.5f, 0, 0);
    EXPECT_EQ(Pixel(b, 15), (std::vector<float>{0.5f, 0, 0, 1}));
    b.PutColor(3, 2, 0, 0.25f, 0);
    EXPECT_EQ(Pixel(b, (8 - 1 - 2) * 16 + 3), (std::vector<float>{0, 0.25f, 0, 1}));
}

TEST_F(BitmapTest, PointsOutsideChangeNothing) {
    Bitmap b(16, 8, GL_RGBA32F, false);
    std::vector<float> before(b.m_pBuf, b.m_pBuf + 16 * 8 * 4);
    for (auto [x, y] : {std::pair{16, 0}, {-1, 0}, {0, -1}, {0, 8}, {1 << 30, 1 << 30}, {-5, 100}})
        b.PutColor(x, y, 9, 9, 9);
    EXPECT_EQ(std::vector<float>(b.m_pBuf, b.m_pBuf + 16 * 8 * 4), before);
}

TEST_F(BitmapTest, StartsOpaqueBlackAndClearsTransparent) {
    Bitmap b(16, 8, GL_RGBA32F, false);
    for (size_t i = 0; i < 16 * 8; i++) ASSERT_EQ(Pixel(b, i), (std::vector<float>{0, 0, 0, 1})) << i;
    b.Clear();
    for (size_t i = 0; i < 16 * 8; i++) ASSERT_EQ(Pixel(b, i), (std::vector<float>{0, 0, 0, 0})) << i;
    b.PutColor(2, 2, 0.1f, 0.2f, 0.3f);
    EXPECT_EQ(Pixel(b, 5 * 16 + 2), (std::vector<float>{0.1f, 0.2f, 0.3f, 1}));
}

TEST_F(BitmapTest, UploadKeepsValuesUnclamped) {
    Bitmap b(16, 8, GL_RGBA32F, false);
    b.PutColor(5, 5, 2.5f, -1, 0);
    EXPECT_EQ(Pixel(b, 2 * 16 + 5), (std::vector<float>{2.5f, -1, 0, 1}));
    b.UpdateTexture();
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0) << "left unbound";
    std::vector<float> back(16 * 8 * 4);
    glBindTexture(GL_TEXTURE_2D, b.m_pTexture->m_hdl);
    GLint mag = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &mag);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_FLOAT, back.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(mag, GL_NEAREST);
    EXPECT_EQ(back, std::vector<float>(b.m_pBuf, b.m_pBuf + 16 * 8 * 4));
    EXPECT_EQ(b.m_pTexture->m_format, GL_RGBA32F);

    Bitmap smooth(4, 4, GL_RGBA, true);
    EXPECT_EQ(smooth.m_pTexture->m_mag, GL_LINEAR);
    EXPECT_EQ(smooth.m_pTexture->m_format, GL_RGBA32F) << "whatever the type asked";
    EXPECT_EQ(smooth.m_type, GL_RGBA);
}

// The program cannot draw without its pixels: it stops with a message and
// exit code 1, like every other stop for a failure.  (INT_MAX a side does not even
// fit a size in bytes.)
TEST(BitmapStopTest, PixelsThatCannotBeHadStopWithCode1) {
    for (int side : {1 << 20, INT_MAX}) {
        support::Outcome o = support::InChild([side] { Bitmap b(side, side, GL_RGBA32F, false); });
        EXPECT_EQ(o.code, 1) << side;
        EXPECT_EQ(o.out, "") << "the message is on standard error";
    }
}

}  // namespace
