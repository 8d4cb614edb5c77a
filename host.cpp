// Host input.
#include "host.h"

#include <GL/glew.h>

#include <cmath>

#include "game_host.h"
#include "platform/pf_window.h"
#include "screen.h"
#include "sys.h"

int sys_key_now;
int sys_key_hi;

namespace {

// Direction bits of the stick's eight sectors of 45 degrees; sector k is
// centred on -180 + 45k degrees from the right, counter-clockwise.
constexpr int tblSectorBits[8] = {
    0x4,  // left
    0x6,  // down-left
    0x2,  // down
    0xA,  // down-right
    0x8,  // right
    0x9,  // up-right
    0x1,  // up
    0x5,  // up-left
};

constexpr double PI = 3.14159265358979323846;
// Shorter tilts of the stick give no direction.
constexpr double STICK_MIN = 0.3;

enum { VK_ESCAPE = 0x1B, VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28 };

}  // namespace

int InputJoystick() {
    Joystick& joy = sys.joy0;
    float len = std::sqrt(joy.Lx * joy.Lx + joy.Ly * joy.Ly);
    float f = (float)((std::atan2((double)joy.Ly, (double)joy.Lx) + PI) / 2 / PI);
    int sector = (int)(f * 8 + 0.5);
    if (sector == 8) sector = 0;  // straight left, or nearly, from above
    int v = 0;
    if (len > STICK_MIN) v = tblSectorBits[sector];
    if (joy.hi.L2) g_flgMap = !g_flgMap;
    if (sys.key.now(VK_UP)) v |= 1;
    if (sys.key.now(VK_DOWN)) v |= 2;
    if (sys.key.now(VK_LEFT)) v |= 4;
    if (sys.key.now(VK_RIGHT)) v |= 8;
    if (joy.now.Lu) v |= 1;
    if (joy.now.Ld) v |= 2;
    if (joy.now.Ll) v |= 4;
    if (joy.now.Lr) v |= 8;
    return ~v;
}

void sys_input() {
    static int prev;  // sys_key_now of the previous frame
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    sys.joy0.UpdateJoystick();
    sys.key.UpdateKey();
    // The window goes at once; the loops end when the next swap sees the quit.
    if (sys.key.hi(VK_ESCAPE)) pf_window_SendClose(sys.win.m_hWnd);
    int k = sys.key.inkey().ascii;
    prev = sys_key_now;
    sys_key_now = k;
    sys_key_hi = k != prev ? k : 0;
}

void sys_draw(Texture& tex) {
    sys.m_pFilter->DrawFilter(&tex);
    sys.win.SwapBuffer();
}

namespace {

void host_PsgSet(int num, int val) { sys.sound.psg_Set(num, val); }

bool host_FrameEnd() {
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    DrawScreenOnBitmap();
    sys.m_pBitmap->UpdateTexture();
    sys.m_pFilter->DrawFilter(sys.m_pBitmap->m_pTexture);
    return sys.win.SwapBuffer();
}

void host_UpdateInput() {
    sys.joy0.UpdateJoystick();
    sys.key.UpdateKey();
}

void host_Close() { pf_window_SendClose(sys.win.m_hWnd); }

void host_ToggleMap() { g_flgMap = !g_flgMap; }

}  // namespace

void host_WireGame() {
    g_host.psg_Set = host_PsgSet;
    g_host.InputJoystick = InputJoystick;
    g_host.FrameEnd = host_FrameEnd;
    g_host.UpdateInput = host_UpdateInput;
    g_host.Close = host_Close;
    g_host.ToggleMap = host_ToggleMap;
    g_host.key = &sys.key;
    g_host.joy0 = &sys.joy0;
}
