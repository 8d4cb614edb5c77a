// The translated game program, in Z80 address order, one statement group
// per instruction.
#include "game.h"
#include "game_host.h"
#include "joystick.h"
#include "key.h"
#include "world.h"

namespace {

enum { VK_ESCAPE = 0x1B, VK_LOSE_FIGHTERS = 'B', VK_MAP = 'G', VK_LOSE_BASE = 'M' };

// Set by the frame loop's jump into the end check after a failed swap: the
// end check's return point is then not on the return table, and the
// game-over sequence must not drop one.
bool game_flgEndByJump;

}  // namespace

__attribute__((noinline, noclone)) void game_Run(int entry) {
    X1_HOLDER_BEGIN(entry, GAME_ENTRIES)

// ---------------------------------------------------------------------------
// The key routine, in place of the machine's routine at 0x001B: a host
// routine entered by CALL.  It traces nothing and changes only A (the
// return leaves the flags alone).
RM001B:
    A = (unsigned char)game_KeyAction();
    RET();

// ---------------------------------------------------------------------------
// Object movement and collision
//
// Objects are 2 x 2 cells; a cell above 0x30 is solid for them.  Signed
// speeds are tested as unsigned bytes: 0x80 and above is negative.

// Reads the 2 x 2 cells at (C, B): E top-left, D top-right, H bottom-right,
// L bottom-left.  B, C and A are kept.
RMC000:
    AT(C000) IN_r_iC(E);
    AT(C002) INC_r(C);
    AT(C003) IN_r_iC(D);
    AT(C005) INC_r(B);
    AT(C006) IN_r_iC(H);
    AT(C008) DEC_r(C);
    AT(C009) IN_r_iC(L);
    AT(C00B) DEC_r(B);
    AT(C00C) RET();

// One step of the object at IX: erase, decide dx, dy and state from the
// ground and the input bits, move, resolve a blocked move, draw.
RMC00D:
    AT(C00D) LD_r_iIX(C, OBJ_COL);
    AT(C010) LD_r_iIX(B, OBJ_ROW);
    AT(C013) LD_r_iIX(A, OBJ_STATE);
    AT(C016) CP_n(STATE_CROUCH);
    AT(C018) JR_C(RMC023);
    // Crouched or stunned: frozen while anything solid covers its top row.
    AT(C01A) CALL(RMC000, C01A);
    AT(C01D) LD_r_n(A, CELL_BOUNDARY);
    AT(C01F) CP_r(D);
    AT(C020) RET_C();
    AT(C021) CP_r(E);
    AT(C022) RET_C();
RMC023:
    AT(C023) LD_r_n(A, CELL_EMPTY);
    AT(C025) OUT_iC_r(A);
    AT(C027) INC_r(C);
    AT(C028) OUT_iC_r(A);
    AT(C02A) INC_r(B);
    AT(C02B) OUT_iC_r(A);
    AT(C02D) DEC_r(C);
    AT(C02E) OUT_iC_r(A);
    // The lower pair of the cells at (column, row + 1) is under the feet.
    AT(C030) CALL(RMC000, C030);
    AT(C033) LD_r_n(A, CELL_BOUNDARY);
    AT(C035) CP_r(L);
    AT(C036) JP_NC(RMC0DA);
    AT(C039) CP_r(H);
    AT(C03A) JP_NC(RMC0DA);
    // On the ground.
    AT(C03D) LD_r_iIX(A, OBJ_STATE);
    AT(C040) CP_n(3);
    AT(C042) JR_C(RMC049);
    AT(C044) DEC_iIX(OBJ_STATE);           // stunned: count down
    AT(C047) JR(RMC0BB);
RMC049:
    AT(C049) LD_r_iIX(A, OBJ_DY);
    AT(C04C) CP_n(5);
    AT(C04E) JR_C(RMC05B);
    AT(C050) CP_n(0x80);
    AT(C052) JR_NC(RMC05B);
    AT(C054) SUB_n(2);                     // hard landing: stunned for dy - 4 steps
    AT(C056) LD_iIX_r(OBJ_STATE, A);
    AT(C059) JR(RMC0BB);
RMC05B:
    AT(C05B) LD_r_iIX(A, OBJ_INPUT);
    AT(C05E) BIT_n_r(0, A);
    AT(C060) JR_NZ(RMC08A);
    // Jump: the strong one from the crouch.
    AT(C062) LD_r_iIX(A, OBJ_STATE);
    AT(C065) CP_n(STATE_CROUCH);
    AT(C067) LD_r_n(A, 0xFF);
    AT(C069) JR_NZ(RMC06D);
    AT(C06B) LD_r_n(A, 0xFB);
RMC06D:
    AT(C06D) LD_iIX_r(OBJ_DY, A);
    AT(C070) LD_r_iIX(A, OBJ_INPUT);
    AT(C073) BIT_n_r(2, A);
    AT(C075) LD_r_n(A, 0xFF);
    AT(C077) JR_Z(RMC084);
    AT(C079) LD_r_iIX(A, OBJ_INPUT);
    AT(C07C) BIT_n_r(3, A);
    AT(C07E) LD_r_n(A, 1);
    AT(C080) JR_Z(RMC084);
    AT(C082) LD_r_n(A, 0);
RMC084:
    AT(C084) LD_iIX_r(OBJ_DX, A);
    AT(C087) JP(RMC0F9);
RMC08A:
    AT(C08A) BIT_n_r(1, A);
    AT(C08C) JR_Z(RMC0BB);                 // down: crouch
    AT(C08E) LD_r_iIX(A, OBJ_STATE);
    AT(C091) CP_n(STATE_CROUCH);
    AT(C093) JP_Z(RMC0F9);                // stand up from the crouch, keep the speed
    AT(C096) LD_iIX_n(OBJ_DY, 0);
    AT(C09A) LD_r_iIX(A, OBJ_INPUT);
    AT(C09D) BIT_n_r(2, A);
    AT(C09F) JR_NZ(RMC0A7);
    AT(C0A1) LD_iIX_n(OBJ_DX, 0xFE);
    AT(C0A5) JR(RMC0AF);
RMC0A7:
    AT(C0A7) BIT_n_r(3, A);
    AT(C0A9) JR_NZ(RMC0B5);
    AT(C0AB) LD_iIX_n(OBJ_DX, 2);
RMC0AF:
    AT(C0AF) LD_iIX_n(OBJ_STATE, STATE_WALK);
    AT(C0B3) JR(RMC10D);
RMC0B5:
    AT(C0B5) LD_iIX_n(OBJ_DX, 0);
    AT(C0B9) JR(RMC0F9);
// Stop in the crouched frame, level pose.
RMC0BB:
    AT(C0BB) LD_iIX_n(OBJ_DX, 0);
    AT(C0BF) LD_iIX_n(OBJ_DY, 0);
    AT(C0C3) LD_r_iIX(A, OBJ_PATTERN);
    AT(C0C6) AND_n(0xF0);
    AT(C0C8) OR_n(FRAME_LEVEL);
    AT(C0CA) LD_iIX_r(OBJ_PATTERN, A);
    AT(C0CD) LD_r_iIX(A, OBJ_STATE);
    AT(C0D0) CP_n(STATE_CROUCH);
    AT(C0D2) JR_NC(RMC10D);
    AT(C0D4) LD_iIX_n(OBJ_STATE, STATE_CROUCH);
    AT(C0D8) JR(RMC10D);
// In the air: thrust up and steer, or fall.
RMC0DA:
    AT(C0DA) LD_r_iIX(A, OBJ_INPUT);
    AT(C0DD) BIT_n_r(0, A);
    AT(C0DF) JR_NZ(RMC0F6);
    AT(C0E1) DEC_iIX(OBJ_DY);
    AT(C0E4) BIT_n_r(2, A);
    AT(C0E6) JR_NZ(RMC0ED);
    AT(C0E8) DEC_iIX(OBJ_DX);
    AT(C0EB) JR(RMC0F9);
RMC0ED:
    AT(C0ED) BIT_n_r(3, A);
    AT(C0EF) JR_NZ(RMC0F9);
    AT(C0F1) INC_iIX(OBJ_DX);
    AT(C0F4) JR(RMC0F9);
RMC0F6:
    AT(C0F6) INC_iIX(OBJ_DY);
RMC0F9:
    AT(C0F9) LD_iIX_n(OBJ_STATE, STATE_STAND);

// The move: clamp dx to -2..2 and dy to -8..8, then try the target cell.
RMC10D:
    AT(C10D) LD_r_iIX(A, OBJ_DX);
    AT(C110) CP_n(3);
    AT(C112) JR_C(RMC123);
    AT(C114) CP_n(0xFE);
    AT(C116) JR_NC(RMC123);
    AT(C118) CP_n(0x80);
    AT(C11A) LD_r_n(A, 2);
    AT(C11C) JR_C(RMC120);
    AT(C11E) LD_r_n(A, 0xFE);
RMC120:
    AT(C120) LD_iIX_r(OBJ_DX, A);
RMC123:
    AT(C123) LD_r_iIX(A, OBJ_DY);
    AT(C126) CP_n(9);
    AT(C128) JR_C(RMC139);
    AT(C12A) CP_n(0xF8);
    AT(C12C) JR_NC(RMC139);
    AT(C12E) CP_n(0x80);
    AT(C130) LD_r_n(A, 8);
    AT(C132) JR_C(RMC136);
    AT(C134) LD_r_n(A, 0xF8);
RMC136:
    AT(C136) LD_iIX_r(OBJ_DY, A);
// Target from the stored position: one column by the sign of dx, rows by
// the move table of dy.
RMC139:
    AT(C139) LD_r_iIX(C, OBJ_COL);
    AT(C13C) LD_r_iIX(B, OBJ_ROW);
    AT(C13F) LD_r_iIX(A, OBJ_DX);
    AT(C142) CP_n(0);
    AT(C144) JR_Z(RMC14D);
    AT(C146) INC_r(C);
    AT(C147) CP_n(0x80);
    AT(C149) JR_C(RMC14D);
    AT(C14B) DEC_r(C);
    AT(C14C) DEC_r(C);
RMC14D:
    AT(C14D) LD_r_iIX(A, OBJ_DY);
    AT(C150) CP_n(0);
    AT(C152) JR_Z(RMC166);
    AT(C154) CP_n(0x80);
    AT(C156) JR_NC(RMC160);
    AT(C158) INC_r(B);
    AT(C159) CP_n(4);
    AT(C15B) JR_C(RMC166);
    AT(C15D) INC_r(B);
    AT(C15E) JR(RMC166);
RMC160:
    AT(C160) DEC_r(B);
    AT(C161) CP_n(0xFC);
    AT(C163) JR_NC(RMC166);
    AT(C165) DEC_r(B);
RMC166:
    AT(C166) CALL(RMC000, C166);
    AT(C169) CALL(RMC253, C169);
    AT(C16C) JP_NC(RMC1E5);
    // Blocked.
    AT(C16F) LD_r_iIX(A, OBJ_DY);
    AT(C172) CP_n(0x80);
    AT(C174) JR_C(RMC180);
    AT(C176) CP_n(0xFC);
    AT(C178) JR_NC(RMC184);
    AT(C17A) LD_iIX_n(OBJ_DY, 0xFC);       // ceiling: retry one row lower
    AT(C17E) JR(RMC139);
RMC180:
    AT(C180) CP_n(0);
    AT(C182) JR_NZ(RMC18E);
RMC184:
    AT(C184) LD_iIX_n(OBJ_DX, 0);
    AT(C188) LD_iIX_n(OBJ_DY, 0);
    AT(C18C) JR(RMC139);
// Falling: from the row the fall would reach, straight down first, then
// right (unless moving left), then left (unless moving right), one row
// higher each time; the stored position, erased, ends the search.
RMC18E:
    AT(C18E) LD_r_iIX(C, OBJ_COL);
    AT(C191) LD_r_iIX(B, OBJ_ROW);
    AT(C194) INC_r(B);
    AT(C195) CP_n(5);
    AT(C197) JR_C(RMC19A);
    AT(C199) INC_r(B);
RMC19A:
    AT(C19A) CALL(RMC000, C19A);
    AT(C19D) CALL(RMC253, C19D);
    AT(C1A0) JR_NC(RMC1C7);
    AT(C1A2) LD_r_iIX(A, OBJ_DX);
    AT(C1A5) CP_n(0x80);
    AT(C1A7) JR_NC(RMC1BA);
    AT(C1A9) INC_r(C);
    AT(C1AA) CALL(RMC000, C1AA);
    AT(C1AD) CALL(RMC253, C1AD);
    AT(C1B0) JR_NC(RMC1CD);
    AT(C1B2) DEC_r(C);
    AT(C1B3) LD_r_iIX(A, OBJ_DX);
    AT(C1B6) CP_n(0);
    AT(C1B8) JR_NZ(RMC1C4);
RMC1BA:
    AT(C1BA) DEC_r(C);
    AT(C1BB) CALL(RMC000, C1BB);
    AT(C1BE) CALL(RMC253, C1BE);
    AT(C1C1) JR_NC(RMC1D3);
    AT(C1C3) INC_r(C);
RMC1C4:
    AT(C1C4) DEC_r(B);
    AT(C1C5) JR(RMC19A);
RMC1C7:
    AT(C1C7) LD_iIX_n(OBJ_DX, 0);
    AT(C1CB) JR(RMC1D7);
RMC1CD:
    AT(C1CD) LD_iIX_n(OBJ_DX, 1);
    AT(C1D1) JR(RMC1D7);
RMC1D3:
    AT(C1D3) LD_iIX_n(OBJ_DX, 0xFF);
RMC1D7:
    AT(C1D7) LD_r_r(A, B);
    AT(C1D8) CP_iIX(OBJ_ROW);
    AT(C1DB) JR_NZ(RMC166);
    AT(C1DD) LD_iIX_n(OBJ_DY, 0);
    AT(C1E1) JR(RMC166);

// Stores (C, B) as the position of the object at IX and writes its sprite
// cells: the bottom row alone when crouched or stunned.
RMC1E5:
    AT(C1E5) LD_iIX_r(OBJ_COL, C);
    AT(C1E8) LD_iIX_r(OBJ_ROW, B);
    AT(C1EB) LD_r_iIX(A, OBJ_STATE);
    AT(C1EE) CP_n(STATE_CROUCH);
    AT(C1F0) JR_C(RMC202);
    AT(C1F2) LD_r_iIX(A, OBJ_PATTERN);
    AT(C1F5) AND_n(0xE0);
    AT(C1F7) ADD_A_n(FRAME_CROUCH);
    AT(C1F9) INC_r(B);
    AT(C1FA) OUT_iC_r(A);
    AT(C1FC) ADD_A_n(CELL_SPRITE_RIGHT);
    AT(C1FE) INC_r(C);
    AT(C1FF) OUT_iC_r(A);
    AT(C201) RET();
RMC202:
    AT(C202) LD_r_iIX(A, OBJ_PATTERN);
    AT(C205) OUT_iC_r(A);
    AT(C207) ADD_A_n(CELL_SPRITE_RIGHT);
    AT(C209) INC_r(C);
    AT(C20A) OUT_iC_r(A);
    AT(C20C) INC_r(B);
    AT(C20D) AND_n(0xF0);
    AT(C20F) LD_r_r(D, A);
    AT(C210) LD_r_iIX(A, OBJ_STATE);
    AT(C213) CP_n(STATE_STAND);
    AT(C215) JR_NZ(RMC237);
    // Standing or in the air: the frame shows the direction of motion.
    AT(C217) LD_r_iIX(A, OBJ_DX);
    AT(C21A) CP_n(0);
    AT(C21C) JR_Z(RMC233);
    AT(C21E) LD_r_iIX(A, OBJ_DY);
    AT(C221) CP_n(0);
    AT(C223) JR_Z(RMC233);
    AT(C225) XOR_iIX(OBJ_DX);
    AT(C228) LD_r_r(E, A);
    AT(C229) LD_r_n(A, FRAME_AIR_SAME);
    AT(C22B) BIT_n_r(7, E);
    AT(C22D) JR_Z(RMC23E);
    AT(C22F) LD_r_n(A, FRAME_AIR_CROSS);
    AT(C231) JR(RMC23E);
RMC233:
    AT(C233) LD_r_n(A, FRAME_AIR_STILL);
    AT(C235) JR(RMC23E);
RMC237:
    AT(C237) LD_r_iIX(A, OBJ_COL);
    AT(C23A) AND_n(1);
    AT(C23C) ADD_A_n(FRAME_WALK_EVEN);
RMC23E:
    AT(C23E) ADD_A_r(D);
    AT(C23F) OUT_iC_r(A);
    AT(C241) SUB_n(CELL_SPRITE_RIGHT);
    AT(C243) DEC_r(C);
    AT(C244) OUT_iC_r(A);
    AT(C246) RET();

// Carry set when any of D, E, H, L (as RMC000 left them) is solid.
// A = 0x30 on return.
RMC253:
    AT(C253) LD_r_n(A, CELL_BOUNDARY);
    AT(C255) CP_r(D);
    AT(C256) RET_C();
    AT(C257) CP_r(E);
    AT(C258) RET_C();
    AT(C259) CP_r(H);
    AT(C25A) RET_C();
    AT(C25B) CP_r(L);
    AT(C25C) RET();

// ---------------------------------------------------------------------------
// Tables

// Record search.  A = the row to find (0: a free record), IY = the first
// record, DE = the record size, H = the records to examine.  Found: IY at
// the first record whose row byte is A, H the records left counting it.
// Exhausted: H = 0, IY just past the last record examined.  Both exits
// leave Z set and C clear; A, BC, DE, L and IX are kept.
RMC426:
    AT(C426) CP_iIY(1);
    AT(C429) RET_Z();
    AT(C42A) ADD_IY_DE();
    AT(C42C) DEC_r(H);
    AT(C42D) JR_NZ(RMC426);
    AT(C42F) RET();

// ---------------------------------------------------------------------------
// Enemies

// One decision of the enemy at IX: the player is the target when his column
// less 40 lies below the enemy's home, else the carrier by the same rule,
// else the enemy patrols toward its home.  Writes the input byte and may
// fire one enemy-side shot to the right.
RMC430:
    AT(C430) LD_A_inn(RMB610);
    AT(C433) SUB_n(0x28);
    AT(C435) JR_NC(RMC439);
    AT(C437) LD_r_n(A, 0);
RMC439:
    AT(C439) CP_iIX(OBJ_HOME);
    AT(C43C) JR_NC(RMC443);
    AT(C43E) LD_HL_inn(RMB610);            // L = column, H = row of the target
    AT(C441) JR(RMC476);
RMC443:
    AT(C443) LD_A_inn(RMB602);
    AT(C446) SUB_n(0x28);
    AT(C448) JR_NC(RMC44C);
    AT(C44A) LD_r_n(A, 0);
RMC44C:
    AT(C44C) CP_iIX(OBJ_HOME);
    AT(C44F) JR_NC(RMC456);
    AT(C451) LD_HL_inn(RMB602);
    AT(C454) JR(RMC476);
// No target: head for home, hopping every other four decisions; within 20
// columns right of home the input stays as it was.
RMC456:
    AT(C456) LD_r_iIX(A, OBJ_HOME);
    AT(C459) SUB_iIX(OBJ_COL);
    AT(C45C) LD_r_n(D, 0xFB);
    AT(C45E) JR_C(RMC465);
    AT(C460) CP_n(0x14);
    AT(C462) RET_C();
    AT(C463) LD_r_n(D, 0xF7);
RMC465:
    AT(C465) LD_r_iIX(A, OBJ_ENERGY);
    AT(C468) BIT_n_r(2, A);
    AT(C46A) LD_r_r(A, D);
    AT(C46B) JR_Z(RMC46F);
    AT(C46D) AND_n(0xFE);
RMC46F:
    AT(C46F) LD_iIX_r(OBJ_INPUT, A);
    AT(C472) INC_iIX(OBJ_ENERGY);
    AT(C475) RET();
// D = column distance to the target, E = row distance (B - target row).
RMC476:
    AT(C476) LD_r_iIX(C, OBJ_COL);
    AT(C479) LD_r_iIX(B, OBJ_ROW);
    AT(C47C) LD_r_n(E, 0);
    AT(C47E) LD_r_r(A, L);
    AT(C47F) SUB_r(C);
    AT(C480) LD_r_r(D, A);
    AT(C481) JR_C(RMC4CD);
    AT(C483) LD_r_r(A, B);
    AT(C484) SUB_r(H);
    AT(C485) LD_r_r(E, A);
    AT(C486) JR_C(RMC48D);
    AT(C488) CP_r(D);
    AT(C489) JR_NC(RMC4CD);
    AT(C48B) JR(RMC492);
RMC48D:
    AT(C48D) NEG();
    AT(C48F) CP_r(D);
    AT(C490) JR_NC(RMC4CD);
// Random steering, changed when the counter reaches a multiple of 4.
RMC492:
    AT(C492) INC_iIX(OBJ_ENERGY);
    AT(C495) LD_r_iIX(A, OBJ_ENERGY);
    AT(C498) AND_n(3);
    AT(C49A) JR_NZ(RMC4DE);
    AT(C49C) LD_A_R();
    AT(C49E) SRL_A();
    AT(C4A0) SRL_A();
    AT(C4A2) SRL_A();
    AT(C4A4) SRL_A();
    AT(C4A6) AND_n(3);
    AT(C4A8) INC_r(A);
    AT(C4A9) LD_iIX_r(OBJ_ENERGY, A);
    AT(C4AC) LD_A_R();
    AT(C4AE) BIT_n_r(1, A);
    AT(C4B0) JR_NZ(RMC4B6);
    AT(C4B2) LD_r_n(A, 0xF7);
    AT(C4B4) JR(RMC4BE);
RMC4B6:
    AT(C4B6) BIT_n_r(2, A);
    AT(C4B8) LD_r_n(A, 0xFF);
    AT(C4BA) JR_Z(RMC4BE);
    AT(C4BC) LD_r_n(A, 0xFB);
RMC4BE:
    AT(C4BE) EX_AF_AF();
    AT(C4BF) LD_A_R();
    AT(C4C1) BIT_n_r(3, A);
    AT(C4C3) EX_AF_AF();
    AT(C4C4) JR_Z(RMC4C8);
    AT(C4C6) AND_n(0xFE);
RMC4C8:
    AT(C4C8) LD_iIX_r(OBJ_INPUT, A);
    AT(C4CB) JR(RMC4DE);
// Four decisions up and left, four of nothing.
RMC4CD:
    AT(C4CD) INC_iIX(OBJ_ENERGY);
    AT(C4D0) LD_r_iIX(A, OBJ_ENERGY);
    AT(C4D3) BIT_n_r(2, A);
    AT(C4D5) LD_r_n(A, 0xFF);
    AT(C4D7) JR_NZ(RMC4DB);
    AT(C4D9) LD_r_n(A, 0xFA);
RMC4DB:
    AT(C4DB) LD_iIX_r(OBJ_INPUT, A);
// Fire only to the right: a diagonal one time in 64, else a straight shot
// one time in 32.  L = the shot's row step, H = its start column.
RMC4DE:
    AT(C4DE) LD_r_r(A, D);
    AT(C4DF) CP_n(0x80);
    AT(C4E1) RET_NC();
    AT(C4E2) LD_A_R();
    AT(C4E4) AND_n(0xDE);
    AT(C4E6) JR_NZ(RMC4F5);
    AT(C4E8) LD_r_r(H, C);
    AT(C4E9) LD_r_n(L, 0xFF);
    AT(C4EB) LD_r_r(A, E);
    AT(C4EC) CP_n(0x80);
    AT(C4EE) JR_C(RMC4FD);
    AT(C4F0) LD_r_n(L, 1);
    AT(C4F2) INC_r(H);
    AT(C4F3) JR(RMC4FD);
RMC4F5:
    AT(C4F5) LD_A_R();
    AT(C4F7) AND_n(0x3E);
    AT(C4F9) RET_NZ();
    AT(C4FA) LD_r_n(L, 0);
    AT(C4FC) LD_r_r(H, C);
RMC4FD:
    AT(C4FD) LD_r_iIX(A, OBJ_STATE);
    AT(C500) CP_n(STATE_CROUCH);
    AT(C502) RET_NC();
    AT(C503) PUSH(HL);
    AT(C504) LD_IY_nn(SHOT_ENEMY);
    AT(C508) LD_rr_nn(DE, SHOT_SIZE);
    AT(C50B) LD_r_n(H, SHOT_ENEMY_COUNT);
    AT(C50D) LD_r_n(A, 0);
    AT(C50F) CALL(RMC426, C50F);
    AT(C512) LD_r_r(A, H);
    AT(C513) POP(HL);
    AT(C514) CP_n(0);
    AT(C516) RET_Z();
    AT(C517) LD_r_iIX(A, OBJ_PATTERN);
    AT(C51A) AND_n(0xF0);
    AT(C51C) ADD_A_r(L);
    AT(C51D) INC_r(A);
    AT(C51E) LD_iIX_r(OBJ_PATTERN, A);
    AT(C521) LD_iIY_r(SHOT_COL, H);
    AT(C524) LD_iIY_r(SHOT_ROW, B);
    AT(C527) LD_r_n(A, SHOT_RIGHT);
    AT(C529) ADD_A_r(L);
    AT(C52A) LD_iIY_r(SHOT_KIND, A);
    AT(C52D) LD_iIY_n(SHOT_TIMER, SHOT_LIFE_FIGHTER);
    // The firing pose on the top row, at the enemy's own column.
    AT(C531) LD_r_iIX(A, OBJ_PATTERN);
    AT(C534) OUT_iC_r(A);
    AT(C536) ADD_A_n(CELL_SPRITE_RIGHT);
    AT(C538) INC_r(C);
    AT(C539) OUT_iC_r(A);
    AT(C53B) RET();

// A decision of every live enemy.
RMC541:
    AT(C541) LD_IX_nn(OBJ_HEAVY);
    AT(C545) LD_r_n(B, OBJ_ENEMY_COUNT);
    AT(C547) LD_rr_nn(DE, OBJ_SIZE);
RMC54A:
    AT(C54A) LD_r_iIX(A, OBJ_ROW);
    AT(C54D) CP_n(0);
    AT(C54F) JR_Z(RMC558);
    AT(C551) PUSH(DE);
    AT(C552) PUSH(BC);
    AT(C553) CALL(RMC430, C553);
    AT(C556) POP(BC);
    AT(C557) POP(DE);
RMC558:
    AT(C558) ADD_IX_DE();
    AT(C55A) DJNZ(RMC54A);
    AT(C55C) RET();

// A step of every live enemy.
RMC55D:
    AT(C55D) LD_IX_nn(OBJ_HEAVY);
    AT(C561) LD_r_n(B, OBJ_ENEMY_COUNT);
    AT(C563) LD_rr_nn(DE, OBJ_SIZE);
RMC566:
    AT(C566) LD_r_iIX(A, OBJ_ROW);
    AT(C569) CP_n(0);
    AT(C56B) JR_Z(RMC574);
    AT(C56D) PUSH(DE);
    AT(C56E) PUSH(BC);
    AT(C56F) CALL(RMC00D, C56F);
    AT(C572) POP(BC);
    AT(C573) POP(DE);
RMC574:
    AT(C574) ADD_IX_DE();
    AT(C576) DJNZ(RMC566);
    AT(C578) RET();

// The heavy enemies, freed ones too: home follows the player while he has
// fewer than 16 missiles, else it walks back down to minHome; then a
// decision.
RMC57A:
    AT(C57A) LD_IX_nn(OBJ_HEAVY);
    AT(C57E) LD_r_n(B, OBJ_HEAVY_COUNT);
    AT(C580) LD_rr_nn(DE, OBJ_SIZE);
RMC583:
    AT(C583) LD_A_inn(RMB615);
    AT(C586) CP_n(0x10);
    AT(C588) LD_A_inn(RMB610);
    AT(C58B) JR_C(RMC596);
    AT(C58D) LD_r_iIX(A, OBJ_HOME);
    AT(C590) CP_iIX(OBJ_MIN_HOME);
    AT(C593) JR_Z(RMC599);
    AT(C595) DEC_r(A);
RMC596:
    AT(C596) LD_iIX_r(OBJ_HOME, A);
RMC599:
    AT(C599) PUSH(BC);
    AT(C59A) PUSH(DE);
    AT(C59B) PUSH(AF);
    AT(C59C) CALL(RMC430, C59C);
    AT(C59F) POP(AF);
    AT(C5A0) POP(DE);
    AT(C5A1) POP(BC);
    AT(C5A2) ADD_IX_DE();
    AT(C5A4) DJNZ(RMC583);
    AT(C5A6) RET();

// ---------------------------------------------------------------------------
// Timed effects

// One debris cell: A = the code, written at (C, B) only over a cell below
// 0x30, with an effect record from a fresh search.
RMC5E3:
    AT(C5E3) LD_r_r(D, A);
    AT(C5E4) IN_r_iC(A);
    AT(C5E6) CP_n(CELL_BOUNDARY);
    AT(C5E8) RET_NC();
    AT(C5E9) LD_r_r(A, D);
    AT(C5EA) OUT_iC_r(A);
    AT(C5EC) LD_IY_nn(EFFECT_TABLE);
    AT(C5F0) LD_rr_nn(DE, EFFECT_SIZE);
    AT(C5F3) LD_r_n(H, EFFECT_COUNT);
    AT(C5F5) LD_r_n(A, 0);
    AT(C5F7) CALL(RMC426, C5F7);
    AT(C5FA) LD_iIY_r(EFFECT_COL, C);
    AT(C5FD) LD_iIY_r(EFFECT_ROW, B);
    AT(C600) IN_r_iC(A);
    AT(C602) LD_iIY_r(EFFECT_CODE, A);
    AT(C605) LD_iIY_n(EFFECT_TIMER, EFFECT_LIFE_DEBRIS);
    AT(C609) RET();

// ---------------------------------------------------------------------------
// Timed effects: ageing and the burst add

// Ages every effect record by one step; at 0 the record is freed and its
// cell cleared if it still holds the record's code.  The overflow slot is
// never aged.
RMC6B8:
    AT(C6B8) LD_IX_nn(EFFECT_TABLE);
    AT(C6BC) LD_rr_nn(DE, EFFECT_SIZE);
    AT(C6BF) LD_r_n(H, EFFECT_COUNT);
RMC6C1:
    AT(C6C1) LD_r_iIX(A, EFFECT_TIMER);
    AT(C6C4) CP_n(0);
    AT(C6C6) JR_Z(RMC6E2);
    AT(C6C8) DEC_iIX(EFFECT_TIMER);
    AT(C6CB) JR_NZ(RMC6E2);
    AT(C6CD) LD_r_iIX(B, EFFECT_ROW);
    AT(C6D0) LD_iIX_n(EFFECT_ROW, 0);
    AT(C6D4) LD_r_iIX(C, EFFECT_COL);
    AT(C6D7) IN_r_iC(A);
    AT(C6D9) CP_iIX(EFFECT_CODE);
    AT(C6DC) JR_NZ(RMC6E2);
    AT(C6DE) LD_r_n(A, CELL_EMPTY);
    AT(C6E0) OUT_iC_r(A);
RMC6E2:
    AT(C6E2) ADD_IX_DE();
    AT(C6E4) DEC_r(H);
    AT(C6E5) JR_NZ(RMC6C1);
    AT(C6E7) RET();

// Adds the effect {C, B, A, 0x20}, searching on from IY with H records
// left.  With none left (the burst's previous effect went into the
// overflow slot) the search is skipped and the overflow slot is written
// again: a search with a count of 0 would run on past the table into the
// turret and mine records.  A and the flags are kept.  (The test makes the
// routine two bytes longer than the room before RMC93B, so its last two
// trace addresses overlap that routine's.)
RMC926:
    AT(C926) PUSH(AF);
    AT(C927) LD_r_r(A, H);
    AT(C928) AND_A();
    AT(C929) LD_r_n(A, 0);
    AT(C92B) CALL_NZ(RMC426, C92B);
    AT(C92E) POP(AF);
    AT(C92F) LD_iIY_r(EFFECT_COL, C);
    AT(C932) LD_iIY_r(EFFECT_ROW, B);
    AT(C935) LD_iIY_r(EFFECT_CODE, A);
    AT(C938) LD_iIY_n(EFFECT_TIMER, EFFECT_LIFE_DEBRIS);
    AT(C93C) RET();

// ---------------------------------------------------------------------------
// Panel, score and sound levels

// The status panel's values into the G plane, from dot column 240: the
// PELMO gauge (thrust energy x 2), the MISSILE gauge, the FIGHTER and
// CARRIER digits and the six score digits, top score byte first.  Every
// value area is rewritten whole.
RMCA90:
    AT(CA90) LD_A_inn(RMB618);
    AT(CA93) SLA_r(A);
    AT(CA95) LD_rr_nn(BC, PANEL_PELMO);
    AT(CA98) CALL(RMCAC7, CA98);
    AT(CA9B) LD_A_inn(RMB615);
    AT(CA9E) LD_rr_nn(BC, PANEL_MISSILE);
    AT(CAA1) CALL(RMCAC7, CAA1);
    AT(CAA4) LD_A_inn(RMB619);
    AT(CAA7) LD_rr_nn(BC, PANEL_FIGHTER);
    AT(CAAA) CALL(RMCAEC, CAAA);
    AT(CAAD) LD_A_inn(RMB604);
    AT(CAB0) LD_rr_nn(BC, PANEL_CARRIER);
    AT(CAB3) CALL(RMCAEC, CAB3);
    AT(CAB6) LD_rr_nn(BC, PANEL_SCORE);
    AT(CAB9) LD_rr_nn(HL, GV_SCORE_TOP);
    AT(CABC) LD_r_n(D, SCORE_BYTES);
RMCABE:
    AT(CABE) LD_r_iHL(A);
    AT(CABF) CALL(RMCB0D, CABF);
    AT(CAC2) DEC_rr(HL);
    AT(CAC3) DEC_r(D);
    AT(CAC4) JR_NZ(RMCABE);
    AT(CAC6) RET();

// One gauge line: A units at two dots each, from the left, into the 8
// bytes from BC; the rest of the line cleared.  Exit: BC past the line,
// E = 0.
RMCAC7:
    AT(CAC7) LD_r_n(E, PANEL_GAUGE_BYTES);
RMCAC9:
    AT(CAC9) CP_n(PANEL_GAUGE_UNIT);
    AT(CACB) JR_C(RMCAD8);
    AT(CACD) SUB_n(PANEL_GAUGE_UNIT);
    AT(CACF) LD_r_n(D, 0xFF);
RMCAD1:
    AT(CAD1) OUT_iC_r(D);
    AT(CAD3) INC_rr(BC);
    AT(CAD4) DEC_r(E);
    AT(CAD5) JR_NZ(RMCAC9);
    AT(CAD7) RET();
// 0-3 units left: the partial byte, and A = 0 so that the bytes after it
// are cleared.
RMCAD8:
    AT(CAD8) LD_r_n(D, 0x00);
    AT(CADA) AND_A();
    AT(CADB) JR_Z(RMCAD1);
    AT(CADD) LD_r_n(D, 0xC0);
    AT(CADF) DEC_r(A);
    AT(CAE0) JR_Z(RMCAD1);
    AT(CAE2) LD_r_n(D, 0xF0);
    AT(CAE4) DEC_r(A);
    AT(CAE5) JR_Z(RMCAD1);
    AT(CAE7) LD_r_n(D, 0xFC);
    AT(CAE9) DEC_r(A);
    AT(CAEA) JR(RMCAD1);

// One digit glyph: the 8 rows of glyph A from the memory image's digit
// font into the G plane from BC down.  The offset is 8 x A as a byte, so
// values from 10 draw the bytes after the font.  BC, DE and HL are kept.
RMCAEC:
    AT(CAEC) PUSH(HL);
    AT(CAED) PUSH(DE);
    AT(CAEE) PUSH(BC);
    AT(CAEF) SLA_r(A);
    AT(CAF1) SLA_r(A);
    AT(CAF3) SLA_r(A);
    AT(CAF5) LD_rr_nn(HL, IMG_DIGITS);
    AT(CAF8) LD_r_n(D, 0);
    AT(CAFA) LD_r_r(E, A);
    AT(CAFB) ADD_HL_DE();
    AT(CAFC) LD_r_n(E, DIGIT_ROWS);
RMCAFE:
    AT(CAFE) LD_r_iHL(A);
    AT(CAFF) OUT_iC_r(A);
    AT(CB01) INC_rr(HL);
    AT(CB02) LD_r_r(A, B);
    AT(CB03) ADD_A_n(GPLANE_ROW_STEP >> 8);
    AT(CB05) LD_r_r(B, A);
    AT(CB06) DEC_r(E);
    AT(CB07) JR_NZ(RMCAFE);
    AT(CB09) POP(BC);
    AT(CB0A) POP(DE);
    AT(CB0B) POP(HL);
    AT(CB0C) RET();

// The two digits of the packed BCD byte A at BC and BC + 1.  Exit: BC + 2.
RMCB0D:
    AT(CB0D) PUSH(AF);
    AT(CB0E) SRL_A();
    AT(CB10) SRL_A();
    AT(CB12) SRL_A();
    AT(CB14) SRL_A();
    AT(CB16) CALL(RMCAEC, CB16);
    AT(CB19) INC_rr(BC);
    AT(CB1A) POP(AF);
    AT(CB1B) AND_n(0x0F);
    AT(CB1D) CALL(RMCAEC, CB1D);
    AT(CB20) INC_rr(BC);
    AT(CB21) RET();

// The sound levels of one pass, in this order: R11 from the thrust energy,
// R9 from the explosion level (lowered by one first), R10 the largest
// timer of the live player-side shots.  Each write selects the register
// (E) at 0x1C00, writes the value (A) at 0x1B00 and forwards both.
RMCB72:
    AT(CB72) LD_rr_nn(BC, PORT_PSG_SELECT);
    AT(CB75) LD_A_inn(RMB618);
    AT(CB78) ADD_A_n(THRUST_ENV_BASE);
    AT(CB7A) CP_n(THRUST_ENV_MAX + 1);
    AT(CB7C) JR_C(RMCB80);
    AT(CB7E) LD_r_n(A, THRUST_ENV_MAX);
RMCB80:
    AT(CB80) LD_r_n(E, PSG_REG_ENV_FINE);
    AT(CB82) OUT_iC_r(E);
    AT(CB84) DEC_r(B);
    AT(CB85) OUT_iC_r(A);
    HOST_PSG(E, A);
    AT(CB87) INC_r(B);
    AT(CB88) LD_A_inn(RMB60F);
    AT(CB8B) CP_n(0);
    AT(CB8D) JR_Z(RMCB93);
    AT(CB8F) DEC_r(A);
    AT(CB90) LD_inn_A(RMB60F);
RMCB93:
    AT(CB93) CP_n(EXPLOSION_START);
    AT(CB95) JR_C(RMCB99);
    AT(CB97) LD_r_n(A, EXPLOSION_START - 1);
RMCB99:
    AT(CB99) SRL_A();
    AT(CB9B) LD_r_n(E, PSG_REG_LEVEL_B);
    AT(CB9D) OUT_iC_r(E);
    AT(CB9F) DEC_r(B);
    AT(CBA0) OUT_iC_r(A);
    HOST_PSG(E, A);
    AT(CBA2) INC_r(B);
    // B counts the four records that can be live, C keeps the largest timer.
    AT(CBA3) LD_IX_nn(SHOT_PLAYER);
    AT(CBA7) LD_rr_nn(DE, SHOT_SIZE);
    AT(CBAA) LD_rr_nn(BC, SHOT_PLAYER_USED << 8);
RMCBAD:
    AT(CBAD) LD_r_iIX(A, SHOT_ROW);
    AT(CBB0) CP_n(0);
    AT(CBB2) JR_Z(RMCBBB);
    AT(CBB4) LD_r_iIX(A, SHOT_TIMER);
    AT(CBB7) CP_r(C);
    AT(CBB8) JR_C(RMCBBB);
    AT(CBBA) LD_r_r(C, A);
RMCBBB:
    AT(CBBB) ADD_IX_DE();
    AT(CBBD) DJNZ(RMCBAD);
    AT(CBBF) LD_r_r(A, C);
    AT(CBC0) LD_rr_nn(BC, PORT_PSG_SELECT);
    AT(CBC3) LD_r_n(E, PSG_REG_LEVEL_C);
    AT(CBC5) OUT_iC_r(E);
    AT(CBC7) DEC_r(B);
    AT(CBC8) OUT_iC_r(A);
    HOST_PSG(E, A);
    AT(CBCA) RET();

// Adds the packed BCD amount A to the six-digit score, the decimal carry
// running up through the three bytes and dropped out of the top one, and
// starts the explosion sound.  Exit: A = the top score byte, C = the
// dropped carry; HL kept.
RMCBCD:
    AT(CBCD) PUSH(HL);
    AT(CBCE) LD_rr_nn(HL, GV_SCORE);
    AT(CBD1) ADD_A_iHL();
    AT(CBD2) DAA();
    AT(CBD3) LD_iHL_r(A);
    AT(CBD4) INC_rr(HL);
    AT(CBD5) LD_r_iHL(A);
    AT(CBD6) ADC_A_n(0);
    AT(CBD8) DAA();
    AT(CBD9) LD_iHL_r(A);
    AT(CBDA) INC_rr(HL);
    AT(CBDB) LD_r_iHL(A);
    AT(CBDC) ADC_A_n(0);
    AT(CBDE) DAA();
    AT(CBDF) LD_iHL_r(A);
    AT(CBE0) LD_rr_nn(HL, GV_EXPLOSION);
    AT(CBE3) LD_iHL_n(EXPLOSION_START);
    AT(CBE5) POP(HL);
    AT(CBE6) RET();

// ---------------------------------------------------------------------------
// The frame loop, the end check and the game-over sequence

// The frame loop: one pass reads the input devices once, runs three phases
// of game routines and presents two frames, after phases 1 and 2.  It is
// left only through the end check.
RMCF00:
    HOST(game_flgEndByJump = false);
    HOST(g_host.UpdateInput());
    HOST(if (g_host.key && g_host.key->hi(VK_ESCAPE)) g_host.Close());
    HOST(if (g_host.key && g_host.key->hi(VK_MAP)) g_host.ToggleMap());
    // Phase 1: the player and the carrier, their fire, the mines, the view.
    AT(CF00) CALL(RMC2CB, CF00);
    AT(CF03) CALL(RMC6E8, CF03);
    AT(CF06) CALL(RMCC42, CF06);
    AT(CF09) CALL(RMCCB9, CF09);
    HOST(if (!g_host.FrameEnd()) { game_flgEndByJump = true; goto RMCF38; });
    // Phase 2: effects, shots, the enemies' steps, panel, sound, end check.
    AT(CF0C) CALL(RMC6B8, CF0C);
    AT(CF0F) CALL(RMC76B, CF0F);
    AT(CF12) CALL(RMC55D, CF12);
    AT(CF15) CALL(RMCA90, CF15);
    AT(CF18) CALL(RMCB72, CF18);
    AT(CF1B) CALL(RMCF38, CF1B);
    AT(CF1E) CALL(RMCCB9, CF1E);
    HOST(if (!g_host.FrameEnd()) { game_flgEndByJump = true; goto RMCF38; });
    // Phase 3: mobile turrets, the enemies' decisions, effects and shots
    // again, turret fire, end check.  No frame end.
    AT(CF21) CALL(RMCBE8, CF21);
    AT(CF24) CALL(RMC57A, CF24);
    AT(CF27) CALL(RMC541, CF27);
    AT(CF2A) CALL(RMC6B8, CF2A);
    AT(CF2D) CALL(RMC76B, CF2D);
    AT(CF30) CALL(RMC60A, CF30);
    AT(CF33) CALL(RMCF38, CF33);
    AT(CF36) JR(RMCF00);

// The end check.  Returns while the game goes on; otherwise the game-over
// sequence follows and returns to the frame loop's caller.  Entered by a
// jump after a failed swap, its return leaves the frame loop at once.
RMCF38:
    // The delay copy: 4096 steps over MEM 0x0000-0x0FFF onto themselves.
    AT(CF38) LD_rr_nn(HL, 0x0000);
    AT(CF3B) LD_rr_nn(DE, 0x0000);
    AT(CF3E) LD_rr_nn(BC, 0x1000);
    AT(CF41) LDIR();
    // The test keys: B and the pad's Select held with Start pressed lose
    // the fighters, M clears the top base cell.
    HOST(if (g_host.key && g_host.key->hi(VK_LOSE_FIGHTERS)) *RMB619 = 0);
    HOST(if (g_host.key && g_host.key->hi(VK_LOSE_BASE)) IO[map_Cell(BASE_COL, BASE_ROW)] = 0);
    HOST(if (g_host.joy0 && g_host.joy0->now.Se && g_host.joy0->hi.St) *RMB619 = 0);
    // Base destroyed: no explosion.
    AT(CF43) LD_rr_nn(BC, map_Cell(BASE_COL, BASE_ROW));
    AT(CF46) IN_r_iC(A);
    AT(CF48) JP_Z(RMCF9B);
    // Fighters lost: hits 0 or 0x81 and above.
    AT(CF4B) LD_A_inn(RMB619);
    AT(CF4E) DEC_r(A);
    AT(CF4F) CP_n(0x80);
    AT(CF51) JP_NC(RMCF84);
    // The carrier still stands: hits 1 to 0x80.
    AT(CF54) LD_A_inn(RMB604);
    AT(CF57) DEC_r(A);
    AT(CF58) CP_n(0x80);
    AT(CF5A) RET_C();
    // Carrier destroyed: its explosion over its 4 x 2 cells.
    AT(CF5B) LD_BC_inn(RMB602);
    AT(CF5F) LD_r_n(A, 0x2A);
    AT(CF61) OUT_iC_r(A);
    AT(CF63) INC_r(C);
    AT(CF64) LD_r_n(A, 0x2B);
    AT(CF66) OUT_iC_r(A);
    AT(CF68) INC_r(C);
    AT(CF69) OUT_iC_r(A);
    AT(CF6B) INC_r(C);
    AT(CF6C) LD_r_n(A, 0x26);
    AT(CF6E) OUT_iC_r(A);
    AT(CF70) INC_r(B);
    AT(CF71) LD_r_n(A, 0x24);
    AT(CF73) OUT_iC_r(A);
    AT(CF75) DEC_r(C);
    AT(CF76) LD_r_n(A, 0x2E);
    AT(CF78) OUT_iC_r(A);
    AT(CF7A) DEC_r(C);
    AT(CF7B) OUT_iC_r(A);
    AT(CF7D) DEC_r(C);
    AT(CF7E) LD_r_n(A, 0x28);
    AT(CF80) OUT_iC_r(A);
    AT(CF82) JR(RMCF9B);

// Fighters lost: the player's explosion over his 2 x 2 cells.
RMCF84:
    AT(CF84) LD_BC_inn(RMB610);
    AT(CF88) LD_r_n(A, 0x2A);
    AT(CF8A) OUT_iC_r(A);
    AT(CF8C) INC_r(C);
    AT(CF8D) LD_r_n(A, 0x26);
    AT(CF8F) OUT_iC_r(A);
    AT(CF91) INC_r(B);
    AT(CF92) LD_r_n(A, 0x24);
    AT(CF94) OUT_iC_r(A);
    AT(CF96) DEC_r(C);
    AT(CF97) LD_r_n(A, 0x28);
    AT(CF99) OUT_iC_r(A);

// The game-over sequence: the explosion's sound, the explosion level, the
// last frame, the panel; then back to the frame loop's caller.
RMCF9B:
    AT(CF9B) LD_rr_nn(BC, PORT_PSG_SELECT);
    AT(CF9E) LD_rr_nn(DE, 0x072F);
    AT(CFA1) OUT_iC_r(D);
    AT(CFA3) DEC_r(B);
    AT(CFA4) OUT_iC_r(E);
    HOST_PSG(D, E);
    AT(CFA6) INC_r(B);
    AT(CFA7) LD_rr_nn(DE, 0x0931);
    AT(CFAA) OUT_iC_r(D);
    AT(CFAC) DEC_r(B);
    AT(CFAD) OUT_iC_r(E);
    HOST_PSG(D, E);
    AT(CFAF) INC_r(B);
    AT(CFB0) LD_rr_nn(DE, 0x0C80);
    AT(CFB3) OUT_iC_r(D);
    AT(CFB5) DEC_r(B);
    AT(CFB6) OUT_iC_r(E);
    HOST_PSG(D, E);
    AT(CFB8) INC_r(B);
    AT(CFB9) LD_rr_nn(DE, 0x0D03);
    AT(CFBC) OUT_iC_r(D);
    AT(CFBE) DEC_r(B);
    AT(CFBF) OUT_iC_r(E);
    HOST_PSG(D, E);
    AT(CFC1) INC_r(B);
    // Adds nothing to the score; the explosion level becomes 0x20.
    AT(CFC2) XOR_r(A);
    AT(CFC3) CALL(RMCBCD, CFC3);
    AT(CFC6) CALL(RMCCB9, CFC6);
    HOST(g_host.FrameEnd());
    AT(CFC9) CALL(RMCA90, CFC9);
    // POP HL: the end check's own return point, when it was called.
    AT(CFCC) if (!game_flgEndByJump) DROPRET();
    AT(CFCD) RET();

    // ---- stubs of routines built elsewhere: removed at merge ----
RMC2CB:
RMC6E8:
RMCC42:
RMCCB9:
RMC76B:
RMCBE8:
RMC60A:
RMCEA1_Initialize:
    RET();
    // ---- end of stubs ----

    X1_HOLDER_END
}
