// Level construction: the clear, the terrain runs, the wall shaping, the
// placements and the game set-up, and the shipped level built through them.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game_test.h"
#include "screen.h"

using game_test::Cell;
using game_test::Field;

namespace {

// Each test starts from game_test::Reset with g_text blanked, so no memory, register or text is
// carried over from the test before.
struct LevelTest : ::testing::Test {
    void SetUp() override {
        game_test::Reset();
        std::memset(g_text, 0, sizeof g_text);
    }
    // Run count and lengths at 0xD100.
    static void Runs(const std::vector<int>& lengths, int count = -1) {
        // A negative count means the number of lengths given; an explicit count lets the stored
        // count differ from it.
        if (count < 0) count = (int)lengths.size();
        // The count goes low byte first, so 256 runs store 0x00 then 0x01; each length is cut to
        // one byte.
        MEM[IMG_RUN_COUNT] = (unsigned char)count;
        MEM[IMG_RUN_COUNT + 1] = (unsigned char)(count >> 8);
        for (size_t i = 0; i < lengths.size(); ++i) MEM[IMG_RUNS + i] = (unsigned char)lengths[i];
    }
    // Wall-shape codes that show the mask: 0xF0 + mask.
    static void MaskWalls() {
        // With these codes a shaped cell shows the mask it was given: walls above and left give
        // 0xF0 + (WALL_ABOVE | WALL_LEFT).
        for (int m = 0; m < IMG_WALLS_SIZE; ++m) MEM[IMG_WALLS + m] = (unsigned char)(0xF0 + m);
    }
};

// ---------------------------------------------------------------------------
// Terrain runs

TEST_F(LevelTest, RunLengthsWriteLengthLessOneCells) {
    struct Case {
        const char* name;
        std::vector<int> lengths;
        std::vector<int> cells;   // what 0x4000 onward holds; 0x55 untouched
        int lastValue;
    };
    // The cases follow this rule: a run of length n writes n - 1 cells and then switches the
    // value, which starts at 0xFF. {2, 3, 2} writes FF, 00 00, FF; {3, 1, 3} writes FF FF,
    // nothing, FF FF; {1, 3} writes no FF and then two 00 cells, leaving _A at 0x00.
    const Case cases[] = {
        {"count 1", {5}, {0xFF, 0xFF, 0xFF, 0xFF}, 0xFF},
        {"length 1 writes none but switches", {3, 1, 3}, {0xFF, 0xFF, 0xFF, 0xFF}, 0xFF},
        {"alternating", {2, 3, 2}, {0xFF, 0x00, 0x00, 0xFF}, 0xFF},
        {"only length 1", {1}, {}, 0xFF},
        {"two runs", {1, 3}, {0x00, 0x00}, 0x00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // TEST_F runs SetUp once only, so each case calls it again to start clean.
        SetUp();
        // 0x55 marks the cells the runs must leave alone.
        std::memset(&IO[MAP_BEGIN], 0x55, 0x400);
        Runs(c.lengths);
        game_test::Run(RMCE2A_entry);
        for (size_t i = 0; i < c.cells.size(); ++i) EXPECT_EQ(IO[MAP_BEGIN + i], c.cells[i]) << i;
        EXPECT_EQ(IO[MAP_BEGIN + c.cells.size()], 0x55) << "the cell after the runs";
        // BC ends one past the last cell written.
        EXPECT_EQ(BC, MAP_BEGIN + c.cells.size());
        EXPECT_EQ(IX, 0xD101 + c.lengths.size());
        EXPECT_EQ(HL, 0);
        EXPECT_EQ(A, 0);
        EXPECT_EQ(_A, c.lastValue);
    }
}

// A length byte of 0 wraps when 1 is taken off and writes 255 cells, and 0xFF writes 254; the run
// of 2 that follows then writes a single 0x00.
TEST_F(LevelTest, RunLengthsZeroAndFF) {
    struct Case {
        int length, cells;
    };
    for (Case c : {Case{0, 255}, Case{0xFF, 254}}) {
        SCOPED_TRACE(c.length);
        SetUp();
        std::memset(&IO[MAP_BEGIN], 0x55, 0x400);
        Runs({c.length, 2});
        game_test::Run(RMCE2A_entry);
        for (int i = 0; i < c.cells; ++i) ASSERT_EQ(IO[MAP_BEGIN + i], 0xFF) << i;
        EXPECT_EQ(IO[MAP_BEGIN + c.cells], 0x00) << "the second run, of one cell";
        EXPECT_EQ(IO[MAP_BEGIN + c.cells + 1], 0x55);
        EXPECT_EQ(BC, MAP_BEGIN + c.cells + 1);
    }
}

TEST_F(LevelTest, RunsCoveringTheMapEndAtTheGPlane) {
    // 128 rows of (255 + 1) cells: runs of 0 and 2.
    std::vector<int> lengths;
    // Each row gets 255 cells from the 0 and one from the 2, so 128 rows fill 0x8000 cells from
    // 0x4000 to 0xC000; the 256 runs need the count's high byte.
    for (int row = 0; row < MAP_ROWS; ++row) { lengths.push_back(0); lengths.push_back(2); }
    Runs(lengths);
    IO[MAP_END] = 0x55;
    game_test::Run(RMCE2A_entry);
    EXPECT_EQ(BC, 0xC000);
    EXPECT_EQ(IO[MAP_END], 0x55) << "the G plane is not touched";
    EXPECT_EQ(Cell(0, 0x40), 0xFF);
    EXPECT_EQ(Cell(0xFF, 0x40), 0x00);
    EXPECT_EQ(Cell(0xFF, 0xBF), 0x00);
    EXPECT_EQ(IX, 0xD101 + 256);
}

// ---------------------------------------------------------------------------
// Clear

TEST_F(LevelTest, ClearFillsAttributesAndTheWorkArea) {
    // 0xAA on both sides of each range shows the clear writes no byte outside it.
    std::memset(MEM, 0xAA, sizeof MEM);
    std::memset(IO, 0xAA, sizeof IO);
    game_test::Run(RMCE06_entry);
    // The attribute bytes all become 0x27 and the work area all zero.
    for (int i = IO_ATTR_VRAM; i < IO_ATTR_VRAM + 0x400; ++i) ASSERT_EQ(IO[i], 0x27) << i;
    for (uint32_t i = WORK_BEGIN; i < WORK_END; ++i) ASSERT_EQ(MEM[i], 0) << i;
    EXPECT_EQ(IO[IO_ATTR_VRAM - 1], 0xAA);
    EXPECT_EQ(IO[IO_ATTR_VRAM + 0x400], 0xAA);
    EXPECT_EQ(MEM[WORK_BEGIN - 1], 0xAA);
    EXPECT_EQ(MEM[WORK_END], 0xAA) << "the image is not touched";
    EXPECT_EQ(A, 0);
    EXPECT_EQ(HL, 0xC000);
    EXPECT_EQ(DE, 0);
    EXPECT_EQ(BC, 0x2400);
}

// ---------------------------------------------------------------------------
// Wall shaping

TEST_F(LevelTest, ShapeOneCellByItsNeighbours) {
    struct Case {
        const char* name;
        int col;
        std::vector<std::pair<int, int>> walls;   // (dx, dy) of the walls around
        int mask;
    };
    // The mask comes from the four orthogonal neighbours alone, and columns wrap, so column 0
    // takes column 0xFF as its left and 0xFF takes 0 as its right.
    const Case cases[] = {
        {"isolated", 0x40, {}, 0},
        {"above", 0x40, {{0, -1}}, WALL_ABOVE},
        {"below", 0x40, {{0, 1}}, WALL_BELOW},
        {"left", 0x40, {{-1, 0}}, WALL_LEFT},
        {"right", 0x40, {{1, 0}}, WALL_RIGHT},
        {"all four", 0x40, {{0, -1}, {0, 1}, {-1, 0}, {1, 0}}, 15},
        {"diagonals do not count", 0x40, {{-1, -1}, {1, 1}, {1, -1}, {-1, 1}}, 0},
        {"column 0 sees column 0xFF", 0x00, {{-1, 0}}, WALL_LEFT},
        {"column 0xFF sees column 0", 0xFF, {{1, 0}}, WALL_RIGHT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        MaskWalls();
        int row = 0x80;
        // Neighbours are set to 0x01 to show that a nonzero code counts as a wall.
        Cell(c.col, row) = 0xFF;
        for (auto w : c.walls) Cell(c.col + w.first, row + w.second) = 0x01;
        // The cell is passed to the routine in B (row) and C (column).
        B = (unsigned char)row;
        C = (unsigned char)c.col;
        game_test::Run(RMCE5D_entry);
        EXPECT_EQ(Cell(c.col, row), 0xF0 + c.mask);
        EXPECT_EQ(B, row);
        EXPECT_EQ(C, c.col);
        // On return E holds the mask, HL the address of its table entry and A the code written.
        EXPECT_EQ(E, c.mask);
        EXPECT_EQ(D, 0);
        EXPECT_EQ(HL, IMG_WALLS + c.mask);
        EXPECT_EQ(A, 0xF0 + c.mask);
    }
}

// The top and bottom rows keep their raw 0xFF, yet the cells beside them still count them as
// walls.
TEST_F(LevelTest, WallShapingLeavesTheEdgeRowsRaw) {
    MaskWalls();
    for (int col = 0; col < MAP_COLS; ++col) {
        Cell(col, MAP_ROW_TOP) = 0xFF;
        Cell(col, MAP_ROW_BOTTOM) = 0xFF;
    }
    Cell(0x10, 0x41) = 0xFF;          // sees row 0x40 above
    Cell(0x20, 0xBE) = 0xFF;          // sees row 0xBF below
    // Columns 0 and 0xFF are neighbours across the ring's seam.
    Cell(0x00, 0x80) = 0xFF;          // the ring: a pair across the seam
    Cell(0xFF, 0x80) = 0xFF;
    Cell(0x30, 0x60) = 0xFF;          // a block of four
    Cell(0x31, 0x60) = 0xFF;
    Cell(0x30, 0x61) = 0xFF;
    Cell(0x31, 0x61) = 0xFF;
    game_test::Run(RMCE4C_entry);
    // B = 0xBF and C = 0 at the end: the pass stops when it reaches the bottom row.
    EXPECT_EQ(BC, 0xBF00);
    for (int col = 0; col < MAP_COLS; ++col) {
        ASSERT_EQ(Cell(col, MAP_ROW_TOP), 0xFF) << col;
        ASSERT_EQ(Cell(col, MAP_ROW_BOTTOM), 0xFF) << col;
    }
    EXPECT_EQ(Cell(0x10, 0x41), 0xF0 + WALL_ABOVE);
    EXPECT_EQ(Cell(0x20, 0xBE), 0xF0 + WALL_BELOW);
    EXPECT_EQ(Cell(0x00, 0x80), 0xF0 + WALL_LEFT);
    EXPECT_EQ(Cell(0xFF, 0x80), 0xF0 + WALL_RIGHT);
    // The top-left cell of the block sees walls below and right only, and the bottom-right cell
    // sees them above and left only.
    EXPECT_EQ(Cell(0x30, 0x60), 0xF0 + (WALL_BELOW | WALL_RIGHT));
    EXPECT_EQ(Cell(0x31, 0x61), 0xF0 + (WALL_ABOVE | WALL_LEFT));
    EXPECT_EQ(Cell(0x11, 0x41), 0) << "empty cells stay empty";
}

TEST_F(LevelTest, WallShapingWorksInPlace) {
    // A code of 0 in the table makes a shaped cell count as empty for the
    // cells shaped after it, not for those before.
    MaskWalls();
    // Traced left to right: 0x50 sees 0x51 still 0xFF and gets WALL_RIGHT, whose code is now 0;
    // 0x51 then sees a 0 on its left and 0xFF on its right, so it also gets 0; 0x52 sees 0 on its
    // left and empty on its right and gets 0xF0.
    MEM[IMG_WALLS + WALL_RIGHT] = 0;
    Cell(0x50, 0x70) = 0xFF;
    Cell(0x51, 0x70) = 0xFF;
    Cell(0x52, 0x70) = 0xFF;
    game_test::Run(RMCE4C_entry);
    EXPECT_EQ(Cell(0x50, 0x70), 0) << "it saw its right neighbour as a wall";
    EXPECT_EQ(Cell(0x51, 0x70), 0) << "its left neighbour, already 0, is no wall";
    EXPECT_EQ(Cell(0x52, 0x70), 0xF0) << "nor is its own";
}

// ---------------------------------------------------------------------------
// Placements

struct PlaceTest : LevelTest {
    // Distinct positions for every placement, in rows 0x60-0x9F.
    static int PairCol(int i) { return (i * 5) & 0xFF; }
    // Forty pairs to a row at columns five apart (up to 195), so no two pairs share a cell and the
    // cell to the right of each pair is left free.
    static int PairRow(int i) { return 0x60 + i / 40; }
    void SetUp() override {
        LevelTest::SetUp();
        for (int i = 0; i < IMG_PLACE_SIZE / 2; ++i) {
            MEM[IMG_PLACE + 2 * i] = (unsigned char)PairCol(i);
            MEM[IMG_PLACE + 2 * i + 1] = (unsigned char)PairRow(i);
        }
    }
    // The entry number of pair i in a sub-table of the placement area, so PairCol and PairRow give
    // the values written there.
    static int Index(uint16_t table, int i) { return (table - IMG_PLACE) / 2 + i; }
};

TEST_F(PlaceTest, EnemyRecordsAndNoCells) {
    game_test::Run(RMCD19_entry);
    for (int i = 0; i < OBJ_ENEMY_COUNT; ++i) {
        SCOPED_TRACE(i);
        // Enemy records are OBJ_SIZE apart from OBJ_HEAVY, the first OBJ_HEAVY_COUNT of them
        // heavy.
        uint16_t rec = (uint16_t)(OBJ_HEAVY + OBJ_SIZE * i);
        bool heavy = i < OBJ_HEAVY_COUNT;
        EXPECT_EQ(Field(rec, OBJ_COL), PairCol(i));
        EXPECT_EQ(Field(rec, OBJ_ROW), PairRow(i));
        EXPECT_EQ(Field(rec, OBJ_PATTERN), heavy ? 0xA1 : 0x81);
        EXPECT_EQ(Field(rec, OBJ_HITS), heavy ? 4 : 2);
        EXPECT_EQ(Field(rec, OBJ_HOME), PairCol(i));
        // A heavy enemy's OBJ_MIN_HOME is its own column, a light one's is 0.
        EXPECT_EQ(Field(rec, OBJ_MIN_HOME), heavy ? PairCol(i) : 0);
        for (int off : {OBJ_DX, OBJ_DY, OBJ_STATE, OBJ_MISSILES, OBJ_INPUT, OBJ_ENERGY, 12, 13, 14, 15})
            EXPECT_EQ(Field(rec, off), 0) << off;
        // The barrier column is rewritten by the barrier pass, so no enemy check is made there.
        if (PairCol(i) != BARRIER_COL) {
            EXPECT_EQ(Cell(PairCol(i), PairRow(i)), 0) << "no cells for enemies";
        }
    }
    EXPECT_EQ(Field(OBJ_TABLE + OBJ_SIZE, OBJ_ROW), 0) << "records 1 and 2 stay free";
    EXPECT_EQ(Field(OBJ_TABLE + 2 * OBJ_SIZE, OBJ_ROW), 0);
}

TEST_F(PlaceTest, TurretRecordsCellsBonusBlocksMines) {
    game_test::Run(RMCD19_entry);
    struct Kind {
        uint16_t table, rec;
        int count, hits;
        unsigned char left;
    };
    const Kind kinds[] = {
        {IMG_PLACE_HEAVY_TURRET, TURRET_HEAVY, TURRET_HEAVY_COUNT, 2, CELL_HEAVY_TURRET},
        {IMG_PLACE_LIGHT_TURRET, TURRET_LIGHT, TURRET_LIGHT_COUNT, 1, CELL_LIGHT_TURRET},
        {IMG_PLACE_MOBILE_TURRET, TURRET_MOBILE, TURRET_MOBILE_COUNT, 2, CELL_MOBILE_TURRET},
    };
    for (const Kind& k : kinds)
        for (int i = 0; i < k.count; ++i) {
            SCOPED_TRACE(testing::Message() << std::hex << k.left << " " << i);
            int n = Index(k.table, i);
            uint16_t rec = (uint16_t)(k.rec + TURRET_SIZE * i);
            EXPECT_EQ(Field(rec, TURRET_COL), PairCol(n));
            EXPECT_EQ(Field(rec, TURRET_ROW), PairRow(n));
            EXPECT_EQ(Field(rec, TURRET_MOVE_TIMER), 0);
            EXPECT_EQ(Field(rec, TURRET_HITS), k.hits);
            EXPECT_EQ(Cell(PairCol(n), PairRow(n)), k.left);
            // A structure's right cell gets the left cell's code plus CELL_STRUCTURE_RIGHT.
            EXPECT_EQ(Cell(PairCol(n) + 1, PairRow(n)), k.left + CELL_STRUCTURE_RIGHT);
        }
    for (int i = 0; i < BONUS_COUNT; ++i) {
        int n = Index(IMG_PLACE_BONUS, i);
        EXPECT_EQ(Cell(PairCol(n), PairRow(n)), CELL_BONUS);
        EXPECT_EQ(Cell(PairCol(n) + 1, PairRow(n)), CELL_BONUS + CELL_STRUCTURE_RIGHT);
    }
    for (int i = 0; i < MINE_COUNT; ++i) {
        int n = Index(IMG_PLACE_MINE, i);
        EXPECT_EQ(Cell(PairCol(n), PairRow(n)), CELL_MINE_L);
        EXPECT_EQ(Cell(PairCol(n) + 1, PairRow(n)), CELL_MINE_R);
        // Each mine also gets its column and row in the mine table, MINE_SIZE bytes to an entry.
        EXPECT_EQ(Field(MINE_TABLE, MINE_SIZE * i + MINE_COL), PairCol(n));
        EXPECT_EQ(Field(MINE_TABLE, MINE_SIZE * i + MINE_ROW), PairRow(n));
    }
    EXPECT_EQ(MEM[MINE_TABLE + MINE_COUNT * MINE_SIZE], 0) << "nothing past the mine table";
    EXPECT_EQ(HL, IMG_VARS);
    EXPECT_EQ(DE, 0xBFA0);
    EXPECT_EQ(BC, 0);
}

// row * 3 is cut to a byte, so the column holds a mix of codes above and below 0xF0, and rows just
// outside the map get 0x12 to show they are left alone.
TEST_F(PlaceTest, BarrierColumnOverWhatIsBelowF0) {
    // Terrain of the column: solid codes stay, everything below 0xF0 goes.
    for (int row = MAP_ROW_TOP; row <= MAP_ROW_BOTTOM; ++row) Cell(BARRIER_COL, row) = (unsigned char)(row * 3);
    Cell(BARRIER_COL, 0x48) = 0xF0;
    Cell(BARRIER_COL, 0x49) = 0xEF;
    Cell(BARRIER_COL, MAP_ROW_TOP - 1) = 0x12;
    Cell(BARRIER_COL, MAP_ROW_BOTTOM + 1) = 0x12;
    // Move every placement off the column but: a heavy turret whose right
    // cell lies on it, and a mine on it.
    for (int i = 0; i < IMG_PLACE_SIZE / 2; ++i) MEM[IMG_PLACE + 2 * i + 1] = 0xB0;
    // Every placement is moved to row 0xB0, at even columns from 0x80.
    for (int i = 0; i < IMG_PLACE_SIZE / 2; ++i) MEM[IMG_PLACE + 2 * i] = (unsigned char)(0x80 + (i % 60) * 2);
    // The heavy turret stands one column left of the barrier so that its right cell falls on it;
    // bytes +2 and +3 put the second mine on the barrier itself.
    MEM[IMG_PLACE_HEAVY_TURRET] = BARRIER_COL - 1;
    MEM[IMG_PLACE_HEAVY_TURRET + 1] = 0x50;
    MEM[IMG_PLACE_MINE + 2] = BARRIER_COL;
    MEM[IMG_PLACE_MINE + 3] = 0x52;
    game_test::Run(RMCD19_entry);
    for (int row = MAP_ROW_TOP; row <= MAP_ROW_BOTTOM; ++row) {
        unsigned char raw = (unsigned char)(row * 3);
        // 0x48, and the turret and mine rows, have their own checks below.
        if (row == 0x48 || row == 0x50 || row == 0x52) continue;
        ASSERT_EQ(Cell(BARRIER_COL, row), raw >= 0xF0 ? raw : CELL_BARRIER) << std::hex << row;
    }
    EXPECT_EQ(Cell(BARRIER_COL, 0x48), 0xF0);
    EXPECT_EQ(Cell(BARRIER_COL - 1, 0x50), CELL_HEAVY_TURRET);
    // The barrier replaces the turret's right cell but the mine replaces the barrier, as the
    // results show.
    EXPECT_EQ(Cell(BARRIER_COL, 0x50), CELL_BARRIER) << "the turret's right cell goes";
    EXPECT_EQ(Field(TURRET_HEAVY, TURRET_ROW), 0x50) << "its record stays";
    EXPECT_EQ(Cell(BARRIER_COL, 0x52), CELL_MINE_L) << "a mine overwrites the barrier";
    EXPECT_EQ(Cell(BARRIER_COL + 1, 0x52), CELL_MINE_R);
    EXPECT_EQ(Cell(BARRIER_COL, MAP_ROW_TOP - 1), 0x12) << "only rows 0x40-0xBF";
    EXPECT_EQ(Cell(BARRIER_COL, MAP_ROW_BOTTOM + 1), 0x12);
}

// ---------------------------------------------------------------------------
// The game set-up

// A small level in memory: rock all round, an open room in rows 0x41-0xBE.
struct SetupTest : PlaceTest {
    // Writes the variable into the image at its offset from WORK_BEGIN, where the set-up copies
    // the image's variables into the work area from.
    static void Var(uint16_t gv, int v) { MEM[IMG_VARS + gv - WORK_BEGIN] = (unsigned char)v; }
    // Rock in rows 0x40 and 0xBF and in the first and last `side` columns.
    static void Terrain(int side) {
        // Cells are indexed (row - MAP_ROW_TOP) * MAP_COLS + col, the layout world_EncodeRuns
        // reads.
        std::vector<unsigned char> cells(MAP_CELLS, 0);
        for (int row = MAP_ROW_TOP; row <= MAP_ROW_BOTTOM; ++row)
            for (int col = 0; col < MAP_COLS; ++col)
                if (row == MAP_ROW_TOP || row == MAP_ROW_BOTTOM || col < side || col >= MAP_COLS - side)
                    cells[(size_t)((row - MAP_ROW_TOP) * MAP_COLS + col)] = 0xFF;
        // The runs are written into the image in the count-then-lengths form; a result of 0 or
        // less fails the set-up.
        ASSERT_GT(world_EncodeRuns(cells.data(), &MEM[IMG_RUN_COUNT], 0x10000 - IMG_RUN_COUNT), 0);
    }
    void SetUp() override {
        PlaceTest::SetUp();
        MaskWalls();
        Terrain(4);
        // Each PSG byte is unique, so each register write can be matched to its table entry.
        for (int i = 0; i < IMG_PSG_SIZE; ++i) MEM[IMG_PSG + i] = (unsigned char)(0x30 + i);
        // Each variable byte is 0x60 plus its offset, so each copied one can be checked.
        for (int i = 0; i < GV_SIZE; ++i) MEM[IMG_VARS + i] = (unsigned char)(0x60 + i);
        // The camera far from the player, who stands on the floor.
        Var(GV_CAMERA_COL, 0x60);
        Var(GV_CAMERA_ROW, 0x40);
        Var(GV_CARRIER_COL, 0x40);
        Var(GV_CARRIER_ROW, 0xBC);
        Var(GV_PLAYER + OBJ_COL, 0x10);
        Var(GV_PLAYER + OBJ_ROW, 0xBD);
        // The player record byte by byte from its start; the 5 at its end is the hits value the
        // test expects back.
        const int player[] = {0x10, 0xBD, 0, 0, STATE_STAND, 0x20, 0xFF, 0x41, 10, 5};
        for (int i = 0; i < 10; ++i) Var((uint16_t)(GV_PLAYER + i), player[i]);
        // Rubbish in the work area and the map from an earlier game.
        std::memset(&MEM[WORK_BEGIN], 0x77, WORK_END - WORK_BEGIN);
        std::memset(&IO[MAP_BEGIN], 0x77, MAP_CELLS);
    }
};

TEST_F(SetupTest, BuildsTheLevelAndSetsTheSoundGenerator) {
    game_test::Host host;
    game_test::Run(RMCEA1_Initialize_entry);
    // Exit registers.
    EXPECT_EQ(A, 13);
    EXPECT_EQ(BC, PORT_PSG_SELECT);
    EXPECT_EQ(HL, IMG_PSG + 13);
    // R0-R13 from the table, in order, through the hook.
    ASSERT_EQ(host.psg.size(), 14u);
    for (int r = 0; r < 14; ++r) {
        EXPECT_EQ(host.psg[(size_t)r].first, r);
        EXPECT_EQ(host.psg[(size_t)r].second, 0x30 + r);
    }
    EXPECT_EQ(IO[PORT_PSG_SELECT], 13);
    EXPECT_EQ(IO[PORT_PSG_DATA], 0x30 + 13);
    EXPECT_EQ(host.frames, 0) << "no frame is presented";
    // The game variables from the image; the camera moved by the view copy.
    for (int i = GV_CARRIER_HITS - WORK_BEGIN; i < GV_PLAYER - WORK_BEGIN; ++i)
        EXPECT_EQ(MEM[WORK_BEGIN + i], 0x60 + i) << i;
    EXPECT_EQ(MEM[GV_PLAYER + OBJ_HITS], 5);
    // The column wraps: 0x10 - 0x21 is -0x11, which as a byte is 0xEF.
    EXPECT_EQ(MEM[GV_CAMERA_COL], 0x10 - 0x21 + 256) << "the view follows the player at once";
    EXPECT_EQ(MEM[GV_CAMERA_ROW], 0xB9 - 0x12);
    // The rest of the work area cleared, records placed.
    EXPECT_EQ(MEM[OBJ_TABLE + OBJ_SIZE + OBJ_ROW], 0);
    EXPECT_EQ(MEM[SHOT_TABLE + SHOT_ROW], 0);
    EXPECT_EQ(MEM[EFFECT_TABLE + EFFECT_ROW], 0);
    EXPECT_EQ(MEM[EFFECT_OVERFLOW + EFFECT_ROW], 0);
    EXPECT_EQ(MEM[0xBFA0], 0);
    EXPECT_EQ(Field(TURRET_HEAVY, TURRET_HITS), 2);
    // The map rebuilt: the rock of the runs shaped, rows 0x40 and 0xBF raw.
    EXPECT_EQ(Cell(0x50, MAP_ROW_TOP), 0xFF);
    EXPECT_EQ(Cell(0x50, MAP_ROW_BOTTOM), 0xFF);
    // Column 0 with side 4: rock in rows 0x40 and 0x42, in column 1 and across the seam in column
    // 0xFF, so all four walls.
    EXPECT_EQ(Cell(0x00, 0x41), 0xF0 + (WALL_ABOVE | WALL_BELOW | WALL_LEFT | WALL_RIGHT));
    // Column 3 has open column 4 on its right, and column 0xFC open column 0xFB on its left.
    EXPECT_EQ(Cell(0x03, 0x70), 0xF0 + (WALL_ABOVE | WALL_BELOW | WALL_LEFT));
    EXPECT_EQ(Cell(0xFC, 0x70), 0xF0 + (WALL_ABOVE | WALL_BELOW | WALL_RIGHT));
    EXPECT_EQ(Cell(0x50, 0x70), 0) << "open cells of the runs";
    for (int i = IO_ATTR_VRAM; i < IO_ATTR_VRAM + 0x400; ++i) ASSERT_EQ(IO[i], 0x27);
    EXPECT_EQ(IO[MAP_END], 0) << "the G plane is not touched";
    // The base stands in the open.
    EXPECT_EQ(Cell(BASE_COL, BASE_ROW), CELL_BASE_TOP);
    EXPECT_EQ(Cell(BASE_COL, BASE_ROW + 1), CELL_BASE_MIDDLE);
    EXPECT_EQ(Cell(BASE_COL, BASE_ROW + 2), CELL_BASE_BOTTOM);
    // The first view in text VRAM and g_text.
    for (int t = 0; t < 25; ++t)
        for (int u = 0; u < 40; ++u) {
            // Each byte of the 25 rows of 40 in text VRAM must equal its g_text counterpart.
            unsigned char v = IO[IO_TEXT_VRAM + 40 * t + u];
            ASSERT_EQ(g_text[t][u], v) << u << "," << t;
        }
}

TEST_F(SetupTest, BaseCellsOverWalls) {
    Terrain(8);   // the base's column in the rock
    game_test::Host host;
    game_test::Run(RMCEA1_Initialize_entry);
    EXPECT_EQ(Cell(BASE_COL, BASE_ROW - 1), 0xFF) << "rock round it";
    EXPECT_EQ(Cell(BASE_COL, BASE_ROW), CELL_BASE_TOP);
    EXPECT_EQ(Cell(BASE_COL, BASE_ROW + 1), CELL_BASE_MIDDLE);
    EXPECT_EQ(Cell(BASE_COL, BASE_ROW + 2), CELL_BASE_BOTTOM);
    // Only the base's three cells are replaced; the rock above and below them stays.
    EXPECT_EQ(Cell(BASE_COL, BASE_ROW + 3), 0xFF);
}

TEST_F(SetupTest, EnemiesShowFromTheirFirstStep) {
    // One heavy enemy in the open, in the air: its first step, with all four
    // directions of its input active, draws it near its place.
    game_test::Host host;
    game_test::Run(RMCEA1_Initialize_entry);
    uint16_t rec = OBJ_HEAVY;
    int col = Field(rec, OBJ_COL), row = Field(rec, OBJ_ROW);
    ASSERT_NE(row, 0);
    EXPECT_EQ(Field(rec, OBJ_INPUT), 0) << "the cleared input: all four pressed";
    unsigned char tl = Cell(col, row);
    // The top three bits of a sprite cell pick its set; both cells of the enemy must be from the
    // heavy set.
    EXPECT_EQ(tl & 0xE0, CELL_SET_HEAVY) << std::hex << (int)tl;
    EXPECT_EQ(Cell(col + 1, row) & 0xE0, CELL_SET_HEAVY);
}

// ---------------------------------------------------------------------------
// The shipped level, built by the set-up and compared with its sources

std::vector<unsigned char> ReadBytes(const std::string& path) {
    // A missing file reads as no bytes, so an empty vector is returned, which the callers' size
    // checks reject.
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string s = ss.str();
    return std::vector<unsigned char>(s.begin(), s.end());
}

std::vector<std::string> MapRows(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> rows;
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != ';') rows.push_back(line);
    return rows;
}

struct ShippedLevel : ::testing::Test {
    std::vector<std::string> map = MapRows(std::string(QELT_SOURCE_DIR) + "/assets/world/map.txt");
    // The column is masked to a byte, so col - 1 at column 0 reads column 0xFF as the map does.
    char At(int col, int row) const { return map[(size_t)(row - MAP_ROW_TOP)][(size_t)(col & 0xFF)]; }
    bool Rock(int col, int row) const {
        // Rows outside the map count as open and are checked before At, which would index past the
        // rows.
        return row >= MAP_ROW_TOP && row <= MAP_ROW_BOTTOM && At(col, row) == '#';
    }
    void SetUp() override {
        ASSERT_EQ(map.size(), (size_t)MAP_ROWS);
        game_test::Reset();
        std::memset(g_text, 0, sizeof g_text);
        std::vector<unsigned char> img = ReadBytes(std::string(QELT_RUN_DIR) + "/qelt.bin");
        // The image must reach past the run area and stay below IMG_ROOM before it is copied to
        // IMG_BASE.
        ASSERT_GT(img.size(), (size_t)img_Offset(IMG_RUNS));
        ASSERT_LT(img.size(), (size_t)IMG_ROOM);
        std::memcpy(&MEM[IMG_BASE], img.data(), img.size());
    }
    // True once the real player update has drawn the carrier.
    bool PlayerUpdateDrawn() const {
        // The carrier's top-left code is found at its position only once the player update has
        // drawn it.
        return Cell(MEM[GV_CARRIER_COL], MEM[GV_CARRIER_ROW]) == CELL_CARRIER_TL;
    }
};

TEST_F(ShippedLevel, ConstructedMapMatchesItsSources) {
    game_test::Host host;
    game_test::Run(RMCEA1_Initialize_entry);
    int movers = 0;
    for (int row = MAP_ROW_TOP; row <= MAP_ROW_BOTTOM; ++row)
        for (int col = 0; col < MAP_COLS; ++col) {
            char ch = At(col, row);
            unsigned char got = Cell(col, row);
            bool right = false;   // the right cell of a 2 x 1 thing
            int want = -1;
            switch (ch) {
            case '#':
                if (row == MAP_ROW_TOP || row == MAP_ROW_BOTTOM) {
                    want = CELL_TERRAIN;
                } else {
                    // The expected code is worked out from the source map with the same rule as
                    // wall shaping, wrap included, and looked up in the image's own wall table.
                    int mask = (Rock(col, row - 1) ? WALL_ABOVE : 0) | (Rock(col, row + 1) ? WALL_BELOW : 0) |
                               (Rock(col - 1, row) ? WALL_LEFT : 0) | (Rock(col + 1, row) ? WALL_RIGHT : 0);
                    want = MEM[IMG_WALLS + mask];
                }
                break;
            case '|': want = CELL_BARRIER; break;
            case 'b': want = row == BASE_ROW ? CELL_BASE_TOP : row == BASE_ROW + 1 ? CELL_BASE_MIDDLE : CELL_BASE_BOTTOM;
                break;
            case 'T': case 't': case 'M': case 'B': case '*': {
                // Pairs of letters, left cell first.
                int n = 0;
                // Counting the same letter leftwards: odd gives a left cell, even a right one, so
                // in "TTTT" the second and fourth are right cells.
                for (int c = col; c >= 0 && At(c, row) == ch; --c) ++n;
                right = (n % 2) == 0;
                unsigned char left = ch == 'T' ? CELL_HEAVY_TURRET : ch == 't' ? CELL_LIGHT_TURRET
                                   : ch == 'M' ? CELL_MOBILE_TURRET : ch == 'B' ? CELL_BONUS : CELL_MINE_L;
                want = ch == '*' ? (right ? CELL_MINE_R : CELL_MINE_L)
                                 : (right ? left + CELL_STRUCTURE_RIGHT : left);
                // The barrier replaces a structure's cell on its column, but a mine is written
                // over the barrier.
                if (col == BARRIER_COL && ch != '*') want = CELL_BARRIER;
                break;
            }
            default:
                // Open cells and the movers' cells: empty, or a mover's
                // sprite or carrier code after the first steps.
                if (got != 0) {
                    ++movers;
                    EXPECT_TRUE(got >= CELL_PLAYER_SIDE && got < CELL_STRUCTURE)
                        << std::hex << "open cell (" << col << ", " << row << ") holds " << (int)got;
                }
                continue;
            }
            ASSERT_EQ(got, want) << std::hex << "'" << ch << "' at (" << col << ", " << row << ")";
        }
    // 4 * OBJ_ENEMY_COUNT / 2 asks for two drawn cells per enemy.
    EXPECT_GE(movers, 4 * OBJ_ENEMY_COUNT / 2) << "the enemies are drawn";
    // The records where their letters are.
    for (int i = 0; i < OBJ_ENEMY_COUNT; ++i) {
        uint16_t rec = (uint16_t)(OBJ_HEAVY + OBJ_SIZE * i);
        // Enemy i comes from the i-th pair of the placement area.
        int col = MEM[IMG_PLACE + 2 * i], row = MEM[IMG_PLACE + 2 * i + 1];
        EXPECT_EQ(At(col, row), i < OBJ_HEAVY_COUNT ? 'E' : 'e') << i;
        EXPECT_EQ(Field(rec, OBJ_HOME), col) << i;
        EXPECT_NE(Field(rec, OBJ_ROW), 0) << i;
    }
    EXPECT_EQ(At(MEM[GV_PLAYER + OBJ_COL], MEM[GV_PLAYER + OBJ_ROW]), 'P');
    // The first view is on the screen.
    for (int t = 0; t < 25; ++t)
        ASSERT_EQ(0, std::memcmp(g_text[t], &IO[IO_TEXT_VRAM + 40 * t], 40)) << "row " << t;
}

TEST_F(ShippedLevel, PlayerAndCarrierDrawnAtTheStart) {
    game_test::Host host;
    game_test::Run(RMCEA1_Initialize_entry);
    if (!PlayerUpdateDrawn()) GTEST_SKIP() << "needs the player update RMC2CB";
    int cc = MEM[GV_CARRIER_COL], cr = MEM[GV_CARRIER_ROW];
    EXPECT_EQ(Cell(cc, cr), CELL_CARRIER_TL);
    EXPECT_EQ(Cell(cc + 3, cr), CELL_CARRIER_TR);
    // The carrier's bottom row holds four codes in a row, starting at CELL_CARRIER_B0.
    for (int x = 0; x < 4; ++x) EXPECT_EQ(Cell(cc + x, cr + 1), CELL_CARRIER_B0 + x);
    int pc = MEM[GV_PLAYER + OBJ_COL], pr = MEM[GV_PLAYER + OBJ_ROW];
    EXPECT_EQ(Cell(pc, pr) & 0xF0, CELL_SET_PLAYER);
    // The right cell of the player is his set plus CELL_SPRITE_RIGHT in the top nibble.
    EXPECT_EQ(Cell(pc + 1, pr) & 0xF0, CELL_SET_PLAYER + CELL_SPRITE_RIGHT);
}

// One pass of the player as the frame loop runs him: the input, his update
// (which runs on into the carrier's), the view.
struct Script {
    game_test::Host& host;
    int updates = 0;
    // Sets the input, runs the player update and then RMCCB9, which the checks after each run show
    // keeps g_text equal to text VRAM.
    void Step(int joystick, bool space) {
        host.joystick = joystick;
        if (space) host.Hold({0x20});
        else host.Hold({});
        game_test::Run(RMC2CB_entry);
        game_test::Run(RMCCB9_entry);
        ++updates;
    }
};

// A cleared bit means a direction pressed, so directions are joined with &: up and right give
// 0xF6.
constexpr int JOY_NONE = 0xFF, JOY_UP = 0xFE, JOY_LEFT = 0xFB, JOY_RIGHT = 0xF7;

TEST_F(ShippedLevel, ScriptedRunBoardsTheCarrierFromTheStart) {
    game_test::Host host;
    game_test::Run(RMCEA1_Initialize_entry);
    if (!PlayerUpdateDrawn()) GTEST_SKIP() << "needs the player update RMC2CB";
    Script s{host};
    int seatCol = (MEM[GV_CARRIER_COL] + 1) & 0xFF;
    // Fly up and over to the seat, one decision per update from where he is.
    while (s.updates < 200 && MEM[GV_PLAYER + OBJ_STATE] != STATE_IN_CARRIER) {
        int col = MEM[GV_PLAYER + OBJ_COL], row = MEM[GV_PLAYER + OBJ_ROW];
        int seatRow = MEM[GV_CARRIER_ROW] - 1;
        seatCol = (MEM[GV_CARRIER_COL] + 1) & 0xFF;
        bool there = col == seatCol && row == seatRow;
        int joy = JOY_NONE;
        // The distance right round the ring: below 0x80 he goes right, else left, the shorter way;
        // from 0xFE to a seat at 0x02, dc is 4, so right.
        int dc = (seatCol - col) & 0xFF;
        if (!there) {
            // Above the seat's row first (over the carrier's end cells), then across.
            if (row > seatRow - 2 && dc != 0 && MEM[GV_PLAYER + OBJ_ENERGY] >= 2) joy &= JOY_UP;
            if (dc != 0 && row <= seatRow) joy &= dc < 0x80 ? JOY_RIGHT : JOY_LEFT;
        }
        // Space is held only on the seat, where it boards him.
        s.Step(joy, there);
    }
    ASSERT_EQ(MEM[GV_PLAYER + OBJ_STATE], STATE_IN_CARRIER) << "after " << s.updates << " updates";
    int cc = MEM[GV_CARRIER_COL], cr = MEM[GV_CARRIER_ROW];
    EXPECT_EQ(Cell(cc + 1, cr), CELL_PILOT_L);
    EXPECT_EQ(Cell(cc + 2, cr), CELL_PILOT_R);
    // Steering: the carrier moves right with him and the view follows.
    int before = cc;
    for (int i = 0; i < 4; ++i) s.Step(JOY_RIGHT, false);
    EXPECT_NE(MEM[GV_CARRIER_COL], before);
    // In the carrier he stays one column right of its column, wrap included.
    EXPECT_EQ(MEM[GV_PLAYER + OBJ_COL], (MEM[GV_CARRIER_COL] + 1) & 0xFF);
    for (int t = 0; t < 25; ++t)
        ASSERT_EQ(0, std::memcmp(g_text[t], &IO[IO_TEXT_VRAM + 40 * t], 40)) << "row " << t;
}

TEST_F(ShippedLevel, ScriptedRunClimbsAShaft) {
    game_test::Host host;
    game_test::Run(RMCEA1_Initialize_entry);
    if (!PlayerUpdateDrawn()) GTEST_SKIP() << "needs the player update RMC2CB";
    // The shaft below the start's cave, columns 0x8D-0x93: the player put at
    // its foot climbs it by thrust alone, resting when the energy runs out.
    int col = -1, foot = -1, top = -1;
    // The first column c where both c and c + 1 are open at row 0xA8, room for the two-wide
    // player.
    for (int c = 0x8D; c <= 0x92 && col < 0; ++c)
        if (At(c, 0xA8) == '.' && At(c + 1, 0xA8) == '.') col = c;
    ASSERT_GE(col, 0);
    // The foot is the first row going down where the row two below, under his two-row body, has
    // rock.
    for (int r = 0xA8; r < MAP_ROW_BOTTOM && foot < 0; ++r)
        if (Rock(col, r + 2) || Rock(col + 1, r + 2)) foot = r;
    // The top is the first row going up with rock just above.
    for (int r = 0xA8; r > MAP_ROW_TOP && top < 0; --r)
        if (Rock(col, r - 1) || Rock(col + 1, r - 1)) top = r;
    ASSERT_GT(foot, top);
    // His old 2 x 2 cells are cleared so his drawing is not left behind when he is moved.
    for (int x = 0; x < 2; ++x)
        for (int y = 0; y < 2; ++y) Cell(MEM[GV_PLAYER + OBJ_COL] + x, MEM[GV_PLAYER + OBJ_ROW] + y) = 0;
    MEM[GV_PLAYER + OBJ_COL] = (unsigned char)col;
    MEM[GV_PLAYER + OBJ_ROW] = (unsigned char)foot;
    Script s{host};
    int best = foot;
    while (s.updates < 300 && best > top) {
        // Below 2 energy he lets go to rest, and thrusts again once it is back.
        bool rest = MEM[GV_PLAYER + OBJ_ENERGY] < 2;
        s.Step(rest ? JOY_NONE : JOY_UP, false);
        if (MEM[GV_PLAYER + OBJ_ROW] < best) best = MEM[GV_PLAYER + OBJ_ROW];
        EXPECT_GE(MEM[GV_PLAYER + OBJ_COL], col - 1);
        EXPECT_LE(MEM[GV_PLAYER + OBJ_COL], col + 1);
    }
    EXPECT_LE(best, top) << "from row " << foot << " after " << s.updates << " updates";
    // The view kept him inside its rows.
    int d = MEM[GV_PLAYER + OBJ_ROW] - MEM[GV_CAMERA_ROW];
    EXPECT_GE(d, 6);
    EXPECT_LE(d, 0x12);
}

// ---------------------------------------------------------------------------
// Small test levels: tests/data/<level>/, built by the image tool into
// levels/<level>.bin beside the program, constructed by the set-up

struct TestLevel : ::testing::Test {
    std::vector<std::string> map;
    char At(int col, int row) const { return map[(size_t)(row - MAP_ROW_TOP)][(size_t)(col & 0xFF)]; }
    // Loads the level's image as the start-up does and runs the set-up.
    void Construct(const std::string& level) {
        map = MapRows(std::string(QELT_SOURCE_DIR) + "/tests/data/" + level + "/map.txt");
        ASSERT_EQ(map.size(), (size_t)MAP_ROWS);
        game_test::Reset();
        std::memset(g_text, 0, sizeof g_text);
        std::vector<unsigned char> img = ReadBytes(std::string(QELT_RUN_DIR) + "/levels/" + level + ".bin");
        ASSERT_GT(img.size(), (size_t)img_Offset(IMG_RUNS)) << level;
        // The image must pass world_CheckImage before it is loaded, and r.msg says which rule
        // failed.
        WORLD_CHECK r = world_CheckImage(img.data(), (long)img.size());
        ASSERT_EQ(r.rule, RULE_OK) << r.msg;
        std::memcpy(&MEM[IMG_BASE], img.data(), img.size());
        game_test::Run(RMCEA1_Initialize_entry);
    }
};

TEST_F(TestLevel, PlayerStartingInTheSeatBoardsWithSpace) {
    game_test::Host host;
    Construct("seat");
    int cc = MEM[GV_CARRIER_COL], cr = MEM[GV_CARRIER_ROW];
    ASSERT_EQ(At(cc, cr), 'C');
    ASSERT_EQ(At(cc + 1, cr), 'S');
    // The set-up's first steps leave him in the seat position, standing,
    // the carrier drawn round his feet.
    EXPECT_EQ(MEM[GV_PLAYER + OBJ_COL], cc + SEAT_DCOL);
    EXPECT_EQ(MEM[GV_PLAYER + OBJ_ROW], cr + SEAT_DROW);
    EXPECT_EQ(MEM[GV_PLAYER + OBJ_STATE], STATE_STAND);
    EXPECT_EQ(Cell(cc, cr), CELL_CARRIER_TL);
    EXPECT_EQ(Cell(cc + 3, cr), CELL_CARRIER_TR);
    EXPECT_EQ(Cell(cc + 1, cr) & 0xF0, CELL_SET_PLAYER) << "his bottom row in the seat";
    EXPECT_EQ(Cell(cc + 2, cr) & 0xF0, CELL_SET_PLAYER + CELL_SPRITE_RIGHT);
    // Space: the action '2' boards him.
    host.Hold({' '});
    game_test::Run(RMC2CB_entry);
    EXPECT_EQ(MEM[GV_PLAYER + OBJ_STATE], STATE_IN_CARRIER);
    EXPECT_EQ(Cell(cc + 1, cr), CELL_PILOT_L);
    EXPECT_EQ(Cell(cc + 2, cr), CELL_PILOT_R);
    EXPECT_EQ(MEM[GV_PLAYER + OBJ_COL], (MEM[GV_CARRIER_COL] + SEAT_DCOL) & 0xFF);
    EXPECT_EQ(MEM[GV_PLAYER + OBJ_ROW], MEM[GV_CARRIER_ROW] + SEAT_DROW);
}

TEST_F(TestLevel, CameraNearColumnF0ShowsTheSeam) {
    game_test::Host host;
    Construct("wrap");
    ASSERT_EQ(MEM[GV_CAMERA_COL], 0xF0) << "the player inside the view's bands: the camera stays";
    int top = MEM[GV_CAMERA_ROW];
    ASSERT_EQ(top, 0xA0);
    // Text columns 0x00-0x0F show map columns 0xF0-0xFF, 0x10-0x27 map
    // columns 0x00-0x17: rock where the level draws it, the base, the
    // player and the open cells.
    int rock = 0;
    for (int t = 0; t < 25; ++t)
        for (int u = 0; u < 40; ++u) {
            // Text column u shows map column 0xF0 + u wrapped, so u = 0x10 is map column 0.
            int col = (0xF0 + u) & 0xFF, row = top + t;
            unsigned char v = g_text[t][u];
            ASSERT_EQ(v, IO[IO_TEXT_VRAM + 40 * t + u]) << u << "," << t;
            if (At(col, row) == 'b') {
                // The set-up writes the base after its view copy: the first
                // view shows the open cells it stands on.
                ASSERT_EQ(v, 0) << u << "," << t;
                continue;
            }
            // Each other text cell shows the map cell under it.
            ASSERT_EQ(v, Cell(col, row)) << u << "," << t;
            switch (At(col, row)) {
            case '#': ASSERT_GE(v, CELL_WALL_FIRST) << std::hex << col << "," << row; ++rock; break;
            case '.': ASSERT_EQ(v, 0) << std::hex << col << "," << row; break;
            case 'P': ASSERT_EQ(v & 0xE0, CELL_SET_PLAYER) << std::hex << col << "," << row; break;
            default: FAIL() << At(col, row);
            }
        }
    // More than a quarter of the 1000 text cells must be rock.
    EXPECT_GT(rock, 25 * 40 / 4);
    EXPECT_EQ(Cell(BASE_COL, BASE_ROW), CELL_BASE_TOP) << "the base stands in the map";
    EXPECT_GE(g_text[4][0x10 + 0x0F], CELL_WALL_FIRST) << "the top of the step at map column 0x0F";
    EXPECT_EQ(g_text[4][0x10 + 0x0E], 0) << "open left of it";
    EXPECT_EQ(g_text[0x0A][0x10 + 4] & 0xF0, CELL_SET_PLAYER) << "the player at map column 4";
    EXPECT_EQ(g_text[0x0A][0x10 + 5] & 0xF0, CELL_SET_PLAYER + CELL_SPRITE_RIGHT);
}

}  // namespace
