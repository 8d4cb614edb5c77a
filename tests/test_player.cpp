// The player and the carrier: the player update RMC2CB with its thrust-energy
// rule, boarding and leaving RMC25E, the carrier step RMC318, its area test
// RMC3CF and its row choice RMC413, on a floor of terrain across the whole
// ring with the carrier resting on it.
#include "game_test.h"

#include <algorithm>
#include <vector>

namespace {

using game_test::Cell;
using game_test::Field;
using game_test::Fill;
using game_test::Host;

// The player's record index, handed in IX to each routine under test; Update checks that IX comes
// back holding it.
constexpr uint16_t P = GV_PLAYER;
constexpr unsigned char WALL = CELL_TERRAIN;
// Input bits are active low: a direction is held when its bit is clear, so each constant is
// INPUT_NONE with one bit cleared, and two presses combine with AND, as in LEFT & RIGHT below.
constexpr unsigned char UP = INPUT_NONE & ~INPUT_UP;
constexpr unsigned char LEFT = INPUT_NONE & ~INPUT_LEFT;
constexpr unsigned char RIGHT = INPUT_NONE & ~INPUT_RIGHT;
constexpr int VK_SPACE = ' ';

// The floor, and the carrier resting on it: its bottom row, then one free
// row, then the floor.
constexpr int FLOOR = 0x90;
// With FLOOR at 0x90 the carrier's top row is 0x8D, its bottom row 0x8E, the free row 0x8F, and
// the floor 0x90.
constexpr int CARRIER_REST = FLOOR - 3;
constexpr int CAR_COL = 0x80;
constexpr int PLAYER_COL = 0x20;     // away from the carrier
// The player's top row; his bottom row, FLOOR - 1, rests directly on the floor.
constexpr int STAND_ROW = FLOOR - 2;

// Table-driven cases call SetUp again for each row, because the framework runs it only once per
// test.
struct PlayerTest : ::testing::Test {
    Host host;

    void SetUp() override {
        game_test::Reset();
        host.Hold({});  // a key held from a case before is no press
        Fill(0, FLOOR, MAP_COLS, WALL);
        // Only the position is written here; the carrier's cells appear after the first carrier
        // step, which the player update also runs.
        Carrier(CAR_COL, CARRIER_REST);
        Player(PLAYER_COL, STAND_ROW, STATE_STAND);
        // Energy tops out at 10, as the refill cases below show; thrust costs 2 of it per update.
        Field(P, OBJ_ENERGY) = PLAYER_ENERGY_MAX;
        // 0x10 is below PLAYER_MISSILES_MAX (0x20), so a refill would be visible.
        Field(P, OBJ_MISSILES) = 0x10;
    }

    static void Carrier(int col, int row) {
        // The casts keep the value within a byte, so a column past 0xFF wraps, as the seam cases
        // rely on.
        MEM[GV_CARRIER_COL] = (unsigned char)col;
        MEM[GV_CARRIER_ROW] = (unsigned char)row;
    }
    static int CarCol() { return MEM[GV_CARRIER_COL]; }
    static int CarRow() { return MEM[GV_CARRIER_ROW]; }

    // The player record at (col, row), standing level and still.
    static void Player(int col, int row, unsigned char state, unsigned char input = INPUT_NONE) {
        // The default input INPUT_NONE means nothing is held.
        Field(P, OBJ_COL) = (unsigned char)col;
        Field(P, OBJ_ROW) = (unsigned char)row;
        Field(P, OBJ_STATE) = state;
        Field(P, OBJ_DX) = 0;
        Field(P, OBJ_DY) = 0;
        Field(P, OBJ_INPUT) = input;
        Field(P, OBJ_PATTERN) = CELL_SET_PLAYER + FRAME_LEVEL;
    }
    // The player inside the carrier, and one carrier step that draws it.
    static void Inside() {
        // The seat is one column right of the carrier's left end and one row above it. His bottom
        // row therefore lies in the carrier's top row. The step draws the pilot cells so that
        // cases see them before the first update.
        Player(CarCol() + SEAT_DCOL, CarRow() + SEAT_DROW, STATE_IN_CARRIER);
        CarrierStep();
    }

