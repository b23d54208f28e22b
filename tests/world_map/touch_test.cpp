// The map under the finger: taps and drags, flick targets, the height
// profile of the strip, edge damping, page dots, and door highlights.
#include <cmath>

#include "map_fixture.h"

namespace {

class MapTouch : public MapTest {
protected:
    // The world map of a slot that reached every world, its comic closed.
    WorldLevelScene* worldMap(int reached = 64) {
        setInt("AtempLevel", reached);
        WorldLevelScene* map = open(0);
        map->removeStoryLayer();
        driver.step(1);
        return map;
    }
};

TEST_F(MapTouch, ATapOnTheMiddleDoorOpensItsWorldADragOnlyGlidesBack) {
    WorldLevelScene* map = worldMap();
    ASSERT_TRUE(map && map->worldMapMode);
    const eng::Vec2 door1 = centreOf(map->stripDoor(1));

    // Dragged 20 pixels: no tap; the strip glides back and snaps home.
    press(door1);
    moveTo(door1 + eng::Vec2(20, 0));
    lift(door1 + eng::Vec2(20, 0));
    EXPECT_FALSE(map->busy);
    EXPECT_EQ(map->childByTag(WorldLevelScene::kBlinkTag), nullptr);
    driver.step(200);
    EXPECT_FLOAT_EQ(map->worldStrip->positionX(), 0.f);
    EXPECT_TRUE(map->worldMapMode);

    // A tap opens world 1 under a black blink.
    audio->clear();
    tap(door1);
    EXPECT_TRUE(map->busy);
    EXPECT_NE(map->childByTag(WorldLevelScene::kBlinkTag), nullptr);
    EXPECT_EQ(played(), std::vector<std::string>{"Button.ogg"});
    EXPECT_EQ(storedInt("AWorldState"), 1);
    driver.step(12);
    EXPECT_FALSE(map->worldMapMode);
    EXPECT_FALSE(map->busy);
    EXPECT_EQ(map->childByTag(WorldLevelScene::kBlinkTag), nullptr);
    EXPECT_EQ(map->currentPage, 1);
}

TEST_F(MapTouch, ATapOnALockedWorldOnlyClicks) {
    WorldLevelScene* map = worldMap(9);  // worlds 1 and 2
    restOnWorld(map, 3);
    driver.step(1);
    audio->clear();
    tap(centreOf(map->stripDoor(3)));
    EXPECT_EQ(played(), std::vector<std::string>{"Button.ogg"});
    EXPECT_FALSE(map->busy);
    EXPECT_EQ(map->childByTag(WorldLevelScene::kBlinkTag), nullptr);
}

// Only a press on the middle door arms it: a tap ending on the door after a
// press beside it opens nothing.
TEST_F(MapTouch, AReleaseOnTheDoorWithoutAPressOnItOpensNothing) {
    WorldLevelScene* map = worldMap();
    restOnWorld(map, 2);
    driver.step(1);
    const eng::Vec2 door2 = centreOf(map->stripDoor(2));
    press(eng::Vec2(door2.x, 100));
    EXPECT_EQ(map->doorUnderFinger, 0);
    lift(door2);
    EXPECT_FALSE(map->busy);
    EXPECT_EQ(map->childByTag(WorldLevelScene::kBlinkTag), nullptr);
    press(door2);
    EXPECT_EQ(map->doorUnderFinger, 2);
}

TEST_F(MapTouch, AFlickAimsAtTheWorldOfItsSpeed) {
    // Halved movement of one event, current world -> target (9 the island).
    const struct {
        float dx;
        int world, target;
    } cases[] = {
        {0, 5, 5},    {2, 5, 5},    {-2, 5, 5},   {3, 1, 1},    {3, 5, 4},    {19, 5, 4},   {20, 3, 1},
        {20, 2, 1},   {34, 5, 3},   {35, 5, 2},   {59, 5, 2},   {60, 5, 1},   {-3, 9, 9},   {-3, 5, 6},
        {-19, 5, 6},  {-20, 5, 9},  {-20, 4, 8},  {-34, 4, 8},  {-35, 4, 9},  {-35, 3, 8},  {-59, 2, 7},
        {-60, 2, 9},  {-25, 6, 9},
    };
    WorldLevelScene* map = worldMap();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "dx " << c.dx << " from world " << c.world);
        restOnWorld(map, c.world);
        const eng::Vec2 start(100, 250);
        press(start);
        moveTo(start + eng::Vec2(2.f * c.dx, 0));
        EXPECT_TRUE(map->fingerDown);
        EXPECT_FLOAT_EQ(map->flingStartX, screenX(map->stripDoor(c.target)));
        EXPECT_FLOAT_EQ(map->flingEndX, 240.f);
        lift(start + eng::Vec2(2.f * c.dx, 0));
    }
}

