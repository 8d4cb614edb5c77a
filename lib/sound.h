// The sound synthesizer: an emulated three-channel programmable sound
// generator (tone, noise, envelope; the AY-3-8910's register layout on a
// 2 MHz clock), an MML player with a note queue per channel, and the stream
// of samples to the wave-out device through two buffers that take turns.
//
// One synthesizer per process: all state is file-level and constant-
// initialised, so it is ready whatever order the units start in.  Two
// threads share it: the game thread writes registers (`Sound::psg_Set`) and
// queues tunes (`Sound::mml_play`); the audio thread runs the MML clock and
// the generator sample by sample in the completion of each played buffer.
// The device lock guards all of it: the game thread's calls take it once
// per call, the completion runs with it held, and nothing takes it per
// sample.
#pragma once

#include <cstdint>

#include "platform/pf_audio.h"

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
// None passes the larger of its own period and the longest period its
// register holds.  Touched only by psg_generate1Step.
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
// MML player

// One queued note.
struct MML_INF {
    int hz = 0;   // value from g_tblFeq; 0 for a rest
    int vol = 0;  // the channel's volume register value, written whole at the start
    int lim = 0;  // length in ticks, counted down in place while it plays
};

// One channel's note queue.  The notes from cnt to len are still to play.
// The parser (game thread) and the ticks (audio thread) touch it under the
// device lock.
struct MML {
    static constexpr int LEN_QUEUE = 256;  // notes a queue holds

    int ch = 0;          // generator channel 0, 1, 2 (A, B, C)
    int flgRequest = 0;  // 1: notes appended since the last tick; it (re)starts the current note
    int flgPlaying = 0;  // 1 from the first append until the queue has run out
    int cnt = 0;         // index of the current note
    int len = 0;         // notes in the queue
    MML_INF inf[LEN_QUEUE];  // the queue

    // Appends a note.  A full queue first drops the notes already played;
    // when all 256 are still to play, the new note is dropped.
    void Add(int lim, int vol, int hz);
    // Reads note i; a note outside the queue reads as zeros.
    void Get(int i, int* lim, int* vol, int* hz);
};

extern MML tblMML[3];            // the three channels
extern const int mml_tblLim[10]; // ticks of the length digits 0-9; digit 5 (512) is a beat
extern int mml_tempo;            // beats per minute of all channels; 120 at start
extern int g_tblFeq[8][12];      // note values, octave by semitone from C; built by Sound()

// The clock's remainder in seconds: 0 at program start, never reset.
namespace mml {
extern double time;
}

// Advances the clock by sec (one sample) and, when a tick is due, gives the
// channels 0, 1, 2 one tick each.  At most one tick per call; a tempo of 0
// or below never ticks.
void mml_Play1Step(double sec);
// One tick of one channel.
void mml_playch(MML& mml);
// Starts the channel's current note (a rest writes no register).
void mml_se(MML& mml);

// ---------------------------------------------------------------------------
// Wave-out stream

// The two sample buffers and the device.
struct Wave {
    static constexpr int LEN_BUFFER = 1470;  // samples per buffer: 1/30 s

    int numBack;                      // buffer queued last (0 or 1); 1 after Sound()
    short bufWaveB[2][LEN_BUFFER];    // the sample buffers
    pf_WaveHdr whdrB[2];              // the device's header of each buffer
    pf_WaveOut* hWaveB;               // the open device; null when none is open

    constexpr Wave() : numBack(0), bufWaveB{}, whdrB{}, hWaveB(nullptr) {}
};

extern Wave g_wave;

// Completion of a played buffer, on the audio thread with the device lock
// held.  Buffers complete in queue order, so the one just played is the
// other one than numBack: it is refilled (buffer 0 first, then 1, 0, ...)
// sample by sample, MML clock then generator, and queued again.
void waveOutProc(pf_WaveOut* dev, pf_WaveHdr* hdr);

// ---------------------------------------------------------------------------
// The sound facade

// The program's one handle on the synthesizer.  It has no data members: all
// it works on is the file-level state above.  One facade at a time.
class Sound {
public:
    // Resets the queues, builds the note table, opens the device and starts
    // the stream with two silent buffers.  Without a device the game runs
    // silent: registers are stored and tunes queued, nothing advances.
    Sound();
    // Stops the stream and closes the device.
    ~Sound() { Close(); }
    // The same, for a process that ends before the facade's owner is built;
    // a second call does nothing.
    void Close();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    int entry(const char* fname);  // returns 1, does nothing
    void play(int num);            // does nothing
    void stop(int num);            // does nothing
    void playRialtime(int num);    // does nothing
    // Register write from the game.
    void psg_Set(int num, int val);
    // The register value rebuilt from the decoded state; 0 outside 0-13.
    int psg_Get(int num);
    void Beep();                   // does nothing
    // Parses an MML text and appends its notes; playback is asynchronous.
    void mml_play(const char* str);
    // Waits until channels 0, 1 and 2 have stopped playing; returns at once
    // without a device, where nothing ever stops.
    void mml_wait();
    // Prints the five current frequencies, "A  %fhz" ... "E  %fhz"; a
    // period of 0 prints "inf".
    void info();
};
