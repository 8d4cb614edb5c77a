#include "win.h"

#include <GL/glew.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/pf_time.h"
#include "platform/pf_window.h"

namespace {

// Moves and resizes reported by the pump, applied by the next swap.
bool req_flg_MOVE;
int req_x, req_y;
bool req_flg_SIEZE;
int req_w, req_h;

char g_vkkeybuf[256];   // key-down table: 1 from a key's down event to its up event
int vkbuf_tbl1[VKBUF_MAX];  // key-event queue: virtual-key codes, oldest first
int vkbuf_tbl2[VKBUF_MAX];  // key-event queue: modifier words
int vkbuf_cnt;              // queued events, 0 to VKBUF_MAX - 1

// Counter reads of software pacing, kept from one swap to the next; tm0 is
// 0 before the first wait, so the first paced frame does not wait.
uint64_t tm0, tm1;

// Software pacing sleeps until this long before the deadline, then spins:
// sleeping overshoots by up to a fraction of a millisecond.
constexpr double kSpinSec = 0.001;
// It sleeps in slices of at most this long and ends the wait as soon as a
// quit is on its way, so that however low the rate, the program answers.
constexpr double kSliceSec = 0.01;
// Escape ends every screen of the program: its press cuts a wait short.
constexpr int kQuitVk = 0x1B;

const char* win_String(GLenum name) {
    const GLubyte* s = glGetString(name);
    return s ? reinterpret_cast<const char*>(s) : "";
}

// The window cannot be had: the program cannot run.  The platform's reason,
// when it has one, follows on the next line.
[[noreturn]] void win_Stop(Win* win) {
    win->m_flgError = true;
    std::printf("error @Win::OpenWin()\n");
    if (const char* why = pf_window_Failure()) std::printf("%s\n", why);
    std::fflush(stdout);
    std::exit(1);
}

// The picture keeps the canvas's shape in every drawable: it gets the
// largest rectangle of that shape that fits, centred, and the rest are
// bars.  The side that does not fill the drawable is rounded to the nearest
// pixel, a half up (which never passes the drawable's side); a pixel left
// over by the centring goes to the right or the top bar; a side keeps at
// least a pixel.  A drawable of no size known is drawn as the size asked for.
struct WinView {
    int x, y, w, h;
};
WinView win_FitView(int shapeW, int shapeH, int askW, int askH, int drawW, int drawH) {
    if (drawW <= 0 || drawH <= 0) return WinView{0, 0, askW, askH};
    if (shapeW <= 0 || shapeH <= 0) return WinView{0, 0, drawW, drawH};
    int64_t sw = shapeW, sh = shapeH, dw = drawW, dh = drawH;
    WinView v{0, 0, drawW, drawH};
    if (dw * sh >= dh * sw) {
        v.w = int((2 * dh * sw + sh) / (2 * sh));  // wider than the picture: bars left and right
    } else {
        v.h = int((2 * dw * sh + sw) / (2 * sw));  // taller: bars below and above
    }
    // A canvas far out of the drawable's shape still shows.
    if (v.w < 1) v.w = 1;
    if (v.h < 1) v.h = 1;
    v.x = (drawW - v.w) / 2;
    v.y = (drawH - v.h) / 2;
    return v;
}

// The window procedure: what each event of the pump does.
void WndProc(const PfEvent& ev) {
    switch (ev.type) {
        case PF_EVENT_MOVE:
            req_flg_MOVE = true;
            req_x = ev.x;
            req_y = ev.y;
            break;
        case PF_EVENT_SIZE:
            req_flg_SIEZE = true;
            req_w = ev.w;
            req_h = ev.h;
            break;
        case PF_EVENT_KEYDOWN: {
            // The entry is set first, so a modifier's own event carries its bit.
            g_vkkeybuf[ev.vk] = 1;
            int word = (g_vkkeybuf[0x10] != 0) << WIN_SHIFT | (g_vkkeybuf[0x11] != 0) << WIN_CTRL |
                       (g_vkkeybuf[0x12] != 0) << WIN_ALT | (pf_key_GetKeyState(0x14) & 1) << WIN_CAPS;
            vkbuf_add(ev.vk, word);
            break;
        }
        case PF_EVENT_KEYUP:
            g_vkkeybuf[ev.vk] = 0;
            break;
        default:  // the quit: nothing to do here
            break;
    }
}

// The fence around the swap needs sync objects, which a driver or a failed
// loader may lack.
bool win_HasFence() { return glFenceSync && glWaitSync && glClientWaitSync && glDeleteSync; }

}  // namespace

