// Draws the font picture: reads glyphs drawn as text (8 x 8 dots, "#" ink,
// "." paper, each after a line "= <hex code> <name>") and writes them as a
// 128 x 128 24-bit BMP, white ink on black, code c in grid column c & 15
// and grid row c >> 4 counted from the top.
//
//     mkfont glyphs.txt font.bmp
//
// Refuses a source with a malformed glyph, a code given twice, or without
// a glyph for every printable ASCII character and the editor's marks.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bmp_out.h"

namespace {

constexpr int kCell = 8;
constexpr int kSide = 16 * kCell;  // pixels per side of the picture

int Fail(const char* fn, int line, const std::string& what) {
    std::fprintf(stderr, "mkfont: %s:%d: %s\n", fn, line, what.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkfont glyphs.txt font.bmp\n");
        return 1;
    }
    const char* src = argv[1];
    std::ifstream in(src);
    if (!in) return Fail(src, 0, "cannot be read");

    bool ink[kSide][kSide] = {};  // [row from the top][column]
    bool given[256] = {};
    std::string text;
    int lineNo = 0, code = -1, row = 0;
    while (std::getline(in, text)) {
        lineNo++;
        if (code < 0) {
            if (text.empty() || text[0] == '#') continue;
            unsigned c;
            if (text.size() < 4 || text.compare(0, 2, "= ") != 0 || std::sscanf(text.c_str() + 2, "%2x", &c) != 1)
                return Fail(src, lineNo, "expected a glyph line \"= <hex code> <name>\"");
            if (given[c]) return Fail(src, lineNo, "code given twice");
            given[c] = true;
            code = int(c);
            row = 0;
            continue;
        }
        if (text.size() != kCell || text.find_first_not_of("#.") != std::string::npos)
            return Fail(src, lineNo, "a glyph row is eight of \"#\" and \".\"");
        for (int x = 0; x < kCell; x++) ink[(code >> 4) * kCell + row][(code & 15) * kCell + x] = text[x] == '#';
        if (++row == kCell) code = -1;
    }
    if (code >= 0) return Fail(src, lineNo, "the last glyph is short of rows");
    std::vector<int> needed = {0x00, 0x1C, 0x1F};
    for (int c = 0x20; c <= 0x7E; c++) needed.push_back(c);
    for (int c : needed) {
        if (!given[c]) {
            char what[48];
            std::snprintf(what, sizeof what, "no glyph for code %02X", c);
            return Fail(src, lineNo, what);
        }
    }

    const std::vector<unsigned char> bmp =
        bmp_out::Make(kSide, kSide, [&](int x, int y, unsigned char* rgb) {
            rgb[0] = rgb[1] = rgb[2] = ink[y][x] ? 255 : 0;
        });
    if (!bmp_out::Save(argv[2], bmp)) return Fail(argv[2], 0, "cannot be written");
    return 0;
}
