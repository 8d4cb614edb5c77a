// The game's own work per pass of the frame loop: whole games on the
// shipped level with random input, the frame ends and sound writes
// replaced by nothing.  Prints host microseconds per pass and that as a
// share of the 33,333 us that a pass's two frames last at 60 fps.
// Run it in the run directory, beside qelt.bin.
#include <chrono>
#include <cstdio>
#include <random>

#include "game.h"
#include "game_host.h"
#include "world.h"
#include "x1.h"

namespace {

constexpr long PASSES = 4000;

std::mt19937 s_rng(12345);
long s_passes;    // passes begun
int s_joystick = 0xFF;

void bench_NoSound(int, int) {}
int bench_Joystick() { return s_joystick; }
void bench_Update() {
    ++s_passes;
    s_joystick = 0xF0 | (int)(s_rng() & 0x0F);
}
// The window "goes" once enough passes have run.
bool bench_FrameEnd() { return s_passes < PASSES; }

}  // namespace

int main() {
    InitX1();
    if ((MEM[IMG_RUN_COUNT] | MEM[IMG_RUN_COUNT + 1]) == 0) {
        std::fprintf(stderr, "qelt.bin not found: run in the run directory\n");
        return 1;
    }
    g_host.psg_Set = bench_NoSound;
    g_host.InputJoystick = bench_Joystick;
    g_host.UpdateInput = bench_Update;
    g_host.FrameEnd = bench_FrameEnd;
    int games = 0;
    auto t0 = std::chrono::steady_clock::now();
    while (s_passes < PASSES) {
        game_Run(RMCEA1_Initialize_entry);
        game_Run(RMCF00_entry);
        ++games;
    }
    auto t1 = std::chrono::steady_clock::now();
    double us = std::chrono::duration<double, std::micro>(t1 - t0).count() / (double)s_passes;
    std::printf("passes %ld in %d games\n", s_passes, games);
    std::printf("host us per pass %.1f\n", us);
    std::printf("share of the 33333 us of two frames %.3f %%\n", us / 33333.0 * 100.0);
    std::printf("passes per host second %.0f\n", 1e6 / us);
    return 0;
}
