// Builds the memory image qelt.bin from the readable sources of a world
// directory:
//
//   map.txt     the 128 x 256 cell world, one character per cell, row 0x40
//               first; what is placed where is drawn in its own letters
//               ('S' marks the two seat cells of the carrier when the player
//               starts in its seat, his bottom row in them)
//   digits.txt  the ten digit glyphs, 8 x 8 dots each
//   world.txt   the wall-shape table, the sound generator's start values
//               and the initial game variables
//
// Every table goes to its file offset; the terrain becomes the alternating
// runs.  The image is checked with the rules the game relies on and is
// not written when it breaks one.
//
//   mkworld <world directory> <output file>
//
// The shipped level's sources are assets/world/; small levels for the tests
// are kept in the same form beside them, in tests/data/<level>/.
#include <cctype>
#include <cstdarg>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "world.h"

namespace {

// A line of a source file with its number, comments (';' to the end of
// the line) removed by the readers that allow them.
struct Line {
    int number;
    std::string text;
};

std::string g_file;   // the source being read, for messages

[[noreturn]] void Fail(int line, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void Fail(int line, const char* fmt, ...) {
    std::fprintf(stderr, "mkworld: %s", g_file.c_str());
    if (line > 0) std::fprintf(stderr, ":%d", line);
    std::fprintf(stderr, ": ");
    va_list ap;
    va_start(ap, fmt);
    std::vfprintf(stderr, fmt, ap);
    va_end(ap);
    std::fprintf(stderr, "\n");
    std::exit(1);
}

// Reads a text file as lines, without line ends.
std::vector<Line> ReadLines(const std::string& path) {
    g_file = path;
    FILE* fp = std::fopen(path.c_str(), "rb");
    if (!fp) Fail(0, "cannot open: %s", std::strerror(errno));
    std::vector<Line> lines;
    std::string cur;
    int c, number = 1;
    while ((c = std::fgetc(fp)) != EOF) {
        if (c == '\n') {
            lines.push_back({number++, cur});
            cur.clear();
        } else if (c != '\r') {
            cur += (char)c;
        }
    }
    if (!cur.empty()) lines.push_back({number, cur});
    std::fclose(fp);
    return lines;
}

// Lines that are neither empty nor comments (a ';' in column 0).
std::vector<Line> ContentLines(const std::string& path) {
    std::vector<Line> out;
    for (Line& l : ReadLines(path))
        if (!l.text.empty() && l.text[0] != ';') out.push_back(l);
    return out;
}

// ---------------------------------------------------------------------------
// The map

// What a letter of the map stands for: its footprint and, for things of the
// placement table, where their pairs go.
struct Marker {
    char ch;
    const char* name;
    int w, h;
    int count;          // how many the level must hold
    uint16_t table;     // placement table of the kind, 0 for none
};
const Marker kMarkers[] = {
    {'E', "heavy enemy", 2, 2, OBJ_HEAVY_COUNT, IMG_PLACE_HEAVY},
    {'e', "light enemy", 2, 2, OBJ_LIGHT_COUNT, IMG_PLACE_LIGHT},
    {'T', "heavy turret", 2, 1, TURRET_HEAVY_COUNT, IMG_PLACE_HEAVY_TURRET},
    {'t', "light turret", 2, 1, TURRET_LIGHT_COUNT, IMG_PLACE_LIGHT_TURRET},
    {'M', "mobile turret", 2, 1, TURRET_MOBILE_COUNT, IMG_PLACE_MOBILE_TURRET},
    {'B', "bonus block", 2, 1, BONUS_COUNT, IMG_PLACE_BONUS},
    {'*', "mine", 2, 1, MINE_COUNT, IMG_PLACE_MINE},
    {'P', "player", 2, 2, 1, 0},
    {'C', "carrier", 4, 2, 1, 0},
};

struct Map {
    std::vector<unsigned char> terrain = std::vector<unsigned char>(MAP_CELLS, 0);
    // Anchors (column, row) of each marker kind, in reading order.
    std::vector<std::pair<int, int>> found[sizeof kMarkers / sizeof kMarkers[0]];
};

// The seat cells: the carrier's two middle top cells, which a player who
// starts in the seat shares with it, his bottom row in them.
constexpr char kSeat = 'S';
bool SeatCellOf(char marker, int dx, int dy) {
    if (marker == 'P') return dy == 1;
    if (marker == 'C') return dy == 0 && dx >= SEAT_DCOL && dx < SEAT_DCOL + 2;
    return false;
}

Map ReadMap(const std::string& path) {
    std::vector<Line> lines = ContentLines(path);
    if (lines.size() != (size_t)MAP_ROWS)
        Fail(0, "%zu map rows instead of %d", lines.size(), MAP_ROWS);
    for (const Line& l : lines)
        if (l.text.size() != (size_t)MAP_COLS)
            Fail(l.number, "%zu columns instead of %d", l.text.size(), MAP_COLS);

    Map map;
    std::vector<bool> used((size_t)MAP_CELLS, false);
    // Which footprints took each seat cell: 1 the player's, 2 the carrier's.
    std::vector<unsigned char> seat((size_t)MAP_CELLS, 0);
    std::vector<std::pair<int, int>> seats;   // (column, line number)
    int base = 0;
    for (int y = 0; y < MAP_ROWS; ++y) {
        const Line& l = lines[(size_t)y];
        int row = MAP_ROW_TOP + y;
        for (int col = 0; col < MAP_COLS; ++col) {
            char ch = l.text[(size_t)col];
            size_t i = (size_t)(y * MAP_COLS + col);
            if (ch == '#') {
                map.terrain[i] = CELL_TERRAIN;
                continue;
            }
            if (ch == '.') continue;
            if (ch == kSeat) {
                seats.push_back({y * MAP_COLS + col, l.number});
                continue;
            }
            if (ch == '|') {
                if (col != BARRIER_COL)
                    Fail(l.number, "'|' at column 0x%02X: it marks the barrier column 0x%02X only", col,
                         BARRIER_COL);
                continue;
            }
            if (ch == 'b') {
                if (col != BASE_COL || row < BASE_ROW || row >= BASE_ROW + BASE_HEIGHT)
                    Fail(l.number, "base cell at (0x%02X, 0x%02X): the base stands at column %d, rows 0x%02X-0x%02X",
                         col, row, BASE_COL, BASE_ROW, BASE_ROW + BASE_HEIGHT - 1);
                ++base;
                continue;
            }
            if (used[i]) continue;
            size_t k = 0;
            while (k < sizeof kMarkers / sizeof kMarkers[0] && kMarkers[k].ch != ch) ++k;
            if (k == sizeof kMarkers / sizeof kMarkers[0])
                Fail(l.number, "unknown character '%c' at column 0x%02X", ch, col);
            const Marker& m = kMarkers[k];
            // The marker's cell is the top-left of a whole footprint in its letter.
            for (int dy = 0; dy < m.h; ++dy)
                for (int dx = 0; dx < m.w; ++dx) {
                    int x = col + dx, yy = y + dy;
                    size_t j = (size_t)(yy * MAP_COLS + x);
                    char at = x < MAP_COLS && yy < MAP_ROWS ? lines[(size_t)yy].text[(size_t)x] : 0;
                    if (at == kSeat && SeatCellOf(ch, dx, dy)) {
                        seat[j] = (unsigned char)(seat[j] | (ch == 'P' ? 1 : 2));
                        continue;
                    }
                    if (at != ch || used[j])
                        Fail(l.number, "%s at (0x%02X, 0x%02X) is not drawn as a whole %d x %d block of '%c'",
                             m.name, col, row, m.w, m.h, ch);
                    used[j] = true;
                }
            map.found[k].push_back({col, row});
        }
    }
    // A seat cell belongs to both: the player's bottom row and the carrier's seat.
    for (const std::pair<int, int>& s : seats)
        if (seat[(size_t)s.first] != 3)
            Fail(s.second, "seat cell '%c' at (0x%02X, 0x%02X) is not under the player in the carrier's seat", kSeat,
                 s.first % MAP_COLS, MAP_ROW_TOP + s.first / MAP_COLS);
    if (base != BASE_HEIGHT)
        Fail(0, "the base must be drawn as 'b' at column %d, rows 0x%02X-0x%02X", BASE_COL, BASE_ROW,
             BASE_ROW + BASE_HEIGHT - 1);
    for (size_t k = 0; k < sizeof kMarkers / sizeof kMarkers[0]; ++k)
        if (map.found[k].size() != (size_t)kMarkers[k].count)
            Fail(0, "%zu of '%c' (%s) instead of %d", map.found[k].size(), kMarkers[k].ch, kMarkers[k].name,
                 kMarkers[k].count);
    return map;
}

// ---------------------------------------------------------------------------
// The digit glyphs: 80 lines of 8 dots, '#' set and '.' clear, digit 0 first.

void ReadDigits(const std::string& path, unsigned char* out) {
    std::vector<Line> lines = ContentLines(path);
    if (lines.size() != (size_t)IMG_DIGITS_SIZE)
        Fail(0, "%zu glyph rows instead of %d (10 digits of 8 rows)", lines.size(), IMG_DIGITS_SIZE);
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        if (l.text.size() != 8) Fail(l.number, "a glyph row has 8 dots, not %zu", l.text.size());
        unsigned char bits = 0;
        for (int x = 0; x < 8; ++x) {
            char ch = l.text[(size_t)x];
            if (ch != '#' && ch != '.') Fail(l.number, "a dot is '#' or '.', not '%c'", ch);
            if (ch == '#') bits = (unsigned char)(bits | (0x80 >> x));
        }
        out[i] = bits;
    }
}

// ---------------------------------------------------------------------------
// world.txt: one "key value..." per line; numbers in C notation (0x1F, 31).

struct Settings {
    int walls[IMG_WALLS_SIZE];
    int psg[IMG_PSG_SIZE];
    unsigned char vars[GV_SIZE] = {};
    bool cameraColAuto = false;   // "auto": placed around the player
    bool cameraRowAuto = false;
};

struct Key {
    const char* name;
    int count;       // values on the line
    int offset;      // game variable offset, or -1 for the two tables
};
const Key kKeys[] = {
    {"walls", IMG_WALLS_SIZE, -1},
    {"psg", IMG_PSG_SIZE, -1},
    {"camera_column", 1, GV_CAMERA_COL - WORK_BEGIN},
    {"camera_row", 1, GV_CAMERA_ROW - WORK_BEGIN},
    {"carrier_hits", 1, GV_CARRIER_HITS - WORK_BEGIN},
    {"score", 1, GV_SCORE - WORK_BEGIN},
    {"explosion", 1, GV_EXPLOSION - WORK_BEGIN},
    {"player_dx", 1, GV_PLAYER - WORK_BEGIN + OBJ_DX},
    {"player_dy", 1, GV_PLAYER - WORK_BEGIN + OBJ_DY},
    {"player_state", 1, GV_PLAYER - WORK_BEGIN + OBJ_STATE},
    {"player_missiles", 1, GV_PLAYER - WORK_BEGIN + OBJ_MISSILES},
    {"player_input", 1, GV_PLAYER - WORK_BEGIN + OBJ_INPUT},
    {"player_pattern", 1, GV_PLAYER - WORK_BEGIN + OBJ_PATTERN},
    {"player_energy", 1, GV_PLAYER - WORK_BEGIN + OBJ_ENERGY},
    {"player_hits", 1, GV_PLAYER - WORK_BEGIN + OBJ_HITS},
};

Settings ReadSettings(const std::string& path) {
    Settings s;
    bool seen[sizeof kKeys / sizeof kKeys[0]] = {};
    for (Line& l : ContentLines(path)) {
        std::string text = l.text.substr(0, l.text.find(';'));
        std::vector<std::string> words;
        for (size_t i = 0; i < text.size();) {
            while (i < text.size() && std::isspace((unsigned char)text[i])) ++i;
            size_t j = i;
            while (j < text.size() && !std::isspace((unsigned char)text[j])) ++j;
            if (j > i) words.push_back(text.substr(i, j - i));
            i = j;
        }
        if (words.empty()) continue;
        size_t k = 0;
        while (k < sizeof kKeys / sizeof kKeys[0] && words[0] != kKeys[k].name) ++k;
        if (k == sizeof kKeys / sizeof kKeys[0]) Fail(l.number, "unknown key '%s'", words[0].c_str());
        const Key& key = kKeys[k];
        if (seen[k]) Fail(l.number, "'%s' is given twice", key.name);
        seen[k] = true;
        if (words.size() != (size_t)key.count + 1)
            Fail(l.number, "'%s' takes %d value%s, not %zu", key.name, key.count, key.count == 1 ? "" : "s",
                 words.size() - 1);
        if (key.offset == GV_SCORE - WORK_BEGIN) {
            // Six decimal digits, packed two to a byte, lowest byte first.
            const std::string& d = words[1];
            if (d.size() != 6 || d.find_first_not_of("0123456789") != std::string::npos)
                Fail(l.number, "'score' is six decimal digits, not '%s'", d.c_str());
            for (int i = 0; i < SCORE_BYTES; ++i) {
                int hi = d[(size_t)(4 - 2 * i)] - '0', lo = d[(size_t)(5 - 2 * i)] - '0';
                s.vars[key.offset + i] = (unsigned char)(hi << 4 | lo);
            }
            continue;
        }
        if (words[1] == "auto" && key.offset == GV_CAMERA_COL - WORK_BEGIN) {
            s.cameraColAuto = true;
            continue;
        }
        if (words[1] == "auto" && key.offset == GV_CAMERA_ROW - WORK_BEGIN) {
            s.cameraRowAuto = true;
            continue;
        }
        for (int i = 0; i < key.count; ++i) {
            const char* w = words[(size_t)i + 1].c_str();
            char* end = nullptr;
            long v = std::strtol(w, &end, 0);
            if (*end != 0 || v < -128 || v > 255) Fail(l.number, "'%s' is not a byte value", w);
            unsigned char b = (unsigned char)(v & 0xFF);
            if (key.offset < 0) {
                (k == 0 ? s.walls : s.psg)[i] = b;
            } else {
                s.vars[key.offset] = b;
            }
        }
    }
    for (size_t k = 0; k < sizeof kKeys / sizeof kKeys[0]; ++k)
        if (!seen[k]) Fail(0, "'%s' is missing", kKeys[k].name);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkworld <world directory> <output file>\n");
        return 2;
    }
    std::string dir = argv[1];
    std::string outPath = argv[2];