// ---------------------------------------------------------------------------
// Key-event queue

void vkbuf_add(int p1, int p2) {
    if (vkbuf_cnt > VKBUF_MAX - 2) return;
    vkbuf_tbl1[vkbuf_cnt] = p1;
    vkbuf_tbl2[vkbuf_cnt] = p2;
    vkbuf_cnt++;
}

void vkbuf_get(int* p1, int* p2) {
    *p1 = 0;
    *p2 = 0;
    if (vkbuf_cnt <= 0) return;
    *p1 = vkbuf_tbl1[0];
    *p2 = vkbuf_tbl2[0];
    vkbuf_cnt--;
    std::memmove(vkbuf_tbl1, vkbuf_tbl1 + 1, sizeof(int) * size_t(vkbuf_cnt));
    std::memmove(vkbuf_tbl2, vkbuf_tbl2 + 1, sizeof(int) * size_t(vkbuf_cnt));
}

void vkbuf_Clear() {
    vkbuf_cnt = 0;
    std::memset(g_vkkeybuf, 0, sizeof g_vkkeybuf);
    std::memset(vkbuf_tbl1, 0, sizeof vkbuf_tbl1);
    std::memset(vkbuf_tbl2, 0, sizeof vkbuf_tbl2);
}

// ---------------------------------------------------------------------------
// Win

Win::Win() {
    m_frequency = pf_time_Frequency();
    // In static storage these start at 0 anyway; tests also make windows elsewhere.
    m_x = m_y = m_w = m_h = m_buf_w = m_buf_h = 0;
    m_ask_w = m_ask_h = m_draw_w = m_draw_h = 0;
    m_view_x = m_view_y = m_view_w = m_view_h = 0;
    m_timerFrame = 0;
    m_measure_timerSec = 0;
    m_measure_timerPaint = 0;
    m_measure_counterPaint = 0;
    m_Interval = 0;
    m_Fps = 0;
    m_ShowFlg = false;
    m_ShowSec = 0;
    m_flgError = false;
    m_hWnd = nullptr;
    m_hDC = nullptr;
    m_hGLRC = nullptr;
    req_flg_SIEZE = false;
    req_flg_MOVE = false;
    FlgActive = true;
}

void Win::OpenWin(int _x, int _y, int _w, int _h, int _buf_w, int _buf_h, const char* name) {
    m_x = _x;
    m_y = _y;
    m_w = _w;
    m_h = _h;
    m_buf_w = _buf_w;
    m_buf_h = _buf_h;
    m_ask_w = _w;
    m_ask_h = _h;
    m_hWnd = pf_window_Create(_x, _y, _w, _h, name);
    if (!m_hWnd) win_Stop(this);
    EnableOpenGL(m_hWnd, &m_hDC, &m_hGLRC);
    FollowDrawable();
    SetViewport();
    vkbuf_Clear();
    m_frequency = pf_time_Frequency();
    FlgActive = true;
}

void Win::EnableOpenGL(PfWindow* hWnd, PfWindow** pHDC, PfGlContext** hGLRC) {
    *pHDC = hWnd;
    *hGLRC = pf_gl_CreateContext(hWnd);
    if (!*hGLRC) win_Stop(this);
    std::printf("GL_VERSION                 :%s\n", win_String(GL_VERSION));
    GLenum err = glewInit();  // first: the list reads the pointers it fills in
    win_ReportLoader(err, win_GlFunctions());
    std::printf("GL_SHADING_LANGUAGE_VERSION:%s\n", win_String(GL_SHADING_LANGUAGE_VERSION));
    // The framework draws with shader programs and buffers: without those
    // entry points every draw would call through a null pointer.
    if (!GLEW_VERSION_2_0) {
        std::fprintf(stderr, "Error: the OpenGL 2.0 entry points are missing\n");
        win_Stop(this);
    }
    pf_gl_SetSwapInterval(1);
}

void Win::ShowWin() {
    pf_window_Show(m_hWnd);
    // A window manager sizes the window as it maps it, before the first
    // frame is drawn.
    if (m_hGLRC && FollowDrawable()) SetViewport();
}

