// The level end: the test past the level's end and above the goal rainbow,
// an ordinary win played to the end, the hand-over to the guardian once;
// and the death sequence, once per level and never after a win.
#include <cmath>
#include <limits>

#include "eng/layer.h"
#include "level/game_scene_play.h"
#include "play_fixture.h"

namespace {

using play_test::PlayTest;

class LevelEnd : public PlayTest {
protected:
    // The level's end on the layer, and the line above which the player must be.
    float endX() const {
        return g->tileMap->positionX() + (g->winWidth - 480.f * g->sizeFactor) - g->scrollLimitRight +
               310.f * g->unit / g->layerScale;
    }
    float rainbowLine() const {
        return g->goalRainbow->positionY() - g->goalRainbow->contentSize().height / 2.f;
    }
    std::vector<eng::LayerColor*> fades() const {
        std::vector<eng::LayerColor*> found;
        for (const eng::Ptr<eng::Node>& n : g->children())
            if (auto* l = dynamic_cast<eng::LayerColor*>(n.get()); l && n->zOrder() == 10) found.push_back(l);
        return found;
    }
};

// Strictly past the end, strictly above the line.
TEST_F(LevelEnd, PastTheEndAndAboveTheRainbow) {
    ASSERT_TRUE(play(play_test::wideMap({"..S....."})));
    const float inf = std::numeric_limits<float>::infinity();
    const float x = endX(), y = rainbowLine();
    struct Row {
        const char* name;
        float x, y;
        bool wins;
    };
    const Row rows[] = {{"on the end", x, y + 10.f, false},
                        {"just past it", std::nextafter(x, inf), y + 10.f, true},
                        {"on the line", x + 10.f, y, false},
                        {"just above it", x + 10.f, std::nextafter(y, inf), true},
                        {"short of the end", x - 10.f, y + 10.f, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        g->levelFinished = false;
        g->setTouchEnabled(true);
        g->player->setPosition(r.x, r.y);
        g->Gewonnen1();
        EXPECT_EQ(g->levelFinished, r.wins);
        EXPECT_EQ(g->isTouchEnabled(), !r.wins);
    }
}

// An ordinary level played to its end: from the checkpoint on a high ledge
// the player runs right past the end; the won sequence runs once, he brakes,
// the touches go off and he fades out.
TEST_F(LevelEnd, AnOrdinaryWin) {
    pack::LevelFixture map = play_test::wideMap({"."});
    map.fill(pack::Layer::Items, 255, 11, 45, 5, 3);  // the ledge, its top at row 11
    map.set(pack::Layer::Info, 262, 10, level::tile::kCheckpoint);
    play_test::Try t = play_test::playTry();
    t.checkPoint = 1;
    ASSERT_TRUE(play(map, t));
    ASSERT_GT(g->player->positionY(), rainbowLine()) << "high enough on the ledge";
    steerRight();
    const int ran = driver.stepUntil([this] { return g->levelFinished; }, 400);
    ASSERT_LT(ran, 400);
    EXPECT_GT(g->player->positionX(), endX());
    EXPECT_EQ(played("Complete.ogg"), 1);
    EXPECT_EQ(audio_->events(eng::AudioEvent::Kind::StopMusic).size(), 1u);
    EXPECT_FALSE(g->isTouchEnabled());
    EXPECT_LT(g->runSpeedRight, 0.f) << "a braking slide";
    EXPECT_EQ(g->runSpeedLeft, 0.f);
    EXPECT_FALSE(g->jumpHeld);
    EXPECT_FALSE(g->jumpButtonDown);
    step(120);
    EXPECT_EQ(played("Complete.ogg"), 1) << "once";
    EXPECT_EQ(g->runSpeedRight, 0.f) << "at rest";
    step(182);
    EXPECT_EQ(g->player->opacity(), 0) << "faded out over 5 s";
}

// The won sequence itself: the music stops, the run picture shows.
TEST_F(LevelEnd, TheWonSequence) {
    ASSERT_TRUE(play(play_test::wideMap({"..S....."})));
    g->WonEnd();
    EXPECT_EQ(played("Complete.ogg"), 1);
    EXPECT_EQ(audio_->events(eng::AudioEvent::Kind::StopMusic).size(), 1u);
    EXPECT_EQ(g->playerFrame, 24);
    EXPECT_TRUE(shows(g->player, "Pobb_Run_0001.png"));
}

// On a guardian level the end hands over to the guardian's arena behind a
// black fade, once: no win, and nothing more each frame after it (no
// braking, no touch switch).
TEST_F(LevelEnd, TheGuardianHandOverOnce) {
    for (int level : {8, 16}) {
        SCOPED_TRACE(level);
        ASSERT_TRUE(play(play_test::wideMap({"..S....."}), play_test::playTry(level)));
        g->player->setPosition(endX() + 20.f, rainbowLine() + 20.f);
        g->runSpeedRight = 10.f;
        g->swimFrames = 5;
        step();
        EXPECT_TRUE(g->bossFightStarted);
        EXPECT_FALSE(g->levelFinished);
        EXPECT_EQ(g->gui->checkPoint, 2);
        EXPECT_EQ(g->startMode, 2);
        EXPECT_EQ(g->swimFrames, 0);
        EXPECT_LT(g->runSpeedRight, 0.f);
        EXPECT_FALSE(g->isTouchEnabled());
        EXPECT_EQ(played("Complete.ogg"), 0);
        ASSERT_EQ(fades().size(), 1u);
        eng::LayerColor* black = fades()[0];
        EXPECT_EQ(black->color(), eng::Color3B(0, 0, 0));
        EXPECT_EQ(black->contentSize(), eng::Size(g->winWidth, g->winHeight));
        step(61);
        EXPECT_EQ(black->opacity(), 255) << "black after 1 s";
        step(30 + 61);
        EXPECT_EQ(black->opacity(), 0) << "clear again after 2.5 s";
        EXPECT_EQ(black->parent(), g);

        // Past the end again, with the touches on as the arena leaves them.
        g->player->setPosition(endX() + 20.f, rainbowLine() + 20.f);
        g->setTouchEnabled(true);
        g->runSpeedRight = 5.f;
        step();
        EXPECT_GT(g->runSpeedRight, 0.f) << "no braking";
        EXPECT_TRUE(g->isTouchEnabled());
        EXPECT_EQ(fades().size(), 1u);
        EXPECT_FALSE(g->levelFinished);
        TearDown();
        SetUp();
    }
}

// The death sequence once: the report (the slot's reached level and the
// tiles scrolled), the death jump of 300u down, the dead picture, the lost
// flag. A second road in the same frame, after another picture, does nothing.
TEST_F(LevelEnd, TheDeathSequenceRunsOnce) {
    ASSERT_TRUE(play(play_test::wideMap({"..S....."})));
    const float T = g->tileSize, u = g->unit;
    g->tileMap->setPositionX(-270.f * T);
    const float y = g->player->positionY();
    g->GameOver();
    EXPECT_EQ(loggedLine("33"), 1u);
    EXPECT_EQ(loggedLine("283"), 1u) << "13 - (-270)";
    EXPECT_EQ(g->playerFrame, 7);
    EXPECT_TRUE(g->gui->levelLost);
    EXPECT_TRUE(g->gui->inputBlocked);
    EXPECT_EQ(g->player->numberOfRunningActions(), 1);

    level::play::showPlayerFrame(*g, 4);  // as a stomp later in the frame would
    g->GameOver();
    EXPECT_EQ(loggedLine("33"), 1u);
    step(95);
    EXPECT_NEAR(g->player->positionY(), y - 300.f * u, 1e-3) << "the one jump, not restarted";
}

// No death after a win.
TEST_F(LevelEnd, NoDeathAfterAWin) {
    ASSERT_TRUE(play(play_test::wideMap({"..S....."})));
    g->levelFinished = true;
    g->GameOver();
    EXPECT_EQ(loggedLine("33"), 0u);
    EXPECT_NE(g->playerFrame, 7);
    EXPECT_FALSE(g->gui->levelLost);
    EXPECT_EQ(g->player->numberOfRunningActions(), 0);
}

}  // namespace
