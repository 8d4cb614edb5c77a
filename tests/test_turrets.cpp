// Turrets and mines: the fire RMC626 and its walk RMC60A, the mobile
// turrets' move RMCC02 and its walk RMCBE8, the mine contact RMCC58 and its
// walk RMCC42.  The score add RMCBCD that a blast calls adds nothing here,
// so no test looks at the score or the explosion level.
#include "game_test.h"

#include <vector>

namespace {

using game_test::Cell;
using game_test::Field;
using game_test::Effect;

constexpr uint16_t TURRET = TURRET_LIGHT;   // a fixed turret record
constexpr uint16_t MOBILE = TURRET_MOBILE;  // the first mobile turret record
constexpr uint16_t MINE = MINE_TABLE;       // mine record 0

constexpr int STRAIGHT = 1 << TURRET_STRAIGHT_BIT;  // second random byte
constexpr int DIAGONAL = 0;
constexpr int FIRE = 0x2E;  // a first random byte with no bit of the mask

uint16_t EnemyShot(int i) { return (uint16_t)(SHOT_ENEMY + i * SHOT_SIZE); }

void Player(int col, int row) {
    MEM[GV_PLAYER + OBJ_COL] = (unsigned char)col;
    MEM[GV_PLAYER + OBJ_ROW] = (unsigned char)row;
}

void Turret(uint16_t rec, int col, int row, unsigned char code) {
    Field(rec, TURRET_COL) = (unsigned char)col;
    Field(rec, TURRET_ROW) = (unsigned char)row;
    Cell(col, row) = code;
    Cell(col + 1, row) = code + CELL_STRUCTURE_RIGHT;
}

// Cells of the square around (col, row), radius 3, row by row.
std::vector<int> Around(int col, int row) {
    std::vector<int> v;
    for (int r = row - 3; r <= row + 3; ++r)
        for (int c = col - 3; c <= col + 4; ++c) v.push_back(Cell(c, r));
    return v;
}

struct TurretTest : ::testing::Test {
    void SetUp() override { game_test::Reset(); }

