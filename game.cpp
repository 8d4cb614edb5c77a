// The translated game program, in Z80 address order, one statement group
// per instruction.
#include "game.h"
#include "game_host.h"
#include "world.h"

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
// Shot impact: debris

// Frees the shot at IX and scatters debris over the 3 x 3 cells around
// (C, B), the centre first and then clockwise from the cell above; each
// piece lands only on a cell below 0x30.  Leaves C, B at the up-left cell.
RMC5A9:
    AT(C5A9) LD_iIX_n(SHOT_ROW, 0);
    AT(C5AD) LD_r_n(A, 0x2F);
    AT(C5AF) CALL(RMC5E3, C5AF);
    AT(C5B2) DEC_r(B);
    AT(C5B3) LD_r_n(A, 0x2B);
    AT(C5B5) CALL(RMC5E3, C5B5);
    AT(C5B8) INC_r(C);
    AT(C5B9) LD_r_n(A, 0x26);
    AT(C5BB) CALL(RMC5E3, C5BB);
    AT(C5BE) INC_r(B);
    AT(C5BF) LD_r_n(A, 0x2D);
    AT(C5C1) CALL(RMC5E3, C5C1);
    AT(C5C4) INC_r(B);
    AT(C5C5) LD_r_n(A, 0x24);
    AT(C5C7) CALL(RMC5E3, C5C7);
    AT(C5CA) DEC_r(C);
    AT(C5CB) LD_r_n(A, 0x2E);
    AT(C5CD) CALL(RMC5E3, C5CD);
    AT(C5D0) DEC_r(C);
    AT(C5D1) LD_r_n(A, 0x28);
    AT(C5D3) CALL(RMC5E3, C5D3);
    AT(C5D6) DEC_r(B);
    AT(C5D7) LD_r_n(A, 0x2C);
    AT(C5D9) CALL(RMC5E3, C5D9);
    AT(C5DC) DEC_r(B);
    AT(C5DD) LD_r_n(A, 0x2A);
    AT(C5DF) CALL(RMC5E3, C5DF);
    AT(C5E2) RET();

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
// Timed effects: ageing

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

// ---------------------------------------------------------------------------
// Shots

// The player's fire, or the carrier's while he sits in it: at most one
// shot per pass, into a free one of the player-side records 0-3.  E = the
// kind and D = the firing pose, counted up from kind 1 and pose 0x40.
RMC6E8:
    AT(C6E8) LD_IX_nn(GV_PLAYER);
    AT(C6EC) LD_r_iIX(A, OBJ_MISSILES);
    AT(C6EF) CP_n(0);
    AT(C6F1) RET_Z();
    AT(C6F2) LD_r_iIX(A, OBJ_STATE);
    AT(C6F5) AND_n(0x7F);                  // inside the carrier counts as standing
    AT(C6F7) CP_n(STATE_CROUCH);
    AT(C6F9) RET_NC();
    AT(C6FA) LD_IY_nn(SHOT_PLAYER);
    AT(C6FE) LD_rr_nn(DE, SHOT_SIZE);
    AT(C701) LD_r_n(H, SHOT_PLAYER_USED);
    AT(C703) LD_r_n(A, 0);
    AT(C705) CALL(RMC426, C705);
    // Ran out: IY stands on record 4, which nothing fills.
    AT(C708) PUSH_IY();
    AT(C70A) POP(HL);
    AT(C70B) LD_r_r(A, L);
    AT(C70C) CP_n(0x10);
    AT(C70E) RET_Z();
    AT(C70F) LD_r_n(A, 0);
    AT(C711) CALL(RM001B, C711);
    AT(C714) LD_BC_inn(RMB610);
    AT(C718) LD_rr_nn(DE, CELL_SET_PLAYER << 8 | SHOT_UP_LEFT);
    AT(C71B) CP_n(ACT_FIRE_UP_LEFT);
    AT(C71D) JR_NZ(RMC720);
    AT(C71F) INC_r(C);                     // up-left leaves from the top-right cell
