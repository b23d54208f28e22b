// What the score service is told: five leaderboards and the achievements
// that the lifetime counters of the settings store have reached. Nothing is
// remembered between calls; every call posts everything that holds.
#pragma once

#include <cstddef>

struct LeaderboardRow {
    const char* id;
    const char* key;
};

struct AchievementRow {
    enum Test { AtLeast, Exactly };
    const char* id;
    const char* key;
    Test test;
    int value;
    bool reachedBy(int counter) const { return test == AtLeast ? counter >= value : counter == value; }
};

extern const LeaderboardRow kLeaderboards[5];
extern const AchievementRow kAchievements[18];

// Reads the counters (default 0) and posts the leaderboards, then every
// achievement that holds, in table order.
void postScoresAndAchievements();

// Counts "playedTime" up by one, without a flush.
void countPlayedTime();
