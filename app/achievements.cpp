/*
 * Turns counters in the settings store into calls to the score service. One table pairs a
 * leaderboard id with a settings key, the other pairs an achievement id with a key, a test and a
 * threshold. Posting walks both tables and looks the counter up again for each row, so a new row
 * needs no further code. The played-time counter that two achievement rows test is advanced here
 * too, through the same store.
 */
#include "app/achievements.h"

#include <string>

#include "app/bridge.h"
#include "app/saved_counter.h"
#include "eng/log.h"
#include "eng/settings.h"

namespace {

struct LeaderboardRow {
    const char* id;
    const char* key;
};

struct AchievementRow {
    // AtLeast goes on holding as a counter grows; Exactly stops holding as soon as the counter
    // passes the value.
    enum Test { AtLeast, Exactly };
    const char* id;
    const char* key;
    Test test;
    int value;
    bool reachedBy(int counter) const { return test == AtLeast ? counter >= value : counter == value; }
};

const LeaderboardRow kLeaderboards[] = {
    {"0", "Points"}, {"1", "Coins"}, {"2", "Levels"}, {"3", "Kills"}, {"4", "Steine"},
};

// Rows are tested independently, so several can hold at once: "Levels" at 64 posts "13" to "20"
// and also "12", while 65 would drop "12".
const AchievementRow kAchievements[] = {
    {"21", "Kills", AchievementRow::AtLeast, 250},
    {"22", "Kills", AchievementRow::AtLeast, 1000},
    {"1", "Coins", AchievementRow::AtLeast, 500},
    {"2", "Coins", AchievementRow::AtLeast, 1000},
    {"3", "Coins", AchievementRow::AtLeast, 5000},
    {"13", "Levels", AchievementRow::AtLeast, 8},
    {"14", "Levels", AchievementRow::AtLeast, 16},
    {"15", "Levels", AchievementRow::AtLeast, 24},
    {"16", "Levels", AchievementRow::AtLeast, 32},
    {"17", "Levels", AchievementRow::AtLeast, 40},
    {"18", "Levels", AchievementRow::AtLeast, 48},
    {"19", "Levels", AchievementRow::AtLeast, 56},
    {"20", "Levels", AchievementRow::AtLeast, 64},
    {"12", "Levels", AchievementRow::Exactly, 64},
    {"4", "playedTime", AchievementRow::AtLeast, 300},
    {"5", "playedTime", AchievementRow::AtLeast, 600},
    {"11", "Items", AchievementRow::AtLeast, 100},
    // every gold pot of every level in one slot
    {"10", "Goldtoepfe", AchievementRow::Exactly, 192},
};

}  // namespace

void postScoresAndAchievements() {
    eng::Settings& settings = eng::Settings::shared();
    for (const LeaderboardRow& row : kLeaderboards) {
        // The bridge takes text, and the named string keeps the pointer from c_str() valid during
        // the call.
        const std::string value = eng::format("%d", settings.getInt(row.key, 0));
        postLeaderboardJNI(row.id, value.c_str());
    }
    for (const AchievementRow& row : kAchievements) {
        if (row.reachedBy(settings.getInt(row.key, 0))) postAchievementJNI(row.id);
    }
}

void countPlayedTime() {
    eng::Settings& settings = eng::Settings::shared();
    settings.setInt("playedTime", addToCounter(settings.getInt("playedTime", 0), 1));
}
