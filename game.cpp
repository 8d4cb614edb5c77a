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
// Player and carrier
//
// The carrier is 4 x 2 cells at (carrier column, carrier row); its seat is
// the two middle cells of its top row.  A cell of 0x30 or above blocks it.

// Boards or leaves the carrier on the key routine's '2' or '8'.  IX = the
// player record.  Boarding needs the player exactly in the seat position;
// leaving needs the two cells above the seat free for his top row.
RMC25E:
    AT(C25E) CALL(RM001B, C25E);
    AT(C261) CP_n(ACT_BOARD);
    AT(C263) JR_Z(RMC26A);
    AT(C265) CP_n(ACT_LEAVE);
    AT(C267) JR_Z(RMC296);
    AT(C269) RET();
RMC26A:
    AT(C26A) LD_r_iIX(A, OBJ_STATE);
    AT(C26D) CP_n(STATE_IN_CARRIER);
    AT(C26F) RET_Z();
    AT(C270) LD_BC_inn(RMB602);
    AT(C274) INC_r(C);
    AT(C275) DEC_r(B);
    AT(C276) LD_r_r(A, C);
    AT(C277) CP_iIX(OBJ_COL);
    AT(C27A) RET_NZ();
    AT(C27B) LD_r_r(A, B);
    AT(C27C) CP_iIX(OBJ_ROW);
    AT(C27F) RET_NZ();
    AT(C280) LD_iIX_n(OBJ_STATE, STATE_IN_CARRIER);
    // His top row goes; his bottom row, in the seat, shows crouched until
    // the carrier step writes the pilot cells over it.
    AT(C284) LD_r_n(A, CELL_EMPTY);
    AT(C286) OUT_iC_r(A);
    AT(C288) INC_r(C);
    AT(C289) OUT_iC_r(A);
    AT(C28B) INC_r(B);
    AT(C28C) LD_r_n(A, CELL_SET_PLAYER + CELL_SPRITE_RIGHT + FRAME_CROUCH);
    AT(C28E) OUT_iC_r(A);
    AT(C290) DEC_r(C);
    AT(C291) LD_r_n(A, CELL_SET_PLAYER + FRAME_CROUCH);
    AT(C293) OUT_iC_r(A);
    AT(C295) RET();
RMC296:
    AT(C296) LD_r_iIX(A, OBJ_STATE);
    AT(C299) CP_n(STATE_IN_CARRIER);
    AT(C29B) RET_NZ();
    AT(C29C) LD_BC_inn(RMB602);
    AT(C2A0) INC_r(C);
    AT(C2A1) LD_r_n(A, CELL_EMPTY);
    AT(C2A3) OUT_iC_r(A);
    AT(C2A5) INC_r(C);
    AT(C2A6) OUT_iC_r(A);
    AT(C2A8) DEC_r(C);
    AT(C2A9) DEC_r(B);
    AT(C2AA) CALL(RMC000, C2AA);
    AT(C2AD) CALL(RMC253, C2AD);
    AT(C2B0) RET_C();                       // blocked: he stays inside
    AT(C2B1) LD_iIX_n(OBJ_STATE, STATE_STAND);
    AT(C2B5) LD_r_iIX(A, OBJ_PATTERN);
    AT(C2B8) AND_n(0xF0);
    AT(C2BA) OR_n(FRAME_LEVEL);
    AT(C2BC) LD_iIX_r(OBJ_PATTERN, A);
    AT(C2BF) CALL(RMC1E5, C2BF);            // standing in the seat position
    AT(C2C2) RET();

// One player update: the joystick port byte into the input field, boarding
// or leaving, the thrust-energy rule and the object step, then on into the
// carrier step, whose return ends it.  Leaves IX = the player record.
RMC2CB:
    AT(C2CB) LD_IX_nn(GV_PLAYER);
    AT(C2CF) LD_rr_nn(BC, PORT_PSG_SELECT);
    AT(C2D2) LD_r_n(A, PSG_REG_JOYSTICK);
    AT(C2D4) OUT_iC_r(A);
    AT(C2D6) LD_r_n(B, PORT_PSG_DATA >> 8);
    AT(C2D8) IN_r_iC(A);
    HOST_JOYSTICK();
    AT(C2DA) LD_iIX_r(OBJ_INPUT, A);
    AT(C2DD) CALL(RMC25E, C2DD);
    AT(C2E0) LD_r_iIX(A, OBJ_STATE);
    AT(C2E3) CP_n(STATE_IN_CARRIER);
    AT(C2E5) JP_Z(RMC318);                  // inside: no thrust, no object step
    // Crouched or stunned, up costs nothing.
    AT(C2E8) CP_n(STATE_CROUCH);
    AT(C2EA) JR_NC(RMC30B);
    AT(C2EC) LD_r_iIX(A, OBJ_INPUT);
    AT(C2EF) BIT_n_r(0, A);
    AT(C2F1) JR_NZ(RMC30B);
    AT(C2F3) LD_r_iIX(A, OBJ_ENERGY);
    AT(C2F6) CP_n(PLAYER_THRUST_COST);
    AT(C2F8) JR_C(RMC301);
    AT(C2FA) SUB_n(PLAYER_THRUST_COST);
    AT(C2FC) LD_iIX_r(OBJ_ENERGY, A);
    AT(C2FF) JR(RMC315);
// Too little energy: up is released for this step.
RMC301:
    AT(C301) LD_r_iIX(A, OBJ_INPUT);
    AT(C304) OR_n(INPUT_UP);
    AT(C306) LD_iIX_r(OBJ_INPUT, A);
    AT(C309) JR(RMC315);
RMC30B:
    AT(C30B) LD_r_iIX(A, OBJ_ENERGY);
    AT(C30E) CP_n(PLAYER_ENERGY_MAX);
    AT(C310) JR_NC(RMC315);
    AT(C312) INC_iIX(OBJ_ENERGY);
RMC315:
    AT(C315) CALL(RMC00D, C315);

