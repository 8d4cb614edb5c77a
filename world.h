// The game's world as the translated program sees it in the emulated
// machine: the cell map in the I/O space, the cell codes, the work area in
// memory with the game variables and the five record tables, the form of
// the score, and the tables the game reads from the memory image qelt.bin.
// Addresses are Z80 addresses.  Tests and tools use these names instead of
// bare numbers.
#pragma once

#include <cstdint>

// ---------------------------------------------------------------------------
// Cell map: IO 0x4000-0xBFFF, 128 rows of 256 one-byte cells.  The cell of
// column c and row r is the I/O byte r * 256 + c, so BC = (row, column)
// addresses it directly.  Columns form a ring (8-bit steps of C).

constexpr int MAP_COLS = 256;
constexpr int MAP_ROWS = 128;
constexpr int MAP_ROW_TOP = 0x40;      // first map row; must be solid
constexpr int MAP_ROW_BOTTOM = 0xBF;   // last map row; must be solid
constexpr int MAP_CELLS = MAP_COLS * MAP_ROWS;   // 32,768
constexpr uint16_t MAP_BEGIN = 0x4000;  // IO address of row 0x40, column 0
constexpr uint32_t MAP_END = 0xC000;    // one past the last cell

// I/O address of the cell at (column, row); both wrap as bytes.
constexpr uint16_t map_Cell(int col, int row) {
    return (uint16_t)(((row & 0xFF) << 8) | (col & 0xFF));
}

// ---------------------------------------------------------------------------
// Cell codes.  Classes by range:

constexpr unsigned char CELL_EMPTY = 0x00;      // the one value read as empty by
                                                // the wall shaping and mobile turrets
constexpr unsigned char CELL_PASSABLE = 0x10;   // 0x10-0x2F: trails, sparks, debris
constexpr unsigned char CELL_BOUNDARY = 0x30;   // 0x30-0x3F: never written; objects
                                                // pass 0x30, the carrier none
constexpr unsigned char CELL_PLAYER_SIDE = 0x40;  // 0x40-0x7F
constexpr unsigned char CELL_ENEMY_SIDE = 0x80;   // 0x80-0xBF
constexpr unsigned char CELL_STRUCTURE = 0xC0;    // 0xC0-0xDF
constexpr unsigned char CELL_UNUSED = 0xE0;       // 0xE0-0xEF: no codes in use
constexpr unsigned char CELL_SOLID = 0xF0;        // 0xF0-0xFF: indestructible

// Sprites: set base + CELL_SPRITE_RIGHT for the right column + frame.
constexpr unsigned char CELL_SET_PLAYER = 0x40;
constexpr unsigned char CELL_SET_LIGHT = 0x80;
constexpr unsigned char CELL_SET_HEAVY = 0xA0;
constexpr unsigned char CELL_SPRITE_RIGHT = 0x10;
constexpr unsigned char FRAME_UP = 0;         // top row: aiming up
constexpr unsigned char FRAME_LEVEL = 1;      //          level
constexpr unsigned char FRAME_DOWN = 2;       //          aiming down
constexpr unsigned char FRAME_AIR_SAME = 3;   // bottom row: dx, dy with equal signs
constexpr unsigned char FRAME_AIR_STILL = 4;  //             dx or dy 0
constexpr unsigned char FRAME_AIR_CROSS = 5;  //             signs differ
constexpr unsigned char FRAME_WALK_EVEN = 6;  //             walking, even column
constexpr unsigned char FRAME_WALK_ODD = 7;   //             walking, odd column
constexpr unsigned char FRAME_CROUCH = 8;     //             crouched or stunned

// Shot heads: side base + shot kind.
constexpr unsigned char CELL_HEAD_PLAYER = 0x48;
constexpr unsigned char CELL_HEAD_ENEMY = 0x88;

// Trails, sparks and debris.
constexpr unsigned char CELL_TRAIL = 0x11;
constexpr unsigned char CELL_SHOTS_MET = 0x27;
constexpr unsigned char CELL_SPARK_SPENT = 0x27;  // where a shot's time ran out

