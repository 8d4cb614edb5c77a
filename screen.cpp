// The screen decoder.
#include "screen.h"

#include <cstring>

#include "pcgtest.h"
#include "sys.h"
#include "world.h"
#include "x1.h"

bool g_flgMap;  // g_text lives in text_layer.cpp

namespace {

// The panel's labels: italic capitals, their upper rows shifted right.  Each
// picture shows the bitmap's rows over all its cells; a table that ends
// with rows 0-4 of a cell leaves that cell's rows 5-7 blank.

// PELMO, 40 bytes
//   ..####..#####.#.....#....#..###.........
//   ..#...#.#.....#.....##..##.#...#........
//   .#...#.#.....#.....#.##.#.#...#.........
//   .####..####..#.....#....#.#...#.........
//   .#.....#.....#.....#....#.#...#.........
//   #.....#.....#.....#....#.#...#..........
//   #.....#####.#####.#....#..###...........
//   ........................................
constexpr int g_labelPelmo[40] = {
    0x3c, 0x22, 0x45, 0x79, 0x41, 0x82, 0x83, 0x00,
    0xfa, 0x82, 0x04, 0xe4, 0x04, 0x08, 0xef, 0x00,
    0x08, 0x0c, 0x16, 0x10, 0x10, 0x21, 0xa1, 0x00,
    0x4e, 0xd1, 0xa2, 0xa2, 0xa2, 0x44, 0x38, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
};

// MISSILE, 48 bytes
//   ..#....#.###..####..####.###.#.....#####........
//   ..##..##..#..#.....#......#..#.....#............
//   .#.##.#..#..#.....#......#..#.....#.............
//   .#....#..#...###...###...#..#.....####..........
//   .#....#..#......#.....#..#..#.....#.............
//   #....#..#......#.....#..#..#.....#..............
//   #....#.###.####..####..###.#####.#####..........
//   ................................................
constexpr int g_labelMissile[48] = {
    0x21, 0x33, 0x5a, 0x42, 0x42, 0x84, 0x85, 0x00,
    0x73, 0x24, 0x48, 0x47, 0x40, 0x81, 0xde, 0x00,
    0xcf, 0x10, 0x20, 0x1c, 0x82, 0x04, 0x79, 0x00,
    0x74, 0x24, 0x48, 0x48, 0x48, 0x90, 0xdf, 0x00,
    0x1f, 0x10, 0x20, 0x3c, 0x20, 0x40, 0x7c, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
};

// FIGHTER, 45 bytes
//   ..#####.###..####.#...#.#####.#####.####........
//   ..#......#..#.....#...#...#...#.....#...#.......
//   .#......#..#.....#...#...#...#.....#...#........
//   .####...#..#.###.#####...#...####..####.........
//   .#......#..#...#.#...#...#...#.....#.#..........
//   #......#..#...#.#...#...#...#.....#..#..........
//   #.....###..###..#...#...#...#####.#...#.........
//   ................................................
constexpr int g_labelFighter[45] = {
    0x3e, 0x20, 0x40, 0x78, 0x40, 0x81, 0x83, 0x00,
    0xe7, 0x48, 0x90, 0x97, 0x91, 0x22, 0x9c, 0x00,
    0xa2, 0x22, 0x44, 0x7c, 0x44, 0x88, 0x88, 0x00,
    0xfb, 0x22, 0x44, 0x47, 0x44, 0x88, 0x8f, 0x00,
    0xef, 0x08, 0x11, 0x9e, 0x14, 0x24, 0xa2, 0x00,
    0x00, 0x80, 0x00, 0x00, 0x00,
};

// CARRIER, 48 bytes
//   ...####..###..####..####..###.#####.####........
//   ..#.....#...#.#...#.#...#..#..#.....#...#.......
//   .#.....#...#.#...#.#...#..#..#.....#...#........
//   .#.....#####.####..####...#..####..####.........
//   .#.....#...#.#.#...#.#....#..#.....#.#..........
//   #.....#...#.#..#..#..#...#..#.....#..#..........
//   .####.#...#.#...#.#...#.###.#####.#...#.........
//   ................................................
constexpr int g_labelCarrier[48] = {
    0x1e, 0x20, 0x41, 0x41, 0x41, 0x82, 0x7a, 0x00,
    0x73, 0x8a, 0x14, 0xf7, 0x15, 0x29, 0x28, 0x00,
    0xcf, 0x28, 0x51, 0x9e, 0x14, 0x24, 0xa2, 0x00,
    0x3b, 0x92, 0x24, 0x27, 0x24, 0x48, 0xef, 0x00,
    0xef, 0x08, 0x11, 0x9e, 0x14, 0x24, 0xa2, 0x00,
    0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
};

// SCORE, 37 bytes
//   ...####..####..###..####..#####.........
//   ..#.....#.....#...#.#...#.#.............
//   .#.....#.....#...#.#...#.#..............
//   ..###..#.....#...#.####..####...........
//   .....#.#.....#...#.#.#...#..............
//   ....#.#.....#...#.#..#..#...............
//   ####...####..###..#...#.#####...........
//   ........................................
constexpr int g_labelScore[37] = {
    0x1e, 0x20, 0x41, 0x39, 0x05, 0x0a, 0xf1, 0x00,
    0x79, 0x82, 0x04, 0x04, 0x04, 0x08, 0xe7, 0x00,
    0xcf, 0x28, 0x51, 0x5e, 0x54, 0xa4, 0x22, 0x00,
    0x3e, 0xa0, 0x40, 0x78, 0x40, 0x80, 0xf8, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00,
};

// The 0 after the score digits, as the digit font draws it
//   .######.
//   ##...###
//   ##..####
//   ##.##.##
//   ####..##
//   ###...##
//   .######.
//   ........
constexpr int g_labelZero[8] = {
    0x7e, 0xc7, 0xcf, 0xdb, 0xf3, 0xe3, 0x7e, 0x00,
};

// The longest label table.
constexpr int LABEL_BYTES_MAX = 48;

// Text cells of the text layer in use.
constexpr int TEXT_COLS = 40;
constexpr int TEXT_ROWS = 25;
// The G plane: 40 bytes of 8 dots a row, 200 rows.
constexpr int GPLANE_BYTES = 40;
constexpr int GPLANE_ROWS = 200;
// The map view's top-left canvas dot shows cell (0, MAP_ROW_TOP).
constexpr int MAP_VIEW_X = 32;
constexpr int MAP_VIEW_Y = MAP_ROW_TOP - 32;

// Byte x of dot row y of the G plane.
unsigned char GPlaneByte(int x, int y) {
    return IO[(uint16_t)(IO_GPLANE + x + (y & 7) * 0x800 + (y >> 3) * GPLANE_BYTES)];
}

void DrawTextLayer() {
    for (int row = 0; row < TEXT_ROWS; ++row)
        for (int col = 0; col < TEXT_COLS; ++col) pcgtest_DrawChar(col, row, g_text[row][col]);
}

// Set dots of the G plane in (128, 128, 128); clear ones keep the text.
void DrawGPlane() {
    Bitmap* bmp = sys.m_pBitmap;
    for (int y = 0; y < GPLANE_ROWS; ++y) {
        for (int x = 0; x < GPLANE_BYTES; ++x) {
            int v = GPlaneByte(x, y);
            for (int b = 0; b < 8; ++b) {
                int m = (v << b) & 0x80;
                if (m != 0) bmp->PutColor(x * 8 + b, y, (float)m, (float)m, (float)m);
            }
        }
    }
}

void DrawPanelLabels() {
    for (const PANEL_LABEL& label : g_tblPanelLabel) {
        int tbl[LABEL_BYTES_MAX];
        std::memcpy(tbl, label.tbl, sizeof(int) * (size_t)label.cnt);
        DrawPatternOnBitmap(label.x, label.y, tbl, label.cnt);
    }
}

// One dot per cell, coloured by the cell's class.
void DrawMap() {
    Bitmap* bmp = sys.m_pBitmap;
    for (int y = MAP_ROW_TOP; y <= MAP_ROW_BOTTOM; ++y) {
        for (int x = 0; x < MAP_COLS; ++x) {
            int c = IO[map_Cell(x, y)];
            float r = 0, g = 0, b = 0;
            if (c >= 1 && c <= 0xBF) r = 0.5f, g = 1, b = 1;  // effects, figures, shots, carrier
            else if (c > 0xFA) r = 0.5f;                       // rock and crater rims
            else if (c != 0) r = 1, g = 1;                     // structures and mines
            bmp->PutColor(x + MAP_VIEW_X, y - MAP_VIEW_Y, r, g, b);
        }
    }
}

}  // namespace

const PANEL_LABEL g_tblPanelLabel[PANEL_LABEL_COUNT] = {
    {g_labelPelmo, 40, 224, 72},
    {g_labelMissile, 48, 224, 88},
    {g_labelFighter, 45, 224, 104},
    {g_labelCarrier, 48, 224, 120},
    {g_labelScore, 37, 224, 136},
    {g_labelZero, 8, 288, 144},
};

void DrawScreenOnBitmap() {
    if (!g_flgMap) {
        DrawTextLayer();
        DrawGPlane();
        DrawPanelLabels();
    }
    if (g_flgMap) DrawMap();
}
