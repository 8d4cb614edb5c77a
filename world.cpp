// Validation of the memory image: the rules the game's table readers rely
// on, shared by the image tool (which refuses to write a bad image) and the
// start-up (which refuses to play one).
#include "world.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace {

// Offsets into the image.
constexpr int OFF_RUN_COUNT = img_Offset(IMG_RUN_COUNT);
constexpr int OFF_RUNS = img_Offset(IMG_RUNS);
constexpr int OFF_VARS = img_Offset(IMG_VARS);
constexpr int OFF_WALLS = img_Offset(IMG_WALLS);

// Offsets of the initial game variables.
constexpr int VAR_CAMERA_ROW = GV_CAMERA_ROW - WORK_BEGIN;
constexpr int VAR_CARRIER_COL = GV_CARRIER_COL - WORK_BEGIN;
constexpr int VAR_CARRIER_ROW = GV_CARRIER_ROW - WORK_BEGIN;
constexpr int VAR_CARRIER_HITS = GV_CARRIER_HITS - WORK_BEGIN;
constexpr int VAR_SCORE = GV_SCORE - WORK_BEGIN;
constexpr int VAR_PLAYER = GV_PLAYER - WORK_BEGIN;

WORLD_CHECK Fail(WorldRule rule, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
WORLD_CHECK Fail(WorldRule rule, const char* fmt, ...) {
    WORLD_CHECK r;
    r.rule = rule;
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(r.msg, sizeof r.msg, fmt, ap);
    va_end(ap);
    return r;
}

// One kind of placement: where its pairs lie, how many, and its footprint.
struct PlaceKind {
    const char* name;
    uint16_t table;
    int count;
    int w, h;
};
const PlaceKind kPlaceKinds[] = {
    {"heavy enemy", IMG_PLACE_HEAVY, OBJ_HEAVY_COUNT, 2, 2},
    {"light enemy", IMG_PLACE_LIGHT, OBJ_LIGHT_COUNT, 2, 2},
    {"heavy turret", IMG_PLACE_HEAVY_TURRET, TURRET_HEAVY_COUNT, 2, 1},
    {"light turret", IMG_PLACE_LIGHT_TURRET, TURRET_LIGHT_COUNT, 2, 1},
    {"mobile turret", IMG_PLACE_MOBILE_TURRET, TURRET_MOBILE_COUNT, 2, 1},
    {"bonus block", IMG_PLACE_BONUS, BONUS_COUNT, 2, 1},
    {"mine", IMG_PLACE_MINE, MINE_COUNT, 2, 1},
};

// What stands on each cell of the map once the level is built, so that two
// things never share a cell.
enum Claim : unsigned char { FREE, TERRAIN, BASE, BARRIER, TURRET, SEAT, OTHER };

struct Claims {
    std::vector<unsigned char> cell = std::vector<unsigned char>(MAP_CELLS, FREE);
    unsigned char& At(int col, int row) {
        return cell[(size_t)(((row - MAP_ROW_TOP) & 0x7F) * MAP_COLS + (col & 0xFF))];
    }
    // True when the w x h area at (col, row) lies inside the map and each of
    // its cells is free or claimed as `also`.
    bool Free(int col, int row, int w, int h, Claim also = FREE) {
        if (row < MAP_ROW_TOP || row + h - 1 > MAP_ROW_BOTTOM) return false;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (At(col + x, row + y) != FREE && At(col + x, row + y) != also) return false;
        return true;
    }
    void Take(int col, int row, int w, int h, Claim what) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) At(col + x, row + y) = what;
    }
};

}  // namespace

long world_DecodeRuns(const unsigned char* img, long len, unsigned char* cells) {
    if (len < OFF_RUNS) return -1;
    long count = img[OFF_RUN_COUNT] | img[OFF_RUN_COUNT + 1] << 8;
    if (count == 0) count = 0x10000;   // the count is decremented before its test
    if (OFF_RUNS + count > len) return -1;
    long written = 0;
    unsigned char value = RUN_FIRST_VALUE;
    for (long i = 0; i < count; ++i) {
        int n = run_Cells(img[OFF_RUNS + i]);
        for (int k = 0; k < n; ++k, ++written)
            if (written < MAP_CELLS) cells[written] = value;
        value = (unsigned char)~value;
    }
    return written;
}

