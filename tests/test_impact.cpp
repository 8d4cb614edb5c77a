// Shot impact, entered through the step over the shot records RMC76B with
// one live shot (the paths that end a shot return past the shot step, so
// the step cannot be entered alone).  The shot is placed one cell before
// the met cell and makes one step.
//
// The score is added by RMCBCD; the ScoreTest cases check its amounts.
#include "game_test.h"

#include <algorithm>

namespace {

using game_test::Cell;
using game_test::Field;
using game_test::Fill;
using game_test::Shot;
using game_test::Effect;
using game_test::Object;
using game_test::Turret;


std::vector<int> Rec(uint16_t rec) {
    return {MEM[rec], MEM[(uint16_t)(rec + 1)], MEM[(uint16_t)(rec + 2)], MEM[(uint16_t)(rec + 3)]};
}

void PutShot(int i, int col, int row, unsigned char kind, unsigned char timer = SHOT_LIFE_FIGHTER) {
    Field(Shot(i), SHOT_COL) = (unsigned char)col;
    Field(Shot(i), SHOT_ROW) = (unsigned char)row;
    Field(Shot(i), SHOT_KIND) = kind;
    Field(Shot(i), SHOT_TIMER) = timer;
}

// Record numbers of the one live shot of each side.
constexpr int PLAYER_SHOT = 0;
constexpr int ENEMY_SHOT = 12;

// Column and row step of a kind.
int Dc(unsigned char kind) { return (kind & 4) ? 0 : (kind >= 0x10 ? 1 : -1); }
int Dr(unsigned char kind) {
    if (kind == SHOT_UP) return -1;
    if (kind == SHOT_DOWN) return 1;
    return (kind & 0x0F) - 2;
}

// A shot of kind that meets (col, row) with its step: record `rec`, one
// cell before it.
void Aim(int rec, int col, int row, unsigned char kind) {
    PutShot(rec, col - Dc(kind), row - Dr(kind), kind);
}

void Step() { game_test::Run(RMC76B_entry); }

// An object's record with its 2 x 2 sprite drawn, in the air, no input.
void PutObject(int i, int col, int row, unsigned char set, unsigned char hits) {
    const uint16_t r = Object(i);
    Field(r, OBJ_COL) = (unsigned char)col;
    Field(r, OBJ_ROW) = (unsigned char)row;
    Field(r, OBJ_STATE) = STATE_STAND;
    Field(r, OBJ_INPUT) = 0xFF;
    Field(r, OBJ_PATTERN) = (unsigned char)(set + FRAME_LEVEL);
    Field(r, OBJ_HITS) = hits;
    Cell(col, row) = (unsigned char)(set + FRAME_LEVEL);
    Cell(col + 1, row) = (unsigned char)(set + 0x10 + FRAME_LEVEL);
    Cell(col, row + 1) = (unsigned char)(set + FRAME_AIR_STILL);
    Cell(col + 1, row + 1) = (unsigned char)(set + 0x10 + FRAME_AIR_STILL);
}

void PutTurret(int i, int col, int row, unsigned char left, unsigned char hits) {
    Field(Turret(i), TURRET_COL) = (unsigned char)col;
    Field(Turret(i), TURRET_ROW) = (unsigned char)row;
    Field(Turret(i), TURRET_HITS) = hits;
    Cell(col, row) = left;
    Cell(col + 1, row) = (unsigned char)(left + CELL_STRUCTURE_RIGHT);
}

// The debris of a 3 x 3 scatter around (col, row): code by offset, for
// the cells below 0x30 before it.
struct Debris { int dc, dr; unsigned char code; };
const Debris kDebris[] = {
    {0, 0, 0x2F}, {0, -1, 0x2B}, {1, -1, 0x26}, {1, 0, 0x2D}, {1, 1, 0x24},
    {0, 1, 0x2E}, {-1, 1, 0x28}, {-1, 0, 0x2C}, {-1, -1, 0x2A},
};

// The 3 x 3 cells around (col, row), row by row.
std::vector<int> Square(int col, int row) {
    std::vector<int> v;
    for (int r = -1; r <= 1; ++r)
        for (int c = -1; c <= 1; ++c) v.push_back(Cell(col + c, row + r));
    return v;
}
// What Square shows after a scatter over cells `before`.
std::vector<int> Scattered(const std::vector<int>& before) {
    std::vector<int> v = before;
    for (const Debris& d : kDebris) {
        int& cell = v[(d.dr + 1) * 3 + d.dc + 1];
        if (cell < CELL_BOUNDARY) cell = d.code;
    }
    return v;
}
int LiveEffects() {
    int n = 0;
    for (int i = 0; i < EFFECT_COUNT; ++i) n += MEM[Effect(i) + EFFECT_ROW] != 0;
    return n;
}

struct ImpactTest : ::testing::Test {
    void SetUp() override { game_test::Reset(); }
};

// ---------------------------------------------------------------------------
// Which cells let a shot go on

TEST_F(ImpactTest, WhatGoesOnAndWhatEnds) {
    struct Case { unsigned char code; bool enemy; bool goesOn; };
    const Case cases[] = {
        {0x30, false, true}, {0x3F, true, true}, {0xE0, false, true}, {0xEF, true, true},
        {0x41, false, true}, {0x58, false, true}, {0x49, false, true}, {0x69, false, true},
        {0x6A, false, true}, {0x7C, false, true},
        {0x81, true, true}, {0xB8, true, true}, {0x8A, true, true}, {0x9C, true, true},
        {0xF0, false, false}, {0xFF, true, false}, {0xF9, false, false},
        {0xC1, true, false}, {0xCD, true, false}, {0xCE, true, false}, {0xDF, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.code) << (c.enemy ? " enemy" : " player"));
        game_test::Reset();
        const int rec = c.enemy ? ENEMY_SHOT : PLAYER_SHOT;
        const unsigned char kind = c.enemy ? SHOT_RIGHT : SHOT_LEFT;
        Aim(rec, 0x60, 0x90, kind);
        Cell(0x60, 0x90) = c.code;
        Step();
        if (c.goesOn) {
            EXPECT_EQ(Cell(0x60, 0x90), (c.enemy ? 0x88 : 0x48) + kind) << "the head over it";
            EXPECT_EQ(Rec(Shot(rec)), (std::vector<int>{0x60, 0x90, kind, 0x0F}));
        } else {
            EXPECT_EQ(Cell(0x60, 0x90), c.code) << "unharmed";
            EXPECT_EQ(Field(Shot(rec), SHOT_ROW), 0);
            EXPECT_EQ(Cell(0x60 - Dc(kind), 0x90), kind < 0x10 ? kind + 0x23 : kind + 0x17)
                << "the spark by kind in the shot's own cell";
        }
    }
}

