// Object movement and collision: the four-cell reader RMC000, the solid
// test RMC253, the object step RMC00D and the sprite drawing RMC1E5, on
// fixtures of a few cells and one object record.
#include "game_test.h"

#include <vector>

namespace {

using game_test::Cell;
using game_test::Field;
using game_test::Fill;

// Tests RMC000, RMC253, RMC00D and RMC1E5 through game_test, which gives access to the registers,
// the map cells and the fields of the object record at GV_PLAYER. Each test starts from
// game_test::Reset, lays a small floor with Fill, sets the record with Place, and calls Step,
// which runs RMC00D with IX pointing at the record and checks IX comes back unchanged. The cases
// pin the sprite codes written for each pose, the state counter after hard landings, jump and fall
// speeds with their clamps, blocking by codes above 0x30, and column wrapping within a row.
constexpr uint16_t REC = GV_PLAYER;
constexpr unsigned char WALL = CELL_TERRAIN;
// Input is active low: a pressed direction clears its bit, so combinations are made with &; for
// example, UP & LEFT is 0xFA.
constexpr unsigned char NONE = 0xFF;  // input byte with nothing pressed
constexpr unsigned char UP = 0xFE, DOWN = 0xFD, LEFT = 0xFB, RIGHT = 0xF7;

struct MovementTest : ::testing::Test {
    void SetUp() override { game_test::Reset(); }

    // dx and dy are stored as bytes and read back signed by Dx and Dy. The default pattern 0x41 is
    // the code drawn for the standing player in the cases below.
    static void Place(int col, int row, unsigned char state, int dx, int dy,
                      unsigned char input = NONE, unsigned char pattern = 0x41) {
        Field(REC, OBJ_COL) = (unsigned char)col;
        Field(REC, OBJ_ROW) = (unsigned char)row;
        Field(REC, OBJ_STATE) = state;
        Field(REC, OBJ_DX) = (unsigned char)dx;
        Field(REC, OBJ_DY) = (unsigned char)dy;
        Field(REC, OBJ_INPUT) = input;
        Field(REC, OBJ_PATTERN) = pattern;
    }
    static void Input(unsigned char input) { Field(REC, OBJ_INPUT) = input; }
    static void Step() {
        IX = REC;
        game_test::Run(RMC00D_entry);
        EXPECT_EQ(IX, REC);
    }
    static int Col() { return Field(REC, OBJ_COL); }
    static int Row() { return Field(REC, OBJ_ROW); }
    // The signed cast makes a stored 0xFE read as -2.
    static int Dx() { return (signed char)Field(REC, OBJ_DX); }
    static int Dy() { return (signed char)Field(REC, OBJ_DY); }
    static int State() { return Field(REC, OBJ_STATE); }

