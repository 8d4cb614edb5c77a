// Wave-out: the platform's audio output, over SDL2 audio.
//
// A device plays 44,100 Hz mono signed 16-bit samples from buffers that the
// caller queues whole; they play in queue order, and when one has played,
// the device's completion function runs for it on the audio thread (where it
// may refill the buffer and queue it again).  With nothing queued the device
// plays silence.  Where there is no device (or no audio driver) opening gives
// null, and every call with a null device does nothing.
//
// One lock per device guards the queue and whatever the completion works
// on: the completion always runs with it held, and other threads take it
// with pf_audio_Lock.  The lock is recursive.
#pragma once

struct pf_WaveOut;  // an open device

// One buffer of samples.  The caller owns the header and the samples and
// keeps both alive and unchanged while the buffer is queued.
struct pf_WaveHdr {
    short* pData = nullptr;         // the samples
    int lenSamples = 0;             // how many
    int posPlayed = 0;              // device: samples already played
    bool flgQueued = false;         // device: in the queue now
    pf_WaveHdr* pNext = nullptr;    // device: the buffer queued after this one
};

// Runs on the audio thread, with the device lock held, once for each buffer
// that has played to its end.
typedef void (*pf_WaveDoneProc)(pf_WaveOut* dev, pf_WaveHdr* hdr);

constexpr int PF_AUDIO_RATE = 44100;  // samples per second

// Opens the default output device and starts it (playing silence).  Null
// when there is no device.
pf_WaveOut* pf_audio_Open(pf_WaveDoneProc done);

// Queues a whole buffer behind those already queued; from any thread, and
// from the completion.  A buffer that is already queued, or holds no
// samples, is not queued.
void pf_audio_Write(pf_WaveOut* dev, pf_WaveHdr* hdr);

// Drops every queued buffer without running the completion for it; the
// device goes on playing silence.
void pf_audio_Reset(pf_WaveOut* dev);

// Stops the device and closes it.  Returns once no completion is running or
// can run again, so the buffers may then be freed.
void pf_audio_Close(pf_WaveOut* dev);

// The device lock.
void pf_audio_Lock(pf_WaveOut* dev);
void pf_audio_Unlock(pf_WaveOut* dev);