TEST_F(ImpactTest, SparkByKindKeepsSparksAndDebris) {
    struct Case { unsigned char kind; unsigned char spark; };
    const Case cases[] = {
        {SHOT_UP_LEFT, 0x24}, {SHOT_LEFT, 0x25}, {SHOT_DOWN_LEFT, 0x26}, {SHOT_DOWN, 0x14},
        {SHOT_UP_RIGHT, 0x28}, {SHOT_RIGHT, 0x29}, {SHOT_DOWN_RIGHT, 0x2A}, {SHOT_UP, 0x15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        game_test::Reset();
        Aim(PLAYER_SHOT, 0x60, 0x90, c.kind);
        Cell(0x60, 0x90) = CELL_TERRAIN;
        Step();
        const int col = 0x60 - Dc(c.kind), row = 0x90 - Dr(c.kind);
        EXPECT_EQ(Cell(col, row), c.spark);
        EXPECT_EQ(Rec(Effect(1)), (std::vector<int>{col, row, c.spark, EFFECT_LIFE_SPARK}));
    }
    // A spark already in the shot's own cell stays: no trail, no new spark.
    game_test::Reset();
    Aim(PLAYER_SHOT, 0x60, 0x90, SHOT_LEFT);
    Cell(0x61, 0x90) = 0x2C;
    Cell(0x60, 0x90) = CELL_TERRAIN;
    Step();
    EXPECT_EQ(Cell(0x61, 0x90), 0x2C);
    EXPECT_EQ(LiveEffects(), 0);
    EXPECT_EQ(Field(Shot(PLAYER_SHOT), SHOT_ROW), 0);
}

// Something of the other side came into the shot's own cell: the shot
// ends there before it moves.
TEST_F(ImpactTest, OwnCellMetBeforeTheMove) {
    PutShot(ENEMY_SHOT, 0x60, 0x90, SHOT_RIGHT);
    Cell(0x60, 0x90) = CELL_BARRIER;
    Step();
    EXPECT_EQ(Field(Shot(ENEMY_SHOT), SHOT_ROW), 0);
    EXPECT_EQ(Cell(0x60, 0x90), 0x29) << "spark over the structure's cell";
    EXPECT_EQ(Cell(0x61, 0x90), 0) << "no move";
}

// ---------------------------------------------------------------------------
// Objects

// A knock-back sets dx by the shot's direction and dy by its slope, and
// the object steps at once (in the air: dy + 1 on that step).
TEST_F(ImpactTest, KnockBackByKind) {
    struct Case { unsigned char kind; int dx, dy; };
    const Case cases[] = {
        {SHOT_UP_LEFT, -1, -4}, {SHOT_LEFT, -1, 0}, {SHOT_DOWN_LEFT, -1, 4}, {SHOT_DOWN, -1, 4},
        {SHOT_UP_RIGHT, 1, -4}, {SHOT_RIGHT, 1, 0}, {SHOT_DOWN_RIGHT, 1, 4}, {SHOT_UP, 1, -4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        game_test::Reset();
        PutObject(11, 0x60, 0x90, CELL_SET_LIGHT, 2);
        Aim(PLAYER_SHOT, 0x60, 0x90, c.kind);
        Step();
        EXPECT_EQ(Field(Object(11), OBJ_HITS), 1);
        EXPECT_EQ((signed char)Field(Object(11), OBJ_DX), c.dx);
        EXPECT_EQ((signed char)Field(Object(11), OBJ_DY), c.dy + 1);
        EXPECT_EQ(Field(Object(11), OBJ_COL), 0x60 + c.dx) << "stepped at once";
        EXPECT_EQ(Field(Shot(PLAYER_SHOT), SHOT_ROW), 0);
        EXPECT_EQ(MEM[GV_EXPLOSION], EXPLOSION_START);
    }
}

// Any cell of the sprite leads to its record.
TEST_F(ImpactTest, EverySpriteCellFindsItsObject) {
    struct Case { int dc, dr; unsigned char frameCode; };
    const Case cases[] = {{0, 0, 0x81}, {1, 0, 0x91}, {0, 1, 0x84}, {1, 1, 0x98}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dc << "," << c.dr);
        game_test::Reset();
        PutObject(20, 0x60, 0x90, CELL_SET_LIGHT, 2);
        Cell(0x60 + c.dc, 0x90 + c.dr) = c.frameCode;
        Aim(PLAYER_SHOT, 0x60 + c.dc, 0x90 + c.dr, SHOT_LEFT);
        Step();
        EXPECT_EQ(Field(Object(20), OBJ_HITS), 1);
    }
}

// A light enemy takes a knock-back, then the second shot destroys it: four
// pieces over its block and a fifth record at its bottom-left cell.  The
// last record of the table is found like any other.
TEST_F(ImpactTest, LightEnemyKnockedBackThenDestroyed) {
    for (int rec : {11, 62}) {
        SCOPED_TRACE(rec);
        game_test::Reset();
        PutObject(rec, 0x60, 0x90, CELL_SET_LIGHT, 2);
        Aim(PLAYER_SHOT, 0x61, 0x91, SHOT_LEFT);
        Step();
        ASSERT_EQ(Field(Object(rec), OBJ_HITS), 1);
        EXPECT_EQ(Field(Object(rec), OBJ_COL), 0x5F);
        EXPECT_EQ(Field(Object(rec), OBJ_ROW), 0x91);
        EXPECT_EQ(Cell(0x62, 0x91), 0x25) << "the spark after the object's step";
        // The second shot, at the object's new bottom-right cell.
        std::memset(&MEM[EFFECT_TABLE], 0, EFFECT_COUNT * EFFECT_SIZE);
        Aim(PLAYER_SHOT, 0x60, 0x92, SHOT_LEFT);
        Step();
        EXPECT_EQ(Field(Object(rec), OBJ_ROW), 0) << "freed";
        EXPECT_EQ(Field(Shot(PLAYER_SHOT), SHOT_ROW), 0);
        EXPECT_EQ(Cell(0x5F, 0x91), 0x2A);
        EXPECT_EQ(Cell(0x60, 0x91), 0x26);
        EXPECT_EQ(Cell(0x60, 0x92), 0x24);
        EXPECT_EQ(Cell(0x5F, 0x92), 0x28);
        EXPECT_EQ(Cell(0x61, 0x92), 0x22) << "the shot's trail, no spark";
        EXPECT_EQ(Rec(Effect(0)), (std::vector<int>{0x61, 0x92, 0x22, EFFECT_LIFE_TRAIL}));
        EXPECT_EQ(Rec(Effect(1)), (std::vector<int>{0x5F, 0x91, 0x2A, EFFECT_LIFE_DEBRIS}));
        EXPECT_EQ(Rec(Effect(2)), (std::vector<int>{0x60, 0x91, 0x26, EFFECT_LIFE_DEBRIS}));
        EXPECT_EQ(Rec(Effect(3)), (std::vector<int>{0x60, 0x92, 0x24, EFFECT_LIFE_DEBRIS}));
        EXPECT_EQ(Rec(Effect(4)), (std::vector<int>{0x5F, 0x92, 0x28, EFFECT_LIFE_DEBRIS}));
        EXPECT_EQ(Field(Effect(5), EFFECT_COL), 0x5F) << "the fifth at the bottom-left cell";
        EXPECT_EQ(Field(Effect(5), EFFECT_ROW), 0x92);
        EXPECT_EQ(Field(Effect(5), EFFECT_TIMER), EFFECT_LIFE_DEBRIS);
        EXPECT_EQ(LiveEffects(), 6);
    }
}

// The pieces cover the whole block, also the empty top row of a crouched
// object; an enemy's shot leaves code 0 in the fifth record.
TEST_F(ImpactTest, EnemyShotDestroysTheCrouchedPlayer) {
    Field(GV_PLAYER, OBJ_COL) = 0x60;
    Field(GV_PLAYER, OBJ_ROW) = 0x90;
    Field(GV_PLAYER, OBJ_STATE) = STATE_CROUCH;
    Field(GV_PLAYER, OBJ_HITS) = 1;
    Cell(0x60, 0x91) = 0x48;
    Cell(0x61, 0x91) = 0x58;
    Cell(0x60, 0x90) = CELL_TRAIL;  // the top row shows something else
    Aim(ENEMY_SHOT, 0x61, 0x91, SHOT_LEFT);
    Step();
    EXPECT_EQ(Field(GV_PLAYER, OBJ_ROW), 0);
    EXPECT_EQ(Cell(0x60, 0x90), 0x2A);
    EXPECT_EQ(Cell(0x61, 0x90), 0x26);
    EXPECT_EQ(Cell(0x61, 0x91), 0x24);
    EXPECT_EQ(Cell(0x60, 0x91), 0x28);
    EXPECT_EQ(Rec(Effect(5)), (std::vector<int>{0x60, 0x91, 0, EFFECT_LIFE_DEBRIS}));
    EXPECT_EQ(MEM[GV_SCORE], 0);
}

// An enemy's shot on the player's sprite knocks him back, with no score.
TEST_F(ImpactTest, EnemyShotKnocksThePlayerBack) {
    PutObject(0, 0x60, 0x90, CELL_SET_PLAYER, 3);
    Aim(ENEMY_SHOT, 0x60, 0x90, SHOT_RIGHT);
    Step();
    EXPECT_EQ(Field(GV_PLAYER, OBJ_HITS), 2);
    EXPECT_EQ(Field(GV_PLAYER, OBJ_DX), 1);
    EXPECT_EQ(Field(GV_PLAYER, OBJ_COL), 0x61);
    EXPECT_EQ(MEM[GV_SCORE], 0);
    EXPECT_EQ(Field(Shot(ENEMY_SHOT), SHOT_ROW), 0);
}

// ---------------------------------------------------------------------------
// Shots meeting

TEST_F(ImpactTest, ShotsMeetingHeadOn) {
    PutShot(ENEMY_SHOT, 0x60, 0x90, SHOT_RIGHT);
    Cell(0x60, 0x90) = 0x9A;
    Aim(PLAYER_SHOT, 0x60, 0x90, SHOT_LEFT);
    Step();
    EXPECT_EQ(Field(Shot(PLAYER_SHOT), SHOT_ROW), 0);
    EXPECT_EQ(Field(Shot(ENEMY_SHOT), SHOT_ROW), 0);
    EXPECT_EQ(Cell(0x60, 0x90), CELL_SHOTS_MET);
    EXPECT_EQ(Rec(Effect(1)), (std::vector<int>{0x60, 0x90, CELL_SHOTS_MET, EFFECT_LIFE_DEBRIS}));
    EXPECT_EQ(Cell(0x61, 0x90), 0x22);
    EXPECT_EQ(MEM[GV_EXPLOSION], 0);
    EXPECT_EQ(MEM[GV_SCORE], 0);
}

// The met cell is the moving shot's own and its record comes first: only
// it ends; the other shot goes on through the mark.
TEST_F(ImpactTest, OwnRecordFoundFirstWhenMetInItsOwnCell) {
    PutShot(PLAYER_SHOT, 0x60, 0x90, SHOT_LEFT);
    PutShot(ENEMY_SHOT, 0x60, 0x90, SHOT_RIGHT);
    Cell(0x60, 0x90) = 0x9A;
    Step();
    EXPECT_EQ(Field(Shot(PLAYER_SHOT), SHOT_ROW), 0);
    EXPECT_EQ(Rec(Shot(ENEMY_SHOT)), (std::vector<int>{0x61, 0x90, SHOT_RIGHT, 0x0F}));
    EXPECT_EQ(Cell(0x60, 0x90), CELL_SHOTS_MET) << "no trail over the mark";
    EXPECT_EQ(Cell(0x61, 0x90), 0x9A);
}

TEST_F(ImpactTest, HeadWithoutARecordIsPassed) {
    Cell(0x60, 0x90) = 0x4A;
    Aim(ENEMY_SHOT, 0x60, 0x90, SHOT_RIGHT);
    Step();
    EXPECT_EQ(Cell(0x60, 0x90), 0x9A);
    EXPECT_EQ(Rec(Shot(ENEMY_SHOT)), (std::vector<int>{0x60, 0x90, SHOT_RIGHT, 0x0F}));
}

// ---------------------------------------------------------------------------
// The carrier

TEST_F(ImpactTest, EnemyShotOnTheCarrier) {
    struct Case { unsigned char code; int fighter, carrier; };
    const Case cases[] = {
        {0x6A, 2, 5}, {0x6B, 2, 5}, {0x69, 3, 4}, {0x6C, 3, 4}, {0x79, 3, 4}, {0x7C, 3, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.code));
        game_test::Reset();
        Field(GV_PLAYER, OBJ_HITS) = 3;
        MEM[GV_CARRIER_HITS] = 5;
        Cell(0x61, 0x90) = c.code;
        Aim(ENEMY_SHOT, 0x61, 0x90, SHOT_DOWN);
        Step();
        EXPECT_EQ(Field(GV_PLAYER, OBJ_HITS), c.fighter);
        EXPECT_EQ(MEM[GV_CARRIER_HITS], c.carrier);
        EXPECT_EQ(Cell(0x61, 0x90), c.code) << "the met cell keeps its code";
        EXPECT_EQ(Cell(0x61, 0x8F), 0x14) << "spark by kind in the shot's own cell";
        EXPECT_EQ(Field(Shot(ENEMY_SHOT), SHOT_ROW), 0);
        EXPECT_EQ(MEM[GV_EXPLOSION], EXPLOSION_START);
        EXPECT_EQ(Field(GV_PLAYER, OBJ_DX), 0) << "no knock-back";
    }
}

