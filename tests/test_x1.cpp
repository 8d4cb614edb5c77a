// The machine model: instruction families, start-up, and the call, return
// and push tables, on a small holder of test routines.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <type_traits>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support.h"
#include "x1.h"

namespace {

using support::InChild;
using support::Outcome;
using support::ResetMachine;

// ---------------------------------------------------------------------------
// A small translated program of its own.

int g_depthSeen;  // cnt_sp recorded by a host line

#define TEST_ENTRIES(X) \
    X(RM0100) X(RM0200) X(RM0210) X(RM0300) X(RM0400) X(RM0410) X(RM0420) \
    X(RM0500) X(RM0600) X(RM0610) X(RM0620) X(RM0640) X(RM0650) X(RM0660)
enum { TEST_ENTRIES(X1_ENUM) };

__attribute__((noinline, noclone)) void test_Run(int entry) {
    X1_HOLDER_BEGIN(entry, TEST_ENTRIES)

// Nests one level per count of MEM B600 until it reaches 0.
RM0100:
    AT(0100) LD_A_inn(RMB600);
    AT(0103) DEC_r(A);
    AT(0104) LD_inn_A(RMB600);
    AT(0107) RET_Z();
    AT(0108) CALL(RM0100, C0108);
    AT(010B) RET();

// Drops the holder's own return point, then returns with none left.
RM0200:
    AT(0200) DROPRET();
    AT(0201) RET();

// Drops more return points than there are.
RM0210:
    AT(0210) DROPRET();
    AT(0211) DROPRET();
    AT(0212) RET();

// A callee two levels down returns straight to the top routine.
RM0300:
    AT(0300) CALL(RM0310, C0300);
    HOST(g_depthSeen = cnt_sp);
    AT(0303) LD_r_n(E, 0x33);
    AT(0305) RET();
RM0310:
    AT(0310) CALL(RM0320, C0310);
    AT(0313) LD_r_n(D, 0x13);
    AT(0315) RET();
RM0320:
    AT(0320) DROPRET();
    AT(0321) RET();

RM0400:
    AT(0400) PUSH(AF);
    AT(0401) POP(BC);
    AT(0402) RET();

// 256 pushes fill the push table; the 257th has no room.
RM0410:
    AT(0410) LD_r_n(B, 0);
RM0412:
    AT(0412) PUSH(BC);
    AT(0413) DJNZ(RM0412);
    AT(0415) PUSH(BC);
    AT(0416) RET();

RM0420:
    AT(0420) POP(BC);
    AT(0421) RET();

RM0500:
    AT(0500) CALL(RM0510, C0500);
    AT(0503) RET();
RM0510:
    AT(0510) RET();

RM0600:
    AT(0600) JR_Z(RM0602);
RM0602:
    AT(0602) RET();

RM0610:
    AT(0610) JP_Z(RM0613);
RM0613:
    AT(0613) RET();

RM0620:
    AT(0620) CALL_Z(RM0630, C0620);
    AT(0623) RET();
RM0630:
    AT(0630) INC_r(C);
    AT(0631) RET();

RM0640:
    AT(0640) RET_Z();
    AT(0641) RET();

RM0650:
    AT(0650) INC_rr(DE);
    AT(0651) DJNZ(RM0650);
    AT(0653) RET();

RM0660:
    AT(0660) CALL(RM0630, C0660);
    AT(0663) RET();

    X1_HOLDER_END
}

// ---------------------------------------------------------------------------
// Helpers

uint32_t RunFor(int entry) {
    uint32_t before = cl;
    test_Run(entry);
    return cl - before;
}

struct MachineTest : ::testing::Test {
    void SetUp() override { ResetMachine(); }
};

// ---------------------------------------------------------------------------
// Instruction families

struct FamilyCase {
    const char* name;
    std::function<void()> setup;
    std::function<void()> op;
    int A_;          // expected A, or -1 when not checked
    int Z_, C_;      // expected flags
    uint32_t t;      // expected T-states
};

TEST_F(MachineTest, FamiliesSetResultsFlagsAndTStates) {
    const FamilyCase cases[] = {
        {"INC A wraps, keeps C", [] { A = 0xFF; F = FLAG_C; }, [] { INC_r(A); }, 0x00, 1, 1, 4},
        {"DEC A from 0", [] { A = 0; F = 0; }, [] { DEC_r(A); }, 0xFF, 0, 0, 4},
        {"CP n equal", [] { A = 0x30; }, [] { CP_n(0x30); }, 0x30, 1, 0, 7},
        {"CP n below", [] { A = 0x2F; }, [] { CP_n(0x30); }, 0x2F, 0, 1, 7},
        {"CP n above", [] { A = 0x31; F = FLAG_Z | FLAG_C; }, [] { CP_n(0x30); }, 0x31, 0, 0, 7},
        {"ADD A,n to 0x100", [] { A = 0xF0; }, [] { ADD_A_n(0x10); }, 0x00, 1, 1, 7},
        {"ADD A,r", [] { A = 0x12; B = 0x34; }, [] { ADD_A_r(B); }, 0x46, 0, 0, 4},
        {"ADC A,0 with carry", [] { A = 0xFF; F = FLAG_C; }, [] { ADC_A_n(0); }, 0x00, 1, 1, 7},
        {"SUB n borrow", [] { A = 0x10; }, [] { SUB_n(0x20); }, 0xF0, 0, 1, 7},
        {"SUB r to zero", [] { A = 0x20; D = 0x20; F = FLAG_C; }, [] { SUB_r(D); }, 0x00, 1, 0, 4},
        {"AND n clears C", [] { A = 0xF0; F = FLAG_C; }, [] { AND_n(0x0F); }, 0x00, 1, 0, 7},
        {"OR r", [] { A = 0x01; B = 0x80; F = FLAG_C; }, [] { OR_r(B); }, 0x81, 0, 0, 4},
        {"XOR r self", [] { A = 0x5A; F = FLAG_C; }, [] { XOR_r(A); }, 0x00, 1, 0, 4},
        {"AND A tests A", [] { A = 0; F = FLAG_C; }, [] { AND_A(); }, 0x00, 1, 0, 4},
        {"CPL", [] { A = 0x0F; F = FLAG_C; }, [] { CPL(); }, 0xF0, 0, 1, 4},
        {"NEG never carries", [] { A = 0x01; F = FLAG_C; }, [] { NEG(); }, 0xFF, 0, 0, 8},
        {"NEG of 0", [] { A = 0; }, [] { NEG(); }, 0x00, 1, 0, 8},
        {"SCF", [] { F = FLAG_Z; }, [] { SCF(); }, -1, 1, 1, 4},
        {"SLA out of bit 7", [] { A = 0x80; }, [] { SLA_r(A); }, 0x00, 1, 1, 8},
        {"SLA D", [] { D = 0x41; }, [] { SLA_r(D); }, -1, 0, 0, 8},
        {"SRL takes Z from the operand", [] { A = 0x01; }, [] { SRL_A(); }, 0x00, 0, 1, 8},
        {"RRC rotates bit 0 to 7", [] { A = 0x03; }, [] { RRC_A(); }, 0x81, 0, 1, 2},
        {"BIT 2,A clear", [] { A = 0xFB; F = FLAG_C; }, [] { BIT_n_r(2, A); }, 0xFB, 1, 1, 8},
        {"BIT 7,E set", [] { E = 0x80; }, [] { BIT_n_r(7, E); }, -1, 0, 0, 8},
        {"IN sets Z from the port", [] { BC = 0x1B00; IO[0x1B00] = 0; F = FLAG_C; },
         [] { IN_r_iC(A); A = 0x7F; /* the joystick host line */ }, 0x7F, 1, 1, 12},
        {"LD r,n leaves flags", [] { F = FLAG_Z; }, [] { LD_r_n(A, 0x30); }, 0x30, 1, 0, 7},
        {"LD A,(IX+d)", [] { IX = 0xB610; MEM[0xB612] = 0x44; }, [] { LD_r_iIX(A, 2); }, 0x44, 0, 0, 19},
        {"INC (IX+d) wraps", [] { IX = 0xB610; MEM[0xB611] = 0xFF; F = FLAG_C; },
         [] { INC_iIX(1); A = MEM[0xB611]; }, 0x00, 1, 1, 23},
        {"DEC (IY+d)", [] { IY = 0xBF00; MEM[0xBF03] = 2; }, [] { DEC_iIY(3); A = MEM[0xBF03]; }, 0x01, 0, 0, 23},
        {"CP (HL)", [] { HL = 0xC000; MEM[0xC000] = 5; A = 4; }, [] { CP_iHL(); }, 0x04, 0, 1, 7},
    };
    for (const FamilyCase& c : cases) {
        ResetMachine();
        c.setup();
        uint32_t before = cl;
        c.op();
        SCOPED_TRACE(c.name);
        if (c.A_ >= 0) {
            EXPECT_EQ(A, c.A_);
        }
        EXPECT_EQ(x1_flag().Z, c.Z_);
        EXPECT_EQ(x1_flag().C, c.C_);
        EXPECT_EQ(cl - before, c.t);
    }
}

TEST_F(MachineTest, DaaAdjustsPackedDecimalSums) {
    struct Case { int x, y, A_, Z_, C_; };
    const Case cases[] = {
        {0x09, 0x07, 0x16, 0, 0},  // half carry
        {0x95, 0x70, 0x65, 0, 1},  // binary carry
        {0x99, 0x01, 0x00, 1, 1},  // both digits overflow
        {0x12, 0x34, 0x46, 0, 0},  // nothing to adjust
    };
    for (const Case& c : cases) {
        ResetMachine();
        A = (unsigned char)c.x;
        HL = 0xC100;
        MEM[0xC100] = (unsigned char)c.y;
        uint32_t before = cl;
        ADD_A_iHL();
        DAA();
        EXPECT_EQ(cl - before, 11u);
        EXPECT_EQ(A, c.A_) << std::hex << c.x << "+" << c.y;
        EXPECT_EQ(x1_flag().Z, c.Z_);
        EXPECT_EQ(x1_flag().C, c.C_);
    }
}

TEST_F(MachineTest, SixteenBitAddCarriesAndKeepsZ) {
    IX = 0xFFF0;
    DE = 0x0020;
    F = FLAG_Z;
    uint32_t before = cl;
    ADD_IX_DE();
    EXPECT_EQ(IX, 0x0010);
    EXPECT_EQ(x1_flag().C, 1);
    EXPECT_EQ(x1_flag().Z, 1);
    EXPECT_EQ(cl - before, 15u);
    HL = 0x1000;
    ADD_HL_DE();
    EXPECT_EQ(HL, 0x1020);
    EXPECT_EQ(x1_flag().C, 0);
    INC_rr(BC);
    DEC_rr(HL);
    EXPECT_EQ(BC, 1);
    EXPECT_EQ(HL, 0x101F);
    EXPECT_EQ(F, FLAG_Z) << "16-bit increments touch no flag";
}

TEST_F(MachineTest, BytesAndPairsShareStorage) {
    BC = 0x1234;
    EXPECT_EQ(B, 0x12);
    EXPECT_EQ(C, 0x34);
    H = 0xAB;
    L = 0xCD;
    EXPECT_EQ(HL, 0xABCD);
    E = 0xFF;
    EXPECT_EQ(DE, 0x00FF) << "writing one byte leaves the other alone";
    IX = 0xB610;
    EXPECT_EQ(XH, 0xB6);
    EXPECT_EQ(XL, 0x10);
    EXPECT_EQ(&rhl[1], &H);
    // One pair given another takes its value; a pair cannot be copied, as
    // a copy would be another view of the same bytes, not a saved value.
    HL = 0x1111;
    DE = HL;
    HL = 0x2222;
    EXPECT_EQ(DE, 0x1111);
    static_assert(!std::is_copy_constructible<X1_PAIR>::value, "auto s = HL; must not compile");
    static_assert(!std::is_copy_assignable<X1_PAIR>::value, "X1_PAIR v{rhl}; v = DE; must not compile");
}

TEST_F(MachineTest, PairStepsCarryAcrossBytesAndWrap) {
    rhl[2] = 0x5A;
    rhl[3] = 0xA5;
    HL = 0x00FF;
    INC_rr(HL);
    EXPECT_EQ(H, 0x01);
    EXPECT_EQ(L, 0x00);
    HL = 0xFFFF;
    INC_rr(HL);
    EXPECT_EQ(HL, 0x0000);
    DEC_rr(HL);
    EXPECT_EQ(HL, 0xFFFF);
    EXPECT_EQ(H, 0xFF);
    EXPECT_EQ(rhl[2], 0x5A) << "a pair is bytes 0-1 only";
    EXPECT_EQ(rhl[3], 0xA5);
    EXPECT_EQ(rde[0], 0) << "nor does it reach the next array";
    IX = 0xFFFF;
    INC_IX();
    EXPECT_EQ(IX, 0x0000);
    EXPECT_EQ(XH, 0x00);
}

TEST_F(MachineTest, LdirCopiesAndCountsTStates) {
    for (int i = 0; i < 0x20; ++i) MEM[0xC000 + i] = (unsigned char)(i + 1);
    HL = 0xC000;
    DE = 0xB700;
    BC = 1;
    uint32_t before = cl;
    LDIR();
    EXPECT_EQ(cl - before, 16u);
    EXPECT_EQ(MEM[0xB700], 1);
    EXPECT_EQ(MEM[0xB701], 0);
    EXPECT_EQ(HL, 0xC001);
    EXPECT_EQ(DE, 0xB701);
    HL = 0xC000;
    DE = 0xB700;
    BC = 0x20;
    before = cl;
    LDIR();
    EXPECT_EQ(cl - before, 31u * 21u + 16u);
    EXPECT_EQ(MEM[0xB71F], 0x20);
    EXPECT_EQ(MEM[0xB720], 0);
    EXPECT_EQ(BC, 0);
}

TEST_F(MachineTest, ExchangesLeaveTheFlagByte) {
    A = 0x11;
    _A = 0x22;
    F = FLAG_C;
    EX_AF_AF();
    EXPECT_EQ(A, 0x22);
    EXPECT_EQ(F, FLAG_C);
    EX_AF_AF();
    EXPECT_EQ(A, 0x11);
    EXPECT_EQ(_A, 0x22);
    BC = 0x0102; DE = 0x0304; HL = 0x0506;
    _B = 0xA1; _C = 0xA2; _D = 0xA3; _E = 0xA4; _H = 0xA5; _L = 0xA6;
    EXX();
    EXPECT_EQ(BC, 0xA1A2);
    EXPECT_EQ(DE, 0xA3A4);
    EXPECT_EQ(HL, 0xA5A6);
    EXPECT_EQ(_L, 0x06);
    EXPECT_EQ(a, 0x06) << "a ends as the old L";
}

TEST_F(MachineTest, RandomReadsTakeTheLowByte) {
    const int values[] = {0x1234, 0x0100, 0x7FFF};
    x1_SetNextRandom(values, 3);
    F = FLAG_C;
    LD_A_R();
    EXPECT_EQ(A, 0x34);
    EXPECT_EQ(x1_flag().Z, 0);
    LD_A_R();
    EXPECT_EQ(A, 0x00);
    EXPECT_EQ(x1_flag().Z, 1);
    EXPECT_EQ(x1_flag().C, 1);
    LD_A_R();
    EXPECT_EQ(A, 0xFF);
    // Then the generator's own values, all within 15 bits.
    for (int i = 0; i < 1000; ++i) {
        int r = x1_rand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 0x7FFF);
    }
}

