// The sound synthesizer: generator registers and samples, the MML player,
// the stream of buffers and the facade.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "audio_capture.h"
#include "sound.h"
#include "x1.h"

namespace {

using namespace std::chrono_literals;

// One output sample as the stream writes it.
int ToSample(double mix) { return int(short(mix * 32767)); }

struct Write { int num, val; };

// Chooses the audio driver before the facade opens its device.
struct AudioDriver {
    explicit AudioDriver(const char* name) { setenv("SDL_AUDIODRIVER", name, 1); }
};

// A facade without a device, so that nothing but the test runs the clock
// and the generator; every piece of state starts as at program start.
struct SynthTest : ::testing::Test {
    AudioDriver driver{"qelt-no-such-driver"};
    Sound sound;
    void SetUp() override {
        ASSERT_EQ(g_wave.hWaveB, nullptr);
        psg_A = psg_B = psg_C = psg_Tone{};
        psg_N = psg_Noise{};
        psg_E = psg_Envelope{};
        psg::ca = psg::cb = psg::cc = psg::cn = psg::ce = 0;
        psg_srand(1);
        for (MML& m : tblMML) m.flgRequest = m.flgPlaying = m.len = m.cnt = 0;
        mml_tempo = 120;
        mml::time = 0;
    }
    void Apply(std::initializer_list<Write> writes) {
        for (const Write& w : writes) psg_Set2(w.num, w.val);
    }
    std::vector<int> Samples(int n) {
        std::vector<int> out;
        for (int i = 0; i < n; ++i) out.push_back(ToSample(psg_generate1Step(psg_rate)));
        return out;
    }
    std::vector<double> Mixes(int n) {
        std::vector<double> out;
        for (int i = 0; i < n; ++i) out.push_back(psg_generate1Step(psg_rate));
        return out;
    }
};

using GeneratorTest = SynthTest;

// ---------------------------------------------------------------------------
// Register writes and read-back

TEST_F(GeneratorTest, RegistersReadBackAsTheDecodedStateRebuildsThem) {
    struct Case { std::vector<Write> writes; int num; int expect; };
    const Case cases[] = {
        {{{0, 0x1C}, {1, 0x01}}, 0, 0x1C},
        {{{0, 0x1C}, {1, 0x01}}, 1, 0x01},
        {{{1, 0xFF}}, 1, 0x0F},                 // coarse period has 4 bits
        {{{2, 0x123}}, 2, 0x23},
        {{{5, 0x3A}}, 5, 0x0A},
        {{{6, 0x3F}}, 6, 0x1F},                 // stored whole, read back as 5 bits
        {{{7, 0xFF}}, 7, 0x3F},                 // bits 6 and 7 are not kept
        {{{7, 0x2A}}, 7, 0x2A},
        {{{8, 0x1F}}, 8, 0x1F},
        {{{9, 0x3F}}, 9, 0x1F},                 // bit 5 is not kept
        {{{10, 0x07}}, 10, 0x07},
        {{{11, 0x34}, {12, 0x12}}, 11, 0x34},
        {{{11, 0x34}, {12, 0x12}}, 12, 0x12},
        {{{12, 0x1AB}}, 12, 0xAB},
        {{{13, 0x0D}}, 13, 0x0D},
        {{{13, 0xF5}}, 13, 0x05},               // only the four shape bits
        {{{14, 0x55}}, 14, 0},
        {{{0, 5}}, -1, 0},
        {{{0, 5}}, 16, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        for (const Write& w : c.writes) sound.psg_Set(w.num, w.val);
        EXPECT_EQ(sound.psg_Get(c.num), c.expect) << "R" << c.num;
    }
}

TEST_F(GeneratorTest, RegisterWritesDecodeIntoTheRecords) {
    Apply({{1, 0x0A}, {0, 0x1C}, {0, 0x2D}});  // the fine write keeps the coarse bits
    EXPECT_EQ(psg_A.ValPeriod, 0xA2D);
    Apply({{1, 0x03}});                         // the coarse write keeps the fine bits
    EXPECT_EQ(psg_A.ValPeriod, 0x32D);
    Apply({{6, 0x3F}});
    EXPECT_EQ(psg_N.ValPeriod, 63);
    Apply({{7, 0x38}});
    EXPECT_EQ(psg_A.FlgTone + psg_B.FlgTone + psg_C.FlgTone, 3);
    EXPECT_EQ(psg_A.FlgNoise + psg_B.FlgNoise + psg_C.FlgNoise, 0);
    Apply({{10, 0x1C}});
    EXPECT_EQ(psg_C.Vol4bit, 12);
    EXPECT_EQ(psg_C.FlgEnv, 1);
    Apply({{11, 0x10}, {12, 0x27}, {13, 0x0D}});
    EXPECT_EQ(psg_E.ValPeriod, 0x2710);
    EXPECT_EQ(psg_E.Limit, 0x2710);
    EXPECT_EQ(psg_E.psg_wave, 0x0D);
    EXPECT_EQ(psg_E.FlgHold + psg_E.FlgAlternate * 2 + psg_E.FlgAttack * 4 +
              psg_E.FlgContinue * 8, 0x0D);
    Apply({{13, 0x18}});
    EXPECT_EQ(psg_E.psg_wave, 0x18);  // whole
}

TEST_F(GeneratorTest, NumbersOutsideTheGeneratorChangeNothing) {
    Apply({{0, 0x11}, {7, 0x15}, {8, 0x0F}, {13, 0x08}});
    const psg_Tone a = psg_A;
    const psg_Noise n = psg_N;
    const psg_Envelope e = psg_E;
    Apply({{14, 0xFF}, {15, 0xFF}, {-1, 0xFF}, {100, 0xFF}});
    EXPECT_EQ(std::memcmp(&a, &psg_A, sizeof a), 0);
    EXPECT_EQ(std::memcmp(&n, &psg_N, sizeof n), 0);
    EXPECT_EQ(std::memcmp(&e, &psg_E, sizeof e), 0);
}

// ---------------------------------------------------------------------------
// Tone channels and the mix

TEST_F(GeneratorTest, SilentUntilAVolumeIsSet) {
    for (int s : Samples(2000)) ASSERT_EQ(s, 0);
    Apply({{7, 0x00}});  // every tone and noise on, volumes still 0
    for (int s : Samples(2000)) ASSERT_EQ(s, 0);
}

TEST_F(GeneratorTest, ChannelAPlaysA440HzSquareWave) {
    Apply({{7, 0x38}, {8, 15}, {0, 0x1C}, {1, 0x01}});
    std::vector<int> s = Samples(44100);
    int rises = 0, first = -1, last = -1;
    for (size_t i = 0; i < s.size(); ++i) {
        ASSERT_TRUE(s[i] == 10922 || s[i] == 0) << i << ": " << s[i];
        if (i > 0 && s[i] == 10922 && s[i - 1] == 0) {
            if (first < 0) first = int(i);
            last = int(i);
            ++rises;
        }
    }
    EXPECT_EQ(s[0], 10922);  // the ramp starts high
    ASSERT_GT(rises, 400);
    double period = double(last - first) / (rises - 1);
    EXPECT_NEAR(period, 284 * psg_rate, 0.05);  // 100.2 samples: 440.1 Hz
}

TEST_F(GeneratorTest, FixedVolumesFollowTheLevelTable) {
    // Tone and noise off: the channel holds its bit at 1.
    for (int v = 0; v < 16; ++v) {
        SetUp();
        Apply({{7, 0x3F}, {9, v}});
        EXPECT_EQ(psg_generate1Step(psg_rate), g_tblDA[v] / 3) << v;
    }
    EXPECT_EQ(g_tblDA[1] / 3, 0.02 / 3);
    EXPECT_EQ(g_tblDA[4] / 3, 0.0800036 / 3);
}

TEST_F(GeneratorTest, ThreeFullChannelsMixToTheTop) {
    Apply({{7, 0x3F}, {8, 15}, {9, 15}, {10, 15}});
    for (int s : Samples(100)) ASSERT_EQ(s, 32767);
    // With their tones on, in phase, the top is reached while the bits are 1.
    SetUp();
    Apply({{7, 0x38}, {8, 15}, {9, 15}, {10, 15}, {0, 100}, {2, 100}, {4, 100}});
    std::vector<double> m = Mixes(40);
    EXPECT_EQ(m[0], 1.0);
    EXPECT_EQ(m[20], 0.0);
}

TEST_F(GeneratorTest, ShortTonePeriodsSilenceTheChannel) {
    for (int period : {0, 1, 2}) {
        SetUp();
        Apply({{7, 0x3E}, {0, period}, {8, 15}});
        std::vector<int> s = Samples(200);
        for (size_t i = 10; i < s.size(); ++i) ASSERT_EQ(s[i], 0) << period << " at " << i;
    }
}

// ---------------------------------------------------------------------------
// Noise

TEST_F(GeneratorTest, NoiseInvertsTheChannelBit) {
    // A with noise only (inverted noise bit), B with tone XOR noise.
    Apply({{7, 0x25}, {6, 3}, {8, 15}, {9, 15}, {2, 200}});
    int highs = 0;
    for (int i = 0; i < 5000; ++i) {
        int noise = psg_N.valGenerated;
        int toneB = (200 * psg_rate) / 2 > psg::cb ? 1 : 0;
        double expect = (g_tblDA[15] * (1 - noise) + g_tblDA[15] * (toneB ^ noise)) / 3;
        ASSERT_EQ(psg_generate1Step(psg_rate), expect) << i;
        highs += noise;
    }
    EXPECT_GT(highs, 1500);  // both bits occur
    EXPECT_LT(highs, 3500);
}

TEST_F(GeneratorTest, NoiseDrawsAtItsPeriod) {
    Apply({{6, 10}});  // 3.528 samples per bit
    int draws = 0;
    double before = psg::cn;
    for (int i = 0; i < 3528; ++i) {
        psg_generate1Step(psg_rate);
        if (psg::cn < before) ++draws;
        before = psg::cn;
    }
    EXPECT_NEAR(draws, 1000, 1);
}

TEST_F(GeneratorTest, NoiseLeavesTheGamesRandomSequenceAlone) {
    x1_srand(1);
    std::vector<int> alone;
    for (int i = 0; i < 16; ++i) alone.push_back(x1_rand());
    x1_srand(1);
    Apply({{6, 1}});  // a new noise bit every sample
    std::vector<int> mixed;
    for (int i = 0; i < 16; ++i) {
        Mixes(100);
        mixed.push_back(x1_rand());
    }
    EXPECT_EQ(alone, mixed);
}

// ---------------------------------------------------------------------------
// Envelope

// Level indices of envelope period 1 (5.6448 samples per ramp) from a count of 0.
constexpr int kRamp[] = {15, 12, 9, 7, 4, 1};

std::vector<double> Levels(std::initializer_list<int> indices) {
    std::vector<double> out;
    for (int i : indices) out.push_back(g_tblDA[i] / 3);
    return out;
}

TEST_F(GeneratorTest, EnvelopeShapesRampOnceAndHoldExceptShape8) {
    struct Case { int shape; std::vector<double> expect; };
    const Case cases[] = {
        {0x00, Levels({15, 12, 9, 7, 4, 1, 0, 0, 0, 0, 0, 0, 0, 0})},
        {0x0E, Levels({15, 12, 9, 7, 4, 1, 0, 0, 0, 0, 0, 0, 0, 0})},
        {0x03, Levels({15, 12, 9, 7, 4, 1, 0, 0, 0, 0, 0, 0, 0, 0})},
        {0x18, Levels({15, 12, 9, 7, 4, 1, 0, 0, 0, 0, 0, 0, 0, 0})},
        // 8 repeats: the second ramp starts at a count of 0.3552.
        {0x08, Levels({15, 12, 9, 7, 4, 1, 14, 11, 8, 6, 3, 0, 13, 10})},
    };
    for (const Case& c : cases) {
        SetUp();
        Apply({{7, 0x3F}, {8, 0x10}, {11, 1}, {13, c.shape}});
        std::vector<double> got = Mixes(int(c.expect.size()));
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(got[i], c.expect[i]) << "shape " << c.shape << " sample " << i;
        if (c.shape != 8) {
            for (double m : Mixes(1000)) ASSERT_EQ(m, 0.0) << c.shape;
        }
    }
}

TEST_F(GeneratorTest, WritingTheShapeNeitherRestartsNorStopsTheRamp) {
    Apply({{7, 0x3F}, {8, 0x10}, {11, 1}, {13, 0}});
    Mixes(3);
    Apply({{13, 0}});  // mid-ramp: goes on from its count
    EXPECT_EQ(Mixes(3), Levels({7, 4, 1}));
    Mixes(10);         // held at 0
    Apply({{13, 8}});  // the held count passes the period and wraps to 1
    EXPECT_EQ(Mixes(6), Levels({0, 12, 9, 7, 4, 1}));
}

TEST_F(GeneratorTest, EnvelopePeriodZeroSilencesOnlyEnvelopeChannels) {
    for (int shape : {0, 8}) {
        SetUp();
        Apply({{7, 0x3F}, {8, 0x1F}, {9, 5}, {13, shape}});
        for (double m : Mixes(500)) ASSERT_EQ(m, g_tblDA[5] / 3) << shape;
    }
    // The first ramp after a period is written starts at the top.
    SetUp();
    Apply({{7, 0x3F}, {8, 0x10}});
    Mixes(50);
    Apply({{11, 1}});
    EXPECT_EQ(Mixes(2), Levels({kRamp[0], kRamp[1]}));
}

TEST_F(GeneratorTest, LevelIndexKeepsTheLowBitsOfNegativeRamps) {
    Apply({{7, 0x3F}, {8, 0x10}, {11, 1}, {13, 0}});
    const double ae = 1 * psg_rate * 16;
    psg::ce = 2.5 * ae;  // one wrap leaves 1.5 periods: ve = -0.5, 15 ve = -7.5
    EXPECT_EQ(psg_generate1Step(psg_rate), g_tblDA[9] / 3);  // -7 AND 15
    psg::ce = 1e300;     // far outside the int range: index 0
    EXPECT_EQ(psg_generate1Step(psg_rate), 0.0);
}

// ---------------------------------------------------------------------------
// The counters' bound

// The sample path with counters that are never bounded, as the generator
// was before the bound: what every period of at least one sample must
// still play, sample for sample.
struct UnboundedPath {
    double ca = 0, cb = 0, cc = 0, cn = 0, ce = 0;
    double Step(double rate) {
        const double aa = psg_A.ValPeriod * rate, ab = psg_B.ValPeriod * rate, ac = psg_C.ValPeriod * rate;
        const double an = psg_N.ValPeriod * rate, ae = psg_E.ValPeriod * rate * 16;
        if (ce > ae) ce -= ae;
        const double ve = 1 - ce / ae;
        auto level = [&](const psg_Tone& t, double period, double count) {
            int bit = t.FlgTone ? (period / 2 > count ? 1 : 0) : 1;
            if (t.FlgNoise && psg_N.valGenerated) bit = 1 - bit;
            return g_tblDA[t.FlgEnv ? int(bit * ve * 15) & 15 : (bit ? t.Vol4bit : 0)];
        };
        double mix = (level(psg_A, aa, ca) + level(psg_B, ab, cb) + level(psg_C, ac, cc)) / 3;
        if (mix > 1) mix = 1;
        ca += 1, cb += 1, cc += 1, cn += 1, ce += 1;
        if (ca > aa) ca -= aa;
        if (cb > ab) cb -= ab;
        if (cc > ac) cc -= ac;
        if (cn > an) {
            cn -= an;
            psg_N.valGenerated = psg_rand() & 1;
        }
        if (ce > ae) ce = psg_E.psg_wave == 8 ? ce - ae : ae;
        return mix;
    }
};

// Random writes of every register, the longest periods included, each
// period at least one sample long: the bounded generator plays them exactly
// as the unbounded one.
TEST_F(GeneratorTest, TheBoundChangesNothingThatPeriodsOfASampleOrMorePlay) {
    auto run = [this](bool bounded) {
        SetUp();
        UnboundedPath ref;
        uint32_t rng = 12345;
        auto next = [&rng](int lo, int hi) {
            rng = rng * 1103515245u + 12345u;
            return lo + int((rng >> 8) % uint32_t(hi - lo + 1));
        };
        auto tone = [&](int ch, int period) { Apply({{2 * ch, period & 0xFF}, {2 * ch + 1, period >> 8}}); };
        auto envelope = [&](int period) { Apply({{11, period & 0xFF}, {12, period >> 8}}); };
        for (int ch = 0; ch < 3; ++ch) tone(ch, next(3, 0xFFF));
        Apply({{6, next(3, 0xFF)}});
        envelope(next(1, 0xFFFF));
        std::vector<double> out;
        for (int block = 0; block < 600; ++block) {
            switch (next(0, 5)) {
            case 0: tone(next(0, 2), next(0, 1) ? next(3, 0xFFF) : next(3, 40)); break;
            case 1: Apply({{6, next(3, 0xFF)}}); break;
            case 2: envelope(next(0, 1) ? next(1, 0xFFFF) : next(1, 20)); break;
            case 3: Apply({{13, std::vector<int>{0, 8, 0x0E, 0x18}[size_t(next(0, 3))]}}); break;
            case 4: Apply({{7, next(0, 0x3F)}}); break;
            default: Apply({{8 + next(0, 2), next(0, 0x1F)}}); break;
            }
            for (int i = 0; i < 400; ++i) out.push_back(bounded ? psg_generate1Step(psg_rate) : ref.Step(psg_rate));
        }
        return out;
    };
    std::vector<double> bounded = run(true), unbounded = run(false);
    ASSERT_EQ(bounded.size(), unbounded.size());
    for (size_t i = 0; i < bounded.size(); ++i) ASSERT_EQ(bounded[i], unbounded[i]) << "sample " << i;
}

// Periods shorter than a sample hold their counters at the bound instead of
// letting them run away; what they play is unchanged.
TEST_F(GeneratorTest, CountersStopAtTheLongestPeriodOfTheirRegister) {
    Apply({{7, 0x00}, {8, 0x1F}, {9, 15}, {13, 8}});  // periods 0, envelope shape 8
    Mixes(441000);
    EXPECT_EQ(psg::ca, 0xFFF * psg_rate);
    EXPECT_EQ(psg::cb, 0xFFF * psg_rate);
    EXPECT_EQ(psg::cn, 0xFF * psg_rate);
    EXPECT_EQ(psg::ce, 0xFFFF * 16 * psg_rate);
    Apply({{6, 2}, {0, 2}});  // still under a sample
    Mixes(1000);
    EXPECT_EQ(psg::ca, 0xFFF * psg_rate);
    EXPECT_EQ(psg::cn, 0xFF * psg_rate);
}

// ---------------------------------------------------------------------------
// The info line and the counter-style generators

TEST_F(GeneratorTest, InfoPrintsTheFiveFrequencies) {
    Apply({{0, 0x1C}, {1, 0x01}, {2, 0xFF}, {3, 0x0F}, {6, 0x10}});
    ::testing::internal::CaptureStdout();
    sound.info();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "A  440.140845hz\n"
              "B  30.525031hz\n"
              "C  infhz\n"
              "N  7812.500000hz\n"
              "E  infhz\n");
    Apply({{11, 0xE8}, {12, 0x03}});
    ::testing::internal::CaptureStdout();
    sound.info();
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("E  7.812500hz\n"), std::string::npos) << out;
}

