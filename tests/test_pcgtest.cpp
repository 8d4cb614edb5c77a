// The pattern table's form, the patterns the game's screen relies on, the
// colours that tell its things apart, the hex conversion, and the drawing
// of patterns and label bitmaps into the canvas.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "canvas_test.h"
#include "pcgtest.h"
#include "world.h"

namespace {

const PCG_DATA* Find(int code) {
    for (const PCG_DATA& p : g_pcg_data)
        if (p.to == code) return &p;
    return nullptr;
}

// Colour of dot (x, y) of a pattern: bit 0 blue, bit 1 red, bit 2 green.
int Dot(const PCG_DATA& p, int x, int y) {
    auto bit = [&](int plane) {
        std::string two(p.data + plane * 17 + 2 * y, 2);
        return (std::stoi(two, nullptr, 16) >> (7 - x)) & 1;
    };
    return bit(0) | bit(1) << 1 | bit(2) << 2;
}

enum { BLACK, BLUE, RED, MAGENTA, GREEN, CYAN, YELLOW, WHITE };

// Dots of each colour over a set of codes.
std::map<int, int> Colours(const std::vector<int>& codes) {
    std::map<int, int> n;
    for (int code : codes) {
        const PCG_DATA* p = Find(code);
        if (!p) continue;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) ++n[Dot(*p, x, y)];
    }
    return n;
}

// The colour with the most dots, white and black aside.
int MainColour(const std::vector<int>& codes) {
    int best = BLACK, most = 0;
    for (auto [colour, count] : Colours(codes))
        if (colour != BLACK && colour != WHITE && count > most) best = colour, most = count;
    return best;
}

std::vector<int> Sprite(int set) {
    std::vector<int> codes;
    for (int f = 0; f <= FRAME_CROUCH; ++f) {
        codes.push_back(set + f);
        codes.push_back(set + CELL_SPRITE_RIGHT + f);
    }
    return codes;
}

std::vector<int> Range(int first, int last) {
    std::vector<int> codes;
    for (int c = first; c <= last; ++c) codes.push_back(c);
    return codes;
}

}  // namespace

TEST(PatternTable, HoldsEveryCodeOnceInAscendingOrder) {
    std::vector<int> want = {0x00, 0x11, 0x14, 0x15};
    for (auto [first, last] : std::vector<std::pair<int, int>>{
             {0x20, 0x2F}, {0x40, 0x4B}, {0x50, 0x58}, {0x69, 0x6C}, {0x79, 0x7C},
             {0x80, 0x8C}, {0x90, 0x9C}, {0xA0, 0xA8}, {0xB0, 0xB8}, {0xC0, 0xC1},
             {0xC3, 0xC3}, {0xCD, 0xD1}, {0xD3, 0xD3}, {0xDD, 0xDF}, {0xF9, 0xFF}})
        for (int c = first; c <= last; ++c) want.push_back(c);
    ASSERT_EQ(want.size(), (size_t)PCG_COUNT);
    for (int i = 0; i < PCG_COUNT; ++i) EXPECT_EQ(g_pcg_data[i].to, want[i]) << "entry " << i;
}

TEST(PatternTable, EveryTextIsThreePlanesOfSixteenHexDigits) {
    for (const PCG_DATA& p : g_pcg_data) {
        SCOPED_TRACE(p.to);
        ASSERT_EQ(std::strlen(p.data), 50u);
        for (int i = 0; i < 50; ++i) {
            if (i == 16 || i == 33) EXPECT_EQ(p.data[i], ' ') << i;
            else EXPECT_TRUE(std::isxdigit((unsigned char)p.data[i])) << i;
        }
    }
}

TEST(PatternTable, KeepsTheGivenPatterns) {
    struct { int code; const char* data; } rows[] = {
        {0x00, "0000000000000000 0000000000000000 0000000000000000"},
        {0x20, "0000000000000000 0000000000000000 0000000000000000"},
        {0x11, "0018181800181818 0018181800181818 0018181800181818"},
        {0x2F, "0000000000000000 ffffffffffffffff 0000000000000000"},
        {0x41, "0003030000000703 0003031f1f1f0000 0003031f1f1f0403"},
        {0xDF, "00a800a800a800a8 00a800a800a800a8 5400540054005400"},
        {0xFF, "0000000000000000 aa55aa55aa55aa55 0000000000000000"},
    };
    for (auto& row : rows) {
        const PCG_DATA* p = Find(row.code);
        ASSERT_NE(p, nullptr) << row.code;
        EXPECT_STREQ(p->data, row.data) << row.code;
    }
}