    // One try of the turret at IX = rec.
    static void Fire(uint16_t rec = TURRET) {
        IX = rec;
        game_test::Run(RMC626_entry);
        EXPECT_EQ(IX, rec);
    }
    static bool AnyEnemyShot() {
        for (int i = 0; i < SHOT_ENEMY_COUNT; ++i)
            if (MEM[EnemyShot(i) + SHOT_ROW]) return true;
        return false;
    }
};

// ---------------------------------------------------------------------------
// Fire

// Where the shot starts and which way it goes, from where the player stands
// relative to the turret's left cell (C, B) = (0x80, 0x90).
TEST_F(TurretTest, AimsAtThePlayerFromItsLeftCell) {
    struct Case {
        const char* name;
        int dx, dy, r2;
        int kind, col, row;  // start cell relative to (C, B)
    };
    const Case cases[] = {
        {"own column, below: down from the right cell", 0, 5, STRAIGHT, SHOT_DOWN, 1, 1},
        {"own column, above: up from the right cell", 0, -5, STRAIGHT, SHOT_UP, 1, -1},
        {"own column, below: diagonal to the right", 0, 5, DIAGONAL, SHOT_DOWN_RIGHT, 2, 1},
        {"own column, above: diagonal to the right", 0, -5, DIAGONAL, SHOT_UP_RIGHT, 2, -1},
        {"own cell counts as right and below", 0, 0, DIAGONAL, SHOT_DOWN_RIGHT, 2, 1},
        {"as far across as up: horizontal", 4, -4, STRAIGHT, SHOT_RIGHT, 2, 0},
        {"as far across as down, left: horizontal", -4, 4, STRAIGHT, SHOT_LEFT, -1, 0},
        {"own row, right", 30, 0, STRAIGHT, SHOT_RIGHT, 2, 0},
        {"left, a little lower", -10, 3, STRAIGHT, SHOT_LEFT, -1, 0},
        {"left, a little lower: diagonal", -10, 3, DIAGONAL, SHOT_DOWN_LEFT, -1, 1},
        {"left, far above: up from the left cell", -3, -10, STRAIGHT, SHOT_UP, 0, -1},
        {"left, far above: diagonal", -3, -10, DIAGONAL, SHOT_UP_LEFT, -1, -1},
        {"right, far below: down from the right cell", 3, 10, STRAIGHT, SHOT_DOWN, 1, 1},
        {"127 columns right: right", 0x7F, 0, STRAIGHT, SHOT_RIGHT, 2, 0},
        // dx 0x80: the player counts as left, and |dx| 128 against |dy| 0
        // makes the difference 0x80, a vertical shot.
        {"128 columns right: vertical, from the left cell", 0x80, 0, STRAIGHT, SHOT_DOWN, 0, 1},
        {"128 columns right: diagonal to the left", 0x80, 0, DIAGONAL, SHOT_DOWN_LEFT, -1, 1},
        {"128 columns right, a row above: horizontal left", 0x80, -1, STRAIGHT, SHOT_LEFT, -1, 0},
        {"144 columns right is 112 left: horizontal left", 0x90, 2, STRAIGHT, SHOT_LEFT, -1, 0},
        {"one row below, far right: horizontal", 100, 1, STRAIGHT, SHOT_RIGHT, 2, 0},
    };
    const int C = 0x80, B = 0x90;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game_test::Reset();
        Turret(TURRET, C, B, CELL_LIGHT_TURRET);
        Player(C + c.dx, B + c.dy);
        game_test::QueueRandom({FIRE, c.r2});
        Fire();
        EXPECT_EQ(game_test::Reads(), 2);
        const uint16_t shot = EnemyShot(0);
        EXPECT_EQ(MEM[shot + SHOT_COL], (C + c.col) & 0xFF);
        EXPECT_EQ(MEM[shot + SHOT_ROW], B + c.row);
        EXPECT_EQ(MEM[shot + SHOT_KIND], c.kind);
        EXPECT_EQ(MEM[shot + SHOT_TIMER], SHOT_LIFE_TURRET);
        // The head in the start cell and nothing else around the turret.
        EXPECT_EQ(Cell(C + c.col, B + c.row), CELL_HEAD_ENEMY + c.kind);
        std::vector<int> want(Around(C, B).size(), 0);
        Cell(C + c.col, B + c.row) = 0;
        Cell(C, B) = Cell(C + 1, B) = 0;
        EXPECT_EQ(Around(C, B), want);
    }
}