// ---------------------------------------------------------------------------
// Control flow through the holder

TEST_F(MachineTest, ConditionalControlFlowTStates) {
    struct Case { const char* name; int entry; unsigned char f; uint32_t t; };
    const Case cases[] = {
        {"JR Z taken", RM0600_entry, FLAG_Z, 12},
        {"JR Z not taken", RM0600_entry, 0, 7},
        {"JP Z taken", RM0610_entry, FLAG_Z, 10},
        {"JP Z not taken", RM0610_entry, 0, 10},
        {"CALL Z taken (callee INC C)", RM0620_entry, FLAG_Z, 17 + 4},
        {"CALL Z not taken", RM0620_entry, 0, 17},
        {"RET Z taken", RM0640_entry, FLAG_Z, 11},
        {"RET Z not taken", RM0640_entry, 0, 5},
        {"CALL", RM0660_entry, 0, 17 + 4},
    };
    for (const Case& c : cases) {
        ResetMachine();
        F = c.f;
        EXPECT_EQ(RunFor(c.entry), c.t) << c.name;
        EXPECT_EQ(cnt_sp, 0) << c.name;
        EXPECT_EQ(sp, tblAdr) << c.name;
    }
}

TEST_F(MachineTest, DjnzCountsDownAndWrapsFromZero) {
    B = 1;
    EXPECT_EQ(RunFor(RM0650_entry), 6u + 8u);
    EXPECT_EQ(B, 0);
    EXPECT_EQ(DE, 1);
    ResetMachine();
    B = 0;
    EXPECT_EQ(RunFor(RM0650_entry), 256u * 6u + 255u * 13u + 8u);
    EXPECT_EQ(DE, 256);
}

