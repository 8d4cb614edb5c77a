#include "sound.h"

#include <cmath>
#include <cstdio>

// ---------------------------------------------------------------------------
// Generator state

psg_Tone psg_A;
psg_Tone psg_B;
psg_Tone psg_C;
psg_Noise psg_N;
psg_Envelope psg_E;

const double g_tblDA[16] = {
    0, 0.02, 0.04, 0.06, 0.0800036, 0.1, 0.12, 0.2,
    0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0,
};

bool flgUseTbl = true;

namespace psg {
double ca, cb, cc, cn, ce;
}

namespace {
uint32_t g_psgRandState = 0x2545F491u;  // xorshift state of the noise, never 0
}  // namespace

int psg_rand() {
    uint32_t x = g_psgRandState;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    g_psgRandState = x;
    return int(x >> 1);
}

void psg_srand(uint32_t seed) { g_psgRandState = seed ? seed : 1; }

// ---------------------------------------------------------------------------
// Registers

void psg_Set2(int num, int val) {
    const unsigned v = unsigned(val);  // shifts of negative values stay defined
    psg_Tone* tone[3] = {&psg_A, &psg_B, &psg_C};
    switch (num) {
    case 0: case 2: case 4: {
        psg_Tone& t = *tone[num / 2];
        t.ValPeriod = int(v & 0xFF) | (t.ValPeriod & 0xF00);
        break;
    }
    case 1: case 3: case 5: {
        psg_Tone& t = *tone[num / 2];
        t.ValPeriod = int((v & 0x0F) << 8) | (t.ValPeriod & 0xFF);
        break;
    }
    case 6:
        psg_N.ValPeriod = val;  // whole, not cut to 5 bits
        break;
    case 7:
        for (int i = 0; i < 3; ++i) {
            tone[i]->FlgTone = (v >> i) & 1 ? 0 : 1;
            tone[i]->FlgNoise = (v >> (i + 3)) & 1 ? 0 : 1;
        }
        break;
    case 8: case 9: case 10: {
        psg_Tone& t = *tone[num - 8];
        t.Vol4bit = int(v & 0x0F);
        t.FlgEnv = (v >> 4) & 1;
        break;
    }
    case 11:
        psg_E.ValPeriod = int(v & 0xFF) | (psg_E.ValPeriod & 0xFF00);
        break;
    case 12:
        psg_E.ValPeriod = int((v << 8) & 0xFFFF) | (psg_E.ValPeriod & 0xFF);
        break;
    case 13:
        psg_E.psg_wave = val;
        psg_E.FlgHold = v & 1;
        psg_E.FlgAlternate = (v >> 1) & 1;
        psg_E.FlgAttack = (v >> 2) & 1;
        psg_E.FlgContinue = (v >> 3) & 1;
        psg_E.Limit = psg_E.ValPeriod;
        break;
    default:
        break;
    }
}

void Sound::psg_Set(int num, int val) { psg_Set2(num, val); }

int Sound::psg_Get(int num) {
    const psg_Tone* tone[3] = {&psg_A, &psg_B, &psg_C};
    switch (num) {
    case 0: case 2: case 4:
        return tone[num / 2]->ValPeriod & 0xFF;
    case 1: case 3: case 5:
        return (tone[num / 2]->ValPeriod >> 8) & 0x0F;
    case 6:
        return psg_N.ValPeriod & 0x1F;
    case 7: {
        int r = 0;
        for (int i = 0; i < 3; ++i) {
            r |= (tone[i]->FlgTone ? 0 : 1) << i;
            r |= (tone[i]->FlgNoise ? 0 : 1) << (i + 3);
        }
        return r;
    }
    case 8: case 9: case 10: {
        const psg_Tone& t = *tone[num - 8];
        return (t.FlgEnv << 4) | (t.Vol4bit & 0x0F);
    }
    case 11:
        return psg_E.ValPeriod & 0xFF;
    case 12:
        return (psg_E.ValPeriod >> 8) & 0xFF;
    case 13:
        return psg_E.FlgHold | (psg_E.FlgAlternate << 1) | (psg_E.FlgAttack << 2) |
               (psg_E.FlgContinue << 3);
    default:
        return 0;
    }
}

namespace {

// Frequency of a period: num / den, infinite for a period of 0.
double psg_Hz(double num, double den) { return den != 0 ? num / den : HUGE_VAL; }

}  // namespace

