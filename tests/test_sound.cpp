// The sound synthesizer: generator registers and samples.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "sound.h"
#include "x1.h"

namespace {

// One output sample as the stream writes it.
int ToSample(double mix) { return int(short(mix * 32767)); }

struct Write { int num, val; };

struct GeneratorTest : ::testing::Test {
    Sound sound;
    void SetUp() override {
        psg_A = psg_B = psg_C = psg_Tone{};
        psg_N = psg_Noise{};
        psg_E = psg_Envelope{};
        psg::ca = psg::cb = psg::cc = psg::cn = psg::ce = 0;
        psg_srand(1);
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

}  // namespace
