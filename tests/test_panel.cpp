// The status panel RMCA90 with its gauge, glyph and score-byte drawing
// (RMCAC7, RMCAEC, RMCB0D), the sound levels RMCB72 and the score add
// RMCBCD.  Panel values are read back from the G plane.
#include "game_test.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

namespace {

using game_test::Shot;
using Bytes8 = std::array<int, 8>;

// Glyph v, row r of the test font: every byte tells its glyph and row.
unsigned char GlyphByte(int v, int r) { return (unsigned char)(v * 8 + r + 1); }

// A font of 32 groups of 8 bytes from the digit font on: the ten digits
// and the 22 groups after them that values 10-31 reach.
void SeedFont() {
    // Groups sit 8 bytes apart, matching the 8 x A offset the drawing code uses, and the row-0
    // bytes v*8+1 differ for every v below 32, so GlyphAt can name a glyph from the bytes drawn.
    for (int v = 0; v < 32; ++v)
        for (int r = 0; r < DIGIT_ROWS; ++r) MEM[IMG_DIGITS + v * 8 + r] = GlyphByte(v, r);
}

// Returns a reference into the I/O space at the G-plane address of byte column x and dot row y, so
// one helper both seeds panel bytes and reads them back.
unsigned char& G(int x, int y) { return IO[gplane_Addr(x, y)]; }

// The 8 bytes of a gauge line.
Bytes8 Gauge(int row) {
    Bytes8 b;
    // Reads one byte per byte column from PANEL_COL on, all on the same dot row.
    for (int i = 0; i < PANEL_GAUGE_BYTES; ++i) b[i] = G(PANEL_COL + i, row);
    return b;
}

// The glyph drawn at byte column x from dot row y down, as the glyph
// number whose 8 rows it matches, or -1 when it matches none.
int GlyphAt(int x, int y) {
    // Tries each of the 32 glyphs in turn and returns the first whose rows all match. Row-0 bytes
    // are unique, so at most one glyph can match. Untouched or foreign bytes give -1.
    for (int v = 0; v < 32; ++v) {
        bool all = true;
        for (int r = 0; r < DIGIT_ROWS; ++r) all = all && G(x, y + r) == GlyphByte(v, r);
        if (all) return v;
    }
    return -1;
}

// The score is three packed-decimal bytes with the low byte at GV_SCORE. SetScore takes them high
// to low, so SetScore(0x12, 0x34, 0x56) holds 123456.
void SetScore(int top, int mid, int low) {
    MEM[GV_SCORE + 2] = (unsigned char)top;
    MEM[GV_SCORE + 1] = (unsigned char)mid;
    MEM[GV_SCORE] = (unsigned char)low;
}


// SetUp calls Reset before SeedFont, so nothing Reset does to memory can undo the font. host is
// then read for the sound-register writes and frame counts each routine made.
struct PanelTest : ::testing::Test {
    game_test::Host host;
    void SetUp() override {
        game_test::Reset();
        SeedFont();
    }
};

// ---------------------------------------------------------------------------
// Gauges

TEST_F(PanelTest, GaugeLineLightsTwoDotsPerUnitAndClearsTheRest) {
    // Two dots per unit and four units per byte. For example, 3 units light six dots (0xFC), and 5
    // units give 0xFF then 0xC0. The 0xFF case shows that any count of 32 or more fills all 8
    // bytes.
    struct Case { int units; Bytes8 want; };
    const Case cases[] = {
        {0, {0, 0, 0, 0, 0, 0, 0, 0}},
        {1, {0xC0, 0, 0, 0, 0, 0, 0, 0}},
        {2, {0xF0, 0, 0, 0, 0, 0, 0, 0}},
        {3, {0xFC, 0, 0, 0, 0, 0, 0, 0}},
        {4, {0xFF, 0, 0, 0, 0, 0, 0, 0}},
        {5, {0xFF, 0xC0, 0, 0, 0, 0, 0, 0}},
        {20, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0}},
        {31, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFC}},
        {32, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {0xFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units);
        // The line and one byte on either side are painted 0x5A. A cleared byte then reads 0 only
        // if it was written, and any overrun shows in the neighbours.
        for (int x = PANEL_COL - 1; x <= PANEL_COL + PANEL_GAUGE_BYTES; ++x) G(x, PANEL_MISSILE_ROW) = 0x5A;
        A = (unsigned char)c.units;
        BC = PANEL_MISSILE;
        game_test::Run(RMCAC7_entry);
        EXPECT_EQ(Gauge(PANEL_MISSILE_ROW), c.want);
        // Besides the dots, the exit state is pinned: BC has moved past the gauge's bytes and E is
        // 0.
        EXPECT_EQ(BC, PANEL_MISSILE + PANEL_GAUGE_BYTES);
        EXPECT_EQ(E, 0);
        EXPECT_EQ(G(PANEL_COL - 1, PANEL_MISSILE_ROW), 0x5A) << "left of the line";
        EXPECT_EQ(G(PANEL_COL + PANEL_GAUGE_BYTES, PANEL_MISSILE_ROW), 0x5A) << "right of the line";
    }
}