// One carrier step (IX = the player record): erase it but for the seat,
// let the player inside or right under it steer, choose the row, follow
// with the player and refill his gauges while he is inside, draw.
RMC318:
    AT(C318) LD_BC_inn(RMB602);
    AT(C31C) INC_r(B);
    AT(C31D) LD_r_n(A, CELL_EMPTY);
    AT(C31F) OUT_iC_r(A);
    AT(C321) INC_r(C);
    AT(C322) OUT_iC_r(A);
    AT(C324) INC_r(C);
    AT(C325) OUT_iC_r(A);
    AT(C327) INC_r(C);
    AT(C328) OUT_iC_r(A);
    AT(C32A) DEC_r(B);
    AT(C32B) OUT_iC_r(A);
    AT(C32D) DEC_r(C);
    AT(C32E) DEC_r(C);
    AT(C32F) DEC_r(C);
    AT(C330) OUT_iC_r(A);
    AT(C332) LD_r_iIX(A, OBJ_STATE);
    AT(C335) CP_n(STATE_IN_CARRIER);
    AT(C337) JR_NZ(RMC345);
    // Inside: the seat is cleared with the rest.
    AT(C339) INC_r(C);
    AT(C33A) LD_r_n(A, CELL_EMPTY);
    AT(C33C) OUT_iC_r(A);
    AT(C33E) INC_r(C);
    AT(C33F) OUT_iC_r(A);
    AT(C341) DEC_r(C);
    AT(C342) DEC_r(C);
    AT(C343) JR(RMC355);
// Outside: he steers from right under the carrier, his top row on the row
// beneath its bottom row and his column 0 to 2 right of its column.
RMC345:
    AT(C345) LD_r_iIX(A, OBJ_ROW);
    AT(C348) SUB_r(B);
    AT(C349) CP_n(UNDER_DROW);
    AT(C34B) JR_NZ(RMC36F);
    AT(C34D) LD_r_iIX(A, OBJ_COL);
    AT(C350) SUB_r(C);
    AT(C351) CP_n(UNDER_SPAN);
    AT(C353) JR_NC(RMC36F);
// Steering: left, then right, so both together set dx to +1 and stay.
RMC355:
    AT(C355) LD_r_iIX(A, OBJ_INPUT);
    AT(C358) BIT_n_r(2, A);
    AT(C35A) JR_NZ(RMC361);
    AT(C35C) LD_iIX_n(OBJ_DX, 0xFF);
    AT(C360) DEC_r(C);
RMC361:
    AT(C361) BIT_n_r(3, A);
    AT(C363) JR_NZ(RMC36A);
    AT(C365) LD_iIX_n(OBJ_DX, 1);
    AT(C369) INC_r(C);
RMC36A:
    AT(C36A) CALL(RMC413, C36A);
    AT(C36D) JR_NC(RMC376);
// Nobody steers, or no row is free at the new column: the own column.
RMC36F:
    AT(C36F) LD_BC_inn(RMB602);
    AT(C373) CALL(RMC413, C373);            // none free: B is the carrier row
RMC376:
    AT(C376) LD_inn_BC(RMB602);
    AT(C37A) LD_r_iIX(A, OBJ_STATE);
    AT(C37D) CP_n(STATE_IN_CARRIER);
    AT(C37F) JR_NZ(RMC39F);
    // Inside: he follows to the seat position and both gauges refill.
    AT(C381) INC_r(C);
    AT(C382) DEC_r(B);
    AT(C383) LD_iIX_r(OBJ_COL, C);
    AT(C386) LD_iIX_r(OBJ_ROW, B);
    AT(C389) DEC_r(C);
    AT(C38A) INC_r(B);
    AT(C38B) LD_r_iIX(A, OBJ_MISSILES);
    AT(C38E) CP_n(PLAYER_MISSILES_MAX);
    AT(C390) JR_NC(RMC395);
    AT(C392) INC_iIX(OBJ_MISSILES);
RMC395:
    AT(C395) LD_r_iIX(A, OBJ_ENERGY);
    AT(C398) CP_n(PLAYER_ENERGY_MAX);
    AT(C39A) JR_NC(RMC39F);
    AT(C39C) INC_iIX(OBJ_ENERGY);
RMC39F:
    AT(C39F) LD_r_n(A, CELL_CARRIER_TL);
    AT(C3A1) OUT_iC_r(A);
    AT(C3A3) INC_r(C);
    AT(C3A4) INC_r(C);
    AT(C3A5) INC_r(C);
    AT(C3A6) LD_r_n(A, CELL_CARRIER_TR);
    AT(C3A8) OUT_iC_r(A);
    AT(C3AA) INC_r(B);
    AT(C3AB) LD_r_n(A, CELL_CARRIER_B3);
    AT(C3AD) OUT_iC_r(A);
    AT(C3AF) DEC_r(C);
    AT(C3B0) DEC_r(A);
    AT(C3B1) OUT_iC_r(A);
    AT(C3B3) DEC_r(C);
    AT(C3B4) DEC_r(A);
    AT(C3B5) OUT_iC_r(A);
    AT(C3B7) DEC_r(C);
    AT(C3B8) DEC_r(A);
    AT(C3B9) OUT_iC_r(A);
    AT(C3BB) LD_r_iIX(A, OBJ_STATE);
    AT(C3BE) CP_n(STATE_IN_CARRIER);
    AT(C3C0) RET_NZ();
    AT(C3C1) DEC_r(B);
    AT(C3C2) INC_r(C);
    AT(C3C3) LD_r_n(A, CELL_PILOT_L);
    AT(C3C5) OUT_iC_r(A);
    AT(C3C7) INC_r(C);
    AT(C3C8) INC_r(A);
    AT(C3C9) OUT_iC_r(A);
    AT(C3CB) RET();