    Map map = ReadMap(dir + "/map.txt");
    std::vector<unsigned char> img((size_t)IMG_ROOM, 0);
    ReadDigits(dir + "/digits.txt", &img[(size_t)img_Offset(IMG_DIGITS)]);
    Settings s = ReadSettings(dir + "/world.txt");

    for (int i = 0; i < IMG_WALLS_SIZE; ++i) img[(size_t)(img_Offset(IMG_WALLS) + i)] = (unsigned char)s.walls[i];
    for (int i = 0; i < IMG_PSG_SIZE; ++i) img[(size_t)(img_Offset(IMG_PSG) + i)] = (unsigned char)s.psg[i];

    // The positions drawn in the map: placements, player and carrier.
    for (size_t k = 0; k < sizeof kMarkers / sizeof kMarkers[0]; ++k) {
        const Marker& m = kMarkers[k];
        for (size_t i = 0; i < map.found[k].size(); ++i) {
            unsigned char col = (unsigned char)map.found[k][i].first;
            unsigned char row = (unsigned char)map.found[k][i].second;
            if (m.table) {
                size_t at = (size_t)img_Offset(m.table) + 2 * i;
                img[at] = col;
                img[at + 1] = row;
            } else if (m.ch == 'P') {
                s.vars[GV_PLAYER - WORK_BEGIN + OBJ_COL] = col;
                s.vars[GV_PLAYER - WORK_BEGIN + OBJ_ROW] = row;
            } else {
                s.vars[GV_CARRIER_COL - WORK_BEGIN] = col;
                s.vars[GV_CARRIER_ROW - WORK_BEGIN] = row;
            }
        }
    }
    // An automatic camera shows the player where the view's follow rules
    // would keep him: 20 columns from the left, 12 rows from the top.
    int playerCol = s.vars[GV_PLAYER - WORK_BEGIN + OBJ_COL];
    int playerRow = s.vars[GV_PLAYER - WORK_BEGIN + OBJ_ROW];
    if (s.cameraColAuto) s.vars[GV_CAMERA_COL - WORK_BEGIN] = (unsigned char)(playerCol - 20);
    if (s.cameraRowAuto) {
        int row = playerRow - 12;
        if (row < MAP_ROW_TOP) row = MAP_ROW_TOP;
        if (row > MAP_ROW_BOTTOM + 1 - 25) row = MAP_ROW_BOTTOM + 1 - 25;
        s.vars[GV_CAMERA_ROW - WORK_BEGIN] = (unsigned char)row;
    }
    std::memcpy(&img[(size_t)img_Offset(IMG_VARS)], s.vars, GV_SIZE);

