// The seam's defaults and the key routine's host code.
#include "game_host.h"

#include "joystick.h"
#include "key.h"
#include "world.h"
#include "x1.h"

namespace {

void host_NoSound(int, int) {}
// All bits set, so the joystick port byte reads 0xFF, which means no direction is held.
int host_NoJoystick() { return ~0; }
bool host_WindowStays() { return true; }
void host_Nothing() {}

// Keys of the fire codes, tested in this order; later tests win.
constexpr int tblKeysUpLeft[] = {'Q', 'W', 'E', 'C', '7'};
constexpr int tblKeysLeft[] = {'A', 'S', 'X', '4'};
constexpr int tblKeysDownLeft[] = {'Z', '1'};
constexpr int VK_SPACE = 0x20;

template <int N>
bool host_AnyRepeat(Key& key, const int (&keys)[N]) {
    bool any = false;
    // The |= calls repeat on every key of the table, without stopping at the first hit.
    for (int vk : keys) any |= key.repeat(vk);
    return any;
}

}  // namespace

GAME_HOST g_host = {
    host_NoSound, host_NoJoystick, host_WindowStays,
    host_Nothing, host_Nothing, host_Nothing,
    nullptr, nullptr,
};

TEXT_MIRROR g_textMirror;

// Pad buttons are tested after the keys, so a held pad button overrides any key code; a swap
// request then overrides both.
int game_KeyAction() {
    int code = 0;
    if (Key* key = g_host.key) {
        if (host_AnyRepeat(*key, tblKeysUpLeft)) code = ACT_FIRE_UP_LEFT;
        if (host_AnyRepeat(*key, tblKeysLeft)) code = ACT_FIRE_LEFT;
        if (host_AnyRepeat(*key, tblKeysDownLeft)) code = ACT_FIRE_DOWN_LEFT;
    }
    bool swap = false;
    if (Joystick* joy = g_host.joy0) {
        if (joy->now.Ru) code = ACT_FIRE_UP_LEFT;
        if (joy->now.Rl) code = ACT_FIRE_LEFT;
        if (joy->now.Rd) code = ACT_FIRE_DOWN_LEFT;
        swap = joy->hi.Rr;
    }
    // Space counts only when no pad is wired or the pad gave no swap.
    if (!swap && g_host.key) swap = g_host.key->hi(VK_SPACE);
    if (swap) {
        // A swap leaves the carrier when the player is in it and boards otherwise.
        code = MEM[GV_PLAYER + OBJ_STATE] == STATE_IN_CARRIER ? ACT_LEAVE : ACT_BOARD;
    }
    return code;
}