// The pelmo line shows twice the thrust energy. Energy 10 gives 20 units (five full bytes), and
// energy 5 gives 10 units (0xFF, 0xFF, 0xF0). The missile line shows the count once, so 3 missiles
// give 0xFC.
TEST_F(PanelTest, PanelShowsThrustTwiceAndMissilesOnce) {
    struct Case { int energy, missiles; Bytes8 pelmo, missile; };
    const Case cases[] = {
        {10, 1, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0}, {0xC0, 0, 0, 0, 0, 0, 0, 0}},
        {0, 3, {0, 0, 0, 0, 0, 0, 0, 0}, {0xFC, 0, 0, 0, 0, 0, 0, 0}},
        {1, 4, {0xF0, 0, 0, 0, 0, 0, 0, 0}, {0xFF, 0, 0, 0, 0, 0, 0, 0}},
        {5, 0x20, {0xFF, 0xFF, 0xF0, 0, 0, 0, 0, 0},
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "energy " << c.energy << " missiles " << c.missiles);
        // Both lines are seeded with 0x5A, so the zero bytes of each expected gauge prove the draw
        // cleared them.
        for (int i = 0; i < PANEL_GAUGE_BYTES; ++i) {
            G(PANEL_COL + i, PANEL_PELMO_ROW) = 0x5A;
            G(PANEL_COL + i, PANEL_MISSILE_ROW) = 0x5A;
        }
        MEM[GV_PLAYER + OBJ_ENERGY] = (unsigned char)c.energy;
        MEM[GV_PLAYER + OBJ_MISSILES] = (unsigned char)c.missiles;
        game_test::Run(RMCA90_entry);
        EXPECT_EQ(Gauge(PANEL_PELMO_ROW), c.pelmo);
        EXPECT_EQ(Gauge(PANEL_MISSILE_ROW), c.missile);
    }
}

// ---------------------------------------------------------------------------
// Digits

TEST_F(PanelTest, DigitsStandAtTheirPlaces) {
    // Fighter hits 3, carrier hits 7, and a score of 123456. The score's six digits should show
    // glyphs 1 to 6 from PANEL_COL rightwards.
    MEM[GV_PLAYER + OBJ_HITS] = 3;
    MEM[GV_CARRIER_HITS] = 7;
    SetScore(0x12, 0x34, 0x56);
    game_test::Run(RMCA90_entry);
    EXPECT_EQ(GlyphAt(PANEL_COL, PANEL_FIGHTER_ROW), 3);
    EXPECT_EQ(GlyphAt(PANEL_COL, PANEL_CARRIER_ROW), 7);
    for (int i = 0; i < PANEL_SCORE_DIGITS; ++i)
        EXPECT_EQ(GlyphAt(PANEL_COL + i, PANEL_SCORE_ROW), i + 1) << "score digit " << i;
    EXPECT_EQ(MEM[GV_SCORE + 2], 0x12) << "the score is only read";
}