RMC720:
    AT(C720) CP_n(ACT_FIRE_DOWN_LEFT);
    AT(C722) JR_Z(RMC72E);
    AT(C724) CP_n(ACT_FIRE_LEFT);
    AT(C726) JR_Z(RMC730);
    AT(C728) CP_n(ACT_FIRE_UP_LEFT);
    AT(C72A) RET_NZ();
    AT(C72B) JP(RMC732);
RMC72E:
    AT(C72E) INC_r(E);
    AT(C72F) INC_r(D);
RMC730:
    AT(C730) INC_r(E);
    AT(C731) INC_r(D);
RMC732:
    AT(C732) LD_r_iIX(A, OBJ_STATE);
    AT(C735) CP_n(STATE_IN_CARRIER);
    AT(C737) JR_Z(RMC759);
    AT(C739) LD_iIY_r(SHOT_COL, C);
    AT(C73C) LD_iIY_r(SHOT_ROW, B);
    AT(C73F) LD_iIY_r(SHOT_KIND, E);
    AT(C742) LD_iIY_n(SHOT_TIMER, SHOT_LIFE_FIGHTER);
    AT(C746) LD_iIX_r(OBJ_PATTERN, D);
    // The firing pose on the top row at once, at the player's own column.
    AT(C749) LD_BC_inn(RMB610);
    AT(C74D) OUT_iC_r(D);
    AT(C74F) LD_r_r(A, D);
    AT(C750) ADD_A_n(CELL_SPRITE_RIGHT);
    AT(C752) INC_r(C);
    AT(C753) OUT_iC_r(A);
    AT(C755) DEC_iIX(OBJ_MISSILES);
    AT(C758) RET();
// From the carrier: no missile used, the pose unchanged.
RMC759:
    AT(C759) LD_BC_inn(RMB602);
    AT(C75D) LD_iIY_r(SHOT_COL, C);
    AT(C760) LD_iIY_r(SHOT_ROW, B);
    AT(C763) LD_iIY_r(SHOT_KIND, E);
    AT(C766) LD_iIY_n(SHOT_TIMER, SHOT_LIFE_CARRIER);
    AT(C76A) RET();

// One step of every live shot: the 12 player-side records with the owner
// marker L = 0xFF, then the 20 enemy-side ones with L = 1.  IX moves on by
// increments, not by DE: the impact routines leave DE at 4 or 16.
RMC76B:
    AT(C76B) LD_IX_nn(SHOT_PLAYER);
    AT(C76F) LD_r_n(B, SHOT_PLAYER_COUNT);
RMC771:
    AT(C771) PUSH(BC);
    AT(C772) LD_r_iIX(A, SHOT_ROW);
    AT(C775) CP_n(0);
    AT(C777) JR_Z(RMC77E);
    AT(C779) LD_r_n(L, OWNER_PLAYER);
    AT(C77B) CALL(RMC7A4, C77B);
RMC77E:
    AT(C77E) POP(BC);
    AT(C77F) INC_IX();
    AT(C781) INC_IX();
    AT(C783) INC_IX();
    AT(C785) INC_IX();
    AT(C787) DJNZ(RMC771);
    AT(C789) LD_r_n(B, SHOT_ENEMY_COUNT);
RMC78B:
    AT(C78B) PUSH(BC);
    AT(C78C) LD_r_iIX(A, SHOT_ROW);
    AT(C78F) CP_n(0);
    AT(C791) JR_Z(RMC798);
    AT(C793) LD_r_n(L, OWNER_ENEMY);
    AT(C795) CALL(RMC7A4, C795);
RMC798:
    AT(C798) POP(BC);
    AT(C799) INC_IX();
    AT(C79B) INC_IX();
    AT(C79D) INC_IX();
    AT(C79F) INC_IX();
    AT(C7A1) DJNZ(RMC78B);
    AT(C7A3) RET();