// The carrier, 4 x 2 cells, and the pilot cells of its seat.
constexpr unsigned char CELL_CARRIER_TL = 0x69;
constexpr unsigned char CELL_PILOT_L = 0x6A;
constexpr unsigned char CELL_PILOT_R = 0x6B;
constexpr unsigned char CELL_CARRIER_TR = 0x6C;
constexpr unsigned char CELL_CARRIER_B0 = 0x79;  // bottom row, left to right 0x79-0x7C
constexpr unsigned char CELL_CARRIER_B3 = 0x7C;
constexpr int CARRIER_WIDTH = 4;
constexpr int CARRIER_HEIGHT = 2;
// The seat is the two middle cells of the top row.  A player in the seat
// position stands at (carrier column + 1, carrier row - 1), his bottom row in
// the seat; he steers from right under it when his row is the carrier row + 2
// and his column less the carrier column is 0, 1 or 2 (modulo 256).
constexpr int SEAT_DCOL = 1;
constexpr int SEAT_DROW = -1;
constexpr int UNDER_DROW = 2;
constexpr int UNDER_SPAN = 3;

// Structures (left cell, right cell = left + 0x10).
constexpr unsigned char CELL_LIGHT_TURRET = 0xC0;
constexpr unsigned char CELL_HEAVY_TURRET = 0xC1;
constexpr unsigned char CELL_MOBILE_TURRET = 0xC3;
constexpr unsigned char CELL_BONUS = 0xCD;
constexpr unsigned char CELL_STRUCTURE_RIGHT = 0x10;
constexpr unsigned char CELL_BASE_TOP = 0xCE;
constexpr unsigned char CELL_BASE_MIDDLE = 0xCF;
constexpr unsigned char CELL_BASE_BOTTOM = 0xDE;
constexpr unsigned char CELL_BARRIER = 0xDF;

// Indestructible codes.
constexpr unsigned char CELL_MINE_L = 0xF9;
constexpr unsigned char CELL_MINE_R = 0xFA;
constexpr unsigned char CELL_RIM_L = 0xFD;   // crater rims of a blown mine
constexpr unsigned char CELL_RIM_R = 0xFE;
constexpr unsigned char CELL_TERRAIN = 0xFF; // raw terrain of the runs

// Wall-shape codes: the codes of the solid class that have a pattern.
constexpr unsigned char CELL_WALL_FIRST = 0xF9;
constexpr unsigned char CELL_WALL_LAST = 0xFF;

// Fixed places of the construction.
constexpr int BASE_COL = 6;
constexpr int BASE_ROW = 0xA9;          // top cell; middle 0xAA, bottom 0xAB
constexpr int BASE_HEIGHT = 3;
constexpr int BARRIER_COL = 0x70;

// ---------------------------------------------------------------------------
// I/O areas besides the map.

constexpr uint16_t PORT_PSG_SELECT = 0x1C00;
constexpr uint16_t PORT_PSG_DATA = 0x1B00;   // also the joystick port when R14 is selected
constexpr unsigned char PSG_REG_JOYSTICK = 14;  // the register that selects the joystick port
constexpr uint16_t IO_ATTR_VRAM = 0x2000;    // 1024 bytes, filled with 0x27
constexpr uint16_t IO_TEXT_VRAM = 0x3000;    // 40 x 25
constexpr uint32_t IO_GPLANE = 0xC000;       // 320 x 200 dots

// Sound-generator registers the sound levels write once per pass.
constexpr unsigned char PSG_REG_LEVEL_B = 9;    // explosion level
constexpr unsigned char PSG_REG_LEVEL_C = 10;   // player-side shots in flight
constexpr unsigned char PSG_REG_ENV_FINE = 11;  // thrust: low byte of the envelope period
constexpr unsigned char THRUST_ENV_BASE = 0x24; // R11 = thrust energy + this,
constexpr unsigned char THRUST_ENV_MAX = 0x2E;  //       at most this

// G plane: byte column x (0-39, bit 7 the leftmost of its 8 dots) of dot
// row y (0-199).  +0x800 is one dot row down inside a character row.
constexpr int GPLANE_COLS = 40;
constexpr int GPLANE_ROW_STEP = 0x800;
constexpr uint16_t gplane_Addr(int x, int y) {
    return (uint16_t)(IO_GPLANE + x + GPLANE_ROW_STEP * (y & 7) + GPLANE_COLS * (y >> 3));
}

