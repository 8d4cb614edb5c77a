// Synthesis speed: generated samples per host second and how many times
// faster than the 44,100 samples a second that play; and the cost of one
// buffer's completion (1,470 samples with the MML clock) against the
// 33,333 microseconds the buffer lasts.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "sound.h"

namespace {

// Host seconds since start.
double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Every part of the generator busy: three tones, noise on A, and a
// repeating envelope on C.
void SetBusyGenerator() {
    const int writes[][2] = {
        {0, 0x1C}, {1, 0x01}, {2, 0xBD}, {3, 0x00}, {4, 0x7E}, {5, 0x00},
        {6, 0x0F}, {7, 0x30}, {8, 15}, {9, 12}, {10, 0x10},
        {11, 0x00}, {12, 0x04}, {13, 0x08},
    };
    for (const auto& w : writes) psg_Set2(w[0], w[1]);
}

void BM_psg_generate1Step(benchmark::State& state) {
    SetBusyGenerator();
    double sum = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (int i = 0; i < 1470; ++i) sum += psg_generate1Step(psg_rate);
        benchmark::DoNotOptimize(sum);
    }
    const double perSecond = double(state.iterations()) * 1470 / SecondsSince(start);
    state.counters["samples_per_s"] = perSecond;
    state.counters["x_realtime"] = perSecond / 44100;
}
BENCHMARK(BM_psg_generate1Step);

// The completion without a device: the refill is computed, the queuing is a
// no-op.  The game's jingle plays on all three channels, queued again
// whenever it has run out.
void BM_waveOutProc(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "qelt-no-such-driver", 1);
    Sound sound;
    SetBusyGenerator();
    const char* jingle = "T100v12o4c3-g#dcfc#dcc7R:V12O3#D5F#GGG7R:V12O2G7GGR";
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (!tblMML[0].flgPlaying) sound.mml_play(jingle);
        waveOutProc(nullptr, nullptr);
        benchmark::DoNotOptimize(g_wave.bufWaveB[g_wave.numBack][0]);
    }
    const double us = SecondsSince(start) * 1e6 / double(state.iterations());
    state.counters["us_per_buffer"] = us;
    state.counters["percent_of_33333us"] = 100 * us / 33333.3;
}
BENCHMARK(BM_waveOutProc);

}  // namespace

BENCHMARK_MAIN();
