// The main routine.  The play flow grows here as the game comes in; for now
// the machine starts, the title is shown, and the program presents frames
// until its window closes, then says goodbye.
#include <GL/glew.h>

#include <cstdio>

#include "host.h"
#include "platform/pf_window.h"
#include "screens.h"
#include "sys.h"
#include "world.h"
#include "x1.h"

namespace {

constexpr int VK_ESCAPE = 0x1B;

// One frame: clear, read the keyboard (Escape closes the window), show the
// canvas through the post-process pass, swap.
bool main_Frame() {
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    sys.joy0.UpdateJoystick();
    sys.key.UpdateKey();
    if (sys.key.hi(VK_ESCAPE)) pf_window_SendClose(sys.win.m_hWnd);
    sys.m_pBitmap->UpdateTexture();
    sys.m_pFilter->DrawFilter(sys.m_pBitmap->m_pTexture);
    return sys.win.SwapBuffer();
}

}  // namespace

int main() {
    host_WireGame();
    sys.joy0.SetThreshold(0.4f);
    InitX1();
    world_WarnLoadedImage("qelt.bin");
    PutTitle();
    while (sys.win.FlgActive && main_Frame()) {
    }
    std::puts("See you again!");
    return 0;
}