TEST_F(ImpactTest, HitsWithoutAFloor) {
    Cell(0x61, 0x90) = CELL_PILOT_L;
    Aim(ENEMY_SHOT, 0x61, 0x90, SHOT_DOWN);
    Step();
    EXPECT_EQ(Field(GV_PLAYER, OBJ_HITS), 0xFF);
}

// ---------------------------------------------------------------------------
// Structures

TEST_F(ImpactTest, BarrierCellKnockedOut) {
    Cell(0x70, 0x90) = CELL_BARRIER;
    Cell(0x70, 0x91) = CELL_BARRIER;
    Aim(PLAYER_SHOT, 0x70, 0x90, SHOT_LEFT);
    Step();
    EXPECT_EQ(Cell(0x70, 0x90), 0x25) << "the spark in the barrier cell";
    EXPECT_EQ(Cell(0x70, 0x91), CELL_BARRIER);
    EXPECT_EQ(Cell(0x71, 0x90), 0x22);
    EXPECT_EQ(Rec(Effect(1)), (std::vector<int>{0x70, 0x90, 0x25, EFFECT_LIFE_SPARK}));
    EXPECT_EQ(Field(Shot(PLAYER_SHOT), SHOT_ROW), 0);
    for (int i = 0; i < EFFECT_LIFE_SPARK; ++i) game_test::Run(RMC6B8_entry);
    EXPECT_EQ(Cell(0x70, 0x90), 0) << "a hole one cell high";
}