long world_EncodeRuns(const unsigned char* cells, unsigned char* out, long cap) {
    long n = 2;
    long count = 0;
    bool solid = RUN_FIRST_VALUE != 0;   // value of the next run
    auto emit = [&](int k) {
        if (n >= cap) return false;
        out[n++] = (unsigned char)((k + 1) & 0xFF);
        ++count;
        solid = !solid;
        return true;
    };
    for (int i = 0; i < MAP_CELLS;) {
        int k = 0;
        while (i + k < MAP_CELLS && (cells[i + k] != 0) == solid) ++k;
        i += k;
        // A run writes at most 255 cells; a run of none continues the value.
        for (; k > 255; k -= 255)
            if (!emit(255) || !emit(0)) return -1;
        if (!emit(k)) return -1;
    }
    if (cap < 2 || count > 0xFFFF) return -1;
    out[0] = (unsigned char)(count & 0xFF);
    out[1] = (unsigned char)(count >> 8);
    return n;
}

WORLD_CHECK world_CheckImage(const unsigned char* img, long len) {
    if (len >= IMG_ROOM)
        return Fail(RULE_SIZE, "image of %ld bytes: it must be smaller than 0x%X bytes", len, IMG_ROOM);
    if (len < OFF_RUNS)
        return Fail(RULE_SHORT, "image of %ld bytes ends before the run lengths at offset 0x%X", len,
                    OFF_RUNS);
    long count = img[OFF_RUN_COUNT] | img[OFF_RUN_COUNT + 1] << 8;
    if (count == 0) return Fail(RULE_RUN_COUNT, "run count is 0");
    if (OFF_RUNS + count > len)
        return Fail(RULE_RUNS_PAST_END, "%ld runs do not fit in an image of %ld bytes", count, len);

    std::vector<unsigned char> cells(MAP_CELLS, 0);
    long written = world_DecodeRuns(img, len, cells.data());
    if (written != MAP_CELLS)
        return Fail(RULE_RUN_CELLS, "runs write %ld cells instead of %d", written, MAP_CELLS);
    for (int col = 0; col < MAP_COLS; ++col) {
        if (cells[(size_t)col] == 0)
            return Fail(RULE_SOLID_EDGE, "top row 0x%02X is not solid at column 0x%02X", MAP_ROW_TOP, col);
        if (cells[(size_t)(MAP_CELLS - MAP_COLS + col)] == 0)
            return Fail(RULE_SOLID_EDGE, "bottom row 0x%02X is not solid at column 0x%02X", MAP_ROW_BOTTOM,
                        col);
    }

    for (int mask = 0; mask < IMG_WALLS_SIZE; ++mask) {
        unsigned char code = img[OFF_WALLS + mask];
        if (code < CELL_WALL_FIRST || code > CELL_WALL_LAST)
            return Fail(RULE_WALL_CODE, "wall-shape code 0x%02X for mask %d is not one of 0x%02X-0x%02X", code,
                        mask, CELL_WALL_FIRST, CELL_WALL_LAST);
    }

    const unsigned char* v = img + OFF_VARS;
    const unsigned char* player = v + VAR_PLAYER;
    struct Range { const char* name; int value, lo, hi; };
    const Range ranges[] = {
        {"player pattern", player[OBJ_PATTERN], CELL_SET_PLAYER + FRAME_UP, CELL_SET_PLAYER + FRAME_DOWN},
        {"fighter hits", player[OBJ_HITS], 1, HITS_MAX},
        {"carrier hits", v[VAR_CARRIER_HITS], 1, HITS_MAX},
        {"missile count", player[OBJ_MISSILES], 0, PLAYER_MISSILES_MAX},
        {"thrust energy", player[OBJ_ENERGY], 0, PLAYER_ENERGY_MAX},
    };
    for (const Range& r : ranges)
        if (r.value < r.lo || r.value > r.hi)
            return Fail(RULE_START_VALUE, "start value %s 0x%02X is outside 0x%02X-0x%02X", r.name, r.value,
                        r.lo, r.hi);
    for (int i = 0; i < SCORE_BYTES; ++i)
        if (!bcd_Valid(v[VAR_SCORE + i]))
            return Fail(RULE_START_VALUE, "start score byte %d 0x%02X is not packed decimal", i,
                        v[VAR_SCORE + i]);
    // The view's 25 rows stay inside the map only from camera rows 0x40-0xA7.
    int cameraRow = v[VAR_CAMERA_ROW];
    if (cameraRow < MAP_ROW_TOP || cameraRow > MAP_ROW_BOTTOM + 1 - 25)
        return Fail(RULE_CAMERA, "camera row 0x%02X is outside 0x%02X-0x%02X", cameraRow, MAP_ROW_TOP,
                    MAP_ROW_BOTTOM + 1 - 25);
    if (cameraRow > player[OBJ_ROW])
        return Fail(RULE_CAMERA, "camera row 0x%02X is below the player's row 0x%02X", cameraRow,
                    player[OBJ_ROW]);

    // What the construction puts where: terrain, the base, the barrier
    // column over every open cell of its column, then the placements.
    Claims claims;
    for (int i = 0; i < MAP_CELLS; ++i)
        if (cells[(size_t)i] != 0) claims.cell[(size_t)i] = TERRAIN;
    if (!claims.Free(BASE_COL, BASE_ROW, 1, BASE_HEIGHT))
        return Fail(RULE_BASE, "base cells at column %d, rows 0x%02X-0x%02X are not free", BASE_COL, BASE_ROW,
                    BASE_ROW + BASE_HEIGHT - 1);
    if (claims.At(BASE_COL, BASE_ROW + BASE_HEIGHT) != TERRAIN)
        return Fail(RULE_BASE, "base at column %d does not stand on ground at row 0x%02X", BASE_COL,
                    BASE_ROW + BASE_HEIGHT);
    claims.Take(BASE_COL, BASE_ROW, 1, BASE_HEIGHT, BASE);
    for (int row = MAP_ROW_TOP; row <= MAP_ROW_BOTTOM; ++row)
        if (claims.At(BARRIER_COL, row) == FREE) claims.At(BARRIER_COL, row) = BARRIER;

    for (const PlaceKind& k : kPlaceKinds) {
        const unsigned char* pairs = img + img_Offset(k.table);
        for (int i = 0; i < k.count; ++i) {
            int col = pairs[2 * i], row = pairs[2 * i + 1];
            if (row < MAP_ROW_TOP || row + k.h - 1 > MAP_ROW_BOTTOM)
                return Fail(RULE_PLACE_ROW, "%s %d at (0x%02X, 0x%02X) is outside rows 0x%02X-0x%02X", k.name,
                            i, col, row, MAP_ROW_TOP, MAP_ROW_BOTTOM);
            if (!claims.Free(col, row, k.w, k.h))
                return Fail(RULE_PLACE_FREE, "%s %d at (0x%02X, 0x%02X) is not on free cells", k.name, i, col,
                            row);
            bool turret = k.table >= IMG_PLACE_HEAVY_TURRET && k.table < IMG_PLACE_BONUS;
            claims.Take(col, row, k.w, k.h, turret ? TURRET : OTHER);
        }
    }
    // A blown mine writes its crater rims one left and two right of it.
    const unsigned char* mines = img + img_Offset(IMG_PLACE_MINE);
    for (int i = 0; i < MINE_COUNT; ++i) {
        int col = mines[2 * i], row = mines[2 * i + 1];
        for (int rim : {col - 1, col + 2}) {
            unsigned char what = claims.At(rim, row);
            const char* on = what == BASE     ? "the base"
                             : what == TURRET ? "a turret"
                             : (rim & 0xFF) == BARRIER_COL ? "the barrier column"
                                                           : nullptr;
            if (on)
                return Fail(RULE_MINE_RIM, "mine %d at (0x%02X, 0x%02X) has a crater rim on %s", i, col, row, on);
        }
    }

    int carrierCol = v[VAR_CARRIER_COL], carrierRow = v[VAR_CARRIER_ROW];
    if (!claims.Free(carrierCol, carrierRow, 4, 2))
        return Fail(RULE_CARRIER_AREA, "carrier's 4 x 2 area at (0x%02X, 0x%02X) is not free", carrierCol,
                    carrierRow);
    claims.Take(carrierCol, carrierRow, 4, 2, OTHER);
    // The player may start in the seat, his bottom row in its two cells:
    // those he shares with the carrier, and no other of its cells.
    claims.Take(carrierCol + SEAT_DCOL, carrierRow, 2, 1, SEAT);
    if (!claims.Free(player[OBJ_COL], player[OBJ_ROW], 2, 2, SEAT))
        return Fail(RULE_PLAYER_AREA, "player's 2 x 2 area at (0x%02X, 0x%02X) is not free", player[OBJ_COL],
                    player[OBJ_ROW]);

    WORLD_CHECK ok;
    ok.rule = RULE_OK;
    ok.msg[0] = 0;
    return ok;
}
