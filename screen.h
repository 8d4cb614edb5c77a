// The screen decoder: the emulated screen (the text layer through the PCG
// patterns, the G plane over it and the panel's labels over both), or the
// map view of the whole cell map, drawn into the canvas once per game frame.
#pragma once

// The text layer, mirrored from text VRAM by the view copy: [row][column],
// rows 0-24 and columns 0-39 in use.  Zero at start and never cleared.
extern unsigned char g_text[255][255];

// The map view switch: toggled by key G and by the pad's L2.
extern bool g_flgMap;

// One label bitmap of the status panel and where it stands.
struct PANEL_LABEL {
    const int* tbl;  // bytes of 8 x 8 cells, as DrawPatternOnBitmap reads them
    int cnt;         // number of bytes drawn
    int x, y;        // canvas position of its top-left dot
};

constexpr int PANEL_LABEL_COUNT = 6;
// PELMO, MISSILE, FIGHTER, CARRIER, SCORE and the 0 after the score digits,
// in drawing order.
extern const PANEL_LABEL g_tblPanelLabel[PANEL_LABEL_COUNT];

// Draws the emulated screen, or the map view while g_flgMap is set, into
// the canvas.  Writes only the dots it draws; nothing is cleared.
void DrawScreenOnBitmap();