// The draw touches only the five value areas: every other byte of the I/O
// space (the label's fixed 0 at byte column 36 included) and all of memory
// stay as they were.
TEST_F(PanelTest, PanelWritesOnlyItsValueAreas) {
    // The I/O space is filled with the pattern i*7+3, so any write outside the areas shows unless
    // it happens to store the byte already there.
    for (int i = 0; i < 0x10000; ++i) IO[i] = (unsigned char)(i * 7 + 3);
    MEM[GV_PLAYER + OBJ_ENERGY] = 6;
    MEM[GV_PLAYER + OBJ_MISSILES] = 9;
    MEM[GV_PLAYER + OBJ_HITS] = 9;
    MEM[GV_CARRIER_HITS] = 1;
    SetScore(0x98, 0x76, 0x54);
    // The snapshots are taken after all seeding and before the draw. Memory is compared whole,
    // while I/O is compared only outside the marked areas.
    std::vector<unsigned char> io(IO, IO + 0x10000), mem(MEM, MEM + 0x10000);
    std::vector<bool> area(0x10000, false);
    // Five areas are marked: both gauge lines, one glyph column each for fighter and carrier hits,
    // and the score's digit columns, each glyph DIGIT_ROWS rows high.
    for (int i = 0; i < PANEL_GAUGE_BYTES; ++i) {
        area[gplane_Addr(PANEL_COL + i, PANEL_PELMO_ROW)] = true;
        area[gplane_Addr(PANEL_COL + i, PANEL_MISSILE_ROW)] = true;
    }
    for (int r = 0; r < DIGIT_ROWS; ++r) {
        area[gplane_Addr(PANEL_COL, PANEL_FIGHTER_ROW + r)] = true;
        area[gplane_Addr(PANEL_COL, PANEL_CARRIER_ROW + r)] = true;
        for (int i = 0; i < PANEL_SCORE_DIGITS; ++i) area[gplane_Addr(PANEL_COL + i, PANEL_SCORE_ROW + r)] = true;
    }
    game_test::Run(RMCA90_entry);
    int changedOutside = 0;
    for (int i = 0; i < 0x10000; ++i)
        if (!area[i] && IO[i] != io[i]) ++changedOutside;
    EXPECT_EQ(changedOutside, 0);
    EXPECT_EQ(std::memcmp(MEM, mem.data(), 0x10000), 0);
    EXPECT_EQ(GlyphAt(PANEL_COL, PANEL_FIGHTER_ROW), 9);
    EXPECT_EQ(GlyphAt(PANEL_COL, PANEL_CARRIER_ROW), 1);
    // The score 987654 should show digits 9 down to 4.
    for (int i = 0; i < PANEL_SCORE_DIGITS; ++i) EXPECT_EQ(GlyphAt(PANEL_COL + i, PANEL_SCORE_ROW), 9 - i);
}

// Glyph values of 10 and more reach the bytes after the font; the offset
// is 8 x A as a byte, so 32 and more come round again.
TEST_F(PanelTest, GlyphOffsetIsEightTimesTheValueAsAByte) {
    struct Case { int value, glyph; };
    // 0x23 is 35, and 8 x 35 = 280, which as a byte is 24 = 8 x 3, so glyph 3. 0xFF gives 2040,
    // which as a byte is 248 = 8 x 31, so glyph 31.
    const Case cases[] = {{0, 0}, {9, 9}, {10, 10}, {31, 31}, {32, 0}, {0x23, 3}, {0xFF, 31}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        A = (unsigned char)c.value;
        BC = PANEL_FIGHTER;
        // DE and HL get arbitrary values, so the checks below show that RMCAEC hands BC, DE and HL
        // back unchanged.
        DE = 0x1357;
        HL = 0x2468;
        game_test::Run(RMCAEC_entry);
        EXPECT_EQ(GlyphAt(PANEL_COL, PANEL_FIGHTER_ROW), c.glyph);
        EXPECT_EQ(BC, PANEL_FIGHTER);
        EXPECT_EQ(DE, 0x1357);
        EXPECT_EQ(HL, 0x2468);
    }
}

TEST_F(PanelTest, FighterHitsPastNineDrawTheBytesAfterTheFont) {
    // 0xFF reaches glyph 31 by the byte offset above. The carrier's 10 reaches the first group
    // past the ten digits.
    MEM[GV_PLAYER + OBJ_HITS] = 0xFF;  // a last hit below 0, before the end check
    MEM[GV_CARRIER_HITS] = 10;
    game_test::Run(RMCA90_entry);
    EXPECT_EQ(GlyphAt(PANEL_COL, PANEL_FIGHTER_ROW), 31);
    EXPECT_EQ(GlyphAt(PANEL_COL, PANEL_CARRIER_ROW), 10);
}

