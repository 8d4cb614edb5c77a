// Synthesis speed: generated samples per host second, and how many times
// faster than the 44,100 samples a second that play.
#include <benchmark/benchmark.h>

#include "sound.h"

namespace {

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
    for (auto _ : state) {
        for (int i = 0; i < 1470; ++i) sum += psg_generate1Step(psg_rate);
        benchmark::DoNotOptimize(sum);
    }
    const double samples = double(state.iterations()) * 1470;
    state.counters["samples/s"] = benchmark::Counter(samples, benchmark::Counter::kIsRate);
    state.counters["x_realtime"] = benchmark::Counter(samples / 44100, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_psg_generate1Step);

}  // namespace

BENCHMARK_MAIN();
