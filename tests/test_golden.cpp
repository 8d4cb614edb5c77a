// A golden run: the shipped level's set-up and a fixed number of frame-loop
// passes under seeded random keys and pad input, games following one another
// as the main routine plays them.  Hashes of what the run leaves (memory,
// I/O space, registers, the call and push tables, the text layer, the
// T-states and every sound-generator write in order) must equal the values
// recorded from the program before its statement groups were tuned for
// speed: a change of how the machine model is compiled must not change
// anything the game does.
//
// Nothing hashed depends on the build: return points (code offsets) are
// left out of the call table, only its depth and pointer counting; every
// random source is seeded here.
#include "game_test.h"

#include <cinttypes>
#include <cstdio>
#include <random>

namespace {

using game_test::Host;

constexpr long PASSES = 3000;        // frame-loop passes of the run
constexpr int PASSES_PER_GAME = 1000;  // then B or M ends the game
constexpr uint32_t SEED = 27182818;

// 64-bit FNV-1a.
struct Fnv {
    uint64_t h = 0xCBF29CE484222325u;
    void Byte(unsigned v) { h = (h ^ (v & 0xFF)) * 0x100000001B3u; }
    void Bytes(const unsigned char* p, size_t n) { for (size_t i = 0; i < n; ++i) Byte(p[i]); }
    void Word(uint32_t v) { for (int i = 0; i < 4; ++i) Byte(v >> (8 * i)); }
};

struct GoldenRun {
    std::mt19937 rng{SEED};
    Host* host = nullptr;
    long passes = 0;        // passes of the whole run
    int gamePasses = 0;     // passes of the game under way
    int ender = 'B';        // the key that ends this game
};
GoldenRun* s_run;

// Random input for one pass; after PASSES_PER_GAME passes of a game, its
// ending key.
void golden_Update() {
    GoldenRun& r = *s_run;
    ++r.passes;
    game_test::RandomInput(r.rng, *r.host, ++r.gamePasses > PASSES_PER_GAME ? r.ender : 0);
}

// The window "goes" at the first frame end after the last pass began.
bool golden_FrameEnd() {
    ++s_run->host->frames;
    return s_run->passes < PASSES;
}

struct Hashes {
    uint64_t mem, io, regs, tables, sound, text, counts;
};

Hashes HashState(const Host& host, uint32_t tstates, int games) {
    Hashes out;
    Fnv f;
    f.Bytes(MEM, sizeof MEM);
    out.mem = f.h;
    f = Fnv();
    f.Bytes(IO, sizeof IO);
    out.io = f.h;
    f = Fnv();
    for (const unsigned char* r : {raf, rbc, rde, rhl, rix, riy}) f.Bytes(r, 2);
    f.Bytes(reg, REG_MAX);
    f.Byte(x1_half);
    out.regs = f.h;
    f = Fnv();
    f.Word((uint32_t)cnt_sp);
    f.Word((uint32_t)(sp - tblAdr));
    f.Word((uint32_t)(SP - tblSP));
    for (int v : tblSP) f.Word((uint32_t)v);
    out.tables = f.h;
    f = Fnv();
    f.Word((uint32_t)host.psg.size());
    for (auto& w : host.psg) { f.Byte((unsigned)w.first); f.Byte((unsigned)w.second); }
    out.sound = f.h;
    f = Fnv();
    f.Bytes(&g_text[0][0], sizeof g_text);
    out.text = f.h;
    f = Fnv();
    f.Word(tstates);
    f.Word((uint32_t)games);
    f.Word((uint32_t)host.frames);
    f.Word((uint32_t)s_run->passes);
    out.counts = f.h;
    return out;
}

uint64_t Combined(const Hashes& x) {
    Fnv f;
    for (uint64_t v : {x.mem, x.io, x.regs, x.tables, x.sound, x.text, x.counts}) {
        f.Word((uint32_t)v);
        f.Word((uint32_t)(v >> 32));
    }
    return f.h;
}

// Recorded from the program before the speed work.
constexpr Hashes kRecorded = {
    0x6cd5f29462e89cd3u,  // MEM
    0x46f29858aac0208bu,  // IO
    0x639d78e90fe8f92bu,  // registers
    0xbdb37f652e1ff408u,  // call and push tables
    0xcab06316f1c8fc91u,  // sound-generator writes
    0xc71904cd99d99585u,  // text layer
    0x42324d2c5153a0bcu,  // T-states, games, frame ends, passes
};
constexpr uint64_t kGolden = 0x34164bd2a3032e56u;

TEST(GoldenRunTest, ShippedLevelRunHashesAsRecorded) {
    game_test::Reset();
    InitX1();
    ASSERT_NE(MEM[IMG_RUN_COUNT] | MEM[IMG_RUN_COUNT + 1], 0) << "qelt.bin beside the test";
    std::memset(g_text, 0, sizeof g_text);
    g_textMirror = TEXT_MIRROR{};
    x1_srand(SEED);
    GoldenRun run;
    s_run = &run;
    Host host;
    run.host = &host;
    g_host.UpdateInput = golden_Update;
    g_host.FrameEnd = golden_FrameEnd;
    const uint32_t cl0 = cl;
    int games = 0;
    while (run.passes < PASSES) {
        run.gamePasses = 0;
        run.ender = games % 2 ? 'M' : 'B';
        game_test::Run(RMCEA1_Initialize_entry);
        game_test::Run(RMCF00_entry);
        ++games;
        ASSERT_FALSE(HasFailure()) << "game " << games;
    }
    const Hashes got = HashState(host, cl - cl0, games);
    s_run = nullptr;
    std::printf("%d games, %ld passes, %d frame ends, %zu sound writes, %" PRIu32 " T-states\n",
                games, run.passes, host.frames, host.psg.size(), cl - cl0);
    std::printf("hashes: mem %016" PRIx64 " io %016" PRIx64 " regs %016" PRIx64
                " tables %016" PRIx64 "\n        sound %016" PRIx64 " text %016" PRIx64
                " counts %016" PRIx64 "\ngolden %016" PRIx64 "\n",
                got.mem, got.io, got.regs, got.tables, got.sound, got.text, got.counts,
                Combined(got));
    EXPECT_GT(host.psg.size(), 0u);
    EXPECT_EQ(got.mem, kRecorded.mem) << "MEM";
    EXPECT_EQ(got.io, kRecorded.io) << "IO";
    EXPECT_EQ(got.regs, kRecorded.regs) << "registers";
    EXPECT_EQ(got.tables, kRecorded.tables) << "call and push tables";
    EXPECT_EQ(got.sound, kRecorded.sound) << "sound-generator writes";
    EXPECT_EQ(got.text, kRecorded.text) << "text layer";
    EXPECT_EQ(got.counts, kRecorded.counts) << "T-states, games, frame ends, passes";
    EXPECT_EQ(Combined(got), kGolden);
}

}  // namespace