TEST_F(MachineTest, NestsUpTo255Calls) {
    MEM[0xB600] = 255;  // the holder's entry is the first level
    test_Run(RM0100_entry);
    EXPECT_EQ(MEM[0xB600], 0);
    EXPECT_EQ(cnt_sp, 0);
    EXPECT_EQ(sp, tblAdr);
}

TEST_F(MachineTest, The256thCallStopsTheProcess) {
    MEM[0xB600] = 0;  // 0xFF more levels than the table allows
    Outcome o = InChild([] { test_Run(RM0100_entry); });
    EXPECT_EQ(o.code, 1);
    EXPECT_TRUE(testing::internal::RE::FullMatch(o.out, "stop at GOS 256 in [0-9]+ at test_x1\\.cpp\n"))
        << o.out;
}

TEST_F(MachineTest, ReturnWithNoReturnPointEndsSilently) {
    Outcome o = InChild([] { test_Run(RM0200_entry); });
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.out, "");
}

// The test main guards against exactly this: code under test that ends
// the process with code 0 in the middle of a test.  The test runs itself
// as a program of its own in which that happens, and that program must
// fail.
TEST_F(MachineTest, AnExitInTheMiddleOfATestFailsTheProgram) {
    if (std::getenv("QELT_TEST_EXIT_EARLY")) {
        std::exit(0);
        std::puts("not reached");
        return;
    }
    std::string cmd = "QELT_TEST_EXIT_EARLY=1 /proc/" + std::to_string(getpid()) +
                      "/exe --gtest_filter=MachineTest.AnExitInTheMiddleOfATestFailsTheProgram 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    int status = pclose(p);
    ASSERT_TRUE(WIFEXITED(status)) << out;
    EXPECT_EQ(WEXITSTATUS(status), 1) << out;
    EXPECT_NE(out.find("FAILED: the process ended in MachineTest.AnExitInTheMiddleOfATestFailsTheProgram, "
                       "before its tests had finished"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("not reached"), std::string::npos) << out;
}

TEST_F(MachineTest, DropretThenRetReturnsToTheCallersCaller) {
    D = 0;
    test_Run(RM0300_entry);
    EXPECT_EQ(g_depthSeen, 1) << "three levels deep, back at the first";
    EXPECT_EQ(D, 0) << "the middle routine's continuation is skipped";
    EXPECT_EQ(E, 0x33);
    EXPECT_EQ(cnt_sp, 0);
}

TEST_F(MachineTest, PushAfPopBc) {
    A = 0x5A;
    F = FLAG_Z | FLAG_C;
    uint32_t t = RunFor(RM0400_entry);
    EXPECT_EQ(B, 0x5A);
    EXPECT_EQ(C, FLAG_Z | FLAG_C);
    EXPECT_EQ(t, 11u + 10u);
    EXPECT_EQ(SP, tblSP);
}

TEST_F(MachineTest, TableOverrunsStopTheProcess) {
    struct Case { int entry; const char* what; };
    const Case cases[] = {
        {RM0210_entry, "stop at DROPRET -1 in [0-9]+ at test_x1\\.cpp\n"},
        {RM0410_entry, "stop at PUSH 257 in [0-9]+ at test_x1\\.cpp\n"},
        {RM0420_entry, "stop at POP -1 in [0-9]+ at test_x1\\.cpp\n"},
    };
    for (const Case& c : cases) {
        Outcome o = InChild([&] { test_Run(c.entry); });
        EXPECT_EQ(o.code, 1) << c.what;
        EXPECT_TRUE(testing::internal::RE::FullMatch(o.out, c.what)) << o.out;
    }
}

TEST_F(MachineTest, TracePrintsDepthsAndCalls) {
    Outcome o = InChild([] {
        tron();
        test_Run(RM0500_entry);
        troff();
    });
    const char* expected =
        "st\\.gos\\.[0-9]+\\) 0 0\n"
        " 1\\) 0\\) 0500\n"
        "st\\.gos\\.[0-9]+\\) 1 0\n"
        " 2\\) 0\\) 0510\n"
        "en\\.gos\\.[0-9]+\\) 1 0 -\n"
        " 1\\) 0\\) 0503\n"
        "en\\.gos\\.[0-9]+\\) 0 0 -\n";
    EXPECT_TRUE(testing::internal::RE::FullMatch(o.out, expected)) << o.out;
    // A host line traces five blanks.
    o = InChild([] { tron(); HOST(); });
    EXPECT_EQ(o.out, " 0) 0)     \n");
}

TEST_F(MachineTest, UncalledPushDepthChecksStopWithCode1) {
    Outcome o = InChild([] { decSP(12); });
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.out, "SP ERROR DEC 12 max =0");
}

