// Enemies: the decision RMC430 with given random values, the walks RMC541
// and RMC55D, and the heavy enemies' home rule RMC57A.
#include "game_test.h"

#include <vector>

namespace {

using game_test::Cell;
using game_test::Field;

// The record every single-enemy test works on is the first heavy record, and Decide always points
// IX at it.
constexpr uint16_t REC = OBJ_HEAVY;
// Enemy stores this byte in OBJ_INPUT, so a row that expects SENTINEL afterwards shows that the
// decision left the input unwritten.
constexpr unsigned char SENTINEL = 0x77;  // an input byte no decision writes

// SetUp resets the emulated memory and registers once per test, so a table-driven test must also
// call game_test::Reset for each of its rows.
struct EnemyTest : ::testing::Test {
    void SetUp() override { game_test::Reset(); }

    // The player's column and row go into the player record and the carrier's into globals. The
    // decision picks one of these two as its target.
    static void Targets(int playerCol, int playerRow, int carrierCol, int carrierRow) {
        MEM[GV_PLAYER + OBJ_COL] = (unsigned char)playerCol;
        MEM[GV_PLAYER + OBJ_ROW] = (unsigned char)playerRow;
        MEM[GV_CARRIER_COL] = (unsigned char)carrierCol;
        MEM[GV_CARRIER_ROW] = (unsigned char)carrierRow;
    }
    // OBJ_ENERGY holds the decision counter that Counter reads back. The input byte is set to
    // SENTINEL last, whatever the other arguments are.
    static void Enemy(uint16_t rec, int col, int row, int home, int counter = 0,
                      unsigned char state = STATE_STAND, unsigned char pattern = 0x81) {
        Field(rec, OBJ_COL) = (unsigned char)col;
        Field(rec, OBJ_ROW) = (unsigned char)row;
        Field(rec, OBJ_HOME) = (unsigned char)home;
        Field(rec, OBJ_ENERGY) = (unsigned char)counter;
        Field(rec, OBJ_STATE) = state;
        Field(rec, OBJ_PATTERN) = pattern;
        Field(rec, OBJ_INPUT) = SENTINEL;
    }
    // RMC430 runs on the record at IX. The EXPECT checks that the routine hands IX back unchanged,
    // since the walks advance IX from record to record.
    static void Decide() {
        IX = REC;
        game_test::Run(RMC430_entry);
        EXPECT_EQ(IX, REC);
    }
    static int Input() { return Field(REC, OBJ_INPUT); }
    static int Counter() { return Field(REC, OBJ_ENERGY); }
    // A shot record counts as live when its row byte is non-zero. This is the same test that
    // FireCases uses when it occupies the first two records.
    static bool AnyEnemyShot() {
        for (int i = 0; i < SHOT_ENEMY_COUNT; ++i)
            if (MEM[SHOT_ENEMY + i * SHOT_SIZE + SHOT_ROW]) return true;
        return false;
    }
};

// ---------------------------------------------------------------------------
// Target choice and patrol

TEST_F(EnemyTest, TargetAndPatrolWithoutRandomReads) {
    // input and counterAfter are the expected OBJ_INPUT and OBJ_ENERGY after one decision.
    // playerCol, carrierCol, home and col are the columns that choose the target or patrol.
    struct Case {
        const char* name;
        int playerCol, carrierCol, home, col, counter;
        int input, counterAfter;
    };
    const Case cases[] = {
        // Target left of the enemy: the hop, no fire test, no random read.
        {"player in columns 0-39 is a target for home 1", 30, 250, 1, 100, 0, 0xFA, 1},
        {"hop pauses after four decisions", 30, 250, 1, 100, 3, 0xFF, 4},
        {"carrier when the player is out of reach", 200, 50, 150, 100, 0, 0xFA, 1},
        // No target: toward home.
        {"home 0 never has a target", 30, 30, 0, 100, 0, 0xFB, 1},
        {"home 0 in column 0 keeps its input", 30, 30, 0, 0, 5, SENTINEL, 5},
        {"patrol right, hopping", 200, 200, 150, 100, 4, 0xF6, 5},
        {"patrol left, hopping", 200, 200, 150, 160, 4, 0xFA, 5},
        {"patrol band: within 20 columns right of home", 200, 200, 150, 131, 2, SENTINEL, 2},
        {"patrol band edge: 20 columns", 200, 200, 150, 130, 2, 0xF7, 3},
        {"home 0xD7 misses a player in column 0xFF", 0xFF, 0xFF, 0xD7, 100, 0, 0xF7, 1},
        // Home 0xD8 reaches him: steering (no change at counter 1), too far right to fire.
        {"home 0xD8 reaches a player in column 0xFF", 0xFF, 0xFF, 0xD8, 100, 0, SENTINEL, 1},
    };
    // Patrol rows with home 150 compare columns. Column 131, 19 columns from home, leaves both
    // input and counter alone. Column 130, 20 columns from home, steps the counter from 2 to 3 and
    // writes 0xF7.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game_test::Reset();
        Targets(c.playerCol, 0x80, c.carrierCol, 0x80);
        Enemy(REC, c.col, 0x80, c.home, c.counter);
        // Three zero bytes are queued, yet Reads() must stay 0. Every path in this table decides
        // without a random value and without a fire test.
        game_test::QueueRandom({0x00, 0x00, 0x00});
        Decide();
        EXPECT_EQ(Input(), c.input);
        EXPECT_EQ(Counter(), c.counterAfter);
        EXPECT_EQ(game_test::Reads(), 0);
        EXPECT_FALSE(AnyEnemyShot());
    }
}