TEST_F(GeneratorTest, CounterStyleGenerators) {
    psg_Tone t{};
    t.ValPeriod = 4;
    std::string bits;
    for (int i = 0; i < 12; ++i) {
        psg_TONE_GEN(t);
        bits += char('0' + t.FlgHigh);
    }
    EXPECT_EQ(bits, "110100101101");

    psg_Envelope e{};
    e.ValPeriod = 3;
    e.Limit = 3;
    e.psg_wave = 8;
    std::vector<int> vols;
    for (int i = 0; i < 6; ++i) {
        psg_ENVELOPE_GEN(e);
        vols.push_back(e.Vol4bit);
    }
    EXPECT_EQ(vols, (std::vector<int>{10, 5, 15, 10, 5, 15}));
    e = psg_Envelope{};  // period 0: level 0, not a division by zero
    psg_ENVELOPE_GEN(e);
    EXPECT_EQ(e.Vol4bit, 0);

    psg_Noise n{};
    n.ValPeriod = 2;
    std::vector<int> limits;
    for (int i = 0; i < 4; ++i) {
        psg_NOISE_GEN(n);
        limits.push_back(n.Limit);
    }
    EXPECT_EQ(limits, (std::vector<int>{1, 0, 1, 0}));

    struct Case { int env, vol, tone, high; double ep; bool tbl; double expect; };
    const Case cases[] = {
        {0, 8, 1, 1, 0.0, true, 0.5 + 1},
        {0, 8, 1, 0, 0.0, true, 0.5},
        {1, 0, 0, 0, 0.3, true, 4 / 16.0},   // 0.3 x 16 = 4.8 -> 4
        {1, 0, 0, 0, 0.3, false, 0.3},
        {1, 0, 0, 0, NAN, true, 0.0},
    };
    psg_N.FlgHigh = 0;
    for (const Case& c : cases) {
        psg_Tone tone{};
        tone.FlgEnv = c.env;
        tone.Vol4bit = c.vol;
        tone.FlgTone = c.tone;
        tone.FlgHigh = c.high;
        flgUseTbl = c.tbl;
        double vol = -1;
        psg_convertDA(vol, tone, c.ep);
        EXPECT_DOUBLE_EQ(vol, c.expect);
    }
    flgUseTbl = true;
}