TEST_F(MapTouch, TheStripRisesAndSinksWithItsPlace) {
    // Design x of the strip -> its design y.
    const struct {
        float x, y;
    } cases[] = {{100, 0},     {0, 0},         {-240, 0},  {-360, -60}, {-480, -120}, {-700, -120},
                 {-960, -120}, {-1080, -60},   {-1200, 0}, {-1300, 0},  {-1440, 0},   {-1560, -60},
                 {-1680, -120}, {-1920, -120}, {-2100, -120}};
    for (float width : {480.f, 800.f}) {
        eng::Director::reset();
        window(width, width * 0.6f);
        WorldLevelScene* map = worldMap();
        const float s = width / 480.f, h = width * 0.6f / 320.f;
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << width << " at " << c.x);
            map->worldStrip->setPosition(c.x * s, 55.f);
            driver.step(1);
            EXPECT_NEAR(map->worldStrip->positionX(), c.x * s, 1e-3) << "x stays";
            EXPECT_NEAR(map->worldStrip->positionY(), c.y * h, 1e-3);
            // The island's menu rides on the strip.
            EXPECT_EQ(map->islandMenu->position(), map->worldStrip->position() + map->islandSprite->position());
        }
    }
}

TEST_F(MapTouch, DraggingBeyondTheEndsIsDampedThenStopped) {
    WorldLevelScene* map = worldMap();
    const struct {
        float stripX, raw, moved;
    } strip[] = {{0, 20, 10}, {3, 20, 2}, {10, 20, 2}, {15, 20, 0}, {-1922, -20, -10}, {-1923, -20, -2},
                 {-1934, -20, -2}, {-1935, -20, 0}};
    for (const auto& c : strip) {
        SCOPED_TRACE(c.stripX);
        map->worldStrip->setPosition(c.stripX, 0);
        press(eng::Vec2(240, 250));
        moveTo(eng::Vec2(240 + c.raw, 250));
        EXPECT_FLOAT_EQ(map->worldStrip->positionX(), c.stripX + c.moved);
        lift(eng::Vec2(240 + c.raw, 250));
    }

    // On a level map the margin keeps a tenth of a design unit per pixel.
    eng::Director::reset();
    window(960, 640);
    map = continueAt(8);
    const struct {
        float layerX, raw, moved;
    } pages[] = {{0, 40, 20}, {6, 40, 4}, {29, 40, 4}, {30, 40, 0}, {-1146, -40, -4}, {-1170, -40, 0}};
    for (const auto& c : pages) {
        SCOPED_TRACE(c.layerX);
        map->levelLayer->setPositionX(c.layerX);
        press(eng::Vec2(480, 600));
        moveTo(eng::Vec2(480 + c.raw, 600));
        EXPECT_NEAR(map->levelLayer->positionX(), c.layerX + c.moved, 1e-4);
        lift(eng::Vec2(480 + c.raw, 600));
    }
}

TEST_F(MapTouch, PageDotsPickTheirWorldFromFarToTheSide) {
    WorldLevelScene* map = worldMap();
    restOnWorld(map, 5);
    driver.step(1);
    // 90 pixels left of the first dot still picks world 1; the glide starts
    // with the finger still down.
    const eng::Vec2 firstDot = map->pageDot(1)->position();
    press(firstDot - eng::Vec2(90, 0));
    EXPECT_FALSE(map->fingerDown);
    EXPECT_FLOAT_EQ(map->flingStartX, screenX(map->stripDoor(1)));
    driver.step(240);
    lift(firstDot - eng::Vec2(90, 0));
    driver.step(1);
    EXPECT_EQ(map->currentWorld, 1);
    EXPECT_FLOAT_EQ(map->worldStrip->positionX(), 0.f);
    EXPECT_TRUE(shows(map->pageDot(1), "pageindicator_on.png"));
    EXPECT_EQ(map->pageDot(1)->color(), eng::colors::white);
    EXPECT_EQ(map->pageDot(5)->color(), eng::Color3B(75, 75, 75));

    // Just right of the last dot picks the island.
    press(map->pageDot(9)->position() + eng::Vec2(60, 0));
    EXPECT_FLOAT_EQ(map->flingStartX, screenX(map->islandSprite));
    lift(map->pageDot(9)->position() + eng::Vec2(60, 0));
    driver.step(240);
    EXPECT_EQ(map->currentWorld, 9);
    EXPECT_NEAR(map->worldStrip->positionX(), -1920.f, 1e-3);
}

TEST_F(MapTouch, TwoFingersOrABusyMapAreIgnored) {
    WorldLevelScene* map = worldMap();
    const eng::Vec2 door1 = centreOf(map->stripDoor(1));
    touches().touchesBegan({{1, door1}, {2, door1 + eng::Vec2(5, 0)}});
    EXPECT_FALSE(map->fingerDown);
    EXPECT_FALSE(map->highlightActive);
    touches().touchesEnded({{1, door1}, {2, door1 + eng::Vec2(5, 0)}});
    EXPECT_FALSE(map->busy);

    map->busy = true;
    tap(door1);
    EXPECT_EQ(map->childByTag(WorldLevelScene::kBlinkTag), nullptr);
}

