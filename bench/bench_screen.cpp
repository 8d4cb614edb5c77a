// Cost of the game's frame end without the swap: the screen decoder, the
// canvas upload and the post-process pass, waited for with glFinish, on
// the fixture frame, in the normal view and the map view.  Prints
// microseconds per frame against the 16,667 of a frame at 60 a second.
// Run in the run directory (the framework reads env.ini there).
#include <GL/glew.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "../tests/screen_fixture.h"
#include "screen.h"
#include "sys.h"
#include "texture.h"

namespace {

using clock_type = std::chrono::steady_clock;

double Micros(clock_type::time_point a, clock_type::time_point b) {
    return std::chrono::duration<double, std::micro>(b - a).count();
}

struct Figures {
    double decode, upload_pass, total_median, total_p95;
};

Figures Measure(int frames) {
    std::vector<double> total;
    double decode = 0, rest = 0;
    for (int i = 0; i < frames; ++i) {
        auto t0 = clock_type::now();
        DrawScreenOnBitmap();
        auto t1 = clock_type::now();
        sys.m_pBitmap->UpdateTexture();
        sys.m_pFilter->DrawFilter(sys.m_pBitmap->m_pTexture);
        glFinish();
        auto t2 = clock_type::now();
        decode += Micros(t0, t1);
        rest += Micros(t1, t2);
        total.push_back(Micros(t0, t2));
    }
    std::sort(total.begin(), total.end());
    return {decode / frames, rest / frames, total[total.size() / 2], total[total.size() * 95 / 100]};
}

void Print(const char* view, const Figures& f) {
    std::printf("%-6s decode %7.1f us, upload + pass %7.1f us, frame end median %7.1f us, p95 %7.1f us"
                " (%.1f%% of 16,667)\n",
                view, f.decode, f.upload_pass, f.total_median, f.total_p95, f.total_median / 166.67);
}

}  // namespace

int main() {
    const int kFrames = 600;
    screen_fixture::Build();
    std::printf("canvas %d x %d, window %d x %d, %d frames each\n", sys.m_pBitmap->m_width,
                sys.m_pBitmap->m_height, sys.win.m_w, sys.win.m_h, kFrames);
    Measure(30);  // settle
    Print("normal", Measure(kFrames));
    g_flgMap = true;
    Measure(30);
    Print("map", Measure(kFrames));
    return 0;
}