TEST(PatternTable, EveryCodeTheGameWritesShowsSomething) {
    std::vector<int> codes = {CELL_TRAIL, CELL_SHOTS_MET, CELL_PILOT_L, CELL_PILOT_R,
                              CELL_CARRIER_TL, CELL_CARRIER_TR, CELL_BASE_TOP,
                              CELL_BASE_MIDDLE, CELL_BASE_BOTTOM, CELL_BARRIER};
    for (int set : {CELL_SET_PLAYER, CELL_SET_LIGHT, CELL_SET_HEAVY})
        for (int code : Sprite(set)) codes.push_back(code);
    for (int kind : {SHOT_UP_LEFT, SHOT_LEFT, SHOT_DOWN_LEFT}) codes.push_back(CELL_HEAD_PLAYER + kind);
    for (int kind : {SHOT_UP_LEFT, SHOT_LEFT, SHOT_DOWN_LEFT, SHOT_DOWN, SHOT_UP_RIGHT,
                     SHOT_RIGHT, SHOT_DOWN_RIGHT, SHOT_UP})
        codes.push_back(CELL_HEAD_ENEMY + kind);
    for (int c = 0x21; c <= 0x2F; ++c) codes.push_back(c);
    for (int c = 0; c < 4; ++c) codes.push_back(CELL_CARRIER_B0 + c);
    for (int left : {CELL_LIGHT_TURRET, CELL_HEAVY_TURRET, CELL_MOBILE_TURRET, CELL_BONUS}) {
        codes.push_back(left);
        codes.push_back(left + CELL_STRUCTURE_RIGHT);
    }
    for (int c = CELL_WALL_FIRST; c <= CELL_WALL_LAST; ++c) codes.push_back(c);
    for (int code : codes) {
        const PCG_DATA* p = Find(code);
        ASSERT_NE(p, nullptr) << std::hex << code;
        EXPECT_GT(64 - Colours({code})[BLACK], 0) << std::hex << code << " is blank";
    }
}

// The player, the two enemies, the carrier and the rock each keep a colour
// of their own, so that a glance at a frame tells them apart.
TEST(PatternTable, EachKindOfThingHasItsOwnMainColour) {
    EXPECT_EQ(MainColour(Sprite(CELL_SET_PLAYER)), CYAN);
    EXPECT_EQ(MainColour(Sprite(CELL_SET_LIGHT)), GREEN);
    EXPECT_EQ(MainColour(Sprite(CELL_SET_HEAVY)), MAGENTA);
    EXPECT_EQ(MainColour({0x69, 0x6C, 0x79, 0x7A, 0x7B, 0x7C}), BLUE);
    EXPECT_EQ(MainColour(Range(0xFB, 0xFF)), RED);
    // No enemy dot is the player's yellow or cyan, and the player has no green.
    for (int set : {CELL_SET_LIGHT, CELL_SET_HEAVY}) {
        auto n = Colours(Sprite(set));
        EXPECT_EQ(n[YELLOW] + n[CYAN], 0) << std::hex << set;
    }
    EXPECT_EQ(Colours(Sprite(CELL_SET_PLAYER))[GREEN], 0);
}

TEST(PatternHex, ConvertsDigitsOfEitherCaseAndCountsOthersAsZero) {
    struct { const char* text; int value; } rows[] = {
        {"ff", 255}, {"FF", 255}, {"0x", 0}, {"", 0}, {"7", 7}, {"1f", 31},
        {"a0", 160}, {"100", 256}, {"g1", 1}, {"x9", 9},
    };
    for (auto& row : rows) EXPECT_EQ(pcgtest::hex2i(row.text), row.value) << '"' << row.text << '"';
}

using canvas_test::At;
using canvas_test::MARK;
using canvas_test::Rgb;

// Each dot gets the weight of its bit in the channels whose plane has it set.
TEST(PatternDraw, WritesEveryDotOfACellWithItsBitWeights) {
    canvas_test::Mark();
    pcgtest_DrawChar(1, 2, 0x41);
    struct { int x, y; canvas_test::Px px; } dots[] = {
        {8, 16, Rgb(0, 0, 0)},      // row 0 is clear
        {13, 17, Rgb(0, 0, 0)},
        {14, 17, Rgb(2, 2, 2)},     // row 1: 03 in all planes, white
        {15, 17, Rgb(1, 1, 1)},
        {10, 19, Rgb(0, 0, 0)},
        {11, 19, Rgb(16, 16, 0)},   // row 3: red and green 1f, yellow
        {15, 21, Rgb(1, 1, 0)},
        {13, 22, Rgb(0, 4, 4)},     // row 6: blue 07, green 04
        {14, 22, Rgb(0, 0, 2)},
        {15, 22, Rgb(0, 0, 1)},
        {14, 23, Rgb(0, 2, 2)},     // row 7: blue and green 03, cyan
    };
    for (auto& d : dots) EXPECT_EQ(At(d.x, d.y), d.px) << d.x << ", " << d.y;
    for (int y = 16; y < 24; ++y)
        for (int x = 8; x < 16; ++x) EXPECT_EQ(At(x, y).a, 1) << x << ", " << y;
    // Nothing around the cell.
    for (auto [x, y] : {std::pair{7, 16}, {16, 16}, {8, 15}, {8, 24}}) EXPECT_EQ(At(x, y), MARK) << x << ", " << y;
}