TEST_F(MapTouch, PressedDoorsGrowAndAreBackAtRestAfterEveryRelease) {
    WorldLevelScene* map = worldMap();
    const float ss = map->screenScale();
    const eng::Vec2 door1 = centreOf(map->stripDoor(1));
    press(door1);
    driver.step(10);
    EXPECT_TRUE(map->highlightActive);
    EXPECT_FLOAT_EQ(map->stripDoor(1)->scale(), 0.85f * ss);
    moveTo(door1 + eng::Vec2(30, 0));
    lift(door1 + eng::Vec2(30, 0));
    driver.step(20);
    for (int w = 1; w <= 8; ++w) EXPECT_FLOAT_EQ(map->stripDoor(w)->scale(), 0.8f * ss) << w;
}

// The island keeps its own scale: a press on it, also while the current
// world is still 8, and a highlight released over it never scale it as a door.
TEST_F(MapTouch, TheIslandIsNeverScaledAsADoor) {
    WorldLevelScene* map = worldMap();
    const float islandScale = 0.95f * map->screenScale();
    restOnWorld(map, 9);
    map->currentWorld = 8;  // the glide has not told the current world yet
    press(centreOf(map->islandSprite));
    driver.step(12);
    EXPECT_FLOAT_EQ(map->islandSprite->scale(), islandScale);
    lift(centreOf(map->islandSprite));
    driver.step(12);

    map->worldStrip->stopAllActions();
    map->scrollVelocity = 0.f;
    restOnWorld(map, 9);
    map->worldStrip->setPositionX(map->worldStrip->positionX() + 20.f);
    map->highlightActive = true;
    driver.step(12);
    EXPECT_FALSE(map->highlightActive);
    EXPECT_FLOAT_EQ(map->islandSprite->scale(), islandScale);
}

TEST_F(MapTouch, ALevelPageGlidesToItsFirstDoorWithoutASnap) {
    WorldLevelScene* map = continueAt(4);  // world 1, page 1
    driver.step(1);
    press(eng::Vec2(400, 250));
    moveTo(eng::Vec2(300, 250));  // halved: -50, aims at door 5
    EXPECT_FLOAT_EQ(map->flingStartX, screenX(map->levelDoor(5)));
    EXPECT_FLOAT_EQ(map->flingEndX, 65.f);
    lift(eng::Vec2(300, 250));
    driver.step(300);
    EXPECT_EQ(map->currentPage, 2);
    EXPECT_NEAR(screenX(map->levelDoor(5)), 65.f, 1.f);
    EXPECT_EQ(map->levelLayer->numberOfRunningActions(), 0);
    EXPECT_TRUE(shows(map->levelPageDots[1], "pageindicator_on.png"));
    EXPECT_TRUE(shows(map->levelPageDots[0], "pageindicator_off.png"));
    // World 1 dims the dot of the page not shown.
    EXPECT_EQ(map->levelPageDots[0]->color(), eng::Color3B(75, 75, 75));

    // The first page's dot brings page 1 back at once.
    press(map->levelPageDots[0]->position() - eng::Vec2(200, 0));
    EXPECT_FALSE(map->fingerDown);
    EXPECT_FLOAT_EQ(map->flingStartX, screenX(map->levelDoor(1)));
    lift(map->levelPageDots[0]->position() - eng::Vec2(200, 0));
    driver.step(300);
    EXPECT_EQ(map->currentPage, 1);
    EXPECT_NEAR(screenX(map->levelDoor(1)), 65.f, 1.f);
}

TEST_F(MapTouch, ALockedLevelDoorOnlySaysSo) {
    WorldLevelScene* map = continueAt(2);
    driver.step(1);
    audio->clear();
    tap(centreOf(map->levelDoor(3)));
    EXPECT_EQ(played(), std::vector<std::string>{"WorldLocked.ogg"});
    EXPECT_FALSE(map->busy);
    EXPECT_EQ(getInt("currentLevel"), 1);
    driver.step(10);
    for (int t = 1; t <= 8; ++t) EXPECT_FLOAT_EQ(map->levelDoor(t)->scale(), 1.1f * map->screenScale()) << t;
}

// One tap starts one level, also where two doors overlap: the first door
// that holds it.
TEST_F(MapTouch, ATapStartsAtMostOneLevel) {
    WorldLevelScene* map = continueAt(16);  // world 2
    map->levelLayer->setPositionX(5.f);
    driver.step(1);
    map->levelDoor(2)->setPosition(map->levelDoor(1)->position());
    tap(centreOf(map->levelDoor(1)));
    EXPECT_EQ(getInt("currentLevel"), 9);
    EXPECT_EQ(timesPlayed("Button.ogg"), 1);
    int loadingPictures = 0;
    for (const auto& child : map->children()) loadingPictures += shows(dynamic_cast<eng::Sprite*>(child.get()), "laden_English.png");
    EXPECT_EQ(loadingPictures, 1);
}

}  // namespace
