// The record search RMC426 on the work area's tables.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game.h"
#include "world.h"

namespace {

// memBefore holds a copy of all memory taken just before each search, to prove the search writes
// nothing.
struct SearchTest : ::testing::Test {
    std::vector<unsigned char> memBefore;

    // The stack state is reset to its start so the search can be checked for balance. B, C, L and
    // IX carry marker values it must keep, and F starts with the carry set so a missing clear on
    // exit shows.
    void SetUp() override {
        std::memset(MEM, 0, sizeof MEM);
        std::memset(IO, 0, sizeof IO);
        sp = tblAdr;
        SP = tblSP;
        cnt_sp = 0;
        // Values the search must keep.
        B = 0x5B;
        C = 0xC5;
        L = 0x1A;
        IX = 0x1234;
        F = FLAG_C;  // the exits must clear it
    }

    // Fills the row byte of `count` records of `size` bytes from `base`.
    static void Fill(uint16_t base, int size, int count, unsigned char row) {
        // The row byte sits at offset 1 of each record, the byte the search compares; the 16-bit
        // cast wraps an address past 0xFFFF.
        for (int i = 0; i < count; ++i) MEM[(uint16_t)(base + i * size + 1)] = row;
    }

    // Runs the search and checks what it must leave alone.
    uint32_t Search(unsigned char a_, uint16_t iy, uint16_t de, unsigned char h) {
        A = a_;
        IY = iy;
        DE = de;
        H = h;
        memBefore.assign(MEM, MEM + sizeof MEM);
        uint32_t before = cl;
        game_Run(RMC426_entry);
        uint32_t t = cl - before;
        EXPECT_EQ(A, a_);
        EXPECT_EQ(B, 0x5B);
        EXPECT_EQ(C, 0xC5);
        EXPECT_EQ(DE, de);
        EXPECT_EQ(L, 0x1A);
        EXPECT_EQ(IX, 0x1234);
        EXPECT_EQ(x1_flag().Z, 1) << "Z is set on both exits";
        EXPECT_EQ(x1_flag().C, 0) << "C is clear on both exits";
        EXPECT_TRUE(std::memcmp(MEM, memBefore.data(), sizeof MEM) == 0) << "memory unchanged";
        EXPECT_EQ(cnt_sp, 0);
        EXPECT_EQ(sp, tblAdr);
        return t;
    }
};

// In zeroed memory the first record's row of 0 matches A = 0 at once, leaving H and IY unchanged.
TEST_F(SearchTest, OneRecordFound) {
    uint32_t t = Search(0, EFFECT_TABLE, EFFECT_SIZE, 1);
    EXPECT_EQ(H, 1);
    EXPECT_EQ(IY, EFFECT_TABLE);
    EXPECT_EQ(t, 19u + 11u);  // CP (IY+1), RET Z taken
}

// A miss costs 19 + 5 + 15 + 4 cycles. The final 7 is the exit once H reaches 0, with IY one
// record past the end; FirstMatchWinsAndCountsFromIt shows a miss that goes on costing 12 there
// instead.
TEST_F(SearchTest, OneRecordExhausted) {
    Fill(OBJ_TABLE, OBJ_SIZE, 1, 0x90);
    uint32_t t = Search(0x91, OBJ_TABLE, OBJ_SIZE, 1);
    EXPECT_EQ(H, 0);
    EXPECT_EQ(IY, OBJ_TABLE + OBJ_SIZE);
    EXPECT_EQ(t, 19u + 5u + 15u + 4u + 7u);
}

// Every caller's table, full or with free records, ends where its caller
// expects.
TEST_F(SearchTest, TablesOfTheCallers) {
    struct Case {
        const char* name;
        uint16_t base;
        int size, count;
        int filled;          // leading records made live (row 0x80)
        unsigned char h;
        uint16_t iy;         // expected
        unsigned char hLeft; // expected
    };
    // Filled records get row 0x80 and the search looks for 0, so the first record left at 0 is
    // found. In a full table IY ends one record past the last, the address each caller expects.
    const Case cases[] = {
        {"effect table full: overflow slot", EFFECT_TABLE, EFFECT_SIZE, EFFECT_COUNT, EFFECT_COUNT,
         EFFECT_COUNT, EFFECT_OVERFLOW, 0},
        {"effect table with a free record", EFFECT_TABLE, EFFECT_SIZE, EFFECT_COUNT, 200,
         EFFECT_COUNT, EFFECT_TABLE + 200 * EFFECT_SIZE, EFFECT_COUNT - 200},
        {"enemy shots full", SHOT_ENEMY, SHOT_SIZE, SHOT_ENEMY_COUNT, SHOT_ENEMY_COUNT,
         SHOT_ENEMY_COUNT, SHOT_TABLE_END, 0},
        {"enemy shots, third free", SHOT_ENEMY, SHOT_SIZE, SHOT_ENEMY_COUNT, 2, SHOT_ENEMY_COUNT,
         SHOT_ENEMY + 2 * SHOT_SIZE, SHOT_ENEMY_COUNT - 2},
        {"player shots full: record 4", SHOT_PLAYER, SHOT_SIZE, SHOT_PLAYER_USED, SHOT_PLAYER_USED,
         SHOT_PLAYER_USED, 0xBA10, 0},
        {"player shots, first free", SHOT_PLAYER, SHOT_SIZE, SHOT_PLAYER_USED, 0,
         SHOT_PLAYER_USED, SHOT_PLAYER, SHOT_PLAYER_USED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Fill(c.base, c.size, c.filled, 0x80);
        Search(0, c.base, (uint16_t)c.size, c.h);
        EXPECT_EQ(IY, c.iy);
        EXPECT_EQ(H, c.hLeft);
    }
}

// H counts the records left including the match: 5 misses leave OBJ_COUNT - 5. The time is 5 · 55
// cycles for the misses plus 30 for the hit, 305 in all.
TEST_F(SearchTest, FirstMatchWinsAndCountsFromIt) {
    Fill(OBJ_TABLE, OBJ_SIZE, OBJ_COUNT, 0x70);
    MEM[OBJ_TABLE + 5 * OBJ_SIZE + OBJ_ROW] = 0x88;
    MEM[OBJ_TABLE + 9 * OBJ_SIZE + OBJ_ROW] = 0x88;
    MEM[OBJ_TABLE + 5 * OBJ_SIZE + OBJ_COL] = 0x11;  // the column is not compared
    uint32_t t = Search(0x88, OBJ_TABLE, OBJ_SIZE, OBJ_COUNT);
    EXPECT_EQ(IY, OBJ_TABLE + 5 * OBJ_SIZE);
    EXPECT_EQ(H, OBJ_COUNT - 5);
    EXPECT_EQ(t, 5u * (19u + 5u + 15u + 4u + 12u) + 19u + 11u);
}

// A caller looking for a position goes on from the record after a match.
TEST_F(SearchTest, ContinuesFromTheNextRecord) {
    // Fill covers records 0 to 2 only, so record 3 keeps its 0x99 and is the first match.
    MEM[TURRET_TABLE + 3 * TURRET_SIZE + TURRET_ROW] = 0x99;
    MEM[TURRET_TABLE + 20 * TURRET_SIZE + TURRET_ROW] = 0x99;
    Fill(TURRET_TABLE, TURRET_SIZE, 3, 0x98);
    Search(0x99, TURRET_TABLE, TURRET_SIZE, TURRET_COUNT);
    ASSERT_EQ(IY, TURRET_TABLE + 3 * TURRET_SIZE);
    ASSERT_EQ(H, TURRET_COUNT - 3);
    // To go on, a caller steps IY past the match and drops H by one for the record already
    // examined.
    Search(0x99, (uint16_t)(IY + TURRET_SIZE), TURRET_SIZE, (unsigned char)(H - 1));
    EXPECT_EQ(IY, TURRET_TABLE + 20 * TURRET_SIZE);
    EXPECT_EQ(H, TURRET_COUNT - 20);
    // After the last match nothing else holds 0x99. H runs out with IY one record past the turret
    // table, which is where the mine table starts.
    Search(0x99, (uint16_t)(IY + TURRET_SIZE), TURRET_SIZE, (unsigned char)(H - 1));
    EXPECT_EQ(H, 0);
    EXPECT_EQ(IY, MINE_TABLE) << "the turret table's search ends at the first mine record";
}

TEST_F(SearchTest, ShotAgainstShotSearchesTheWholeShotTable) {
    Fill(SHOT_TABLE, SHOT_SIZE, SHOT_COUNT, 0x60);
    MEM[SHOT_ENEMY + 4 * SHOT_SIZE + SHOT_ROW] = 0x61;
    Search(0x61, SHOT_TABLE, SHOT_SIZE, SHOT_COUNT);
    EXPECT_EQ(IY, SHOT_ENEMY + 4 * SHOT_SIZE);
    // The expected H counts the match as record SHOT_PLAYER_COUNT + 4 of the whole table.
    EXPECT_EQ(H, SHOT_COUNT - SHOT_PLAYER_COUNT - 4);
    // No record holds 0x62, so the search runs through every record and stops at the table's end.
    Search(0x62, SHOT_TABLE, SHOT_SIZE, SHOT_COUNT);
    EXPECT_EQ(IY, SHOT_TABLE_END);
    EXPECT_EQ(H, 0);
}

// The count is tested after the first record, so H = 0 examines 256.
TEST_F(SearchTest, CountZeroExaminesAWholeByteOfRecords) {
    // H is decremented after a record is examined, so 0 wraps to 255 and the search goes on
    // through 256 records in all.
    Fill(0xA000, 4, 256, 0x50);
    Search(0, 0xA000, 4, 0);
    EXPECT_EQ(IY, 0xA000 + 256 * 4);
    EXPECT_EQ(H, 0);
    // A row of 0 in record 255, the last one examined, is found there with one count left.
    MEM[0xA000 + 255 * 4 + 1] = 0;
    Search(0, 0xA000, 4, 0);
    EXPECT_EQ(IY, 0xA000 + 255 * 4);
    EXPECT_EQ(H, 1);
}

}  // namespace
