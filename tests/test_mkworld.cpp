// The image tool: its refusals of bad sources, and the shipped image it
// builds, with its tables at their offsets and a level that can be played.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "world.h"

namespace {

// Runs the mkworld tool as a child process on copies of the three world sources, written into a
// fresh temporary directory. It checks that the shipped sources and the test-level sources
// rebuild, byte for byte, the images already in the run directory. It also checks that each edited
// source is refused with exit code 1, no output file, and a single-line message naming the file.
// ToolTest owns the directory and the loaded source texts, and Tool rebuilds the input directory
// on every call so cases never leak into each other. ShippedTest reads the built image and the map
// text, and checks table offsets, zero padding, decoded rock, where things stand, enemy spread,
// the start, and reachability.
const char* const kSources[] = {"map.txt", "digits.txt", "world.txt"};

// Reads the whole file as raw bytes through rdbuf. When nothing can be read, the result is an
// empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Byte-vector form, so whole images can be compared with EXPECT_EQ.
std::vector<unsigned char> ReadBytes(const std::string& path) {
    std::string s = ReadFile(path);
    return std::vector<unsigned char>(s.begin(), s.end());
}

// Lines of a source that are neither empty nor comments.
std::vector<std::string> Content(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream ss(text);
    std::string line;
    // Only the first character is tested, so a line with spaces before its ';' still counts as
    // content.
    while (std::getline(ss, line))
        if (!line.empty() && line[0] != ';') out.push_back(line);
    return out;
}

// QELT_SOURCE_DIR must be defined by the build; the tool and the images come from QELT_BINARY_DIR
// and QELT_RUN_DIR in the same way.
std::string WorldDir() { return std::string(QELT_SOURCE_DIR) + "/assets/world"; }

// ---------------------------------------------------------------------------
// Running the tool on edited copies of the sources

struct ToolRun {
    // Exit status of the tool, or -1 when it did not exit normally, for example when killed by a
    // signal.
    int code;
    // Everything the tool wrote to stderr; stdout is not captured.
    std::string err;
    // Whether the output path exists after the run. It is removed beforehand, so only this run can
    // set it.
    bool wrote;
};

struct ToolTest : ::testing::Test {
    // Unique directory made by mkdtemp and deleted in TearDown; it holds the input copies, the
    // output image and the captured stderr.
    std::string dir;
    // Shipped source texts keyed by file name. Each test copies them and edits the copy.
    std::map<std::string, std::string> src;

    void SetUp() override {
        // mkdtemp rewrites the XXXXXX in place, so the template must be a writable array. A
        // failing ASSERT here ends the test before any tool run.
        char tmpl[] = "/tmp/qelt-mkworld-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        for (const char* name : kSources) src[name] = ReadFile(WorldDir() + "/" + name);
    }
    void TearDown() override { std::system(("rm -rf " + dir).c_str()); }

