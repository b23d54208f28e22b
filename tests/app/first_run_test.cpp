/*
 * Runs the first-run set-up against a real settings file and checks what it writes, when it writes
 * and when it must keep its hands off. An expected table of keys is compared with the store after
 * it has been reopened, so the values come from disk. The VersionA key decides the path: with 1
 * stored, as a number or as text, nothing is written, while 0 leads to a full set of first values.
 * Progress found beside such a marker is first copied to a second file, whose path is taken from
 * the log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <variant>

#include "app/first_run.h"
#include "eng/log.h"
#include "app_fixture.h"

namespace {

using Value = std::variant<int, bool, std::string>;

// The alternative held by the variant selects the getter in readAs, so an entry fixes the stored
// type as well as the value. An int literal must therefore not stand in for a bool.
struct Expected {
    std::string key;
    Value value;
};

// Every key of a fresh install with its type and first value.
std::vector<Expected> firstRunKeys() {
    std::vector<Expected> v = {
        {"VersionA", 1},           {"realStart", true},   {"getCurrentVersion", std::string("5")},
        {"currentVersion", std::string("5")}, {"Sound", true}, {"Music", true},
        {"lvlEightRate", false},   {"lvlTwentyFourRate", false}, {"Tutorial", false},
        {"facebooklike", 0},       {"Points", 0},         {"Coins", 0},
        {"Levels", 0},             {"Kills", 0},          {"Steine", 0},
        {"Items", 0},              {"Goldtoepfe", 0},     {"playedTime", 0},
        {"currentSlot", 1},        {"currentLevel", 1},   {"performanceLevel", 3},
        {"SlotStart", false},      {"SuccessLevelZwei", 0}, {"SuccessLevelActive", 1},
    };
    // M differs from the lettered slots in two ways: its tempPoints start at 1 instead of 0, and
    // it has no tempTutorial or endStory key. That makes 14 keys for M and 16 for A, B and C.
    for (std::string s : {"A", "B", "C", "M"}) {
        const bool m = s == "M";
        const std::vector<Expected> slot = {
            {s + "tempLifes", 5},      {s + "tempPoints", m ? 1 : 0}, {s + "tempCoins", 0},
            {s + "tempLevel", 1},      {s + "tempCheck", 0},          {s + "tempState", 2},
            {s + "tempAllGold", 0},    {s + "tempZapfen", 5},         {s + "tempTopfA", false},
            {s + "tempTopfB", false},  {s + "tempTopfC", false},      {s + "WorldState", 1},
            {s + "LevelState", 1},     {s + "Goldtoepfe", std::string(66, '0')},
        };
        v.insert(v.end(), slot.begin(), slot.end());
        if (!m) {
            v.push_back({s + "tempTutorial", 0});
            v.push_back({s + "endStory", false});
        }
    }
    return v;
}

// Reads the key as the expected type; anything else (missing, other type) is
// reported as a text that no value equals.
std::string readAs(const eng::Settings& store, const Expected& e) {
    if (std::holds_alternative<int>(e.value)) {
        // Two reads with different defaults tell a stored value from a missing one. A missing key
        // gives -777 and then -778, which differ, while a stored number gives the same answer
        // twice, even if it happens to equal one of the defaults.
        const int a = store.getInt(e.key, -777), b = store.getInt(e.key, -778);
        return a == b ? "int " + std::to_string(a) : "<missing int>";
    }
    if (std::holds_alternative<bool>(e.value)) {
        const bool a = store.getBool(e.key, true), b = store.getBool(e.key, false);
        return a == b ? std::string("bool ") + (a ? "true" : "false") : "<missing bool>";
    }
    const std::string a = store.getString(e.key, "<x>"), b = store.getString(e.key, "<y>");
    return a == b ? "string " + a : "<missing string>";
}

bool absent(const eng::Settings& store, const std::string& key) {
    return store.getInt(key, -777) == -777 && store.getBool(key, true) && store.getString(key, "<none>") == "<none>";
}

// Has to spell values exactly as readAs does, since the tests compare the two texts.
std::string show(const Value& v) {
    if (auto* i = std::get_if<int>(&v)) return "int " + std::to_string(*i);
    if (auto* b = std::get_if<bool>(&v)) return std::string("bool ") + (*b ? "true" : "false");
    return "string " + std::get<std::string>(v);
}

}  // namespace

TEST_F(AppTest, FirstRunWritesEveryKeyWithItsTypeAndValueInOneFlush) {
    // A second store on the same file, opened while the set-up is still running, shows what has
    // reached the disk at that moment.
    eng::Settings onDisk;
    bool askedOnce = false;
    // The hook runs in the middle of writeFirstRunValues, at its language request, and so can see
    // the half-finished state. Other calls are passed over here but still count in calls.size()
    // below.
    onCall = [&](const CapturedCall& c) {
        if (c.method != "setLanguage") return;
        askedOnce = true;
        // The request comes after the gold-pot strings and before the last two keys...
        EXPECT_EQ(eng::Settings::shared().getString("MGoldtoepfe"), std::string(66, '0'));
        // The default of -1 cannot be mistaken for the first value 1, so it proves the key is not
        // yet written.
        EXPECT_EQ(eng::Settings::shared().getInt("SuccessLevelActive", -1), -1);
        // ...and nothing has been flushed yet.
        ASSERT_TRUE(onDisk.open(storePath_));
        EXPECT_EQ(onDisk.getInt("VersionA", -1), -1);
        onDisk.close();
    };

    writeFirstRunValues();
    // Without this the checks inside the hook would pass unnoticed if the hook were not reached.
    EXPECT_TRUE(askedOnce);
    EXPECT_EQ(eng::Settings::shared().pendingCount(), 0u);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].className, "co/qzt/tarnVale/Mossburrow2");
    EXPECT_EQ(calls[0].signature, "()V");

    reopen();
    const std::vector<Expected> keys = firstRunKeys();
    // 24 common keys, 3 * 16 for A to C and 14 for M give 86. A new first-run key needs an entry
    // in the table and a change to this sum.
    EXPECT_EQ(keys.size(), 24u + 3 * 16 + 14);
    for (const Expected& e : keys) EXPECT_EQ(readAs(eng::Settings::shared(), e), show(e.value)) << e.key;
    // Language and the keys of later screens are not first-run values.
    for (const char* key : {"Language", "tileSize", "inGame", "pobbThreePromo", "MtempTutorial", "MendStory"})
        EXPECT_TRUE(absent(eng::Settings::shared(), key)) << key;
}

TEST_F(AppTest, AStoreThatWasSetUpOnceIsLeftAloneEvenWithKeysMissing) {
    eng::Settings& store = eng::Settings::shared();
    store.setInt("VersionA", 1);
    store.setInt("Coins", 321);
    store.flush();

    writeFirstRunValues();
    EXPECT_TRUE(calls.empty());
    // Nothing pending and no call made show that the set-up stopped before its first write, rather
    // than writing the same values again.
    EXPECT_EQ(store.pendingCount(), 0u);
    reopen();
    EXPECT_EQ(store.getInt("Coins", 0), 321);
    // Missing keys read as their readers' defaults.
    EXPECT_FALSE(store.getBool("Sound", false));
    EXPECT_EQ(store.getInt("AtempLifes", 0), 0);
    EXPECT_EQ(store.getString("AGoldtoepfe", ""), "");
}

TEST_F(AppTest, AMarkerStoredAsTextStillCounts) {
    eng::Settings& store = eng::Settings::shared();
    store.setString("VersionA", "1");
    store.setInt("AtempPoints", 4200);
    store.flush();
    reopen();

    writeFirstRunValues();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(store.pendingCount(), 0u);
    EXPECT_EQ(store.getInt("AtempPoints", 0), 4200);
}

TEST_F(AppTest, SlotProgressWithoutTheMarkerIsCopiedAsideBeforeTheFirstRun) {
    struct Case {
        const char* name;
        std::string key;
        Value value;
    };
    // Each case moves one value off its first-run state: points from 0, a level from 1, or one
    // digit of the pot string. The string keeps its length, 7 + 59 = 66.
    const Case cases[] = {
        {"a started slot", "BtempPoints", 4200},
        {"a level reached", "CtempLevel", 9},
        {"a gold pot", "AGoldtoepfe", std::string("0000300") + std::string(59, '0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reopen();
        eng::Settings& store = eng::Settings::shared();
        if (auto* i = std::get_if<int>(&c.value)) store.setInt(c.key, *i);
        if (auto* text = std::get_if<std::string>(&c.value)) store.setString(c.key, *text);
        // A marker that is present but 0 counts as not set up, so the first-run values are written
        // over the progress.
        store.setInt("VersionA", 0);
        store.flush();
        store.setInt("Coins", 77);  // not flushed: not in the copy

        eng::LogCapture logs;
        writeFirstRunValues();
        ASSERT_EQ(logs.lines().size(), 1u) << logs.joined();
        const std::string& line = logs.lines()[0];
        const size_t at = line.find(storePath_ + ".first-run-");
        ASSERT_NE(at, std::string::npos) << line;
        // The path runs from the store's own path to the next space, so it must hold no space
        // itself. If no space follows, find gives npos and the oversized count simply takes the
        // rest of the line.
        const std::string copy = line.substr(at, line.find(' ', at) - at);

        // The copy holds the progress as it was; the store the first-run values.
        eng::Settings kept;
        ASSERT_TRUE(kept.open(copy));
        EXPECT_EQ(readAs(kept, {c.key, c.value}), show(c.value));
        EXPECT_EQ(kept.getInt("VersionA", -1), 0);
        EXPECT_EQ(kept.getInt("Coins", -1), -1);
        kept.close();
        reopen();
        EXPECT_EQ(store.getInt("VersionA", 0), 1);
        // Whichever case is running, its altered key is among these three and must be back at its
        // first value.
        EXPECT_EQ(store.getInt("BtempPoints", -1), 0);
        EXPECT_EQ(store.getInt("CtempLevel", -1), 1);
        EXPECT_EQ(store.getString("AGoldtoepfe"), std::string(66, '0'));

        // Set up once: no copy the next time.
        logs.clear();
        writeFirstRunValues();
        EXPECT_TRUE(logs.lines().empty()) << logs.joined();
        std::filesystem::remove(copy);
        // Closed before the file is removed, so that the reopen() at the top of the next round
        // starts without this case's values.
        store.close();
        std::filesystem::remove(storePath_);
    }
}
