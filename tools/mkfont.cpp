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

namespace {

constexpr int kCell = 8;
constexpr int kSide = 16 * kCell;  // pixels per side of the picture

int Fail(const char* fn, int line, const std::string& what) {
    std::fprintf(stderr, "mkfont: %s:%d: %s\n", fn, line, what.c_str());
    return 1;
}

void PutLe(std::vector<unsigned char>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; i++) out.push_back((unsigned char)(v >> (8 * i)));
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

    // 24 bits a pixel; rows of 384 bytes need no padding; bottom row first.
    std::vector<unsigned char> bmp = {'B', 'M'};
    const uint32_t pixelBytes = kSide * kSide * 3;
    PutLe(bmp, 54 + pixelBytes, 4);  // file size
    PutLe(bmp, 0, 4);                // reserved
    PutLe(bmp, 54, 4);               // offset of the pixels
    PutLe(bmp, 40, 4);               // info header size
    PutLe(bmp, kSide, 4);            // width
    PutLe(bmp, kSide, 4);            // height: bottom-up
    PutLe(bmp, 1, 2);                // planes
    PutLe(bmp, 24, 2);               // bits per pixel
    PutLe(bmp, 0, 4);                // no compression
    PutLe(bmp, pixelBytes, 4);
    PutLe(bmp, 2835, 4);             // 72 dots per inch
    PutLe(bmp, 2835, 4);
    PutLe(bmp, 0, 4);
    PutLe(bmp, 0, 4);
    for (int y = kSide - 1; y >= 0; y--)
        for (int x = 0; x < kSide; x++)
            for (int i = 0; i < 3; i++) bmp.push_back(ink[y][x] ? 255 : 0);

    FILE* fp = std::fopen(argv[2], "wb");
    if (!fp) return Fail(argv[2], 0, "cannot be written");
    bool ok = std::fwrite(bmp.data(), 1, bmp.size(), fp) == bmp.size();
    ok = std::fclose(fp) == 0 && ok;
    if (!ok) return Fail(argv[2], 0, "cannot be written");
    return 0;
}
