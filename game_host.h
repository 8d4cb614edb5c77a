// The seam between the translated game program and the host.  Every host
// line inside the game's routines that reaches beyond the machine state
// (the sound generator, the pad and the keyboard, the frame end, the close
// request, the map view) goes through `g_host`.  The program wires it to
// the framework once (host_WireGame); a test wires recorders and its own
// input devices, so a routine runs without a window or an audio device and
// every register write and frame end can be checked in order.
//
// Until something is wired every hook does nothing: no sound, no input
// (the joystick port byte reads 0xFF, no key and no button is down), and a
// frame end reports the window as still there.
#pragma once

#include "screen.h"

class Joystick;
class Key;

struct GAME_HOST {
    // After every OUT to the sound generator's data port 0x1B00: the
    // register number and the value the two OUTs just wrote.
    void (*psg_Set)(int num, int val);
    // After the IN of the joystick port (register 14 selected): the joystick
    // port byte in the low byte; the game keeps only that byte.
    int (*InputJoystick)();
    // One frame end: clear, decode the screen, upload, post-process, swap.
    // False from the swap that found the window gone.
    bool (*FrameEnd)();
    // The top of a frame-loop pass: update the pad and the keyboard once.
    void (*UpdateInput)();
    // Sends the window its close request.
    void (*Close)();
    // Flips the map view.
    void (*ToggleMap)();
    // The devices the key routine and the frame loop's test keys read;
    // null reads as nothing held.
    Key* key;
    Joystick* joy0;
};

extern GAME_HOST g_host;

// The key routine's action code from the key and pad states of g_host and
// the player's state byte (MEM 0xB614): 0, '7', '4', '1', '2' or '8'.
int game_KeyAction();

// Host lines of the translated routines.  Each traces five blanks and adds
// no T-states.
//   OUT (C),A to 0x1B00, then:  HOST_PSG(E, A);
#define HOST_PSG(num, val) HOST(g_host.psg_Set((num), (val)))
//   IN A,(C) from 0x1B00, then:  HOST_JOYSTICK();  (flags stay as the IN set them)
#define HOST_JOYSTICK()    HOST(A = (unsigned char)g_host.InputJoystick())

// The text-VRAM mirror of the view copy: the text row and column of g_text
// that the next mirrored byte goes to.  The host sets both to 0 before the
// copy and then follows the order of the writes.
struct TEXT_MIRROR {
    int col;
    int row;
};
extern TEXT_MIRROR g_textMirror;

// Stores one byte written to text VRAM into g_text and moves on, to the
// next row after column 39.
inline void game_TextMirror(unsigned char v) {
    g_text[g_textMirror.row][g_textMirror.col] = v;
    if (++g_textMirror.col > 39) {
        g_textMirror.col = 0;
        ++g_textMirror.row;
    }
}
