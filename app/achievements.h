// What the score service is told: five leaderboards and the achievements
// that the lifetime counters of the settings store have reached. Nothing is
// remembered between calls; every call posts everything that holds.
#pragma once

// Reads the counters (default 0) and posts the leaderboards, then every
// achievement that holds, in table order.
void postScoresAndAchievements();

// Counts "playedTime" up by one, without a flush.
void countPlayedTime();
