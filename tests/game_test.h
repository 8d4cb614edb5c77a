// Machine state for tests of the translated game routines: a cleared
// machine, cells and record fields by name, one routine run through the
// holder, and queued random values whose reads can be counted.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <random>
#include <utility>
#include <vector>

#include "game.h"
#include "game_host.h"
#include "joystick.h"
#include "key.h"
#include "platform/pf_window.h"
#include "support.h"
#include "world.h"

namespace game_test {

// Clears memory, I/O space, registers, the call and push tables and the
// queued random values.
inline void Reset() { support::ResetMachine(); }

inline unsigned char& Cell(int col, int row) { return IO[map_Cell(col, row)]; }
inline unsigned char& Field(uint16_t rec, int off) { return MEM[(uint16_t)(rec + off)]; }

// Addresses of record i of each table.
inline uint16_t Object(int i) { return (uint16_t)(OBJ_TABLE + i * OBJ_SIZE); }
inline uint16_t Shot(int i) { return (uint16_t)(SHOT_TABLE + i * SHOT_SIZE); }
inline uint16_t Effect(int i) { return (uint16_t)(EFFECT_TABLE + i * EFFECT_SIZE); }
inline uint16_t Turret(int i) { return (uint16_t)(TURRET_TABLE + i * TURRET_SIZE); }

// A row of cells of one code from col, n cells long (wrapping at the seam).
inline void Fill(int col, int row, int n, unsigned char code) {
    for (int i = 0; i < n; ++i) Cell(col + i, row) = code;
}

// Runs the routine at entry and checks that it returned to the holder with
// the call and push tables as it found them.
inline void Run(int entry) {
    game_Run(entry);
    EXPECT_EQ(cnt_sp, 0) << "return levels";
    EXPECT_EQ(sp, tblAdr);
    EXPECT_EQ(SP, tblSP) << "pushes and pops balance";
}

// Queues the low bytes the next LD A,R reads return.  Each queued value
// carries its position in bits 8-14 (the game keeps only the low byte), and
// a marker follows the last, so that Reads() can tell how many were taken.
inline void QueueRandom(const std::vector<int>& lows) {
    int values[64];
    int n = 0;
    for (int v : lows) {
        if (n == 63) break;
        values[n] = (v & 0xFF) | ((n + 1) << 8);
        ++n;
    }
    values[n] = (n + 1) << 8;
    x1_SetNextRandom(values, n + 1);
}

// The number of queued values the routine read.
inline int Reads() { return (x1_rand() >> 8) - 1; }

// Stands in for the host while alive: records every sound-register write
// and frame end of the translated routines, and gives them a keyboard and a
// pad of its own.  The seam is restored when it goes.
struct Host {
    std::vector<std::pair<int, int>> psg;  // (register, value) in order
    int frames = 0;                  // frame ends so far
    int frameFailsAt = -1;           // the frame end (1, 2, ...) whose swap fails
    int joystick = 0xFF;             // joystick port byte of the IN host line
    int closes = 0, mapToggles = 0;  // close requests, map-view flips
    std::vector<std::vector<int>> updates;  // keys held at each UpdateInput, in turn
    int updatesDone = 0;
    Key key;
    Joystick joy0{0};
    GAME_HOST saved = g_host;

    static inline Host* current = nullptr;

    Host() {
        current = this;
        g_host.psg_Set = [](int n, int v) { current->psg.push_back({n, v}); };
        g_host.InputJoystick = [] { return current->joystick; };
        g_host.FrameEnd = [] { return ++current->frames != current->frameFailsAt; };
        g_host.UpdateInput = [] {
            Host& h = *current;
            if (h.updatesDone < (int)h.updates.size()) h.Hold(h.updates[h.updatesDone]);
            else h.Hold({});
            ++h.updatesDone;
        };
        g_host.Close = [] { ++current->closes; };
        g_host.ToggleMap = [] { ++current->mapToggles; };
        g_host.key = &key;
        g_host.joy0 = &joy0;
    }
    ~Host() {
        g_host = saved;
        current = nullptr;
        unsigned char none[256] = {};
        pf_key_SetKeyboardState(none);
    }
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // One keyboard update with exactly these virtual keys down.
    void Hold(std::initializer_list<int> vks) { Hold(std::vector<int>(vks)); }
    void Hold(const std::vector<int>& vks) {
        unsigned char state[256] = {};
        for (int vk : vks) state[vk & 0xFF] = 0x80;
        pf_key_SetKeyboardState(state);
        key.UpdateKey();
    }
    // The values written to one register, in order.
    std::vector<int> Writes(int reg) const {
        std::vector<int> v;
        for (auto& w : psg) if (w.first == reg) v.push_back(w.second);
        return v;
    }
};

// Keys the game reads: the fire keys, Space, the map key, the cursor keys.
inline constexpr int tblRandomKeys[] = {'Q', 'W', 'E', 'C', '7', 'A', 'S', 'X', '4', 'Z', '1',
                                        ' ', 'G', 0x25, 0x26, 0x27, 0x28};

// One pass of random input for whole-game runs: each key the game reads
// held one time in six (or, when only is not 0, that key alone), the pad's
// fire buttons, Select and Start at random with their press edges, and a
// random joystick port byte.
inline void RandomInput(std::mt19937& rng, Host& h, int only) {
    std::vector<int> keys;
    if (only) {
        keys.push_back(only);
    } else {
        for (int vk : tblRandomKeys) if (rng() % 6 == 0) keys.push_back(vk);
    }
    h.Hold(keys);
    Joystick::JOYBUTTON prev = h.joy0.now;
    Joystick::JOYBUTTON now{};
    now.Ru = rng() % 5 == 0;
    now.Rl = rng() % 5 == 0;
    now.Rd = rng() % 5 == 0;
    now.Rr = rng() % 4 == 0;
    now.Se = rng() % 50 == 0;
    now.St = rng() % 50 == 0;
    h.joy0.prev = prev;
    h.joy0.now = now;
    h.joy0.hi = Joystick::JOYBUTTON{};
    h.joy0.hi.Rr = now.Rr && !prev.Rr;
    h.joy0.hi.St = now.St && !prev.St;
    h.joystick = 0xF0 | (int)(rng() & 0x0F);
}

}  // namespace game_test
