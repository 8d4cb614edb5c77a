// The view copy: the camera's row and column bands, the wrap round the
// map's ring, and the copy into text VRAM with its mirror in g_text.
#include <gtest/gtest.h>

#include <cstring>

#include "game_test.h"
#include "screen.h"

using game_test::Cell;
using game_test::Field;

namespace {

struct ViewTest : ::testing::Test {
    void SetUp() override {
        game_test::Reset();
        std::memset(g_text, 0, sizeof g_text);
    }
    static void Camera(int col, int row) {
        MEM[GV_CAMERA_COL] = (unsigned char)col;
        MEM[GV_CAMERA_ROW] = (unsigned char)row;
    }
    static void Player(int col, int row, int dx) {
        Field(GV_PLAYER, OBJ_COL) = (unsigned char)col;
        Field(GV_PLAYER, OBJ_ROW) = (unsigned char)row;
        Field(GV_PLAYER, OBJ_DX) = (unsigned char)dx;
    }
    static int CamCol() { return MEM[GV_CAMERA_COL]; }
    static int CamRow() { return MEM[GV_CAMERA_ROW]; }
};

TEST_F(ViewTest, ColumnBandEdges) {
    struct Case {
        int camera, player, dx, expect;
    };
    const Case cases[] = {
        // Moving left: 16 columns stay on his left.
        {0x50, 0x60, -1, 0x50},   // d = 0x10: inside
        {0x50, 0x5F, -1, 0x4F},   // d = 0x0F: one column left
        {0x50, 0x55, -2, 0x45},   // d = 5: settles at d = 0x10
        {0x50, 0x71, -1, 0x50},   // far right of the band: nothing while moving left
        // Standing or moving right: his left column at view column 33 or less.
        {0x50, 0x71, 0, 0x50},    // d = 0x21: inside
        {0x50, 0x72, 0, 0x51},    // d = 0x22: one column right
        {0x50, 0x72, 1, 0x51},
        {0x50, 0x80, 2, 0x5F},    // settles at d = 0x21
        {0x50, 0x55, 1, 0x50},    // near the left edge: nothing while moving right
        // The column ring.
        {0xFA, 0x0A, -1, 0xFA},   // d = 0x10 across the seam
        {0x05, 0x10, -1, 0x00},   // d = 0x0B: left to column 0
        {0x02, 0x08, -1, 0xF8},   // through the seam to 0xF8
        {0xF0, 0x20, 0, 0xFF},    // d = 0x30: right through the seam
        // A player left of the camera with dx >= 0 scrolls right all the
        // way round until d = 0x21.
        {0x50, 0x4F, 0, 0x2E},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "camera " << c.camera << " player " << c.player << " dx " << c.dx);
        SetUp();
        Camera(c.camera, 0x60);
        Player(c.player, 0x6A, c.dx);
        game_test::Run(RMCCB9_entry);
        EXPECT_EQ(CamCol(), c.expect);
        EXPECT_EQ(CamRow(), 0x60) << "rows inside the band do not move";
    }
}

TEST_F(ViewTest, DirectionChangeInsideTheBandScrollsNothing) {
    Camera(0x30, 0x60);
    Player(0x48, 0x6A, 1);   // d = 0x18
    game_test::Run(RMCCB9_entry);
    EXPECT_EQ(CamCol(), 0x30);
    Field(GV_PLAYER, OBJ_DX) = 0xFF;
    game_test::Run(RMCCB9_entry);
    EXPECT_EQ(CamCol(), 0x30);
    Field(GV_PLAYER, OBJ_DX) = 2;
    game_test::Run(RMCCB9_entry);
    EXPECT_EQ(CamCol(), 0x30);
}

TEST_F(ViewTest, RowBandEdgesAndClamp) {
    struct Case {
        int camera, player, expect;
    };
    const Case cases[] = {
        {0x60, 0x66, 0x60},   // 6 rows below the top: inside
        {0x60, 0x65, 0x5F},   // 5: one row up
        {0x60, 0x72, 0x60},   // 0x12: inside
        {0x60, 0x73, 0x61},   // 0x13: one row down
        {0x60, 0x60, 0x5A},   // settles at 6
        {0x40, 0x90, 0x7E},   // settles at 0x12
        // The player's row counts as 0x46 below it and 0xB9 above it.
        {0x40, 0x41, 0x40},
        {0x44, 0x45, 0x40},
        {0xA7, 0xBE, 0xA7},
        {0x90, 0xBF, 0xA7},
        {0xA7, 0xB9, 0xA7},
        {0xA7, 0xBA, 0xA7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "camera " << c.camera << " player " << c.player);
        SetUp();
        Camera(0x30, c.camera);
        Player(0x48, c.player, 0);
        game_test::Run(RMCCB9_entry);
        EXPECT_EQ(CamRow(), c.expect);
        EXPECT_EQ(CamCol(), 0x30);
    }
}