// One step of the shot at IX, L = the owner marker: a trail where it
// stands, then one cell on and its head there.  A cell of 0x30 or above,
// met before or after the move, goes to the impact routine, which either
// returns (the shot goes on over it) or ends the shot and returns straight
// to the loop above.  Cells of 0x10-0x2F are crossed unseen.
RMC7A4:
    AT(C7A4) LD_r_iIX(C, SHOT_COL);
    AT(C7A7) LD_r_iIX(B, SHOT_ROW);
    AT(C7AA) IN_r_iC(A);
    AT(C7AC) CP_n(CELL_PASSABLE);
    AT(C7AE) JR_C(RMC7B7);
    AT(C7B0) CP_n(CELL_BOUNDARY);
    AT(C7B2) JR_C(RMC7EC);
    AT(C7B4) CALL(RMC831, C7B4);
// The trail by the slope: 0x11 when vertical, else 0x20 + kind leftward,
// 0x34 - kind rightward.
RMC7B7:
    AT(C7B7) LD_r_iIX(A, SHOT_KIND);
    AT(C7BA) BIT_n_r(2, A);
    AT(C7BC) JR_Z(RMC7C2);
    AT(C7BE) LD_r_n(A, CELL_TRAIL);
    AT(C7C0) JR(RMC7CE);
RMC7C2:
    AT(C7C2) CP_n(0x10);
    AT(C7C4) JR_NC(RMC7CA);
    AT(C7C6) ADD_A_n(0x20);
    AT(C7C8) JR(RMC7CE);
RMC7CA:
    AT(C7CA) LD_r_r(D, A);
    AT(C7CB) LD_r_n(A, 0x34);
    AT(C7CD) SUB_r(D);
RMC7CE:
    AT(C7CE) OUT_iC_r(A);
    AT(C7D0) LD_IY_nn(EFFECT_TABLE);
    AT(C7D4) LD_rr_nn(DE, EFFECT_SIZE);
    AT(C7D7) LD_r_n(H, EFFECT_COUNT);
    AT(C7D9) XOR_r(A);
    AT(C7DA) CALL(RMC426, C7DA);
    AT(C7DD) LD_iIY_r(EFFECT_COL, C);
    AT(C7E0) LD_iIY_r(EFFECT_ROW, B);
    AT(C7E3) IN_r_iC(A);
    AT(C7E5) LD_iIY_r(EFFECT_CODE, A);
    AT(C7E8) LD_iIY_n(EFFECT_TIMER, EFFECT_LIFE_TRAIL);
// Spent: the spark 0x27, and back to the loop.
RMC7EC:
    AT(C7EC) DEC_iIX(SHOT_TIMER);
    AT(C7EF) CALL_Z(RMC837, C7EF);
    AT(C7F2) LD_r_iIX(A, SHOT_KIND);
    AT(C7F5) CP_n(SHOT_UP);
    AT(C7F7) JR_NZ(RMC7FC);
    AT(C7F9) DEC_r(B);
    AT(C7FA) JR(RMC810);
RMC7FC:
    AT(C7FC) CP_n(SHOT_DOWN);
    AT(C7FE) JR_NZ(RMC803);
    AT(C800) INC_r(B);
    AT(C801) JR(RMC810);
RMC803:
    AT(C803) INC_r(C);
    AT(C804) CP_n(0x10);
    AT(C806) JR_NC(RMC80A);
    AT(C808) DEC_r(C);
    AT(C809) DEC_r(C);
RMC80A:
    AT(C80A) AND_n(0x0F);                  // the row step is the low nibble less 2
    AT(C80C) ADD_A_r(B);
    AT(C80D) SUB_n(2);
    AT(C80F) LD_r_r(B, A);
RMC810:
    AT(C810) IN_r_iC(A);
    AT(C812) CP_n(CELL_PASSABLE);
    AT(C814) JR_C(RMC81D);
    AT(C816) CP_n(CELL_BOUNDARY);
    AT(C818) JR_C(RMC829);
    AT(C81A) CALL(RMC831, C81A);