// Status panel values, all from byte column 30 (dot column 240), right
// under their labels.  A gauge is one dot row of 8 bytes, two dots per
// unit; a digit is one glyph of 8 rows; the score is six digits, highest
// first, drawn from the top score byte down.
constexpr int PANEL_COL = 30;
constexpr int PANEL_PELMO_ROW = 82;      // thrust energy x 2
constexpr int PANEL_MISSILE_ROW = 98;    // missile count
constexpr int PANEL_FIGHTER_ROW = 112;   // fighter hits, top row of the digit
constexpr int PANEL_CARRIER_ROW = 128;   // carrier hits
constexpr int PANEL_SCORE_ROW = 144;     // the six score digits
constexpr uint16_t PANEL_PELMO = 0xD1AE;
constexpr uint16_t PANEL_MISSILE = 0xD1FE;
constexpr uint16_t PANEL_FIGHTER = 0xC24E;
constexpr uint16_t PANEL_CARRIER = 0xC29E;
constexpr uint16_t PANEL_SCORE = 0xC2EE;
static_assert(PANEL_PELMO == gplane_Addr(PANEL_COL, PANEL_PELMO_ROW), "PELMO gauge");
static_assert(PANEL_MISSILE == gplane_Addr(PANEL_COL, PANEL_MISSILE_ROW), "MISSILE gauge");
static_assert(PANEL_FIGHTER == gplane_Addr(PANEL_COL, PANEL_FIGHTER_ROW), "FIGHTER digit");
static_assert(PANEL_CARRIER == gplane_Addr(PANEL_COL, PANEL_CARRIER_ROW), "CARRIER digit");
static_assert(PANEL_SCORE == gplane_Addr(PANEL_COL, PANEL_SCORE_ROW), "score digits");
constexpr int PANEL_GAUGE_BYTES = 8;     // 64 dots
constexpr int PANEL_GAUGE_UNIT = 4;      // units per whole byte
constexpr int PANEL_SCORE_DIGITS = 6;
constexpr int DIGIT_ROWS = 8;

// ---------------------------------------------------------------------------
// Work area: MEM 0xB600-0xBFFF, cleared at every game start.  In every
// table a record whose second byte (its row) is 0 is free.

constexpr uint16_t WORK_BEGIN = 0xB600;
constexpr uint32_t WORK_END = 0xC000;

// Game variables, MEM 0xB600-0xB61F (the player record included).
constexpr uint16_t GV_CAMERA_COL = 0xB600;
constexpr uint16_t GV_CAMERA_ROW = 0xB601;
constexpr uint16_t GV_CARRIER_COL = 0xB602;
constexpr uint16_t GV_CARRIER_ROW = 0xB603;
constexpr uint16_t GV_CARRIER_HITS = 0xB604;
constexpr uint16_t GV_SCORE = 0xB605;        // 3 bytes, lowest first
constexpr uint16_t GV_EXPLOSION = 0xB60F;    // 0-0x20
constexpr uint16_t GV_PLAYER = 0xB610;       // object record 0
constexpr int GV_SIZE = 32;

// Object record, 16 bytes: the player and the enemies.
constexpr int OBJ_COL = 0;
constexpr int OBJ_ROW = 1;        // 0x40-0xBE; 0 = free
constexpr int OBJ_DX = 2;         // signed, -2..2
constexpr int OBJ_DY = 3;         // signed, -8..8
constexpr int OBJ_STATE = 4;
constexpr int OBJ_MISSILES = 5;   // the player's, 0-0x20
constexpr int OBJ_INPUT = 6;      // active low: bit 0 up, 1 down, 2 left, 3 right
constexpr int OBJ_PATTERN = 7;    // sprite set + pose
constexpr int OBJ_ENERGY = 8;     // the player's thrust energy 0-10; an enemy's decision counter
constexpr int OBJ_HITS = 9;
constexpr int OBJ_HOME = 10;
constexpr int OBJ_MIN_HOME = 11;
constexpr int OBJ_SIZE = 16;

// Bits of the input byte, active low: a clear bit is a pressed direction.
constexpr unsigned char INPUT_UP = 0x01;
constexpr unsigned char INPUT_DOWN = 0x02;
constexpr unsigned char INPUT_LEFT = 0x04;
constexpr unsigned char INPUT_RIGHT = 0x08;
constexpr unsigned char INPUT_NONE = 0xFF;   // nothing pressed