TEST_F(ImpactTest, BaseCellClearsAllThree) {
    for (int met = 0; met < BASE_HEIGHT; ++met) {
        SCOPED_TRACE(met);
        game_test::Reset();
        Cell(BASE_COL, BASE_ROW) = CELL_BASE_TOP;
        Cell(BASE_COL, BASE_ROW + 1) = CELL_BASE_MIDDLE;
        Cell(BASE_COL, BASE_ROW + 2) = CELL_BASE_BOTTOM;
        Fill(0, BASE_ROW + 3, 16, CELL_TERRAIN);
        Cell(BASE_COL + 1, BASE_ROW) = 0xFB;
        Aim(PLAYER_SHOT, BASE_COL, BASE_ROW + met, SHOT_RIGHT);
        std::vector<int> square = {0, 0, 0xFB, 0, 0, 0, 0, 0, 0};
        square[met * 3] = 0x22;  // the shot's trail
        Step();
        EXPECT_EQ(Square(BASE_COL, BASE_ROW + 1), Scattered(square));
        EXPECT_EQ(Field(Shot(PLAYER_SHOT), SHOT_ROW), 0);
    }
}

// A heavy turret takes two hits; the second clears both cells and
// scatters debris around its left cell, only onto cells below 0x30.
TEST_F(ImpactTest, HeavyTurretTakesTwoHitsOnItsRightCell) {
    PutTurret(3, 0x60, 0x90, CELL_HEAVY_TURRET, 2);
    Fill(0x5E, 0x91, 5, CELL_TERRAIN);
    Cell(0x5F, 0x8F) = 0x81;  // an enemy's cell
    Aim(PLAYER_SHOT, 0x61, 0x90, SHOT_LEFT);
    Step();
    EXPECT_EQ(Field(Turret(3), TURRET_HITS), 1);
    EXPECT_EQ(Cell(0x60, 0x90), CELL_HEAVY_TURRET);
    EXPECT_EQ(Cell(0x61, 0x90), CELL_HEAVY_TURRET + 0x10);
    EXPECT_EQ(Cell(0x62, 0x90), 0x25);
    EXPECT_EQ(Field(Shot(PLAYER_SHOT), SHOT_ROW), 0);

    Aim(PLAYER_SHOT, 0x61, 0x90, SHOT_LEFT);
    const std::vector<int> before = {0x81, 0, 0, 0, 0, 0, CELL_TERRAIN, CELL_TERRAIN, CELL_TERRAIN};
    Step();
    EXPECT_EQ(Field(Turret(3), TURRET_ROW), 0) << "freed";
    EXPECT_EQ(Square(0x60, 0x90), Scattered(before));
    EXPECT_EQ(Cell(0x62, 0x90), 0x25) << "the first spark stays: the second shot left no trail";
    EXPECT_EQ(Field(Shot(PLAYER_SHOT), SHOT_ROW), 0);
}

