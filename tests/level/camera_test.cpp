// The view: the look-ahead bands, the vertical easing to a marker's height,
// the marker cursor, and the shares of the backgrounds and clouds by world.
#include <cmath>

#include "play_fixture.h"

namespace {

using play_test::PlayTest;

struct WishCase {
    float diff;  // from the anchor, in u * s
    bool facingRight;
    float h;     // the world's move to the left, in pixels
};

struct ScaleCase {
    const char* name;
    float width, height;
};

class LookAhead : public PlayTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(LookAhead, BandsGiveTheMove) {
    const ScaleCase& w = GetParam();
    ASSERT_TRUE(play(play_test::wideMap({"..S....."}), play_test::inWindow(w.width, w.height)));
    const float us = g->unit * g->layerScale;
    // Right anchor 180u * s, left 300u * s; the move is (band value) / s,
    // rounded, the band values being +-1, then diff / 60, 50, 40, 27, 20.
    const WishCase rows[] = {
        {14.9f, true, 0},   {15.f, true, 1},    {34.f, true, 1},    {50.f, true, 1},    {100.f, true, 2},
        {150.f, true, 4},   {200.f, true, 7},   {300.f, true, 15},  {-15.f, true, -1},  {-100.f, true, -2},
        {-226.f, true, -11}, {100.f, false, 2},  {-100.f, false, -2}, {-14.9f, false, 0},
    };
    for (const WishCase& r : rows) {
        stand();
        g->tileMap->setPosition(-2000.f, 0.f);
        g->player->setScaleX(r.facingRight ? 1.f : -1.f);
        g->player->setPositionX((r.facingRight ? 180.f : 300.f) * us + r.diff * us);
        const float x = g->player->positionX();
        step();
        EXPECT_EQ(g->tileMap->positionX(), -2000.f - r.h) << r.diff << (r.facingRight ? " right" : " left");
        EXPECT_EQ(g->player->positionX(), x - r.h) << "the player moves with the world";
    }
    // Sliding down a wall holds the view, whatever the distance.
    stand();
    g->tileMap->setPosition(-2000.f, 0.f);
    g->player->setScaleX(1.f);
    g->player->setPositionX(480.f * us);
    g->wallRight = true;
    step();
    EXPECT_EQ(g->tileMap->positionX(), -2000.f);
}

INSTANTIATE_TEST_SUITE_P(Scales, LookAhead,
                         ::testing::Values(ScaleCase{"s1", 480.f, 320.f}, ScaleCase{"s1_5", 800.f, 480.f}),
                         [](const ::testing::TestParamInfo<ScaleCase>& i) { return std::string(i.param.name); });

TEST_F(PlayTest, TheViewStopsAtTheLevelsEnds) {
    ASSERT_TRUE(play(play_test::wideMap({"..S....."})));
    stand();
    // At the left end it still scrolls right, not left.
    g->player->setScaleX(1.f);
    g->tileMap->setPosition(g->scrollLimitLeft + 1.f, 0.f);
    g->player->setPositionX(80.f);
    step();
    EXPECT_EQ(g->tileMap->positionX(), g->scrollLimitLeft + 1.f);
    g->player->setPositionX(480.f);
    step();
    EXPECT_EQ(g->tileMap->positionX(), g->scrollLimitLeft + 1.f - 15.f);
    // At the right end it scrolls in neither direction.
    const float rightEnd = g->scrollLimitRight + (g->winWidth - 480.f * g->sizeFactor);
    for (float x : {80.f, 480.f}) {
        g->tileMap->setPosition(rightEnd, 0.f);
        g->player->setPositionX(x);
        step();
        EXPECT_EQ(g->tileMap->positionX(), rightEnd) << x;
    }
}

// Mode 0: a tenth of the way to the marker's height per frame, in whole
// pixels unless the window is wide; the map's y and cameraOffsetY agree.
TEST_F(PlayTest, ModeZeroEasesToTheMarkerHeight) {
    ASSERT_TRUE(play(play_test::wideMap({"..S....."})));
    g->markerMode = 0;
    g->cameraTargetY = 100.f;
    const float expected[] = {-10.f, -19.f, -27.f, -34.f, -41.f, -47.f};
    for (float y : expected) {
        step();
        EXPECT_EQ(g->tileMap->positionY(), y);
        EXPECT_EQ(g->cameraOffsetY, y);
    }
    step(60);
    const float rest = g->tileMap->positionY();
    EXPECT_GT(rest + 100.f, 0.f);
    EXPECT_LT(rest + 100.f, 5.f) << "comes to rest up to 5 units short";
    step(10);
    EXPECT_EQ(g->tileMap->positionY(), rest);
    EXPECT_EQ(g->cameraOffsetY, rest);
}

TEST_F(PlayTest, ModeZeroOnAWideScreenTakesTheUnroundedStep) {
    for (bool wide : {false, true}) {
        SCOPED_TRACE(wide);
        ASSERT_TRUE(play(play_test::wideMap({"..S....."}),
                         play_test::inWindow(wide ? 1280.f : 480.f, wide ? 720.f : 320.f)));
        g->markerMode = 0;
        g->cameraTargetY = 200.f;
        g->tileMap->setPositionY(-195.1f);
        g->cameraOffsetY = -195.1f;
        step();
        EXPECT_FLOAT_EQ(g->cameraOffsetY, wide ? -195.1f - 0.49f : -195.1f);
        EXPECT_EQ(g->tileMap->positionY(), g->cameraOffsetY);
        TearDown();
        SetUp();
    }
}

// Mode 1: the view follows a player high on the screen, never settling
// lower than with the marker's height at the layer's bottom.
TEST_F(PlayTest, ModeOneFollowsThePlayerUp) {
    ASSERT_TRUE(play(play_test::wideMap({"..S....."})));
    g->markerMode = 1;
    g->cameraTargetY = -1000.f;  // far below: no floor on the view
    stand();
    g->airborne = true;
    g->player->setPositionY(280.f);
    g->tileMap->setPositionY(0.f);
    g->cameraOffsetY = 0.f;
    step();
    // err = 280 - 180 = 100: the world moves down by 10.
    EXPECT_FLOAT_EQ(g->cameraOffsetY, -10.f);
    EXPECT_EQ(g->tileMap->positionY(), g->cameraOffsetY);

    // With the marker just above the layer's bottom, the view goes up to it.
    g->cameraTargetY = 30.f;
    g->player->setPositionY(160.f);
    g->tileMap->setPositionY(0.f);
    g->cameraOffsetY = 0.f;
    step();
    EXPECT_FLOAT_EQ(g->cameraOffsetY, -3.f);
}

TEST_F(PlayTest, TheMarkerCursorStepsOneRecordPerFrame) {
    ASSERT_TRUE(play(play_test::wideMap({"..S....."})));
    for (int i = 0; i < 3; ++i) {
        CameraMarker& m = g->cameraMarkers[i];
        m.point = eng::Vec2(100.f * (i + 1), 10.f * (i + 1));
        m.mode = static_cast<uint8_t>(i % 2);
        m.valid = true;
        m.active = i == 0;
    }
    auto active = [this] {
        for (int i = 0; i < GameScene::kCameraMarkerRecords; ++i)
            if (g->cameraMarkers[i].active) return i;
        return -1;
    };
    stand();
    g->player->setScaleX(1.f);
    putOnMap({350.f, onMap().y});
    step();
    EXPECT_EQ(active(), 1);
    EXPECT_EQ(g->markerMode, 1);
    step();
    EXPECT_EQ(active(), 2);
    EXPECT_EQ(g->markerMode, 0);
    step();
    EXPECT_EQ(active(), 2) << "record 3 holds no marker";

    g->player->setScaleX(-1.f);
    putOnMap({50.f, onMap().y});
    step();
    EXPECT_EQ(active(), 1);
    step();
    EXPECT_EQ(active(), 0);
    EXPECT_EQ(g->cameraTargetY, 10.f);
    step();
    EXPECT_EQ(active(), 0);

    // Near the top of a tower the view eases to 177.5 tiles; no record changes.
    g->tileMap->setPositionY(-181.f * g->tileSize);
    g->cameraOffsetY = g->tileMap->positionY();
    g->markerMode = 1;
    step();
    EXPECT_EQ(g->markerMode, 0);
    EXPECT_EQ(g->cameraTargetY, 177.5f * g->tileSize);
    EXPECT_EQ(active(), 0);
}

struct WorldCase {
    const char* name;
    int level;
    int graphicsLevel;
    float shareX, shareY;  // of the world's move (-h, -dy)
    bool clouds;
};

class BackgroundShares : public PlayTest, public ::testing::WithParamInterface<WorldCase> {};

TEST_P(BackgroundShares, FollowTheWorldByWorld) {
    const WorldCase& c = GetParam();
    play_test::Try t = play_test::playTry(c.level);
    t.graphicsLevel = c.graphicsLevel;
    ASSERT_TRUE(play(play_test::wideMap({"..S....."}), t));
    stand();
    // h = 15 from 300u right of the anchor (0 on the tower, whose right end
    // lies left of -2000), dy = 10 from mode 0 with the marker 100 above.
    g->tileMap->setPosition(-2000.f, 0.f);
    g->cameraOffsetY = 0.f;
    g->markerMode = 0;
    g->cameraTargetY = 100.f;
    g->player->setScaleX(1.f);
    g->player->setPositionX(480.f);
    const float mapX = g->tileMap->positionX();
    const eng::Vec2 b1 = g->background1->position(), b2 = g->background2->position();
    std::vector<float> cloudX;
    for (const eng::Ptr<eng::Sprite>& cl : *g->clouds) {
        cl->setPositionX(200.f);  // far from both wraps
        cloudX.push_back(cl->positionX());
    }
    EXPECT_EQ(!cloudX.empty(), c.clouds);

    step();
    const float h = mapX - g->tileMap->positionX();
    EXPECT_EQ(g->tileMap->positionY(), -10.f);
    const eng::Vec2 expected(-c.shareX * h, -c.shareY * 10.f);
    EXPECT_NEAR(g->background1->positionX() - b1.x, expected.x, 1e-4);
    EXPECT_NEAR(g->background1->positionY() - b1.y, expected.y, 1e-4);
    EXPECT_NEAR(g->background2->positionX() - b2.x, expected.x, 1e-4);
    EXPECT_NEAR(g->background2->positionY() - b2.y, expected.y, 1e-4);
    for (size_t i = 0; i < cloudX.size(); ++i) {
        const float drift = c.graphicsLevel > 1 ? -0.25f : 0.f;  // their own drift, above graphics level 1
        EXPECT_NEAR(g->clouds->at(static_cast<int>(i))->positionX() - cloudX[i], -0.2f * h + drift, 1e-4);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Worlds, BackgroundShares,
    ::testing::Values(WorldCase{"world1", 2, 3, 0.1f, 0.1f, true}, WorldCase{"world2", 9, 3, 0.1f, 0.1f, true},
                      WorldCase{"world3", 17, 3, 0.1f, 0.1f, false}, WorldCase{"world4", 4, 3, 0.1f, 0.f, false},
                      WorldCase{"world5", 3, 3, 0.1f, 0.f, false}, WorldCase{"world6", 30, 3, 0.1f, 0.f, false},
                      WorldCase{"world7", 64, 3, 0.f, 0.25f, false}, WorldCase{"world8", 33, 3, 0.1f, 0.f, false},
                      WorldCase{"graphicsLevel1", 2, 1, 0.f, 0.f, true}),
    [](const ::testing::TestParamInfo<WorldCase>& i) { return std::string(i.param.name); });

TEST_F(PlayTest, TheWorldOffsetMovesTheNodesOutsideTheMap) {
    pack::LevelFixture map = play_test::wideMap({"..S....."});
    map.set(pack::Layer::Info, 10, 14, level::tile::kSmallFry);  // a small fry on the layer
    ASSERT_TRUE(play(map));
    ASSERT_GT(g->enemies->count(), 0);
    const eng::Vec2 enemy = g->enemies->at(0)->position(), rainbow = g->goalRainbow->position();
    const eng::Vec2 b1 = g->background1->position(), mapAt = g->tileMap->position(),
                    playerAt = g->player->position();
    g->levelOffSet(100.f, 20.f);
    EXPECT_EQ(g->enemies->at(0)->position(), enemy - eng::Vec2(100.f, 20.f));
    EXPECT_EQ(g->goalRainbow->position(), rainbow - eng::Vec2(100.f, 20.f));
    EXPECT_FLOAT_EQ(g->background1->positionX(), b1.x - 10.f);
    EXPECT_EQ(g->background1->positionY(), b1.y);
    EXPECT_EQ(g->tileMap->position(), mapAt);
    EXPECT_EQ(g->player->position(), playerAt);
}

// A background exactly on a wrap line stays; one step beyond it jumps by
// 2W - 1, W its width on the screen. The lines are 1.5W - 0.75 on the right
// and -0.5W - 0.25 on the left.
TEST_F(PlayTest, TheBackgroundWrapLines) {
    ASSERT_TRUE(play(play_test::wideMap({"..S....."})));
    eng::Sprite* b = g->background1;
    g->background2->setPositionX(0.f);
    const float W = b->contentSize().width * b->scaleX();
    const double right = 1.5 * W - 0.75, left = -0.5 * W - 0.25;
    float onRight = static_cast<float>(right);
    if (onRight > right) onRight = std::nextafter(onRight, 0.f);
    float onLeft = static_cast<float>(left);
    if (onLeft < left) onLeft = std::nextafter(onLeft, 0.f);
    const float beyondRight = std::nextafter(onRight, 1e9f), beyondLeft = std::nextafter(onLeft, -1e9f);

    for (float at : {onRight, onLeft}) {
        b->setPositionX(at);
        g->levelOffSet(0.f, 0.f);
        EXPECT_EQ(b->positionX(), at) << "on the line";
    }
    b->setPositionX(beyondRight);
    g->levelOffSet(0.f, 0.f);
    EXPECT_EQ(b->positionX(), static_cast<float>(beyondRight - (2.0 * W - 1.0)));
    b->setPositionX(beyondLeft);
    g->levelOffSet(0.f, 0.f);
    EXPECT_EQ(b->positionX(), static_cast<float>(beyondLeft + (2.0 * W - 1.0)));
    EXPECT_EQ(g->background2->positionX(), 0.f);
}

// A cloud that drifts off the left edge comes back on the right at a new
// height between 0.7 and 1.0 of the window.
TEST_F(PlayTest, CloudsWrapAround) {
    ASSERT_TRUE(play(play_test::wideMap({"..S....."})));
    ASSERT_GT(g->clouds->count(), 0);
    eng::Sprite* cloud = g->clouds->at(0);
    cloud->setPositionX(-56.f);
    g->Wolken();
    EXPECT_FLOAT_EQ(cloud->positionX(), 480.f + 84.f - 0.25f);
    EXPECT_GE(cloud->positionY(), 0.7f * 320.f);
    EXPECT_LT(cloud->positionY(), 320.f);
    cloud->setPositionX(480.f + 86.f);
    g->Wolken();
    EXPECT_FLOAT_EQ(cloud->positionX(), -54.f - 0.25f);
}

}  // namespace
