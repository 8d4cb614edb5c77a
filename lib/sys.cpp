#include "sys.h"

#include <GL/glew.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/pf_time.h"
#include "platform/pf_window.h"

namespace {

// Sizes used in place of zero or negative ones read from the settings, so
// that the window, the canvas, the font and the character layer always
// have room.
constexpr int kWorkingBufW = 320;
constexpr int kWorkingBufH = 200;
constexpr int kWorkingWinW = 640;
constexpr int kWorkingWinH = 400;

int sys_Positive(int value, int working) { return value > 0 ? value : working; }

// A canvas side as the texture can hold it: the value, or the working one
// in place of a side of 0 or below or beyond the texture limit.
int sys_CanvasSide(int value, int working, int limit) { return value > 0 && value <= limit ? value : working; }

// Software pacing below this many frames a second leaves the program all
// but still; the rate is kept, but the start-up says so.
constexpr double kFpsFloor = 1;

// The sound facade of a Sys still under construction: a process that ends
// inside the constructor closes the device on its way out.
Sound* g_soundInConstruction;
void sys_CloseSoundAtExit() {
    if (g_soundInConstruction) g_soundInConstruction->Close();
}

}  // namespace

Sys::Sys(const char* fn) {
    static bool closeRegistered = false;
    if (!closeRegistered) closeRegistered = std::atexit(sys_CloseSoundAtExit) == 0;
    g_soundInConstruction = &sound;

    if (!fn) {
        std::printf("error env file not found XXX\n");
        std::exit(1);
    }
    env.Load(fn);

    std::string caption = env.GetString("name") + ":" + __DATE__;

    int buf_h = env.GetInt("buf_h");
    int buf_w = env.GetInt("buf_w");
    int win_h = env.GetInt("win_h");
    int win_w = env.GetInt("win_w");
    int win_y = env.GetInt("win_y");
    int win_x = env.GetInt("win_x");
    win.OpenWin(win_x, win_y, sys_Positive(win_w, kWorkingWinW), sys_Positive(win_h, kWorkingWinH),
                sys_Positive(buf_w, kWorkingBufW), sys_Positive(buf_h, kWorkingBufH), caption.c_str());

    // The canvas lives in one texture: a side beyond the driver's limit
    // would leave every frame empty with a GL error.
    GLint limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    if (limit > 0 && (win.m_buf_w > limit || win.m_buf_h > limit)) {
        int w = sys_CanvasSide(win.m_buf_w, kWorkingBufW, limit);
        int h = sys_CanvasSide(win.m_buf_h, kWorkingBufH, limit);
        std::fprintf(stderr, "warning: canvas %d x %d is beyond the texture limit of %d: using %d x %d\n",
                     win.m_buf_w, win.m_buf_h, int(limit), w, h);
        win.m_buf_w = w;
        win.m_buf_h = h;
    }

    win.m_Interval = env.GetInt("Interval");
    win.m_Fps = env.GetFloat("Fps");
    win.m_ShowFlg = env.GetInt("ShowFlg") != 0;
    win.m_ShowSec = env.GetFloat("ShowSec");
    if (win.m_Interval == 0 && win.m_Fps > 0 && win.m_Fps < kFpsFloor)
        std::fprintf(stderr, "warning: Fps %g is below %g: every frame waits %g s\n", win.m_Fps, kFpsFloor,
                     1 / win.m_Fps);

    m_pFilter = new Filter(env.GetString("filter").c_str());
    m_pBitmap = new Bitmap(win.m_buf_w, win.m_buf_h, GL_RGBA32F, false);

    std::string fontTexture = env.GetString("FontTexture");
    std::string fontShader = env.GetString("FontShader");
    int font_w = env.GetInt("buf_w");
    int font_h = env.GetInt("buf_h");
    // The font's screen is the canvas, also where the canvas took other sizes.
    int fontLimit = limit > 0 ? int(limit) : INT_MAX;
    m_pFont = new Font(fontTexture.c_str(), fontShader.c_str(), sys_CanvasSide(font_w, win.m_buf_w, fontLimit),
                       sys_CanvasSide(font_h, win.m_buf_h, fontLimit));

    m_keyCloseHi = (env.GetInt("KeyClose") >> 8) & 0xFF;
    m_keyCloseLo = env.GetInt("KeyClose") & 0xFF;

    m_scrn_W = win.m_buf_w / 8;
    m_scrn_H = win.m_buf_h / 8;
    m_scrn_buf = new char[size_t(m_scrn_W) * size_t(m_scrn_H) * 10];
    for (int h = 0; h < m_scrn_H; ++h) {
        for (int w = 0; w < m_scrn_W; ++w) m_scrn_buf[h * m_scrn_W + w] = ' ';
    }

    int repeat2 = env.GetInt("Keyrepeat2");
    int repeat1 = env.GetInt("Keyrepeat1");
    key.SetRepatTime(repeat1, repeat2);

    SetRendertexture(nullptr);
    // The ground of the first frame, which the framework's frame shows
    // through the canvas's black pixels; each frame clears its own bars.
    glClearColor(0.0f, 0.0f, 0.1f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    win.ShowWin();

    g_soundInConstruction = nullptr;
}

Sys::~Sys() {
    win.CloseWin();
    delete m_pFilter;
    m_pFilter = nullptr;
    delete m_pBitmap;
    m_pBitmap = nullptr;
    delete m_pFont;
    m_pFont = nullptr;
    delete[] m_scrn_buf;
    m_scrn_buf = nullptr;
}

bool Sys::SwapBuffer() {
    joy0.UpdateJoystick();
    joy1.UpdateJoystick();
    mouse.UpdateMouse(win.m_x, win.m_y, win.m_w, win.m_h);
    key.UpdateKey();
    m_pBitmap->UpdateTexture();
    // This frame clears nothing (what was drawn before the pass shows
    // through it), but bars outside the picture would hold anything.
    win.ClearBars();
    m_pFilter->DrawFilter(m_pBitmap->m_pTexture);
    for (int h = 0; h < m_scrn_H; ++h) {
        for (int w = 0; w < m_scrn_W; ++w) m_pFont->Printc(w, h, m_scrn_buf[h * m_scrn_W + w]);
    }
    if (key.hi(m_keyCloseLo) && key.now(m_keyCloseHi)) pf_window_SendClose(win.m_hWnd);
    return win.SwapBuffer();
}

void Sys::SetRendertexture(Texture* /*t*/) {
    if (glBindFramebuffer) glBindFramebuffer(GL_FRAMEBUFFER, 0);  // the loader may have missed it
    // The client area at the asked size, or the picture's place in a
    // drawable the system sized otherwise; the swap follows it from here.
    win.FollowDrawable();
    win.SetViewport();
}

void Sys::PrintHex(int lx, int ly, int val) {
    char text[16];
    int len = std::snprintf(text, sizeof text, "%x", unsigned(val));
    if (ly < 0 || ly >= m_scrn_H) return;
    for (int i = 0; i < len; ++i) {
        int x = lx + i;
        if (x >= 0 && x < m_scrn_W) m_scrn_buf[ly * m_scrn_W + x] = text[i];
    }
}

double Sys::getPerformanceCounter() {
    if (win.m_frequency == 0) return 0.0;
    return double((long double)pf_time_Counter() / (long double)win.m_frequency);
}