// No record: the shot goes on from where the search left C, the left cell.
TEST_F(ImpactTest, TurretWithoutARecordIsPassed) {
    PutTurret(3, 0x60, 0x90, CELL_LIGHT_TURRET, 1);
    Field(Turret(3), TURRET_ROW) = 0;
    Aim(PLAYER_SHOT, 0x61, 0x90, SHOT_LEFT);
    Step();
    EXPECT_EQ(Cell(0x60, 0x90), 0x4A);
    EXPECT_EQ(Cell(0x61, 0x90), CELL_LIGHT_TURRET + 0x10);
    EXPECT_EQ(Rec(Shot(PLAYER_SHOT)), (std::vector<int>{0x60, 0x90, SHOT_LEFT, 0x0F}));
}

TEST_F(ImpactTest, BonusBlockDestroyedNextToAWall) {
    Cell(0x80, 0xA0) = CELL_BONUS;
    Cell(0x81, 0xA0) = CELL_BONUS + 0x10;
    Fill(0x7E, 0xA1, 4, CELL_TERRAIN);
    for (int r = 0x9F; r <= 0xA1; ++r) Cell(0x7F, r) = 0xF9;
    Aim(PLAYER_SHOT, 0x81, 0xA0, SHOT_DOWN);
    Step();
    EXPECT_EQ(Cell(0x81, 0xA0), 0x2D);
    const std::vector<int> before = {0xF9, 0, 0, 0xF9, 0, 0, 0xF9, CELL_TERRAIN, CELL_TERRAIN};
    EXPECT_EQ(Square(0x80, 0xA0), Scattered(before));
    EXPECT_EQ(LiveEffects(), 1 + 4) << "the trail and four debris cells";
    EXPECT_EQ(Field(Shot(PLAYER_SHOT), SHOT_ROW), 0);
}

