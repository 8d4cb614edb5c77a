// The memory image's rules: the run coding, every refusal of the check on
// a small image of its own, and the start-up warning.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "support.h"
#include "world.h"
#include "x1.h"

namespace {

// A small valid level: one open hall between solid rows, everything lined
// up in rows of its own, the base on a pillar of ground.
struct Level {
    // The map starts all open; `cell` lays it out row by row from MAP_ROW_TOP, MAP_COLS cells to a
    // row, so `terrain` is exactly the cell block that `Build` run-codes.
    std::vector<unsigned char> terrain = std::vector<unsigned char>(MAP_CELLS, 0);
    // The tables and variables of the image, all zero until the constructor or a case writes them;
    // `Build` puts the run count and runs after them.
    std::vector<unsigned char> img = std::vector<unsigned char>(IMG_ROOM, 0);

    // No wrap here: callers keep col below MAP_COLS and row within MAP_ROW_TOP..MAP_ROW_BOTTOM,
    // since the index is taken straight into the vector.
    unsigned char& cell(int col, int row) { return terrain[(size_t)((row - MAP_ROW_TOP) * MAP_COLS + col)]; }
    // Addresses are the game's memory addresses; img_Offset turns one into its byte offset in the
    // image.
    unsigned char& at(uint16_t mem) { return img[(size_t)img_Offset(mem)]; }
    // A work variable sits in the image's variable block at the same distance from IMG_VARS as it
    // has from WORK_BEGIN in memory.
    unsigned char& var(uint16_t gv) { return at((uint16_t)(IMG_VARS + (gv - WORK_BEGIN))); }
    // Each placement record is two bytes, column then row, so record i starts at table + 2i.
    void place(uint16_t table, int i, int col, int row) {
        at((uint16_t)(table + 2 * i)) = (unsigned char)col;
        at((uint16_t)(table + 2 * i + 1)) = (unsigned char)row;
    }

    // Everything is placed so the checks pass. Top and bottom rows are solid and one ground cell
    // stands under the base. Each object kind has rows of its own, spaced apart in columns.
    Level() {
        for (int col = 0; col < MAP_COLS; ++col) {
            cell(col, MAP_ROW_TOP) = CELL_TERRAIN;
            cell(col, MAP_ROW_BOTTOM) = CELL_TERRAIN;
        }
        cell(BASE_COL, BASE_ROW + BASE_HEIGHT) = CELL_TERRAIN;
        for (int i = 0; i < IMG_WALLS_SIZE; ++i) at((uint16_t)(IMG_WALLS + i)) = CELL_TERRAIN;
        for (int i = 0; i < OBJ_HEAVY_COUNT; ++i) place(IMG_PLACE_HEAVY, i, 0x10 + 3 * i, 0x50);
        // Lights fill rows of 26, four rows apart, so light 26 lands at (0x08, 0x5C); the "enemy
        // in rock" case hits it through cell (0x09, 0x5D).
        for (int i = 0; i < OBJ_LIGHT_COUNT; ++i) place(IMG_PLACE_LIGHT, i, 0x08 + 3 * (i % 26), 0x58 + 4 * (i / 26));
        for (int i = 0; i < TURRET_COUNT; ++i) place(IMG_PLACE_HEAVY_TURRET, i, 0x08 + 3 * i, 0x80);
        for (int i = 0; i < BONUS_COUNT; ++i) place(IMG_PLACE_BONUS, i, 0x10 + 3 * i, 0x88);
        for (int i = 0; i < MINE_COUNT; ++i) place(IMG_PLACE_MINE, i, 0x10 + 4 * i, 0x90);
        // Camera row 0x60 lies above the player's row 0x71; row 0x72 would put it below him and be
        // refused.
        var(GV_CAMERA_COL) = 0x70;
        var(GV_CAMERA_ROW) = 0x60;
        // The carrier's 4 x 2 area covers columns 0x80-0x83, rows 0x70-0x71; the player's 2 x 2 at
        // (0x86, 0x71) stays clear of it.
        var(GV_CARRIER_COL) = 0x80;
        var(GV_CARRIER_ROW) = 0x70;
        // Hits 5, missiles 0x20 and energy 10 sit inside the limits the rule cases probe. Hits 0
        // or 10, missiles 0x21 and energy 11 are refused.
        var(GV_CARRIER_HITS) = 5;
        // 0x12 has a decimal digit in each nibble; a byte such as 0x1A is refused as not decimal.
        var(GV_SCORE + 1) = 0x12;
        var(GV_PLAYER + OBJ_COL) = 0x86;
        var(GV_PLAYER + OBJ_ROW) = 0x71;
        var(GV_PLAYER + OBJ_PATTERN) = 0x41;
        var(GV_PLAYER + OBJ_MISSILES) = 0x20;
        var(GV_PLAYER + OBJ_ENERGY) = 10;
        var(GV_PLAYER + OBJ_HITS) = 5;
    }