// Carry set when the carrier cannot stand at (C, B): a cell of 0x30 or
// above in its bottom row or the row beneath it, in the end cells of its
// top row, or, with the player inside, in its seat.  B and C are restored
// from the push table on every exit, the blocked ones included, so that no
// push is left behind.  A, D and E change.
RMC3CF:
    AT(C3CF) PUSH(BC);
    AT(C3D0) INC_r(B);
    AT(C3D1) LD_r_n(E, 2 * CARRIER_WIDTH);
RMC3D3:
    AT(C3D3) IN_r_iC(D);
    AT(C3D5) LD_r_n(A, CELL_BOUNDARY - 1);
    AT(C3D7) CP_r(D);
    AT(C3D8) JR_C(RMC40E);
    AT(C3DA) INC_r(C);
    AT(C3DB) DEC_r(E);
    AT(C3DC) JR_Z(RMC3EA);
    AT(C3DE) LD_r_r(A, E);
    AT(C3DF) CP_n(CARRIER_WIDTH);
    AT(C3E1) JR_NZ(RMC3D3);
    AT(C3E3) INC_r(B);                      // the row beneath, from the left
    AT(C3E4) LD_r_r(A, C);
    AT(C3E5) SUB_n(CARRIER_WIDTH);
    AT(C3E7) LD_r_r(C, A);
    AT(C3E8) JR(RMC3D3);
RMC3EA:
    AT(C3EA) POP(BC);
    AT(C3EB) PUSH(BC);
    AT(C3EC) IN_r_iC(D);
    AT(C3EE) LD_r_n(A, CELL_BOUNDARY - 1);
    AT(C3F0) CP_r(D);
    AT(C3F1) JR_C(RMC40E);
    AT(C3F3) INC_r(C);
    AT(C3F4) INC_r(C);
    AT(C3F5) INC_r(C);
    AT(C3F6) IN_r_iC(D);
    AT(C3F8) CP_r(D);
    AT(C3F9) JR_C(RMC40E);
    AT(C3FB) LD_r_iIX(A, OBJ_STATE);
    AT(C3FE) CP_n(STATE_IN_CARRIER);
    AT(C400) JR_NZ(RMC410);
    AT(C402) LD_r_n(A, CELL_BOUNDARY - 1);
    AT(C404) DEC_r(C);
    AT(C405) IN_r_iC(D);
    AT(C407) CP_r(D);
    AT(C408) JR_C(RMC40E);
    AT(C40A) DEC_r(C);
    AT(C40B) IN_r_iC(D);
    AT(C40D) CP_r(D);
RMC40E:
    AT(C40E) POP(BC);
    AT(C40F) RET();
RMC410:
    AT(C410) AND_A();                       // free: clear the carry the state test left
    AT(C411) POP(BC);
    AT(C412) RET();

// Row choice at column C from row B: one row lower, the same row, one row
// higher, the first the carrier can stand in, with carry clear; carry set
// and B as on entry when none is free.  C is kept.
RMC413:
    AT(C413) INC_r(B);
    AT(C414) CALL(RMC3CF, C414);
    AT(C417) RET_NC();
    AT(C418) DEC_r(B);
    AT(C419) CALL(RMC3CF, C419);
    AT(C41C) RET_NC();
    AT(C41D) DEC_r(B);
    AT(C41E) CALL(RMC3CF, C41E);
    AT(C421) RET_NC();
    AT(C422) INC_r(B);
    AT(C423) RET();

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
// Turrets: fire

// The fire routine for every live turret.
RMC60A:
    AT(C60A) LD_IX_nn(TURRET_TABLE);
    AT(C60E) LD_rr_nn(DE, TURRET_SIZE);
    AT(C611) LD_r_n(B, TURRET_COUNT);
RMC613:
    AT(C613) LD_r_iIX(A, TURRET_ROW);
    AT(C616) CP_n(0);
    AT(C618) JR_Z(RMC621);
    AT(C61A) PUSH(BC);
    AT(C61B) PUSH(DE);
    AT(C61C) CALL(RMC626, C61C);
    AT(C61F) POP(DE);
    AT(C620) POP(BC);
RMC621:
    AT(C621) ADD_IX_DE();
    AT(C623) DJNZ(RMC613);
    AT(C625) RET();

// The turret at IX fires one time in 16 into a free enemy-side shot
// record, aimed at the player from its left cell: straight or diagonal by a
// second random byte, a straight shot vertical when he is more rows than
// columns away.  His own column counts as right, his own row as below.  A
// start cell that is not free (terrain, a trail, the player) stops the shot.
RMC626:
    AT(C626) LD_A_R();
    AT(C628) AND_n(TURRET_FIRE_MASK);
    AT(C62A) RET_NZ();
    AT(C62B) LD_IY_nn(SHOT_ENEMY);
    AT(C62F) LD_rr_nn(DE, SHOT_SIZE);
    AT(C632) LD_r_n(H, SHOT_ENEMY_COUNT);
    AT(C634) LD_r_n(A, 0);
    AT(C636) CALL(RMC426, C636);
    AT(C639) LD_r_r(A, H);
    AT(C63A) CP_n(0);
    AT(C63C) RET_Z();
    // D = dx, E = dy from the turret to the player; L = |dy|, H = |dx| - |dy|.
    AT(C63D) LD_r_iIX(C, TURRET_COL);
    AT(C640) LD_r_iIX(B, TURRET_ROW);
    AT(C643) LD_A_inn(RMB610);
    AT(C646) SUB_r(C);
    AT(C647) LD_r_r(D, A);
    AT(C648) LD_A_inn(RMB611);
    AT(C64B) SUB_r(B);
    AT(C64C) LD_r_r(E, A);
    AT(C64D) CP_n(0x80);
    AT(C64F) JR_C(RMC653);
    AT(C651) NEG();
RMC653:
    AT(C653) LD_r_r(L, A);
    AT(C654) LD_r_r(A, D);
    AT(C655) CP_n(0x80);
    AT(C657) JR_C(RMC65B);
    AT(C659) NEG();