    // Rebuilds dir/in from scratch before writing the given files, so a source left out of the map
    // is really absent for the tool.
    ToolRun Tool(const std::map<std::string, std::string>& files, const std::string& out) {
        std::string in = dir + "/in";
        std::system(("rm -rf " + in + " && mkdir -p " + in).c_str());
        for (const auto& f : files) {
            std::ofstream o(in + "/" + f.first, std::ios::binary);
            o << f.second;
        }
        // Deletes any image from an earlier case, so wrote cannot be true because of a stale file.
        std::remove(out.c_str());
        std::string cmd = std::string(QELT_BINARY_DIR) + "/tools/mkworld " + in + " " + out + " 2>" + dir + "/err";
        int status = std::system(cmd.c_str());
        ToolRun r;
        // WEXITSTATUS is read only when WIFEXITED holds; otherwise the code is -1, which never
        // matches the expected 0 or 1.
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.err = ReadFile(dir + "/err");
        r.wrote = access(out.c_str(), F_OK) == 0;
        return r;
    }
};

// The map line of a map row (0x40-0xBF) inside the text of map.txt.
size_t MapLineAt(const std::string& map, int row) {
    // Content lines are counted from MAP_ROW_TOP; comment lines (';') and empty lines are skipped.
    // The first content line is therefore row MAP_ROW_TOP, and the returned value is the offset
    // where the requested row's line starts.
    size_t pos = 0;
    int n = MAP_ROW_TOP - 1;
    while (pos < map.size()) {
        if (map[pos] != ';' && map[pos] != '\n' && ++n == row) return pos;
        pos = map.find('\n', pos) + 1;
    }
    return std::string::npos;
}
// Returns a reference into the text, so assigning to it edits map.txt in place. col is the byte
// offset within the line.
char& MapCell(std::string& map, int col, int row) { return map[MapLineAt(map, row) + (size_t)col]; }

// The first open cell pair (col, col + 1) of a row, whose row above is open too.
int OpenPair(const std::string& map, int row) {
    // Needs four open cells in both this row and the row above. The middle pair (c+1, c+2) then
    // has an open cell on each side and open cells over it. This lets a stray letter be dropped
    // where no other rule fires. A window starting at BARRIER_COL is skipped. Returns -1 when no
    // window is found.
    std::string line = map.substr(MapLineAt(map, row), MAP_COLS);
    std::string above = map.substr(MapLineAt(map, row - 1), MAP_COLS);
    for (int c = 0; c + 3 < MAP_COLS; ++c)
        if (line.compare((size_t)c, 4, "....") == 0 && above.compare((size_t)c, 4, "....") == 0 && c != BARRIER_COL)
            return c + 1;
    return -1;
}

// Clears the first light enemy's 2 x 2 block in reading order.
void RemoveFirstLightEnemy(std::string& m) {
    // The first "ee" after the map's first row is the top half of the first block. Its column is
    // its distance from the preceding newline; for example, "ee" at line offset 5 gives col 5, and
    // the same two columns of the next line are cleared.
    size_t at = m.find("ee", MapLineAt(m, MAP_ROW_TOP));
    size_t col = at - m.rfind('\n', at) - 1;
    m.replace(at, 2, "..");
    m.replace(m.find('\n', at) + 1 + col, 2, "..");
}

// A failing ASSERT inside a void helper records the failure and returns from the helper only,
// leaving the text unedited.
void ReplaceFirst(std::string& s, const std::string& from, const std::string& to) {
    size_t at = s.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    s.replace(at, from.size(), to);
}
// Matches the key only at the start of a line after a newline, and replaces the rest of that line
// up to, but not including, its newline. Replacing with an empty string leaves an empty line,
// which the tool's reader is expected to skip like Content does.
void ReplaceLine(std::string& s, const std::string& key, const std::string& line) {
    size_t at = s.find("\n" + key);
    ASSERT_NE(at, std::string::npos) << key;
    size_t end = s.find('\n', at + 1);
    s.replace(at + 1, end - at - 1, line);
}

// The tool's output must equal the image the build placed in QELT_RUN_DIR, and a successful run
// prints nothing on stderr.
TEST_F(ToolTest, ShippedSourcesBuildTheShippedImage) {
    std::string out = dir + "/qelt.bin";
    ToolRun r = Tool(src, out);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(ReadBytes(out), ReadBytes(std::string(QELT_RUN_DIR) + "/qelt.bin"));
}

// Each case edits one source so that exactly one rule fails; words is a substring the message must
// contain.
TEST_F(ToolTest, RefusesEachBadSourceNamingTheFault) {
    struct Case {
        const char* name;
        const char* file;
        std::function<void(std::string&)> edit;
        const char* words;
    };
    // Most map edits use OpenPair or remove one item first, so counts stay right and only the
    // intended rule is broken.
    const Case cases[] = {
        // The map's form.
        {"unknown letter", "map.txt", [](std::string& m) { MapCell(m, 0, 0x80) = 'Q'; },
         "unknown character 'Q' at column 0x00"},
        {"short row", "map.txt", [](std::string& m) { m.erase(MapLineAt(m, 0x60), 1); },
         "255 columns instead of 256"},
        {"missing row", "map.txt", [](std::string& m) { m.erase(MapLineAt(m, 0x41), MAP_COLS + 1); },
         "127 map rows instead of 128"},
        {"an enemy too few", "map.txt",
         [](std::string& m) { RemoveFirstLightEnemy(m); },
         "51 of 'e' (light enemy) instead of 52"},
        {"piece of a block", "map.txt", [](std::string& m) { MapCell(m, OpenPair(m, 0xA0), 0xA0) = 'E'; },
         "heavy enemy at"},
        {"base cell out of place", "map.txt", [](std::string& m) { MapCell(m, OpenPair(m, 0xA0), 0xA0) = 'b'; },
         "the base stands at column 6, rows 0xA9-0xAB"},
        {"base not drawn", "map.txt", [](std::string& m) { MapCell(m, BASE_COL, BASE_ROW) = '.'; },
         "the base must be drawn as 'b'"},
        {"barrier mark off its column", "map.txt", [](std::string& m) { MapCell(m, OpenPair(m, 0xA0), 0xA0) = '|'; },
         "marks the barrier column 0x70 only"},
        {"seat cells without the player in them", "map.txt", [](std::string& m) { ReplaceFirst(m, "CCCC", "CSSC"); },
         "is not under the player in the carrier's seat"},
        {"seat cell off the carrier", "map.txt", [](std::string& m) { MapCell(m, OpenPair(m, 0xA0), 0xA0) = 'S'; },
         "seat cell 'S' at"},
        // The glyphs' form.
        {"dot of another letter", "digits.txt", [](std::string& d) { ReplaceFirst(d, ".######.", ".######o"); },
         "a dot is '#' or '.', not 'o'"},
        {"glyph row of 7 dots", "digits.txt", [](std::string& d) { ReplaceFirst(d, ".######.", ".######"); },
         "a glyph row has 8 dots, not 7"},
        {"glyph row missing", "digits.txt", [](std::string& d) { ReplaceFirst(d, ".######.\n", ""); },
         "79 glyph rows instead of 80"},
        // The settings' form.
        {"unknown key", "world.txt", [](std::string& w) { w += "player_speed 3\n"; }, "unknown key 'player_speed'"},
        {"key twice", "world.txt", [](std::string& w) { w += "explosion 0\n"; }, "'explosion' is given twice"},
        {"key missing", "world.txt", [](std::string& w) { ReplaceLine(w, "explosion", ""); },
         "'explosion' is missing"},
        {"values too few", "world.txt", [](std::string& w) { ReplaceLine(w, "psg", "psg 0 0 0"); },
         "'psg' takes 14 values, not 3"},
        {"not a byte", "world.txt", [](std::string& w) { ReplaceLine(w, "player_hits", "player_hits 0x100"); },
         "'0x100' is not a byte value"},
        {"not a number", "world.txt", [](std::string& w) { ReplaceLine(w, "player_hits", "player_hits five"); },
         "'five' is not a byte value"},
        {"score not six digits", "world.txt", [](std::string& w) { ReplaceLine(w, "score", "score 12345"); },
         "six decimal digits"},
        // The image's rules, reached from the sources.
        {"top row open", "map.txt", [](std::string& m) { MapCell(m, 0x21, MAP_ROW_TOP) = '.'; },
         "top row 0x40 is not solid at column 0x21"},
        {"wall code without a pattern", "world.txt",
         [](std::string& w) { ReplaceFirst(w, "walls 0xFB", "walls 0xF0"); }, "wall-shape code 0xF0 for mask 0"},
        {"no fighter hits", "world.txt", [](std::string& w) { ReplaceLine(w, "player_hits", "player_hits 0"); },
         "fighter hits 0x00 is outside 0x01-0x09"},
        {"camera too low", "world.txt", [](std::string& w) { ReplaceLine(w, "camera_row", "camera_row 0xB0"); },
         "camera row 0xB0"},
        {"base in the air", "map.txt", [](std::string& m) { MapCell(m, BASE_COL, BASE_ROW + BASE_HEIGHT) = '.'; },
         "does not stand on ground"},
        {"enemy on the barrier column", "map.txt",
         [](std::string& m) {
             // Swap the first light enemy for one standing across column 0x70.
             RemoveFirstLightEnemy(m);
             int row = 0;
             // Scans upward from row 0xBE for two stacked rows where the barrier column is '|' and
             // the column to its right is '.'. row becomes the upper of the two. Because one light
             // enemy was removed first, the 'e' count stays unchanged and only the placement rule
             // can fail.
             for (int r = 0xBE; r > MAP_ROW_TOP && !row; --r)
                 if (MapCell(m, BARRIER_COL, r) == '|' && MapCell(m, BARRIER_COL + 1, r) == '.' &&
                     MapCell(m, BARRIER_COL, r - 1) == '|' && MapCell(m, BARRIER_COL + 1, r - 1) == '.')
                     row = r - 1;
             // The chained assignment writes 'e' into both cells of the block's top row; the next
             // line fills the bottom row.
             MapCell(m, BARRIER_COL, row) = MapCell(m, BARRIER_COL + 1, row) = 'e';
             MapCell(m, BARRIER_COL, row + 1) = MapCell(m, BARRIER_COL + 1, row + 1) = 'e';
         },
         "is not on free cells"},
        {"mine beside a turret", "map.txt",
         [](std::string& m) {
             // Clearing one pair of '*' first keeps the mine count unchanged once the new pair is
             // drawn beside a turret.
             ReplaceFirst(m, "**", "..");   // one mine goes elsewhere
             // "TT.." finds a turret with two open cells to its right, which become the new mine.
             size_t at = m.find("TT..", MapLineAt(m, MAP_ROW_TOP));
             ASSERT_NE(at, std::string::npos);
             m.replace(at, 4, "TT**");
         },
         "has a crater rim on a turret"},
        {"terrain of too many runs", "map.txt",
         [](std::string& m) {
             // Clears alternate '#' cells in a checkerboard (col starts at row & 1) on every row
             // strictly between the top and bottom rows. The top row stays solid so its rule does
             // not fire first, and the run count grows past what the image can hold.
             for (int row = MAP_ROW_TOP + 1; row < MAP_ROW_BOTTOM; ++row)
                 for (int col = row & 1; col < MAP_COLS; col += 2)
                     if (MapCell(m, col, row) == '#') MapCell(m, col, row) = '.';
         },
         "needs more runs than an image below 0x4000 bytes holds"},
    };
    // Every case starts from the untouched sources, so edits never stack. SCOPED_TRACE names the
    // case in any failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<std::string, std::string> files = src;
        c.edit(files[c.file]);
        ToolRun r = Tool(files, dir + "/qelt.bin");
        EXPECT_EQ(r.code, 1);
        EXPECT_FALSE(r.wrote) << "a refused image is not written";
        // rfind with position 0 tests a prefix: the message must begin with "mkworld: ", the input
        // path and a colon.
        EXPECT_EQ(r.err.rfind("mkworld: " + dir + "/in/" + c.file + ":", 0), 0u) << "names the file: " << r.err;
        EXPECT_NE(r.err.find(c.words), std::string::npos) << r.err;
        // The only newline must be the last character, so the message is exactly one line.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    }
}

TEST_F(ToolTest, TestLevelSourcesBuildTheirImages) {
    // The small levels of tests/data, built beside the program for the tests.
    for (const char* level : {"seat", "wrap"}) {
        SCOPED_TRACE(level);
        std::map<std::string, std::string> files;
        for (const char* name : kSources)
            files[name] = ReadFile(std::string(QELT_SOURCE_DIR) + "/tests/data/" + level + "/" + name);
        std::string out = dir + "/level.bin";
        ToolRun r = Tool(files, out);
        ASSERT_EQ(r.code, 0) << r.err;
        std::vector<unsigned char> img = ReadBytes(out);
        EXPECT_EQ(img, ReadBytes(std::string(QELT_RUN_DIR) + "/levels/" + level + ".bin"));
        WORLD_CHECK check = world_CheckImage(img.data(), (long)img.size());
        EXPECT_EQ(check.rule, RULE_OK) << check.msg;
    }
}

TEST_F(ToolTest, PlayerDrawnInTheSeatStartsThere) {
    // PP over the carrier's SS: the player's record at the seat position.
    std::vector<std::string> map = Content(ReadFile(std::string(QELT_SOURCE_DIR) + "/tests/data/seat/map.txt"));
    // Stays -1 when no "CSSC" is found, which the ASSERT below turns into a failure.
    int cc = -1, cr = -1;
    for (int row = MAP_ROW_TOP; row <= MAP_ROW_BOTTOM && cc < 0; ++row) {
        // Content drops comment lines, so index 0 is row MAP_ROW_TOP; this assumes the seat map
        // holds only map rows as content.
        size_t at = map[(size_t)(row - MAP_ROW_TOP)].find("CSSC");
        if (at != std::string::npos) cc = (int)at, cr = row;
    }
    ASSERT_GE(cc, 0);
    // ".PP." directly above "CSSC" puts the player over the two seat cells, one column right of
    // the carrier's column.
    EXPECT_EQ(map[(size_t)(cr - 1 - MAP_ROW_TOP)].substr((size_t)cc, 4), ".PP.");
    EXPECT_EQ(map[(size_t)(cr + 1 - MAP_ROW_TOP)].substr((size_t)cc, 4), "CCCC");
    std::vector<unsigned char> img = ReadBytes(std::string(QELT_RUN_DIR) + "/levels/seat.bin");
    // The image must reach past the runs' start, so every variable read below stays in range.
    ASSERT_GT(img.size(), (size_t)img_Offset(IMG_RUNS));
    // Maps a game-variable address to its byte in the image: the variable block starts at IMG_VARS
    // for WORK_BEGIN, and img_Offset turns the address into a file offset.
    auto var = [&](uint16_t gv) { return img[(size_t)img_Offset((uint16_t)(IMG_VARS + gv - WORK_BEGIN))]; };
    EXPECT_EQ(var(GV_CARRIER_COL), cc);
    EXPECT_EQ(var(GV_CARRIER_ROW), cr);
    EXPECT_EQ(var(GV_PLAYER + OBJ_COL), cc + SEAT_DCOL);
    EXPECT_EQ(var(GV_PLAYER + OBJ_ROW), cr + SEAT_DROW);
    // The seat cells are open in the terrain.
    std::vector<unsigned char> cells(MAP_CELLS, 0xFF);
    ASSERT_EQ(world_DecodeRuns(img.data(), (long)img.size(), cells.data()), MAP_CELLS);
    // Cell index is (row - MAP_ROW_TOP) * MAP_COLS + col; the seat cells cc+1 and cc+2 must decode
    // as open (0).
    EXPECT_EQ(cells[(size_t)((cr - MAP_ROW_TOP) * MAP_COLS + cc + 1)], 0);
    EXPECT_EQ(cells[(size_t)((cr - MAP_ROW_TOP) * MAP_COLS + cc + 2)], 0);
}

// The first run lacks digits.txt; the second aims the output into a directory that does not exist.
// Both must end with code 1.
TEST_F(ToolTest, RefusesMissingSourcesAndUnwritableOutput) {
    std::map<std::string, std::string> files = src;
    files.erase("digits.txt");
    ToolRun r = Tool(files, dir + "/qelt.bin");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("digits.txt: cannot open"), std::string::npos) << r.err;
    r = Tool(src, dir + "/no/such/dir/qelt.bin");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("qelt.bin: cannot write"), std::string::npos) << r.err;
}