TEST(PatternDraw, BlankCodesDrawBlackAndCodesWithoutAPatternNothing) {
    canvas_test::Mark();
    pcgtest_DrawChar(0, 0, 0x00);
    pcgtest_DrawChar(1, 0, 0x20);
    pcgtest_DrawChar(2, 0, 0x30);
    pcgtest_DrawChar(3, 0, 0xE0);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) EXPECT_EQ(At(x, y), Rgb(0, 0, 0)) << x << ", " << y;
        for (int x = 16; x < 32; ++x) EXPECT_EQ(At(x, y), MARK) << x << ", " << y;
    }
}

TEST(PatternDraw, CellsOutsideTheCanvasAreDroppedDotByDot) {
    canvas_test::Mark();
    int w = sys.m_pBitmap->m_width / 8, h = sys.m_pBitmap->m_height / 8;
    pcgtest_DrawChar(w - 1, h - 1, 0x2F);
    pcgtest_DrawChar(w, 0, 0x2F);
    pcgtest_DrawChar(-1, 0, 0x2F);
    pcgtest_DrawChar(0, h, 0x2F);
    EXPECT_EQ(At(w * 8 - 1, h * 8 - 1), Rgb(1, 0, 0));
    EXPECT_EQ(At(w * 8 - 8, h * 8 - 8), Rgb(128, 0, 0));
    EXPECT_EQ(At(0, 0), MARK);
    EXPECT_EQ(At(w * 8 - 9, 0), MARK);
}

// The test picture puts code c at cell (c & 15, c >> 4), or transposed.
TEST(PatternDraw, TestPictureLaysTheTableOutByCode) {
    canvas_test::Mark();
    pcgtest_Draw(0);
    EXPECT_EQ(At(1 * 8 + 6, 4 * 8 + 1), Rgb(2, 2, 2));   // 0x41, row 1
    EXPECT_EQ(At(15 * 8 + 1, 15 * 8 + 1), Rgb(64, 0, 0));  // 0xFF, row 1: .r.r.r.r
    EXPECT_EQ(At(0, 3 * 8), MARK);                        // 0x30 has no pattern
    canvas_test::Mark();
    pcgtest_Draw(1);
    EXPECT_EQ(At(4 * 8 + 6, 1 * 8 + 1), Rgb(2, 2, 2));
    EXPECT_EQ(At(3 * 8, 0), MARK);
}

// While the left button is down, the dot under the pointer turns red; the
// pointer's y grows upwards.
TEST(PatternDraw, TestPictureMarksThePointer) {
    canvas_test::Mark();
    sys.mouse.x = 0.5f;
    sys.mouse.y = -0.5f;
    sys.mouse.now.l = false;
    pcgtest_Draw(0);
    int x = sys.win.m_buf_w * 3 / 4, y = sys.win.m_buf_h * 3 / 4;
    EXPECT_EQ(At(x, y), MARK);
    sys.mouse.now.l = true;
    pcgtest_Draw(0);
    sys.mouse.now.l = false;
    EXPECT_EQ(At(x, y), Rgb(1, 0, 0));
}

TEST(LabelDraw, DrawsSetDotsCellByCellAndLeavesClearOnes) {
    canvas_test::Mark();
    int tbl[45];
    for (int& v : tbl) v = 0xFF;
    tbl[0] = 0x81;   // cell 0, row 0: its leftmost and rightmost dots
    tbl[9] = 0x40;   // cell 1, row 1: its second dot
    DrawPatternOnBitmap(100, 50, tbl, 45);
    EXPECT_EQ(At(100, 50), Rgb(128, 128, 128));
    EXPECT_EQ(At(107, 50), Rgb(128, 128, 128));
    for (int x = 101; x < 107; ++x) EXPECT_EQ(At(x, 50), MARK) << x;
    EXPECT_EQ(At(108, 51), MARK);
    EXPECT_EQ(At(109, 51), Rgb(128, 128, 128));
    // 45 bytes: five whole cells and rows 0-4 of a sixth.
    for (int x = 140; x < 148; ++x) {
        for (int y = 50; y < 55; ++y) EXPECT_EQ(At(x, y), Rgb(128, 128, 128)) << x << ", " << y;
        for (int y = 55; y < 58; ++y) EXPECT_EQ(At(x, y), MARK) << x << ", " << y;
    }
    EXPECT_EQ(At(148, 50), MARK);
}