RMC65B:
    AT(C65B) SUB_r(L);
    AT(C65C) LD_r_r(H, A);
    AT(C65D) LD_A_R();
    AT(C65F) BIT_n_r(TURRET_STRAIGHT_BIT, A);
    AT(C661) JR_Z(RMC684);
    AT(C663) LD_r_r(A, H);
    AT(C664) CP_n(0x80);
    AT(C666) JR_C(RMC67F);
    // Vertical, from the turret cell on the player's side.
    AT(C668) LD_r_r(A, D);
    AT(C669) CP_n(0x80);
    AT(C66B) JR_NC(RMC66E);
    AT(C66D) INC_r(C);
RMC66E:
    AT(C66E) LD_r_r(A, E);
    AT(C66F) CP_n(0x80);
    AT(C671) JR_C(RMC679);
    AT(C673) LD_r_n(L, SHOT_UP);
    AT(C675) DEC_r(B);
    AT(C676) JP(RMC6A0);
RMC679:
    AT(C679) LD_r_n(L, SHOT_DOWN);
    AT(C67B) INC_r(B);
    AT(C67C) JP(RMC6A0);
// Horizontal: on the turret's row, then the diagonal's column rule.
RMC67F:
    AT(C67F) LD_r_n(L, SHOT_LEFT);
    AT(C681) JP(RMC691);
// Diagonal: a row up or down, then a column left of the turret or right of
// its right cell, where the kinds are the leftward ones + 0x10.
RMC684:
    AT(C684) LD_r_r(A, E);
    AT(C685) CP_n(0x80);
    AT(C687) JR_C(RMC68E);
    AT(C689) LD_r_n(L, SHOT_UP_LEFT);
    AT(C68B) DEC_r(B);
    AT(C68C) JR(RMC691);
RMC68E:
    AT(C68E) LD_r_n(L, SHOT_DOWN_LEFT);
    AT(C690) INC_r(B);
RMC691:
    AT(C691) LD_r_r(A, D);
    AT(C692) CP_n(0x80);
    AT(C694) JR_C(RMC69A);
    AT(C696) DEC_r(C);
    AT(C697) JP(RMC6A0);
RMC69A:
    AT(C69A) INC_r(C);
    AT(C69B) INC_r(C);
    AT(C69C) LD_r_r(A, L);
    AT(C69D) ADD_A_n(SHOT_UP_RIGHT - SHOT_UP_LEFT);
    AT(C69F) LD_r_r(L, A);
// The shot (C, B, kind L) starts only on a free cell.
RMC6A0:
    AT(C6A0) IN_r_iC(A);
    AT(C6A2) CP_n(CELL_PASSABLE);
    AT(C6A4) RET_NC();
    AT(C6A5) LD_iIY_r(SHOT_COL, C);
    AT(C6A8) LD_iIY_r(SHOT_ROW, B);
    AT(C6AB) LD_iIY_r(SHOT_KIND, L);
    AT(C6AE) LD_iIY_n(SHOT_TIMER, SHOT_LIFE_TURRET);
    AT(C6B2) LD_r_r(A, L);
    AT(C6B3) ADD_A_n(CELL_HEAD_ENEMY);
    AT(C6B5) OUT_iC_r(A);
    AT(C6B7) RET();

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
    AT(C8B6) LD_r_n(A, EXPLOSION_START);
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
    AT(C9D3) LD_r_n(A, EXPLOSION_START);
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
// Turrets: the mobile ones' moves; mines

// The move routine for every live mobile turret.
RMCBE8:
    AT(CBE8) LD_IX_nn(TURRET_MOBILE);
    AT(CBEC) LD_r_n(E, TURRET_MOBILE_COUNT);
RMCBEE:
    AT(CBEE) LD_r_iIX(A, TURRET_ROW);
    AT(CBF1) CP_n(0);
    AT(CBF3) CALL_NZ(RMCC02, CBF3);
    AT(CBF6) INC_IX();
    AT(CBF8) INC_IX();
    AT(CBFA) INC_IX();
    AT(CBFC) INC_IX();
    AT(CBFE) DEC_r(E);
    AT(CBFF) JR_NZ(RMCBEE);
    AT(CC01) RET();

// One step of the mobile turret at IX: the timer counts down and is renewed
// from a random byte whenever its low three bits reach 0; bit 3 says up or
// down.  The turret moves one row only onto two empty cells; blocked, it
// stays and keeps the changed timer.  HL holds the old place; DE is kept.
RMCC02:
    AT(CC02) LD_r_iIX(C, TURRET_COL);
    AT(CC05) LD_r_iIX(B, TURRET_ROW);
    AT(CC08) LD_r_r(L, C);
    AT(CC09) LD_r_r(H, B);
    AT(CC0A) DEC_iIX(TURRET_MOVE_TIMER);
    AT(CC0D) LD_r_iIX(A, TURRET_MOVE_TIMER);
    AT(CC10) AND_n(TURRET_RENEW_MASK);
    AT(CC12) JR_NZ(RMCC19);
    AT(CC14) LD_A_R();
    AT(CC16) LD_iIX_r(TURRET_MOVE_TIMER, A);
RMCC19:
    AT(CC19) LD_r_iIX(A, TURRET_MOVE_TIMER);
    AT(CC1C) BIT_n_r(TURRET_UP_BIT, A);
    AT(CC1E) JR_NZ(RMCC23);
    AT(CC20) INC_r(B);
    AT(CC21) JR(RMCC24);
RMCC23:
    AT(CC23) DEC_r(B);