// ---------------------------------------------------------------------------
// The shipped image and its level

struct ShippedTest : ::testing::Test {
    // Members are initialized per test, so every test reads its own fresh copy of the image and of
    // the map's content lines.
    std::vector<unsigned char> img = ReadBytes(std::string(QELT_RUN_DIR) + "/qelt.bin");
    std::vector<std::string> map = Content(ReadFile(WorldDir() + "/map.txt"));

    // Columns wrap through & 0xFF, so At(-1, r) reads column 0xFF. Rows are not checked and must
    // lie in MAP_ROW_TOP to MAP_ROW_BOTTOM.
    char At(int col, int row) const { return map[(size_t)(row - MAP_ROW_TOP)][(size_t)(col & 0xFF)]; }
    bool Rock(int col, int row) const { return At(col, row) == '#'; }
    // The barrier mark '|' counts as open; only '#' is rock.
    bool Open(int col, int row) const { return At(col, row) == '.' || At(col, row) == '|'; }
    // Image byte for a memory address, through img_Offset.
    unsigned char Mem(uint16_t m) const { return img[(size_t)img_Offset(m)]; }
    unsigned char Var(uint16_t gv) const { return Mem((uint16_t)(IMG_VARS + gv - WORK_BEGIN)); }
    // Table entries are (column, row) byte pairs, and entry i starts at table + 2 * i.
    std::pair<int, int> Pair(uint16_t table, int i) const {
        return {Mem((uint16_t)(table + 2 * i)), Mem((uint16_t)(table + 2 * i + 1))};
    }
    // Distance around the 256-column ring. For example, Ring(2, 250) gives d = 8, and Ring(250, 2)
    // gives d = 248, which becomes 256 - 248 = 8.
    static int Ring(int a, int b) {
        int d = (a - b) & 0xFF;
        return d < 128 ? d : 256 - d;
    }
};