// The head: 0x48 + kind for the player's side, 0x88 + kind for the enemy's.
RMC81D:
    AT(C81D) LD_r_iIX(A, SHOT_KIND);
    AT(C820) ADD_A_n(CELL_HEAD_PLAYER);
    AT(C822) DEC_r(L);
    AT(C823) JR_NZ(RMC827);
    AT(C825) ADD_A_n(CELL_HEAD_ENEMY - CELL_HEAD_PLAYER);
RMC827:
    AT(C827) OUT_iC_r(A);
RMC829:
    AT(C829) LD_iIX_r(SHOT_COL, C);
    AT(C82C) LD_iIX_r(SHOT_ROW, B);
    AT(C82F) RET();

// ---------------------------------------------------------------------------
// Shot impact
//
// Entered from the shot step with IX = the shot, L = the owner marker and
// (C, B) = the met cell, whose code is 0x30 or above.  A shot that goes on
// returns to the step, which writes its trail or head over the cell.  A
// shot that ends drops the step's return point (every path there is made
// of jumps, with nothing left pushed) so that the final RET goes straight
// back to the loop over the shot records.

// Classifies the met cell: 0xF0 and above ends the shot.
RMC831:
    AT(C831) IN_r_iC(A);
    AT(C833) CP_n(CELL_SOLID);
    AT(C835) JR_C(RMC89C);
// Ends the shot with its spark in its own cell: 0x27 when its time ran
// out, else by the kind.  A spark, debris or explosion piece already there
// is kept.
RMC837:
    AT(C837) LD_r_iIX(C, SHOT_COL);
    AT(C83A) LD_r_iIX(B, SHOT_ROW);
    AT(C83D) LD_r_iIX(A, SHOT_TIMER);
    AT(C840) CP_n(0);
    AT(C842) JR_Z(RMC863);
    AT(C844) LD_r_iIX(A, SHOT_KIND);
    AT(C847) CP_n(SHOT_UP);
    AT(C849) JR_NZ(RMC84F);
    AT(C84B) LD_r_n(A, 0x15);
    AT(C84D) JR(RMC865);
RMC84F:
    AT(C84F) CP_n(SHOT_DOWN);
    AT(C851) JR_NZ(RMC857);
    AT(C853) LD_r_n(A, 0x14);
    AT(C855) JR(RMC865);
RMC857:
    AT(C857) CP_n(0x10);
    AT(C859) JR_NC(RMC85F);
    AT(C85B) ADD_A_n(0x23);
    AT(C85D) JR(RMC865);
RMC85F:
    AT(C85F) ADD_A_n(0x17);
    AT(C861) JR(RMC865);
RMC863:
    AT(C863) LD_r_n(A, CELL_SPARK_SPENT);
RMC865:
    AT(C865) LD_r_r(E, A);
    AT(C866) IN_r_iC(A);
    AT(C868) CP_n(CELL_PASSABLE);
    AT(C86A) JR_C(RMC876);
    AT(C86C) CP_n(CELL_PLAYER_SIDE);
    AT(C86E) JR_NC(RMC876);
    AT(C870) AND_n(0x0F);
    AT(C872) CP_n(4);                      // trails (low nibble 1-3) give way
    AT(C874) JR_NC(RMC896);
RMC876:
    AT(C876) LD_r_r(A, E);
    AT(C877) OUT_iC_r(A);
    AT(C879) LD_IY_nn(EFFECT_TABLE);
    AT(C87D) LD_rr_nn(DE, EFFECT_SIZE);
    AT(C880) LD_r_n(H, EFFECT_COUNT);
    AT(C882) LD_r_n(A, 0);
    AT(C884) CALL(RMC426, C884);
    AT(C887) LD_iIY_r(EFFECT_COL, C);
    AT(C88A) LD_iIY_r(EFFECT_ROW, B);
    AT(C88D) IN_r_iC(A);
    AT(C88F) LD_iIY_r(EFFECT_CODE, A);
    AT(C892) LD_iIY_n(EFFECT_TIMER, EFFECT_LIFE_SPARK);
