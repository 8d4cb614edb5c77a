#include "sound.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>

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

namespace {

int psg_Get2(int num) {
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

// Frequency of a period: num / den, infinite for a period of 0.
double psg_Hz(double num, double den) { return den != 0 ? num / den : HUGE_VAL; }

}  // namespace

void Sound::psg_Set(int num, int val) {
    pf_audio_Lock(g_wave.hWaveB);
    psg_Set2(num, val);
    pf_audio_Unlock(g_wave.hWaveB);
}

int Sound::psg_Get(int num) {
    pf_audio_Lock(g_wave.hWaveB);
    int v = psg_Get2(num);
    pf_audio_Unlock(g_wave.hWaveB);
    return v;
}

void Sound::info() {
    // Read under the lock, print outside it: the audio thread never waits
    // on the output stream.
    pf_audio_Lock(g_wave.hWaveB);
    const double hz[5] = {
        psg_Hz(2000000.0, 16.0 * psg_A.ValPeriod),
        psg_Hz(2000000.0, 16.0 * psg_B.ValPeriod),
        psg_Hz(2000000.0, 16.0 * psg_C.ValPeriod),
        psg_Hz(2000000.0, 16.0 * psg_N.ValPeriod),
        psg_Hz(2000000.0, 256.0 * psg_E.ValPeriod),
    };
    pf_audio_Unlock(g_wave.hWaveB);
    std::printf("A  %fhz\n", hz[0]);
    std::printf("B  %fhz\n", hz[1]);
    std::printf("C  %fhz\n", hz[2]);
    std::printf("N  %fhz\n", hz[3]);
    std::printf("E  %fhz\n", hz[4]);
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

// The largest periods the registers hold, in period units: 12 bits of tone,
// the byte the game writes to R6, 16 bits of envelope (times 16 for its
// ramp).
constexpr double kTopTone = 0xFFF;
constexpr double kTopNoise = 0xFF;
constexpr double kTopEnvelope = 0xFFFF * 16.0;

// A counter never past the larger of the longest period its register holds
// and its own period.  Only a period shorter than one sample drives a
// counter there; without the bound it would run away while such a period
// stands (channel A's period is 0 from the start) and need seconds to come
// back once a real period is written.  Every longer period keeps its
// counter within itself, so this changes nothing it plays.
inline double psg_bound(double count, double period, double top) {
    const double bound = period > top ? period : top;
    return count > bound ? bound : count;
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
    // One subtraction per comparison, as the generator always has: a period
    // shorter than a sample leaves its counter growing, up to the bound
    // below.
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
    ca = psg_bound(ca, aa, kTopTone * rate);
    cb = psg_bound(cb, ab, kTopTone * rate);
    cc = psg_bound(cc, ac, kTopTone * rate);
    cn = psg_bound(cn, an, kTopNoise * rate);
    ce = psg_bound(ce, ae, kTopEnvelope * rate);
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

// ---------------------------------------------------------------------------
// MML player: note queues and the clock

MML tblMML[3] = {{0, 0, 0, 0, 0, {}}, {1, 0, 0, 0, 0, {}}, {2, 0, 0, 0, 0, {}}};

const int mml_tblLim[10] = {64, 128, 192, 256, 384, 512, 768, 1024, 1536, 2048};

int mml_tempo = 120;

int g_tblFeq[8][12];

namespace mml {
double time;
}

void MML::Add(int lim, int vol, int hz) {
    if (len >= LEN_QUEUE) {
        if (cnt <= 0) return;  // 256 notes still to play
        // The played notes are never read again: move the rest to the front.
        std::memmove(inf, inf + cnt, size_t(len - cnt) * sizeof inf[0]);
        len -= cnt;
        cnt = 0;
    }
    inf[len].hz = hz;
    inf[len].vol = vol;
    inf[len].lim = lim;
    ++len;
}

void MML::Get(int i, int* lim, int* vol, int* hz) {
    const bool in = i >= 0 && i < LEN_QUEUE;
    *lim = in ? inf[i].lim : 0;
    *vol = in ? inf[i].vol : 0;
    *hz = in ? inf[i].hz : 0;
}

void mml_se(MML& mml) {
    const MML_INF& note = mml.inf[mml.cnt];
    if (note.hz == 0) return;  // a rest leaves the channel sounding
    const int period = 62500 / note.hz;
    psg_Set2(7, 0x38);
    psg_Set2(2 * mml.ch, period & 0xFF);
    psg_Set2(2 * mml.ch + 1, (period >> 8) & 0x0F);
    psg_Set2(8 + mml.ch, note.vol);
}

void mml_playch(MML& mml) {
    if (mml.cnt >= mml.len) return;
    if (mml.flgRequest) {
        mml.flgRequest = 0;
        mml_se(mml);
    }
    if (--mml.inf[mml.cnt].lim > 0) return;
    if (++mml.cnt < mml.len) {
        mml_se(mml);
    } else {
        psg_Set2(8 + mml.ch, 0);
        mml.flgPlaying = 0;
    }
}

void mml_Play1Step(double sec) {
    mml::time += sec;
    if (mml_tempo <= 0) return;  // the tick is endless: nothing advances
    const double tick = (60.0 / mml_tempo) / mml_tblLim[5];
    if (mml::time >= tick) {
        mml::time -= tick;
        for (MML& m : tblMML) mml_playch(m);
    }
}

// ---------------------------------------------------------------------------
// MML player: the parser

namespace {

// Parser state of one text.
struct MmlParser {
    static constexpr int LEN_BUF = 100;  // a token or number of 100 characters or more is ignored

    int ch = 0;          // channel the notes go to
    int vol = 12;        // volume value of the next notes
    int lenDigit = 3;    // length digit of notes written without one
    int octave = 2;      // octave of plain notes
    char tok[LEN_BUF];   // the token's characters
    int lenTok = 0;
    char num[LEN_BUF];   // the token's digits
    int lenNum = 0;
    bool flgPending = false;  // a letter or digit has been stored since the last token

    void Clear() {
        lenTok = lenNum = 0;
        flgPending = false;
    }
    // Resets what a channel starts with.
    void NextChannel() {
        ++ch;
        vol = 12;
        lenDigit = 3;
        octave = 2;
        Clear();
    }
    // A full buffer keeps its length, which marks the run as overlong.
    static void Push(char* buf, int& len, char c) {
        if (len < LEN_BUF) buf[len++] = c;
    }
    // Decimal value of the digits, held below a billion.
    int Number() const {
        int n = 0;
        for (int i = 0; i < lenNum; ++i) n = n < 100000000 ? n * 10 + (num[i] - '0') : 1000000000;
        return n;
    }
    // Semitone of a note letter, -1 for any other character.
    static int Semitone(char c) {
        switch (c) {
        case 'C': return 0;
        case 'D': return 2;
        case 'E': return 4;
        case 'F': return 5;
        case 'G': return 7;
        case 'A': return 9;
        case 'B': return 11;
        default: return -1;
        }
    }
    void Process() {
        if (lenTok >= LEN_BUF || lenNum >= LEN_BUF) return;
        const int n = Number();
        if (lenTok == 1 && tok[0] == 'T') { mml_tempo = n; return; }
        if (lenTok == 1 && tok[0] == 'V') { vol = n; return; }
        if (lenTok == 1 && tok[0] == 'O') { octave = n; return; }

        // A rest, or a note: a letter, '#' and a letter (its sharp), or
        // '-' / '+' and a letter (the natural one octave down / up).
        bool rest = lenTok == 1 && tok[0] == 'R';
        int semitone = -1, shift = 0;
        if (lenTok == 1) {
            semitone = Semitone(tok[0]);
        } else if (lenTok == 2) {
            int s = Semitone(tok[1]);
            if (tok[0] == '#' && s >= 0 && s != 4 && s != 11) semitone = s + 1;
            if (tok[0] == '-' || tok[0] == '+') {
                semitone = s;
                shift = tok[0] == '-' ? -1 : 1;
            }
        }
        if (!rest && semitone < 0) return;
        const int digit = lenNum ? n : lenDigit;
        if (digit > 9) return;
        int hz = 0;
        if (!rest) {
            const int row = octave + shift;
            if (row < 0 || row > 7) return;
            hz = g_tblFeq[row][semitone];
        }
        lenDigit = digit;
        MML& m = tblMML[ch];
        m.flgPlaying = 1;
        m.flgRequest = 1;
        m.Add(mml_tblLim[digit], vol, hz);
    }
};

}  // namespace

void Sound::mml_play(const char* str) {
    if (!str) return;
    MmlParser p;
    pf_audio_Lock(g_wave.hWaveB);
    // Every character, the closing NUL included, which never ends a token:
    // the last token of the text (and of each channel) is dropped.
    for (const char* s = str;; ++s) {
        char c = *s;
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        if (c == ':') {
            p.NextChannel();
            if (p.ch >= 3) break;  // a fourth channel is ignored
            continue;
        }
        const bool letter = c >= 'A' && c <= 'Z';
        const bool digit = c >= '0' && c <= '9';
        const bool punct = c > ' ' && c < 0x7F && !letter && !digit;
        if (p.flgPending && (letter || punct)) {
            p.Process();
            p.Clear();
        }
        if (digit) {
            MmlParser::Push(p.num, p.lenNum, c);
            p.flgPending = true;
        } else {
            MmlParser::Push(p.tok, p.lenTok, c);
            if (letter) p.flgPending = true;
        }
        if (c == '\0') break;
    }
    pf_audio_Unlock(g_wave.hWaveB);
}

void Sound::mml_wait() {
    if (!g_wave.hWaveB) return;
    for (MML& m : tblMML) {
        for (;;) {
            pf_audio_Lock(g_wave.hWaveB);
            const int playing = m.flgPlaying;
            pf_audio_Unlock(g_wave.hWaveB);
            if (!playing) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
}

// ---------------------------------------------------------------------------
// Wave-out stream and the facade

Wave g_wave;

void waveOutProc(pf_WaveOut*, pf_WaveHdr*) {
    // Completions come in queue order, so the buffer just played is the
    // other one.
    g_wave.numBack = 1 - g_wave.numBack;
    short* buf = g_wave.bufWaveB[g_wave.numBack];
    for (int i = 0; i < Wave::LEN_BUFFER; ++i) {
        mml_Play1Step(1.0 / PF_AUDIO_RATE);  // a note started now sounds from this sample
        buf[i] = short(psg_generate1Step(psg_rate) * 32767);
    }
    pf_audio_Write(g_wave.hWaveB, &g_wave.whdrB[g_wave.numBack]);
}

Sound::Sound() {
    for (MML& m : tblMML) m.flgRequest = m.flgPlaying = m.len = m.cnt = 0;

    // 6.875 Hz times 2^(1/12) three times is C of octave 0.
    const double semitone = 1.0594630943592953;
    double f = 6.875 * semitone * semitone * semitone;
    for (auto& row : g_tblFeq) {
        for (int& v : row) {
            v = int(f);
            f *= semitone;
        }
    }

    g_wave.hWaveB = pf_audio_Open(waveOutProc);
    // The first completion must find both buffers queued and numBack at 1.
    pf_audio_Lock(g_wave.hWaveB);
    psg_A = psg_B = psg_C = psg_Tone{};
    psg_N = psg_Noise{};
    psg_E = psg_Envelope{};
    for (int n = 0; n < 2; ++n) {
        std::memset(g_wave.bufWaveB[n], 0, sizeof g_wave.bufWaveB[n]);
        g_wave.whdrB[n] = pf_WaveHdr{};
        g_wave.whdrB[n].pData = g_wave.bufWaveB[n];
        g_wave.whdrB[n].lenSamples = Wave::LEN_BUFFER;
        pf_audio_Write(g_wave.hWaveB, &g_wave.whdrB[n]);
    }
    g_wave.numBack = 1;
    pf_audio_Unlock(g_wave.hWaveB);
}

void Sound::Close() {
    if (!g_wave.hWaveB) return;
    // Nothing queued means no completion follows; closing then waits for a
    // completion that is still running.
    pf_audio_Reset(g_wave.hWaveB);
    pf_audio_Close(g_wave.hWaveB);
    g_wave.hWaveB = nullptr;
}

int Sound::entry(const char*) { return 1; }
void Sound::play(int) {}
void Sound::stop(int) {}
void Sound::playRialtime(int) {}
void Sound::Beep() {}
