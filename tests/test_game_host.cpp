// The host seam of the translated game and the key routine RM001B.
#include "game_test.h"

namespace {

using game_test::Field;
using game_test::Host;

// Each test starts from reset machine state; Action runs the routine on top of whatever Host the
// test wires in.
struct KeyRoutineTest : ::testing::Test {
    void SetUp() override { game_test::Reset(); }

    // Runs RM001B with every register and flag seeded, and checks that only
    // A changed.
    static int Action() {
        // AF's low byte seeds F as 0xFF, so any flag the routine cleared would show.
        AF = 0x5AFF;
        BC = 0x1234;
        DE = 0x5678;
        HL = 0x9ABC;
        IX = 0xDEF0;
        IY = 0x1357;
        // Comparing the whole register array also checks every register this list does not name.
        unsigned char shadow[REG_MAX];
        std::memcpy(shadow, reg, sizeof reg);
        game_test::Run(RM001B_entry);
        EXPECT_EQ(F, 0xFF) << "flags kept";
        EXPECT_EQ(BC, 0x1234);
        EXPECT_EQ(DE, 0x5678);
        EXPECT_EQ(HL, 0x9ABC);
        EXPECT_EQ(IX, 0xDEF0);
        EXPECT_EQ(IY, 0x1357);
        EXPECT_EQ(std::memcmp(shadow, reg, sizeof reg), 0);
        return A;
    }
};

// A fresh Reset and Host per case keep one case's held keys, pad bits and state byte from reaching
// the next. Each expectation is the last test in the routine that holds, and the pad is checked
// after the keys and Space after both.
TEST_F(KeyRoutineTest, LastTestThatHoldsWins) {
    enum { NONE, RU, RL, RD, RR };
    struct Case {
        std::vector<int> keys;  // held since this update
        int pad;                // one pad button: held (Ru, Rl, Rd) or pressed (Rr)
        unsigned char state;    // the player's state byte
        int want;
        const char* what;
    };
    const Case cases[] = {
        {{}, NONE, 0, 0, "nothing"},
        {{'Q'}, NONE, 0, '7', "Q"},
        {{'W'}, NONE, 0, '7', "W"},
        {{'E'}, NONE, 0, '7', "E"},
        {{'C'}, NONE, 0, '7', "C"},
        {{'7'}, NONE, 0, '7', "main-row 7"},
        {{'A'}, NONE, 0, '4', "A"},
        {{'S'}, NONE, 0, '4', "S"},
        {{'X'}, NONE, 0, '4', "X"},
        {{'4'}, NONE, 0, '4', "main-row 4"},
        {{'Z'}, NONE, 0, '1', "Z"},
        {{'1'}, NONE, 0, '1', "main-row 1"},
        {{0x67}, NONE, 0, 0, "keypad 7 is not a fire key"},
        {{0x64, 0x61}, NONE, 0, 0, "keypad 4 and 1 neither"},
        {{'Z', 'Q'}, NONE, 0, '1', "Z over Q"},
        {{'A', 'Q'}, NONE, 0, '4', "A over Q"},
        {{'1', 'S'}, NONE, 0, '1', "1 over S"},
        {{'Q'}, RD, 0, '1', "the pad over the keys"},
        {{'Z'}, RU, 0, '7', "the pad's Ru over Z"},
        {{}, RL, 0, '4', "Rl"},
        {{}, RD, 0, '1', "Rd"},
        {{' '}, NONE, 0, '2', "Space outside the carrier boards"},
        {{' '}, NONE, STATE_IN_CARRIER, '8', "Space inside leaves"},
        {{' '}, NONE, STATE_CROUCH, '2', "any other state boards"},
        {{' ', 'Q', 'Z'}, NONE, 0, '2', "Space over the fire keys"},
        {{' '}, RU, STATE_IN_CARRIER, '8', "Space over the pad's fire"},
        {{}, RR, 0, '2', "Rr boards"},
        {{'A'}, RR, STATE_IN_CARRIER, '8', "Rr leaves"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game_test::Reset();
        Host host;
        host.Hold(c.keys);
        // Ru, Rl and Rd act while held, so they go in now; Rr acts only on its press, so it goes
        // in hi alone.
        host.joy0.now.Ru = c.pad == RU;
        host.joy0.now.Rl = c.pad == RL;
        host.joy0.now.Rd = c.pad == RD;
        host.joy0.hi.Rr = c.pad == RR;
        Field(GV_PLAYER, OBJ_STATE) = c.state;
        EXPECT_EQ(Action(), c.want);
    }
}

TEST_F(KeyRoutineTest, FireKeysRepeatButSpaceActsOnItsPressOnly) {
    Host host;
    // With these repeat settings a held Q reports on every second update, which the fire sequence
    // below records.
    host.key.SetRepatTime(3, 2);
    std::vector<int> fire, swap;
    for (int update = 0; update < 7; ++update) {
        host.Hold({'Q'});
        fire.push_back(Action());
    }
    // Releasing everything first makes the Space hold below a fresh press, so only its first
    // update reports '2'.
    host.Hold({});
    for (int update = 0; update < 3; ++update) {
        host.Hold({' '});
        swap.push_back(Action());
    }
    EXPECT_EQ(fire, (std::vector<int>{'7', 0, '7', 0, '7', 0, '7'}));
    EXPECT_EQ(swap, (std::vector<int>{'2', 0, 0}));
}

TEST_F(KeyRoutineTest, HeldPadButtonActsAtEveryUpdateAndRrOnlyOnItsPress) {
    Host host;
    host.joy0.now.Rl = true;
    EXPECT_EQ(Action(), '4');
    EXPECT_EQ(Action(), '4');
    host.joy0.now.Rl = false;
    // Rr held in now without a press in hi gives no action.
    host.joy0.now.Rr = true;  // held, not pressed at this update
    EXPECT_EQ(Action(), 0);
}

// The routine only reads the state byte, so a second call with Space still held repeats '2' until
// the state byte itself changes.
TEST_F(KeyRoutineTest, ReadsOnlySoTheStateByteDecidesASecondCall) {
    Host host;
    host.Hold({' '});
    EXPECT_EQ(Action(), '2');
    EXPECT_EQ(Action(), '2');
    Field(GV_PLAYER, OBJ_STATE) = STATE_IN_CARRIER;  // boarded in between
    EXPECT_EQ(Action(), '8');
}

// With no Host wired in, the key and pad pointers are null and the routine returns 0. The joystick
// reads 0xFF in its low byte, and FrameEnd reports success.
TEST_F(KeyRoutineTest, UnwiredSeamReadsAsNothingHeld) {
    EXPECT_EQ(g_host.key, nullptr);
    EXPECT_EQ(g_host.joy0, nullptr);
    EXPECT_EQ(Action(), 0);
    EXPECT_EQ(g_host.InputJoystick() & 0xFF, 0xFF);
    EXPECT_TRUE(g_host.FrameEnd());
}

// frameFailsAt = 2 makes the second FrameEnd fail, but both calls are counted. Leaving the block
// must put back the seam's function and key pointers as they were before.
TEST(GameHostTest, RecorderCapturesWritesAndFrameEndsThenRestoresTheSeam) {
    GAME_HOST before = g_host;
    {
        Host host;
        host.frameFailsAt = 2;
        g_host.psg_Set(7, 0x38);
        g_host.psg_Set(9, 0x31);
        EXPECT_TRUE(g_host.FrameEnd());
        EXPECT_FALSE(g_host.FrameEnd());
        EXPECT_EQ(host.psg, (std::vector<std::pair<int, int>>{{7, 0x38}, {9, 0x31}}));
        EXPECT_EQ(host.Writes(9), std::vector<int>{0x31});
        EXPECT_EQ(host.frames, 2);
    }
    EXPECT_EQ(g_host.psg_Set, before.psg_Set);
    EXPECT_EQ(g_host.key, before.key);
}

}  // namespace
