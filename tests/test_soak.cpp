// Whole games on the shipped level with random keys and pad input, one
// after another as the main routine plays them: every game returns to its
// caller with the call and push tables at their start, prints no stop line,
// and leaves the game variables and the tables inside their ranges.
// QELT_SOAK_SEED repeats a run; QELT_SOAK_GAMES sets how many games.
#include "game_test.h"

#include <cstdlib>
#include <random>

namespace {

using game_test::Host;

int soak_Env(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

constexpr int PASSES_MAX = 1500;  // passes before B or M ends a game

struct Soak {
    std::mt19937 rng;
    Host* host;
    int passes = 0;
    int ender;  // 'B' or 'M'
};
Soak* s_soak;

// Random input for one pass; after PASSES_MAX passes, the ending key.
void soak_Update() {
    Soak& s = *s_soak;
    game_test::RandomInput(s.rng, *s.host, ++s.passes > PASSES_MAX ? s.ender : 0);
}

void ExpectInRanges(int game) {
    SCOPED_TRACE(testing::Message() << "after game " << game);
    EXPECT_LE(MEM[GV_PLAYER + OBJ_MISSILES], PLAYER_MISSILES_MAX);
    EXPECT_LE(MEM[GV_PLAYER + OBJ_ENERGY], PLAYER_ENERGY_MAX);
    EXPECT_LE(MEM[GV_EXPLOSION], 0x20);
    for (int i = 0; i < SCORE_BYTES; ++i) EXPECT_TRUE(bcd_Valid(MEM[GV_SCORE + i])) << i;
    for (int r = 0; r < OBJ_COUNT; ++r) {
        int row = MEM[game_test::Object(r) + OBJ_ROW];
        EXPECT_TRUE(row == 0 || (row >= MAP_ROW_TOP && row < MAP_ROW_BOTTOM)) << "object " << r;
    }
    for (int r = 0; r < SHOT_COUNT; ++r) {
        uint16_t rec = game_test::Shot(r);
        int row = MEM[rec + SHOT_ROW];
        if (row == 0) continue;
        EXPECT_TRUE(row >= MAP_ROW_TOP && row <= MAP_ROW_BOTTOM) << "shot " << r;
        EXPECT_LE(MEM[rec + SHOT_TIMER], 0x20) << "shot " << r;
        int kind = MEM[rec + SHOT_KIND] & 0xEF;
        EXPECT_TRUE(kind >= 1 && kind <= 4) << "shot " << r;
    }
    for (int r = 0; r <= EFFECT_COUNT; ++r) {
        uint16_t rec = game_test::Effect(r);
        if (MEM[rec + EFFECT_ROW] == 0) continue;
        EXPECT_LE(MEM[rec + EFFECT_TIMER], 0x20) << "effect " << r;
    }
    for (int r = 0; r < TURRET_COUNT; ++r) {
        int row = MEM[game_test::Turret(r) + TURRET_ROW];
        EXPECT_TRUE(row == 0 || (row >= MAP_ROW_TOP && row <= MAP_ROW_BOTTOM)) << "turret " << r;
    }
    EXPECT_EQ(MEM[0xBFA0], 0) << "past the mine table";
}

TEST(SoakTest, ManyWholeGamesWithRandomInput) {
    const int seed = soak_Env("QELT_SOAK_SEED", 20261215);
    const int games = soak_Env("QELT_SOAK_GAMES", 24);
    std::printf("seed %d, %d games\n", seed, games);
    game_test::Reset();
    InitX1();
    ASSERT_NE(MEM[IMG_RUN_COUNT] | MEM[IMG_RUN_COUNT + 1], 0) << "qelt.bin beside the test";
    x1_srand((uint32_t)seed);
    Soak soak{std::mt19937((uint32_t)seed), nullptr, 0, 'B'};
    s_soak = &soak;
    int ended[2] = {0, 0};  // by the game's own end tests, by B or M
    for (int game = 0; game < games; ++game) {
        Host host;
        soak.host = &host;
        soak.passes = 0;
        soak.ender = game % 2 ? 'M' : 'B';
        g_host.UpdateInput = soak_Update;
        game_test::Run(RMCEA1_Initialize_entry);
        game_test::Run(RMCF00_entry);
        ++ended[soak.passes > PASSES_MAX];
        ExpectInRanges(game);
        if (HasFailure()) break;
    }
    std::printf("ended by the game %d, by B or M %d\n", ended[0], ended[1]);
    s_soak = nullptr;
}

}  // namespace