// ---------------------------------------------------------------------------
// MML parser

struct Note {
    int hz, vol, lim;
    bool operator==(const Note& o) const { return hz == o.hz && vol == o.vol && lim == o.lim; }
};
std::ostream& operator<<(std::ostream& os, const Note& n) {
    return os << "{" << n.hz << "," << n.vol << "," << n.lim << "}";
}

std::vector<Note> Queue(int ch) {
    std::vector<Note> out;
    for (int i = tblMML[ch].cnt; i < tblMML[ch].len; ++i) {
        Note n;
        tblMML[ch].Get(i, &n.lim, &n.vol, &n.hz);
        out.push_back(n);
    }
    return out;
}

// Notes of one length and volume.
std::vector<Note> Notes(std::initializer_list<int> hz, int vol, int lim) {
    std::vector<Note> out;
    for (int h : hz) out.push_back({h, vol, lim});
    return out;
}
std::vector<Note> operator+(std::vector<Note> a, const std::vector<Note>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

using MmlTest = SynthTest;

TEST_F(MmlTest, NoteTableIsBuiltByTheRule) {
    const int expect[8][12] = {
        {8, 8, 9, 9, 10, 10, 11, 12, 12, 13, 14, 15},
        {16, 17, 18, 19, 20, 21, 23, 24, 25, 27, 29, 30},
        {32, 34, 36, 38, 41, 43, 46, 48, 51, 55, 58, 61},
        {65, 69, 73, 77, 82, 87, 92, 97, 103, 110, 116, 123},
        {130, 138, 146, 155, 164, 174, 184, 195, 207, 220, 233, 246},
        {261, 277, 293, 311, 329, 349, 369, 391, 415, 440, 466, 493},
        {523, 554, 587, 622, 659, 698, 739, 783, 830, 880, 932, 987},
        {1046, 1108, 1174, 1244, 1318, 1396, 1479, 1567, 1661, 1760, 1864, 1975},
    };
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 12; ++j) EXPECT_EQ(g_tblFeq[i][j], expect[i][j]) << i << "," << j;
}

