// Host input: the joystick port byte the game reads, and the per-frame
// input step and frame end of the host screens.  Main thread only.
#pragma once

class Texture;

// The character the input step took from the window's key-event queue at
// this frame, 0 when none was queued.
extern int sys_key_now;
// sys_key_now when it differs from the previous frame's, else 0.
extern int sys_key_hi;

// The joystick port byte in the low byte of the result: bit 0 up, 1 down,
// 2 left, 3 right, each 0 while that direction is held by the left stick,
// the cursor keys or the pad's direction buttons; bits 4-7 set.  Reads the
// states of the last update; toggles the map view on a press of the pad's
// L2.
int InputJoystick();

// Clears the frame, updates the pad and the keyboard, sends the window a
// close request on Escape and takes one typed character.
void sys_input();

// Shows tex through the post-process pass and presents the frame.
void sys_draw(Texture& tex);

// Wires the translated game's host seam (g_host) to the framework: the
// sound generator, the joystick port byte, the frame end, the pad and
// keyboard of `sys`, the close request and the map view.
void host_WireGame();