    // The four cells of the footprint at (col, row): TL, TR, BL, BR.
    static void ExpectSprite(int col, int row, int tl, int tr, int bl, int br) {
        EXPECT_EQ(Cell(col, row), tl) << "top-left";
        EXPECT_EQ(Cell(col + 1, row), tr) << "top-right";
        EXPECT_EQ(Cell(col, row + 1), bl) << "bottom-left";
        EXPECT_EQ(Cell(col + 1, row + 1), br) << "bottom-right";
    }
};

// ---------------------------------------------------------------------------
// The four-cell reader and the solid test

TEST_F(MovementTest, ReaderTakesTheFourCellsAcrossTheSeam) {
    // BC = 0x80FF puts the row in B (0x80) and the column in C (0xFF). C + 1 wraps to column 0 of
    // the same row, so these four cells span the seam.
    Cell(0xFF, 0x80) = 0x11;
    Cell(0x00, 0x80) = 0x22;
    Cell(0x00, 0x81) = 0x33;
    Cell(0xFF, 0x81) = 0x44;
    BC = 0x80FF;
    A = 0x5A;
    game_test::Run(RMC000_entry);
    EXPECT_EQ(E, 0x11) << "(C, B)";
    EXPECT_EQ(D, 0x22) << "(C + 1, B), same row";
    EXPECT_EQ(H, 0x33) << "(C + 1, B + 1)";
    EXPECT_EQ(L, 0x44) << "(C, B + 1)";
    // The reader must return BC and A unchanged.
    EXPECT_EQ(BC, 0x80FF);
    EXPECT_EQ(A, 0x5A);
}

TEST_F(MovementTest, SolidTestThresholdIsAbove0x30) {
    struct Case { unsigned char d, e, h, l; int carry; };
    const Case cases[] = {
        {0x30, 0x30, 0x30, 0x30, 0},
        {0x00, 0x2F, 0x10, 0x01, 0},
        {0x31, 0x00, 0x00, 0x00, 1},
        {0x00, 0x31, 0x00, 0x00, 1},
        {0x00, 0x00, 0x49, 0x00, 1},
        {0x00, 0x00, 0x00, 0xFF, 1},
    };
    // Carry is set when any of D, E, H or L exceeds 0x30. A comes back as CELL_BOUNDARY, and D and
    // L are not changed.
    for (const Case& c : cases) {
        game_test::Reset();
        D = c.d; E = c.e; H = c.h; L = c.l;
        // F is preset to the opposite of the expected carry, so the routine must set or clear it
        // itself.
        F = c.carry ? 0 : FLAG_C;
        game_test::Run(RMC253_entry);
        EXPECT_EQ(x1_flag().C, c.carry) << std::hex << int(c.d) << " " << int(c.e) << " "
                                        << int(c.h) << " " << int(c.l);
        EXPECT_EQ(A, CELL_BOUNDARY);
        EXPECT_EQ(D, c.d);
        EXPECT_EQ(L, c.l);
    }
}

// ---------------------------------------------------------------------------
// Sprite codes

TEST_F(MovementTest, SpriteCodesOfStandingWalkingAndCrouching) {
    struct Case {
        const char* name;
        unsigned char input, pattern;
        int col;                  // start column
        int newCol, state, dx;
        int tl, tr, bl, br;       // cells at the new position
        int newPattern;
    };
    // With the floor at row 0x82, the two-row object at 0x80 stands on it. Walking sets state 1
    // and dx ±2 and moves one column, drawing bottom codes 0x47 on odd and 0x46 on even columns.
    // Crouching clears the top cells, draws 0x48/0x58 and sets the pattern's low digit to 1. Each
    // right cell is the left code plus 0x10.
    const Case cases[] = {
        {"standing still", NONE, 0x41, 0x20, 0x20, 0, 0, 0x41, 0x51, 0x44, 0x54, 0x41},
        {"walking right onto an odd column", RIGHT, 0x41, 0x20, 0x21, 1, 2, 0x41, 0x51, 0x47, 0x57, 0x41},
        {"walking right onto an even column", RIGHT, 0x42, 0x21, 0x22, 1, 2, 0x42, 0x52, 0x46, 0x56, 0x42},
        {"walking left", LEFT, 0x40, 0x21, 0x20, 1, -2, 0x40, 0x50, 0x46, 0x56, 0x40},
        {"left wins over right", LEFT & RIGHT, 0x41, 0x21, 0x20, 1, -2, 0x41, 0x51, 0x46, 0x56, 0x41},
        {"crouching, pose levelled", DOWN, 0x40, 0x20, 0x20, 2, 0, 0, 0, 0x48, 0x58, 0x41},
        {"crouching heavy enemy", DOWN, 0xA2, 0x20, 0x20, 2, 0, 0, 0, 0xA8, 0xB8, 0xA1},
        {"standing light enemy", NONE, 0x80, 0x20, 0x20, 0, 0, 0x80, 0x90, 0x84, 0x94, 0x80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game_test::Reset();
        Fill(0x10, 0x82, 0x20, WALL);
        Place(c.col, 0x80, STATE_STAND, 0, 0, c.input, c.pattern);
        Step();
        EXPECT_EQ(Col(), c.newCol);
        EXPECT_EQ(Row(), 0x80);
        EXPECT_EQ(State(), c.state);
        EXPECT_EQ(Dx(), c.dx);
        EXPECT_EQ(Dy(), 0);
        EXPECT_EQ(Field(REC, OBJ_PATTERN), c.newPattern);
        ExpectSprite(c.newCol, 0x80, c.tl, c.tr, c.bl, c.br);
        // Moving right must clear the old left column; moving left must clear the old right
        // column, col + 1.
        if (c.newCol != c.col) {
            EXPECT_EQ(Cell(c.col < c.newCol ? c.col : c.col + 1, 0x80), 0) << "old cell erased";
        }
    }
}

// RMC1E5 takes the position from BC, stores it in the record and draws there. The bottom frame
// comes from the signs of dx and dy: SAME when they match, CROSS when they differ, STILL when
// either is 0.
TEST_F(MovementTest, AirFramesFollowTheSignsOfTheSpeed) {
    struct Case { int dx, dy, frame; };
    const Case cases[] = {
        {-1, -1, FRAME_AIR_SAME}, {2, 3, FRAME_AIR_SAME},
        {1, -4, FRAME_AIR_CROSS}, {-2, 1, FRAME_AIR_CROSS},
        {0, 5, FRAME_AIR_STILL}, {2, 0, FRAME_AIR_STILL}, {0, 0, FRAME_AIR_STILL},
    };
    for (const Case& c : cases) {
        game_test::Reset();
        Place(0, 0, STATE_STAND, c.dx, c.dy, NONE, 0x42);
        IX = REC;
        BC = 0x9030;
        game_test::Run(RMC1E5_entry);
        EXPECT_EQ(Col(), 0x30);
        EXPECT_EQ(Row(), 0x90);
        ExpectSprite(0x30, 0x90, 0x42, 0x52, 0x40 + c.frame, 0x50 + c.frame);
    }
}

// ---------------------------------------------------------------------------
// Landing, jumping, the ceiling

TEST_F(MovementTest, HardLandingStunsAndCountsDown) {
    // A landing at dy 5 or more stuns: the state is dy - 2 (8 gives 6, 5 gives 3) and falls by one
    // per step down to 2, then 0. dy 4 or less lands straight at 0. States from STATE_CROUCH up
    // draw the crouched sprite.
    struct Case { int dy; std::vector<int> states; };
    const Case cases[] = {
        {8, {6, 5, 4, 3, 2, 0}},
        {5, {3, 2, 0}},
        {4, {0}},
        {1, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dy);
        game_test::Reset();
        Fill(0x10, 0x82, 0x20, WALL);
        Place(0x20, 0x80, STATE_STAND, 0, c.dy);
        for (int want : c.states) {
            Step();
            EXPECT_EQ(State(), want);
            EXPECT_EQ(Row(), 0x80);
            EXPECT_EQ(Dx(), 0);
            EXPECT_EQ(Dy(), 0);
            if (want >= STATE_CROUCH) {
                ExpectSprite(0x20, 0x80, 0, 0, 0x48, 0x58);
            } else {
                ExpectSprite(0x20, 0x80, 0x41, 0x51, 0x44, 0x54);
            }
        }
    }
}

TEST_F(MovementTest, StunnedObjectThatLosesItsGroundFalls) {
    // No floor is laid here, so the stunned object at state 4 has nothing under it.
    Place(0x20, 0x80, 4, 0, 0);
    Step();
    EXPECT_EQ(State(), STATE_STAND);
    EXPECT_EQ(Dy(), 1);
    EXPECT_EQ(Row(), 0x81);
}

TEST_F(MovementTest, JumpsRiseByTheirSpeed) {
    struct Case { const char* name; unsigned char state, input; std::vector<int> rows, dys; int dx; };
    // A jump from the crouch starts at dy -5 and one from standing at -1. After that, dy gains 1
    // per step. A speed of -5 moves two rows, -4 to -1 one row, 0 none and +1 one row down. Input
    // is cleared after the first step, so only that step can thrust or steer.
    const Case cases[] = {
        {"from the crouch", STATE_CROUCH, UP,
         {0x7E, 0x7D, 0x7C, 0x7B, 0x7A, 0x7A, 0x7B}, {-5, -4, -3, -2, -1, 0, 1}, 0},
        {"from standing", STATE_STAND, UP, {0x7F, 0x7F, 0x80}, {-1, 0, 1}, 0},
        {"from walking, to the left", STATE_WALK, UP & LEFT, {0x7F}, {-1}, -1},
        {"from the crouch, to the right", STATE_CROUCH, UP & RIGHT, {0x7E}, {-5}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game_test::Reset();
        Fill(0x10, 0x82, 0x20, WALL);
        Place(0x20, 0x80, c.state, 0, 0, c.input);
        int col = 0x20;
        for (size_t i = 0; i < c.rows.size(); ++i) {
            Step();
            Input(NONE);
            col += c.dx;
            EXPECT_EQ(Row(), c.rows[i]) << "step " << i;
            EXPECT_EQ(Dy(), c.dys[i]) << "step " << i;
            EXPECT_EQ(Col(), col) << "step " << i;
            EXPECT_EQ(State(), STATE_STAND);
        }
    }
}

TEST_F(MovementTest, CeilingRetriesOneRowThenStops) {
    // A ceiling cell two rows up lets the retry rise one row; one right
    // above the object stops it where it stood.
    struct Case { int ceilingRow, row, dy; };
    // When the retry also fails, dx and dy are zeroed and the column stays at 0x20.
    const Case cases[] = {{0x7E, 0x7F, -4}, {0x7F, 0x80, 0}};
    for (const Case& c : cases) {
        game_test::Reset();
        Fill(0x10, 0x82, 0x20, WALL);
        Cell(0x21, c.ceilingRow) = WALL;
        Place(0x20, 0x80, STATE_CROUCH, 0, 0, UP & RIGHT);
        Step();
        EXPECT_EQ(Row(), c.row);
        EXPECT_EQ(Dy(), c.dy);
        EXPECT_EQ(Col(), c.dy ? 0x21 : 0x20);
        EXPECT_EQ(Dx(), c.dy ? 1 : 0);
        EXPECT_EQ(State(), STATE_STAND);
    }
}

// ---------------------------------------------------------------------------
// Moves in the air and blocked moves

TEST_F(MovementTest, ThrustSteersAndFreeFallKeepsDx) {
    struct Case { unsigned char input; int dx, dy, wantDx, wantDy; };
    // In the air, UP adds -1 to dy and steers dx by ±1; without UP, dy gains 1 and dx is kept. dx
    // is clamped to -2..2 and dy to -8..8. For example, UP & RIGHT from (1, -8) gives (2, -9),
    // clamped to (2, -8).
    const Case cases[] = {
        {UP, 0, 0, 0, -1},
        {UP & LEFT, -2, 0, -2, -1},      // clamped
        {UP & RIGHT, 1, -8, 2, -8},      // both clamped
        {UP & RIGHT, -1, 2, 0, 1},
        {LEFT, 1, 2, 1, 3},              // only thrust steers
        {DOWN, -1, 7, -1, 8},
        {NONE, 0, 8, 0, 8},              // clamped
    };
    for (const Case& c : cases) {
        game_test::Reset();
        Place(0x20, 0x70, STATE_STAND, c.dx, c.dy, c.input);
        Step();
        EXPECT_EQ(Dx(), c.wantDx) << std::hex << int(c.input);
        EXPECT_EQ(Dy(), c.wantDy) << std::hex << int(c.input);
        EXPECT_EQ(Col(), 0x20 + (c.wantDx > 0) - (c.wantDx < 0));
        // Rows moved per dy: -5 or less gives -2, -4 to -1 gives -1, 0 gives 0, 1 to 3 gives +1,
        // and 4 or more gives +2. The column moves one step in dx's direction.
        int rows = c.wantDy <= -5 ? -2 : c.wantDy < 0 ? -1 : c.wantDy == 0 ? 0 : c.wantDy <= 3 ? 1 : 2;
        EXPECT_EQ(Row(), 0x70 + rows);
    }
}

TEST_F(MovementTest, OneFootOverAGapSlidesToTheFreeSide) {
    // Floor under the left foot only: the object slides right.
    Fill(0x10, 0x82, 0x11, WALL);  // columns 0x10-0x20
    Place(0x20, 0x80, STATE_STAND, 0, 0);
    Step();
    // The slide moves one column and one row down, leaving dx and dy at 1.
    EXPECT_EQ(Col(), 0x21);
    EXPECT_EQ(Row(), 0x81);
    EXPECT_EQ(Dx(), 1);
    EXPECT_EQ(Dy(), 1);

    // Floor under the right foot only: right is tried first, then left.
    game_test::Reset();
    Fill(0x21, 0x82, 0x10, WALL);
    Place(0x20, 0x80, STATE_STAND, 0, 0);
    Step();
    EXPECT_EQ(Col(), 0x1F);
    EXPECT_EQ(Row(), 0x81);
    EXPECT_EQ(Dx(), -1);
    EXPECT_EQ(Dy(), 1);
}

TEST_F(MovementTest, GapOneColumnWideHoldsTheObject) {
    // Only column 0x21 of the floor is missing, and moving either way would still leave a foot on
    // floor, so the object stays put with both speeds 0 for three steps.
    Fill(0x10, 0x82, 0x20, WALL);
    Cell(0x21, 0x82) = CELL_EMPTY;
    Place(0x20, 0x80, STATE_STAND, 0, 0);
    for (int i = 0; i < 3; ++i) {
        Step();
        EXPECT_EQ(Col(), 0x20);
        EXPECT_EQ(Row(), 0x80);
        EXPECT_EQ(Dx(), 0);
        EXPECT_EQ(Dy(), 0);
        ExpectSprite(0x20, 0x80, 0x41, 0x51, 0x44, 0x54);
    }
    Input(UP);
    Step();
    EXPECT_EQ(Row(), 0x7F) << "it leaves by thrusting up";
}

TEST_F(MovementTest, FallBlockedSidewaysGoesStraightDown) {
    // A wall at column 0x22 blocks the diagonal move, so dx is zeroed and the object drops one row
    // while dy still grows from 2 to 3.
    for (int row = 0x70; row < 0x90; ++row) Cell(0x22, row) = WALL;
    Place(0x20, 0x80, STATE_STAND, 1, 2);
    Step();
    EXPECT_EQ(Col(), 0x20);
    EXPECT_EQ(Row(), 0x81);
    EXPECT_EQ(Dx(), 0);
    EXPECT_EQ(Dy(), 3);
}

TEST_F(MovementTest, FallbackOfSpeed4StartsOneRowDown) {
    // A free fall at dy 4 drops two rows; blocked, it lands one row down.
    Fill(0x10, 0x83, 0x20, WALL);
    Place(0x20, 0x80, STATE_STAND, 0, 3);
    Step();
    EXPECT_EQ(Row(), 0x81);
    EXPECT_EQ(Dy(), 4);
    EXPECT_EQ(Dx(), 0);
    Step();
    EXPECT_EQ(State(), STATE_STAND) << "a landing at dy 4 does not stun";
    EXPECT_EQ(Dy(), 0);
}

TEST_F(MovementTest, WallOrLedgeStopsAWalk) {
    struct Case { int wallRow; };
    // The wall cell sits in either of the object's two rows; both stop the walk. The state stays
    // STATE_WALK with dx 0, and the walking bottom codes are still drawn.
    const Case cases[] = {{0x80}, {0x81}};  // a wall, a ledge one row high
    for (const Case& c : cases) {
        game_test::Reset();
        Fill(0x10, 0x82, 0x20, WALL);
        Cell(0x22, c.wallRow) = WALL;
        Place(0x20, 0x80, STATE_STAND, 0, 0, RIGHT);
        Step();
        EXPECT_EQ(Col(), 0x20);
        EXPECT_EQ(Row(), 0x80);
        EXPECT_EQ(Dx(), 0);
        EXPECT_EQ(Dy(), 0);
        EXPECT_EQ(State(), STATE_WALK);
        ExpectSprite(0x20, 0x80, 0x41, 0x51, 0x46, 0x56);
    }
}

TEST_F(MovementTest, OtherObjectsAndShotHeadsBlockButDebrisDoesNot) {
    struct Case { unsigned char code; int col; };
    // Codes up to 0x30 let the walk pass to 0x21; codes above it block, which is the same
    // threshold the solid test uses.
    const Case cases[] = {{0x2F, 0x21}, {0x30, 0x21}, {0x31, 0x20}, {0x49, 0x20}, {0x80, 0x20}};
    for (const Case& c : cases) {
        game_test::Reset();
        Fill(0x10, 0x82, 0x20, WALL);
        Cell(0x22, 0x80) = c.code;
        Place(0x20, 0x80, STATE_STAND, 0, 0, RIGHT);
        Step();
        EXPECT_EQ(Col(), c.col) << std::hex << int(c.code);
    }
}

TEST_F(MovementTest, PresetSpeedMovesACrouchedObjectThatStandsUp) {
    Fill(0x10, 0x82, 0x20, WALL);
    // The crouched object stands up and moves by its preset speed without any input.
    Place(0x20, 0x80, STATE_CROUCH, 1, -1);
    Step();
    EXPECT_EQ(State(), STATE_STAND);
    EXPECT_EQ(Col(), 0x21);
    EXPECT_EQ(Row(), 0x7F);
    EXPECT_EQ(Dx(), 1);
    EXPECT_EQ(Dy(), -1);

    // Standing on the ground, the preset leaves no trace.
    game_test::Reset();
    Fill(0x10, 0x82, 0x20, WALL);
    Place(0x20, 0x80, STATE_STAND, -2, -3);
    Step();
    EXPECT_EQ(Col(), 0x20);
    EXPECT_EQ(Dx(), 0);
    EXPECT_EQ(Dy(), 0);
}

// ---------------------------------------------------------------------------
// The skip of a covered crouched or stunned object

TEST_F(MovementTest, CoveredStunnedObjectIsSkipped) {
    struct Case { int col; unsigned char code; };
    // Each case puts a code above 0x30 over one of the top cells of a stunned, crouched object
    // (state 3).
    const Case cases[] = {{0x21, 0x49}, {0x20, 0x89}, {0x21, 0x31}};
    for (const Case& c : cases) {
        game_test::Reset();
        Fill(0x10, 0x82, 0x20, WALL);
        Place(0x20, 0x80, 3, 0, 0);
        Cell(0x20, 0x81) = 0x48;
        Cell(0x21, 0x81) = 0x58;
        Cell(c.col, 0x80) = c.code;
        unsigned char rec[OBJ_SIZE];
        // A copy of the record, so the memcmp below can show that the step changed nothing.
        std::memcpy(rec, &MEM[REC], OBJ_SIZE);
        Step();
        EXPECT_EQ(std::memcmp(rec, &MEM[REC], OBJ_SIZE), 0) << "record unchanged";
        EXPECT_EQ(Cell(c.col, 0x80), c.code);
        EXPECT_EQ(Cell(0x20, 0x81), 0x48);
        EXPECT_EQ(Cell(0x21, 0x81), 0x58);
    }
}

TEST_F(MovementTest, FreeCodesOverACrouchedObjectAreErased) {
    Fill(0x10, 0x82, 0x20, WALL);
    // State 3 with crouched bottom cells, and codes not above 0x30 over its top cells.
    Place(0x20, 0x80, 3, 0, 0);
    Cell(0x20, 0x80) = CELL_BOUNDARY;
    Cell(0x21, 0x80) = 0x27;
    Step();
    EXPECT_EQ(State(), STATE_CROUCH) << "the stun counted down";
    ExpectSprite(0x20, 0x80, 0, 0, 0x48, 0x58);
}

// ---------------------------------------------------------------------------
// The column seam

TEST_F(MovementTest, ObjectsCrossTheColumnSeamWithinTheRow) {
    // The fill wraps from column 0xFF to 0x00 along row 0x82. Cells are addressed as IO[row * 256
    // + col], so 0x80FF is row 0x80, column 0xFF.
    Fill(0xF0, 0x82, 0x20, WALL);  // 0xF0-0xFF and 0x00-0x0F
    Place(0xFF, 0x80, STATE_STAND, 0, 0);
    Step();
    EXPECT_EQ(IO[0x80FF], 0x41);
    EXPECT_EQ(IO[0x8000], 0x51) << "the right cell of column 0xFF is column 0 of the same row";
    EXPECT_EQ(IO[0x8100], 0x54);
    EXPECT_EQ(IO[0x81FF], 0x44);
    // Walking right from column 0xFF lands on column 0 and clears the old cell at 0xFF. Walking
    // left wraps back, drawing the odd-column bottom codes 0x47/0x57.
    Input(RIGHT);
    Step();
    EXPECT_EQ(Col(), 0x00);
    EXPECT_EQ(Row(), 0x80);
    EXPECT_EQ(IO[0x80FF], 0);
    ExpectSprite(0x00, 0x80, 0x41, 0x51, 0x46, 0x56);
    Input(LEFT);
    Step();
    EXPECT_EQ(Col(), 0xFF);
    ExpectSprite(0xFF, 0x80, 0x41, 0x51, 0x47, 0x57);
}

}  // namespace