RMCC24:
    AT(CC24) IN_r_iC(A);
    AT(CC26) RET_NZ();
    AT(CC27) INC_r(C);
    AT(CC28) IN_r_iC(A);
    AT(CC2A) RET_NZ();
    AT(CC2B) LD_iIX_r(TURRET_ROW, B);
    AT(CC2E) DEC_r(C);
    AT(CC2F) LD_r_n(A, CELL_MOBILE_TURRET);
    AT(CC31) OUT_iC_r(A);
    AT(CC33) INC_r(C);
    AT(CC34) LD_r_n(A, CELL_MOBILE_TURRET + CELL_STRUCTURE_RIGHT);
    AT(CC36) OUT_iC_r(A);
    AT(CC38) LD_r_r(B, H);
    AT(CC39) LD_r_r(C, L);
    AT(CC3A) LD_r_n(A, CELL_EMPTY);
    AT(CC3C) OUT_iC_r(A);
    AT(CC3E) INC_r(C);
    AT(CC3F) OUT_iC_r(A);
    AT(CC41) RET();

// The contact routine for every live mine.
RMCC42:
    AT(CC42) LD_IX_nn(MINE_TABLE);
    AT(CC46) LD_r_n(E, MINE_COUNT);
RMCC48:
    AT(CC48) LD_r_iIX(A, MINE_ROW);
    AT(CC4B) CP_n(0);
    AT(CC4D) CALL_NZ(RMCC58, CC4D);
    AT(CC50) INC_IX();
    AT(CC52) INC_IX();
    AT(CC54) DEC_r(E);
    AT(CC55) JR_NZ(RMCC48);
    AT(CC57) RET();

// The mine at IX blows up when the player's feet stand right above its
// left cell: he is thrown up at once (his object step runs here) and loses
// a fighter hit; the mine is spent and leaves debris between crater rims.
// IX and DE are kept: E is the caller's count, and the bursts' stride
// would end its walk early, so DE is saved before them.
RMCC58:
    AT(CC58) LD_A_inn(RMB610);
    AT(CC5B) CP_iIX(MINE_COL);
    AT(CC5E) RET_NZ();
    AT(CC5F) LD_r_iIX(A, MINE_ROW);
    AT(CC62) SUB_n(MINE_UNDER_ROWS);
    AT(CC64) LD_r_r(C, A);
    AT(CC65) LD_A_inn(RMB611);
    AT(CC68) CP_r(C);
    AT(CC69) RET_NZ();
    AT(CC6A) LD_IY_nn(GV_PLAYER);
    AT(CC6E) LD_iIY_n(OBJ_DY, MINE_LIFT_DY);
    AT(CC72) DEC_iIY(OBJ_HITS);
    AT(CC75) LD_r_iIX(C, MINE_COL);
    AT(CC78) LD_r_iIX(B, MINE_ROW);
    AT(CC7B) LD_iIX_n(MINE_ROW, 0);
    AT(CC7F) PUSH(DE);
    AT(CC80) DEC_r(C);
    AT(CC81) LD_r_n(A, CELL_RIM_L);
    AT(CC83) OUT_iC_r(A);
    AT(CC85) INC_r(C);
    AT(CC86) LD_r_n(A, CELL_BLAST_L);
    AT(CC88) OUT_iC_r(A);
    AT(CC8A) LD_IY_nn(EFFECT_TABLE);
    AT(CC8E) LD_rr_nn(DE, EFFECT_SIZE);
    AT(CC91) LD_r_n(H, EFFECT_COUNT);
    AT(CC93) CALL(RMC926, CC93);
    AT(CC96) INC_r(C);
    AT(CC97) LD_r_n(A, CELL_BLAST_R);
    AT(CC99) OUT_iC_r(A);
    AT(CC9B) CALL(RMC926, CC9B);
    AT(CC9E) INC_r(C);
    AT(CC9F) LD_r_n(A, CELL_RIM_R);
    AT(CCA1) OUT_iC_r(A);
    // The player's step, with BC, HL and IX kept around it (DE since the
    // bursts).
    AT(CCA3) PUSH(BC);
    AT(CCA4) PUSH(HL);
    AT(CCA5) PUSH_IX();
    AT(CCA7) LD_IX_nn(GV_PLAYER);
    AT(CCAB) CALL(RMC00D, CCAB);
    AT(CCAE) POP_IX();
    AT(CCB0) POP(HL);
    AT(CCB1) POP(BC);
    AT(CCB2) POP(DE);
    AT(CCB3) LD_r_n(A, SCORE_NONE);
    AT(CCB5) CALL(RMCBCD, CCB5);
    AT(CCB8) RET();

// ---------------------------------------------------------------------------
// View and camera

// The view copy: moves the camera so that the player stays inside the row
// and column bands of the 40 x 25 view, then copies the view's cells into
// text VRAM through the shadow BC, each byte mirrored into g_text.
RMCCB9:
    AT(CCB9) LD_rr_nn(BC, IO_TEXT_VRAM);
    AT(CCBC) LD_IX_nn(GV_CAMERA_COL);
    AT(CCC0) EXX();
    AT(CCC1) LD_BC_inn(RMB600);             // C = camera column, B = camera row
// Row follow: the player's row, clamped to 0x46-0xB9, ends 6 to 0x12 rows
// below the view's top.  A player above the camera leaves it alone.
RMCCC5:
    AT(CCC5) LD_r_iIX(A, GV_PLAYER - GV_CAMERA_COL + OBJ_ROW);
    AT(CCC8) CP_n(0x46);
    AT(CCCA) JR_NC(RMCCCE);
    AT(CCCC) LD_r_n(A, 0x46);
RMCCCE:
    AT(CCCE) CP_n(0xBA);
    AT(CCD0) JR_C(RMCCD4);
    AT(CCD2) LD_r_n(A, 0xB9);
RMCCD4:
    AT(CCD4) SUB_r(B);
    AT(CCD5) JR_C(RMCCFE);
    AT(CCD7) CP_n(6);
    AT(CCD9) JR_NC(RMCCDE);
    AT(CCDB) DEC_r(B);
    AT(CCDC) JR(RMCCC5);
RMCCDE:
    AT(CCDE) CP_n(0x13);
    AT(CCE0) JR_C(RMCCE5);
    AT(CCE2) INC_r(B);
    AT(CCE3) JR(RMCCC5);