// ---------------------------------------------------------------------------
// Record searches that match a row but not the column and have no records
// left: the shot goes on, and nothing past the table is taken for a record.

TEST_F(ImpactTest, ObjectSearchStopsAtTheLastRecord) {
    Field(Object(62), OBJ_ROW) = 0x80;
    Field(Object(62), OBJ_COL) = 0x55;
    Field(Object(62), OBJ_HITS) = 2;
    // An effect record on the met cell that a search run on would find.
    const unsigned char fx4[] = {0x50, 0x80, 0x26, 0x10}, fx6[] = {0x44, 0x90, 0x26, 0x10};
    std::memcpy(&MEM[Effect(4)], fx4, 4);
    std::memcpy(&MEM[Effect(6)], fx6, 4);
    Cell(0x50, 0x80) = 0x81;
    Aim(PLAYER_SHOT, 0x50, 0x80, SHOT_UP_LEFT);
    Step();
    EXPECT_EQ(Cell(0x50, 0x80), 0x49);
    EXPECT_EQ(Rec(Shot(PLAYER_SHOT)), (std::vector<int>{0x50, 0x80, SHOT_UP_LEFT, 0x0F}));
    EXPECT_EQ(std::memcmp(&MEM[Effect(4)], fx4, 4), 0);
    EXPECT_EQ(std::memcmp(&MEM[Effect(6)], fx6, 4), 0);
    EXPECT_EQ(Field(Object(62), OBJ_HITS), 2);
}

