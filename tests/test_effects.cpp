// Timed effects: the ageing RMC6B8, the debris cell RMC5E3 and the burst
// add RMC926, on the effect table and a few cells.
#include "game_test.h"

namespace {

using game_test::Cell;
using game_test::Effect;


// An effect record with its code in the cell.
void Put(uint16_t rec, int col, int row, unsigned char code, unsigned char timer) {
    // The record and its cell start out holding the same code, because ageing clears a cell only
    // while it still holds its record's code.
    MEM[rec + EFFECT_COL] = (unsigned char)col;
    MEM[rec + EFFECT_ROW] = (unsigned char)row;
    MEM[rec + EFFECT_CODE] = code;
    MEM[rec + EFFECT_TIMER] = timer;
    Cell(col, row) = code;
}

// Every record of the table live, in cells of row 0x90 onward.
void FillTable() {
    // Every record gets code 0x24 and timer 0x20, so 0x20 passes of Age free the whole table. The
    // columns are 0, 1, 2 and so on, and the row moves on by one after each 256 records.
    for (int i = 0; i < EFFECT_COUNT; ++i) Put(Effect(i), i, 0x90 + i / 256, 0x24, 0x20);
}

// One call runs a single ageing pass of RMC6B8 over the effect table.
void Age() { game_test::Run(RMC6B8_entry); }

struct EffectTest : ::testing::Test {
    // Tests that loop over cases call Reset again for each case, so no case sees another case's
    // cells or records.
    void SetUp() override { game_test::Reset(); }
};

// ---------------------------------------------------------------------------
// Ageing

TEST_F(EffectTest, LifetimesOfTrailSparkAndDebris) {
    struct Case { unsigned char code, timer; int col; };
    // The three records sit at table indices 0, 7 and 14, with timers 8, 0x10 and 0x20. The loop
    // runs 0x20 passes, so the longest-lived effect expires on the last pass.
    const Case cases[] = {{CELL_TRAIL, 8, 0x10}, {0x15, 0x10, 0x11}, {0x2F, 0x20, 0x12}};
    for (int i = 0; i < 3; ++i) Put(Effect(i * 7), cases[i].col, 0x80, cases[i].code, cases[i].timer);
    for (int pass = 1; pass <= 0x20; ++pass) {
        Age();
        for (int i = 0; i < 3; ++i) {
            const Case& c = cases[i];
            // A record with timer t is gone after pass t. For example, the trail with timer 8
            // still has timer 1 and its cell after pass 7. Pass 8 zeroes its cell, its row and its
            // timer.
            const bool gone = pass >= c.timer;
            SCOPED_TRACE(testing::Message() << "code " << int(c.code) << " pass " << pass);
            EXPECT_EQ(Cell(c.col, 0x80), gone ? 0 : c.code);
            EXPECT_EQ(MEM[Effect(i * 7) + EFFECT_ROW], gone ? 0 : 0x80);
            EXPECT_EQ(MEM[Effect(i * 7) + EFFECT_TIMER], gone ? 0 : c.timer - pass);
        }
    }
}

TEST_F(EffectTest, CellOverwrittenBeforeExpiryIsLeftAlone) {
    // The timer is 2, and the cell is changed before the first pass. The expiry on pass 2
    // therefore finds another code and leaves the cell as it is.
    Put(Effect(0), 0x20, 0x80, 0x21, 2);
    Cell(0x20, 0x80) = 0x41;  // a sprite moved in
    Age();
    Age();
    EXPECT_EQ(Cell(0x20, 0x80), 0x41);
    EXPECT_EQ(MEM[Effect(0) + EFFECT_ROW], 0) << "the record is free all the same";
}

TEST_F(EffectTest, OlderEffectWithTheSameCodeClearsANewerOne) {
    // Records 3 and 1 share one cell and one code. Record 3 expires after two passes and clears
    // the cell, while record 1 still has a timer of 3.
    Put(Effect(3), 0x20, 0x80, 0x24, 2);
    Put(Effect(1), 0x20, 0x80, 0x24, 5);
    Age();
    Age();
    EXPECT_EQ(Cell(0x20, 0x80), 0);
    EXPECT_EQ(MEM[Effect(1) + EFFECT_ROW], 0x80);
    // Record 1 expires on pass 5, which is the third pass here. It finds 0x27 instead of 0x24, so
    // it frees itself without touching the cell.
    Cell(0x20, 0x80) = 0x27;
    Age();
    Age();
    Age();
    EXPECT_EQ(Cell(0x20, 0x80), 0x27) << "the newer one finds another code";
    EXPECT_EQ(MEM[Effect(1) + EFFECT_ROW], 0);
}

TEST_F(EffectTest, OverflowSlotAndSpentRecordsAreNotAged) {
    FillTable();
    Put(EFFECT_OVERFLOW, 0x40, 0x88, 0x2A, 5);
    // A record with a live row and a timer of 0 is neither counted down nor freed, and its cell
    // stays as it is.
    Put(Effect(9), 0x41, 0x88, 0x2B, 0);  // live row, timer already 0
    // 0x30 passes are more than the 0x20 timers that FillTable sets, so every other table record
    // must be free by the end.
    for (int i = 0; i < 0x30; ++i) Age();
    EXPECT_EQ(MEM[EFFECT_OVERFLOW + EFFECT_TIMER], 5);
    EXPECT_EQ(MEM[EFFECT_OVERFLOW + EFFECT_ROW], 0x88);
    EXPECT_EQ(Cell(0x40, 0x88), 0x2A) << "the overflow slot's cell is never cleared";
    EXPECT_EQ(MEM[Effect(9) + EFFECT_TIMER], 0);
    EXPECT_EQ(Cell(0x41, 0x88), 0x2B);
    EXPECT_EQ(MEM[Effect(0) + EFFECT_ROW], 0);
    EXPECT_EQ(Cell(0, 0x90), 0);
    EXPECT_EQ(MEM[Effect(EFFECT_COUNT - 1) + EFFECT_ROW], 0);
    EXPECT_EQ(IX, EFFECT_OVERFLOW);
}

// ---------------------------------------------------------------------------
// A debris cell

TEST_F(EffectTest, DebrisLandsOnlyBelow0x30) {
    struct Case { unsigned char cell; bool written; };
    const Case cases[] = {
        {0x00, true}, {0x11, true}, {0x2F, true},
        {0x30, false}, {0x48, false}, {0xC1, false}, {0xFF, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.cell));
        game_test::Reset();
        Put(Effect(0), 0x10, 0x80, 0x26, 9);
        Put(Effect(1), 0x11, 0x80, 0x26, 9);
        Cell(0x30, 0x84) = c.cell;
        A = 0x2D;
        // B holds the row (0x84) and C holds the column (0x30), as the COL and ROW fields written
        // below show.
        BC = 0x8430;
        game_test::Run(RMC5E3_entry);
        EXPECT_EQ(BC, 0x8430);
        // A cell below 0x30 is overwritten. The new record goes to Effect(2) because records 0 and
        // 1 are live, and it gets timer 0x20. A cell of 0x30 or above is kept; A then returns that
        // cell's value and D keeps the code.
        if (c.written) {
            EXPECT_EQ(Cell(0x30, 0x84), 0x2D);
            EXPECT_EQ(A, 0x2D);
            EXPECT_EQ(DE, EFFECT_SIZE);
            EXPECT_EQ(IY, Effect(2));
            EXPECT_EQ(MEM[Effect(2) + EFFECT_COL], 0x30);
            EXPECT_EQ(MEM[Effect(2) + EFFECT_ROW], 0x84);
            EXPECT_EQ(MEM[Effect(2) + EFFECT_CODE], 0x2D);
            EXPECT_EQ(MEM[Effect(2) + EFFECT_TIMER], 0x20);
        } else {
            EXPECT_EQ(Cell(0x30, 0x84), c.cell);
            EXPECT_EQ(A, c.cell);
            EXPECT_EQ(D, 0x2D);
            EXPECT_EQ(MEM[Effect(2) + EFFECT_ROW], 0);
        }
    }
}