bool Win::FollowDrawable() {
    pf_gl_GetDrawableSize(m_hWnd, &m_draw_w, &m_draw_h);
    WinView v = win_FitView(m_buf_w, m_buf_h, m_ask_w, m_ask_h, m_draw_w, m_draw_h);
    bool moved = v.x != m_view_x || v.y != m_view_y || v.w != m_view_w || v.h != m_view_h;
    m_view_x = v.x;
    m_view_y = v.y;
    m_view_w = v.w;
    m_view_h = v.h;
    return moved;
}

void Win::SetViewport() { glViewport(m_view_x, m_view_y, m_view_w, m_view_h); }

void Win::ClearBars() {
    if (m_view_x <= 0 && m_view_y <= 0 && m_view_w >= m_draw_w && m_view_h >= m_draw_h) return;
    GLfloat colour[4];
    GLint box[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, colour);
    glGetIntegerv(GL_SCISSOR_BOX, box);
    GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glEnable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 0);
    // The bars of one side or the other: the two bands beside the
    // picture, or the two below and above it.
    int rightX = m_view_x + m_view_w, topY = m_view_y + m_view_h;
    const WinView bars[4] = {
        {0, 0, m_view_x, m_draw_h},
        {rightX, 0, m_draw_w - rightX, m_draw_h},
        {m_view_x, 0, m_view_w, m_view_y},
        {m_view_x, topY, m_view_w, m_draw_h - topY},
    };
    for (const WinView& b : bars) {
        if (b.w <= 0 || b.h <= 0) continue;
        glScissor(b.x, b.y, b.w, b.h);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glScissor(box[0], box[1], box[2], box[3]);
    glClearColor(colour[0], colour[1], colour[2], colour[3]);
    if (!scissor) glDisable(GL_SCISSOR_TEST);
}

bool Win::SwapBuffer() {
    bool result = true;
    // A press of the quit key taken by this pump closes the window at the
    // next input step: the frame between must not wait out its period.
    bool quitKey = false;
    PfEvent ev;
    while (pf_window_PollEvent(&ev)) {
        if (ev.type == PF_EVENT_QUIT) {
            result = false;
            FlgActive = false;
        }
        if (ev.type == PF_EVENT_KEYDOWN && ev.vk == kQuitVk) quitKey = true;
        WndProc(ev);
    }
    if (req_flg_MOVE) {
        req_flg_MOVE = false;
        m_x = req_x;
        m_y = req_y;
    }
    if (req_flg_SIEZE) {
        req_flg_SIEZE = false;
        m_w = req_w;
        m_h = req_h;
        // The drawable follows the resize: this frame was drawn already,
        // the next is drawn over the new viewport.
        if (m_hGLRC && FollowDrawable()) SetViewport();
    }

    uint64_t t0 = pf_time_Counter();
    if (m_hGLRC) {  // a closed window has nothing to present
        GLsync fence = win_HasFence() ? glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0) : nullptr;
        if (fence) glWaitSync(fence, 0, GL_TIMEOUT_IGNORED);
        pf_gl_SetSwapInterval(m_Interval);
        pf_gl_SwapBuffers(m_hDC);
        if (fence) {
            // Flushing makes sure the fence is ever reached.
            glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
            glDeleteSync(fence);
        }
    }
    uint64_t t1 = pf_time_Counter();

    m_measure_timerPaint += double(t1 - t0) / double(m_frequency);
    m_measure_counterPaint++;
    m_measure_timerSec += m_timerFrame;
    if (m_ShowFlg && m_measure_timerSec > m_ShowSec) {
        // A period of 0 counts the swaps over the time measured instead.
        double period = m_ShowSec != 0 ? m_ShowSec : m_measure_timerSec;
        std::printf("paint %fms fps=%f\n", m_measure_timerPaint * 1000 / double(m_measure_counterPaint),
                    double(float(m_measure_counterPaint)) / period);
        m_measure_timerSec = 0;
        m_measure_timerPaint = 0;
        m_measure_counterPaint = 0;
    }
    if (m_Interval != 0) return result;

    // Software pacing: at least 1/Fps seconds between the ends of two
    // waits.  A rate of 0 or below does not pace; a tiny one gives a period
    // of up to infinity, which is safe here.  Each round starts where the
    // last one ended (tm0 = tm1): a second read would drop the time of one
    // read per round, and a spin of many rounds would overrun.
    // Once a quit has been seen (taken by this swap or an earlier one, on
    // its way, or the quit key pressed) no wait lasts beyond one slice.
    double period = m_Fps > 0 ? 1 / m_Fps : 0;
    m_timerFrame = 0;
    for (;;) {
        m_frequency = pf_time_Frequency();
        tm1 = pf_time_Counter();
        m_timerFrame += double(tm1 - tm0) / double(m_frequency);
        tm0 = tm1;
        if (m_timerFrame >= period) break;
        // Yield the processor while the deadline is far, a slice at a time;
        // a quit on its way ends the wait, and the next frame takes it.
        double far = period - m_timerFrame - kSpinSec;
        if (far > 0) {
            if (!FlgActive || quitKey || pf_window_QuitPending(kQuitVk)) break;
            pf_time_Sleep(far < kSliceSec ? far : kSliceSec);
        }
    }
    return result;
}

