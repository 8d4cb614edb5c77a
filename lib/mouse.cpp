#include "mouse.h"

#include "platform/pf_input.h"

namespace {

// The offset p into an area of `size` pixels, -1 at its start; 0 for an
// empty area.  The half is rounded down, as integers divide.  Wide enough
// for any pair of int positions: the window's place comes from the settings.
float mouse_Scale(long long p, int size) {
    if (size <= 0) return 0;
    return 2.0f * float(p - size / 2) / float(size);
}

}  // namespace

Mouse::Mouse() : x(0), y(0), prev_x(0), prev_y(0), dx(0), dy(0) {}

void Mouse::UpdateMouse(int _x, int _y, int _w, int _h) {
    int cx, cy;
    pf_mouse_GetCursorPos(&cx, &cy);
    long long px = (long long)cx - _x;
    long long py = (long long)cy - _y;

    prev_x = x;
    prev_y = y;
    x = mouse_Scale(px, _w);
    y = -mouse_Scale(py, _h);
    dx = x - prev_x;
    dy = y - prev_y;

    now.l = pf_mouse_GetButton(PF_MOUSE_LEFT);
    now.r = pf_mouse_GetButton(PF_MOUSE_RIGHT);
    hi.l = now.l && !prev.l;
    hi.r = now.r && !prev.r;
    low.l = !now.l && prev.l;
    low.r = !now.r && prev.r;
    prev = now;
}
