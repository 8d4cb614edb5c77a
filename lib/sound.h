// The sound synthesizer: an emulated three-channel programmable sound
// generator (tone, noise, envelope; the AY-3-8910's register layout on a
// 2 MHz clock), computed one output sample at a time.
//
// One generator per process: all state is file-level and zero at start
// (constant-initialised, so it is ready whatever order the units start in).
// The game thread writes registers through `Sound::psg_Set`; the audio thread
// computes samples with `psg_generate1Step`.  The state is plain data and is
// meant to be guarded as a whole by the caller (one lock around a register
// write, one around a buffer of samples), never per sample.
#pragma once

#include <cstdint>

// ---------------------------------------------------------------------------
// Generator state

// One tone channel (A, B or C).
struct psg_Tone {
    int ValPeriod = 0;  // 12-bit tone period in period units (1/125000 s)
    int Vol4bit = 0;    // fixed volume 0-15
    int FlgEnv = 0;     // 1: the level follows the envelope, Vol4bit unused
    int FlgTone = 0;    // 1: tone enabled (its mixer bit is 0)
    int FlgNoise = 0;   // 1: noise mixed in (its mixer bit is 0)
    int Limit = 0;      // countdown of psg_TONE_GEN; not used by the sample path
    int FlgHigh = 0;    // output bit of psg_TONE_GEN; not used by the sample path
};

// The noise source.
struct psg_Noise {
    int Limit = 0;         // countdown of psg_NOISE_GEN; not used by the sample path
    int FlgHigh = 0;       // output bit of psg_NOISE_GEN; read only by psg_convertDA
    int valGenerated = 0;  // current noise bit, 0 or 1, renewed by the sample path
    int ValPeriod = 0;     // noise period in period units: R6 as written, whole
};

// The envelope.  The sample path takes the shape from psg_wave alone; the
// four shape flags are stored and read back only.
struct psg_Envelope {
    int Limit = 0;         // countdown of psg_ENVELOPE_GEN; set to ValPeriod by R13
    int Vol4bit = 0;       // level 0-15 of psg_ENVELOPE_GEN; not used by the sample path
    int ValPeriod = 0;     // 16-bit envelope period (R11 low, R12 high)
    int psg_wave = 0;      // R13 as written, whole: the shape
    int FlgHigh = 0;       // never set
    int FlgHold = 0;       // bit 0 of R13
    int FlgAlternate = 0;  // bit 1 of R13
    int FlgAttack = 0;     // bit 2 of R13
    int FlgContinue = 0;   // bit 3 of R13
};

extern psg_Tone psg_A;      // channel A (registers 0, 1, 8)
extern psg_Tone psg_B;      // channel B (registers 2, 3, 9)
extern psg_Tone psg_C;      // channel C (registers 4, 5, 10)
extern psg_Noise psg_N;     // noise (register 6)
extern psg_Envelope psg_E;  // envelope (registers 11, 12, 13)

// Output level of each 4-bit level index; not linear (entry 4 is
// 0.0800036, steps of 0.02 up to index 6, then 0.2 and steps of 0.1).
extern const double g_tblDA[16];

// Read only by psg_convertDA: quantise its level to 4 bits.
extern bool flgUseTbl;

// Phase counters of the sample path, in output samples: tone A, B, C, noise
// and envelope.  0 at program start and never reset, so a square wave keeps
// its phase across notes and the envelope ramp its position across writes.
// Touched only by psg_generate1Step.
namespace psg {
extern double ca, cb, cc, cn, ce;
}

// Output samples per period unit: 44100 / 125000.
constexpr double psg_rate = 0.3528;

// ---------------------------------------------------------------------------
// Registers and samples

// Writes register num (0-13) with val; other numbers are ignored (14 and 15
// are the chip's I/O ports, not part of the generator).
void psg_Set2(int num, int val);

// Advances the generator by one output sample and returns its level, 0 to 1:
// the mean of the three channel levels.  rate is samples per period unit.
double psg_generate1Step(double rate);

// The noise's own pseudo-random sequence (xorshift), apart from the game's,
// so the game's random reads on the main thread are never disturbed.
// Returns 31 bits; used under the same guard as the rest of the state.
int psg_rand();
void psg_srand(uint32_t seed);  // a seed of 0 is taken as 1

// Counter-style generators: integer countdowns instead of the phase
// counters.  Nothing calls them.
void psg_TONE_GEN(psg_Tone& tone);
void psg_NOISE_GEN(psg_Noise& noize);
void psg_ENVELOPE_GEN(psg_Envelope& env);
// vol becomes the tone's level (ep with the envelope, else Vol4bit / 16),
// cut to 4 bits when flgUseTbl is set, plus the channel's output bit.
void psg_convertDA(double& vol, psg_Tone& tone, double ep);

// ---------------------------------------------------------------------------
// The sound facade

// The program's one handle on the synthesizer.  It has no data members: all
// it works on is the file-level state above.
class Sound {
public:
    // Register write from the game.
    void psg_Set(int num, int val);
    // The register value rebuilt from the decoded state; 0 outside 0-13.
    int psg_Get(int num);
    // Prints the five current frequencies, "A  %fhz" ... "E  %fhz"; a
    // period of 0 prints "inf".
    void info();
};
