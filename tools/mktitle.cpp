// Draws the title picture from a drawing given as text: a list of commands
// that paint a 320 x 200 picture in order, each over what is there, and
// writes it as a 24-bit BMP.  Text is drawn with the glyphs of the font
// source (assets/font/glyphs.txt).
//
//     mktitle title.txt glyphs.txt qelt-title.bmp
//
// The commands, one a line ("#" starts a comment line):
//   size W H                       first; the picture must be 320 x 200
//   colour C RRGGBB                names a colour by one character
//   fill C                         the whole picture
//   rect X Y W H C                 a rectangle
//   gradient X Y W H C1 C2         a rectangle shaded from C1 at the top to C2
//   poly C X,Y X,Y X,Y ...         a filled polygon (pixel centres inside)
//   speckle ON C COUNT SEED        COUNT tries at pixels of colour ON, made C
//   shape NAME / rows / end        a mask drawn as text: "#" set, "." clear
//   stamp NAME X Y S C [C2]        the mask at scale S, shaded from C to C2
//   picture X Y S / rows / end     dots of named colours, "." left as it is
//   text X Y S C WORDS...          the words in the font's glyphs at scale S
//
// Refuses, with the line at fault, an unknown command, a wrong number or
// value of arguments, an unnamed colour, a name given twice, a block of
// uneven rows or without its end, anything reaching outside the picture, a
// character without a glyph, and a picture with a pixel left unpainted.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bmp_out.h"

namespace {

constexpr int kW = 320, kH = 200;  // the picture's only size
constexpr int kGlyph = 8;          // font glyphs are 8 x 8 dots

struct Rgb {
    unsigned char r, g, b;
};

struct Drawing {
    Rgb px[kH][kW] = {};        // [row from the top][column]
    bool painted[kH][kW] = {};  // every pixel must be painted at least once
    std::map<char, Rgb> colours;
    std::map<std::string, std::vector<std::string>> shapes;
    std::vector<std::string> glyphs[256];  // rows of "#" and "."; empty when not given

    void Put(int x, int y, Rgb c) {
        px[y][x] = c;
        painted[y][x] = true;
    }
};

// The message of a refusal; empty while all is well.
std::string g_fault;
const char* g_file;
int g_line;

bool Fail(const std::string& what) {
    if (g_fault.empty()) {
        char where[64];
        std::snprintf(where, sizeof where, ":%d: ", g_line);
        g_fault = std::string("mktitle: ") + g_file + where + what;
    }
    return false;
}

bool Int(const std::string& s, int& v) {
    char* end = nullptr;
    long n = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end || n < -100000 || n > 100000) return Fail("\"" + s + "\" is not a whole number");
    v = int(n);
    return true;
}

bool Colour(const Drawing& d, const std::string& s, Rgb& c) {
    if (s.size() != 1) return Fail("a colour is named by one character, not \"" + s + "\"");
    auto it = d.colours.find(s[0]);
    if (it == d.colours.end()) return Fail("colour \"" + s + "\" is not named");
    c = it->second;
    return true;
}

// A rectangle that must lie inside the picture and hold a pixel.
bool Area(const std::vector<std::string>& a, size_t at, int& x, int& y, int& w, int& h) {
    if (!Int(a[at], x) || !Int(a[at + 1], y) || !Int(a[at + 2], w) || !Int(a[at + 3], h)) return false;
    if (w <= 0 || h <= 0) return Fail("an area needs a width and a height above 0");
    if (x < 0 || y < 0 || x + w > kW || y + h > kH) return Fail("the area reaches outside the picture");
    return true;
}

Rgb Blend(Rgb a, Rgb b, int i, int n) {
    // i of n steps from a to b; n = 1 gives a.
    auto mix = [&](int p, int q) { return (unsigned char)(n <= 1 ? p : p + (q - p) * i / (n - 1)); };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b)};
}