// ---------------------------------------------------------------------------
// Start-up and the memory image

struct ImageTest : support::InTempDir {
    void SetUp() override {
        support::InTempDir::SetUp();
        ResetMachine();
    }
    void WriteImage(size_t size) {
        FILE* fp = std::fopen("qelt.bin", "wb");
        for (size_t i = 0; i < size; ++i) std::fputc(int(i % 251) + 1, fp);
        std::fclose(fp);
    }
};

TEST_F(ImageTest, ImageJustBelowTheRoomLoadsWhole) {
    WriteImage(0x3FFF);
    MEM[0x1234] = 9;
    IO[0x4000] = 9;
    A = 1; _A = 2; F = FLAG_Z | FLAG_C | 0x01;
    *sp++ = 5;
    int len = -1;
    EXPECT_EQ(InitX1(&len), X1_IMAGE_LOADED);
    EXPECT_EQ(len, 0x3FFF) << "the loaded length, for the check of the game's rules";
    EXPECT_EQ(MEM[0xC000], 1);
    EXPECT_EQ(MEM[0xFFFE], (0x3FFE % 251) + 1);
    EXPECT_EQ(MEM[0xFFFF], 0);
    EXPECT_EQ(MEM[0x1234], 0);
    EXPECT_EQ(IO[0x4000], 0);
    EXPECT_EQ(A, 0);
    EXPECT_EQ(_A, 0);
    EXPECT_EQ(F, 0x01) << "only Z and C are cleared";
    EXPECT_EQ(sp, tblAdr);
    EXPECT_EQ(tblAdr[0], 0);
}

