// The input service of the platform layer: game controllers and the mouse.
// Main thread only.  Each half starts its part of SDL on first use and
// neither needs the window service: the controllers the game-controller
// subsystem, the mouse the video subsystem.
//
// Controllers.  A read renews SDL's controller state itself, so it never
// takes events out of the queue, which belongs to the window's pump; the
// controller and joystick events are switched off altogether, since nothing
// reads them.  Each read also looks for devices: one that has gone is
// closed, and whenever one has gone or the number of attached devices has
// changed since the last look, the attached devices that SDL can map as game
// controllers are opened, up to PF_JOY_MAX.  So a controller plugged in
// while the program runs is found at the next read.  Device numbers are
// given in the order the controllers were found; when one goes, those after
// it move up, so device 0 is always the longest attached one.  As is SDL's
// way, while the program has a window but none of its windows has the
// keyboard focus, new presses and moves away from the centre are not taken
// in.
//
// Mouse.  The position is the pointer's on the whole screen, in pixels.
// Button presses are gathered by watching the events as they enter the
// queue (the pump still gets them), so a click that went down and up
// between two asks is not lost.
#pragma once

// Controllers served at once: device numbers 0 and 1.
constexpr int PF_JOY_MAX = 2;

// The hat when no direction is held.
constexpr unsigned PF_JOY_POVCENTERED = 65535;

// One reading of a controller.
struct PfJoyInfo {
    unsigned x;        // left stick across, 0-65535, centre 32768, left at 0
    unsigned y;        // left stick along, up at 0
    unsigned z;        // right stick along, up at 0
    unsigned r;        // right stick across, left at 0
    unsigned buttons;  // bit n-1 set while button n is down
    unsigned pov;      // the hat (the d-pad): hundredths of a degree
                       // clockwise from up, in steps of 4500, or
                       // PF_JOY_POVCENTERED
};

// Button numbers of a game controller: A 1, B 2, X 3, Y 4, left shoulder 5,
// left trigger 6 (down past an eighth of its travel), right shoulder 7,
// right trigger 8, Back 9, Start 10, left stick press 11, right stick
// press 12.  Up and down (or left and right) together on the d-pad cancel.

// Reads device `id` (0 or 1) into *info.  False, with *info untouched, when
// there is no such controller (or no controller service).
bool pf_joy_GetPos(int id, PfJoyInfo* info);

// For tests: from now on device `id` reads *info, or fails to read when
// info is null, whatever is attached; pf_joy_Release(id) returns it to the
// hardware.  Ids outside 0..PF_JOY_MAX-1 are ignored.
void pf_joy_Inject(int id, const PfJoyInfo* info);
void pf_joy_Release(int id);

// Closes the open controllers and stops the controller service; the next
// read starts it again.
void pf_joy_Close();

// Mouse buttons.
enum PfMouseButton { PF_MOUSE_LEFT, PF_MOUSE_RIGHT };

// The pointer's screen position; (0, 0) when it cannot be had (no display).
void pf_mouse_GetCursorPos(int* x, int* y);

// True when `button` is down now or went down since it was last asked
// about.  False for any other value and when there is no display.
bool pf_mouse_GetButton(int button);

// For tests: from now on the pointer stands at (x, y) and the buttons whose
// bits (1 << PfMouseButton) are in `buttons` read as down;
// pf_mouse_Release() returns to the real pointer.
void pf_mouse_Inject(int x, int y, unsigned buttons);
void pf_mouse_Release();

// Stops watching the buttons and the video service it started; the next
// ask starts it again.
void pf_mouse_Close();