TEST_F(MmlTest, TextsQueueTheirNotes) {
    const std::string longNumber(98, '0');
    struct Case { std::string text; std::vector<Note> ch0, ch1, ch2; int tempo; };
    const Case cases[] = {
        // The play flow's start tune and its two jingles.
        {"T60V15o5E0R", {{329, 15, 64}}, {}, {}, 60},
        {"T100v12o4c3-g#dcfc#dcc7R:V12O3#D5F#GGG7R:V12O2G7GGR",
         Notes({130, 97, 155, 130, 174, 130, 155, 130}, 12, 256) + Notes({130}, 12, 1024),
         Notes({77, 87, 103, 97}, 12, 512) + Notes({97}, 12, 1024),
         Notes({48, 48, 48}, 12, 1024), 100},
        {"T100v12o4c1-gcfcfgdg+c7r:v11o3g1eg+ca+c+db+d+g7r:v11o3e1ceafabgb+e7r",
         Notes({130, 97, 130, 174, 130, 174, 195, 146, 195}, 12, 128) + Notes({261}, 12, 1024),
         Notes({97, 82, 97, 130, 110, 130, 146, 123, 146}, 11, 128) + Notes({195}, 11, 1024),
         Notes({82, 65, 82, 110, 87, 110, 123, 97, 123}, 11, 128) + Notes({164}, 11, 1024), 100},
        // The last token of a channel only closes the note before it.
        {"CDE", Notes({32, 36}, 12, 256), {}, {}, 120},
        {"CDER", Notes({32, 36, 41}, 12, 256), {}, {}, 120},
        {"cder", Notes({32, 36, 41}, 12, 256), {}, {}, 120},
        {"C D", {}, {}, {}, 120},  // "C " is no note
        // '#' opens a token; it never closes one on the note before it.
        {"#FR", Notes({46}, 12, 256), {}, {}, 120},
        {"F#GR", Notes({43, 51}, 12, 256), {}, {}, 120},
        {"F#G", Notes({43}, 12, 256), {}, {}, 120},
        {"#E#BR", {}, {}, {}, 120},
        {"--CR", {}, {}, {}, 120},
        // Length digits stay until the next one or the next channel.
        {"C5DER:CR", Notes({32, 36, 41}, 12, 512), Notes({32}, 12, 256), {}, 120},
        {"V20CR", Notes({32}, 20, 256), {}, {}, 120},  // envelope bit in the volume
        {"ROCR", Notes({0, 8}, 12, 256), {}, {}, 120},  // O with no number is octave 0
        {"O7-CR", Notes({523}, 12, 256), {}, {}, 120},
        {"O0+BR", Notes({30}, 12, 256), {}, {}, 120},
        {"5CR", Notes({32}, 12, 256), {}, {}, 120},     // digits with no token are lost
        {"X5CR", Notes({32}, 12, 256), {}, {}, 120},
        {"TR", {}, {}, {}, 0},
        {"T" + longNumber + "7R", {}, {}, {}, 7},       // 99 digits
        // Outside the parser's limits: ignored.
        {"T" + longNumber + "07R", {}, {}, {}, 120},    // 100 digits
        {"CR:DR:ER:FR", Notes({32}, 12, 256), Notes({36}, 12, 256), Notes({41}, 12, 256), 120},
        {"C10DR", Notes({36}, 12, 256), {}, {}, 120},
        {"O8CR", {}, {}, {}, 120},
        {"O8RCR", Notes({0}, 12, 256), {}, {}, 120},
        {"O7+CR", {}, {}, {}, 120},
        {"O0-CR", {}, {}, {}, 120},
        {"O-1CR", Notes({8}, 12, 256), {}, {}, 120},   // "O" then "-1": octave 0
    };
    for (const Case& c : cases) {
        SetUp();
        sound.mml_play(c.text.c_str());
        EXPECT_EQ(Queue(0), c.ch0) << c.text;
        EXPECT_EQ(Queue(1), c.ch1) << c.text;
        EXPECT_EQ(Queue(2), c.ch2) << c.text;
        EXPECT_EQ(mml_tempo, c.tempo) << c.text;
        for (int ch = 0; ch < 3; ++ch) {
            const int busy = tblMML[ch].len > 0;
            EXPECT_EQ(tblMML[ch].flgPlaying, busy) << c.text << " ch " << ch;
            EXPECT_EQ(tblMML[ch].flgRequest, busy) << c.text << " ch " << ch;
        }
    }
}

