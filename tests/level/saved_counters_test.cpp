// A slot whose score stands at the integer limit plays a level and saves: the
// points stop at the limit instead of wrapping.
#include <climits>

#include "play_fixture.h"

namespace {

using play_test::PlayTest;

TEST_F(PlayTest, AScoreAtTheLimitPlaysALevelAndSaves) {
    play_test::Try t = play_test::playTry();
    t.score = INT_MAX;
    ASSERT_TRUE(play(play_test::wideMap({"..S..K.."}), t));
    ASSERT_EQ(g->gui->score, INT_MAX);
    steerRight();
    driver.stepUntil([this] { return g->gui->checkPoint == 1; }, 120);
    ASSERT_EQ(g->gui->checkPoint, 1) << "the run reaches the checkpoint";
    step(60);
    EXPECT_EQ(g->gui->score, INT_MAX);
    EXPECT_EQ(g->gui->shownScore, INT_MAX);

    g->gui->saveToUserDefaults();
    EXPECT_EQ(eng::Settings::shared().getInt("AtempPoints"), INT_MAX);
    EXPECT_EQ(eng::Settings::shared().getInt("Points"), INT_MAX);
}

}  // namespace