// Rows of a block drawn as text: every row as long as the first, only the
// given characters; the caller checks what the characters name.
bool Block(std::istream& in, std::vector<std::string>& rows) {
    std::string text;
    int start = g_line;
    while (std::getline(in, text)) {
        g_line++;
        if (text == "end") {
            if (rows.empty()) return Fail("a block without rows");
            return true;
        }
        if (!rows.empty() && text.size() != rows[0].size())
            return Fail("a block's rows must all be as long as its first");
        if (text.empty()) return Fail("an empty row inside a block");
        rows.push_back(text);
    }
    g_line = start;
    return Fail("the block has no \"end\"");
}

// A mask or a picture of w x h dots at scale s must fit.
bool Fits(int x, int y, int w, int h, int s) {
    if (s < 1 || s > 16) return Fail("a scale is 1 to 16");
    if (x < 0 || y < 0 || x + w * s > kW || y + h * s > kH) return Fail("it reaches outside the picture");
    return true;
}

void FillPoly(Drawing& d, const std::vector<std::pair<int, int>>& pts, Rgb c) {
    for (int y = 0; y < kH; ++y) {
        double cy = y + 0.5;
        std::vector<double> xs;
        for (size_t i = 0; i < pts.size(); ++i) {
            auto [x0, y0] = pts[i];
            auto [x1, y1] = pts[(i + 1) % pts.size()];
            if ((y0 <= cy) == (y1 <= cy)) continue;  // the edge does not cross this row
            xs.push_back(x0 + (cy - y0) * (x1 - x0) / (y1 - y0));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2)
            for (int x = 0; x < kW; ++x)
                if (x + 0.5 >= xs[i] && x + 0.5 < xs[i + 1]) d.Put(x, y, c);
    }
}