constexpr unsigned char STATE_STAND = 0;
constexpr unsigned char STATE_WALK = 1;
constexpr unsigned char STATE_CROUCH = 2;
constexpr unsigned char STATE_IN_CARRIER = 0x80;

// Action codes of the key routine RM001B.
constexpr unsigned char ACT_NONE = 0;
constexpr unsigned char ACT_FIRE_UP_LEFT = '7';
constexpr unsigned char ACT_FIRE_LEFT = '4';
constexpr unsigned char ACT_FIRE_DOWN_LEFT = '1';
constexpr unsigned char ACT_BOARD = '2';
constexpr unsigned char ACT_LEAVE = '8';

constexpr int PLAYER_MISSILES_MAX = 0x20;
constexpr int PLAYER_ENERGY_MAX = 10;
constexpr int PLAYER_THRUST_COST = 2;   // energy one update of thrust takes
constexpr int HITS_MAX = 9;   // shown as one digit

// Object table: record 0 the player, 1-2 unused, 3-10 heavy, 11-62 light.
constexpr uint16_t OBJ_TABLE = 0xB610;
constexpr int OBJ_COUNT = 63;
constexpr uint16_t OBJ_HEAVY = 0xB640;
constexpr int OBJ_HEAVY_COUNT = 8;
constexpr uint16_t OBJ_LIGHT = 0xB6C0;
constexpr int OBJ_LIGHT_COUNT = 52;
constexpr int OBJ_ENEMY_COUNT = OBJ_HEAVY_COUNT + OBJ_LIGHT_COUNT;

// Shot record, 4 bytes.
constexpr int SHOT_COL = 0;
constexpr int SHOT_ROW = 1;
constexpr int SHOT_KIND = 2;
constexpr int SHOT_TIMER = 3;
constexpr int SHOT_SIZE = 4;

// Shot kinds: bit 4 set = rightward.
constexpr unsigned char SHOT_UP_LEFT = 0x01;
constexpr unsigned char SHOT_LEFT = 0x02;
constexpr unsigned char SHOT_DOWN_LEFT = 0x03;
constexpr unsigned char SHOT_DOWN = 0x04;
constexpr unsigned char SHOT_UP_RIGHT = 0x11;
constexpr unsigned char SHOT_RIGHT = 0x12;
constexpr unsigned char SHOT_DOWN_RIGHT = 0x13;
constexpr unsigned char SHOT_UP = 0x14;

constexpr unsigned char SHOT_LIFE_FIGHTER = 0x10;  // steps of a player's or an enemy's shot
constexpr unsigned char SHOT_LIFE_TURRET = 0x20;   // steps of a turret's shot
constexpr unsigned char SHOT_LIFE_CARRIER = 3;     // steps of a shot from the carrier

// Owner marker in L during a shot step: the side of the shot.
constexpr unsigned char OWNER_PLAYER = 0xFF;
constexpr unsigned char OWNER_ENEMY = 1;

// Shot table: 12 player-side records (only the first 4 ever filled), then
// 20 enemy-side records.
constexpr uint16_t SHOT_TABLE = 0xBA00;
constexpr int SHOT_COUNT = 32;
constexpr uint16_t SHOT_PLAYER = 0xBA00;
constexpr int SHOT_PLAYER_COUNT = 12;
constexpr int SHOT_PLAYER_USED = 4;
constexpr uint16_t SHOT_ENEMY = 0xBA30;
constexpr int SHOT_ENEMY_COUNT = 20;
constexpr uint16_t SHOT_TABLE_END = 0xBA80;   // 0xBA80-0xBAFF unused

// Effect record, 4 bytes.
constexpr int EFFECT_COL = 0;
constexpr int EFFECT_ROW = 1;
constexpr int EFFECT_CODE = 2;
constexpr int EFFECT_TIMER = 3;
constexpr int EFFECT_SIZE = 4;

constexpr uint16_t EFFECT_TABLE = 0xBB00;
constexpr int EFFECT_COUNT = 255;
constexpr uint16_t EFFECT_OVERFLOW = 0xBEFC;  // takes an effect when none is free; never aged

