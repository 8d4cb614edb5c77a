// The mouse pointer relative to a window area, and its two main buttons
// with press and release edges (as Joystick's: `hi` went down, `low` went
// up since the previous update, each for one update).  The state changes
// only in UpdateMouse.
#pragma once

class Mouse {
public:
    struct BUTTON {
        bool l{};  // left button
        bool r{};  // right button
    };

    float x, y;            // pointer, -1..1 over the window area, y up
    float prev_x, prev_y;  // pointer at the previous update
    float dx, dy;          // motion since the previous update
    BUTTON now, hi, low, prev;

    // Everything zero and released.
    Mouse();

    // Reads the pointer and the buttons against the area whose top-left
    // corner stands at screen position (_x, _y) with size _w x _h.  The
    // area's left edge reads -1, its top edge 1; points outside it read
    // beyond +-1.  A size of 0 or less gives 0 on that axis.  A click that
    // went down and up since the previous update reads as down for this one.
    void UpdateMouse(int _x, int _y, int _w, int _h);
};
