// The host screens.
#include "screens.h"

#include "host.h"
#include "pcgtest.h"
#include "platform/pf_window.h"
#include "sys.h"

namespace {

// A line of the explanation, drawn with the bitmap font into the frame.
struct ExplainText {
    int col, row;      // text cell of its first character
    const char* text;  // blanks are drawn as characters too
};

// A pattern cell of the explanation, drawn into the canvas.
struct ExplainCell {
    int col, row;  // text cell
    int code;      // PCG code
};

const ExplainText tblExplainText[] = {
    {5, 2, "TENKEY"}, {12, 2, "or"}, {15, 2, "TRIGGER"},
    {1, 4, "C"}, {3, 4, "7.."}, {25, 5, "..8"}, {30, 5, "SPACE"},
    {1, 7, "X"}, {3, 7, "4.."}, {25, 8, "..2"}, {30, 8, "SPACE"},
    {1, 10, "Z"}, {3, 10, "1.."},
    {5, 13, "CURSOR .... MOVE"},
    {14, 15, "or"},
    {5, 17, "JOYSTICK .. MOVE"},
    {5, 18, " TRIGGER .. ATTACK"},
    {7, 22, "PUSH ANY KEY"},
};

const ExplainCell tblExplainCell[] = {
    // The player's shots beside the fire keys 7, 4 and 1.
    {6, 4, 0x49}, {6, 7, 0x4A}, {6, 10, 0x4B},
    // The player in the carrier's seat, beside 8 and SPACE.
    {18, 4, 0x41}, {19, 4, 0x51},
    {17, 5, 0x69}, {18, 5, 0x44}, {19, 5, 0x54}, {20, 5, 0x6C},
    {17, 6, 0x79}, {18, 6, 0x7A}, {19, 6, 0x7B}, {20, 6, 0x7C},
    // The player on foot beside the carrier with its pilot, beside 2 and SPACE.
    {9, 7, 0x41}, {10, 7, 0x51},
    {9, 8, 0x44}, {10, 8, 0x54},
    {17, 8, 0x69}, {18, 8, 0x6A}, {19, 8, 0x6B}, {20, 8, 0x6C},
    {17, 9, 0x79}, {18, 9, 0x7A}, {19, 9, 0x7B}, {20, 9, 0x7C},
};

// A newly typed character, or a press of one of the pad's leave buttons at
// this update: holding a button does not count again.
bool screens_Leave() {
    const Joystick::JOYBUTTON& hi = sys.joy0.hi;
    return sys_key_hi != 0 || hi.St || hi.Ru || hi.Rd || hi.Rl || hi.Rr;
}

}  // namespace

void PutTitle() {
    // Made once; the title is not shown again, but the texture is kept.
    static Texture* s_pTexTitle = new Texture("qelt-title.bmp");
    sys.m_pBitmap->Clear();
    bool loop = true;
    while (sys.win.FlgActive && loop) {
        sys_input();
        if (screens_Leave()) loop = false;
        sys_draw(*s_pTexTitle);
    }
}

void PutExplain() {
    bool loop = true;
    while (sys.win.FlgActive && loop) {
        sys_input();
        if (screens_Leave()) loop = false;
        sys.m_pBitmap->Clear();
        sys.m_pFont->Color(1, 1, 1);
        for (const ExplainText& t : tblExplainText)
            for (int i = 0; t.text[i]; ++i) sys.m_pFont->Printc(t.col + i, t.row, t.text[i]);
        for (const ExplainCell& c : tblExplainCell) pcgtest_DrawChar(c.col, c.row, c.code);
        sys.m_pBitmap->UpdateTexture();
        sys_draw(*sys.m_pBitmap->m_pTexture);
    }
}

void PutSleep(double sec) {
    double st = sys.getPerformanceCounter();
    bool loop = true;
    while (sys.win.FlgActive && loop) {
        double tm = sys.getPerformanceCounter();
        if (tm - st > sec) loop = false;
        sys_input();
        sys.m_pBitmap->UpdateTexture();
        sys_draw(*sys.m_pBitmap->m_pTexture);
    }
}

namespace {

constexpr char REPLAY_TEXT[] = " REPLAY ?(Y or N)";
constexpr int REPLAY_COL = 3;
constexpr int REPLAY_ROW = 10;
constexpr int REPLAY_LEN = sizeof REPLAY_TEXT - 1;

}  // namespace

bool PutReplay() {
    while (sys.win.FlgActive) {
        sys_input();
        for (int i = 0; i < REPLAY_LEN; ++i) pcgtest_DrawChar(REPLAY_COL + i, REPLAY_ROW, 0x20);
        for (int i = 0; i < REPLAY_LEN; ++i) sys.m_pFont->Printc(REPLAY_COL + i, REPLAY_ROW, REPLAY_TEXT[i]);
        sys.m_pBitmap->UpdateTexture();
        int k = sys_key_hi;
        if (k == 'Y' || k == 'y' || sys.joy0.hi.Rr) return true;
        if (k == 'N' || k == 'n' || sys.joy0.hi.Rd) pf_window_SendClose(sys.win.m_hWnd);
        sys_draw(*sys.m_pBitmap->m_pTexture);
    }
    return false;
}