    // The player at the carrier's seat position, moved by (dc, dr).
    void seat(int dc, int dr) {
        // The unsigned char cast wraps the column round the ring, so a carrier at 0xFE or 0xFF
        // still gives a seat column on the map. With the carrier at (0x80, 0x70), seat(0, 0) gives
        // (0x81, 0x6F), as the refusal messages show.
        var(GV_PLAYER + OBJ_COL) = (unsigned char)(var(GV_CARRIER_COL) + SEAT_DCOL + dc);
        var(GV_PLAYER + OBJ_ROW) = (unsigned char)(var(GV_CARRIER_ROW) + SEAT_DROW + dr);
    }

    // The image bytes: the tables with the terrain's runs after them.
    std::vector<unsigned char> Build() const {
        // The copy keeps the full room, so the encoder has all of it after the run count to write
        // into.
        std::vector<unsigned char> out = img;
        size_t at = (size_t)img_Offset(IMG_RUN_COUNT);
        // The encoder returns how many bytes it wrote from the run count on. The vector is then
        // cut to end just after the last run, so the image length is exactly what the check and
        // the loader see.
        long n = world_EncodeRuns(terrain.data(), &out[at], (long)(out.size() - at));
        EXPECT_GT(n, 0);
        out.resize(at + (size_t)n);
        return out;
    }
};

// Passes the vector's own length as the image length.
WORLD_CHECK Check(const std::vector<unsigned char>& img) { return world_CheckImage(img.data(), (long)img.size()); }

TEST(WorldImage, RunsRoundTripTheTerrain) {
    Level lv;
    // Runs longer than one length can write, and a map that starts open.
    for (int col = 0; col < 200; ++col) lv.cell(col, 0x41) = CELL_TERRAIN;
    // An open first cell needs a leading empty solid run, which is what the final expectation
    // checks.
    lv.cell(0, MAP_ROW_TOP) = 0;
    std::vector<unsigned char> img = lv.Build();
    // 0x55 marks cells the decoder never wrote.
    std::vector<unsigned char> cells(MAP_CELLS, 0x55);
    ASSERT_EQ(world_DecodeRuns(img.data(), (long)img.size(), cells.data()), MAP_CELLS);
    for (int i = 0; i < MAP_CELLS; ++i)
        ASSERT_EQ(cells[(size_t)i] != 0, lv.terrain[(size_t)i] != 0) << i;
    EXPECT_EQ(img[(size_t)img_Offset(IMG_RUNS)], 1) << "an open first cell takes a run of no 0xFF cells";
}

// Runs alternate solid, open, solid from the first. A length L writes L - 1 cells, counted in a
// byte, so 0 gives 255.
TEST(WorldImage, RunLengthsCountAsTheGameCountsThem) {
    // Lengths 0, 1 and 0xFF write 255, none and 254 cells; a count of 0
    // means 65,536 runs.
    std::vector<unsigned char> img((size_t)img_Offset(IMG_RUNS) + 3, 0);
    // Three runs: 255 solid, then none open, then 254 solid again, 509 cells in all.
    img[(size_t)img_Offset(IMG_RUN_COUNT)] = 3;
    img[(size_t)img_Offset(IMG_RUNS)] = 0;
    img[(size_t)img_Offset(IMG_RUNS) + 1] = 1;
    img[(size_t)img_Offset(IMG_RUNS) + 2] = 0xFF;
    std::vector<unsigned char> cells(MAP_CELLS, 0x55);
    EXPECT_EQ(world_DecodeRuns(img.data(), (long)img.size(), cells.data()), 255 + 254);
    EXPECT_EQ(cells[254], 0xFF);
    EXPECT_EQ(cells[255], 0xFF) << "the third run is 0xFF again after an empty one";
    EXPECT_EQ(cells[255 + 254], 0x55);
    // All zeros means a count of 0, read as 65,536 runs of length 0: 255 cells each.
    std::vector<unsigned char> all((size_t)img_Offset(IMG_RUNS) + 0x10000, 0);
    EXPECT_EQ(world_DecodeRuns(all.data(), (long)all.size(), cells.data()), 0x10000L * 255);
    // The image ends after two of the three declared lengths, so the decoder refuses with -1.
    EXPECT_EQ(world_DecodeRuns(img.data(), img_Offset(IMG_RUNS) + 2, cells.data()), -1);
}

TEST(WorldImage, SmallLevelPasses) {
    WORLD_CHECK r = Check(Level().Build());
    EXPECT_EQ(r.rule, RULE_OK) << r.msg;
}

TEST(WorldImage, PlayerInTheCarriersSeatPasses) {
    // His bottom row in the seat cells, also where the carrier spans the seam.
    for (int col : {0x80, 0xFE, 0xFF}) {
        SCOPED_TRACE(col);
        Level lv;
        lv.var(GV_CARRIER_COL) = (unsigned char)col;
        lv.seat(0, 0);
        WORLD_CHECK r = Check(lv.Build());
        EXPECT_EQ(r.rule, RULE_OK) << r.msg;
    }
}

// One row per rule: what breaks it, and the words the message names it by.
struct RuleCase {
    const char* name;
    // Either hook may be the no-op; `level` breaks the level, `bytes` damages the built image.
    std::function<void(Level&)> level;                        // before the build
    std::function<void(std::vector<unsigned char>&)> bytes;   // after it
    WorldRule rule;
    // Only a part of the message is matched, so its wording around these words can change.
    const char* words;
};

// The count is 16 bits, low byte first: 0x1234 is stored as 0x34, 0x12.
void SetRunCount(std::vector<unsigned char>& img, long n) {
    img[(size_t)img_Offset(IMG_RUN_COUNT)] = (unsigned char)(n & 0xFF);
    img[(size_t)img_Offset(IMG_RUN_COUNT) + 1] = (unsigned char)(n >> 8);
}
// Reads the count back in the same order, so cases can add or drop a run.
long RunCount(const std::vector<unsigned char>& img) {
    return img[(size_t)img_Offset(IMG_RUN_COUNT)] | img[(size_t)img_Offset(IMG_RUN_COUNT) + 1] << 8;
}

// Each case changes one thing in an otherwise valid level and expects its rule and words.
TEST(WorldImage, EachRuleRefusesWithItsMessage) {
    auto none = [](Level&) {};
    auto same = [](std::vector<unsigned char>&) {};
    const RuleCase cases[] = {
        {"size of the whole room", none, [](std::vector<unsigned char>& b) { b.resize(IMG_ROOM); },
         RULE_SIZE, "smaller than 0x4000"},
        {"ends before the runs", none, [](std::vector<unsigned char>& b) { b.resize((size_t)img_Offset(IMG_RUNS) - 1); },
         RULE_SHORT, "ends before the run lengths"},
        {"run count 0", none, [](std::vector<unsigned char>& b) { SetRunCount(b, 0); }, RULE_RUN_COUNT,
         "run count is 0"},
        {"runs past the end", none, [](std::vector<unsigned char>& b) { SetRunCount(b, RunCount(b) + 1); },
         RULE_RUNS_PAST_END, "do not fit"},
        {"one cell too many", none, [](std::vector<unsigned char>& b) { b.back() = (unsigned char)(b.back() + 1); },
         RULE_RUN_CELLS, "32769 cells instead of 32768"},
        {"runs stop short", none,
         [](std::vector<unsigned char>& b) { SetRunCount(b, RunCount(b) - 1); b.pop_back(); },
         RULE_RUN_CELLS, "instead of 32768"},
        {"hole in the top row", [](Level& l) { l.cell(0x33, MAP_ROW_TOP) = 0; }, same, RULE_SOLID_EDGE,
         "top row 0x40 is not solid at column 0x33"},
        {"hole in the bottom row", [](Level& l) { l.cell(0xFF, MAP_ROW_BOTTOM) = 0; }, same, RULE_SOLID_EDGE,
         "bottom row 0xBF is not solid at column 0xFF"},
        {"wall code without a pattern", [](Level& l) { l.at(IMG_WALLS + 9) = 0xF8; }, same, RULE_WALL_CODE,
         "0xF8 for mask 9"},
        {"wall code 0", [](Level& l) { l.at(IMG_WALLS + 15) = 0; }, same, RULE_WALL_CODE, "mask 15"},
        {"player pattern", [](Level& l) { l.var(GV_PLAYER + OBJ_PATTERN) = 0x43; }, same, RULE_START_VALUE,
         "player pattern 0x43"},
        {"no fighter hits", [](Level& l) { l.var(GV_PLAYER + OBJ_HITS) = 0; }, same, RULE_START_VALUE,
         "fighter hits"},
        {"fighter hits of two digits", [](Level& l) { l.var(GV_PLAYER + OBJ_HITS) = 10; }, same,
         RULE_START_VALUE, "fighter hits 0x0A"},
        {"no carrier hits", [](Level& l) { l.var(GV_CARRIER_HITS) = 0; }, same, RULE_START_VALUE,
         "carrier hits"},
        {"too many missiles", [](Level& l) { l.var(GV_PLAYER + OBJ_MISSILES) = 0x21; }, same, RULE_START_VALUE,
         "missile count 0x21"},
        {"too much energy", [](Level& l) { l.var(GV_PLAYER + OBJ_ENERGY) = 11; }, same, RULE_START_VALUE,
         "thrust energy 0x0B"},
        {"score not decimal", [](Level& l) { l.var(GV_SCORE + 2) = 0x1A; }, same, RULE_START_VALUE,
         "score byte 2 0x1A"},
        {"camera above the map", [](Level& l) { l.var(GV_CAMERA_ROW) = 0x3F; }, same, RULE_CAMERA,
         "camera row 0x3F"},
        {"camera view past the bottom", [](Level& l) { l.var(GV_CAMERA_ROW) = 0xA8; }, same, RULE_CAMERA,
         "outside 0x40-0xA7"},
        {"camera below the player", [](Level& l) { l.var(GV_CAMERA_ROW) = 0x72; }, same, RULE_CAMERA,
         "below the player's row 0x71"},
        {"rock in the base", [](Level& l) { l.cell(BASE_COL, BASE_ROW + 1) = CELL_TERRAIN; }, same, RULE_BASE,
         "base cells at column 6, rows 0xA9-0xAB are not free"},
        {"base in the air", [](Level& l) { l.cell(BASE_COL, BASE_ROW + BASE_HEIGHT) = 0; }, same, RULE_BASE,
         "does not stand on ground"},
        {"free enemy record", [](Level& l) { l.place(IMG_PLACE_LIGHT, 3, 0, 0); }, same, RULE_PLACE_ROW,
         "light enemy 3 at (0x00, 0x00)"},
        {"enemy over the bottom row", [](Level& l) { l.place(IMG_PLACE_HEAVY, 0, 0x20, 0xBF); }, same,
         RULE_PLACE_ROW, "heavy enemy 0"},
        {"mine below the map", [](Level& l) { l.place(IMG_PLACE_MINE, 15, 0x20, 0xC0); }, same, RULE_PLACE_ROW,
         "mine 15"},
        {"enemy in rock", [](Level& l) { l.cell(0x09, 0x5D) = CELL_TERRAIN; }, same, RULE_PLACE_FREE,
         "light enemy 26 at (0x08, 0x5C)"},
        {"turret on a turret", [](Level& l) { l.place(IMG_PLACE_LIGHT_TURRET, 0, 0x09, 0x80); }, same,
         RULE_PLACE_FREE, "light turret 0"},
        {"bonus block on the base", [](Level& l) { l.place(IMG_PLACE_BONUS, 1, BASE_COL - 1, BASE_ROW); }, same,
         RULE_PLACE_FREE, "bonus block 1"},
        {"mobile turret on the barrier", [](Level& l) { l.place(IMG_PLACE_MOBILE_TURRET, 2, BARRIER_COL, 0x84); },
         same, RULE_PLACE_FREE, "mobile turret 2"},
        {"enemy over the wrap onto an enemy", [](Level& l) {
             // Heavy enemy 0 at column 0xFF reaches across the seam into column 0x00. Heavy 1 one
             // row lower overlaps it there, and the check names the later record.
             l.place(IMG_PLACE_HEAVY, 0, 0xFF, 0x50);
             l.place(IMG_PLACE_HEAVY, 1, 0x00, 0x51);
         }, same, RULE_PLACE_FREE, "heavy enemy 1 at (0x00, 0x51)"},
        {"crater rim on a turret", [](Level& l) { l.place(IMG_PLACE_MINE, 4, 0x67, 0x80); }, same, RULE_MINE_RIM,
         "mine 4 at (0x67, 0x80) has a crater rim on a turret"},
        {"crater rim on the base", [](Level& l) { l.place(IMG_PLACE_MINE, 5, BASE_COL + 1, BASE_ROW + 2); }, same,
         RULE_MINE_RIM, "on the base"},
        {"crater rim in the barrier column", [](Level& l) { l.place(IMG_PLACE_MINE, 6, BARRIER_COL - 2, 0x90); },
         same, RULE_MINE_RIM, "on the barrier column"},
        {"carrier on an enemy", [](Level& l) { l.var(GV_CARRIER_COL) = 0x07; l.var(GV_CARRIER_ROW) = 0x59; }, same,
         RULE_CARRIER_AREA, "carrier's 4 x 2 area at (0x07, 0x59)"},
        {"carrier in rock", [](Level& l) { l.cell(0x83, 0x71) = CELL_TERRAIN; }, same, RULE_CARRIER_AREA,
         "not free"},
        {"player in the carrier", [](Level& l) { l.var(GV_PLAYER + OBJ_COL) = 0x83; }, same, RULE_PLAYER_AREA,
         "player's 2 x 2 area at (0x83, 0x71)"},
        {"player in rock", [](Level& l) { l.cell(0x87, 0x72) = CELL_TERRAIN; }, same, RULE_PLAYER_AREA,
         "not free"},
        // Only the seat position shares cells with the carrier: his bottom
        // row in the two seat cells, nothing else of it.
        {"player over the seat and the carrier's right end", [](Level& l) { l.seat(1, 0); }, same,
         RULE_PLAYER_AREA, "player's 2 x 2 area at (0x82, 0x6F)"},
        {"player over the carrier's left end and the seat", [](Level& l) { l.seat(-1, 0); }, same,
         RULE_PLAYER_AREA, "(0x80, 0x6F)"},
        {"player with his top row in the seat", [](Level& l) { l.seat(0, 1); }, same, RULE_PLAYER_AREA,
         "(0x81, 0x70)"},
        {"player in the seat under rock", [](Level& l) { l.seat(0, 0); l.cell(0x82, 0x6F) = CELL_TERRAIN; },
         same, RULE_PLAYER_AREA, "(0x81, 0x6F)"},
    };
    // Indexed by rule, so RULE_COUNT must stay above every rule value.
    bool ruleSeen[RULE_COUNT] = {};
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        Level lv;
        c.level(lv);
        // Builds before damaging the bytes, so byte cases work on a correct run coding.
        std::vector<unsigned char> img = lv.Build();
        c.bytes(img);
        WORLD_CHECK r = Check(img);
        EXPECT_EQ(r.rule, c.rule);
        EXPECT_NE(std::string(r.msg).find(c.words), std::string::npos) << r.msg;
        // Messages are single lines, so a caller can print one as it stands.
        EXPECT_EQ(std::string(r.msg).find('\n'), std::string::npos) << "one line";
        ruleSeen[c.rule] = true;
    }
    // Every rule from RULE_OK + 1 up to RULE_COUNT - 1 must have a case here; a rule added without
    // one fails this loop.
    for (int rule = RULE_OK + 1; rule < RULE_COUNT; ++rule) EXPECT_TRUE(ruleSeen[rule]) << "rule " << rule;
}

