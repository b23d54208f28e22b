/*
 * Checks which Java calls calculateAchievements() makes for given saved counters. Each case
 * empties the store, writes its counters, runs the delegate and compares the captured calls, order
 * included, with five leaderboard posts followed by the expected achievements. The helpers build
 * those lines in the form callLines() gives.
 */
#include <gtest/gtest.h>

#include "app/app_delegate.h"
#include "app_fixture.h"

namespace {

// Counters left out of a case stay unwritten, and the leaderboard posts are expected to show them
// as 0.
struct Case {
    const char* name;
    std::vector<std::pair<const char*, int>> counters;
    std::vector<std::string> posts;
};

std::vector<std::string> leaderboards(int points, int coins, int levels, int kills, int steine) {
    return {"postLeaderboard 0 " + std::to_string(points), "postLeaderboard 1 " + std::to_string(coins),
            "postLeaderboard 2 " + std::to_string(levels), "postLeaderboard 3 " + std::to_string(kills),
            "postLeaderboard 4 " + std::to_string(steine)};
}

// Joins two lists in order, so the leaderboards must stand on the left. The left list comes by
// value and is the copy that grows.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<std::string> achievements(std::initializer_list<const char*> ids) {
    std::vector<std::string> out;
    for (const char* id : ids) out.push_back(std::string("postAchievement ") + id);
    return out;
}

}  // namespace

TEST_F(AppTest, AchievementPostsFollowTheCountersInTableOrder) {
    // Some rows sit on both sides of a limit: 191 gold pots earn nothing, 192 earn "10" and 193
    // nothing again; likewise "12" comes at 64 levels but not at 65.
    const Case cases[] = {
        {"fresh install", {}, leaderboards(0, 0, 0, 0, 0)},
        {"just below every threshold",
         {{"Kills", 249}, {"Coins", 499}, {"Levels", 7}, {"playedTime", 299}, {"Items", 99}, {"Goldtoepfe", 191}},
         leaderboards(0, 499, 7, 249, 0)},
        {"every level",
         {{"Levels", 64}, {"Points", 98765}, {"Steine", 12}},
         leaderboards(98765, 0, 64, 0, 12) + achievements({"13", "14", "15", "16", "17", "18", "19", "20", "12"})},
        {"past the last level", {{"Levels", 65}},
         leaderboards(0, 0, 65, 0, 0) + achievements({"13", "14", "15", "16", "17", "18", "19", "20"})},
        {"kills before coins",
         {{"Coins", 5000}, {"Kills", 1000}},
         leaderboards(0, 5000, 0, 1000, 0) + achievements({"21", "22", "1", "2", "3"})},
        {"time and items",
         {{"playedTime", 600}, {"Items", 100}, {"Levels", 8}},
         leaderboards(0, 0, 8, 0, 0) + achievements({"13", "4", "5", "11"})},
        {"every gold pot", {{"Goldtoepfe", 192}}, leaderboards(0, 0, 0, 0, 0) + achievements({"10"})},
        {"more than every gold pot", {{"Goldtoepfe", 193}}, leaderboards(0, 0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        eng::Settings::shared().close();  // empty store
        for (const auto& [key, value] : c.counters) eng::Settings::shared().setInt(key, value);
        // The fixture collects calls for the whole test, so without this a case would also see the
        // posts of those before it.
        calls.clear();
        AppDelegate().calculateAchievements();
        EXPECT_EQ(callLines(), c.posts) << c.name;
        for (const CapturedCall& call : calls) EXPECT_EQ(call.className, "co/qzt/tarnVale/Mossburrow2");
    }
}
