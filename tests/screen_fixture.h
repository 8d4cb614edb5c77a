// One frame of the game as the screen decoder finds it: a view of a cave
// in the text layer with every kind of thing in it, and the status panel's
// values in the G plane.  Used by the screen tests and the frame-end
// benchmark.
#pragma once

#include <cstring>

#include "screen.h"
#include "world.h"
#include "x1.h"

namespace screen_fixture {

// The digit glyphs the panel is drawn with, 0 to 9.
constexpr unsigned char DIGITS[10][8] = {
    {0x7e, 0xc7, 0xcf, 0xdb, 0xf3, 0xe3, 0x7e, 0x00}, {0x18, 0x38, 0x78, 0x18, 0x18, 0x18, 0x7e, 0x00},
    {0x7e, 0xc3, 0x06, 0x1c, 0x70, 0xc0, 0xff, 0x00}, {0x7e, 0xc3, 0x03, 0x3e, 0x03, 0xc3, 0x7e, 0x00},
    {0x0e, 0x1e, 0x36, 0x66, 0xff, 0x06, 0x06, 0x00}, {0xff, 0xc0, 0xfe, 0x03, 0x03, 0xc3, 0x7e, 0x00},
    {0x3e, 0x60, 0xc0, 0xfe, 0xc3, 0xc3, 0x7e, 0x00}, {0xff, 0xc3, 0x06, 0x0c, 0x18, 0x18, 0x18, 0x00},
    {0x7e, 0xc3, 0xc3, 0x7e, 0xc3, 0xc3, 0x7e, 0x00}, {0x7e, 0xc3, 0xc3, 0x7f, 0x03, 0x06, 0x7c, 0x00},
};

// G-plane byte of byte column x and dot row y.
inline unsigned char& GPlane(int x, int y) {
    return IO[(uint16_t)(IO_GPLANE + x + (y & 7) * 0x800 + (y >> 3) * 40)];
}

inline void Cells(int col, int row, std::initializer_list<int> codes) {
    for (int code : codes) g_text[row][col++] = (unsigned char)code;
}

// A sprite of set base `set` at text cell (col, row): top pose, bottom frame.
inline void Sprite(int col, int row, int set, int pose, int frame) {
    if (frame != FRAME_CROUCH) Cells(col, row, {set + pose, set + CELL_SPRITE_RIGHT + pose});
    Cells(col, row + 1, {set + frame, set + CELL_SPRITE_RIGHT + frame});
}

// A gauge line of v units, two dots each, from dot column 240 in row y.
inline void Gauge(int y, int v) {
    for (int x = 0; x < 8; ++x) {
        int dots = v * 2 - x * 8;
        dots = dots < 0 ? 0 : dots > 8 ? 8 : dots;
        GPlane(30 + x, y) = (unsigned char)(0xFF00 >> dots);
    }
}

inline void Digit(int x, int y, int v) {
    for (int r = 0; r < 8; ++r) GPlane(x, y + r) = DIGITS[v][r];
}

inline void Build() {
    std::memset(g_text, 0, sizeof g_text);
    std::memset(&IO[IO_GPLANE], 0, 0x4000);
    g_flgMap = false;

    // The cave: a ceiling with its lower rim, a floor with its upper rim,
    // rock to the left, a ledge in the middle.
    for (int col = 0; col < 40; ++col) {
        Cells(col, 0, {CELL_TERRAIN});
        Cells(col, 1, {0xFC});
        Cells(col, 21, {0xFB});
        for (int row = 22; row < 25; ++row) Cells(col, row, {CELL_TERRAIN});
    }
    for (int row = 1; row < 21; ++row) Cells(0, row, {CELL_TERRAIN, 0xFD});
    Cells(14, 13, {0xFB, 0xFB, 0xFB, 0xFB, 0xFB, 0xFB});
    Cells(14, 14, {0xFC, 0xFC, 0xFC, 0xFC, 0xFC, 0xFC});

    // The player on the floor, firing left at a light enemy whose shot
    // comes the other way; a heavy enemy in the air above them.
    Sprite(12, 19, CELL_SET_PLAYER, FRAME_LEVEL, FRAME_AIR_STILL);
    Cells(8, 19, {CELL_HEAD_PLAYER + SHOT_LEFT, 0x22, 0x22});
    Sprite(3, 19, CELL_SET_LIGHT, FRAME_LEVEL, FRAME_WALK_EVEN);
    Cells(5, 19, {0x22, CELL_HEAD_ENEMY + SHOT_RIGHT});
    Sprite(7, 9, CELL_SET_HEAVY, FRAME_DOWN, FRAME_AIR_SAME);
    Cells(9, 11, {0x21});
    Cells(10, 12, {CELL_HEAD_ENEMY + SHOT_DOWN_RIGHT});
    // A crouched light enemy and the carrier, waiting empty.
    Sprite(20, 19, CELL_SET_LIGHT, FRAME_LEVEL, FRAME_CROUCH);
    Cells(15, 19, {CELL_CARRIER_TL, 0, 0, CELL_CARRIER_TR});
    Cells(15, 20, {CELL_CARRIER_B0, CELL_CARRIER_B0 + 1, CELL_CARRIER_B0 + 2, CELL_CARRIER_B0 + 3});
    // A light turret on the ledge firing up; a heavy one and a mobile one
    // on the floor; a mine, a crater, a bonus block, the base, the barrier.
    Cells(16, 12, {CELL_LIGHT_TURRET, CELL_LIGHT_TURRET + CELL_STRUCTURE_RIGHT});
    Cells(16, 10, {CELL_HEAD_ENEMY + SHOT_UP});
    Cells(16, 11, {CELL_TRAIL});
    Cells(23, 20, {CELL_HEAVY_TURRET, CELL_HEAVY_TURRET + CELL_STRUCTURE_RIGHT});
    Cells(30, 20, {CELL_MOBILE_TURRET, CELL_MOBILE_TURRET + CELL_STRUCTURE_RIGHT});
    Cells(25, 20, {CELL_MINE_L, CELL_MINE_R});
    Cells(33, 20, {CELL_RIM_L, 0x2A, 0x26, CELL_RIM_R});
    Cells(20, 12, {CELL_BONUS, CELL_BONUS + CELL_STRUCTURE_RIGHT});
    Cells(38, 18, {CELL_BASE_TOP});
    Cells(38, 19, {CELL_BASE_MIDDLE});
    Cells(38, 20, {CELL_BASE_BOTTOM});
    for (int row = 2; row < 21; ++row) Cells(27, row, {CELL_BARRIER});
    // A burst of debris in the air, sparks where shots ended.
    Cells(21, 4, {0x2A, 0x2B, 0x26});
    Cells(21, 5, {0x2C, 0x2F, 0x2D});
    Cells(21, 6, {0x28, 0x2E, 0x24});
    Cells(2, 2, {0x15});
    Cells(25, 7, {CELL_SHOTS_MET});

    // The panel: thrust energy 7, 23 missiles, 3 fighters, 5 carrier hits,
    // score 001234 (shown with its fixed 0 as 0012340).
    Gauge(82, 7 * 2);
    Gauge(98, 23);
    Digit(30, 112, 3);
    Digit(30, 128, 5);
    const int score[6] = {0, 0, 1, 2, 3, 4};
    for (int i = 0; i < 6; ++i) Digit(30 + i, 144, score[i]);
}

}  // namespace screen_fixture