TEST_F(ImpactTest, ShotSearchStopsAtTheLastRecord) {
    PutShot(31, 0x58, 0x80, SHOT_RIGHT);
    const unsigned char fx[] = {0x50, 0x80, 0x27, 0x10};
    std::memcpy(&MEM[Effect(5)], fx, 4);
    Cell(0x50, 0x80) = 0x9A;
    Aim(PLAYER_SHOT, 0x50, 0x80, SHOT_LEFT);
    Step();
    EXPECT_EQ(Cell(0x50, 0x80), 0x4A);
    EXPECT_EQ(Rec(Shot(PLAYER_SHOT)), (std::vector<int>{0x50, 0x80, SHOT_LEFT, 0x0F}));
    EXPECT_EQ(std::memcmp(&MEM[Effect(5)], fx, 4), 0);
    EXPECT_EQ(Rec(Shot(31)), (std::vector<int>{0x59, 0x80, SHOT_RIGHT, 0x0F}));
}

TEST_F(ImpactTest, TurretSearchStopsAtTheLastRecord) {
    Field(Turret(31), TURRET_COL) = 0x70;
    Field(Turret(31), TURRET_ROW) = 0x90;
    Field(Turret(31), TURRET_HITS) = 2;
    // Mine records 2 and 3: a search run on with the turrets' stride
    // would take them for a turret.
    const unsigned char mines[] = {0x60, 0x90, 0x30, 0x95};
    std::memcpy(&MEM[MINE_TABLE + 2 * MINE_SIZE], mines, 4);
    Cell(0x60, 0x90) = CELL_LIGHT_TURRET;
    Aim(PLAYER_SHOT, 0x60, 0x90, SHOT_LEFT);
    Step();
    EXPECT_EQ(Cell(0x60, 0x90), 0x4A);
    EXPECT_EQ(std::memcmp(&MEM[MINE_TABLE + 2 * MINE_SIZE], mines, 4), 0) << "mine records untouched";
    EXPECT_EQ(Field(Turret(31), TURRET_HITS), 2);
}