// The map must have exactly MAP_ROWS content lines, and the image must pass world_CheckImage and
// be smaller than IMG_ROOM.
TEST_F(ShippedTest, PassesTheRules) {
    ASSERT_EQ(map.size(), (size_t)MAP_ROWS);
    WORLD_CHECK r = world_CheckImage(img.data(), (long)img.size());
    EXPECT_EQ(r.rule, RULE_OK) << r.msg;
    EXPECT_LT(img.size(), (size_t)IMG_ROOM);
}

TEST_F(ShippedTest, TablesSitAtTheirOffsets) {
    // The digit glyphs at 0x0B22, as drawn in digits.txt.
    std::vector<std::string> glyphs = Content(ReadFile(WorldDir() + "/digits.txt"));
    // 80 lines are 10 digits of 8 rows each; i / 8 is the digit and i % 8 the row in the message
    // below.
    ASSERT_EQ(glyphs.size(), 80u);
    EXPECT_EQ(img_Offset(IMG_DIGITS), 0x0B22);
    // Bit x is counted from the most significant bit through (byte << x) & 0x80. For example, 0x7E
    // matches ".######.".
    for (int i = 0; i < IMG_DIGITS_SIZE; ++i)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ((Mem((uint16_t)(IMG_DIGITS + i)) << x & 0x80) != 0, glyphs[(size_t)i][(size_t)x] == '#')
                << "digit " << i / 8 << " row " << i % 8;

    // The wall shapes at 0x0E91 and the sound start values at 0x0EE9.
    std::vector<std::string> settings = Content(ReadFile(WorldDir() + "/world.txt"));
    // Collects the numbers on every line starting with the key and a space, stopping at a word
    // that starts with ';'. strtol with base 0 reads both 0x-prefixed hex and decimal.
    auto values = [&](const std::string& key) {
        std::vector<int> out;
        for (const std::string& l : settings)
            if (l.rfind(key + " ", 0) == 0) {
                std::stringstream ss(l.substr(key.size()));
                std::string w;
                while (ss >> w && w[0] != ';') out.push_back((int)std::strtol(w.c_str(), nullptr, 0));
            }
        return out;
    };
    EXPECT_EQ(img_Offset(IMG_WALLS), 0x0E91);
    // walls must give 16 values and psg 14, one per sound register R0 to R13.
    std::vector<int> walls = values("walls"), psg = values("psg");
    ASSERT_EQ(walls.size(), 16u);
    ASSERT_EQ(psg.size(), 14u);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(Mem((uint16_t)(IMG_WALLS + i)), walls[(size_t)i]) << i;
    EXPECT_EQ(img_Offset(IMG_PSG), 0x0EE9);
    for (int i = 0; i < 14; ++i) EXPECT_EQ(Mem((uint16_t)(IMG_PSG + i)), psg[(size_t)i]) << "R" << i;

    // The placement table at 0x1000: each pair where its letter is drawn.
    struct Kind { uint16_t table; int count; char ch; };
    // Each kind's table must hold count pairs, and every pair must point at a cell of the map
    // drawn with that kind's letter.
    const Kind kinds[] = {
        {IMG_PLACE_HEAVY, 8, 'E'}, {IMG_PLACE_LIGHT, 52, 'e'}, {IMG_PLACE_HEAVY_TURRET, 14, 'T'},
        {IMG_PLACE_LIGHT_TURRET, 14, 't'}, {IMG_PLACE_MOBILE_TURRET, 4, 'M'}, {IMG_PLACE_BONUS, 4, 'B'},
        {IMG_PLACE_MINE, 16, '*'},
    };
    EXPECT_EQ(img_Offset(IMG_PLACE), 0x1000);
    // The mine table must end exactly where the variables begin, so the placement tables have no
    // gaps after the last one.
    EXPECT_EQ(IMG_PLACE_MINE + 2 * MINE_COUNT, IMG_VARS) << "the tables fill 0xD000-0xD0DF";
    for (const Kind& k : kinds)
        for (int i = 0; i < k.count; ++i) {
            auto p = Pair(k.table, i);
            EXPECT_EQ(At(p.first, p.second), k.ch) << k.ch << " " << i;
        }

    // The initial game variables at 0x10E0.
    EXPECT_EQ(img_Offset(IMG_VARS), 0x10E0);
    // The stored start positions must point at the map's 'P' and 'C' cells.
    EXPECT_EQ(At(Var(GV_PLAYER + OBJ_COL), Var(GV_PLAYER + OBJ_ROW)), 'P');
    EXPECT_EQ(At(Var(GV_CARRIER_COL), Var(GV_CARRIER_ROW)), 'C');
    EXPECT_EQ(Var(GV_PLAYER + OBJ_PATTERN), 0x41);
    EXPECT_EQ(Var(GV_PLAYER + OBJ_MISSILES), 0x20);

    // The runs at 0x1100 write the map's rock.
    EXPECT_EQ(img_Offset(IMG_RUN_COUNT), 0x1100);
    // The run count is a little-endian 16-bit byte count, and the file must end exactly after that
    // many run bytes.
    long count = Mem(IMG_RUN_COUNT) | Mem(IMG_RUN_COUNT + 1) << 8;
    EXPECT_EQ((long)img.size(), img_Offset(IMG_RUNS) + count) << "the file ends with the last run";
    // A decoded cell is nonzero exactly where the map draws '#'.
    std::vector<unsigned char> cells(MAP_CELLS, 0);
    ASSERT_EQ(world_DecodeRuns(img.data(), (long)img.size(), cells.data()), MAP_CELLS);
    for (int row = MAP_ROW_TOP; row <= MAP_ROW_BOTTOM; ++row)
        for (int col = 0; col < MAP_COLS; ++col)
            ASSERT_EQ(cells[(size_t)((row - MAP_ROW_TOP) * MAP_COLS + col)] != 0, Rock(col, row))
                << "column " << col << " row " << row;

    // Nothing else: every byte outside the tables is 0.
    struct Span { uint16_t at; int size; };
    // The last span covers the placement tables, the game variables and the 2-byte run count,
    // which are assumed to follow one another without gaps.
    const Span spans[] = {{IMG_DIGITS, IMG_DIGITS_SIZE}, {IMG_WALLS, IMG_WALLS_SIZE}, {IMG_PSG, IMG_PSG_SIZE},
                          {IMG_PLACE, IMG_PLACE_SIZE + GV_SIZE + 2}};
    // Every byte before the runs that falls outside all spans must be 0.
    for (size_t i = 0; i < (size_t)img_Offset(IMG_RUNS); ++i) {
        bool inTable = false;
        for (const Span& s : spans) inTable |= i >= (size_t)img_Offset(s.at) && i < (size_t)(img_Offset(s.at) + s.size);
        if (!inTable) {
            ASSERT_EQ(img[i], 0) << "offset " << i;
        }
    }
}