TEST_F(EffectTest, DebrisIntoAFullTableTakesTheOverflowSlot) {
    FillTable();
    A = 0x2C;
    BC = 0x8830;
    game_test::Run(RMC5E3_entry);
    EXPECT_EQ(IY, EFFECT_OVERFLOW);
    EXPECT_EQ(MEM[EFFECT_OVERFLOW + EFFECT_CODE], 0x2C);
    EXPECT_EQ(MEM[EFFECT_OVERFLOW + EFFECT_ROW], 0x88);
    // The cell at row 0x88 is empty, because FillTable uses rows 0x90 and up. So the overflow
    // slot's cell is still written here.
    EXPECT_EQ(Cell(0x30, 0x88), 0x2C);
}

// ---------------------------------------------------------------------------
// A burst

// One add of a burst: A = code at (col, row), the search going on from IY
// with H records left.
void Add(unsigned char code, int col, int row) {
    A = code;
    C = (unsigned char)col;
    B = (unsigned char)row;
    // IY, DE and H are not set here, so each add carries on from the search state left by the
    // previous add.
    game_test::Run(RMC926_entry);
}

TEST_F(EffectTest, BurstContinuesFromTheRecordJustFilled) {
    Put(Effect(1), 0x10, 0x80, 0x26, 9);
    IY = EFFECT_TABLE;
    DE = EFFECT_SIZE;
    H = EFFECT_COUNT;
    F = FLAG_Z | FLAG_C;
    // Record 0 is free, so the first add fills it in place: IY and H stay the same, and A and F
    // come back unchanged.
    Add(0x2A, 0x20, 0x80);
    EXPECT_EQ(IY, Effect(0));
    EXPECT_EQ(H, EFFECT_COUNT);
    EXPECT_EQ(A, 0x2A) << "A kept";
    EXPECT_EQ(F, FLAG_Z | FLAG_C) << "flags kept";
    F = 0;
    Add(0x26, 0x21, 0x80);
    EXPECT_EQ(IY, Effect(2)) << "record 1 is live";
    // The second add steps past the just-filled record 0 and the live record 1. That lowers H by 2
    // and writes timer 0x20 into record 2.
    EXPECT_EQ(H, EFFECT_COUNT - 2);
    EXPECT_EQ(F, 0);
    const unsigned char want[] = {0x21, 0x80, 0x26, 0x20};
    EXPECT_EQ(std::memcmp(&MEM[Effect(2)], want, 4), 0);
    EXPECT_EQ(Cell(0x21, 0x80), 0) << "the add writes no cell";
}