// Ageing steps an effect lasts.
constexpr unsigned char EFFECT_LIFE_TRAIL = 8;
constexpr unsigned char EFFECT_LIFE_SPARK = 0x10;
constexpr unsigned char EFFECT_LIFE_DEBRIS = 0x20;  // also explosion pieces and shots met

// Turret record, 4 bytes.
constexpr int TURRET_COL = 0;
constexpr int TURRET_ROW = 1;
constexpr int TURRET_MOVE_TIMER = 2;
constexpr int TURRET_HITS = 3;
constexpr int TURRET_SIZE = 4;

constexpr uint16_t TURRET_TABLE = 0xBF00;
constexpr int TURRET_COUNT = 32;
constexpr uint16_t TURRET_HEAVY = 0xBF00;
constexpr int TURRET_HEAVY_COUNT = 14;
constexpr uint16_t TURRET_LIGHT = 0xBF38;
constexpr int TURRET_LIGHT_COUNT = 14;
constexpr uint16_t TURRET_MOBILE = 0xBF70;
constexpr int TURRET_MOBILE_COUNT = 4;

// Turret fire: a turret fires when the first random byte AND the mask is
// 0 (1 time in 16); bit 3 of the second picks a straight shot over a
// diagonal one.  Its shot may start only on a cell below CELL_PASSABLE.
constexpr unsigned char TURRET_FIRE_MASK = 0xD1;
constexpr int TURRET_STRAIGHT_BIT = 3;

// Mobile turret move: the timer is renewed from a random byte when its low
// three bits reach 0; bit 3 set moves the turret up, clear down.
constexpr unsigned char TURRET_RENEW_MASK = 0x07;
constexpr int TURRET_UP_BIT = 3;

// Mine record, 2 bytes.
constexpr int MINE_COL = 0;
constexpr int MINE_ROW = 1;
constexpr int MINE_SIZE = 2;

constexpr uint16_t MINE_TABLE = 0xBF80;
constexpr int MINE_COUNT = 16;

// Mine contact: the mine lies two rows under the player's row (right below
// his feet), in his column.  The blast throws him up with dy = -7, costs a
// fighter hit, leaves debris over the mine's cells (aged away) between the
// crater rims (kept) and adds nothing to the score.
constexpr int MINE_UNDER_ROWS = 2;
constexpr unsigned char MINE_LIFT_DY = 0xF9;
constexpr unsigned char CELL_BLAST_L = 0x2A;
constexpr unsigned char CELL_BLAST_R = 0x26;

constexpr int BONUS_COUNT = 4;

// ---------------------------------------------------------------------------
// Score: three bytes of packed BCD at GV_SCORE, lowest first; the six digits
// read from the high nibble of the top byte down.

constexpr int SCORE_BYTES = 3;
constexpr uint16_t GV_SCORE_TOP = GV_SCORE + SCORE_BYTES - 1;  // the highest two digits

// Amounts added to the score (packed BCD), by event.
constexpr unsigned char SCORE_NONE = 0x00;         // mine blast, game over: sound only
constexpr unsigned char SCORE_HIT = 0x03;          // an object survives a hit; every turret hit
constexpr unsigned char SCORE_OBJECT = 0x30;       // an object destroyed
constexpr unsigned char SCORE_TURRET = 0x47;       // a turret destroyed, after that hit's SCORE_HIT
constexpr unsigned char SCORE_BONUS = 0x60;        // a bonus block destroyed
constexpr unsigned char SCORE_BASE = 0x70;         // the base destroyed

// The explosion level every score add and every hit on an object or a
// carrier cell starts; each sound update lowers it by one.
constexpr unsigned char EXPLOSION_START = 0x20;

constexpr bool bcd_Valid(unsigned char v) { return (v >> 4) <= 9 && (v & 0x0F) <= 9; }

// ---------------------------------------------------------------------------
// Memory image qelt.bin, loaded at MEM 0xC000: a table at MEM address m
// lies at file offset m - IMG_BASE.

constexpr uint16_t IMG_BASE = 0xC000;
constexpr int IMG_ROOM = 0x4000;          // the loader takes only smaller files