// The allocations of the code linked into this program, the loads'
// among them, go through here (it is linked with --wrap=malloc): the next
// one of g_failAllocationOf bytes fails, as it would with no memory left.
size_t g_failAllocationOf;

}  // namespace

extern "C" void* __real_malloc(size_t size);
extern "C" void* __wrap_malloc(size_t size) {
    if (g_failAllocationOf != 0 && size == g_failAllocationOf) {
        g_failAllocationOf = 0;
        return nullptr;
    }
    return __real_malloc(size);
}

namespace {

// An image that cannot be loaded whole leaves the memory zero and its
// length 0, and the start-up says which of the ways it failed, as the load
// met it; the loader's own line stays where it has one.  Each case starts
// in a child of its own, which may set a fault of its own first.
TEST_F(ImageTest, AnImageNotLoadedWholeSaysWhy) {
    struct Case {
        const char* what;
        std::function<void(ImageTest*)> make;
        X1_IMAGE image;
        const char* out;  // the loader's line on standard output
        std::function<bool()> fault;  // in the child, before the start-up; false: not set
    };
    const char* error = "File error [qelt.bin]\n";
    auto none = [] { return true; };
    const Case cases[] = {
        {"no file", [](ImageTest*) {}, X1_IMAGE_MISSING, error, none},
        {"a link to nothing", [](ImageTest*) { ASSERT_EQ(symlink("gone.bin", "qelt.bin"), 0); }, X1_IMAGE_MISSING,
         error, none},
        {"no bytes", [](ImageTest* t) { t->WriteImage(0); }, X1_IMAGE_EMPTY, "", none},
        {"the whole room", [](ImageTest* t) { t->WriteImage(0x4000); }, X1_IMAGE_TOO_LARGE, "", none},
        {"more than the room", [](ImageTest* t) { t->WriteImage(0x9000); }, X1_IMAGE_TOO_LARGE, "", none},
        {"a folder", [](ImageTest*) { ASSERT_EQ(mkdir("qelt.bin", 0755), 0); }, X1_IMAGE_NOT_REGULAR, error, none},
        {"a named pipe", [](ImageTest*) { ASSERT_EQ(mkfifo("qelt.bin", 0600), 0); }, X1_IMAGE_NOT_REGULAR, error,
         none},
        // A /proc file gives a size of 0 and reads as its text.
        {"a link to /proc/self/status",
         [](ImageTest*) { ASSERT_EQ(symlink("/proc/self/status", "qelt.bin"), 0); }, X1_IMAGE_PAST_SIZE, error,
         none},
        // A size of 0 too, and a read that fails (nothing is mapped at 0).
        {"a link to /proc/self/mem", [](ImageTest*) { ASSERT_EQ(symlink("/proc/self/mem", "qelt.bin"), 0); },
         X1_IMAGE_UNREADABLE, error, none},
        {"a file that cannot seek", [](ImageTest* t) { t->WriteImage(0x1234); }, X1_IMAGE_NO_SIZE, error,
         [] { return support::FailOnNextFile(SYS_lseek, ESPIPE); }},
        {"no memory for it", [](ImageTest* t) { t->WriteImage(0x1234); }, X1_IMAGE_NO_MEMORY, "",
         [] {
             g_failAllocationOf = 0x1234;
             return true;
         }},
        {"no memory to open it", [](ImageTest* t) { t->WriteImage(0x1234); }, X1_IMAGE_NO_MEMORY, error,
         [] { return support::FailEveryCall(SYS_openat, ENOMEM); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::system("rm -rf qelt.bin");
        c.make(this);
        Outcome o = InChild([&c] {
            alarm(20);  // an open that blocks ends the child
            ResetMachine();
            // The images' bytes are never 0 (WriteImage; the text of /proc
            // files): a byte a failed load left in memory shows.
            if (!c.fault()) support::ExitChild(40);
            int len = -1;
            X1_IMAGE image = InitX1(&len);
            g_failAllocationOf = 0;
            for (int i = 0xC000; i <= 0xFFFF; ++i)
                if (MEM[i] != 0) support::ExitChild(41);
            support::ExitChild(len != 0 ? 42 : image);
        });
        EXPECT_EQ(o.code, c.image) << "40: the fault was not set; 41: the memory is not zero; 42: a length";
        EXPECT_EQ(o.out, c.out);
    }
    std::system("rm -rf qelt.bin");
}

// A read that comes up short (a sysfs file gives a page as its size and
// reads as a few bytes) and an image its user may not read.
TEST_F(ImageTest, AShortOrUnreadableImageSaysWhy) {
    const char* shortFile = "/sys/devices/system/cpu/online";
    struct stat st;
    if (stat(shortFile, &st) == 0 && st.st_size > 0) {
        ASSERT_EQ(symlink(shortFile, "qelt.bin"), 0);
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(InitX1(), X1_IMAGE_SHORT);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "File error [qelt.bin]\n");
        for (int i = 0xC000; i <= 0xFFFF; ++i) ASSERT_EQ(MEM[i], 0) << i;
        ASSERT_EQ(unlink("qelt.bin"), 0);
    } else {
        ADD_FAILURE() << "no " << shortFile << " to read short";
    }
    WriteImage(0x100);
    ASSERT_EQ(chmod("qelt.bin", 0200), 0);
    ASSERT_EQ(chmod(dir.c_str(), 0755), 0);  // others may reach it
    Outcome o = InChild([] {
        if (!support::AsAnotherUser()) support::ExitChild(3);
        support::ExitChild(InitX1() == X1_IMAGE_UNREADABLE && MEM[0xC000] == 0 ? 0 : 2);
    });
    EXPECT_EQ(o.code, 0) << "2: not told unreadable; 3: could not become another user";
    EXPECT_EQ(o.out, "File error [qelt.bin]\n");
}

// Each cause has its own words, for the one line the start-up prints.
TEST(ImageFaultTest, EachCauseHasItsOwnWords) {
    const X1_IMAGE faults[] = {X1_IMAGE_MISSING,   X1_IMAGE_EMPTY,   X1_IMAGE_TOO_LARGE, X1_IMAGE_NOT_REGULAR,
                               X1_IMAGE_UNREADABLE, X1_IMAGE_SHORT,   X1_IMAGE_NO_SIZE,   X1_IMAGE_NO_MEMORY,
                               X1_IMAGE_PAST_SIZE};
    std::set<std::string> words;
    for (X1_IMAGE f : faults) words.insert(x1_ImageFault(f));
    EXPECT_EQ(words.size(), std::size(faults));
    EXPECT_STREQ(x1_ImageFault(X1_IMAGE_MISSING), "is missing");
    EXPECT_STREQ(x1_ImageFault(X1_IMAGE_TOO_LARGE), "is too large: it must be smaller than 16384 bytes");
}

// The image is only read: one that its user may not write, in a folder he
// may not write either, loads as a writable one does.
TEST_F(ImageTest, ReadOnlyImageInAReadOnlyFolderLoads) {
    ASSERT_EQ(mkdir("ro", 0755), 0);
    ASSERT_EQ(chdir("ro"), 0);
    WriteImage(0x100);
    ASSERT_EQ(chmod("qelt.bin", 0444), 0);
    ASSERT_EQ(chdir(".."), 0);
    ASSERT_EQ(chmod("ro", 0555), 0);
    ASSERT_EQ(chmod(dir.c_str(), 0755), 0);  // others may reach it
    Outcome o = InChild([] {
        if (!support::AsAnotherUser() || chdir("ro") != 0) support::ExitChild(3);
        if (InitX1() != X1_IMAGE_LOADED) support::ExitChild(4);
        for (int i = 0; i < 0x100; ++i)
            if (MEM[0xC000 + i] != i % 251 + 1) support::ExitChild(2);
        support::ExitChild(MEM[0xC100] == 0 ? 0 : 2);
    });
    EXPECT_EQ(o.code, 0) << "2: the memory does not hold the image; 3: could not become another user; "
                            "4: not told loaded";
    EXPECT_EQ(o.out, "");
}

}  // namespace
