// The screen decoder: the text layer, the G plane over it, the panel's
// labels, the map view, and a decoded frame shown through the pass and
// compared with its reference picture.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "canvas_test.h"
#include "pcgtest.h"
#include "screen.h"
#include "screen_fixture.h"
#include "sys.h"
#include "world.h"
#include "x1.h"

using canvas_test::At;
using canvas_test::MARK;
using canvas_test::Rgb;

namespace {

void ClearScreen() {
    std::memset(g_text, 0, sizeof g_text);
    std::memset(IO, 0, sizeof IO);
    g_flgMap = false;
}

const canvas_test::Px GREY = Rgb(128, 128, 128);

}  // namespace

TEST(ScreenDecoder, DrawsTheTextLayerCellByCell) {
    ClearScreen();
    canvas_test::Mark();
    g_text[2][1] = 0x41;
    g_text[24][39] = 0x2F;
    g_text[0][0] = 0x30;   // no pattern: keeps what was there
    g_text[25][0] = 0x2F;  // beyond the rows in use
    DrawScreenOnBitmap();
    EXPECT_EQ(At(14, 17), Rgb(2, 2, 2));
    EXPECT_EQ(At(39 * 8, 24 * 8), Rgb(128, 0, 0));
    EXPECT_EQ(At(0, 0), MARK);
    EXPECT_EQ(At(8, 0), Rgb(0, 0, 0));
    if (sys.m_pBitmap->m_height > 200) {
        EXPECT_EQ(At(0, 200), MARK);
    }
}

// Dot (8x + b, y) is bit 7 - b of IO 0xC000 + x + (y & 7) * 0x800 + (y >> 3) * 40.
TEST(ScreenDecoder, DrawsTheGPlaneOverTheText) {
    struct { int x, y; uint16_t addr; } rows[] = {
        {0, 0, 0xC000}, {39, 0, 0xC027}, {0, 1, 0xC800}, {5, 7, 0xF805},
        {0, 8, 0xC028}, {3, 9, 0xC82B}, {30, 82, 0xD1AE}, {39, 199, 0xFBE7},
    };
    for (auto& row : rows) {
        SCOPED_TRACE(row.addr);
        ClearScreen();
        for (int r = 0; r < 25; ++r)
            for (int c = 0; c < 40; ++c) g_text[r][c] = 0x2F;
        IO[row.addr] = 0x81;
        DrawScreenOnBitmap();
        EXPECT_EQ(At(row.x * 8, row.y), GREY);
        EXPECT_EQ(At(row.x * 8 + 7, row.y), GREY);
        for (int b = 1; b < 7; ++b) EXPECT_EQ(At(row.x * 8 + b, row.y), Rgb((float)(0x80 >> b), 0, 0)) << b;
    }
}

TEST(ScreenDecoder, DrawsThePanelLabelsInPlace) {
    ClearScreen();
    canvas_test::Mark();
    DrawScreenOnBitmap();
    int set = 0;
    for (const PANEL_LABEL& label : g_tblPanelLabel) {
        for (int s = 0; s < label.cnt; ++s) {
            for (int i = 0; i < 8; ++i) {
                int x = label.x + s / 8 * 8 + i, y = label.y + s % 8;
                bool on = (label.tbl[s] << i) & 0x80;
                set += on;
                EXPECT_EQ(At(x, y), on ? GREY : Rgb(0, 0, 0)) << x << ", " << y;
            }
        }
    }
    EXPECT_GT(set, 5 * 30);
    struct { int x, y, cnt; } where[] = {
        {224, 72, 40}, {224, 88, 48}, {224, 104, 45}, {224, 120, 48}, {224, 136, 37}, {288, 144, 8},
    };
    for (int i = 0; i < PANEL_LABEL_COUNT; ++i) {
        EXPECT_EQ(g_tblPanelLabel[i].x, where[i].x) << i;
        EXPECT_EQ(g_tblPanelLabel[i].y, where[i].y) << i;
        EXPECT_EQ(g_tblPanelLabel[i].cnt, where[i].cnt) << i;
    }
}