constexpr uint16_t IMG_DIGITS = 0xCB22;   // 10 glyphs of 8 rows, bit 7 leftmost
constexpr int IMG_DIGITS_SIZE = 80;
constexpr uint16_t IMG_WALLS = 0xCE91;    // cell code per neighbour mask
constexpr int IMG_WALLS_SIZE = 16;
constexpr int WALL_ABOVE = 1;             // bits of the neighbour mask
constexpr int WALL_BELOW = 2;
constexpr int WALL_LEFT = 4;
constexpr int WALL_RIGHT = 8;
constexpr uint16_t IMG_PSG = 0xCEE9;      // start values of R0-R13
constexpr int IMG_PSG_SIZE = 14;

// Placement table: (column, row) pairs.
constexpr uint16_t IMG_PLACE = 0xD000;
constexpr int IMG_PLACE_SIZE = 224;
constexpr uint16_t IMG_PLACE_HEAVY = 0xD000;          // 8 heavy enemies
constexpr uint16_t IMG_PLACE_LIGHT = 0xD010;          // 52 light enemies
constexpr uint16_t IMG_PLACE_HEAVY_TURRET = 0xD078;   // 14
constexpr uint16_t IMG_PLACE_LIGHT_TURRET = 0xD094;   // 14
constexpr uint16_t IMG_PLACE_MOBILE_TURRET = 0xD0B0;  // 4
constexpr uint16_t IMG_PLACE_BONUS = 0xD0B8;          // 4
constexpr uint16_t IMG_PLACE_MINE = 0xD0C0;           // 16

constexpr uint16_t IMG_VARS = 0xD0E0;       // copied to 0xB600-0xB61F
constexpr uint16_t IMG_RUN_COUNT = 0xD100;  // 16 bits, low byte first
constexpr uint16_t IMG_RUNS = 0xD102;       // one length per run

constexpr unsigned char RUN_FIRST_VALUE = 0xFF;  // the runs alternate 0xFF and 0x00

// File offset of a table at MEM address m.
constexpr int img_Offset(uint16_t m) { return m - IMG_BASE; }

// Cells a run length writes: n - 1 mod 256 (0 writes 255, 1 none).
constexpr int run_Cells(unsigned char n) { return (n - 1) & 0xFF; }

// ---------------------------------------------------------------------------
// Validation of a memory image.

// The rules a memory image must keep, in the order they are checked.
enum WorldRule {
    RULE_OK,
    RULE_SIZE,            // the file is 0x4000 bytes or more
    RULE_SHORT,           // the file ends before the run lengths
    RULE_RUN_COUNT,       // run count 0
    RULE_RUNS_PAST_END,   // run lengths beyond the end of the file
    RULE_RUN_CELLS,       // the runs do not write exactly 32,768 cells
    RULE_SOLID_EDGE,      // row 0x40 or 0xBF not solid
    RULE_WALL_CODE,       // a wall-shape code outside 0xF9-0xFF
    RULE_START_VALUE,     // an initial game variable out of range
    RULE_CAMERA,          // camera row outside 0x40-0xA7 or below the player's row
    RULE_BASE,            // base cells not free or not standing on ground
    RULE_PLACE_ROW,       // a placement outside rows 0x40-0xBF
    RULE_PLACE_FREE,      // a placement on cells that are not free
    RULE_MINE_RIM,        // a mine's crater rim on the base, a turret or the barrier
    RULE_CARRIER_AREA,    // the carrier's 4 x 2 area not free
    RULE_PLAYER_AREA,     // the player's 2 x 2 area not free (the carrier's seat cells aside)
    RULE_COUNT
};

// Outcome of a check: the first rule broken and a line naming the fault.
struct WORLD_CHECK {
    WorldRule rule;
    char msg[160];
};

// Checks an image of len bytes (file offset 0 = MEM 0xC000).
WORLD_CHECK world_CheckImage(const unsigned char* img, long len);

// Expands the runs of an image the way the game does into cells, the
// 32,768 cells of the map row by row (0xFF or 0x00 each); cells the runs do
// not reach are left alone and cells past the map are counted, not stored.
// Returns the number of cells the runs write, or -1 when the image is too
// short to hold its run count or its run lengths.
long world_DecodeRuns(const unsigned char* img, long len, unsigned char* cells);

// Encodes 32,768 cells (0 = empty, anything else = terrain) as runs into
// out: the run count at out[0..1] and the lengths after it.  Returns the
// number of bytes written, or -1 when they do not fit in cap.
long world_EncodeRuns(const unsigned char* cells, unsigned char* out, long cap);
