#include "pf_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

struct pf_WaveOut {
    SDL_AudioDeviceID id = 0;        // the SDL device
    pf_WaveDoneProc done = nullptr;  // completion of a played buffer
    pf_WaveHdr* pHead = nullptr;     // buffer playing now; null: silence
    pf_WaveHdr* pTail = nullptr;     // buffer queued last
};

namespace {

// SDL's callback, with the device lock held: copies whatever chunk SDL asks
// for out of the queued buffers, completing each as it runs out.
void pf_audio_Fill(void* user, Uint8* stream, int lenBytes) {
    pf_WaveOut* dev = static_cast<pf_WaveOut*>(user);
    short* out = reinterpret_cast<short*>(stream);
    int left = lenBytes / int(sizeof(short));
    while (left > 0) {
        pf_WaveHdr* hdr = dev->pHead;
        if (!hdr) {
            std::memset(out, 0, size_t(left) * sizeof(short));
            return;
        }
        int n = std::min(left, hdr->lenSamples - hdr->posPlayed);
        std::memcpy(out, hdr->pData + hdr->posPlayed, size_t(n) * sizeof(short));
        out += n;
        left -= n;
        hdr->posPlayed += n;
        if (hdr->posPlayed >= hdr->lenSamples) {
            dev->pHead = hdr->pNext;
            if (!dev->pHead) dev->pTail = nullptr;
            hdr->pNext = nullptr;
            hdr->flgQueued = false;
            if (dev->done) dev->done(dev, hdr);  // may queue it again
        }
    }
}

}  // namespace

pf_WaveOut* pf_audio_Open(pf_WaveDoneProc done) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    pf_WaveOut* dev = new pf_WaveOut;
    dev->done = done;
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = PF_AUDIO_RATE;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = pf_audio_Fill;
    want.userdata = dev;
    SDL_AudioSpec have;
    // SDL converts where the hardware differs; the callback takes any chunk.
    dev->id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (dev->id == 0) {
        delete dev;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(dev->id, 0);
    return dev;
}

void pf_audio_Write(pf_WaveOut* dev, pf_WaveHdr* hdr) {
    if (!dev || !hdr || hdr->flgQueued || !hdr->pData || hdr->lenSamples <= 0) return;
    SDL_LockAudioDevice(dev->id);
    hdr->posPlayed = 0;
    hdr->pNext = nullptr;
    hdr->flgQueued = true;
    if (dev->pTail) dev->pTail->pNext = hdr;
    else dev->pHead = hdr;
    dev->pTail = hdr;
    SDL_UnlockAudioDevice(dev->id);
}

void pf_audio_Reset(pf_WaveOut* dev) {
    if (!dev) return;
    SDL_LockAudioDevice(dev->id);
    for (pf_WaveHdr* hdr = dev->pHead; hdr;) {
        pf_WaveHdr* next = hdr->pNext;
        hdr->pNext = nullptr;
        hdr->flgQueued = false;
        hdr = next;
    }
    dev->pHead = dev->pTail = nullptr;
    SDL_UnlockAudioDevice(dev->id);
}

void pf_audio_Close(pf_WaveOut* dev) {
    if (!dev) return;
    pf_audio_Reset(dev);
    SDL_CloseAudioDevice(dev->id);  // joins the audio thread
    delete dev;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void pf_audio_Lock(pf_WaveOut* dev) {
    if (dev) SDL_LockAudioDevice(dev->id);
}

void pf_audio_Unlock(pf_WaveOut* dev) {
    if (dev) SDL_UnlockAudioDevice(dev->id);
}