    // One player update with this joystick port byte and these keys down
    // since the last update.
    void Update(unsigned char joystick = INPUT_NONE, std::initializer_list<int> keys = {}) {
        // The routine reads this byte through the PSG joystick register rather than from a key
        // list.
        host.joystick = joystick;
        host.Hold(keys);
        game_test::Run(RMC2CB_entry);
        // The update must hand IX back unchanged, because the routines it calls keep addressing
        // the player through it.
        EXPECT_EQ(IX, P);
    }
    static void CarrierStep() {
        // RMC318 reads the player's state through IX to decide whether the seat is occupied.
        IX = P;
        game_test::Run(RMC318_entry);
    }

    static int State() { return Field(P, OBJ_STATE); }
    static int Energy() { return Field(P, OBJ_ENERGY); }
    // DX holds a signed byte, so a stored 0xFE reads as -2.
    static int Dx() { return (signed char)Field(P, OBJ_DX); }

    // The carrier's cells at (col, row); the pilot cells only when pilot
    // is true.
    static void ExpectCarrier(int col, int row, bool pilot) {
        // The top row is checked only at its two end cells. The middle pair is the seat, which an
        // empty carrier leaves as it was.
        EXPECT_EQ(Cell(col, row), CELL_CARRIER_TL);
        EXPECT_EQ(Cell(col + 3, row), CELL_CARRIER_TR);
        for (int i = 0; i < CARRIER_WIDTH; ++i)
            EXPECT_EQ(Cell(col + i, row + 1), CELL_CARRIER_B0 + i) << "bottom cell " << i;
        if (pilot) {
            EXPECT_EQ(Cell(col + 1, row), CELL_PILOT_L);
            EXPECT_EQ(Cell(col + 2, row), CELL_PILOT_R);
        }
    }
};

// ---------------------------------------------------------------------------
// The player update

TEST_F(PlayerTest, UpdateTakesTheJoystickByteThroughRegister14AndMakesNoSound) {
    // One update walking right sets dx to 2 and moves him one column.
    Update(RIGHT);
    EXPECT_EQ(IO[PORT_PSG_SELECT], PSG_REG_JOYSTICK);
    EXPECT_EQ(Field(P, OBJ_INPUT), RIGHT);
    EXPECT_EQ(Dx(), 2) << "his step walked right on it";
    EXPECT_EQ(Field(P, OBJ_COL), PLAYER_COL + 1);
    // Selecting register 14 is the only PSG use: nothing reaches host.psg and no frame is counted.
    EXPECT_TRUE(host.psg.empty());
    EXPECT_EQ(host.frames, 0);
    // SetUp wrote only the carrier's position, so its cells here were drawn by the update's own
    // carrier step, without the pilot.
    ExpectCarrier(CAR_COL, CARRIER_REST, false);
}

TEST_F(PlayerTest, ThrustDrainsTheEnergyToZeroInFiveUpdatesThenIsRefused) {
    std::vector<int> energy, input;
    for (int update = 0; update < 7; ++update) {
        Update(UP);
        energy.push_back(Energy());
        input.push_back(Field(P, OBJ_INPUT));
    }
    // Each thrust costs 2 from 10: 8, 6, 4, 2, 0. At 0 the sixth thrust is refused.
    EXPECT_EQ(energy, (std::vector<int>{8, 6, 4, 2, 0, 0, 0}));
    EXPECT_EQ(input, (std::vector<int>{UP, UP, UP, UP, UP, INPUT_NONE, INPUT_NONE}))
        << "a refused thrust releases up for the step";
    EXPECT_LT(Field(P, OBJ_ROW), STAND_ROW) << "he flew";
    Update();
    // With up released, energy rises by one per update.
    EXPECT_EQ(Energy(), 1) << "released, it refills";
}

TEST_F(PlayerTest, EnergyRuleByStateAndInput) {
    struct Case {
        const char* what;
        unsigned char state, joystick;
        int energy, wantEnergy, wantInput;
    };
    // The rows show that a thrust needs at least 2. From the crouch or state 4 it is free and
    // energy still refills by one, capped at 10. With no thrust, energy refills by one up to 10,
    // whatever other direction is held.
    const Case cases[] = {
        {"thrust at 1 refused", STATE_STAND, UP, 1, 1, INPUT_NONE},
        {"thrust at 0 refused", STATE_WALK, UP, 0, 0, INPUT_NONE},
        {"thrust at 2 takes the last two", STATE_WALK, UP, 2, 0, UP},
        {"thrust from the crouch is free", STATE_CROUCH, UP, 5, 6, UP},
        {"thrust while stunned is free", 4, UP, 0, 1, UP},
        {"free thrust stops refilling at 10", STATE_CROUCH, UP, 10, 10, UP},
        {"no thrust refills", STATE_STAND, INPUT_NONE, 3, 4, INPUT_NONE},
        {"refills only up to 10", STATE_STAND, LEFT, 10, 10, LEFT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Resets the map, carrier and player, so each row starts from the same world.
        SetUp();
        Player(PLAYER_COL, STAND_ROW, c.state);
        Field(P, OBJ_ENERGY) = (unsigned char)c.energy;
        Update(c.joystick);
        EXPECT_EQ(Energy(), c.wantEnergy);
        EXPECT_EQ(Field(P, OBJ_INPUT), c.wantInput);
    }
}

TEST_F(PlayerTest, StrongJumpFromTheCrouchCostsNothing) {
    Player(PLAYER_COL, STAND_ROW, STATE_CROUCH);
    Field(P, OBJ_ENERGY) = 0;
    Update(UP);
    // Up from the crouch gives dy -5, and in the same update he rises two rows. Energy goes from 0
    // to 1 since this jump is free.
    EXPECT_EQ((signed char)Field(P, OBJ_DY), -5);
    EXPECT_EQ(Field(P, OBJ_ROW), STAND_ROW - 2);
    EXPECT_EQ(Energy(), 1);
}

TEST_F(PlayerTest, InsideBothGaugesRefillAndHeFollowsTheCarrier) {
    Inside();
    // One below each cap, so a single update shows both gauges refilling and then holding.
    Field(P, OBJ_MISSILES) = PLAYER_MISSILES_MAX - 1;
    Field(P, OBJ_ENERGY) = PLAYER_ENERGY_MAX - 2;
    // A nonzero dy that survives shows the object step is skipped while inside.
    Field(P, OBJ_DY) = 3;
    Update(UP);
    EXPECT_EQ(Field(P, OBJ_MISSILES), PLAYER_MISSILES_MAX);
    EXPECT_EQ(Energy(), PLAYER_ENERGY_MAX - 1) << "up held costs nothing inside";
    EXPECT_EQ(Field(P, OBJ_INPUT), UP);
    EXPECT_EQ((signed char)Field(P, OBJ_DY), 3) << "no object step inside";
    Update(RIGHT);
    EXPECT_EQ(Field(P, OBJ_MISSILES), PLAYER_MISSILES_MAX) << "held at 0x20";
    EXPECT_EQ(Energy(), PLAYER_ENERGY_MAX);
    EXPECT_EQ(CarCol(), CAR_COL + 1);
    // He follows the carrier: seat column new carrier column + 1, that is CAR_COL + 2, and seat
    // row rest - 1.
    EXPECT_EQ(Field(P, OBJ_COL), CAR_COL + 2);
    EXPECT_EQ(Field(P, OBJ_ROW), CARRIER_REST - 1);
    Update();
    EXPECT_EQ(Energy(), PLAYER_ENERGY_MAX) << "held at 10";
    EXPECT_EQ(State(), STATE_IN_CARRIER);
    ExpectCarrier(CAR_COL + 1, CARRIER_REST, true);
    EXPECT_EQ(Cell(CAR_COL, CARRIER_REST), 0) << "its old left end erased";
    // Inside, only his bottom row is drawn, in the seat; the cell above it stays empty.
    EXPECT_EQ(Cell(CAR_COL + 2, CARRIER_REST - 1), 0) << "his top row is not drawn";
}

TEST_F(PlayerTest, SteeringFromInside) {
    struct Case {
        const char* what;
        unsigned char joystick;
        int wantCol, wantDx;
    };
    const Case cases[] = {
        {"left", LEFT, CAR_COL - 1, -1},
        {"right", RIGHT, CAR_COL + 1, 1},
        {"left and right together stay, dx +1", (unsigned char)(LEFT & RIGHT), CAR_COL, 1},
        {"neither keeps dx", INPUT_NONE, CAR_COL, -2},
        {"up and down do nothing", (unsigned char)(UP & ~INPUT_DOWN), CAR_COL, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Inside();
        // dx preset to -2, so rows that do not steer show it untouched.
        Field(P, OBJ_DX) = 0xFE;
        Update(c.joystick);
        EXPECT_EQ(CarCol(), c.wantCol);
        EXPECT_EQ(CarRow(), CARRIER_REST);
        EXPECT_EQ(Dx(), c.wantDx);
        ExpectCarrier(c.wantCol, CARRIER_REST, true);
    }
}

// ---------------------------------------------------------------------------
// Boarding and leaving

TEST_F(PlayerTest, BoardingWritesHisBottomRowIntoTheSeat) {
    const int x = CAR_COL + 1, y = CARRIER_REST - 1;
    Player(x, y, STATE_WALK);
    // His top row is filled, so boarding can be seen to erase it.
    Fill(x, y, 2, 0x41);
    host.Hold({VK_SPACE});
    IX = P;
    game_test::Run(RMC25E_entry);
    EXPECT_EQ(State(), STATE_IN_CARRIER);
    EXPECT_EQ(Cell(x, y), 0);
    EXPECT_EQ(Cell(x + 1, y), 0);
    // Boarding draws him crouched into the seat cells, the right half with the CELL_SPRITE_RIGHT
    // offset.
    EXPECT_EQ(Cell(x, y + 1), CELL_SET_PLAYER + FRAME_CROUCH);
    EXPECT_EQ(Cell(x + 1, y + 1), CELL_SET_PLAYER + CELL_SPRITE_RIGHT + FRAME_CROUCH);
    EXPECT_EQ(IX, P);
    // After boarding, RM001B maps Space to ACT_LEAVE.
    game_test::Run(RM001B_entry);
    EXPECT_EQ(A, ACT_LEAVE) << "Space now reads as leaving";
}

TEST_F(PlayerTest, BoardingOnlyFromTheSeatPosition) {
    struct Case {
        const char* what;
        int dcol, drow;
        unsigned char state;
        bool boards;
    };
    const Case cases[] = {
        {"standing in the seat", 0, 0, STATE_STAND, true},
        {"crouched in the seat", 0, 0, STATE_CROUCH, true},
        {"stunned in the seat", 0, 0, 5, true},
        {"one column left", -1, 0, STATE_STAND, false},
        {"one column right", 1, 0, STATE_STAND, false},
        {"one row up", 0, -1, STATE_STAND, false},
        {"one row down", 0, 1, STATE_STAND, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Player(CAR_COL + SEAT_DCOL + c.dcol, CARRIER_REST + SEAT_DROW + c.drow, c.state);
        // IO from 0x4000 up to 0xC000 is kept so a refused boarding can be shown to write nothing
        // there.
        const std::vector<unsigned char> before(IO + 0x4000, IO + 0xC000);
        host.Hold({VK_SPACE});
        IX = P;
        game_test::Run(RMC25E_entry);
        EXPECT_EQ(State() == STATE_IN_CARRIER, c.boards);
        if (!c.boards) {
            EXPECT_EQ(State(), c.state);
            EXPECT_TRUE(std::equal(before.begin(), before.end(), IO + 0x4000)) << "no cell written";
        }
    }
}

TEST_F(PlayerTest, BoardAndLeaveThroughTheSeat) {
    const int c = CAR_COL, r = CARRIER_REST;
    // Draws the carrier first, so he stands on its bottom cells instead of falling through.
    CarrierStep();
    Player(c + 1, r - 1, STATE_STAND);
    Update();  // stands in the seat position, on the carrier's bottom cells
    ASSERT_EQ(Field(P, OBJ_COL), c + 1);
    ASSERT_EQ(Field(P, OBJ_ROW), r - 1);
    // Standing in the seat position puts his feet in the carrier's top row.
    EXPECT_EQ(Cell(c + 1, r), 0x44) << "his feet in the seat";

    Update(INPUT_NONE, {VK_SPACE});
    EXPECT_EQ(State(), STATE_IN_CARRIER);
    ExpectCarrier(c, r, true);
    EXPECT_EQ(Cell(c + 1, r - 1), 0);
    EXPECT_EQ(Cell(c + 2, r - 1), 0);

    Update();
    // A down-aimed frame shows that leaving resets the pattern to level.
    Field(P, OBJ_PATTERN) = CELL_SET_PLAYER + FRAME_DOWN;  // aimed down inside
    Update(INPUT_NONE, {VK_SPACE});
    EXPECT_EQ(State(), STATE_STAND);
    EXPECT_EQ(Field(P, OBJ_PATTERN), CELL_SET_PLAYER + FRAME_LEVEL);
    // He leaves to the seat position itself, standing on the carrier's bottom cells.
    EXPECT_EQ(Field(P, OBJ_COL), c + 1);
    EXPECT_EQ(Field(P, OBJ_ROW), r - 1);
    // Standing on the carrier's bottom cells; the carrier no longer writes
    // the seat.
    EXPECT_EQ(Cell(c + 1, r - 1), 0x41);
    EXPECT_EQ(Cell(c + 2, r - 1), 0x51);
    EXPECT_EQ(Cell(c + 1, r), 0x44);
    EXPECT_EQ(Cell(c + 2, r), 0x54);
    ExpectCarrier(c, r, false);
    EXPECT_EQ(CarRow(), r);
}

TEST_F(PlayerTest, LeavingNeedsBothCellsAboveTheSeatFree) {
    struct Case {
        const char* what;
        int dcol;                // above the seat: 1 or 2
        unsigned char code;
        bool leaves;
    };
    // His top row reappears over the seat cells, so both must be free. WALL, CELL_SET_LIGHT and
    // 0x31 block; 0x30 and 0x2A do not. The cell above the carrier's end is not checked.
    const Case cases[] = {
        {"terrain over the left seat cell", 1, WALL, false},
        {"an enemy over the right seat cell", 2, CELL_SET_LIGHT, false},
        {"0x31 blocks", 1, 0x31, false},
        {"0x30 lets him out", 2, CELL_BOUNDARY, true},
        {"debris lets him out", 1, 0x2A, true},
        {"over the carrier's end cell: no matter", 0, WALL, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        SetUp();
        Inside();
        // Cell yields an assignable reference into the map.
        Cell(CAR_COL + k.dcol, CARRIER_REST - 1) = k.code;
        Update(INPUT_NONE, {VK_SPACE});
        EXPECT_EQ(State() == STATE_STAND, k.leaves);
        if (!k.leaves) {
            EXPECT_EQ(State(), STATE_IN_CARRIER);
            ExpectCarrier(CAR_COL, CARRIER_REST, true);
            EXPECT_EQ(Cell(CAR_COL + k.dcol, CARRIER_REST - 1), k.code);
        }
    }
}

// ---------------------------------------------------------------------------
// The carrier step

TEST_F(PlayerTest, UnoccupiedCarrierSinksOneRowPerUpdateThenHolds) {
    // Starting four rows above rest, it reaches rest after four steps. The floor then blocks any
    // lower row.
    const int start = CARRIER_REST - 4;
    Carrier(CAR_COL, start);
    std::vector<int> rows;
    for (int update = 0; update < 6; ++update) {
        CarrierStep();
        rows.push_back(CarRow());
    }
    const int r = CARRIER_REST;
    EXPECT_EQ(rows, (std::vector<int>{start + 1, start + 2, start + 3, r, r, r}));
    ExpectCarrier(CAR_COL, r, false);
    // The rows it left are cleared, and the free row under it stays empty.
    for (int row = start; row < r; ++row)
        for (int i = 0; i < CARRIER_WIDTH; ++i)
            EXPECT_EQ(Cell(CAR_COL + i, row), 0) << "row " << row << " cell " << i;
    for (int i = 0; i < CARRIER_WIDTH; ++i) EXPECT_EQ(Cell(CAR_COL + i, r + 2), 0) << "one free row";
}

TEST_F(PlayerTest, UnoccupiedSeatKeepsWhatItHolds) {
    const int r = CARRIER_REST - 1;
    Carrier(CAR_COL, r);
    // The seat keeps what it holds when nobody is inside: the old seat cells are not erased, and
    // the new ones are not drawn over.
    Cell(CAR_COL + 1, r) = 0x2A;
    Cell(CAR_COL + 2, r) = 0x11;
    CarrierStep();
    EXPECT_EQ(CarRow(), r + 1);
    EXPECT_EQ(Cell(CAR_COL + 1, r), 0x2A) << "the old seat keeps its debris";
    EXPECT_EQ(Cell(CAR_COL + 2, r), 0x11);
    EXPECT_EQ(Cell(CAR_COL + 1, r + 1), 0) << "the new seat shows what its cells held";
    EXPECT_EQ(Cell(CAR_COL + 2, r + 1), 0);
    ExpectCarrier(CAR_COL, r + 1, false);
}

TEST_F(PlayerTest, CarrierRisesWhenTheRowBeneathIsTaken) {
    struct Case {
        const char* what;
        unsigned char beneath;   // at (c + 2, r + 2), the free row under it
        unsigned char above;     // at (c, r - 1), the left end of the row above
        int wantRow;
    };
    const int r = CARRIER_REST;
    // At rest the floor blocks the lower row, and a code of 0x30 or more at r + 2 blocks the level
    // one. The carrier then rises to r - 1, unless its left end cell at r - 1 is also blocked.
    // Codes below 0x30 block nothing.
    const Case cases[] = {
        {"0x30 beneath lifts it", CELL_BOUNDARY, 0, r - 1},
        {"a shot head beneath lifts it", CELL_HEAD_ENEMY + SHOT_LEFT, 0, r - 1},
        {"0x2F beneath does not", 0x2F, 0, r},
        {"lifted but blocked above: stays", WALL, CELL_BOUNDARY, r},
        {"debris above does not block", WALL, 0x2F, r - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Cell(CAR_COL + 2, r + 2) = c.beneath;
        Cell(CAR_COL, r - 1) = c.above;
        CarrierStep();
        EXPECT_EQ(CarRow(), c.wantRow);
        EXPECT_EQ(CarCol(), CAR_COL);
        ExpectCarrier(CAR_COL, c.wantRow, false);
    }
}

TEST_F(PlayerTest, PlayerRightUnderTheCarrierLiftsAndSteersIt) {
    struct Case {
        const char* what;
        int col, row;            // the player's, from the carrier's
        unsigned char input;
        int wantCol, wantRow, wantDx;
    };
    // Three rows above rest leaves two free rows under it, room for his two-row body.
    const int r = CARRIER_REST - 3;   // high enough for him to fly under
    // His top row sits in the area's row beneath, so any overlap with the carrier's four columns
    // blocks the level and lower rows and it rises. It steers only when his column is within
    // carrier column to carrier column + 2. One row lower, he blocks only the lower row, so it
    // stays level.
    const Case cases[] = {
        {"under its left end, still: lifts", 0, 2, INPUT_NONE, CAR_COL, r - 1, 0},
        {"under it, left: lifts and steers", 2, 2, LEFT, CAR_COL - 1, r - 1, -1},
        {"under it, right", 1, 2, RIGHT, CAR_COL + 1, r - 1, 1},
        {"three columns right: lifts, does not steer", 3, 2, LEFT, CAR_COL, r - 1, 0},
        {"one column left: lifts, does not steer", -1, 2, RIGHT, CAR_COL, r - 1, 0},
        {"one free row lower: neither", 0, 3, LEFT, CAR_COL, r, 0},
        {"clear of it: it sinks", 4, 2, LEFT, CAR_COL, r + 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Carrier(CAR_COL, r);
        Player(CAR_COL + c.col, r + c.row, STATE_STAND, c.input);
        // His cells are written into the map because the carrier's area test reads cells, not the
        // record.
        Fill(CAR_COL + c.col, r + c.row, 2, 0x41);
        Fill(CAR_COL + c.col, r + c.row + 1, 2, 0x44);
        CarrierStep();
        EXPECT_EQ(CarCol(), c.wantCol);
        EXPECT_EQ(CarRow(), c.wantRow);
        EXPECT_EQ(Dx(), c.wantDx);
    }
}

TEST_F(PlayerTest, SteeringUnderTheCarrierAcrossTheSeam) {
    const int r = CARRIER_REST - 3;
    Carrier(0xFE, r);
    // From 0xFE, column 0x00 is 2 columns right modulo 256, inside the steering range.
    Player(0x00, r + 2, STATE_STAND, RIGHT);   // 2 columns right, modulo 256
    Fill(0x00, r + 2, 2, 0x41);
    CarrierStep();
    EXPECT_EQ(CarCol(), 0xFF);
    EXPECT_EQ(Dx(), 1);
    ExpectCarrier(0xFF, CarRow(), false);
    // The bottom row's last cell, 0xFF + 3, wraps to column 2.
    EXPECT_EQ(Cell(0x02, CarRow() + 1), CELL_CARRIER_B3) << "wrapped to column 2";
}

TEST_F(PlayerTest, CarrierBlockedSidewaysTriesItsOwnColumn) {
    // Inside's carrier step sinks it one row, to rest - 2.
    Carrier(CAR_COL, CARRIER_REST - 3);
    Inside();
    const int r = CarRow();   // two rows above its rest
    ASSERT_EQ(r, CARRIER_REST - 2);
    // A wall right of it, from the row above down to the floor.
    for (int row = r - 2; row < FLOOR; ++row) Cell(CAR_COL + 4, row) = WALL;
    Update(RIGHT);
    EXPECT_EQ(CarCol(), CAR_COL) << "no row free one column right";
    EXPECT_EQ(CarRow(), r + 1) << "it still sank";
    // dx still records the right press, though the carrier kept its column.
    EXPECT_EQ(Dx(), 1);
    ExpectCarrier(CAR_COL, r + 1, true);
}

TEST_F(PlayerTest, CarrierWithNoFreeRowStaysAndRedraws) {
    const int r = CARRIER_REST;
    Inside();
    // With the floor blocking the lower row, this blocks the level row, and the wall at the right
    // end blocks the higher one. The wall left of it blocks the higher row one column left, whose
    // level area already contains the wall beneath.
    Cell(CAR_COL + 1, r + 2) = WALL;       // beneath
    Cell(CAR_COL + 3, r - 1) = WALL;       // above, at its right end
    Cell(CAR_COL - 1, r - 1) = WALL;       // and one column left of it
    Update(LEFT);
    EXPECT_EQ(CarCol(), CAR_COL);
    EXPECT_EQ(CarRow(), r);
    ExpectCarrier(CAR_COL, r, true);
    EXPECT_EQ(Field(P, OBJ_COL), CAR_COL + 1);
}

// ---------------------------------------------------------------------------
// The area test and the row choice

struct AreaTest : ::testing::Test {
    // Used as C (column) and B (row) for the area's top-left cell.
    static constexpr int COL = 0x40, ROW = 0x80;
    void SetUp() override { game_test::Reset(); }

    // RMC3CF at (COL, ROW) with the player's state; checks that B and C come
    // back and that the push table is balanced (game_test::Run).
    static bool Blocked(unsigned char state) {
        Field(GV_PLAYER, OBJ_STATE) = state;
        IX = GV_PLAYER;
        C = COL;
        B = ROW;
        // A sentinel that must survive the call, like B, C and IX.
        HL = 0x1234;
        game_test::Run(RMC3CF_entry);
        EXPECT_EQ(C, COL);
        EXPECT_EQ(B, ROW);
        EXPECT_EQ(HL, 0x1234);
        EXPECT_EQ(IX, GV_PLAYER);
        // Carry set means the area is blocked.
        return x1_flag().C;
    }
};

TEST_F(AreaTest, EveryBlockingCellRestoresBCAndBalancesThePushes) {
    struct Case { int dcol, drow; unsigned char state; bool blocks; };
    std::vector<Case> cases;
    // Bottom row and row beneath block at all four columns. The top row blocks at its end cells,
    // and at the seat cells only when he is inside. Both 0x30 and WALL are tried at each cell.
    for (int drow = 1; drow <= 2; ++drow)
        for (int dcol = 0; dcol < CARRIER_WIDTH; ++dcol)
            cases.push_back({dcol, drow, STATE_STAND, true});   // bottom row, row beneath
    cases.push_back({0, 0, STATE_STAND, true});                  // end cells of the top row
    cases.push_back({3, 0, STATE_STAND, true});
    cases.push_back({1, 0, STATE_IN_CARRIER, true});             // the seat, occupied
    cases.push_back({2, 0, STATE_IN_CARRIER, true});
    cases.push_back({1, 0, STATE_STAND, false});                 // the seat, unoccupied
    cases.push_back({2, 0, STATE_CROUCH, false});
    cases.push_back({-1, 1, STATE_STAND, false});                // beside it
    cases.push_back({4, 2, STATE_STAND, false});
    cases.push_back({0, 3, STATE_STAND, false});                 // two rows beneath
    cases.push_back({2, -1, STATE_IN_CARRIER, false});           // above
    for (const Case& c : cases) {
        for (unsigned char code : {CELL_BOUNDARY, WALL}) {
            SCOPED_TRACE(::testing::Message() << "cell (" << c.dcol << ", " << c.drow
                                              << ") code 0x" << std::hex << int(code)
                                              << " state 0x" << int(c.state));
            // Reset per code so only one cell is ever set.
            game_test::Reset();
            Cell(COL + c.dcol, ROW + c.drow) = code;
            EXPECT_EQ(Blocked(c.state), c.blocks);
        }
    }
}

TEST_F(AreaTest, FreeAreaClearsTheCarryWhateverCameBefore) {
    for (unsigned char state : {STATE_STAND, STATE_WALK, (unsigned char)6, STATE_IN_CARRIER}) {
        SCOPED_TRACE(int(state));
        game_test::Reset();
        // Codes below 0x30 never block the carrier.
        for (int drow = 0; drow <= 2; ++drow) Fill(COL, ROW + drow, CARRIER_WIDTH, 0x2F);
        // Carry preset, so a free area must clear it rather than leave it.
        F = FLAG_C;
        EXPECT_FALSE(Blocked(state));
    }
}

TEST_F(AreaTest, AreaWrapsAtTheSeam) {
    game_test::Reset();
    Cell(0x01, ROW + 1) = WALL;
    Field(GV_PLAYER, OBJ_STATE) = STATE_STAND;
    IX = GV_PLAYER;
    // BC is set as the pair map_Cell gives for the cell and must come back unchanged.
    BC = map_Cell(0xFE, ROW);
    game_test::Run(RMC3CF_entry);
    EXPECT_TRUE(x1_flag().C) << "(0xFE + 3) is column 1 of the same row";
    EXPECT_EQ(BC, map_Cell(0xFE, ROW));
}

TEST_F(AreaTest, RowChoiceLowerThenLevelThenHigher) {
    struct Case {
        const char* what;
        std::vector<int> walls;   // rows (below ROW + 3) walled across the carrier's columns
        int wantRow;
        bool carry;
    };
    // Lower is tried first, then level, then higher. Wall at ROW + 3 blocks only lower. Wall at
    // ROW + 2 blocks lower and level, leaving ROW - 1. Adding ROW - 1 blocks all three: B stays
    // and carry is set.
    const Case cases[] = {
        {"open air: one lower", {}, ROW + 1, false},
        {"resting: level", {ROW + 3}, ROW, false},
        {"pushed from below: one higher", {ROW + 2}, ROW - 1, false},
        {"wedged: none", {ROW + 2, ROW - 1}, ROW, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game_test::Reset();
        for (int row : c.walls) Fill(COL, row, CARRIER_WIDTH, WALL);
        Field(GV_PLAYER, OBJ_STATE) = STATE_STAND;
        IX = GV_PLAYER;
        C = COL;
        B = ROW;
        // Carry preset opposite to the expected result, so the routine must set or clear it
        // itself.
        F = c.carry ? 0 : FLAG_C;
        game_test::Run(RMC413_entry);
        EXPECT_EQ(B, c.wantRow);
        EXPECT_EQ(C, COL);
        EXPECT_EQ((bool)x1_flag().C, c.carry);
    }
}

// A wedged carrier runs every blocked exit of the area test at every
// update; a push left behind on any of them would fill the push table
// within a few dozen updates and end the process, so the run goes in a
// child that reports whether it reached its end.
TEST_F(PlayerTest, WedgedCarrierKeepsThePushTableEmptyOverManyUpdates) {
    const int r = CARRIER_REST;
    Inside();
    // With the floor, this blocks the lower and level rows; the wall at its left end above blocks
    // the higher one.
    Cell(CAR_COL + 1, r + 2) = WALL;
    Cell(CAR_COL, r - 1) = WALL;
    Cell(CAR_COL - 1, r - 1) = WALL;      // steering left finds nothing either
    support::Outcome out = support::InChild([this, r] {
        for (int update = 0; update < 400; ++update) {
            host.joystick = LEFT;
            // Each update is run directly and the tables are checked after it, so a drift shows at
            // the first update instead of at overflow.
            game_Run(RMC2CB_entry);
            // Exit code 1 reports an unbalanced table.
            if (SP != tblSP || sp != tblAdr || cnt_sp != 0) _exit(1);
        }
        // Exit code 2 reports that the wedged carrier moved.
        if (CarCol() != CAR_COL || CarRow() != r) _exit(2);
    });
    // 99 is the code the child reports when the lambda returns.
    EXPECT_EQ(out.code, 99) << "ran to its end with the tables balanced";
}

}  // namespace