TEST_F(ShippedTest, ThingsStandOnFloors) {
    // One index runs across both turret tables from IMG_PLACE_HEAVY_TURRET, so the light-turret
    // table must directly follow the heavy one. Each turret needs rock under both cells and open
    // cells above both.
    for (int i = 0; i < TURRET_HEAVY_COUNT + TURRET_LIGHT_COUNT; ++i) {
        auto p = Pair(IMG_PLACE_HEAVY_TURRET, i);
        EXPECT_TRUE(Rock(p.first, p.second + 1) && Rock(p.first + 1, p.second + 1)) << "turret " << i;
        EXPECT_TRUE(Open(p.first, p.second - 1) && Open(p.first + 1, p.second - 1)) << "turret " << i << " can fire";
    }
    for (int i = 0; i < TURRET_MOBILE_COUNT; ++i) {
        auto p = Pair(IMG_PLACE_MOBILE_TURRET, i);
        // A mobile turret only needs a free row above or below its two cells.
        bool up = Open(p.first, p.second - 1) && Open(p.first + 1, p.second - 1);
        bool down = Open(p.first, p.second + 1) && Open(p.first + 1, p.second + 1);
        EXPECT_TRUE(up || down) << "mobile turret " << i << " has room to move";
    }
    for (int i = 0; i < BONUS_COUNT; ++i) {
        auto p = Pair(IMG_PLACE_BONUS, i);
        EXPECT_TRUE(Rock(p.first, p.second + 1) && Rock(p.first + 1, p.second + 1)) << "bonus block " << i;
    }
    for (int i = 0; i < MINE_COUNT; ++i) {
        auto p = Pair(IMG_PLACE_MINE, i);
        EXPECT_TRUE(Rock(p.first, p.second + 1) && Rock(p.first + 1, p.second + 1)) << "mine " << i;
        // Both rows over a mine must be open, so a two-row-tall player fits standing on it.
        for (int r = 1; r <= 2; ++r)
            EXPECT_TRUE(Open(p.first, p.second - r) && Open(p.first + 1, p.second - r))
                << "the player can stand on mine " << i;
    }
    // Heavy and light enemies are read as one list of OBJ_ENEMY_COUNT pairs from IMG_PLACE_HEAVY.
    // An enemy is two rows tall, so ground must lie at row + 2 under at least one of its cells.
    for (int i = 0; i < OBJ_ENEMY_COUNT; ++i) {
        auto p = Pair(IMG_PLACE_HEAVY, i);
        EXPECT_TRUE(Rock(p.first, p.second + 2) || Rock(p.first + 1, p.second + 2)) << "enemy " << i;
    }
}

