// The PCG pattern table: one 8 x 8 picture in eight colours for every
// character code the game shows, and the drawing of patterns and of the
// panel's label bitmaps into the canvas.
#pragma once

// One pattern.
struct PCG_DATA {
    int to;            // the character code the pattern draws
    const char* data;  // 50 characters: the blue, red and green planes, each
                       // 16 hex digits (rows 0-7, two digits a row, bit 7 the
                       // leftmost dot), the planes separated by one blank
};

constexpr int PCG_COUNT = 112;
// Ascending by code, each code once.
extern const PCG_DATA g_pcg_data[PCG_COUNT];

// Draws the set dots of a label table into the canvas from (px, py): byte
// s is row s % 8 of cell s / 8, cells side by side to the right, bit 7 the
// leftmost dot; set dots get (128, 128, 128), clear ones are left alone.
void DrawPatternOnBitmap(int px, int py, int* tblPattern, int cntPattern);

// Draws the pattern of code c into text cell (lx, ly), canvas dots
// (lx * 8, ly * 8) to (lx * 8 + 7, ly * 8 + 7): every dot, each channel 0
// or the weight of its bit (1 for the rightmost dot up to 128).  A code
// without a pattern draws nothing.
void pcgtest_DrawChar(int lx, int ly, int c);

// A test picture of every pattern, code c in text cell (c & 15, c >> 4)
// (column and row exchanged when flgRot is not 0), and a red dot under the
// pointer while the left mouse button is down.
void pcgtest_Draw(int flgRot);

// The value of a hex text: digits 0-9, A-F and a-f, any other character
// counting as 0.  Kept apart from the editor's function of the same name.
namespace pcgtest {
int hex2i(const char* str);
}
