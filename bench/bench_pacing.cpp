// Frame pacing without the driver's help: a window with swap interval 0 and
// 60 frames a second presents 600 frames.  Prints the frame rate achieved,
// how far frame times stray from 1/60 s, and the processor time the
// process spent per second of running (1.0 = one core kept busy).
#include <GL/glew.h>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/pf_time.h"
#include "win.h"

namespace {

double CpuSeconds() {
    rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    return double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
           double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) * 1e-6;
}

double Seconds() { return double(pf_time_Counter()) / double(pf_time_Frequency()); }

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    size_t i = size_t(std::ceil(p * double(v.size()))) - 1;
    return v[std::min(i, v.size() - 1)];
}

Win win;

}  // namespace

int main() {
    const int kFrames = 600;
    const double kFps = 60;
    win.OpenWin(0, 0, 320, 200, 320, 200, "pacing benchmark");
    win.m_Interval = 0;
    win.m_Fps = kFps;
    win.ShowWin();
    for (int i = 0; i < 10; i++) win.SwapBuffer();  // settle

    std::vector<double> ends;
    ends.reserve(kFrames + 1);
    double cpu0 = CpuSeconds();
    ends.push_back(Seconds());
    for (int i = 0; i < kFrames; i++) {
        glClearColor(0, 0, float(i % 2), 1);
        glClear(GL_COLOR_BUFFER_BIT);
        win.SwapBuffer();
        ends.push_back(Seconds());
    }
    double cpu = CpuSeconds() - cpu0;
    double wall = ends.back() - ends.front();

    std::vector<double> dev;
    for (size_t i = 1; i < ends.size(); i++) dev.push_back(std::fabs(ends[i] - ends[i - 1] - 1 / kFps));
    std::printf("frames            %d\n", kFrames);
    std::printf("frame rate        %.3f fps (target %.0f, off by %+.3f%%)\n", kFrames / wall, kFps,
                (kFrames / wall / kFps - 1) * 100);
    std::printf("frame time error  median %.3f ms, 90th percentile %.3f ms, 99th percentile %.3f ms, "
                "worst %.3f ms\n",
                Percentile(dev, 0.5) * 1e3, Percentile(dev, 0.9) * 1e3, Percentile(dev, 0.99) * 1e3,
                Percentile(dev, 1.0) * 1e3);
    std::printf("processor use     %.1f%% of one core\n", cpu / wall * 100);
    win.CloseWin();
    return 0;
}