bool Command(Drawing& d, std::istream& in, const std::vector<std::string>& a, bool& sized) {
    const std::string& cmd = a[0];
    auto args = [&](size_t n) { return a.size() == n + 1 ? true : Fail("\"" + cmd + "\" takes " + std::to_string(n) + " arguments"); };
    if (cmd == "size") {
        int w, h;
        if (sized) return Fail("the size is given twice");
        if (!args(2) || !Int(a[1], w) || !Int(a[2], h)) return false;
        if (w != kW || h != kH) return Fail("the title picture is 320 x 200");
        sized = true;
        return true;
    }
    if (!sized) return Fail("the first command is \"size 320 200\"");
    if (cmd == "colour") {
        unsigned v;
        if (!args(2)) return false;
        if (a[1].size() != 1 || a[1] == "." || a[1] == "#") return Fail("a colour's name is one character other than \".\" and \"#\"");
        if (a[2].size() != 6 || a[2].find_first_not_of("0123456789abcdefABCDEF") != std::string::npos ||
            std::sscanf(a[2].c_str(), "%x", &v) != 1)
            return Fail("a colour is six hex digits RRGGBB");
        if (!d.colours.emplace(a[1][0], Rgb{(unsigned char)(v >> 16), (unsigned char)(v >> 8), (unsigned char)v}).second)
            return Fail("colour \"" + a[1] + "\" is named twice");
        return true;
    }
    if (cmd == "fill") {
        Rgb c;
        if (!args(1) || !Colour(d, a[1], c)) return false;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) d.Put(x, y, c);
        return true;
    }
    if (cmd == "rect" || cmd == "gradient") {
        bool shade = cmd == "gradient";
        int x, y, w, h;
        Rgb c, c2;
        if (!args(shade ? 6 : 5) || !Area(a, 1, x, y, w, h) || !Colour(d, a[5], c)) return false;
        c2 = c;
        if (shade && !Colour(d, a[6], c2)) return false;
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) d.Put(x + i, y + j, Blend(c, c2, j, h));
        return true;
    }
    if (cmd == "poly") {
        Rgb c;
        if (a.size() < 5) return Fail("\"poly\" takes a colour and at least three points X,Y");
        if (!Colour(d, a[1], c)) return false;
        std::vector<std::pair<int, int>> pts;
        for (size_t i = 2; i < a.size(); ++i) {
            size_t comma = a[i].find(',');
            int x, y;
            if (comma == std::string::npos) return Fail("a point is X,Y, not \"" + a[i] + "\"");
            if (!Int(a[i].substr(0, comma), x) || !Int(a[i].substr(comma + 1), y)) return false;
            if (x < 0 || x > kW || y < 0 || y > kH) return Fail("point " + a[i] + " lies outside the picture");
            pts.push_back({x, y});
        }
        FillPoly(d, pts, c);
        return true;
    }
    if (cmd == "speckle") {
        Rgb on, c;
        int count, seed;
        if (!args(4) || !Colour(d, a[1], on) || !Colour(d, a[2], c) || !Int(a[3], count) || !Int(a[4], seed))
            return false;
        if (count < 0) return Fail("a count is 0 or more");
        uint32_t r = uint32_t(seed) * 2654435761u + 1;
        for (int i = 0; i < count; ++i) {
            r = r * 1103515245u + 12345u;
            int x = int((r >> 8) % kW);
            r = r * 1103515245u + 12345u;
            int y = int((r >> 8) % kH);
            Rgb& p = d.px[y][x];
            if (p.r == on.r && p.g == on.g && p.b == on.b) d.Put(x, y, c);
        }
        return true;
    }
    if (cmd == "shape") {
        if (!args(1)) return false;
        if (d.shapes.count(a[1])) return Fail("shape \"" + a[1] + "\" is given twice");
        std::vector<std::string> rows;
        if (!Block(in, rows)) return false;
        int first = g_line - int(rows.size());
        for (size_t j = 0; j < rows.size(); ++j) {
            if (rows[j].find_first_not_of("#.") != std::string::npos) {
                g_line = first + int(j);
                return Fail("a shape's rows are of \"#\" and \".\"");
            }
        }
        d.shapes[a[1]] = rows;
        return true;
    }
    if (cmd == "stamp") {
        int x, y, s;
        Rgb c, c2;
        if (a.size() != 6 && a.size() != 7) return Fail("\"stamp\" takes a shape, X, Y, a scale and one or two colours");
        auto it = d.shapes.find(a[1]);
        if (it == d.shapes.end()) return Fail("shape \"" + a[1] + "\" is not given");
        const std::vector<std::string>& rows = it->second;
        int w = int(rows[0].size()), h = int(rows.size());
        if (!Int(a[2], x) || !Int(a[3], y) || !Int(a[4], s) || !Colour(d, a[5], c)) return false;
        c2 = c;
        if (a.size() == 7 && !Colour(d, a[6], c2)) return false;
        if (!Fits(x, y, w, h, s)) return false;
        for (int j = 0; j < h * s; ++j)
            for (int i = 0; i < w * s; ++i)
                if (rows[size_t(j / s)][size_t(i / s)] == '#') d.Put(x + i, y + j, Blend(c, c2, j, h * s));
        return true;
    }
    if (cmd == "picture") {
        int x, y, s;
        if (!args(3) || !Int(a[1], x) || !Int(a[2], y) || !Int(a[3], s)) return false;
        std::vector<std::string> rows;
        int at = g_line;
        if (!Block(in, rows)) return false;
        int first = g_line - int(rows.size());
        for (size_t j = 0; j < rows.size(); ++j) {
            for (char ch : rows[j]) {
                if (ch != '.' && !d.colours.count(ch)) {
                    g_line = first + int(j);
                    return Fail(std::string("colour \"") + ch + "\" is not named");
                }
            }
        }
        int w = int(rows[0].size()), h = int(rows.size());
        g_line = at;
        if (!Fits(x, y, w, h, s)) return false;
        g_line = first + h;
        for (int j = 0; j < h * s; ++j)
            for (int i = 0; i < w * s; ++i) {
                char ch = rows[size_t(j / s)][size_t(i / s)];
                if (ch != '.') d.Put(x + i, y + j, d.colours[ch]);
            }
        return true;
    }
    if (cmd == "text") {
        int x, y, s;
        Rgb c;
        if (a.size() < 6) return Fail("\"text\" takes X, Y, a scale, a colour and words");
        if (!Int(a[1], x) || !Int(a[2], y) || !Int(a[3], s) || !Colour(d, a[4], c)) return false;
        std::string words = a[5];
        for (size_t i = 6; i < a.size(); ++i) words += " " + a[i];
        for (unsigned char ch : words)
            if (d.glyphs[ch].empty()) return Fail(std::string("the font has no glyph for \"") + char(ch) + "\"");
        if (!Fits(x, y, int(words.size()) * kGlyph, kGlyph, s)) return false;
        for (size_t k = 0; k < words.size(); ++k) {
            const std::vector<std::string>& g = d.glyphs[(unsigned char)words[k]];
            for (int j = 0; j < kGlyph * s; ++j)
                for (int i = 0; i < kGlyph * s; ++i)
                    if (g[size_t(j / s)][size_t(i / s)] == '#') d.Put(x + int(k) * kGlyph * s + i, y + j, c);
        }
        return true;
    }
    return Fail("unknown command \"" + cmd + "\"");
}