// Frees the shot and returns past the shot step.
RMC896:
    AT(C896) LD_iIX_n(SHOT_ROW, 0);
    AT(C89A) DROPRET();
    AT(C89B) RET();

// Below 0xF0, by class: boundary codes and the shot's own side let it go
// on; structures, shot heads and carrier cells have routines of their own;
// what is left is a sprite cell of the other side.
RMC89C:
    AT(C89C) CP_n(CELL_PLAYER_SIDE);
    AT(C89E) JP_C(RMCA8E);
    AT(C8A1) CP_n(CELL_STRUCTURE);
    AT(C8A3) JP_NC(RMC9F1);
    AT(C8A6) LD_r_r(D, A);
    AT(C8A7) XOR_r(L);
    AT(C8A8) CP_n(0x80);                   // bit 7 against the owner marker's
    AT(C8AA) JP_NC(RMCA8E);
    AT(C8AD) LD_r_r(A, D);
    AT(C8AE) AND_n(0x0F);
    AT(C8B0) CP_n(9);
    AT(C8B2) LD_r_r(A, D);
    AT(C8B3) JP_NC(RMC983);
    AT(C8B6) LD_r_n(A, EXPLOSION_FULL);
    AT(C8B8) LD_inn_A(RMB60F);
    // To the sprite's top-left cell.
    AT(C8BB) LD_r_r(A, D);
    AT(C8BC) BIT_n_r(4, A);
    AT(C8BE) JR_Z(RMC8C1);
    AT(C8C0) DEC_r(C);
RMC8C1:
    AT(C8C1) AND_n(0x0F);
    AT(C8C3) CP_n(FRAME_AIR_SAME);
    AT(C8C5) JR_C(RMC8C8);
    AT(C8C7) DEC_r(B);
// The object whose top-left cell is (C, B), among all 63 records; none:
// the shot goes on.
RMC8C8:
    AT(C8C8) LD_IY_nn(OBJ_TABLE);
    AT(C8CC) LD_rr_nn(DE, OBJ_SIZE);
    AT(C8CF) LD_r_n(H, OBJ_COUNT);
RMC8D1:
    AT(C8D1) LD_r_r(A, B);
    AT(C8D2) CALL(RMC426, C8D2);
    AT(C8D5) LD_r_r(A, H);
    AT(C8D6) CP_n(0);
    AT(C8D8) RET_Z();
    AT(C8D9) LD_r_iIY(A, OBJ_COL);
    AT(C8DC) CP_r(C);
    AT(C8DD) JR_Z(RMC8E6);
    AT(C8DF) ADD_IY_DE();
    AT(C8E1) DEC_r(H);
    // With no record left the search ends here: searched on with a count
    // of 0 it would run 256 records past the table.
    AT(C8E2) JR_NZ(RMC8D1);
    AT(C8E4) RET();
// Hit: knocked back while hits are left, else destroyed.
RMC8E6:
    AT(C8E6) DEC_iIY(OBJ_HITS);
    AT(C8E9) JP_NZ(RMC93B);
    AT(C8EC) LD_iIY_n(OBJ_ROW, 0);
    AT(C8F0) LD_iIX_n(SHOT_ROW, 0);
    // Explosion pieces over the 2 x 2 block, whatever it holds.
    AT(C8F4) LD_IY_nn(EFFECT_TABLE);
    AT(C8F8) LD_rr_nn(DE, EFFECT_SIZE);
    AT(C8FB) LD_r_n(H, EFFECT_COUNT);
    AT(C8FD) LD_r_n(A, 0x2A);
    AT(C8FF) OUT_iC_r(A);
    AT(C901) CALL(RMC926, C901);
    AT(C904) INC_r(C);
    AT(C905) LD_r_n(A, 0x26);
    AT(C907) OUT_iC_r(A);
    AT(C909) CALL(RMC926, C909);
    AT(C90C) INC_r(B);
    AT(C90D) LD_r_n(A, 0x24);
    AT(C90F) OUT_iC_r(A);
    AT(C911) CALL(RMC926, C911);
    AT(C914) DEC_r(C);
    AT(C915) LD_r_n(A, 0x28);
    AT(C917) OUT_iC_r(A);
    AT(C919) CALL(RMC926, C919);
    AT(C91C) DROPRET();
    // A fifth record at the bottom-left cell: code 0 for an enemy's shot,
    // else the score's top byte after the add.
    AT(C91D) XOR_r(A);
    AT(C91E) DEC_r(L);
    AT(C91F) JR_Z(RMC926);
    AT(C921) LD_r_n(A, SCORE_OBJECT);
    AT(C923) CALL(RMCBCD, C923);