    g_file = dir + "/map.txt";
    size_t runsAt = (size_t)img_Offset(IMG_RUN_COUNT);
    long n = world_EncodeRuns(map.terrain.data(), &img[runsAt], (long)(img.size() - runsAt));
    if (n < 0) Fail(0, "the terrain needs more runs than an image below 0x%X bytes holds", IMG_ROOM);
    long len = (long)runsAt + n;

    WORLD_CHECK check = world_CheckImage(img.data(), len);
    if (check.rule != RULE_OK) {
        // The tables and start values come from world.txt, the rest from the map.
        bool settings = check.rule == RULE_WALL_CODE || check.rule == RULE_START_VALUE || check.rule == RULE_CAMERA;
        g_file = dir + (settings ? "/world.txt" : "/map.txt");
        Fail(0, "%s", check.msg);
    }

    g_file = outPath;
    FILE* fp = std::fopen(outPath.c_str(), "wb");
    if (!fp) Fail(0, "cannot write: %s", std::strerror(errno));
    bool ok = std::fwrite(img.data(), 1, (size_t)len, fp) == (size_t)len;
    ok = std::fclose(fp) == 0 && ok;
    if (!ok) {
        std::remove(outPath.c_str());
        Fail(0, "cannot write: %s", std::strerror(errno));
    }
    return 0;
}
