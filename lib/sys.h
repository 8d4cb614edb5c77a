// The framework's facade: the one object `sys` owns the input devices, the
// settings, the sound, the window with its OpenGL context, the post-process
// pass, the canvas, the font and the character layer.  Everything outside
// the framework reaches them through its members.  Main thread only.
#pragma once

#include "bitmap.h"
#include "env.h"
#include "filter.h"
#include "font.h"
#include "joystick.h"
#include "key.h"
#include "mouse.h"
#include "sound.h"
#include "texture.h"
#include "win.h"

class Sys {
public:
    Joystick joy0{0};      // game controller 0, the one the game reads
    Joystick joy1{1};      // game controller 1; updated only by SwapBuffer
    Mouse mouse;           // updated only by SwapBuffer
    Key key;
    Env env;
    Sound sound;           // opens the wave-out device and starts streaming
    Win win;
    Filter* m_pFilter = nullptr;  // full-screen post-process pass; owned
    Bitmap* m_pBitmap = nullptr;  // the canvas; owned
    Font* m_pFont = nullptr;      // owned
    int m_keyCloseHi = 0;  // close chord: the key held (0-255)
    int m_keyCloseLo = 0;  // close chord: the key whose press closes (0-255)
    int m_scrn_W = 0;      // character layer, cells across
    int m_scrn_H = 0;      // character layer, cells down
    char* m_scrn_buf = nullptr;  // cells, row 0 at the top; owned

    // Builds the framework from the settings file fn.
    explicit Sys(const char* fn);
    ~Sys();
    Sys(const Sys&) = delete;
    Sys& operator=(const Sys&) = delete;

    // One whole framework frame: devices, canvas, character layer, close
    // chord, swap.  False once the window has gone.
    bool SwapBuffer();
    // Draws into the window's own framebuffer: over the whole client area
    // when it has the asked size, else over the picture's place in it.
    void SetRendertexture(Texture* t);
    // Writes val in lower-case hex into the character layer at (lx, ly);
    // characters outside the layer are dropped.
    void PrintHex(int lx, int ly, int val);
    // Seconds of the high-resolution counter; 0 without a counter frequency.
    double getPerformanceCounter();
};

// The one framework object, built from "env.ini" before main runs.
extern Sys sys;

// The program's own step of the start-up, for a program that has one (the
// game goes to its own folder: main.cpp).  Run once, before any static
// object of the program is built, after the framework's first steps: the
// standard streams made whole, standard output line-buffered, the signal
// handlers (see sys_global.cpp).  A program that does not define it has no
// such step.
void sys_ProgramBegin();
