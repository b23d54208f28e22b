// The slot snapshot: what the overlay loads when it is built and what it
// writes back when the player leaves the level.
#include <map>

#include "gui_fixture.h"

namespace {

// The whole-number keys without their slot letter: B and tempLifes make BtempLifes. fillSlot
// numbers them in this order.
const char* const kSlotNames[] = {"tempLifes", "tempPoints", "tempCoins", "tempLevel", "tempCheck",
                                  "tempState", "tempZapfen"};
// The pots are stored as true or false and need their own calls, so they are listed apart.
const char* const kPotNames[] = {"tempTopfA", "tempTopfB", "tempTopfC"};

// Every snapshot key of one slot letter, as written text, for comparison.
std::map<std::string, std::string> slotValues(char letter) {
    // Numbers and flags are both kept as text, so one comparison covers a whole slot. A missing
    // number reads as -1, which also reveals a key that was added by mistake.
    std::map<std::string, std::string> out;
    for (const char* n : kSlotNames) {
        const std::string k = std::string(1, letter) + n;
        out[k] = std::to_string(eng::Settings::shared().getInt(k, -1));
    }
    for (const char* n : kPotNames) {
        const std::string k = std::string(1, letter) + n;
        out[k] = eng::Settings::shared().getBool(k, false) ? "true" : "false";
    }
    return out;
}

// Gives the numbers base, base + 1 and so on, so with 100 the lives are 100 and the points 101. A
// key written to the wrong place then shows up as a changed value.
void fillSlot(char letter, int base) {
    auto& st = eng::Settings::shared();
    int v = base;
    for (const char* n : kSlotNames) st.setInt(std::string(1, letter) + n, v++);
    st.setBool(std::string(1, letter) + "tempTopfA", base % 2 == 0);
    st.setBool(std::string(1, letter) + "tempTopfB", true);
    st.setBool(std::string(1, letter) + "tempTopfC", false);
}

TEST_F(GuiTest, RoundTripInSlotBLeavesTheOthers) {
    for (char l : {'A', 'C', 'M'}) fillSlot(l, l == 'A' ? 100 : 200);
    // Slots are counted from 1, so 2 is the letter B.
    setInt("currentSlot", 2);
    setInt("BtempLifes", 4);
    setInt("BtempPoints", 700);
    setInt("BtempCoins", 42);
    setInt("BtempLevel", 12);
    setInt("BtempCheck", 1);
    setInt("BtempState", 3);
    setInt("BtempZapfen", 7);
    set("BtempTopfA", true);
    set("BtempTopfB", false);
    set("BtempTopfC", true);
    // The level to play comes from this global key and differs from the slot's highest level of
    // 12, so the two cannot be mistaken for each other.
    setInt("currentLevel", 10);
    setInt("Coins", 500);
    setInt("Kills", 20);
    setInt("Steine", 30);
    setInt("Items", 40);
    // Taken before the overlay is built, so that changes made by loading are caught as well as
    // those made by saving.
    const auto a = slotValues('A'), c = slotValues('C'), m = slotValues('M');

    // The capture has to exist before the build, because the line is logged while the slot is
    // loaded.
    eng::LogCapture log;
    gameGUI* g = build();
    EXPECT_TRUE(log.contains("iLevel: 0")) << "slot B's trace comes before the level is read";
    EXPECT_EQ(g->lives, 4);
    // The stored points fill both the real score and the shown one, so the display does not count
    // up from zero at the start.
    EXPECT_EQ(g->shownScore, 700);
    EXPECT_EQ(g->score, 700);
    EXPECT_EQ(g->coins, 42);
    EXPECT_EQ(g->checkPoint, 1);
    // Health is kept under the State key.
    EXPECT_EQ(g->health, 3);
    EXPECT_EQ(g->zapfen, 7);
    EXPECT_TRUE(g->topfA);
    EXPECT_FALSE(g->topfB);
    EXPECT_TRUE(g->topfC);
    EXPECT_EQ(g->levelNumber, 10);
    EXPECT_EQ(g->coinTotal, 500);
    EXPECT_EQ(g->kills, 20);
    EXPECT_EQ(g->steine, 30);
    EXPECT_EQ(g->items, 40);
    EXPECT_EQ(g->livesLabel->string(), "04");
    EXPECT_EQ(g->coinLabel->string(), "42");
    EXPECT_EQ(g->zapfenLabel->string(), "07");
    EXPECT_EQ(g->scoreLabel->string(), "00000700");

    // Each field gets a value that differs from the loaded one, so a key that is not written back
    // keeps its old number and fails.
    g->lives = 3;
    g->score = 834;  // the shown score still lags behind
    g->coins = 9;
    g->checkPoint = 0;
    g->health = 1;
    g->zapfen = 2;
    g->topfA = false;
    g->topfB = true;
    // Above the stored 12, so the slot's highest level rises; a lower one would leave it alone.
    g->levelNumber = 14;
    g->coinTotal = 3;  // lower than stored: overwritten all the same
    g->kills = 21;
    g->steine = 31;
    g->items = 41;
    g->saveToUserDefaults();

    // Saving also brings the shown score up to the real one.
    EXPECT_EQ(g->shownScore, 834);
    EXPECT_EQ(getInt("BtempLifes"), 3);
    EXPECT_EQ(getInt("BtempPoints"), 834);
    EXPECT_EQ(getInt("BtempCoins"), 9);
    EXPECT_EQ(getInt("BtempLevel"), 14);
    EXPECT_EQ(getInt("BtempCheck"), 0);
    EXPECT_EQ(getInt("BtempState"), 1);
    EXPECT_EQ(getInt("BtempZapfen"), 2);
    EXPECT_FALSE(getBool("BtempTopfA"));
    EXPECT_TRUE(getBool("BtempTopfB"));
    EXPECT_TRUE(getBool("BtempTopfC"));
    EXPECT_EQ(getInt("currentLevel"), 14);
    EXPECT_EQ(getInt("Coins"), 3);
    EXPECT_EQ(getInt("Kills"), 21);
    EXPECT_EQ(getInt("Steine"), 31);
    EXPECT_EQ(getInt("Items"), 41);
    EXPECT_EQ(slotValues('A'), a);
    EXPECT_EQ(slotValues('C'), c);
    EXPECT_EQ(slotValues('M'), m);
    EXPECT_EQ(eng::Settings::shared().pendingCount(), 0u) << "flushed";
}

// Points, Levels and the slot's level keep the larger of the stored and the new value: 900 against
// 500 stays 900, 400 against 500 becomes 500. The slot's own points take the new score even when
// it is lower.
TEST_F(GuiTest, RecordsAreOnlyRaised) {
    struct Case {
        int storedPoints, score, storedLevels, level, storedSlotLevel;
        int points, levels, slotLevel;
    };
    // The cases lie below, above and exactly at the record.
    for (const Case c : {Case{900, 500, 30, 20, 25, 900, 30, 25}, Case{400, 500, 10, 20, 15, 500, 20, 20},
                         Case{500, 500, 20, 20, 20, 500, 20, 20}}) {
        setInt("Points", c.storedPoints);
        setInt("Levels", c.storedLevels);
        setInt("AtempLevel", c.storedSlotLevel);
        gameGUI* g = build();
        g->score = c.score;
        g->levelNumber = c.level;
        g->saveToUserDefaults();
        EXPECT_EQ(getInt("Points"), c.points) << c.storedPoints << " vs " << c.score;
        EXPECT_EQ(getInt("Levels"), c.levels);
        EXPECT_EQ(getInt("AtempLevel"), c.slotLevel);
        EXPECT_EQ(getInt("AtempPoints"), c.score) << "the slot's score is always written";
    }
}

TEST_F(GuiTest, LevelToPlayNextAfterAWin) {
    // The level after the win, the two flags, and what must then be stored as the level to play
    // and the highest level.
    struct Case {
        int raisedLevel;
        bool won, next;
        int currentLevel, slotLevel;
    };
    // The won screen raises the level; leaving without Next plays it again.
    for (const Case c : {Case{6, true, false, 5, 6}, Case{6, true, true, 6, 6}, Case{65, true, false, 64, 64},
                         Case{65, true, true, 64, 64}, Case{64, true, false, 64, 64}, Case{7, false, false, 7, 7}}) {
        // Set again for each case. These values are only ever raised, so the 64 of one case would
        // otherwise hide a wrong result in the next.
        setInt("AtempLevel", 5);
        setInt("currentLevel", 5);
        setInt("Levels", 0);
        gameGUI* g = build();
        g->levelNumber = c.raisedLevel;
        g->levelWon = c.won;
        g->nextPressed = c.next;
        g->saveToUserDefaults();
        // A win in level 5 has raised the level to 6: without next the player gets 5 again, with
        // next 6, and the slot keeps 6 in both cases. A raised 65 is cut to 64. Without a win the
        // 7 is stored as it is.
        EXPECT_EQ(getInt("currentLevel"), c.currentLevel) << c.raisedLevel << c.won << c.next;
        EXPECT_EQ(g->levelNumber, c.currentLevel);
        EXPECT_EQ(getInt("AtempLevel"), c.slotLevel);
        EXPECT_EQ(getInt("Levels", 0), c.slotLevel);
    }
}

TEST_F(GuiTest, SlotOutsideTheRangeTouchesOnlyGlobalKeys) {
    // Slots run from 1 to 4, so 5 matches no letter. The slot's fields then stay at 0, while level
    // and coins still come from the global keys.
    setInt("currentSlot", 5);
    setInt("currentLevel", 9);
    setInt("Coins", 77);
    gameGUI* g = build();
    EXPECT_EQ(g->lives, 0);
    EXPECT_EQ(g->shownScore, 0);
    EXPECT_EQ(g->health, 0);
    EXPECT_EQ(g->levelNumber, 9);
    EXPECT_EQ(g->coinTotal, 77);
    const auto a = slotValues('A');
    g->score = 50;
    g->saveToUserDefaults();
    EXPECT_EQ(slotValues('A'), a);
    // The save is not abandoned for such a slot: the global record is still written.
    EXPECT_EQ(getInt("Points"), 50);
    EXPECT_EQ(getInt("currentLevel"), 9);
}

TEST_F(GuiTest, FourthSlotUsesItsOwnLetter) {
    // The fourth letter is M and does not follow the alphabet, so it cannot be worked out from the
    // slot number.
    setInt("currentSlot", 4);
    setInt("MtempLifes", 8);
    gameGUI* g = build();
    EXPECT_EQ(g->lives, 8);
    g->lives = 2;
    g->saveToUserDefaults();
    EXPECT_EQ(getInt("MtempLifes"), 2);
    // Slot A keeps its five lives, so nothing was written there by default.
    EXPECT_EQ(getInt("AtempLifes"), 5);
}

}  // namespace