// ---------------------------------------------------------------------------
// MML clock and ticks

// Runs the clock n samples; returns the ticks it gave.
int RunClock(int n) {
    int ticks = 0;
    for (int i = 0; i < n; ++i) {
        const double untouched = mml::time + 1.0 / 44100;
        mml_Play1Step(1.0 / 44100);
        ticks += mml::time != untouched;
    }
    return ticks;
}

TEST_F(MmlTest, StartTuneSoundsFor64TicksFromItsFirstTick) {
    sound.mml_play("T60V15o5E0R");
    Apply({{7, 0x3F}, {8, 0}});
    // At 60 beats a minute a tick is 1.953125 ms: 86.13 samples.
    int samples = 0;
    while (tblMML[0].flgRequest && samples < 1000) {
        mml_Play1Step(1.0 / 44100);
        ++samples;
    }
    EXPECT_EQ(samples, 87);
    EXPECT_EQ(sound.psg_Get(7), 0x38);
    EXPECT_EQ(sound.psg_Get(0), 189);  // 62500 / 329
    EXPECT_EQ(sound.psg_Get(1), 0);
    EXPECT_EQ(sound.psg_Get(8), 15);
    EXPECT_EQ(tblMML[0].inf[0].lim, 63);  // counted down on its first tick
    for (int i = 0; i < 62; ++i) mml_playch(tblMML[0]);
    EXPECT_EQ(tblMML[0].flgPlaying, 1);
    EXPECT_EQ(sound.psg_Get(8), 15);
    mml_playch(tblMML[0]);
    EXPECT_EQ(tblMML[0].flgPlaying, 0);
    EXPECT_EQ(sound.psg_Get(8), 0);
    EXPECT_EQ(tblMML[0].cnt, tblMML[0].len);
    mml_playch(tblMML[0]);  // idle: nothing happens
    EXPECT_EQ(tblMML[0].cnt, 1);
}

