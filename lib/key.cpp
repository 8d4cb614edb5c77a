/*
 * Polls the keyboard state table each update into per-key down, press and repeat state. Keys
 * flagged in g_tblFlgKey become characters through vk2acii and two constant tables built at
 * compile time. UpdateKey must run once per update before the queries, since hi and repeat compare
 * with the previous read. inkey instead pulls events from the window's queue and decodes their
 * modifier bits.
 */
#include "key.h"

#include <climits>
#include <cstring>

#include "platform/pf_window.h"
#include "win.h"

namespace {

constexpr int VK_SHIFT = 0x10;
constexpr int VK_CAPITAL = 0x14;

// Codes 65-90 carry their own value as label. The digit row, numpad, punctuation and the listed
// named keys are flagged; any other code stays unflagged and never enters the buffer.
constexpr std::array<TBLFLGKEY, 256> key_MakeFlgTable() {
    std::array<TBLFLGKEY, 256> t{};
    for (auto& e : t) e = {' ', false};
    const int fed[] = {8, 9, 13, 20, 27, 32, 37, 38, 39, 40, 45, 46, 64};
    for (int vk : fed) t[vk].flg = true;
    for (int vk = 48; vk <= 57; vk++) t[vk].flg = true;
    for (int vk = 65; vk <= 90; vk++) t[vk] = {vk, true};
    for (int vk = 96; vk <= 111; vk++) t[vk].flg = true;
    for (int vk = 96; vk <= 105; vk++) t[vk].ascii = '0' + vk - 96;
    for (int vk = 186; vk <= 192; vk++) t[vk].flg = true;
    for (int vk = 219; vk <= 222; vk++) t[vk].flg = true;
    t[0].ascii = '*';
    t[106].ascii = '*';
    t[107].ascii = '+';
    return t;
}

// Characters of the keys other than letters: without and with Shift.
struct KeyChars {
    unsigned char plain[256];
    unsigned char shifted[256];
};

// A code with no entry here stays 0 in both columns, so vk2acii gives 0 for it.
constexpr KeyChars key_MakeChars() {
    KeyChars k{};
    const char digitsShifted[] = ")!@#$%^&*(";
    for (int i = 0; i < 10; i++) {
        k.plain[0x30 + i] = (unsigned char)('0' + i);
        k.shifted[0x30 + i] = (unsigned char)digitsShifted[i];
    }
    struct Row { int vk; unsigned char plain, shifted; };
    const Row rows[] = {
        {0x08, 0x08, 0x08}, {0x09, 0x09, 0x09}, {0x0D, 0x0A, 0x0A}, {0x1B, 0x1B, 0x1B},
        {0x20, 0x20, 0x20}, {0x27, 0x1C, 0x1C}, {0x25, 0x1D, 0x1D}, {0x26, 0x1E, 0x1E},
        {0x28, 0x1F, 0x1F}, {0x3B, 0x3B, 0x3B},
        {0xBA, ';', ':'}, {0xBB, '=', '+'}, {0xBC, ',', '<'}, {0xBD, '-', '_'},
        {0xBE, '.', '>'}, {0xBF, '/', '?'}, {0xC0, '`', '~'},
        {0xDB, '[', '{'}, {0xDC, '\\', '|'}, {0xDD, ']', '}'}, {0xDE, '\'', '"'},
    };
    for (const Row& r : rows) {
        k.plain[r.vk] = r.plain;
        k.shifted[r.vk] = r.shifted;
    }
    return k;
}

constexpr KeyChars s_keyChars = key_MakeChars();

// Makes the system forget the keys that are down now.
void key_ForgetDown(unsigned char state[256]) {
    pf_key_GetKeyboardState(state);
    // Only the high (down) bit is cleared; the low toggle bit keeps lock states such as Caps Lock.
    for (int i = 0; i < 256; i++) state[i] &= 0x7F;
    pf_key_SetKeyboardState(state);
}

bool key_Valid(int val) { return val >= 0 && val < 256; }

}  // namespace