void Win::CloseWin() {
    DisableOpenGL(m_hWnd, m_hDC, m_hGLRC);
    m_hGLRC = nullptr;
    m_hDC = nullptr;
    pf_window_Destroy(m_hWnd);
    m_hWnd = nullptr;
    FlgActive = false;
}

void Win::DisableOpenGL(PfWindow* hWnd, PfWindow* hDC, PfGlContext* hGLRC) {
    (void)hWnd;
    (void)hDC;  // the window is its own drawable: nothing to release
    pf_gl_DeleteContext(hGLRC);
}

// ---------------------------------------------------------------------------
// The extension loader

std::vector<WinGlFunction> win_GlFunctions() {
    // Each name as written, with the loader's pointer behind it.
#define WIN_GL(f) WinGlFunction{#f, (f) != nullptr}
    return {
        // textures and buffers
        WIN_GL(glActiveTexture), WIN_GL(glGenBuffers), WIN_GL(glBindBuffer), WIN_GL(glBufferData),
        // shaders and programs
        WIN_GL(glCreateShader), WIN_GL(glShaderSource), WIN_GL(glCompileShader), WIN_GL(glGetShaderiv),
        WIN_GL(glGetShaderInfoLog), WIN_GL(glDeleteShader), WIN_GL(glCreateProgram), WIN_GL(glAttachShader),
        WIN_GL(glLinkProgram), WIN_GL(glValidateProgram), WIN_GL(glGetProgramiv), WIN_GL(glGetProgramInfoLog),
        WIN_GL(glDeleteProgram), WIN_GL(glUseProgram),
        // attributes and uniforms
        WIN_GL(glGetAttribLocation), WIN_GL(glGetUniformLocation), WIN_GL(glEnableVertexAttribArray),
        WIN_GL(glDisableVertexAttribArray), WIN_GL(glVertexAttribPointer), WIN_GL(glUniform1i),
        WIN_GL(glUniform2f), WIN_GL(glUniform4fv),
        // the window's framebuffer, and the fence around the swap
        WIN_GL(glBindFramebuffer), WIN_GL(glFenceSync), WIN_GL(glWaitSync), WIN_GL(glClientWaitSync),
        WIN_GL(glDeleteSync),
    };
#undef WIN_GL
}

std::string win_MissingGl(const std::vector<WinGlFunction>& list) {
    std::string missing;
    for (const WinGlFunction& f : list) {
        if (f.loaded) continue;
        if (!missing.empty()) missing += ", ";
        missing += f.name;
    }
    return missing;
}

void win_ReportLoader(unsigned err, const std::vector<WinGlFunction>& list) {
    if (err == GLEW_OK) return;
    if (err != GLEW_ERROR_NO_GLX_DISPLAY) {
        std::fprintf(stderr, "Error: %s\n", reinterpret_cast<const char*>(glewGetErrorString(err)));
        return;
    }
    // The loader loads the OpenGL functions first, then asks GLX for its
    // extensions; a context of another kind (EGL, as on Wayland) has no
    // GLX to ask.  The program uses none of those: only a function of its
    // own that is missing is an error.
    std::string missing = win_MissingGl(list);
    if (!missing.empty())
        std::fprintf(stderr,
                     "Error: the OpenGL context is not a GLX context, and the extension loader could not load "
                     "these OpenGL functions that the program calls: %s\n",
                     missing.c_str());
}
