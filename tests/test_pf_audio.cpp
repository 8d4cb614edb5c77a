// The platform's wave-out service over SDL audio.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "audio_capture.h"
#include "platform/pf_audio.h"

namespace {

using namespace std::chrono_literals;

// What the completions of a test saw; written by the audio thread.
struct Seen {
    std::atomic<int> count{0};
    pf_WaveHdr* order[16] = {};
    std::thread::id thread;
    int requeue = 0;               // completions that queue their buffer again
    std::atomic<bool> slowBegun{false};
    std::atomic<bool> slowEnded{false};
    bool slow = false;             // completions that take 100 ms
};
Seen g_seen;

void Done(pf_WaveOut* dev, pf_WaveHdr* hdr) {
    int n = g_seen.count;
    if (n < 16) g_seen.order[n] = hdr;
    g_seen.thread = std::this_thread::get_id();
    if (g_seen.slow) {
        g_seen.slowBegun = true;
        std::this_thread::sleep_for(100ms);
        g_seen.slowEnded = true;
    }
    if (g_seen.requeue > 0) {
        --g_seen.requeue;
        pf_audio_Write(dev, hdr);
    }
    g_seen.count = n + 1;
}

// Waits up to two seconds for n completions.
bool WaitFor(int n) {
    for (int i = 0; i < 400 && g_seen.count < n; ++i) std::this_thread::sleep_for(5ms);
    return g_seen.count >= n;
}

TEST(AudioOutTest, WithoutADeviceEveryCallDoesNothing) {
    setenv("SDL_AUDIODRIVER", "qelt-no-such-driver", 1);
    pf_WaveOut* dev = pf_audio_Open(Done);
    EXPECT_EQ(dev, nullptr);
    short data[4] = {1, 2, 3, 4};
    pf_WaveHdr hdr;
    hdr.pData = data;
    hdr.lenSamples = 4;
    pf_audio_Lock(dev);
    pf_audio_Write(dev, &hdr);
    pf_audio_Unlock(dev);
    pf_audio_Reset(dev);
    pf_audio_Close(dev);
    EXPECT_FALSE(hdr.flgQueued);
    EXPECT_EQ(g_seen.count, 0);
}

TEST(AudioOutTest, BuffersPlayWholeInQueueOrderThenSilence) {
    capture::TempFile out("pf-order");
    int rc = capture::RunWithDiskAudio(out.path, [] {
        pf_WaveOut* dev = pf_audio_Open(Done);
        if (!dev) return 10;
        // Lengths that do not divide SDL's chunk: buffers end mid-chunk.
        static short a[100], b[1000], c[3000];
        for (short& s : a) s = 1;
        for (short& s : b) s = 2;
        for (short& s : c) s = 3;
        static pf_WaveHdr ha, hb, hc;
        ha.pData = a; ha.lenSamples = 100;
        hb.pData = b; hb.lenSamples = 1000;
        hc.pData = c; hc.lenSamples = 3000;
        g_seen.requeue = 1;  // a plays a second time, behind c
        pf_audio_Lock(dev);
        pf_audio_Write(dev, &ha);
        pf_audio_Write(dev, &hb);
        pf_audio_Write(dev, &ha);  // already queued: not queued twice
        pf_audio_Write(dev, &hc);
        pf_audio_Unlock(dev);
        if (!WaitFor(4)) return 11;
        std::this_thread::sleep_for(150ms);  // silence after the queue ran out
        pf_audio_Close(dev);
        if (g_seen.count != 4) return 12;
        if (g_seen.order[0] != &ha || g_seen.order[1] != &hb || g_seen.order[2] != &hc ||
            g_seen.order[3] != &ha) return 13;
        if (g_seen.thread == std::this_thread::get_id()) return 14;  // on the audio thread
        return 0;
    });
    ASSERT_EQ(rc, 0);

    std::vector<short> s = capture::ReadSamples(out.path);
    size_t i = 0;
    while (i < s.size() && s[i] == 0) ++i;  // silence before the first write
    const std::pair<short, size_t> runs[] = {{1, 100}, {2, 1000}, {3, 3000}, {1, 100}};
    for (const auto& run : runs) {
        for (size_t k = 0; k < run.second; ++k, ++i) {
            ASSERT_LT(i, s.size());
            ASSERT_EQ(s[i], run.first) << "sample " << i;
        }
    }
    size_t silence = s.size() - i;
    EXPECT_GE(silence, 1024u) << "the device goes on with silence";
    for (; i < s.size(); ++i) ASSERT_EQ(s[i], 0) << "sample " << i;
}

TEST(AudioOutTest, ResetDropsTheQueueAndCloseWaitsForTheCompletion) {
    capture::TempFile out("pf-close");
    int rc = capture::RunWithDiskAudio(out.path, [] {
        pf_WaveOut* dev = pf_audio_Open(Done);
        if (!dev) return 10;
        // A second each: the device cannot have played one before the
        // reset, however slowly this thread runs.
        static short a[PF_AUDIO_RATE];
        static pf_WaveHdr ha, hb, hc;
        ha.pData = a; ha.lenSamples = PF_AUDIO_RATE;
        hb.pData = a; hb.lenSamples = PF_AUDIO_RATE;
        pf_audio_Write(dev, &ha);
        pf_audio_Write(dev, &hb);
        pf_audio_Reset(dev);
        if (ha.flgQueued || hb.flgQueued) return 11;
        std::this_thread::sleep_for(100ms);
        if (g_seen.count != 0) return 12;  // dropped buffers are not completed

        g_seen.slow = true;
        hc.pData = a; hc.lenSamples = 64;
        pf_audio_Write(dev, &hc);
        for (int i = 0; i < 400 && !g_seen.slowBegun; ++i) std::this_thread::sleep_for(5ms);
        if (!g_seen.slowBegun) return 13;
        pf_audio_Close(dev);
        return g_seen.slowEnded ? 0 : 14;
    });
    EXPECT_EQ(rc, 0);
}

}  // namespace
