// The frame loop RMCF00, the end check RMCF38 and the game-over sequence
// RMCF84 / RMCF9B, run through the holder as the main routine calls them.
#include "game_test.h"
#include "screen.h"

#include <algorithm>

namespace {

using game_test::Cell;
using game_test::Host;

constexpr int PLAYER_COL = 0x30, PLAYER_ROW = 0x80;
constexpr int CARRIER_COL = 0x50, CARRIER_ROW = 0x90;

struct FlowTest : ::testing::Test {
    void SetUp() override {
        game_test::Reset();
        MEM[GV_PLAYER + OBJ_COL] = PLAYER_COL;
        MEM[GV_PLAYER + OBJ_ROW] = PLAYER_ROW;
        MEM[GV_CARRIER_COL] = CARRIER_COL;
        MEM[GV_CARRIER_ROW] = CARRIER_ROW;
        MEM[GV_PLAYER + OBJ_HITS] = 3;
        MEM[GV_CARRIER_HITS] = 3;
        Cell(BASE_COL, BASE_ROW) = CELL_BASE_TOP;
    }
    // Runs the frame loop as the main routine does, until it returns.
    static void Play() { game_test::Run(RMCF00_entry); }

    static const std::vector<std::pair<int, int>>& GameOverSound() {
        static const std::vector<std::pair<int, int>> w = {
            {7, 0x2F}, {9, 0x31}, {12, 0x80}, {13, 0x03}};
        return w;
    }
    // The game-over sequence's four writes came last; the sound levels of
    // phase 2 may come before them.
    static bool GameOverSounded(const Host& host) {
        const auto& w = GameOverSound();
        return host.psg.size() >= w.size() &&
               std::equal(w.begin(), w.end(), host.psg.end() - (long)w.size());
    }
    // The explosions stand where the player and the carrier are at the end:
    // the routines of the passes before may have moved them.
    static bool PlayerExploded() {
        int c = MEM[GV_PLAYER + OBJ_COL], r = MEM[GV_PLAYER + OBJ_ROW];
        return Cell(c, r) == 0x2A && Cell(c + 1, r) == 0x26 && Cell(c + 1, r + 1) == 0x24 &&
               Cell(c, r + 1) == 0x28;
    }
    static bool CarrierExploded() {
        int c = MEM[GV_CARRIER_COL], r = MEM[GV_CARRIER_ROW];
        const int top[] = {0x2A, 0x2B, 0x2B, 0x26}, bottom[] = {0x28, 0x2E, 0x2E, 0x24};
        for (int i = 0; i < 4; ++i) {
            if (Cell(c + i, r) != top[i]) return false;
            if (Cell(c + i, r + 1) != bottom[i]) return false;
        }
        return true;
    }
};

// A game that goes on is left only through a failed swap: the third frame
// end (phase 1 of the second pass) fails, and the end check's return
// leaves the frame loop.
TEST_F(FlowTest, EndsOfAGame) {
    enum End { ON, FIGHTERS, CARRIER, BASE };
    struct Case {
        int fighters, carrier;
        bool base;
        End want;
    };
    const Case cases[] = {
        {0, 3, true, FIGHTERS},     {1, 3, true, ON},           {0x80, 3, true, ON},
        {0x81, 3, true, FIGHTERS},  {0xFF, 3, true, FIGHTERS},  {3, 0, true, CARRIER},
        {3, 1, true, ON},           {3, 0x80, true, ON},        {3, 0x81, true, CARRIER},
        {3, 0xFF, true, CARRIER},   {3, 3, false, BASE},
        // Ties: the base over the fighters over the carrier.
        {0, 0, false, BASE},        {0, 0, true, FIGHTERS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fighters " << c.fighters << " carrier " << c.carrier
                                        << " base " << c.base);
        SetUp();
        MEM[GV_PLAYER + OBJ_HITS] = (unsigned char)c.fighters;
        MEM[GV_CARRIER_HITS] = (unsigned char)c.carrier;
        if (!c.base) Cell(BASE_COL, BASE_ROW) = 0;
        Host host;
        host.frameFailsAt = 3;
        Play();
        if (c.want == ON) {
            EXPECT_EQ(host.frames, 3);
            EXPECT_TRUE(host.Writes(12).empty()) << "no game-over sound";
        } else {
            EXPECT_EQ(host.frames, 2) << "phase 1, then the game-over frame";
            EXPECT_TRUE(GameOverSounded(host));
            EXPECT_EQ(host.updatesDone, 1);
        }
        EXPECT_EQ(PlayerExploded(), c.want == FIGHTERS);
        EXPECT_EQ(CarrierExploded(), c.want == CARRIER);
    }
}

TEST_F(FlowTest, OnePassReadsInputOnceAndPresentsTwoFrames) {
    Host host;
    host.frameFailsAt = 7;
    Play();
    EXPECT_EQ(host.frames, 7);
    EXPECT_EQ(host.updatesDone, 4) << "three whole passes and the fourth's phase 1";
}

TEST_F(FlowTest, TestKeysEndTheGame) {
    struct Case {
        std::vector<int> keys;
        bool select, start;
        bool exploded, baseCleared;
        const char* what;
    };
    const Case cases[] = {
        {{'B'}, false, false, true, false, "B loses the fighters"},
        {{'M'}, false, false, false, true, "M clears the top base cell, no explosion"},
        {{}, true, true, true, false, "Select held, Start pressed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Host host;
        host.frameFailsAt = 3;
        host.updates = {c.keys};
        host.joy0.now.Se = c.select;
        host.joy0.hi.St = c.start;
        host.joy0.now.St = c.start;
        Play();
        EXPECT_EQ(host.frames, 2);
        EXPECT_TRUE(GameOverSounded(host));
        EXPECT_EQ(PlayerExploded(), c.exploded);
        EXPECT_EQ(Cell(BASE_COL, BASE_ROW) == 0, c.baseCleared);
    }
}

TEST_F(FlowTest, StartPressedWithoutSelectGoesOn) {
    Host host;
    host.frameFailsAt = 3;
    host.joy0.hi.St = host.joy0.now.St = true;
    Play();
    EXPECT_EQ(host.frames, 3);
    EXPECT_TRUE(host.Writes(12).empty());
}

TEST_F(FlowTest, EscapeClosesAndGTogglesTheMapOncePerPress) {
    Host host;
    host.frameFailsAt = 5;
    host.updates = {{0x1B, 'G'}, {0x1B, 'G'}, {'G'}};
    Play();
    EXPECT_EQ(host.closes, 1);
    EXPECT_EQ(host.mapToggles, 1);
}

// Escape and B in one pass: the swap after phase 1 fails, the end check is
// entered by the jump and finds the fighters lost; the game-over sequence
// must return straight to the caller, dropping nothing.  Dropping a return
// point here would leave the process silently, so it runs in a child.
TEST_F(FlowTest, GameOverAfterAFailedSwapReturnsToTheCaller) {
    auto outcome = support::InChild([] {
        Host host;
        host.frameFailsAt = 1;
        host.updates = {{0x1B, 'B'}};
        game_Run(RMCF00_entry);
        bool ok = cnt_sp == 0 && sp == tblAdr && SP == tblSP && host.closes == 1 &&
                  host.frames == 2 && host.psg == GameOverSound();  // no phase 2 ran
        std::printf("%s\n", ok ? "returned" : "unbalanced");
    });
    EXPECT_EQ(outcome.code, 99) << "the process ended inside the game";
    EXPECT_EQ(outcome.out, "returned\n");
    EXPECT_EQ(outcome.out.find("stop at"), std::string::npos);
}

TEST_F(FlowTest, SeveralGamesLeaveTheTablesAtTheirStart) {
    for (int game = 0; game < 5; ++game) {
        SetUp();
        Host host;
        host.frameFailsAt = 2 * game + 3;  // the last game ends by the swap
        host.updates.assign(game, {});
        host.updates.push_back({game % 2 ? 'B' : 'M'});
        Play();
    }
}

TEST_F(FlowTest, EndCheckDelayCopyChangesNothing) {
    for (int i = 0; i < 0x1000; ++i) MEM[i] = (unsigned char)(i * 7);
    Host host;
    host.frameFailsAt = 3;
    Play();
    for (int i = 0; i < 0x1000; ++i) ASSERT_EQ(MEM[i], (unsigned char)(i * 7)) << i;
    EXPECT_EQ(DE, 0x1000);
    EXPECT_EQ(HL, 0x1000);
}

// An enemy shot falls onto a pilot cell of the carrier with the player
// inside and one fighter hit left.  From one row above it hits in phase 2
// and the game ends at that pass's first end check: phase 2's own view copy
// and frame end do not run.  From two rows above it hits in phase 3 and the
// game ends at the second end check, after both frames of the pass.  Either
// way the game-over sequence presents one more frame, whose view shows the
// player's explosion.
TEST_F(FlowTest, GameOverFrameFollowsEitherEndCheckOfAPass) {
    struct Case {
        int rowsAbove;
        int frames;
        const char* what;
    };
    const Case cases[] = {
        {1, 2, "ends at the first end check"},
        {2, 3, "ends at the second end check"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        game_test::Fill(CARRIER_COL - 8, CARRIER_ROW + 3, 20, CELL_TERRAIN);  // the carrier rests
        MEM[GV_PLAYER + OBJ_STATE] = STATE_IN_CARRIER;
        MEM[GV_PLAYER + OBJ_COL] = CARRIER_COL + 1;
        MEM[GV_PLAYER + OBJ_ROW] = CARRIER_ROW - 1;
        MEM[GV_PLAYER + OBJ_HITS] = 1;
        MEM[SHOT_ENEMY + SHOT_COL] = CARRIER_COL + 1;
        MEM[SHOT_ENEMY + SHOT_ROW] = (unsigned char)(CARRIER_ROW - c.rowsAbove);
        MEM[SHOT_ENEMY + SHOT_KIND] = SHOT_DOWN;
        MEM[SHOT_ENEMY + SHOT_TIMER] = SHOT_LIFE_FIGHTER;
        std::memset(g_text, 0, sizeof g_text);
        Host host;
        host.frameFailsAt = 20;
        Play();
        EXPECT_EQ(MEM[GV_PLAYER + OBJ_HITS], 0);
        EXPECT_EQ(host.updatesDone, 1) << "one pass";
        EXPECT_EQ(host.frames, c.frames);
        EXPECT_TRUE(GameOverSounded(host));
        EXPECT_TRUE(PlayerExploded());
        bool shown = false;
        for (int row = 0; row < 25; ++row)
            for (int col = 0; col < 40; ++col) shown |= g_text[row][col] == 0x2A;
        EXPECT_TRUE(shown) << "the explosion in the last frame's view";
    }
}

}  // namespace
