// The program's one window: a fixed-size window with an OpenGL context, its
// event pump and window procedure, the key-event queue of typed keys, and
// the presentation of frames with their pacing and statistics.
//
// Main thread only.  Calling order: Win (in static storage), OpenWin, the
// pacing settings, ShowWin, SwapBuffer once per presented frame, CloseWin.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PfWindow;
struct PfGlContext;

// Bits of the modifier word that goes with each queued key event.
enum { WIN_SHIFT = 0, WIN_CTRL = 1, WIN_ALT = 2, WIN_CAPS = 3 };

class Win {
public:
    bool FlgActive;      // true until the quit has been seen or the window closed
    bool m_flgError;     // the window could not be opened (the process then ends)
    PfWindow* m_hWnd;    // the window; null before OpenWin and after CloseWin
    PfWindow* m_hDC;     // the drawable the swap presents: on this platform the window itself
    PfGlContext* m_hGLRC;  // the OpenGL context
    int m_x, m_y;        // screen position of the client area's top-left corner
    int m_w, m_h;        // client-area size in pixels, as the pump last reported it
    int m_buf_w, m_buf_h;  // canvas size: the shape of the picture in every window
    int m_ask_w, m_ask_h;  // client-area size asked for at OpenWin
    int m_draw_w, m_draw_h;  // size in pixels of the drawable, when last looked at
    // The viewport: where the picture lies in the drawable, in pixels from
    // its bottom-left corner: the largest rectangle of the canvas's shape
    // that fits, centred (the whole drawable when it has that shape).
    int m_view_x, m_view_y, m_view_w, m_view_h;
    int m_Interval;      // swap interval of every swap; 0 selects software pacing
    double m_Fps;        // frame rate of software pacing
    bool m_ShowFlg;      // print the statistics line
    double m_ShowSec;    // statistics period in seconds
    uint64_t m_frequency;  // ticks per second of the counter
    double m_timerFrame;   // seconds: time waited so far, then the length of the last paced frame
    double m_measure_timerSec;    // seconds toward the next statistics line
    double m_measure_timerPaint;  // seconds spent in the swap section since the last line
    uint64_t m_measure_counterPaint;  // swaps since the last line

    Win();
    ~Win() {}

    // Opens the hidden window with its client area at (_x, _y), _w x _h, and
    // its OpenGL context current; prints the two version lines.
    void OpenWin(int _x, int _y, int _w, int _h, int _buf_w, int _buf_h, const char* name);
    // Shows the window, and follows the size the system gave it as it did.
    void ShowWin();
    // One presented frame; false when this call took the quit.  Follows
    // the drawable's size after a resize the pump took, for the frames
    // that follow.
    bool SwapBuffer();
    void CloseWin();

    // Looks at the drawable's size and works the viewport (m_view_*) out
    // from it; true when it moved.  SetViewport gives it to OpenGL.
    bool FollowDrawable();
    void SetViewport();
    // Clears what lies outside the viewport to black, and nothing when the
    // viewport covers the drawable.  Leaves the clear colour and the
    // scissor test as they were.
    void ClearBars();

    void EnableOpenGL(PfWindow* hWnd, PfWindow** pHDC, PfGlContext** hGLRC);
    void DisableOpenGL(PfWindow* hWnd, PfWindow* hDC, PfGlContext* hGLRC);
};

// The key-event queue: key-down events of the window, oldest first, at most
// VKBUF_MAX - 1 of them.
const int VKBUF_MAX = 256;
void vkbuf_add(int p1, int p2);     // appends (code, modifier word) unless full
void vkbuf_get(int* p1, int* p2);   // pops the oldest; 0 and 0 when empty
void vkbuf_Clear();                 // empties the queue and the key-down table

// An OpenGL function that the program calls through a pointer of the
// extension loader, and whether the loader filled it in.
struct WinGlFunction {
    const char* name;
    bool loaded;
};
// Every such function of the program, as the loader has left them now.
std::vector<WinGlFunction> win_GlFunctions();
// The names of the functions of list that were not loaded, ", " between
// them; empty when all were.
std::string win_MissingGl(const std::vector<WinGlFunction>& list);
// Says on standard error what the loader's result err means for the
// functions of list: nothing when it succeeded, nor where only the GLX
// extensions could not be had (a context that is not a GLX one) while
// every function of list was loaded; else "Error: " and the reason.
void win_ReportLoader(unsigned err, const std::vector<WinGlFunction>& list);
