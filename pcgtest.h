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

// The value of a hex text: digits 0-9, A-F and a-f, any other character
// counting as 0.  Kept apart from the editor's function of the same name.
namespace pcgtest {
int hex2i(const char* str);
}