TEST(ScreenDecoder, MapViewColoursCellsByClass) {
    ClearScreen();
    canvas_test::Mark();
    g_text[0][0] = 0x2F;
    struct { int code; canvas_test::Px px; } rows[] = {
        {0x00, Rgb(0, 0, 0)},   {0x01, Rgb(0.5f, 1, 1)}, {0x11, Rgb(0.5f, 1, 1)},
        {0x40, Rgb(0.5f, 1, 1)}, {0xBF, Rgb(0.5f, 1, 1)}, {0xC0, Rgb(1, 1, 0)},
        {0xDF, Rgb(1, 1, 0)},   {0xFA, Rgb(1, 1, 0)},    {0xFB, Rgb(0.5f, 0, 0)},
        {0xFD, Rgb(0.5f, 0, 0)}, {0xFF, Rgb(0.5f, 0, 0)},
    };
    int col = 0;
    for (auto& row : rows) IO[map_Cell(col++, MAP_ROW_TOP)] = (unsigned char)row.code;
    IO[map_Cell(255, MAP_ROW_BOTTOM)] = 0x40;
    g_flgMap = true;
    DrawScreenOnBitmap();
    col = 0;
    for (auto& row : rows) EXPECT_EQ(At(32 + col++, 32), row.px) << std::hex << row.code;
    EXPECT_EQ(At(287, 159), Rgb(0.5f, 1, 1));
    EXPECT_EQ(At(100, 100), Rgb(0, 0, 0));
    // Outside columns 32-287 and rows 32-159 nothing changes, the text
    // layer and the labels are not drawn.
    for (auto [x, y] : {std::pair{31, 32}, {288, 32}, {32, 31}, {32, 160}, {0, 0}, {230, 20}})
        EXPECT_EQ(At(x, y), MARK) << x << ", " << y;
}

// The frame end under a real context: the fixture frame decoded, uploaded
// and drawn through the pass, read back and compared with its reference.
// QELT_WRITE_REFERENCE=1 writes the picture instead.
TEST(ScreenDecoder, DecodedFrameMatchesItsReferencePicture) {
    screen_fixture::Build();
    sys.m_pBitmap->Clear();
    DrawScreenOnBitmap();
    sys.m_pBitmap->UpdateTexture();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    sys.m_pFilter->DrawFilter(sys.m_pBitmap->m_pTexture);
    int w = sys.win.m_w, h = sys.win.m_h, cw = sys.m_pBitmap->m_width, ch = sys.m_pBitmap->m_height;
    std::vector<unsigned char> frame((size_t)w * h * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, frame.data());
    // One sample at the centre of each canvas pixel, top row first.
    std::string pic = "P6\n" + std::to_string(cw) + " " + std::to_string(ch) + "\n255\n";
    size_t head = pic.size();
    for (int y = 0; y < ch; ++y) {
        for (int x = 0; x < cw; ++x) {
            int wx = (int)((x + 0.5) * w / cw), wy = h - 1 - (int)((y + 0.5) * h / ch);
            const unsigned char* p = &frame[((size_t)wy * w + wx) * 3];
            pic.append((const char*)p, 3);
        }
    }
    std::string ref = std::string(QELT_SOURCE_DIR) + "/tests/data/screen_frame.ppm";
    if (const char* e = std::getenv("QELT_WRITE_REFERENCE"); e && *e == '1') {
        FILE* f = std::fopen(ref.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(pic.data(), 1, pic.size(), f);
        std::fclose(f);
        GTEST_SKIP() << "wrote " << ref;
    }
    FILE* f = std::fopen(ref.c_str(), "rb");
    ASSERT_NE(f, nullptr) << ref;
    std::string want;
    char buf[65536];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) want.append(buf, n);
    std::fclose(f);
    ASSERT_EQ(want.size(), pic.size());
    size_t differ = 0, first = 0;
    for (size_t i = head; i < pic.size(); ++i)
        if (pic[i] != want[i] && differ++ == 0) first = (i - head) / 3;
    EXPECT_EQ(differ, 0u) << "first differing pixel (" << first % cw << ", " << first / cw << ")";
}