// Channel A's period is 0 until the first tune: however long the title
// waited, the start tune's one note sounds in full.
TEST_F(MmlTest, StartTuneSoundsInFullHoweverLongTheTitleWaited) {
    auto highSamples = [this](int idleSeconds) {
        SetUp();
        Mixes(idleSeconds * 44100);
        sound.mml_play("T60V15o5E0R");
        int high = 0;
        for (int i = 0; i < 44100 / 4; ++i) {  // the note lasts 0.125 s
            mml_Play1Step(1.0 / 44100);
            high += psg_generate1Step(psg_rate) > 0;
        }
        return high;
    };
    const int fresh = highSamples(0);
    EXPECT_NEAR(fresh, 44100 / 8 / 2, 100) << "half of the note's samples are high";
    for (int idle : {8, 10, 20}) EXPECT_NEAR(highSamples(idle), fresh, 60) << idle << " s on the title";
}

TEST_F(MmlTest, TheTempoSetsTheTickLength) {
    struct Case { const char* tempo; int ticksPerSecond; };
    const Case cases[] = {{"T120R", 1024}, {"T100R", 853}, {"T60R", 512}, {"T240R", 2048}};
    for (const Case& c : cases) {
        SetUp();
        sound.mml_play(c.tempo);
        EXPECT_NEAR(RunClock(44100), c.ticksPerSecond, 1) << c.tempo;
    }
    // At most one tick per sample, however short the tick.
    SetUp();
    sound.mml_play("T999999999999R");
    EXPECT_EQ(RunClock(500), 500);
}

TEST_F(MmlTest, TempoZeroFreezesThenTheChannelsCatchUp) {
    sound.mml_play("C9R");
    RunClock(441);
    const int lim = tblMML[0].inf[0].lim;
    EXPECT_NEAR(lim, 2048 - 10, 1);
    sound.mml_play("T0R");
    EXPECT_EQ(RunClock(4410), 0);
    EXPECT_EQ(tblMML[0].inf[0].lim, lim);
    EXPECT_GT(mml::time, 0.1);
    sound.mml_play("T120R");
    EXPECT_EQ(RunClock(100), 100);  // 0.1 s of ticks owed: one a sample
    EXPECT_EQ(tblMML[0].inf[0].lim, lim - 100);
}

TEST_F(MmlTest, ARestLeavesTheNoteBeforeItSounding) {
    sound.mml_play("C1RDR");
    mml_playch(tblMML[0]);
    const int c[3] = {sound.psg_Get(0), sound.psg_Get(1), sound.psg_Get(8)};
    EXPECT_EQ(c[0] | c[1] << 8, 62500 / 32);
    while (tblMML[0].cnt == 0) mml_playch(tblMML[0]);
    Apply({{7, 0x3E}});  // the rest writes nothing, not even the mixer
    for (int i = 0; i < 127; ++i) mml_playch(tblMML[0]);
    EXPECT_EQ(tblMML[0].cnt, 1);
    EXPECT_EQ(sound.psg_Get(0), c[0]);
    EXPECT_EQ(sound.psg_Get(1), c[1]);
    EXPECT_EQ(sound.psg_Get(8), c[2]);
    EXPECT_EQ(sound.psg_Get(7), 0x3E);
    mml_playch(tblMML[0]);
    EXPECT_EQ(tblMML[0].cnt, 2);
    EXPECT_EQ(sound.psg_Get(0) | sound.psg_Get(1) << 8, 62500 / 36);
    EXPECT_EQ(sound.psg_Get(7), 0x38);
}

TEST_F(MmlTest, AppendingToAPlayingChannelKeepsTheCurrentNote) {
    sound.mml_play("CDR");
    for (int i = 0; i < 10; ++i) mml_playch(tblMML[0]);
    sound.mml_play(":V9O4ER");  // channel 1 starts as well
    sound.mml_play("ER");
    EXPECT_EQ(tblMML[0].cnt, 0);
    EXPECT_EQ(tblMML[0].inf[0].lim, 246);
    Apply({{8, 3}});
    mml_playch(tblMML[0]);       // the request restarts the current note
    EXPECT_EQ(sound.psg_Get(8), 12);
    EXPECT_EQ(tblMML[0].inf[0].lim, 245);
    EXPECT_EQ(Queue(0), Notes({32}, 12, 245) + Notes({36, 41}, 12, 256));
    EXPECT_EQ(Queue(1), Notes({164}, 9, 256));
}

TEST_F(MmlTest, OctaveZeroKeepsTheLow12BitsOfItsPeriod) {
    sound.mml_play("O0CR");
    mml_playch(tblMML[0]);
    EXPECT_EQ(psg_A.ValPeriod, 7812 & 0xFFF);  // 3716
    EXPECT_EQ(sound.psg_Get(0), 0x84);
    EXPECT_EQ(sound.psg_Get(1), 0x0E);
}