TEST_F(ViewTest, PlayerAboveTheCameraLeavesItAlone) {
    Camera(0x30, 0x80);
    Player(0x90, 0x7F, 0);   // column far outside the band too
    game_test::Run(RMCCB9_entry);
    EXPECT_EQ(CamRow(), 0x80);
    EXPECT_EQ(CamCol(), 0x30);
    // Once he is below it, both follow.
    Field(GV_PLAYER, OBJ_ROW) = 0x80;
    game_test::Run(RMCCB9_entry);
    EXPECT_EQ(CamRow(), 0x7A);
    EXPECT_EQ(CamCol(), 0x6F);
}

TEST_F(ViewTest, FarOffStartSettlesInOneCall) {
    Camera(0x00, 0x40);
    Player(0x80, 0xA0, 0);
    game_test::Run(RMCCB9_entry);
    EXPECT_EQ(CamCol(), 0x80 - 0x21);
    EXPECT_EQ(CamRow(), 0xA0 - 0x12);
    // The copy shows the view from the settled camera.
    Cell(0x80, 0xA0) = 0x41;
    game_test::Run(RMCCB9_entry);
    EXPECT_EQ(IO[IO_TEXT_VRAM + 40 * 0x12 + 0x21], 0x41);
    EXPECT_EQ(g_text[0x12][0x21], 0x41);
}

TEST_F(ViewTest, CopiesTheViewIntoTextVramAndTheMirror) {
    // Every map cell holds a code of its own position.
    for (int row = MAP_ROW_TOP; row <= MAP_ROW_BOTTOM; ++row)
        for (int col = 0; col < MAP_COLS; ++col) Cell(col, row) = (unsigned char)(col * 7 + row);
    std::memset(&IO[IO_TEXT_VRAM + 1000], 0x5A, 24);   // past the view
    Camera(0x20, 0x50);
    Player(0x30, 0x58, 0);
    D = 0x12; E = 0x34; H = 0x56; L = 0x78;
    _D = 0x9A; _E = 0xBC; _H = 0xDE; _L = 0xF0;
    game_test::Run(RMCCB9_entry);
    for (int t = 0; t < 25; ++t)
        for (int u = 0; u < 40; ++u) {
            unsigned char want = (unsigned char)((0x20 + u) * 7 + 0x50 + t);
            ASSERT_EQ(IO[IO_TEXT_VRAM + 40 * t + u], want) << "text " << u << "," << t;
            ASSERT_EQ(g_text[t][u], want) << "g_text " << u << "," << t;
        }
    EXPECT_EQ(IO[IO_TEXT_VRAM + 1000], 0x5A) << "nothing past the 1000 cells";
    EXPECT_EQ(g_text[25][0], 0) << "the mirror stops with the copy";
    EXPECT_EQ(g_text[0][40], 0);
    // Exit registers.
    EXPECT_EQ(IX, 0xB600);
    EXPECT_EQ(B, 0x50 + 25);
    EXPECT_EQ(C, 0x20 + 40);
    EXPECT_EQ(D, 0);
    EXPECT_EQ(E, 0);
    EXPECT_EQ(_B << 8 | _C, 0x33E8);
    EXPECT_EQ(_D, 0x12) << "the shadow DE and HL are the caller's DE and HL";
    EXPECT_EQ(_E, 0x34);
    EXPECT_EQ(_H, 0x56);
    EXPECT_EQ(_L, 0x78);
    EXPECT_EQ(H, 0xDE) << "and HL the caller's shadow HL";
    EXPECT_EQ(L, 0xF0);
}

TEST_F(ViewTest, MirrorRestartsAtEveryCall) {
    Camera(0x20, 0x50);
    Player(0x30, 0x58, 0);
    game_test::Run(RMCCB9_entry);
    Cell(0x20, 0x50) = 0x69;
    Cell(0x20 + 39, 0x50 + 24) = 0x7C;
    game_test::Run(RMCCB9_entry);
    EXPECT_EQ(g_text[0][0], 0x69);
    EXPECT_EQ(g_text[24][39], 0x7C);
    EXPECT_EQ(g_text[25][0], 0);
    for (int t = 0; t < 25; ++t)
        ASSERT_EQ(0, std::memcmp(g_text[t], &IO[IO_TEXT_VRAM + 40 * t], 40)) << "row " << t;
}

TEST_F(ViewTest, ViewWrapsRoundTheRing) {
    for (int row = 0x60; row < 0x60 + 25; ++row) {
        for (int col = 0; col < 0x18; ++col) Cell(col, row) = (unsigned char)(0x80 + col);
        for (int col = 0xF0; col < 0x100; ++col) Cell(col, row) = 0x11;
        Cell(0x18, row) = 0xFF;   // one past the view
    }
    Camera(0xF0, 0x60);
    Player(0x04, 0x6A, 0);   // d = 0x14: the camera stays
    game_test::Run(RMCCB9_entry);
    ASSERT_EQ(CamCol(), 0xF0);
    for (int t = 0; t < 25; ++t) {
        for (int u = 0; u < 16; ++u) EXPECT_EQ(g_text[t][u], 0x11) << u << "," << t;
        for (int u = 16; u < 40; ++u) EXPECT_EQ(g_text[t][u], 0x80 + u - 16) << u << "," << t;
        EXPECT_EQ(IO[IO_TEXT_VRAM + 40 * t + 16], 0x80) << "the same row, column 0x00";
    }
}

}  // namespace