// Column follow: moving left, at least 16 columns stay on the player's
// left; otherwise his left column stays at view column 33 or less.
RMCCE5:
    AT(CCE5) LD_r_iIX(A, GV_PLAYER - GV_CAMERA_COL + OBJ_COL);
    AT(CCE8) SUB_r(C);
    AT(CCE9) LD_r_iIX(D, GV_PLAYER - GV_CAMERA_COL + OBJ_DX);
    AT(CCEC) SLA_r(D);                      // carry: dx negative
    AT(CCEE) JR_C(RMCCF7);
    AT(CCF0) CP_n(0x22);
    AT(CCF2) JR_C(RMCCFE);
    AT(CCF4) INC_r(C);
    AT(CCF5) JR(RMCCE5);
RMCCF7:
    AT(CCF7) CP_n(0x10);
    AT(CCF9) JR_NC(RMCCFE);
    AT(CCFB) DEC_r(C);
    AT(CCFC) JR(RMCCE5);
RMCCFE:
    AT(CCFE) LD_inn_BC(RMB600);
    AT(CD02) LD_r_n(D, 25);                 // text rows
    HOST(g_textMirror.col = 0);
    HOST(g_textMirror.row = 0);
// The copy: map row B from the camera row, map column C from the camera
// column on (8-bit: the view wraps round the map's ring).
RMCD04:
    AT(CD04) LD_r_iIX(C, 0);
    AT(CD07) LD_r_n(E, 40);                 // text columns
RMCD09:
    AT(CD09) IN_r_iC(A);
    AT(CD0B) EXX();
    AT(CD0C) OUT_iC_r(A);
    HOST(game_TextMirror(A));
    AT(CD0E) INC_rr(BC);
    AT(CD0F) EXX();
    AT(CD10) INC_r(C);
    AT(CD11) DEC_r(E);
    AT(CD12) JR_NZ(RMCD09);
    AT(CD14) INC_r(B);
    AT(CD15) DEC_r(D);
    AT(CD16) JR_NZ(RMCD04);
    AT(CD18) RET();

// ---------------------------------------------------------------------------
// Level construction

// Placements from the table at 0xD000, each a (column, row) pair: the
// enemies' records, the turrets' records and cells, the bonus blocks, the
// barrier column, the mines and their table.
RMCD19:
    AT(CD19) LD_rr_nn(HL, IMG_PLACE);
    AT(CD1C) LD_IX_nn(OBJ_HEAVY);
    AT(CD20) LD_rr_nn(DE, OBJ_SIZE);
    AT(CD23) LD_r_n(B, OBJ_HEAVY_COUNT);
RMCD25:
    AT(CD25) LD_r_iHL(A);
    AT(CD26) LD_iIX_r(OBJ_COL, A);
    AT(CD29) LD_iIX_r(OBJ_HOME, A);
    AT(CD2C) LD_iIX_r(OBJ_MIN_HOME, A);
    AT(CD2F) INC_rr(HL);
    AT(CD30) LD_r_iHL(A);
    AT(CD31) LD_iIX_r(OBJ_ROW, A);
    AT(CD34) INC_rr(HL);
    AT(CD35) LD_iIX_n(OBJ_PATTERN, CELL_SET_HEAVY + FRAME_LEVEL);
    AT(CD39) LD_iIX_n(OBJ_HITS, 4);
    AT(CD3D) ADD_IX_DE();
    AT(CD3F) DJNZ(RMCD25);
    AT(CD41) LD_r_n(B, OBJ_LIGHT_COUNT);
RMCD43:
    AT(CD43) LD_r_iHL(A);
    AT(CD44) LD_iIX_r(OBJ_COL, A);
    AT(CD47) LD_iIX_r(OBJ_HOME, A);
    AT(CD4A) INC_rr(HL);
    AT(CD4B) LD_r_iHL(A);
    AT(CD4C) LD_iIX_r(OBJ_ROW, A);
    AT(CD4F) INC_rr(HL);
    AT(CD50) LD_iIX_n(OBJ_PATTERN, CELL_SET_LIGHT + FRAME_LEVEL);
    AT(CD54) LD_iIX_n(OBJ_HITS, 2);
    AT(CD58) ADD_IX_DE();
    AT(CD5A) DJNZ(RMCD43);
    // Turrets: the count waits in the shadow A while A carries the codes.
    AT(CD5C) LD_IX_nn(TURRET_HEAVY);
    AT(CD60) LD_rr_nn(DE, TURRET_SIZE);
    AT(CD63) LD_r_n(A, TURRET_HEAVY_COUNT);
RMCD65:
    AT(CD65) EX_AF_AF();
    AT(CD66) LD_r_iHL(C);
    AT(CD67) INC_rr(HL);
    AT(CD68) LD_r_iHL(B);
    AT(CD69) INC_rr(HL);
    AT(CD6A) LD_iIX_r(TURRET_COL, C);
    AT(CD6D) LD_iIX_r(TURRET_ROW, B);
    AT(CD70) LD_iIX_n(TURRET_HITS, 2);
    AT(CD74) LD_r_n(A, CELL_HEAVY_TURRET);
    AT(CD76) OUT_iC_r(A);
    AT(CD78) INC_r(C);
    AT(CD79) LD_r_n(A, CELL_HEAVY_TURRET + CELL_STRUCTURE_RIGHT);
    AT(CD7B) OUT_iC_r(A);
    AT(CD7D) ADD_IX_DE();
    AT(CD7F) EX_AF_AF();
    AT(CD80) DEC_r(A);
    AT(CD81) JR_NZ(RMCD65);
    AT(CD83) LD_r_n(A, TURRET_LIGHT_COUNT);