// ---------------------------------------------------------------------------
// Timed effects: the burst add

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
// Shot impact, continued

// Knock-back of the object at IY that survived the hit: one column the way
// the shot flies (vertical shots too), four times the shot's row step, and
// one object step at once.  Then the shot ends with its spark.
RMC93B:
    AT(C93B) LD_r_iIX(A, SHOT_KIND);
    AT(C93E) CP_n(0x10);
    AT(C940) LD_r_n(A, 1);
    AT(C942) JR_NC(RMC946);
    AT(C944) LD_r_n(A, 0xFF);
RMC946:
    AT(C946) LD_iIY_r(OBJ_DX, A);
    AT(C949) LD_r_iIX(A, SHOT_KIND);
    AT(C94C) CP_n(SHOT_UP);
    AT(C94E) JR_Z(RMC95F);
    AT(C950) CP_n(SHOT_DOWN);
    AT(C952) JR_Z(RMC963);
    AT(C954) AND_n(0x0F);
    AT(C956) SUB_n(2);
    AT(C958) SLA_r(A);
    AT(C95A) SLA_r(A);
    AT(C95C) JP(RMC965);
RMC95F:
    AT(C95F) LD_r_n(A, 0xFC);
    AT(C961) JR(RMC965);
RMC963:
    AT(C963) LD_r_n(A, 4);
RMC965:
    AT(C965) LD_iIY_r(OBJ_DY, A);
    AT(C968) PUSH(BC);
    AT(C969) PUSH(HL);
    AT(C96A) PUSH_IX();
    AT(C96C) PUSH_IY();
    AT(C96E) POP_IX();
    AT(C970) CALL(RMC00D, C970);
    AT(C973) POP_IX();
    AT(C975) POP(HL);
    AT(C976) POP(BC);
    AT(C977) LD_r_r(A, L);
    AT(C978) INC_r(A);                     // owner marker 0xFF: the player's shot scores
    AT(C979) JR_NZ(RMC980);
    AT(C97B) LD_r_n(A, SCORE_HIT);
    AT(C97D) CALL(RMCBCD, C97D);
RMC980:
    AT(C980) JP(RMC837);

// Codes with a low nibble of 9 or more on the other side: a shot head
// (high nibble 4, 8 or 9) meets the shot; anything else is a carrier cell.
RMC983:
    AT(C983) AND_n(0xF0);
    AT(C985) CP_n(0x40);
    AT(C987) JR_Z(RMC992);
    AT(C989) CP_n(0x80);
    AT(C98B) JR_Z(RMC992);
    AT(C98D) CP_n(0x90);
    AT(C98F) LD_r_r(A, D);
    AT(C990) JR_NZ(RMC9C9);
// The first shot record standing on the met cell, of either side; none:
// the shot goes on.
RMC992:
    AT(C992) LD_IY_nn(SHOT_TABLE);
    AT(C996) LD_r_n(H, SHOT_COUNT);
    AT(C998) LD_rr_nn(DE, SHOT_SIZE);