// Hop or random steering by where the target lies.  Steering with a counter
// of 0 only advances the counter; the hop writes 0xFA.  Both go on to the
// fire test, which reads r4 and r5 when the target is not to the left.
TEST_F(EnemyTest, AimChoosesHopOrSteering) {
    // reads counts the random bytes consumed. With the enemy at column 100 and row 0x80, the row
    // "right, higher by as much as across" puts the target 10 columns right and 10 rows up, and it
    // hops. At only 4 rows up, the enemy steers instead.
    struct Case { const char* name; int tc, tr; bool hop; int reads; };
    const Case cases[] = {
        {"right, level", 120, 0x80, false, 2},
        {"same column", 100, 0x80, true, 2},
        {"same column, below", 100, 0x88, true, 2},
        {"right, higher by more than across", 110, 0x70, true, 2},
        {"right, higher by as much as across", 110, 0x76, true, 2},
        {"right, higher by less", 110, 0x7C, false, 2},
        {"right, lower by as much as across", 110, 0x8A, true, 2},
        {"right, lower by less", 110, 0x84, false, 2},
        {"left", 90, 0x80, true, 0},
        {"more than 128 columns right: steering, and no fire", 240, 0x80, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game_test::Reset();
        Targets(c.tc, c.tr, 0, 0);
        Enemy(REC, 100, 0x80, 0xF0);
        // Two 0xFF bytes serve as r4 and r5 on the rows that reach the fire test, and they give no
        // shot. Left targets and targets more than 128 columns away read neither byte.
        game_test::QueueRandom({0xFF, 0xFF});
        Decide();
        // Both the hop and the steering step the counter from 0 to 1. Only the hop writes the
        // input.
        EXPECT_EQ(Input(), c.hop ? 0xFA : SENTINEL);
        EXPECT_EQ(Counter(), 1);
        EXPECT_EQ(game_test::Reads(), c.reads);
        EXPECT_FALSE(AnyEnemyShot());
    }
}

// Only the counters 3 and 7 draw r1 to r3. The counter afterwards comes from those bytes, not from
// a plain step: from 3, the first three rows leave it at 3, 4 and 1.
TEST_F(EnemyTest, RandomSteeringAtEveryFourthDecision) {
    struct Case { int counter, r1, r2, r3; int input, counterAfter, reads; };
    const Case cases[] = {
        {3, 0x20, 0x00, 0x08, 0xF6, 3, 5},   // right, up
        {3, 0x30, 0x02, 0x00, 0xFF, 4, 5},   // none
        {3, 0x00, 0x06, 0x08, 0xFA, 1, 5},   // left, up
        {7, 0xDF, 0xF9, 0xF7, 0xF7, 2, 5},   // bits 4-5 of r1; bit 3 of r3 clear
        {0, 0x00, 0x00, 0x00, SENTINEL, 1, 2},
        {1, 0x00, 0x00, 0x00, SENTINEL, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counter);
        game_test::Reset();
        Targets(120, 0x80, 0, 0);
        Enemy(REC, 100, 0x80, 0xF0, c.counter);
        // After r1-r3 (when read) come r4 and r5 with no shot.
        if (c.reads == 5) {
            game_test::QueueRandom({c.r1, c.r2, c.r3, 0xFF, 0xFF});
        } else {
            game_test::QueueRandom({0xFF, 0xFF});
        }
        Decide();
        EXPECT_EQ(Input(), c.input);
        EXPECT_EQ(Counter(), c.counterAfter);
        EXPECT_EQ(game_test::Reads(), c.reads);
    }
}

// ---------------------------------------------------------------------------
// Fire

TEST_F(EnemyTest, FireCases) {
    // kind is the shot record's kind byte, where 0 means no shot is expected. shotCol is its
    // column, and pattern_ is the enemy's pattern after the decision.
    struct Case {
        const char* name;
        int tc, tr, col;
        unsigned char state, pattern;
        std::vector<int> randoms;
        int reads;
        int kind;            // 0: no shot
        int shotCol;
        int pattern_;        // pattern after
    };
    // Diagonal rows consume one random byte and straight rows consume two. The down-right row
    // fires from the enemy's right cell, so the shot sits at column 101 when the enemy is at
    // column 100.
    const Case cases[] = {
        {"diagonal up-right, target higher", 110, 0x7C, 100, 0, 0x81, {0x01}, 1, 0x11, 100, 0x80},
        {"diagonal down-right from the right cell", 110, 0x84, 100, 0, 0x81, {0x20}, 1, 0x13, 101, 0x82},
        {"straight", 120, 0x80, 100, 0, 0x81, {0x02, 0xC1}, 2, 0x12, 100, 0x81},
        {"heavy enemy, straight", 120, 0x80, 100, 0, 0xA0, {0xFF, 0x40}, 2, 0x12, 100, 0xA1},
        {"no shot", 120, 0x80, 100, 0, 0x81, {0x02, 0x02}, 2, 0, 0, 0x81},
        {"own column may fire", 100, 0x80, 100, 0, 0x81, {0x00}, 1, 0x11, 100, 0x80},
        {"target far left: up-right", 10, 0x80, 200, 0, 0x81, {0x00}, 1, 0x11, 200, 0x80},
        {"crouched never fires, r4 still read", 110, 0x7C, 100, STATE_CROUCH, 0x81, {0x01}, 1, 0, 0, 0x81},
        {"stunned never fires, r5 still read", 120, 0x80, 100, 5, 0x81, {0x02, 0x00}, 2, 0, 0, 0x81},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game_test::Reset();
        Targets(c.tc, c.tr, 0, 0);
        Enemy(REC, c.col, 0x80, 0xF0, 0, c.state, c.pattern);
        // Two live records first: the shot takes the third.
        MEM[SHOT_ENEMY + SHOT_ROW] = 0x90;
        MEM[SHOT_ENEMY + SHOT_SIZE + SHOT_ROW] = 0x90;
        game_test::QueueRandom(c.randoms);
        Decide();
        EXPECT_EQ(game_test::Reads(), c.reads);
        EXPECT_EQ(Field(REC, OBJ_PATTERN), c.pattern_);
        const uint16_t shot = SHOT_ENEMY + 2 * SHOT_SIZE;
        if (c.kind) {
            EXPECT_EQ(MEM[shot + SHOT_COL], c.shotCol);
            EXPECT_EQ(MEM[shot + SHOT_ROW], 0x80);
            EXPECT_EQ(MEM[shot + SHOT_KIND], c.kind);
            // Every shot in this table starts with the timer 0x10 and the enemy's own row, 0x80.
            EXPECT_EQ(MEM[shot + SHOT_TIMER], 0x10);
            EXPECT_EQ(Cell(c.col, 0x80), c.pattern_) << "firing pose at the enemy's own column";
            // The enemy's right-hand cell carries the same pose offset by CELL_SPRITE_RIGHT. Rows
            // without a shot leave both cells at 0.
            EXPECT_EQ(Cell(c.col + 1, 0x80), c.pattern_ + CELL_SPRITE_RIGHT);
        } else {
            EXPECT_EQ(MEM[shot + SHOT_ROW], 0);
            EXPECT_EQ(Cell(c.col, 0x80), 0);
            EXPECT_EQ(Cell(c.col + 1, 0x80), 0);
        }
    }
}

// Every shot record is live, so the diagonal chosen by the fourth byte finds no free record. The
// steering input 0xF6 still stands, the pattern stays 0x81 and no pose is drawn.
TEST_F(EnemyTest, FullShotTableKeepsThePose) {
    for (int i = 0; i < SHOT_ENEMY_COUNT; ++i) MEM[SHOT_ENEMY + i * SHOT_SIZE + SHOT_ROW] = 0x90;
    Targets(120, 0x80, 0, 0);
    Enemy(REC, 100, 0x80, 0xF0, 3);
    game_test::QueueRandom({0x00, 0x00, 0x08, 0x01});  // steer, then a diagonal
    Decide();
    EXPECT_EQ(game_test::Reads(), 4);
    EXPECT_EQ(Input(), 0xF6) << "the steering stays";
    EXPECT_EQ(Field(REC, OBJ_PATTERN), 0x81);
    EXPECT_EQ(MEM[SHOT_TABLE_END + SHOT_ROW], 0) << "nothing past the table";
    EXPECT_EQ(Cell(100, 0x80), 0);
}

// The enemy and its target both sit in row 0. The straight shot's kind is written into the first
// shot record while that record's row stays 0, and the pose goes to IO rather than to the map.
TEST_F(EnemyTest, FreedHeavyRecordWritesAFreeShotRecord) {
    Targets(120, 0, 0, 0);
    Enemy(REC, 100, 0, 0xF0);
    game_test::QueueRandom({0x02, 0x00});  // straight shot
    Decide();
    EXPECT_EQ(MEM[SHOT_ENEMY + SHOT_KIND], SHOT_RIGHT);
    EXPECT_EQ(MEM[SHOT_ENEMY + SHOT_ROW], 0) << "the record stays free";
    EXPECT_EQ(IO[100], 0x81) << "the pose lands outside the map";
}

// ---------------------------------------------------------------------------
// The walks

TEST_F(EnemyTest, DecisionWalkVisitsLiveRecordsOnly) {
    // last is the final enemy record, so the walk is shown to reach the end of the table.
    const uint16_t last = OBJ_HEAVY + (OBJ_ENEMY_COUNT - 1) * OBJ_SIZE;
    Targets(30, 0x80, 30, 0x80);
    // This record has home 0, so it has no target and patrols left to 0xFB. The record below it,
    // at row 0, is skipped, and its input and counter stay as they were set.
    Enemy(OBJ_HEAVY, 100, 0x80, 0);          // patrol left: input 0xFB
    Enemy(OBJ_HEAVY + OBJ_SIZE, 100, 0, 0);  // freed
    Enemy(last, 100, 0x90, 0);
    game_test::Run(RMC541_entry);
    EXPECT_EQ(Field(OBJ_HEAVY, OBJ_INPUT), 0xFB);
    EXPECT_EQ(Field(OBJ_HEAVY + OBJ_SIZE, OBJ_INPUT), SENTINEL);
    EXPECT_EQ(Field(OBJ_HEAVY + OBJ_SIZE, OBJ_ENERGY), 0);
    EXPECT_EQ(Field(last, OBJ_INPUT), 0xFB);
    // The walk ends with IX at SHOT_TABLE, B at 0 and DE at OBJ_SIZE, and the test pins that
    // register state.
    EXPECT_EQ(IX, SHOT_TABLE);
    EXPECT_EQ(B, 0);
    EXPECT_EQ(DE, OBJ_SIZE);
}

// With input 0xFF, each live record falls one row. The last record, with pattern 0xA1, shows 0xB1
// in its right cell at column 0x41.
TEST_F(EnemyTest, StepWalkMovesLiveRecordsOnly) {
    const uint16_t last = OBJ_HEAVY + (OBJ_ENEMY_COUNT - 1) * OBJ_SIZE;
    Enemy(OBJ_HEAVY, 0x20, 0x80, 0);
    Enemy(OBJ_HEAVY + OBJ_SIZE, 0x30, 0, 0);
    Enemy(last, 0x40, 0x90, 0, 0, STATE_STAND, 0xA1);
    Field(OBJ_HEAVY, OBJ_INPUT) = Field(last, OBJ_INPUT) = 0xFF;
    game_test::Run(RMC55D_entry);
    EXPECT_EQ(Field(OBJ_HEAVY, OBJ_ROW), 0x81) << "falls one row";
    EXPECT_EQ(Cell(0x20, 0x81), 0x81);
    EXPECT_EQ(Field(last, OBJ_ROW), 0x91);
    EXPECT_EQ(Cell(0x41, 0x91), 0xB1);
    EXPECT_EQ(Field(OBJ_HEAVY + OBJ_SIZE, OBJ_ROW), 0);
    // A record at row 0 and column 0x30 would draw at IO[0x30], as the freed record in the
    // decision test drew at IO[100]. Here nothing is drawn there.
    EXPECT_EQ(IO[0x0030], 0) << "a freed record is not drawn";
    EXPECT_EQ(IX, SHOT_TABLE);
    EXPECT_EQ(B, 0);
}

// ---------------------------------------------------------------------------
// The heavy enemies' home rule

TEST_F(EnemyTest, HomeFollowsThePlayerThenWalksBackToMinHome) {
    // homes lists the expected home after each successive run. Below 0x10 missiles, the home jumps
    // to the player's column, 77. From 0x10 up, it steps down by one per run to minHome: 50, 49,
    // 48, 48. From home 1 with minHome 0xFE, it wraps 1, 0, 0xFF, 0xFE.
    struct Case { int missiles, home, minHome; std::vector<int> homes; };
    const Case cases[] = {
        {0x0F, 50, 40, {77, 77}},
        {0x10, 50, 48, {49, 48, 48}},
        {0x20, 40, 40, {40}},
        {0x10, 1, 0xFE, {0, 0xFF, 0xFE, 0xFE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.home);
        game_test::Reset();
        Targets(77, 0x80, 0, 0);
        MEM[GV_PLAYER + OBJ_MISSILES] = (unsigned char)c.missiles;
        for (int i = 0; i < OBJ_HEAVY_COUNT; ++i) {
            const uint16_t rec = OBJ_HEAVY + i * OBJ_SIZE;
            // Record 5 has row 0, yet its home is checked like the others. Unlike RMC541, this
            // walk changes a record whether or not its row is 0.
            Enemy(rec, 100, i == 5 ? 0 : 0x80, c.home);  // record 5 freed: visited too
            Field(rec, OBJ_MIN_HOME) = (unsigned char)c.minHome;
        }
        // The light record's home of 9 must survive every run, and IX must stop at OBJ_LIGHT.
        // Together these show the walk covers the heavy records only.
        Enemy(OBJ_LIGHT, 100, 0x80, 9);
        for (int want : c.homes) {
            game_test::Run(RMC57A_entry);
            for (int i = 0; i < OBJ_HEAVY_COUNT; ++i)
                EXPECT_EQ(Field(OBJ_HEAVY + i * OBJ_SIZE, OBJ_HOME), want) << i;
            EXPECT_EQ(Field(OBJ_LIGHT, OBJ_HOME), 9) << "light enemies have no home rule";
            EXPECT_EQ(IX, OBJ_LIGHT);
            EXPECT_EQ(B, 0);
        }
    }
}

}  // namespace