RMCD85:
    AT(CD85) EX_AF_AF();
    AT(CD86) LD_r_iHL(C);
    AT(CD87) INC_rr(HL);
    AT(CD88) LD_r_iHL(B);
    AT(CD89) INC_rr(HL);
    AT(CD8A) LD_iIX_r(TURRET_COL, C);
    AT(CD8D) LD_iIX_r(TURRET_ROW, B);
    AT(CD90) LD_iIX_n(TURRET_HITS, 1);
    AT(CD94) LD_r_n(A, CELL_LIGHT_TURRET);
    AT(CD96) OUT_iC_r(A);
    AT(CD98) INC_r(C);
    AT(CD99) LD_r_n(A, CELL_LIGHT_TURRET + CELL_STRUCTURE_RIGHT);
    AT(CD9B) OUT_iC_r(A);
    AT(CD9D) ADD_IX_DE();
    AT(CD9F) EX_AF_AF();
    AT(CDA0) DEC_r(A);
    AT(CDA1) JR_NZ(RMCD85);
    AT(CDA3) LD_r_n(A, TURRET_MOBILE_COUNT);
RMCDA5:
    AT(CDA5) EX_AF_AF();
    AT(CDA6) LD_r_iHL(C);
    AT(CDA7) INC_rr(HL);
    AT(CDA8) LD_r_iHL(B);
    AT(CDA9) INC_rr(HL);
    AT(CDAA) LD_iIX_r(TURRET_COL, C);
    AT(CDAD) LD_iIX_r(TURRET_ROW, B);
    AT(CDB0) LD_iIX_n(TURRET_HITS, 2);
    AT(CDB4) LD_r_n(A, CELL_MOBILE_TURRET);
    AT(CDB6) OUT_iC_r(A);
    AT(CDB8) INC_r(C);
    AT(CDB9) LD_r_n(A, CELL_MOBILE_TURRET + CELL_STRUCTURE_RIGHT);
    AT(CDBB) OUT_iC_r(A);
    AT(CDBD) ADD_IX_DE();
    AT(CDBF) EX_AF_AF();
    AT(CDC0) DEC_r(A);
    AT(CDC1) JR_NZ(RMCDA5);
    AT(CDC3) LD_r_n(D, CELL_SOLID);         // the barrier keeps codes from here up
    AT(CDC5) LD_r_n(E, BONUS_COUNT);
// Bonus blocks: cells only.
RMCDC8:
    AT(CDC8) LD_r_iHL(C);
    AT(CDC9) INC_rr(HL);
    AT(CDCA) LD_r_iHL(B);
    AT(CDCB) INC_rr(HL);
    AT(CDCC) LD_r_n(A, CELL_BONUS);
    AT(CDCE) OUT_iC_r(A);
    AT(CDD0) INC_r(C);
    AT(CDD1) LD_r_n(A, CELL_BONUS + CELL_STRUCTURE_RIGHT);
    AT(CDD3) OUT_iC_r(A);
    AT(CDD5) DEC_r(E);
    AT(CDD6) JR_NZ(RMCDC8);
    AT(CDD8) LD_rr_nn(BC, map_Cell(BARRIER_COL, MAP_ROW_TOP));
// Barrier column: every cell below 0xF0 of column 0x70 becomes barrier;
// solid terrain is written back as it was.
RMCDDC:
    AT(CDDC) IN_r_iC(A);
    AT(CDDE) CP_r(D);
    AT(CDDF) JR_NC(RMCDE3);
    AT(CDE1) LD_r_n(A, CELL_BARRIER);
RMCDE3:
    AT(CDE3) OUT_iC_r(A);
    AT(CDE5) INC_r(B);
    AT(CDE6) LD_r_r(A, B);
    AT(CDE7) CP_n(MAP_ROW_BOTTOM + 1);
    AT(CDE9) JR_NZ(RMCDDC);
    AT(CDEB) PUSH(HL);                      // the mine pairs, for the mine table
    AT(CDEC) LD_r_n(E, MINE_COUNT);
RMCDEE:
    AT(CDEE) LD_r_iHL(C);
    AT(CDEF) INC_rr(HL);
    AT(CDF0) LD_r_iHL(B);
    AT(CDF1) INC_rr(HL);
    AT(CDF2) LD_r_n(A, CELL_MINE_L);
    AT(CDF4) OUT_iC_r(A);
    AT(CDF6) INC_r(C);
    AT(CDF7) INC_r(A);                      // CELL_MINE_R
    AT(CDF8) OUT_iC_r(A);
    AT(CDFA) DEC_r(E);
    AT(CDFB) JR_NZ(RMCDEE);
    AT(CDFD) POP(HL);
    AT(CDFE) LD_rr_nn(DE, MINE_TABLE);
    AT(CE01) LD_rr_nn(BC, MINE_COUNT * MINE_SIZE);
    AT(CE04) LDIR();
    // (One byte longer than the room before RMCE06: this trace address is
    // also that routine's first.)
    AT(CE06) RET();

// Clear: attribute VRAM to 0x27, the work area to 0.
RMCE06:
    AT(CE06) LD_rr_nn(BC, IO_ATTR_VRAM);
    AT(CE09) LD_r_n(A, 0x27);
    AT(CE0B) LD_r_n(D, 4);
    AT(CE0D) LD_r_n(E, 0);
RMCE0F:
    AT(CE0F) OUT_iC_r(A);
    AT(CE11) INC_rr(BC);
    AT(CE12) DEC_r(E);
    AT(CE13) JR_NZ(RMCE0F);
    AT(CE15) DEC_r(D);
    AT(CE16) JR_NZ(RMCE0F);
    AT(CE18) LD_rr_nn(HL, WORK_BEGIN);
    AT(CE1B) LD_r_n(A, 0);
    AT(CE1D) LD_r_n(D, 10);
    AT(CE1F) LD_r_n(E, 0);
RMCE21:
    AT(CE21) LD_iHL_r(A);
    AT(CE22) INC_rr(HL);
    AT(CE23) DEC_r(E);
    AT(CE24) JR_NZ(RMCE21);
    AT(CE26) DEC_r(D);
    AT(CE27) JR_NZ(RMCE21);
    AT(CE29) RET();