TEST_F(PanelTest, ScoreByteDrawsHighDigitFirst) {
    // 0x90 is packed decimal. The high digit 9 goes to column +2 and the low 0 to +3, and BC ends
    // two columns further on, ready for the next score byte.
    A = 0x90;
    BC = gplane_Addr(PANEL_COL + 2, PANEL_SCORE_ROW);
    DE = 0xABCD;
    HL = 0x1234;
    game_test::Run(RMCB0D_entry);
    EXPECT_EQ(GlyphAt(PANEL_COL + 2, PANEL_SCORE_ROW), 9);
    EXPECT_EQ(GlyphAt(PANEL_COL + 3, PANEL_SCORE_ROW), 0);
    EXPECT_EQ(BC, gplane_Addr(PANEL_COL + 4, PANEL_SCORE_ROW));
    EXPECT_EQ(DE, 0xABCD);
    EXPECT_EQ(HL, 0x1234);
}

// ---------------------------------------------------------------------------
// Score add

TEST_F(PanelTest, ScoreAddIsAPackedDecimalAddModuloAMillion) {
    // Scores are written high byte first. The cases fix each amount in decimal: 999997 wrapping to
    // 0 and 99 becoming 102 both mean SCORE_HIT adds 3. Likewise, 09 becoming 56 means
    // SCORE_TURRET adds 47, and 9970 becoming 10000 means SCORE_OBJECT adds 30.
    struct Case { const char* name; int score[3]; int amount; int want[3]; bool carry; };
    const Case cases[] = {
        {"wraps to zero", {0x99, 0x99, 0x97}, SCORE_HIT, {0x00, 0x00, 0x00}, true},
        {"carry into the tens", {0x00, 0x00, 0x09}, SCORE_TURRET, {0x00, 0x00, 0x56}, false},
        {"adding 0", {0x12, 0x34, 0x56}, SCORE_NONE, {0x12, 0x34, 0x56}, false},
        {"adding 0 to all nines", {0x99, 0x99, 0x99}, SCORE_NONE, {0x99, 0x99, 0x99}, false},
        {"carry into the middle byte", {0x00, 0x00, 0x99}, SCORE_HIT, {0x00, 0x01, 0x02}, false},
        {"carry through the middle byte", {0x00, 0x99, 0x70}, SCORE_OBJECT, {0x01, 0x00, 0x00}, false},
        {"past the top", {0x99, 0x99, 0x40}, SCORE_BONUS, {0x00, 0x00, 0x00}, true},
        {"base", {0x00, 0x00, 0x00}, SCORE_BASE, {0x00, 0x00, 0x70}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetScore(c.score[0], c.score[1], c.score[2]);
        // GV_EXPLOSION starts at a different value, so the check below proves every add, even one
        // of 0, restarts it at EXPLOSION_START.
        MEM[GV_EXPLOSION] = 3;
        A = (unsigned char)c.amount;
        BC = 0x1111;
        DE = 0x2222;
        HL = 0x3333;
        IX = 0x4444;
        IY = 0x5555;
        // F is preset to the opposite of the expected carry, so a carry left over from before the
        // call cannot pass.
        F = c.carry ? 0 : FLAG_C;  // the exit carry must come from the add
        game_test::Run(RMCBCD_entry);
        EXPECT_EQ(MEM[GV_SCORE + 2], c.want[0]);
        EXPECT_EQ(MEM[GV_SCORE + 1], c.want[1]);
        EXPECT_EQ(MEM[GV_SCORE], c.want[2]);
        EXPECT_EQ(A, c.want[0]) << "A = the top score byte";
        EXPECT_EQ(x1_C(), c.carry);
        EXPECT_EQ(MEM[GV_EXPLOSION], EXPLOSION_START);
        EXPECT_EQ(BC, 0x1111);
        EXPECT_EQ(DE, 0x2222);
        EXPECT_EQ(HL, 0x3333);
        EXPECT_EQ(IX, 0x4444);
        EXPECT_EQ(IY, 0x5555);
        // An empty host.psg shows the add sent nothing to the sound chip.
        EXPECT_TRUE(host.psg.empty()) << "the add writes no register";
    }
}

// Repeated adds agree with plain decimal arithmetic.
TEST_F(PanelTest, ScoreAddsAccumulateAsDecimal) {
    const unsigned char amounts[] = {SCORE_HIT, SCORE_OBJECT, SCORE_TURRET, SCORE_BONUS, SCORE_BASE, SCORE_NONE};
    // Starting at 999500, the 400 adds carry the total past a million, so the wrap is also checked
    // against plain arithmetic.
    SetScore(0x99, 0x95, 0x00);
    long want = 999500;
    for (int i = 0; i < 400; ++i) {
        const unsigned char amt = amounts[i % 6];
        A = amt;
        game_test::Run(RMCBCD_entry);
        // A packed byte read as two decimal digits, so 0x47 adds 47. The modulo mirrors the
        // six-digit wrap.
        want = (want + (amt >> 4) * 10 + (amt & 0x0F)) % 1000000;
        char got[8];
        // Three packed bytes printed as hex give the decimal digits. to_string(1000000 +
        // want).substr(1) zero-pads want to six digits, so 1500 becomes "001500".
        std::snprintf(got, sizeof got, "%02x%02x%02x", MEM[GV_SCORE + 2], MEM[GV_SCORE + 1], MEM[GV_SCORE]);
        ASSERT_EQ(std::string(got), std::to_string(1000000 + want).substr(1)) << "add " << i;
    }
}

// ---------------------------------------------------------------------------
// Sound levels

void SoundLevels() { game_test::Run(RMCB72_entry); }

// The ports as each forwarded write found them.
std::vector<std::pair<int, int>> g_ports;

TEST_F(PanelTest, ThreeWritesInOrderEachSelectThenData) {
    // Energy 4 should give envelope low byte 0x28, which is THRUST_ENV_BASE + 4. The explosion
    // level 0x11 is lowered to 0x10 and written halved as 0x08. Shot 2 is live with timer 0x0C,
    // which becomes channel C's level.
    MEM[GV_PLAYER + OBJ_ENERGY] = 4;
    MEM[GV_EXPLOSION] = 0x11;
    MEM[Shot(2) + SHOT_ROW] = 0x80;
    MEM[Shot(2) + SHOT_TIMER] = 0x0C;
    g_ports.clear();
    // psg_Set is wrapped by a captureless lambda, since the hook is a plain function pointer. That
    // means the saved hook has to sit in a static. The wrapper records both ports before
    // forwarding, then the original hook is put back.
    void (*record)(int, int) = g_host.psg_Set;
    static void (*s_record)(int, int);
    s_record = record;
    g_host.psg_Set = [](int n, int v) {
        g_ports.push_back({IO[PORT_PSG_SELECT], IO[PORT_PSG_DATA]});
        s_record(n, v);
    };
    SoundLevels();
    g_host.psg_Set = record;
    const std::vector<std::pair<int, int>> want = {
        {PSG_REG_ENV_FINE, 0x28}, {PSG_REG_LEVEL_B, 0x08}, {PSG_REG_LEVEL_C, 0x0C}};
    EXPECT_EQ(host.psg, want);
    EXPECT_EQ(g_ports, want) << "each forwarded after its select and its data write";
    EXPECT_EQ(IO[PORT_PSG_SELECT], PSG_REG_LEVEL_C) << "the last register selected";
    EXPECT_EQ(IO[PORT_PSG_DATA], 0x0C) << "the last value written";
    EXPECT_EQ(MEM[GV_EXPLOSION], 0x10) << "the level stored, lowered by one";
    // frames stays 0, so the routine waits on no frame.
    EXPECT_EQ(host.frames, 0);
}

TEST_F(PanelTest, EnvelopeLowByteFollowsTheThrustEnergy) {
    for (int energy = 0; energy <= 12; ++energy) {
        SCOPED_TRACE(energy);
        host.psg.clear();
        MEM[GV_PLAYER + OBJ_ENERGY] = (unsigned char)energy;
        SoundLevels();
        // Energies up to PLAYER_ENERGY_MAX map to THRUST_ENV_BASE plus the energy, and anything
        // above is held at THRUST_ENV_MAX. The final check shows the cap equals the last value
        // before it, so there is no jump at the limit.
        const int want = energy <= PLAYER_ENERGY_MAX ? THRUST_ENV_BASE + energy : THRUST_ENV_MAX;
        EXPECT_EQ(host.Writes(PSG_REG_ENV_FINE), std::vector<int>{want});
    }
    EXPECT_EQ(THRUST_ENV_BASE + PLAYER_ENERGY_MAX, THRUST_ENV_MAX);
}

// After a score add (here of 0) channel B's level falls from 15 to 0 over
// 31 passes, two passes per step, and stays at 0.
TEST_F(PanelTest, ExplosionLevelDecaysOverThirtyOnePasses) {
    // Adding SCORE_NONE only restarts the explosion level. Each pass then stores the level less
    // one, down to a floor of 0, and writes the stored level shifted right once. The checks on
    // want imply a start of 32: pass 0 stores 31 and writes 15, pass 29 stores 2 and writes 1, and
    // pass 30 stores 1 and writes 0.
    A = SCORE_NONE;
    game_test::Run(RMCBCD_entry);
    std::vector<int> want;
    for (int level = EXPLOSION_START - 1; level >= 0; --level) want.push_back(level >> 1);
    want.push_back(0);
    want.push_back(0);
    for (size_t pass = 0; pass < want.size(); ++pass) {
        SoundLevels();
        EXPECT_EQ(MEM[GV_EXPLOSION], std::max<int>(EXPLOSION_START - 1 - (int)pass, 0)) << pass;
    }
    EXPECT_EQ(host.Writes(PSG_REG_LEVEL_B), want);
    ASSERT_GE(want.size(), 3u);
    EXPECT_EQ(want[0], 15);
    EXPECT_EQ(want[1], 15);
    EXPECT_EQ(want[2], 14);
    EXPECT_EQ(want[30], 0) << "0 from level 1 on";
    EXPECT_EQ(want[29], 1);
}

// A level above the start value (never set by the game) is held at 15.
TEST_F(PanelTest, ExplosionLevelAboveTheStartShowsFifteen) {
    // 0x40 is stored lowered to 0x3F, but the level written is 15 rather than 0x3F halved.
    MEM[GV_EXPLOSION] = 0x40;
    SoundLevels();
    EXPECT_EQ(host.Writes(PSG_REG_LEVEL_B), std::vector<int>{15});
    EXPECT_EQ(MEM[GV_EXPLOSION], 0x3F);
}

// The level is the largest timer among records 0 to 3 whose row marks them live (0x80 or 0x81
// here; a row of 0 is free). Record 4 is never read, and timers above 15, such as 0x10, pass
// through as they are.
TEST_F(PanelTest, ShotLevelIsTheLargestLiveTimer) {
    struct Shot4 { int row, timer; };
    struct Case { const char* name; Shot4 shots[5]; int want; };
    const Case cases[] = {
        {"none live", {{0, 0x10}, {0, 0x0F}, {0, 3}, {0, 9}, {0x80, 0x1F}}, 0},
        {"0x0F and 0x03", {{0x80, 0x0F}, {0, 0}, {0x81, 0x03}, {0, 0}, {0, 0}}, 0x0F},
        {"0x03 before 0x0F", {{0, 0}, {0x80, 0x03}, {0, 0}, {0x81, 0x0F}, {0, 0}}, 0x0F},
        {"ties", {{0x80, 0x05}, {0x80, 0x05}, {0, 0}, {0x80, 0x05}, {0, 0}}, 0x05},
        {"a free record's timer counts not", {{0, 0x1F}, {0x80, 0x02}, {0, 0}, {0, 0}, {0, 0}}, 0x02},
        {"record 4 is not read", {{0, 0}, {0, 0}, {0, 0}, {0x80, 0x01}, {0x80, 0x10}}, 0x01},
        {"live with timer 0", {{0x80, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}, 0},
        {"carrier shot", {{0, 0}, {0, 0}, {0x80, 0x03}, {0, 0}, {0, 0}}, 0x03},
        {"envelope", {{0x80, 0x10}, {0x80, 0x0E}, {0x80, 0x01}, {0x80, 0x0A}, {0, 0}}, 0x10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.psg.clear();
        for (int i = 0; i < 5; ++i) {
            // Each record gets its own column value, and only row and timer vary between cases.
            MEM[Shot(i) + SHOT_COL] = (unsigned char)(0x20 + i);
            MEM[Shot(i) + SHOT_ROW] = (unsigned char)c.shots[i].row;
            MEM[Shot(i) + SHOT_TIMER] = (unsigned char)c.shots[i].timer;
        }
        SoundLevels();
        EXPECT_EQ(host.Writes(PSG_REG_LEVEL_C), std::vector<int>{c.want});
        // Record 0's timer is unchanged after the pass.
        EXPECT_EQ(MEM[Shot(0) + SHOT_TIMER], c.shots[0].timer) << "the records are only read";
    }
}

}  // namespace