// The glyphs of the font source, as mkfont reads them; that tool checks
// the source in full, so only what drawing needs is checked here.
bool ReadGlyphs(Drawing& d, const char* fn) {
    std::ifstream in(fn);
    g_file = fn;
    g_line = 0;
    if (!in) return Fail("cannot be read");
    std::string text;
    int code = -1;
    while (std::getline(in, text)) {
        g_line++;
        if (code < 0) {
            unsigned c;
            if (text.compare(0, 2, "= ") == 0 && std::sscanf(text.c_str() + 2, "%2x", &c) == 1) code = int(c);
            continue;
        }
        if (text.size() != kGlyph || text.find_first_not_of("#.") != std::string::npos)
            return Fail("a glyph row is eight of \"#\" and \".\"");
        d.glyphs[code].push_back(text);
        if (d.glyphs[code].size() == kGlyph) code = -1;
    }
    if (code >= 0) return Fail("the last glyph is short of rows");
    return true;
}

int Refuse() {
    std::fprintf(stderr, "%s\n", g_fault.c_str());
    return 1;
}
int Refuse(const std::string& what) {
    Fail(what);
    return Refuse();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: mktitle title.txt glyphs.txt qelt-title.bmp\n");
        return 1;
    }
    static Drawing d;  // too large for the stack
    if (!ReadGlyphs(d, argv[2])) return Refuse();

    const char* src = argv[1];
    g_file = src;
    g_line = 0;
    std::ifstream in(src);
    if (!in) return Refuse("cannot be read");
    std::string text;
    bool sized = false;
    while (std::getline(in, text)) {
        g_line++;
        std::istringstream ss(text);
        std::vector<std::string> a;
        for (std::string w; ss >> w;) a.push_back(w);
        if (a.empty() || a[0][0] == '#') continue;
        if (!Command(d, in, a, sized)) return Refuse();
    }
    if (!sized) return Refuse("the first command is \"size 320 200\"");
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (!d.painted[y][x]) {
                char what[80];
                std::snprintf(what, sizeof what, "pixel (%d, %d) is never painted", x, y);
                return Refuse(what);
            }

    const std::vector<unsigned char> bmp = bmp_out::Make(kW, kH, [&](int x, int y, unsigned char* rgb) {
        const Rgb& p = d.px[y][x];
        rgb[0] = p.r;
        rgb[1] = p.g;
        rgb[2] = p.b;
    });

    g_file = argv[3];
    g_line = 0;
    if (!bmp_out::Save(argv[3], bmp)) {
        std::remove(argv[3]);
        return Refuse("cannot be written");
    }
    return 0;
}