// Once a burst has gone into the overflow slot, its further adds go there
// too: the freed turret and the spent mine after the effect table stay free.
TEST_F(EffectTest, BurstIntoAFullTableStaysInTheOverflowSlot) {
    struct Case { const char* name; int freeRecord; int overflowAt; };
    const Case cases[] = {
        {"table full", -1, 0},
        {"last record free", EFFECT_COUNT - 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game_test::Reset();
        FillTable();
        if (c.freeRecord >= 0) MEM[Effect(c.freeRecord) + EFFECT_ROW] = 0;
        IY = EFFECT_TABLE;
        DE = EFFECT_SIZE;
        H = EFFECT_COUNT;
        const unsigned char codes[] = {0x2A, 0x26, 0x24, 0x28, 0x00};
        for (int i = 0; i < 5; ++i) {
            // The columns alternate between 0x50 and 0x51, and the rows go from 0x84 to 0x86. The
            // fifth add uses code 0.
            Add(codes[i], 0x50 + (i & 1), 0x84 + (i >> 1));
            if (i < c.overflowAt) {
                EXPECT_EQ(IY, Effect(c.freeRecord)) << i;
                EXPECT_EQ(H, 1);
            } else {
                EXPECT_EQ(IY, EFFECT_OVERFLOW) << i;
                EXPECT_EQ(H, 0);
                EXPECT_EQ(MEM[EFFECT_OVERFLOW + EFFECT_CODE], codes[i]);
            }
        }
        // The 0x100 bytes from TURRET_TABLE must stay zero, showing that the adds into the
        // overflow slot wrote nowhere past it.
        for (int b = 0; b < 0x100; ++b) ASSERT_EQ(MEM[TURRET_TABLE + b], 0) << "turret and mine tables untouched";
    }
}

}  // namespace