// ---------------------------------------------------------------------------
// The start-up's check

// The game's start checks the image it loaded, with the length its load
// gave, and refuses to play one that breaks a rule (the test programs load
// any image, as the level tests do).
struct WorldStartUp : support::InTempDir {
    // The file is written in the temporary directory the fixture switches to, under the name the
    // start-up loads.
    static void Write(const std::vector<unsigned char>& img) {
        FILE* fp = std::fopen("qelt.bin", "wb");
        std::fwrite(img.data(), 1, img.size(), fp);
        std::fclose(fp);
    }
    // Loads the image as the start-up does and checks what it loaded.
    static WORLD_CHECK StartUp() {
        // Starts at -1 so the check sees no image length unless InitX1 stores one.
        int len = -1;
        EXPECT_EQ(InitX1(&len), X1_IMAGE_LOADED);
        // The check reads the bytes where the load put them, with the length the load reported.
        return world_CheckImage(&MEM[IMG_BASE], len);
    }
};

TEST_F(WorldStartUp, AGoodImagePassesTheCheck) {
    Write(Level().Build());
    EXPECT_EQ(StartUp().rule, RULE_OK);
    // The variable block lands in memory at its image offset: the level's five fighter hits are
    // read back from there.
    EXPECT_EQ(MEM[IMG_VARS + (GV_PLAYER + OBJ_HITS - WORK_BEGIN)], 5);
}