TEST_F(MmlTest, AFullQueueDropsPlayedNotesThenNewOnes) {
    MML& m = tblMML[0];
    for (int i = 0; i < MML::LEN_QUEUE; ++i) m.Add(i + 1, 0, 100 + i);
    m.Add(999, 0, 999);  // 256 notes to play: dropped
    EXPECT_EQ(m.len, 256);
    EXPECT_EQ(m.inf[255].lim, 256);
    m.cnt = 10;
    m.Add(999, 0, 999);  // the ten played notes make room
    EXPECT_EQ(m.cnt, 0);
    EXPECT_EQ(m.len, 247);
    EXPECT_EQ(m.inf[0].hz, 110);
    EXPECT_EQ(m.inf[245].hz, 355);
    EXPECT_EQ(m.inf[246].hz, 999);
    int lim = 1, vol = 1, hz = 1;
    m.Get(256, &lim, &vol, &hz);
    EXPECT_EQ(lim + vol + hz, 0);
    m.Get(-1, &lim, &vol, &hz);
    EXPECT_EQ(lim + vol + hz, 0);
}

TEST_F(MmlTest, TunesKeepPlayingAfterAnyNumberOfGames) {
    const char* jingles[2] = {
        "T100v12o4c1-gcfcfgdg+c7r:v11o3g1eg+ca+c+db+d+g7r:v11o3e1ceafabgb+e7r",
        "T100v12o4c3-g#dcfc#dcc7R:V12O3#D5F#GGG7R:V12O2G7GGR",
    };
    for (int game = 0; game < 500; ++game) {
        sound.mml_play("T60V15o5E0R");
        waveOutProc(nullptr, nullptr);
        sound.mml_play(jingles[game % 2]);
        for (int k = 0; k < game % 7; ++k) waveOutProc(nullptr, nullptr);
        for (const MML& m : tblMML) {
            ASSERT_LE(0, m.cnt);
            ASSERT_LE(m.cnt, m.len);
            ASSERT_LE(m.len, MML::LEN_QUEUE);
        }
    }
    // Play every queue out, one tick a sample, then a new tune still starts.
    sound.mml_play("T999999999R");
    for (int i = 0; i < 400 && (tblMML[0].flgPlaying || tblMML[1].flgPlaying ||
                                tblMML[2].flgPlaying); ++i)
        for (int k = 0; k < 1470; ++k) mml_Play1Step(1.0 / 44100);
    for (const MML& m : tblMML) EXPECT_EQ(m.flgPlaying, 0);
    EXPECT_EQ(sound.psg_Get(8), 0);
    sound.mml_play("T60V15o5E0R");
    EXPECT_EQ(Queue(0), (std::vector<Note>{{329, 15, 64}}));
    RunClock(1);
    EXPECT_EQ(Queue(0), (std::vector<Note>{{329, 15, 63}}));
    EXPECT_EQ(sound.psg_Get(8), 15);
}

// ---------------------------------------------------------------------------
// The stream and the facade

using StreamTest = SynthTest;

TEST_F(StreamTest, ConstructionQueuesTwoSilentBuffers) {
    EXPECT_EQ(g_wave.numBack, 1);
    for (int n = 0; n < 2; ++n) {
        EXPECT_EQ(g_wave.whdrB[n].pData, g_wave.bufWaveB[n]);
        EXPECT_EQ(g_wave.whdrB[n].lenSamples, 1470);
        for (short s : g_wave.bufWaveB[n]) ASSERT_EQ(s, 0);
    }
    // The generator's records are zero: so is every sample computed.
    waveOutProc(nullptr, nullptr);
    for (short s : g_wave.bufWaveB[0]) ASSERT_EQ(s, 0);
}

TEST_F(StreamTest, CompletionsRefillBuffer0Then1Then0) {
    Apply({{7, 0x3F}, {8, 15}});  // a constant 10922
    for (int expect : {0, 1, 0, 1}) {
        for (auto& buf : g_wave.bufWaveB)
            for (short& s : buf) s = -1;
        waveOutProc(nullptr, nullptr);
        EXPECT_EQ(g_wave.numBack, expect);
        for (short s : g_wave.bufWaveB[expect]) ASSERT_EQ(s, 10922);
        for (short s : g_wave.bufWaveB[1 - expect]) ASSERT_EQ(s, -1);
    }
}

TEST_F(StreamTest, BuffersHoldTheSquareWaveOfChannelA) {
    Apply({{7, 0x38}, {8, 15}, {0, 0x1C}, {1, 0x01}});
    waveOutProc(nullptr, nullptr);
    waveOutProc(nullptr, nullptr);
    int highs = 0;
    for (const auto& buf : g_wave.bufWaveB) {
        for (short s : buf) {
            ASSERT_TRUE(s == 0 || s == 10922) << s;
            highs += s != 0;
        }
    }
    EXPECT_NEAR(highs, 1470, 60);  // half of the time high
}

TEST_F(StreamTest, ANoteStartedOnATickSoundsFromThatSample) {
    sound.mml_play("V15O4AR");
    mml::time = (60.0 / 120) / 512 - 0.5 / 44100;  // the first step ticks
    waveOutProc(nullptr, nullptr);
    EXPECT_EQ(psg_A.ValPeriod, 284);
    EXPECT_EQ(g_wave.bufWaveB[0][0], 10922);
}

TEST_F(StreamTest, TheUnusedOperationsDoNothing) {
    Apply({{0, 0x12}, {7, 0x38}, {8, 0x1A}, {13, 0x0D}});
    sound.mml_play("CDR");
    auto registers = [&] {
        std::vector<int> r;
        for (int i = 0; i < 14; ++i) r.push_back(sound.psg_Get(i));
        return r;
    };
    const std::vector<int> before = registers();
    EXPECT_EQ(sound.entry("any.wav"), 1);
    EXPECT_EQ(sound.entry(""), 1);
    sound.play(0);
    sound.stop(1);
    sound.playRialtime(2);
    sound.Beep();
    EXPECT_EQ(registers(), before);
    EXPECT_EQ(Queue(0), Notes({32, 36}, 12, 256));
}