RMC99B:
    AT(C99B) LD_r_r(A, B);
    AT(C99C) CALL(RMC426, C99C);
    AT(C99F) LD_r_r(A, H);
    AT(C9A0) CP_n(0);
    AT(C9A2) RET_Z();
    AT(C9A3) LD_r_iIY(A, SHOT_COL);
    AT(C9A6) CP_r(C);
    AT(C9A7) JR_Z(RMC9AF);
    AT(C9A9) ADD_IY_DE();
    AT(C9AB) DEC_r(H);
    AT(C9AC) JR_NZ(RMC99B);                // none left: no search with a count of 0
    AT(C9AE) RET();
// Both shots end; the mark 0x27 where they met.  No score.
RMC9AF:
    AT(C9AF) LD_iIX_n(SHOT_ROW, 0);
    AT(C9B3) LD_iIY_n(SHOT_ROW, 0);
    AT(C9B7) LD_IY_nn(EFFECT_TABLE);
    AT(C9BB) LD_rr_nn(DE, EFFECT_SIZE);
    AT(C9BE) LD_r_n(H, EFFECT_COUNT);
    AT(C9C0) LD_r_n(A, CELL_SHOTS_MET);
    AT(C9C2) OUT_iC_r(A);
    AT(C9C4) CALL(RMC926, C9C4);
    AT(C9C7) DROPRET();
    AT(C9C8) RET();

// An enemy shot on the carrier: a pilot cell costs a fighter hit, any other
// carrier cell a carrier hit, both without a floor.  The shot ends.
RMC9C9:
    AT(C9C9) CP_n(CELL_ENEMY_SIDE);
    AT(C9CB) JP_NC(RMCA8E);
    AT(C9CE) CP_n(CELL_CARRIER_TL);
    AT(C9D0) JP_C(RMCA8E);
    AT(C9D3) LD_r_n(A, EXPLOSION_FULL);
    AT(C9D5) LD_inn_A(RMB60F);
    AT(C9D8) LD_IY_nn(WORK_BEGIN);
    AT(C9DC) LD_r_r(A, D);
    AT(C9DD) CP_n(CELL_PILOT_L);
    AT(C9DF) JR_Z(RMC9EB);
    AT(C9E1) CP_n(CELL_PILOT_R);
    AT(C9E3) JR_Z(RMC9EB);
    AT(C9E5) DEC_iIY(GV_CARRIER_HITS - WORK_BEGIN);
    AT(C9E8) JP(RMC837);
RMC9EB:
    AT(C9EB) DEC_iIY(GV_PLAYER + OBJ_HITS - WORK_BEGIN);
    AT(C9EE) JP(RMC837);

// Structures, either side: 0xE0-0xEF let the shot go on; an enemy shot
// ends unharmed; a player's shot picks the barrier, base, bonus block or
// turret by the low nibble.
RMC9F1:
    AT(C9F1) CP_n(CELL_UNUSED);
    AT(C9F3) JP_NC(RMCA8E);
    AT(C9F6) LD_r_r(D, A);
    AT(C9F7) LD_r_r(A, L);
    AT(C9F8) CP_n(OWNER_ENEMY);
    AT(C9FA) JP_Z(RMC837);
    AT(C9FD) LD_r_r(A, D);
    AT(C9FE) CP_n(CELL_BARRIER);
    AT(CA00) JP_Z(RMCA12);
    AT(CA03) AND_n(0x0F);
    AT(CA05) CP_n(CELL_BASE_TOP & 0x0F);
    AT(CA07) JR_NC(RMCA1B);
    AT(CA09) CP_n(CELL_BONUS & 0x0F);
    AT(CA0B) LD_r_r(A, D);
    AT(CA0C) JP_Z(RMCA77);
    AT(CA0F) JP(RMCA34);

// Barrier: the spark goes into the met cell itself, knocking it out.
RMCA12:
    AT(CA12) LD_iIX_r(SHOT_COL, C);
    AT(CA15) LD_iIX_r(SHOT_ROW, B);
    AT(CA18) JP(RMC837);