TEST_F(ShippedTest, EnemiesAreSpreadAwayFromTheStart) {
    int playerCol = Var(GV_PLAYER + OBJ_COL);
    int stretch[8] = {};   // enemies per 32 columns
    for (int i = 0; i < OBJ_ENEMY_COUNT; ++i) {
        auto p = Pair(IMG_PLACE_HEAVY, i);
        // Every enemy must be at least 16 columns from the player's start, measured around the
        // ring.
        EXPECT_GE(Ring(p.first, playerCol), 16) << "enemy " << i;
        // A column is a byte, so column / 32 always lands in stretch 0 to 7.
        ++stretch[p.first / 32];
    }
    for (int k = 0; k < 8; ++k)
        if (Ring(k * 32 + 16, playerCol) >= 48) {
            EXPECT_GE(stretch[k], 4) << "columns " << k * 32 << "-" << k * 32 + 31;
        }
}

TEST_F(ShippedTest, PlayerStartsBesideASettledCarrier) {
    int cc = Var(GV_CARRIER_COL), cr = Var(GV_CARRIER_ROW);
    int pc = Var(GV_PLAYER + OBJ_COL), pr = Var(GV_PLAYER + OBJ_ROW);
    // The carrier is four cells wide and fills rows cr and cr + 1. Row cr + 2 under it must be
    // free, with rock at cr + 3.
    for (int x = 0; x < 4; ++x) {
        EXPECT_TRUE(Open(cc + x, cr + 2)) << "one free row under the carrier";
        EXPECT_TRUE(Rock(cc + x, cr + 3)) << "and ground under that";
    }
    EXPECT_TRUE(Rock(pc, pr + 2) && Rock(pc + 1, pr + 2)) << "the player stands on ground";
    // Either the gap from the player's right edge (pc + 2) to the carrier, or the gap from the
    // carrier's right edge (cc + 4) to the player, must be at most 4 columns.
    EXPECT_LE(std::min(Ring(pc + 2, cc), Ring(cc + 4, pc)), 4) << "beside the carrier";
    // The first view shows him.
    EXPECT_LT((pc - Var(GV_CAMERA_COL)) & 0xFF, 39);
    EXPECT_LT(pr - Var(GV_CAMERA_ROW), 24);
}