// ---------------------------------------------------------------------------
// The score, through RMCBCD.

struct ScoreTest : ImpactTest {};

TEST_F(ScoreTest, LightEnemyHitThenDestroyed) {
    MEM[GV_SCORE + 2] = 0x12;
    PutObject(11, 0x60, 0x90, CELL_SET_LIGHT, 2);
    Aim(PLAYER_SHOT, 0x60, 0x90, SHOT_LEFT);
    Step();
    EXPECT_EQ(MEM[GV_SCORE], 0x03);
    Aim(PLAYER_SHOT, Field(Object(11), OBJ_COL), Field(Object(11), OBJ_ROW), SHOT_LEFT);
    Step();
    ASSERT_EQ(Field(Object(11), OBJ_ROW), 0);
    EXPECT_EQ(MEM[GV_SCORE], 0x33);
    EXPECT_EQ(Field(Effect(5), EFFECT_CODE), 0x12) << "the fifth record takes the score's top byte";
}

TEST_F(ScoreTest, HeavyTurretTwoHits) {
    PutTurret(0, 0x60, 0x90, CELL_HEAVY_TURRET, 2);
    Aim(PLAYER_SHOT, 0x61, 0x90, SHOT_LEFT);
    Step();
    EXPECT_EQ(MEM[GV_SCORE], 0x03);
    Aim(PLAYER_SHOT, 0x61, 0x90, SHOT_LEFT);
    Step();
    EXPECT_EQ(MEM[GV_SCORE], 0x53) << "0x03 + 0x03 + 0x47";
    EXPECT_EQ(MEM[GV_EXPLOSION], EXPLOSION_START);
}

TEST_F(ScoreTest, BaseAndBonusBlock) {
    Cell(BASE_COL, BASE_ROW + 2) = CELL_BASE_BOTTOM;
    Aim(PLAYER_SHOT, BASE_COL, BASE_ROW + 2, SHOT_RIGHT);
    Step();
    EXPECT_EQ(MEM[GV_SCORE], 0x70);
    Cell(0x80, 0xA0) = CELL_BONUS;
    Cell(0x81, 0xA0) = CELL_BONUS + 0x10;
    Aim(PLAYER_SHOT, 0x80, 0xA0, SHOT_RIGHT);
    Step();
    EXPECT_EQ(MEM[GV_SCORE], 0x30);
    EXPECT_EQ(MEM[GV_SCORE + 1], 0x01);
}

}  // namespace