// Base: all three cells cleared, debris around the middle one.
RMCA1B:
    AT(CA1B) LD_rr_nn(BC, map_Cell(BASE_COL, BASE_ROW + 1));
    AT(CA1E) LD_r_n(A, CELL_EMPTY);
    AT(CA20) OUT_iC_r(A);
    AT(CA22) DEC_r(B);
    AT(CA23) OUT_iC_r(A);
    AT(CA25) INC_r(B);
    AT(CA26) INC_r(B);
    AT(CA27) OUT_iC_r(A);
    AT(CA29) DEC_r(B);
    AT(CA2A) CALL(RMC5A9, CA2A);
    AT(CA2D) DROPRET();
    AT(CA2E) LD_r_n(A, SCORE_BASE);
    AT(CA30) CALL(RMCBCD, CA30);
    AT(CA33) RET();

// Turret, met on either cell: found by its left cell.  Every hit scores;
// the last clears both cells and scatters debris.
RMCA34:
    AT(CA34) CP_n(CELL_STRUCTURE + CELL_STRUCTURE_RIGHT);
    AT(CA36) JR_C(RMCA39);
    AT(CA38) DEC_r(C);
RMCA39:
    AT(CA39) LD_IY_nn(TURRET_TABLE);
    AT(CA3D) LD_rr_nn(DE, TURRET_SIZE);
    AT(CA40) LD_r_n(H, TURRET_COUNT);
RMCA42:
    AT(CA42) LD_r_r(A, B);
    AT(CA43) CALL(RMC426, CA43);
    AT(CA46) LD_r_r(A, H);
    AT(CA47) CP_n(0);
    AT(CA49) RET_Z();
    AT(CA4A) LD_r_iIY(A, TURRET_COL);
    AT(CA4D) CP_r(C);
    AT(CA4E) JR_Z(RMCA56);
    AT(CA50) ADD_IY_DE();
    AT(CA52) DEC_r(H);
    AT(CA53) JR_NZ(RMCA42);                // none left: no search with a count of 0
    AT(CA55) RET();
RMCA56:
    AT(CA56) LD_r_n(A, SCORE_HIT);
    AT(CA58) CALL(RMCBCD, CA58);
    AT(CA5B) DEC_iIY(TURRET_HITS);
    AT(CA5E) JP_NZ(RMC837);
    AT(CA61) LD_iIY_n(TURRET_ROW, 0);
    AT(CA65) LD_r_n(A, CELL_EMPTY);
    AT(CA67) OUT_iC_r(A);
    AT(CA69) INC_r(C);
    AT(CA6A) OUT_iC_r(A);
    AT(CA6C) DEC_r(C);
    AT(CA6D) CALL(RMC5A9, CA6D);
    AT(CA70) DROPRET();
    AT(CA71) LD_r_n(A, SCORE_TURRET);
    AT(CA73) CALL(RMCBCD, CA73);
    AT(CA76) RET();

// Bonus block, met on either cell.
RMCA77:
    AT(CA77) CP_n(CELL_STRUCTURE + CELL_STRUCTURE_RIGHT);
    AT(CA79) JR_C(RMCA7C);
    AT(CA7B) DEC_r(C);
RMCA7C:
    AT(CA7C) LD_r_n(A, SCORE_BONUS);
    AT(CA7E) CALL(RMCBCD, CA7E);
    AT(CA81) LD_r_n(A, CELL_EMPTY);
    AT(CA83) OUT_iC_r(A);
    AT(CA85) INC_r(C);
    AT(CA86) OUT_iC_r(A);
    AT(CA88) DEC_r(C);
    AT(CA89) CALL(RMC5A9, CA89);
    AT(CA8C) DROPRET();
    AT(CA8D) RET();

// No effect: the shot goes on.
RMCA8E:
    AT(CA8E) RET();

    // ---- stubs of routines built elsewhere: removed at merge ----
RMCBCD:
    RET();
    // ---- end of stubs ----

    X1_HOLDER_END
}