TEST_F(ShippedTest, EverythingCanBeReachedFromTheStart) {
    // Open cells joined side by side; the barrier column is shot through.
    std::vector<bool> seen((size_t)MAP_CELLS, false);
    // Columns wrap through & 0xFF, so a step off either side of the map lands on the other side of
    // the same row.
    auto idx = [](int col, int row) { return (size_t)((row - MAP_ROW_TOP) * MAP_COLS + (col & 0xFF)); };
    std::deque<std::pair<int, int>> todo = {{Var(GV_PLAYER + OBJ_COL), Var(GV_PLAYER + OBJ_ROW)}};
    seen[idx(todo[0].first, todo[0].second)] = true;
    while (!todo.empty()) {
        auto [c, r] = todo.front();
        todo.pop_front();
        const std::pair<int, int> next[] = {{c + 1, r}, {c - 1, r}, {c, r + 1}, {c, r - 1}};
        for (auto [nc, nr] : next) {
            // Only '#' blocks, so barrier marks and every drawn letter count as passable. Rows
            // outside the map are dropped.
            if (nr < MAP_ROW_TOP || nr > MAP_ROW_BOTTOM || Rock(nc, nr) || seen[idx(nc, nr)]) continue;
            seen[idx(nc, nr)] = true;
            // The column is stored wrapped, so later steps start from a value between 0 and 255.
            todo.push_back({nc & 0xFF, nr});
        }
    }
    // Any non-rock cell the search did not reach fails the test, with its position in the message.
    for (int row = MAP_ROW_TOP; row <= MAP_ROW_BOTTOM; ++row)
        for (int col = 0; col < MAP_COLS; ++col)
            if (!Rock(col, row)) {
                ASSERT_TRUE(seen[idx(col, row)]) << "column " << col << " row " << row;
            }
}

}  // namespace