TEST_F(StreamTest, WithoutADeviceTunesWaitAndNothingHangs) {
    sound.mml_play("T60V15o5E0R");
    sound.psg_Set(8, 7);
    EXPECT_EQ(sound.psg_Get(8), 7);
    sound.mml_wait();  // returns: no completion will ever come
    EXPECT_EQ(tblMML[0].flgPlaying, 1);
    EXPECT_EQ(tblMML[0].cnt, 0);
}

// ---------------------------------------------------------------------------
// Start-up order

// What a unit whose static objects are built before the sound unit's finds
// (the order of units is unspecified): the state the facade relies on is
// constant-initialised, so it is in place before any constructor runs.
struct EarlyLook {
    int numBack = g_wave.numBack;
    bool device = g_wave.hWaveB != nullptr;
    int ch[3] = {tblMML[0].ch, tblMML[1].ch, tblMML[2].ch};
    int tempo = mml_tempo;
    int beat = mml_tblLim[5];
    double top = g_tblDA[15];
    bool useTbl = flgUseTbl;
};
const EarlyLook g_early;

TEST(SoundStartTest, StateIsReadyBeforeAnyConstructorRuns) {
    EXPECT_EQ(g_early.numBack, 0);
    EXPECT_FALSE(g_early.device);
    EXPECT_EQ(g_early.ch[0], 0);
    EXPECT_EQ(g_early.ch[1], 1);
    EXPECT_EQ(g_early.ch[2], 2);
    EXPECT_EQ(g_early.tempo, 120);
    EXPECT_EQ(g_early.beat, 512);
    EXPECT_EQ(g_early.top, 1.0);
    EXPECT_TRUE(g_early.useTbl);
}

// ---------------------------------------------------------------------------
// A running device

// With the dummy driver the completions run on SDL's audio thread at the
// pace of real time.
TEST(SoundDeviceTest, HundredsOfTunesWhileTheClockRuns) {
    AudioDriver driver("dummy");
    Sound sound;
    if (!g_wave.hWaveB) GTEST_SKIP() << "no dummy audio driver";
    const char* jingle = "T100v12o4c3-g#dcfc#dcc7R:V12O3#D5F#GGG7R:V12O2G7GGR";
    for (int game = 0; game < 300; ++game) {
        sound.mml_play("T60V15o5E0R");
        sound.psg_Set(7, 0x38);
        sound.mml_play(jingle);
        sound.psg_Set(8 + game % 3, game & 15);
        if (game % 50 == 0) std::this_thread::sleep_for(40ms);
        pf_audio_Lock(g_wave.hWaveB);
        for (const MML& m : tblMML) {
            EXPECT_LE(0, m.cnt);
            EXPECT_LE(m.cnt, m.len);
            EXPECT_LE(m.len, MML::LEN_QUEUE);
        }
        pf_audio_Unlock(g_wave.hWaveB);
    }
    // The clock runs on its own: the current note of channel 0 counts down.
    pf_audio_Lock(g_wave.hWaveB);
    const int cnt = tblMML[0].cnt;
    const int lim = tblMML[0].inf[cnt].lim;
    pf_audio_Unlock(g_wave.hWaveB);
    std::this_thread::sleep_for(150ms);
    pf_audio_Lock(g_wave.hWaveB);
    EXPECT_TRUE(tblMML[0].cnt != cnt || tblMML[0].inf[cnt].lim < lim) << "the notes advance";
    EXPECT_EQ(tblMML[0].flgRequest, 0);
    pf_audio_Unlock(g_wave.hWaveB);
}

TEST(SoundDeviceTest, WaitReturnsWhenEveryChannelHasPlayedOut) {
    AudioDriver driver("dummy");
    Sound sound;
    if (!g_wave.hWaveB) GTEST_SKIP() << "no dummy audio driver";
    // 256 ticks of 5.2 samples: about 30 ms a channel.
    sound.mml_play("T1000V15O4CR:V14O4ER:V13O4GR");
    sound.mml_wait();
    for (const MML& m : tblMML) EXPECT_EQ(m.flgPlaying, 0);
    EXPECT_EQ(sound.psg_Get(8) + sound.psg_Get(9) + sound.psg_Get(10), 0);
}

// The whole road: a register write through the facade comes out of SDL's
// device, captured by the disk driver.
TEST(SoundDeviceTest, ATone440HzComesOutOfTheDevice) {
    capture::TempFile out("sound-tone");
    int rc = capture::RunWithDiskAudio(out.path, [] {
        Sound sound;
        if (!g_wave.hWaveB) return 10;
        std::this_thread::sleep_for(100ms);  // silence first
        sound.psg_Set(7, 0x38);
        sound.psg_Set(0, 0x1C);
        sound.psg_Set(1, 0x01);
        sound.psg_Set(8, 15);
        std::this_thread::sleep_for(500ms);
        return 0;
    });
    ASSERT_EQ(rc, 0);
    std::vector<short> s = capture::ReadSamples(out.path);
    size_t start = 0;
    while (start < s.size() && s[start] == 0) ++start;
    EXPECT_GE(start, 2 * 1470u) << "the two silent buffers play first";
    // The first cycle continues the counter's phase; count from the next rise.
    int rises = 0;
    size_t first = 0, last = 0;
    for (size_t i = start; i < s.size(); ++i) {
        ASSERT_TRUE(s[i] == 0 || s[i] == 10922) << "sample " << i << ": " << s[i];
        if (i > start && s[i] == 10922 && s[i - 1] == 0) {
            if (!rises) first = i;
            last = i;
            ++rises;
        }
    }
    ASSERT_GT(rises, 50) << "half a second of tone, about 220 cycles";
    EXPECT_NEAR(double(last - first) / (rises - 1), 284 * psg_rate, 0.05);
}

}  // namespace