const std::array<TBLFLGKEY, 256> g_tblFlgKey = key_MakeFlgTable();

int vk2acii(int vk, bool flgShift, int flgCaps) {
    // With neither Shift nor Caps, 0x41 gives 0x41 + 0x20 = 0x61; with both on they cancel, and
    // the letter is lower case too.
    if (vk >= 0x41 && vk <= 0x5A) return ((flgCaps != 0) != flgShift) ? vk : vk + 0x20;
    if (!key_Valid(vk)) return 0;
    return flgShift ? s_keyChars.shifted[vk] : s_keyChars.plain[vk];
}

Key::Key() {
    std::memset(m_keybtn, 0, sizeof m_keybtn);
    std::memset(m_keybuf, 0, sizeof m_keybuf);
    m_keycurrent = 0;
    m_limActive = 0;
    key_ForgetDown(m_key_state);
    // With 20 and 4, a key pressed at update 0 fires at 0 by hi, then at update 19 when the
    // countdown reaches 1, then every 4 updates after that: 23, 27 and so on.
    m_limRepeat1st = 20;
    m_limRepeat2nd = 4;
}

void Key::SetRepatTime(int n, int m) {
    m_limRepeat1st = n;
    m_limRepeat2nd = m;
}

void Key::UpdateKey() {
    pf_key_GetKeyboardState(m_key_state);
    for (int i = 0; i < 256; i++) {
        Keybtn& k = m_keybtn[i];
        k.prev = k.now;
        k.now = (m_key_state[i] & 0x80) != 0;
        k.toggle = (m_key_state[i] & 0x01) != 0;
        if (!k.now) {
            k.limRepeat = 0;
        } else if (!k.prev) {
            k.limRepeat = m_limRepeat1st;
        } else if (k.limRepeat != INT_MIN && --k.limRepeat == 0) {
            // (A countdown that has reached the lowest int stays there: below
            // 0 it never meets 1 again, so the pulse is the same as if it ran on.)
            k.limRepeat = m_limRepeat2nd;
        }
    }
    // Characters of the flagged keys that fire go in at the front ...
    for (int i = 0; i < 256; i++) {
        // Keys firing in the same update go in by code order, each one in front of the last, and a
        // full buffer drops its last entry.
        if (!g_tblFlgKey[i].flg || !repeat(i)) continue;
        std::memmove(m_keybuf + 1, m_keybuf, sizeof(int) * (MAX_KEYBUF - 1));
        m_keybuf[0] = vk2acii(i, m_keybtn[VK_SHIFT].now, m_keybtn[VK_CAPITAL].toggle);
    }
    // ... and one comes out per update.
    m_keycurrent = m_keybuf[0];
    std::memmove(m_keybuf, m_keybuf + 1, sizeof(int) * (MAX_KEYBUF - 1));
    m_keybuf[MAX_KEYBUF - 1] = 0;
}

bool Key::now(int val) { return key_Valid(val) && m_keybtn[val].now; }

bool Key::hi(int val) { return key_Valid(val) && m_keybtn[val].now && !m_keybtn[val].prev; }

bool Key::repeat(int val) { return key_Valid(val) && (m_keybtn[val].limRepeat == 1 || hi(val)); }

Keybtn Key::Get(int val) { return key_Valid(val) ? m_keybtn[val] : Keybtn{}; }

Vkey Key::inkey() {
    int vk, word;
    vkbuf_get(&vk, &word);
    Vkey v;
    v.vk = vk;
    v.shift = (word >> WIN_SHIFT) & 1;
    v.ctrl = (word >> WIN_CTRL) & 1;
    v.alt = (word >> WIN_ALT) & 1;
    v.caps = (word >> WIN_CAPS) & 1;
    v.ascii = vk2acii(vk, v.shift, v.caps);
    return v;
}

void Key::Clear() {
    vkbuf_Clear();
    std::memset(m_keybtn, 0, sizeof m_keybtn);
    vkbuf_Clear();
    key_ForgetDown(m_key_state);
    std::memset(m_keybuf, 0, sizeof m_keybuf);
}