// A damaged image is loaded as it is, and the check names the first rule
// it breaks at the length it was loaded with.
TEST_F(WorldStartUp, ADamagedImageIsNamedByItsFirstBrokenRule) {
    struct Case {
        const char* what;
        std::function<void(std::vector<unsigned char>&)> damage;
        WorldRule rule;
        const char* msg;
    };
    // The expected messages name the length the load gave. A short file stops at the run count's
    // offset; one short by a byte has a last run that no longer fits.
    const Case cases[] = {
        {"one byte of it", [](std::vector<unsigned char>& img) { img.resize(1); }, RULE_SHORT,
         "image of 1 bytes ends before the run lengths at offset 0x1102"},
        {"its first 2,000 bytes", [](std::vector<unsigned char>& img) { img.resize(2000); }, RULE_SHORT,
         "image of 2000 bytes ends before the run lengths at offset 0x1102"},
        {"less its last byte", [](std::vector<unsigned char>& img) { img.pop_back(); }, RULE_RUNS_PAST_END,
         "runs do not fit in an image of"},
        {"zeros of its size", [](std::vector<unsigned char>& img) { std::fill(img.begin(), img.end(), 0); },
         RULE_RUN_COUNT, "run count is 0"},
        {"a wall code out of its range",
         [](std::vector<unsigned char>& img) { img[(size_t)img_Offset(IMG_WALLS)] = 0x20; }, RULE_WALL_CODE,
         "wall-shape code 0x20 for mask 0 is not one of 0xF9-0xFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<unsigned char> img = Level().Build();
        c.damage(img);
        Write(img);
        WORLD_CHECK r = StartUp();
        EXPECT_EQ(r.rule, c.rule);
        EXPECT_NE(std::string(r.msg).find(c.msg), std::string::npos) << r.msg;
        // The check's refusal does not alter memory: the loaded bytes still equal the damaged
        // file.
        EXPECT_EQ(std::memcmp(&MEM[IMG_BASE], img.data(), img.size()), 0) << "the image is loaded as it is";
    }
}

}  // namespace