void Sound::info() {
    std::printf("A  %fhz\n", psg_Hz(2000000.0, 16.0 * psg_A.ValPeriod));
    std::printf("B  %fhz\n", psg_Hz(2000000.0, 16.0 * psg_B.ValPeriod));
    std::printf("C  %fhz\n", psg_Hz(2000000.0, 16.0 * psg_C.ValPeriod));
    std::printf("N  %fhz\n", psg_Hz(2000000.0, 16.0 * psg_N.ValPeriod));
    std::printf("E  %fhz\n", psg_Hz(2000000.0, 256.0 * psg_E.ValPeriod));
}

// ---------------------------------------------------------------------------
// Samples

namespace {

// trunc(x) AND 15, the low four bits of the two's-complement integer; a value
// that is not a number or lies outside the int range gives 0.
inline int psg_index4(double x) {
    if (!(x > -2147483648.0 && x < 2147483648.0)) return 0;
    return int(x) & 15;
}

// Level of one channel: its square-wave bit, the noise, then the volume or
// the envelope.
inline double psg_level(const psg_Tone& t, double period, double count, double ve) {
    int bit = t.FlgTone ? (period / 2 > count ? 1 : 0) : 1;
    if (t.FlgNoise && psg_N.valGenerated) bit = 1 - bit;
    int index = t.FlgEnv ? psg_index4(bit * ve * 15) : (bit ? t.Vol4bit : 0);
    return g_tblDA[index];
}

}  // namespace

double psg_generate1Step(double rate) {
    using namespace psg;
    const double aa = psg_A.ValPeriod * rate;
    const double ab = psg_B.ValPeriod * rate;
    const double ac = psg_C.ValPeriod * rate;
    const double an = psg_N.ValPeriod * rate;
    const double ae = psg_E.ValPeriod * rate * 16;

    if (ce > ae) ce -= ae;
    // A period of 0 leaves the ramp undefined: envelope channels take index 0.
    const double ve = ae > 0 ? 1 - ce / ae : NAN;

    double mix = (psg_level(psg_A, aa, ca, ve) + psg_level(psg_B, ab, cb, ve) +
                  psg_level(psg_C, ac, cc, ve)) / 3;
    if (mix > 1) mix = 1;

    ca += 1;
    cb += 1;
    cc += 1;
    cn += 1;
    ce += 1;
    // One subtraction per comparison: a period shorter than a sample lets
    // its counter run away, as the generator always has.
    if (ca > aa) ca -= aa;
    if (cb > ab) cb -= ab;
    if (cc > ac) cc -= ac;
    if (cn > an) {
        cn -= an;
        psg_N.valGenerated = psg_rand() & 1;
    }
    if (ce > ae) {
        if (psg_E.psg_wave == 8) ce -= ae;  // the falling ramp repeats
        else ce = ae;                       // every other shape holds level 0
    }
    return mix;
}

// ---------------------------------------------------------------------------
// Counter-style generators

void psg_TONE_GEN(psg_Tone& tone) {
    if (tone.Limit <= tone.ValPeriod / 2) tone.FlgHigh = !tone.FlgHigh;
    if (tone.Limit <= 0) tone.Limit = tone.ValPeriod;
    tone.Limit--;
}

void psg_NOISE_GEN(psg_Noise& noize) {
    if (noize.Limit <= noize.ValPeriod / 2) noize.FlgHigh = psg_rand() & 1;
    if (noize.Limit <= 0) noize.Limit = noize.ValPeriod;
    noize.Limit--;
}

void psg_ENVELOPE_GEN(psg_Envelope& env) {
    env.Limit--;
    if (env.Limit <= 0) env.Limit = env.psg_wave == 8 ? env.ValPeriod : 0;
    if (env.Limit > env.ValPeriod) env.Limit = env.ValPeriod;
    // A period of 0 gives level 0 rather than a division by zero.
    env.Vol4bit = env.ValPeriod != 0 ? int(double(env.Limit) / env.ValPeriod * 15) : 0;
}

void psg_convertDA(double& vol, psg_Tone& tone, double ep) {
    vol = tone.FlgEnv ? ep : tone.Vol4bit / 16.0;
    int bit = (tone.FlgTone && tone.FlgHigh) || (tone.FlgNoise && psg_N.FlgHigh) ? 1 : 0;
    if (flgUseTbl) vol = psg_index4(vol * 16) / 16.0;
    vol = vol + bit;
}
