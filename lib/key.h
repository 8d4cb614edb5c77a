// The keyboard: per key of the 256 Windows virtual-key codes, whether it is
// down, whether it went down at this update, and an auto-repeat pulse whose
// first delay and period count updates; and the typed keys of the window's
// key-event queue as characters of a US layout.  Main thread only.
#pragma once

#include <array>

// One key-down event as Key::inkey returns it.
struct Vkey {
    int vk;      // virtual-key code; 0 when the queue was empty
    int ascii;   // its character by vk2acii; 0 when it has none
    bool shift;  // Shift was down when the event was queued
    bool ctrl;   // Ctrl was down
    bool alt;    // Alt was down
    bool caps;   // Caps Lock was on
};

// One key's state.
struct Keybtn {
    bool prev;      // down at the previous update
    bool now;       // down at this update
    bool toggle;    // the system's toggle bit: the lock state of the lock keys
    int limRepeat;  // repeat countdown; 0 while the key is up
};

class Key {
public:
    unsigned char m_key_state[256];  // the key-state table as last read
    Keybtn m_keybtn[256];            // per-key state by virtual-key code
    static constexpr int MAX_KEYBUF = 256;
    int m_keybuf[MAX_KEYBUF];  // polled characters, entry 0 next; 0 = empty
    int m_keycurrent;          // the character the polled buffer gave at this update
    int m_limActive;           // not used
    int m_limRepeat1st;        // first repeat delay in updates
    int m_limRepeat2nd;        // repeat period in updates

    // Starts with every key up, forgetting keys held now: they read as up
    // until their next down event.
    Key();
    ~Key() {}

    void SetRepatTime(int n, int m);
    // Reads the key-state table and advances every key's state by one update.
    void UpdateKey();
    // Queries by virtual-key code; false for codes outside 0-255.
    bool now(int val);
    bool hi(int val);      // pressed at this update
    bool repeat(int val);  // the press, then the repeat pulses while held
    Keybtn Get(int val);   // a copy of the key's state; all clear outside 0-255
    // The oldest key-down event of the window's queue.
    Vkey inkey();
    // Forgets every key, queued event and polled character.
    void Clear();
};

struct TBLFLGKEY {
    int ascii;  // a label; read by nothing
    bool flg;   // the key feeds the polled character buffer
};
extern const std::array<TBLFLGKEY, 256> g_tblFlgKey;

// The character of a key on a US layout, 0 when it has none.  Letters are
// upper case when exactly one of Shift and Caps Lock is on; the other keys
// follow Shift alone.
int vk2acii(int vk, bool flgShift, int flgCaps);
