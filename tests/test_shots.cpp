// Shots: the fire RMC6E8 and the step over the shot records RMC76B with
// one shot's step, entered through the loop (a shot that ends returns past
// the step straight into it).
#include "game_test.h"

namespace {

using game_test::Cell;
using game_test::Field;
using game_test::Host;
using game_test::Shot;
using game_test::Effect;


void PutShot(int i, int col, int row, unsigned char kind, unsigned char timer) {
    Field(Shot(i), SHOT_COL) = (unsigned char)col;
    Field(Shot(i), SHOT_ROW) = (unsigned char)row;
    Field(Shot(i), SHOT_KIND) = kind;
    Field(Shot(i), SHOT_TIMER) = timer;
}

// The four bytes of a record.
std::vector<int> Rec(uint16_t rec) {
    return {MEM[rec], MEM[(uint16_t)(rec + 1)], MEM[(uint16_t)(rec + 2)], MEM[(uint16_t)(rec + 3)]};
}

void Step() { game_test::Run(RMC76B_entry); }

constexpr int PCOL = 0x50, PROW = 0x80;  // the player's top-left cell

struct ShotTest : ::testing::Test {
    void SetUp() override { game_test::Reset(); }

    // The player standing at (PCOL, PROW), his sprite drawn, pose level.
    static void Player(unsigned char missiles = 5, unsigned char state = STATE_STAND) {
        Field(GV_PLAYER, OBJ_COL) = PCOL;
        Field(GV_PLAYER, OBJ_ROW) = PROW;
        Field(GV_PLAYER, OBJ_STATE) = state;
        Field(GV_PLAYER, OBJ_MISSILES) = missiles;
        Field(GV_PLAYER, OBJ_PATTERN) = 0x41;
        Cell(PCOL, PROW) = 0x41;
        Cell(PCOL + 1, PROW) = 0x51;
        Cell(PCOL, PROW + 1) = 0x44;
        Cell(PCOL + 1, PROW + 1) = 0x54;
    }
    static void Carrier(int col, int row) {
        MEM[GV_CARRIER_COL] = (unsigned char)col;
        MEM[GV_CARRIER_ROW] = (unsigned char)row;
        const unsigned char top[] = {0x69, 0x6A, 0x6B, 0x6C};
        for (int i = 0; i < 4; ++i) {
            Cell(col + i, row) = top[i];
            Cell(col + i, row + 1) = (unsigned char)(0x79 + i);
        }
    }
    // RMC6E8 with these keys held.
    static void Fire(std::initializer_list<int> keys) {
        Host host;
        host.Hold(keys);
        game_test::Run(RMC6E8_entry);
    }
};

// ---------------------------------------------------------------------------
// Fire

TEST_F(ShotTest, FireByActionCode) {
    struct Case {
        int key;
        unsigned char kind;
        int col;             // start column
        unsigned char pose;  // top-left code and pattern
    };
    const Case cases[] = {
        {'7', SHOT_UP_LEFT, PCOL + 1, 0x40},
        {'4', SHOT_LEFT, PCOL, 0x41},
        {'1', SHOT_DOWN_LEFT, PCOL, 0x42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        game_test::Reset();
        Player();
        PutShot(0, 0x10, 0x90, SHOT_LEFT, 5);  // record 0 busy: the next free one is used
        Fire({c.key});
        EXPECT_EQ(Rec(Shot(1)), (std::vector<int>{c.col, PROW, c.kind, SHOT_LIFE_FIGHTER}));
        EXPECT_EQ(Field(GV_PLAYER, OBJ_PATTERN), c.pose);
        EXPECT_EQ(Field(GV_PLAYER, OBJ_MISSILES), 4);
        EXPECT_EQ(Cell(PCOL, PROW), c.pose) << "the pose drawn at the player's own column";
        EXPECT_EQ(Cell(PCOL + 1, PROW), c.pose + 0x10);
        EXPECT_EQ(Cell(PCOL, PROW + 1), 0x44) << "bottom row untouched";
        EXPECT_EQ(Cell(PCOL + 2, PROW), 0);
    }
}

TEST_F(ShotTest, NoShot) {
    struct Case {
        const char* name;
        int key;
        unsigned char missiles, state;
        int liveShots;
    };
    const Case cases[] = {
        {"board", ' ', 5, STATE_STAND, 0},
        {"no key", 0, 5, STATE_STAND, 0},
        {"no missiles", '7', 0, STATE_STAND, 0},
        {"no missiles inside the carrier", '7', 0, STATE_IN_CARRIER, 0},
        {"crouched", '4', 5, STATE_CROUCH, 0},
        {"stunned", '4', 5, 5, 0},
        {"four shots alive", '7', 5, STATE_STAND, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game_test::Reset();
        Player(c.missiles, c.state);
        for (int i = 0; i < c.liveShots; ++i) PutShot(i, 0x10 + i, 0x90, SHOT_LEFT, 5);
        std::vector<unsigned char> before(MEM + SHOT_TABLE, MEM + SHOT_TABLE_END);
        if (c.key) Fire({c.key}); else Fire({});
        EXPECT_TRUE(std::equal(before.begin(), before.end(), MEM + SHOT_TABLE));
        EXPECT_EQ(Field(GV_PLAYER, OBJ_MISSILES), c.missiles);
        EXPECT_EQ(Field(GV_PLAYER, OBJ_PATTERN), 0x41);
        EXPECT_EQ(Cell(PCOL, PROW), 0x41);
    }
}

// With four shots alive the fire returns before the key routine: A still
// holds the search's end (IY's low byte), not the held key's code.
TEST_F(ShotTest, FourShotsAliveSkipTheKeyRoutine) {
    Player();
    for (int i = 0; i < 4; ++i) PutShot(i, 0x10 + i, 0x90, SHOT_LEFT, 5);
    Fire({'7'});
    EXPECT_EQ(A, 0x10);
    EXPECT_EQ(IY, SHOT_PLAYER + 4 * SHOT_SIZE);
    // One of them ends: the next press fires.
    Field(Shot(2), SHOT_ROW) = 0;
    Fire({'7'});
    EXPECT_EQ(Rec(Shot(2)), (std::vector<int>{PCOL + 1, PROW, SHOT_UP_LEFT, SHOT_LIFE_FIGHTER}));
}

TEST_F(ShotTest, CarrierFiresFromItsTopLeftCell) {
    Player(5, STATE_IN_CARRIER);
    Carrier(0x60, 0x90);
    Fire({'7'});
    EXPECT_EQ(Rec(Shot(0)), (std::vector<int>{0x60, 0x90, SHOT_UP_LEFT, SHOT_LIFE_CARRIER}));
    EXPECT_EQ(Field(GV_PLAYER, OBJ_MISSILES), 5);
    EXPECT_EQ(Field(GV_PLAYER, OBJ_PATTERN), 0x41);
    EXPECT_EQ(Cell(PCOL, PROW), 0x41);
}

// ---------------------------------------------------------------------------
// The step

// Fired and stepped once: the trail goes over the shooter's own top-row
// cell, the head one cell on.
TEST_F(ShotTest, FirstStepWritesTheTrailOverTheShootersCell) {
    struct Case { int key; int col; unsigned char trail; int headCol, headRow; unsigned char head; };
    const Case cases[] = {
        {'7', PCOL + 1, 0x21, PCOL, PROW - 1, 0x49},
        {'4', PCOL, 0x22, PCOL - 1, PROW, 0x4A},
        {'1', PCOL, 0x23, PCOL - 1, PROW + 1, 0x4B},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        game_test::Reset();
        Player();
        Fire({c.key});
        Step();
        EXPECT_EQ(Cell(c.col, PROW), c.trail);
        EXPECT_EQ(Rec(Effect(0)), (std::vector<int>{c.col, PROW, c.trail, EFFECT_LIFE_TRAIL}));
        EXPECT_EQ(Cell(c.headCol, c.headRow), c.head);
        EXPECT_EQ(Rec(Shot(0)), (std::vector<int>{c.headCol, c.headRow, Field(Shot(0), SHOT_KIND), 0x0F}));
    }
}

// Head and trail codes of every kind on both sides, and the move.
TEST_F(ShotTest, HeadTrailAndMoveOfEveryKind) {
    struct Case { unsigned char kind; int dc, dr; unsigned char trail; };
    const Case cases[] = {
        {SHOT_UP_LEFT, -1, -1, 0x21}, {SHOT_LEFT, -1, 0, 0x22}, {SHOT_DOWN_LEFT, -1, 1, 0x23},
        {SHOT_DOWN, 0, 1, 0x11}, {SHOT_UP_RIGHT, 1, -1, 0x23}, {SHOT_RIGHT, 1, 0, 0x22},
        {SHOT_DOWN_RIGHT, 1, 1, 0x21}, {SHOT_UP, 0, -1, 0x11},
    };
    for (const Case& c : cases) {
        for (int enemy = 0; enemy < 2; ++enemy) {
            SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << (enemy ? " enemy" : " player"));
            game_test::Reset();
            const int rec = enemy ? 20 : 3;
            PutShot(rec, 0x80, 0x90, c.kind, 9);
            Step();
            EXPECT_EQ(Cell(0x80, 0x90), c.trail);
            EXPECT_EQ(Cell(0x80 + c.dc, 0x90 + c.dr), (enemy ? 0x88 : 0x48) + c.kind);
            EXPECT_EQ(Rec(Shot(rec)), (std::vector<int>{0x80 + c.dc, 0x90 + c.dr, c.kind, 8}));
            EXPECT_EQ(L, enemy ? 0 : 0xFE) << "the owner marker less one";
        }
    }
}

// Three steps: two moves, then the spark 0x27 in the last cell.
TEST_F(ShotTest, CarrierShotMovesTwoCellsAndEndsInASpark) {
    Player(5, STATE_IN_CARRIER);
    Carrier(0x60, 0x90);
    Fire({'1'});
    Step();
    EXPECT_EQ(Cell(0x60, 0x90), 0x23) << "the trail over the carrier's top-left cell";
    EXPECT_EQ(Cell(0x5F, 0x91), 0x4B);
    Step();
    EXPECT_EQ(Cell(0x5F, 0x91), 0x23);
    EXPECT_EQ(Cell(0x5E, 0x92), 0x4B);
    Step();
    EXPECT_EQ(Field(Shot(0), SHOT_ROW), 0) << "freed";
    EXPECT_EQ(Cell(0x5E, 0x92), CELL_SPARK_SPENT);
    EXPECT_EQ(Cell(0x5D, 0x93), 0) << "no third move";
    EXPECT_EQ(Rec(Effect(2)), (std::vector<int>{0x5E, 0x92, 0x23, EFFECT_LIFE_TRAIL}));
    EXPECT_EQ(Rec(Effect(3)), (std::vector<int>{0x5E, 0x92, CELL_SPARK_SPENT, EFFECT_LIFE_SPARK}));
}

TEST_F(ShotTest, TimerCountsSteps) {
    PutShot(0, 0x40, 0x90, SHOT_RIGHT, SHOT_LIFE_FIGHTER);
    int steps = 0;
    while (Field(Shot(0), SHOT_ROW) && steps < 40) {
        Step();
        ++steps;
    }
    EXPECT_EQ(steps, SHOT_LIFE_FIGHTER);
    EXPECT_EQ(Cell(0x40 + 15, 0x90), CELL_SPARK_SPENT) << "15 cells moved";
}

TEST_F(ShotTest, PointBlankIntoAWall) {
    Player();
    Cell(PCOL - 1, PROW) = CELL_TERRAIN;
    Fire({'4'});
    Step();
    EXPECT_EQ(Field(Shot(0), SHOT_ROW), 0);
    EXPECT_EQ(Cell(PCOL, PROW), 0x25) << "the spark replaces the trail in the top-left cell";
    EXPECT_EQ(Cell(PCOL - 1, PROW), CELL_TERRAIN);
    EXPECT_EQ(Rec(Effect(1)), (std::vector<int>{PCOL, PROW, 0x25, EFFECT_LIFE_SPARK}));
}

// A cell of 0x10-0x2F gets no head, and the next step leaves no trail there.
TEST_F(ShotTest, PassableCellsAreCrossedUnseen) {
    for (unsigned char code : {0x10, 0x11, 0x27, 0x2F}) {
        SCOPED_TRACE(int(code));
        game_test::Reset();
        PutShot(12, 0x50, 0x80, SHOT_RIGHT, 5);
        Cell(0x51, 0x80) = code;
        Step();
        EXPECT_EQ(Cell(0x51, 0x80), code);
        EXPECT_EQ(Rec(Shot(12)), (std::vector<int>{0x51, 0x80, SHOT_RIGHT, 4}));
        Step();
        EXPECT_EQ(Cell(0x51, 0x80), code);
        EXPECT_EQ(Cell(0x52, 0x80), 0x9A);
        EXPECT_EQ(Field(Effect(1), EFFECT_ROW), 0) << "one trail only, the first";
    }
}

TEST_F(ShotTest, CodesFrom0x30GoOnAndAreOverwritten) {
    PutShot(0, 0x50, 0x80, SHOT_LEFT, 5);
    Cell(0x50, 0x80) = 0x30;  // in the shot's own cell
    Cell(0x4F, 0x80) = 0xE5;
    Step();
    EXPECT_EQ(Cell(0x50, 0x80), 0x22);
    EXPECT_EQ(Cell(0x4F, 0x80), 0x4A);
}

TEST_F(ShotTest, WrapAtTheColumnSeam) {
    PutShot(0, 0, 0x80, SHOT_LEFT, 5);
    PutShot(13, 0xFF, 0x90, SHOT_RIGHT, 5);
    Step();
    EXPECT_EQ(Rec(Shot(0)), (std::vector<int>{0xFF, 0x80, SHOT_LEFT, 4}));
    EXPECT_EQ(Cell(0xFF, 0x80), 0x4A);
    EXPECT_EQ(Cell(0, 0x80), 0x22);
    EXPECT_EQ(Rec(Shot(13)), (std::vector<int>{0, 0x90, SHOT_RIGHT, 4}));
    EXPECT_EQ(Cell(0, 0x90), 0x9A);
}

// Every live record of both sides is stepped once, in table order, free
// ones skipped.
TEST_F(ShotTest, EveryLiveRecordOnce) {
    const int live[] = {0, 3, 11, 12, 25, 31};
    for (int i : live) PutShot(i, 0x10 + 4 * i, 0x90, SHOT_RIGHT, 5);
    Step();
    for (int i = 0; i < SHOT_COUNT; ++i) {
        bool on = std::find(std::begin(live), std::end(live), i) != std::end(live);
        SCOPED_TRACE(i);
        if (on) {
            EXPECT_EQ(Rec(Shot(i)), (std::vector<int>{0x11 + 4 * i, 0x90, SHOT_RIGHT, 4}));
            EXPECT_EQ(Cell(0x11 + 4 * i, 0x90), i < SHOT_PLAYER_COUNT ? 0x5A : 0x9A);
        } else {
            EXPECT_EQ(Field(Shot(i), SHOT_ROW), 0);
        }
    }
}

// A shot that goes on over an enemy sprite cell with no record: the object
// search leaves DE = 16 and H changed; the next record is stepped all the
// same, and the head still shows the shot's side.
TEST_F(ShotTest, StrideAndOwnerSurviveAnImpactThatGoesOn) {
    PutShot(0, 0x51, 0x80, SHOT_LEFT, 5);
    Cell(0x50, 0x80) = 0x81;  // a light enemy's cell, no record
    PutShot(1, 0x61, 0x70, SHOT_LEFT, 5);
    Step();
    EXPECT_EQ(Cell(0x50, 0x80), 0x4A);
    EXPECT_EQ(Rec(Shot(0)), (std::vector<int>{0x50, 0x80, SHOT_LEFT, 4}));
    EXPECT_EQ(Rec(Shot(1)), (std::vector<int>{0x60, 0x70, SHOT_LEFT, 4})) << "record 1 stepped";
    EXPECT_EQ(Cell(0x60, 0x70), 0x4A);
    EXPECT_EQ(MEM[GV_EXPLOSION], EXPLOSION_START);
}

}  // namespace