// Terrain runs: from IO 0x4000 up, runs of 0xFF and 0x00 in turn, each of
// its length - 1 cells (mod 256), as many runs as the count says.
RMCE2A:
    AT(CE2A) LD_r_n(A, RUN_FIRST_VALUE);
    AT(CE2C) LD_IX_nn(IMG_RUN_COUNT + 1);
    AT(CE30) LD_rr_nn(BC, MAP_BEGIN);
    AT(CE33) LD_HL_inn(RMD100);
RMCE36:
    AT(CE36) INC_IX();
    AT(CE38) LD_r_iIX(E, 0);
RMCE3B:
    AT(CE3B) DEC_r(E);
    AT(CE3C) JR_Z(RMCE43);
    AT(CE3E) OUT_iC_r(A);
    AT(CE40) INC_rr(BC);
    AT(CE41) JR(RMCE3B);
RMCE43:
    AT(CE43) DEC_rr(HL);
    AT(CE44) EX_AF_AF();                    // the run's value waits in the shadow A
    AT(CE45) LD_r_r(A, H);
    AT(CE46) OR_r(L);
    AT(CE47) RET_Z();
    AT(CE48) EX_AF_AF();
    AT(CE49) CPL();
    AT(CE4A) JR(RMCE36);

// Wall shaping of rows 0x41-0xBE, row by row, left to right.
RMCE4C:
    AT(CE4C) LD_rr_nn(BC, map_Cell(0, MAP_ROW_TOP + 1));
RMCE4F:
    AT(CE4F) IN_r_iC(A);
    AT(CE51) JR_Z(RMCE56);
    AT(CE53) CALL(RMCE5D, CE53);
RMCE56:
    AT(CE56) INC_rr(BC);
    AT(CE57) LD_r_r(A, B);
    AT(CE58) CP_n(MAP_ROW_BOTTOM);
    AT(CE5A) JR_C(RMCE4F);
    AT(CE5C) RET();

// Shapes the cell at (C, B) by its neighbours: E = the mask of the non-zero
// ones (above, below, left, right; columns wrap), the cell = the wall-shape
// table's code for it.
RMCE5D:
    AT(CE5D) LD_r_n(E, 0);
    AT(CE5F) DEC_r(B);
    AT(CE60) IN_r_iC(A);
    AT(CE62) CP_n(0);
    AT(CE64) JR_Z(RMCE68);
    AT(CE66) SET_n_r(0, E);
RMCE68:
    AT(CE68) INC_r(B);
    AT(CE69) INC_r(B);
    AT(CE6A) IN_r_iC(A);
    AT(CE6C) CP_n(0);
    AT(CE6E) JR_Z(RMCE72);
    AT(CE70) SET_n_r(1, E);
RMCE72:
    AT(CE72) DEC_r(B);
    AT(CE73) DEC_r(C);
    AT(CE74) IN_r_iC(A);
    AT(CE76) CP_n(0);
    AT(CE78) JR_Z(RMCE7C);
    AT(CE7A) SET_n_r(2, E);
RMCE7C:
    AT(CE7C) INC_r(C);
    AT(CE7D) INC_r(C);
    AT(CE7E) IN_r_iC(A);
    AT(CE80) CP_n(0);
    AT(CE82) JR_Z(RMCE86);
    AT(CE84) SET_n_r(3, E);
RMCE86:
    AT(CE86) DEC_r(C);
    AT(CE87) LD_r_n(D, 0);
    AT(CE89) LD_rr_nn(HL, IMG_WALLS);
    AT(CE8C) ADD_HL_DE();
    AT(CE8D) LD_r_iHL(A);
    AT(CE8E) OUT_iC_r(A);
    AT(CE90) RET();

// The game set-up: the map and the work area built, the first steps of the
// player, the carrier and the enemies, the first view, the base, and the
// sound generator's start values.
RMCEA1_Initialize:
    AT(CEA1) CALL(RMCE06, CEA1);
    AT(CEA4) CALL(RMCE2A, CEA4);
    AT(CEA7) CALL(RMCE4C, CEA7);
    AT(CEAA) CALL(RMCD19, CEAA);
    AT(CEAD) LD_rr_nn(HL, IMG_VARS);
    AT(CEB0) LD_rr_nn(DE, WORK_BEGIN);
    AT(CEB3) LD_rr_nn(BC, GV_SIZE);
    AT(CEB6) LDIR();
    AT(CEB8) CALL(RMC2CB, CEB8);
    AT(CEBB) CALL(RMC55D, CEBB);
    AT(CEBE) CALL(RMCCB9, CEBE);
    AT(CEC1) LD_rr_nn(BC, map_Cell(BASE_COL, BASE_ROW));
    AT(CEC4) LD_r_n(A, CELL_BASE_TOP);
    AT(CEC6) OUT_iC_r(A);
    AT(CEC8) INC_r(B);
    AT(CEC9) INC_r(A);                      // CELL_BASE_MIDDLE
    AT(CECA) OUT_iC_r(A);
    AT(CECC) INC_r(B);
    AT(CECD) LD_r_n(A, CELL_BASE_BOTTOM);
    AT(CECF) OUT_iC_r(A);
    AT(CED1) LD_rr_nn(HL, IMG_PSG);
    AT(CED4) LD_rr_nn(BC, PORT_PSG_SELECT);
    AT(CED7) LD_r_n(A, 0);
// Sound-generator registers 0-13 from the table: A = the register, D its
// value.
RMCED9:
    AT(CED9) OUT_iC_r(A);
    AT(CEDB) LD_r_iHL(D);
    AT(CEDC) DEC_r(B);                      // the data port
    AT(CEDD) OUT_iC_r(D);
    HOST_PSG(A, D);
    AT(CEDF) INC_r(B);
    AT(CEE0) CP_n(13);
    AT(CEE2) JR_Z(RMCEE8);
    AT(CEE4) INC_r(A);
    AT(CEE5) INC_rr(HL);
    AT(CEE6) JR(RMCED9);
RMCEE8:
    AT(CEE8) RET();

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

    X1_HOLDER_END
}