// The head code for each kind, and start columns across the map's seam.
TEST_F(TurretTest, HeadCodeAndColumnsWrapAtTheSeam) {
    struct Case { int turretCol, playerCol, dy, r2, kind, startCol; };
    const Case cases[] = {
        {0xFF, 0x05, 0, STRAIGHT, SHOT_RIGHT, 0x01},
        {0xFF, 0x05, -9, STRAIGHT, SHOT_UP, 0x00},
        {0x00, 0xF0, 9, DIAGONAL, SHOT_DOWN_LEFT, 0xFF},
        {0x00, 0xF0, -1, DIAGONAL, SHOT_UP_LEFT, 0xFF},
        {0xFE, 0xFF, 3, DIAGONAL, SHOT_DOWN_RIGHT, 0x00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        game_test::Reset();
        Turret(TURRET, c.turretCol, 0x90, CELL_HEAVY_TURRET);
        Player(c.playerCol, 0x90 + c.dy);
        game_test::QueueRandom({FIRE, c.r2});
        Fire();
        const int row = 0x90 + (c.kind == SHOT_RIGHT ? 0 : (c.dy < 0 ? -1 : 1));
        EXPECT_EQ(MEM[EnemyShot(0) + SHOT_COL], c.startCol);
        EXPECT_EQ(MEM[EnemyShot(0) + SHOT_KIND], c.kind);
        EXPECT_EQ(Cell(c.startCol, row), CELL_HEAD_ENEMY + c.kind);
    }
}

TEST_F(TurretTest, FiresOneTimeInSixteen) {
    int fired = 0;
    for (int r1 = 0; r1 < 256; ++r1) {
        game_test::Reset();
        Turret(TURRET, 0x80, 0x90, CELL_LIGHT_TURRET);
        Player(0x90, 0x90);
        game_test::QueueRandom({r1, STRAIGHT});
        Fire();
        const bool shot = AnyEnemyShot();
        EXPECT_EQ(shot, (r1 & TURRET_FIRE_MASK) == 0) << r1;
        EXPECT_EQ(game_test::Reads(), shot ? 2 : 1) << r1;
        fired += shot;
    }
    EXPECT_EQ(fired, 16);
}

TEST_F(TurretTest, TakesTheFirstFreeEnemySideRecord) {
    for (int i : {0, 1, 2, 4}) MEM[EnemyShot(i) + SHOT_ROW] = 0x70;
    MEM[SHOT_PLAYER + SHOT_ROW] = 0;  // player-side records are not searched
    Turret(TURRET, 0x80, 0x90, CELL_LIGHT_TURRET);
    Player(0x90, 0x90);
    game_test::QueueRandom({FIRE, STRAIGHT});
    Fire();
    EXPECT_EQ(MEM[EnemyShot(3) + SHOT_ROW], 0x90);
    EXPECT_EQ(MEM[EnemyShot(3) + SHOT_KIND], SHOT_RIGHT);
    EXPECT_EQ(MEM[EnemyShot(5) + SHOT_ROW], 0);
    EXPECT_EQ(MEM[SHOT_PLAYER + SHOT_ROW], 0);
}

TEST_F(TurretTest, FullShotTableGivesNoShotAfterOneRead) {
    for (int i = 0; i < SHOT_ENEMY_COUNT; ++i) MEM[EnemyShot(i) + SHOT_ROW] = 0x70;
    Turret(TURRET, 0x80, 0x90, CELL_LIGHT_TURRET);
    Player(0x90, 0x90);
    game_test::QueueRandom({FIRE, STRAIGHT});
    Fire();
    EXPECT_EQ(game_test::Reads(), 1);
    for (int i = 0; i < SHOT_SIZE; ++i) EXPECT_EQ(MEM[SHOT_TABLE_END + i], 0) << "nothing past the table";
    EXPECT_EQ(Cell(0x82, 0x90), 0);
}

// Only a cell below 0x10 takes the head; anything else, trails and sparks
// included, stops the shot after both random reads.
TEST_F(TurretTest, StartCellAtOrAbove0x10GivesNoShot) {
    struct Case { unsigned char code; bool shot; };
    const Case cases[] = {
        {0x01, true}, {0x0F, true}, {CELL_PASSABLE, false}, {CELL_TRAIL, false},
        {0x2F, false}, {0x30, false}, {0x41, false}, {0x8A, false}, {0xFF, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        game_test::Reset();
        Turret(TURRET, 0x80, 0x90, CELL_LIGHT_TURRET);
        Player(0x90, 0x90);
        Cell(0x82, 0x90) = c.code;
        game_test::QueueRandom({FIRE, STRAIGHT});
        Fire();
        EXPECT_EQ(game_test::Reads(), 2);
        EXPECT_EQ(AnyEnemyShot(), c.shot);
        EXPECT_EQ(Cell(0x82, 0x90), c.shot ? CELL_HEAD_ENEMY + SHOT_RIGHT : c.code);
    }
}

TEST_F(TurretTest, FireWalkTriesEveryLiveTurretOnce) {
    const std::vector<int> live = {0, 13, 14, 27, 28, 31};
    for (int i : live) Turret((uint16_t)(TURRET_TABLE + i * TURRET_SIZE), 0x10 + 4 * i, 0x90, CELL_LIGHT_TURRET);
    Turret((uint16_t)(TURRET_TABLE + 5 * TURRET_SIZE), 0x30, 0, CELL_LIGHT_TURRET);  // freed
    Player(0xF0, 0x90);
    // Every turret but the one in record 27 declines; that one fires right.
    game_test::QueueRandom({0xFF, 0xFF, 0xFF, FIRE, STRAIGHT, 0xFF, 0xFF});
    game_test::Run(RMC60A_entry);
    EXPECT_EQ(game_test::Reads(), 7);
    EXPECT_EQ(MEM[EnemyShot(0) + SHOT_COL], 0x10 + 4 * 27 + 2);
    EXPECT_EQ(MEM[EnemyShot(0) + SHOT_ROW], 0x90);
    EXPECT_EQ(MEM[EnemyShot(1) + SHOT_ROW], 0);
    EXPECT_EQ(IX, MINE_TABLE);
    EXPECT_EQ(B, 0);
}

// ---------------------------------------------------------------------------
// Mobile turrets

struct MobileTest : ::testing::Test {
    void SetUp() override { game_test::Reset(); }

    static int Row(uint16_t rec = MOBILE) { return Field(rec, TURRET_ROW); }
    static int Timer(uint16_t rec = MOBILE) { return Field(rec, TURRET_MOVE_TIMER); }
    static void Step(uint16_t rec = MOBILE) {
        IX = rec;
        DE = 0x5A03;
        game_test::Run(RMCC02_entry);
        EXPECT_EQ(IX, rec);
        EXPECT_EQ(DE, 0x5A03) << "DE is kept";
    }
    // The turret's two cells at its record's place and no other turret cell
    // in its column pair.
    static void ExpectDrawnAt(int col, int row) {
        for (int r = MAP_ROW_TOP; r <= MAP_ROW_BOTTOM; ++r) {
            EXPECT_EQ(Cell(col, r), r == row ? CELL_MOBILE_TURRET : 0) << r;
            EXPECT_EQ(Cell(col + 1, r), r == row ? CELL_MOBILE_TURRET + CELL_STRUCTURE_RIGHT : 0) << r;
        }
    }
};

TEST_F(MobileTest, FromTimer0SevenStepsUpThenTheRenewal) {
    Turret(MOBILE, 0x50, 0x90, CELL_MOBILE_TURRET);
    game_test::QueueRandom({0x03});
    for (int step = 1; step <= 7; ++step) {
        SCOPED_TRACE(step);
        Step();
        EXPECT_EQ(Timer(), 0x100 - step);
        EXPECT_EQ(Row(), 0x90 - step);
        ExpectDrawnAt(0x50, 0x90 - step);
    }
    EXPECT_EQ(game_test::Reads(), 0);
    game_test::QueueRandom({0x03});
    Step();  // 0xF8: renewed with 3, bit 3 clear, down
    EXPECT_EQ(game_test::Reads(), 1);
    EXPECT_EQ(Timer(), 0x03);
    EXPECT_EQ(Row(), 0x8A);
    ExpectDrawnAt(0x50, 0x8A);
}

// A renewal with low bits r of 1-7 keeps its direction for r steps; with
// r = 0 the renewing step follows bit 3 and the next seven the opposite.
TEST_F(MobileTest, RenewedTimerSetsTheNextSteps) {
    struct Case { int value; std::vector<int> moves; };
    const Case cases[] = {
        {0x03, {+1, +1, +1}},
        {0x0A, {-1, -1}},
        {0x08, {-1, +1, +1, +1, +1, +1, +1, +1}},
        {0x00, {+1, -1, -1, -1, -1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        game_test::Reset();
        Turret(MOBILE, 0x50, 0x90, CELL_MOBILE_TURRET);
        Field(MOBILE, TURRET_MOVE_TIMER) = 1;
        int row = 0x90;
        game_test::QueueRandom({c.value});
        for (size_t i = 0; i < c.moves.size(); ++i) {
            SCOPED_TRACE(i);
            Step();
            row += c.moves[i];
            EXPECT_EQ(Row(), row);
        }
        EXPECT_EQ(game_test::Reads(), 1) << "the next read comes with the next renewal";
        ExpectDrawnAt(0x50, row);
    }
}

TEST_F(MobileTest, MovesOnlyOntoTwoEmptyCells) {
    struct Case { int dcol; unsigned char code; };
    const Case cases[] = {{0, 0x01}, {1, 0x01}, {0, CELL_TRAIL}, {1, 0x2A}, {0, 0xFF}, {1, 0x41}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dcol << " " << int(c.code));
        game_test::Reset();
        Turret(MOBILE, 0x50, 0x90, CELL_MOBILE_TURRET);
        Cell(0x50 + c.dcol, 0x8F) = c.code;
        game_test::QueueRandom({});
        Step();
        EXPECT_EQ(Row(), 0x90);
        EXPECT_EQ(Timer(), 0xFF) << "the timer still counts";
        EXPECT_EQ(Cell(0x50, 0x90), CELL_MOBILE_TURRET);
        EXPECT_EQ(Cell(0x51, 0x90), CELL_MOBILE_TURRET + CELL_STRUCTURE_RIGHT);
        EXPECT_EQ(Cell(0x50 + c.dcol, 0x8F), c.code);
        EXPECT_EQ(Cell(0x51 - c.dcol, 0x8F), 0);
    }
}

TEST_F(MobileTest, BlockedRenewalKeepsTheNewTimer) {
    Turret(MOBILE, 0x50, 0x90, CELL_MOBILE_TURRET);
    Field(MOBILE, TURRET_MOVE_TIMER) = 1;
    Cell(0x51, 0x91) = 0xFC;  // floor under the right cell
    game_test::QueueRandom({0x05});
    Step();
    EXPECT_EQ(game_test::Reads(), 1);
    EXPECT_EQ(Timer(), 0x05);
    EXPECT_EQ(Row(), 0x90);
    Cell(0x51, 0x91) = 0;
    Step();
    EXPECT_EQ(Timer(), 0x04);
    EXPECT_EQ(Row(), 0x91);
}

TEST_F(MobileTest, WalkMovesEveryLiveMobileTurret) {
    for (int i = 0; i < TURRET_MOBILE_COUNT; ++i) {
        const uint16_t rec = (uint16_t)(MOBILE + i * TURRET_SIZE);
        Turret(rec, 0x20 + 8 * i, 0x90, CELL_MOBILE_TURRET);
        Field(rec, TURRET_MOVE_TIMER) = 1;  // each renews
    }
    Field(MOBILE + TURRET_SIZE, TURRET_ROW) = 0;  // record 1 freed
    Cell(0x28, 0x90) = Cell(0x29, 0x90) = 0;
    Turret(TURRET_LIGHT, 0x60, 0x90, CELL_LIGHT_TURRET);  // fixed turrets never move
    game_test::QueueRandom({0x02, 0x02, 0x02});
    game_test::Run(RMCBE8_entry);
    EXPECT_EQ(game_test::Reads(), 3);
    for (int i : {0, 2, 3}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Row((uint16_t)(MOBILE + i * TURRET_SIZE)), 0x91);
        ExpectDrawnAt(0x20 + 8 * i, 0x91);
    }
    EXPECT_EQ(Field(MOBILE + TURRET_SIZE, TURRET_MOVE_TIMER), 1);
    EXPECT_EQ(Field(TURRET_LIGHT, TURRET_MOVE_TIMER), 0);
    EXPECT_EQ(Cell(0x60, 0x90), CELL_LIGHT_TURRET);
    EXPECT_EQ(IX, MINE_TABLE);
    EXPECT_EQ(E, 0);
}

// ---------------------------------------------------------------------------
// Mines

constexpr int MC = 0x60, MR = 0x92;  // the mine's left cell

struct MineTest : ::testing::Test {
    void SetUp() override {
        game_test::Reset();
        // The player standing on the mine, rows MR - 2 and MR - 1.
        Player(MC, MR - 2);
        MEM[GV_PLAYER + OBJ_INPUT] = 0xFF;
        MEM[GV_PLAYER + OBJ_PATTERN] = CELL_SET_PLAYER + FRAME_LEVEL;
        MEM[GV_PLAYER + OBJ_HITS] = 3;
        Mine(MINE, MC, MR);
        game_test::Fill(MC - 4, MR + 1, 10, 0xFC);
    }
    static void Mine(uint16_t rec, int col, int row) {
        Field(rec, MINE_COL) = (unsigned char)col;
        Field(rec, MINE_ROW) = (unsigned char)row;
        Cell(col, row) = CELL_MINE_L;
        Cell(col + 1, row) = CELL_MINE_R;
    }
    static void Contact(uint16_t rec = MINE) {
        IX = rec;
        DE = 0x0310;
        game_test::QueueRandom({});
        game_test::Run(RMCC58_entry);
        EXPECT_EQ(game_test::Reads(), 0);
    }
    static int Hits() { return MEM[GV_PLAYER + OBJ_HITS]; }
};

TEST_F(MineTest, BlastUnderThePlayer) {
    Contact();
    EXPECT_EQ(Field(MINE, MINE_ROW), 0) << "spent";
    EXPECT_EQ(Field(MINE, MINE_COL), MC);
    EXPECT_EQ(Hits(), 2);
    const int want[] = {CELL_RIM_L, CELL_BLAST_L, CELL_BLAST_R, CELL_RIM_R};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Cell(MC - 1 + i, MR), want[i]) << i;
    // The debris ages away; the rims stay.
    EXPECT_EQ(MEM[Effect(0) + EFFECT_COL], MC);
    EXPECT_EQ(MEM[Effect(0) + EFFECT_ROW], MR);
    EXPECT_EQ(MEM[Effect(0) + EFFECT_CODE], CELL_BLAST_L);
    EXPECT_EQ(MEM[Effect(0) + EFFECT_TIMER], EFFECT_LIFE_DEBRIS);
    EXPECT_EQ(MEM[Effect(1) + EFFECT_COL], MC + 1);
    EXPECT_EQ(MEM[Effect(1) + EFFECT_ROW], MR);
    EXPECT_EQ(MEM[Effect(1) + EFFECT_CODE], CELL_BLAST_R);
    EXPECT_EQ(MEM[Effect(1) + EFFECT_TIMER], EFFECT_LIFE_DEBRIS);
    EXPECT_EQ(MEM[Effect(2) + EFFECT_ROW], 0);
    // His step ran at once: up two rows with dy -7, then the fall begins.
    EXPECT_EQ(MEM[GV_PLAYER + OBJ_ROW], MR - 4);
    EXPECT_EQ(MEM[GV_PLAYER + OBJ_COL], MC);
    EXPECT_EQ((signed char)MEM[GV_PLAYER + OBJ_DY], -6);
    EXPECT_EQ(Cell(MC, MR - 4), CELL_SET_PLAYER + FRAME_LEVEL);
    EXPECT_EQ(Cell(MC, MR - 2), 0);
    EXPECT_EQ(Cell(MC + 1, MR - 1), 0);
}

TEST_F(MineTest, OnlyThePlayersFeetRightAboveTheLeftCellTriggerIt) {
    struct Case { const char* name; int col, row; };
    const Case cases[] = {
        {"one column right", MC + 1, MR - 2},
        {"one column left", MC - 1, MR - 2},
        {"one row higher", MC, MR - 3},
        {"one row lower", MC, MR - 1},
        {"on the mine's row", MC, MR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Player(c.col, c.row);
        Contact();
        EXPECT_EQ(Field(MINE, MINE_ROW), MR);
        EXPECT_EQ(Hits(), 3);
        EXPECT_EQ(MEM[GV_PLAYER + OBJ_DY], 0);
        EXPECT_EQ(MEM[GV_PLAYER + OBJ_ROW], c.row) << "no step";
        EXPECT_EQ(Cell(MC, MR), CELL_MINE_L);
        EXPECT_EQ(Cell(MC + 1, MR), CELL_MINE_R);
        EXPECT_EQ(MEM[Effect(0) + EFFECT_ROW], 0);
    }
}

TEST_F(MineTest, AnEnemyAboveItDoesNotTriggerIt) {
    Player(0x20, 0x80);
    Field(OBJ_HEAVY, OBJ_COL) = MC;
    Field(OBJ_HEAVY, OBJ_ROW) = MR - 2;
    game_test::Run(RMCC42_entry);
    EXPECT_EQ(Field(MINE, MINE_ROW), MR);
    EXPECT_EQ(Hits(), 3);
}

TEST_F(MineTest, BlastAtOneFighterHitLeavesNone) {
    MEM[GV_PLAYER + OBJ_HITS] = 1;
    Contact();
    EXPECT_EQ(Hits(), 0);
    MEM[GV_PLAYER + OBJ_HITS] = 0;
    Mine((uint16_t)(MINE + MINE_SIZE), MC, MR - 2);
    Player(MC, MR - 4);
    Contact((uint16_t)(MINE + MINE_SIZE));
    EXPECT_EQ(Hits(), 0xFF) << "no test here: the end check decides";
}

TEST_F(MineTest, CraterRimsAreWrittenWhateverTheCellsHeld) {
    for (unsigned char code : {0x00, 0x11, 0x41, 0x8A, 0xC1, 0xD1, 0xDF, 0xFB, 0xFF}) {
        SCOPED_TRACE(int(code));
        SetUp();
        Cell(MC - 1, MR) = code;
        Cell(MC + 2, MR) = code;
        Contact();
        EXPECT_EQ(Cell(MC - 1, MR), CELL_RIM_L);
        EXPECT_EQ(Cell(MC + 2, MR), CELL_RIM_R);
    }
}

TEST_F(MineTest, SecondDebrisRecordSearchesOnFromTheFirst) {
    for (int i : {0, 2, 3}) MEM[Effect(i) + EFFECT_ROW] = 0x70;
    Contact();
    EXPECT_EQ(MEM[Effect(1) + EFFECT_CODE], CELL_BLAST_L);
    EXPECT_EQ(MEM[Effect(4) + EFFECT_CODE], CELL_BLAST_R);
    EXPECT_EQ(MEM[Effect(4) + EFFECT_COL], MC + 1);
}

// The blast's effect bursts need DE = 4; the caller's count in E and its
// record in IX come back as they were.
TEST_F(MineTest, BlastKeepsTheCallersIXAndDE) {
    Contact();
    ASSERT_EQ(Field(MINE, MINE_ROW), 0);
    EXPECT_EQ(IX, MINE);
    EXPECT_EQ(DE, 0x0310);
}

// After a blast at record 0 the walk goes on through all sixteen records
// and no further: the player, thrown up two rows, stands right above the
// mine of record 15, and a mine-like record just past the table also lies
// under him.
TEST_F(MineTest, WalkGoesOnAfterABlastAndStopsAfterTheSixteenth) {
    const uint16_t last = (uint16_t)(MINE + (MINE_COUNT - 1) * MINE_SIZE);
    Field(last, MINE_COL) = MC;
    Field(last, MINE_ROW) = MR - 2;
    Field(MINE_TABLE + MINE_COUNT * MINE_SIZE, MINE_COL) = MC;
    Field(MINE_TABLE + MINE_COUNT * MINE_SIZE, MINE_ROW) = MR - 4;
    Field(MINE + MINE_SIZE, MINE_COL) = MC;  // spent: skipped
    game_test::QueueRandom({});
    game_test::Run(RMCC42_entry);
    EXPECT_EQ(Field(MINE, MINE_ROW), 0);
    EXPECT_EQ(Field(last, MINE_ROW), 0) << "record 15 was tested after the blast";
    EXPECT_EQ(Hits(), 1);
    EXPECT_EQ(MEM[GV_PLAYER + OBJ_ROW], MR - 6);
    EXPECT_EQ(IX, MINE_TABLE + MINE_COUNT * MINE_SIZE);
    EXPECT_EQ(E, 0);
    EXPECT_EQ(game_test::Reads(), 0);
}

}  // namespace
