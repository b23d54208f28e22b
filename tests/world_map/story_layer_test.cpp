// The story comics over a layer of the running scene: the slides of each
// page left alone, taps, the two buttons and the close request.
#include <string>
#include <vector>

#include "app/install_routes.h"
#include "app/scene_routes.h"
#include "eng/frame_cache.h"
#include "eng/layer.h"
#include "eng/scene.h"
#include "eng/sprite.h"
#include "map_fixture.h"
#include "world_map/story_layer.h"
#include "world_map/world_level_scene.h"

namespace {

constexpr int kTicksPerSecond = 60;

// Times the overlay was asked to remove its comic (a recorder in the route).
int g_overlayAsks = 0;

class StoryTest : public MapTest {
protected:
    void TearDown() override {
        story = nullptr;
        MapTest::TearDown();
        scenes::routes() = {};
        WorldLevelScene::storyRemovalRequested = false;
    }

    // The comic as the map and the overlay add it: a child at z 25 of the
    // running scene's layer.
    StoryLayer* open(int state, eng::Ptr<eng::Scene> scene = nullptr) {
        if (!scene) {
            scene = eng::Scene::create();
            scene->addChild(eng::Layer::create());
        }
        eng::Ptr<StoryLayer> made = StoryLayer::newStoryLayerWithState(state);
        if (!made) return nullptr;
        scene->children()[0]->addChild(made, 25, eng::kNoTag);
        eng::Director::instance().runWithScene(scene.get());
        story = made.get();
        return story;
    }

    // Runs until the comic offers a button; the ticks run.
    int runToButton(int maxSeconds = 20) {
        return driver.stepUntil([this] { return offered(story->continueItem) || offered(story->closeItem); },
                                maxSeconds * kTicksPerSecond);
    }
    static bool offered(const eng::MenuItem* item) { return item->isVisible() && item->isEnabled(); }
    static bool hidden(const eng::MenuItem* item) { return !item->isVisible() && !item->isEnabled(); }

    // A tap where no button is.
    static void tapAside() { tap(eng::Vec2(5, 5)); }
    // The buttons' shared place in the window.
    eng::Vec2 buttonPlace() const { return eng::Vec2(447.5f * ux(), 30.f * uy()); }

    double ux() const { return story->winWidth / 480.0; }
    double uy() const { return story->winHeight / 320.0; }
    const eng::Sprite* p(int i) const { return story->panels[i - 1]; }
    double x(int i) const { return p(i)->position().x; }
    double y(int i) const { return p(i)->position().y; }
    double w(int i) const { return double(p(i)->contentSize().width) * p(i)->scaleX(); }
    double h(int i) const { return double(p(i)->contentSize().height) * p(i)->scaleY(); }
    double left(int i) const { return x(i) - w(i) / 2; }
    double right(int i) const { return x(i) + w(i) / 2; }

    std::vector<eng::Vec2> places() const {
        std::vector<eng::Vec2> out;
        for (const eng::Sprite* s : story->panels)
            if (s) out.push_back(s->position());
        return out;
    }
    bool shows(int i, const std::string& frame) const {
        return const_cast<eng::Sprite*>(p(i))->isFrameDisplayed(eng::FrameCache::shared().spriteFrameByName(frame));
    }
    // Panel 1 heads a row of the first three that would be centred if the
    // gaps added up to `gap` units.
    void expectRowHead(double gap, double rowY) const {
        EXPECT_NEAR(x(1), ((story->winWidth - w(1) - w(2) - w(3)) - gap * ux()) / 2 + w(1) / 2, 1e-3);
        EXPECT_NEAR(y(1), rowY * uy(), 1e-3);
    }

    StoryLayer* story = nullptr;
};

class StoryWindows : public StoryTest, public ::testing::WithParamInterface<eng::Size> {};

TEST_P(StoryWindows, ComicOneLeftAloneLaysOutTwoRowsAndOffersContinueAfterItsSlides) {
    const eng::Size win = GetParam();
    window(win.width, win.height);
    eng::LogCapture log;
    ASSERT_TRUE(open(StoryLayer::kComic1));
    const float s = win.width <= 854 ? win.width / 560 : win.width / 1280;

    EXPECT_EQ(javaCalls, std::vector<std::string>{"hideAds Haha"});
    EXPECT_EQ(story->storyState, 1);
    EXPECT_TRUE(hidden(story->closeItem));
    EXPECT_TRUE(hidden(story->continueItem));
    EXPECT_TRUE(story->continueItem->isDarkNormal());
    EXPECT_FALSE(story->closeItem->isDarkNormal());
    EXPECT_FLOAT_EQ(story->closeItem->scale(), s);
    EXPECT_FLOAT_EQ(story->continueItem->scaleX(), -s);  // mirrored
    EXPECT_FLOAT_EQ(story->continueItem->scaleY(), s);
    EXPECT_NEAR(story->buttonMenu->position().x, buttonPlace().x, 1e-3);
    EXPECT_NEAR(story->buttonMenu->position().y, buttonPlace().y, 1e-3);
    EXPECT_EQ(story->shade->opacity(), 210);
    EXPECT_EQ(story->shade->contentSize(), win);
    const eng::Vec2 starts[] = {{-100, 300}, {380, 400}, {580, 250}, {-100, -100}, {280, -100}, {380, -100}, {580, -100}};
    for (int i = 1; i <= 7; ++i) {
        EXPECT_FLOAT_EQ(p(i)->scale(), 0.9f * s) << i;
        EXPECT_NEAR(x(i), starts[i - 1].x * ux(), 1e-3) << i;
        EXPECT_NEAR(y(i), starts[i - 1].y * uy(), 1e-3) << i;
        EXPECT_TRUE(shows(i, eng::format("Comic1-%02d.png", i))) << i;
    }

    // 11.25 s of pauses and slides, and one tick more for the start and for
    // each of the six hand-overs: an action's first tick counts no time.
    EXPECT_EQ(runToButton(), 675 + 1 + 6);
    EXPECT_TRUE(offered(story->continueItem));
    EXPECT_TRUE(hidden(story->closeItem));
    EXPECT_EQ(story->storyState, 12);

    expectRowHead(8, 230);
    for (int i : {2, 3}) {
        EXPECT_NEAR(left(i) - right(i - 1), 4 * ux(), 1e-3) << i;
        EXPECT_NEAR(y(i), y(1), 1e-3) << i;
    }
    EXPECT_NEAR(left(4), left(1), 1e-3);
    EXPECT_NEAR(y(4) + h(4) / 2, y(1) - h(1) / 2 - 4 * uy(), 1e-3);
    for (int i : {5, 6, 7}) {
        EXPECT_NEAR(left(i) - right(i - 1), 4.4 * ux(), 1e-3) << i;
        EXPECT_NEAR(y(i), y(4), 1e-3) << i;
    }
    EXPECT_EQ(log.count("missing"), 0u) << log.joined();
}

INSTANTIATE_TEST_SUITE_P(Windows, StoryWindows, ::testing::Values(eng::Size(480, 320), eng::Size(1280, 800)),
                         [](const ::testing::TestParamInfo<eng::Size>& i) {
                             return std::to_string(int(i.param.width)) + "x" + std::to_string(int(i.param.height));
                         });

// Comics 2 and 3: one page of five panels, then the close button.
struct OnePage {
    int state;
    const char* firstFrame;
    int ticks;  // pauses and slides, a tick for the start and one per hand-over
    double rowGap, rowLift, gap2, gap3;
    double fourthWidths, fourthDx, fourthDy, gap5;
};

void PrintTo(const OnePage& c, std::ostream* os) { *os << "state " << c.state; }

class OnePageComics : public StoryTest, public ::testing::WithParamInterface<OnePage> {};

TEST_P(OnePageComics, LeftAloneTheyLayOutTheirPageAndOfferClose) {
    const OnePage c = GetParam();
    eng::LogCapture log;
    ASSERT_TRUE(open(c.state));
    EXPECT_TRUE(shows(1, c.firstFrame));
    EXPECT_EQ(story->panels[5], nullptr);
    EXPECT_EQ(story->panels[6], nullptr);
    EXPECT_EQ(runToButton(), c.ticks);
    EXPECT_TRUE(offered(story->closeItem));
    EXPECT_TRUE(hidden(story->continueItem));
    EXPECT_EQ(story->storyState, c.state);

    expectRowHead(c.rowGap, 160);
    const double rowY = y(1) + 0.25 * h(1) + c.rowLift * uy();
    EXPECT_NEAR(left(2) - right(1), c.gap2 * ux(), 1e-3);
    EXPECT_NEAR(left(3) - right(2), c.gap3 * ux(), 1e-3);
    EXPECT_NEAR(y(2), rowY, 1e-3);
    EXPECT_NEAR(y(3), rowY, 1e-3);
    EXPECT_NEAR(x(4), x(1) + c.fourthWidths * w(4) + c.fourthDx * ux(), 1e-3);
    EXPECT_NEAR(y(4), y(1) - h(1) / 6 + c.fourthDy * uy(), 1e-3);
    EXPECT_NEAR(left(5) - right(4), c.gap5 * ux(), 1e-3);
    EXPECT_NEAR(y(5), y(4), 1e-3);

    // No sixth or seventh panel to move.
    const std::vector<eng::Vec2> before = places();
    story->movePart6(nullptr);
    story->movePart7(nullptr);
    driver.step(kTicksPerSecond);
    EXPECT_EQ(places(), before);
    EXPECT_EQ(log.count("missing"), 0u) << log.joined();
}

INSTANTIATE_TEST_SUITE_P(States, OnePageComics,
                         ::testing::Values(OnePage{2, "Comic2-01.png", 615 + 1 + 4, 5.5, 8, 2, 3.5, 1, -1, -13, 2},
                                           OnePage{8, "Comic3-01.png", 477 + 1 + 4, 7, 19, 2, 3, 1.4, -5, -2, 4}));

TEST_F(StoryTest, ATapLaysOutThePageAtOnceAndATapAfterChangesNothing) {
    for (int state : {1, 2, 8}) {
        SCOPED_TRACE(state);
        open(state);
        runToButton();
        const std::vector<eng::Vec2> settled = places();
        eng::Director::reset();

        open(state);
        driver.step();  // before panel 1 has moved
        tapAside();
        EXPECT_EQ(places(), settled);
        EXPECT_EQ(story->storyState, state);  // comic 1 stays in state 1
        EXPECT_TRUE(offered(state == 1 ? story->continueItem : story->closeItem));
        EXPECT_TRUE(hidden(state == 1 ? story->closeItem : story->continueItem));
        driver.step(20 * kTicksPerSecond);  // the chain is stopped for good
        tapAside();
        EXPECT_EQ(places(), settled);
        eng::Director::reset();
    }
}

TEST_F(StoryTest, ContinueStartsPageTwoWhoseTapPlacesDifferFromItsSlides) {
    eng::LogCapture log;
    open(StoryLayer::kComic1);
    runToButton();
    tapAside();  // ignored once page 1 is complete
    EXPECT_EQ(story->storyState, 12);

    // The continue arrow darkens when pressed and does not grow.
    const float s = story->continueItem->scaleY();
    press(buttonPlace());
    driver.step(10);
    EXPECT_TRUE(story->continueItem->isSelected());
    EXPECT_EQ(story->continueItem->selectedImage()->color(), eng::Color3B(200, 200, 200));
    EXPECT_FLOAT_EQ(story->continueItem->scaleX(), -s);
    EXPECT_FLOAT_EQ(story->continueItem->scaleY(), s);
    eng::Director::instance().touchDispatcher().touchesEnded({{1, buttonPlace()}});

    EXPECT_EQ(played(), std::vector<std::string>{"Button.ogg"});
    EXPECT_EQ(story->storyState, 24);
    EXPECT_FALSE(story->continueItem->isVisible());
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(shows(i, eng::format("Comic1-%02d.png", i + 7))) << i;
    EXPECT_EQ(p(1)->opacity(), 255);
    for (int i = 2; i <= 7; ++i) EXPECT_EQ(p(i)->opacity(), 0) << i;
    EXPECT_NEAR(x(1), -100 * ux(), 1e-3);

    EXPECT_EQ(runToButton(), 561 + 1 + 5);  // 9.35 s
    EXPECT_TRUE(offered(story->closeItem));
    for (int i = 1; i <= 6; ++i) {
        EXPECT_TRUE(shows(i, eng::format("Comic1-%02d.png", i + 7))) << i;
        EXPECT_EQ(p(i)->opacity(), 255) << i;
    }
    EXPECT_EQ(p(7)->opacity(), 0);
    expectRowHead(8, 210);
    EXPECT_NEAR(y(2), y(1) + 0.125 * h(1) - 1.3 * uy(), 1e-3);
    EXPECT_NEAR(left(4), left(1), 1e-3);
    EXPECT_NEAR(y(4) + h(4) / 2, y(1) - h(1) / 2 - 3 * uy(), 1e-3);
    EXPECT_NEAR(y(5), y(4) + 0.125 * h(4) + 8 * uy(), 1e-3);
    EXPECT_NEAR(left(6) - right(5), 4.4 * ux(), 1e-3);

    // A tap after the end moves panels 5 and 6 to their tap height only.
    std::vector<eng::Vec2> before = places();
    tapAside();
    std::vector<eng::Vec2> after = places();
    const double drop = (0.25 * h(4) - 2 * uy()) - (0.125 * h(4) + 8 * uy());
    for (size_t i = 0; i < 7; ++i) {
        const bool moves = i == 4 || i == 5;
        EXPECT_FLOAT_EQ(after[i].x, before[i].x) << i;
        EXPECT_NEAR(after[i].y - before[i].y, moves ? drop : 0.0, 1e-3) << i;
    }
    EXPECT_EQ(log.count("missing"), 0u) << log.joined();
}

TEST_F(StoryTest, ATapOnPageTwoBeforeItsSlidesShowsItWhole) {
    open(StoryLayer::kComic1);
    tapAside();
    story->pushContinue(nullptr);
    driver.step();
    tapAside();
    EXPECT_TRUE(offered(story->closeItem));
    EXPECT_TRUE(hidden(story->continueItem));
    for (int i = 1; i <= 6; ++i) {
        EXPECT_TRUE(shows(i, eng::format("Comic1-%02d.png", i + 7))) << i;
        EXPECT_EQ(p(i)->opacity(), 255) << i;
    }
    EXPECT_EQ(p(7)->opacity(), 0);
    expectRowHead(8, 210);
    EXPECT_NEAR(y(6), y(4) + 0.25 * h(4) - 2 * uy(), 1e-3);
}

// The close button asks the map when one is live, else the level's overlay.
TEST_F(StoryTest, CloseAsksTheLiveMapOrElseTheOverlay) {
    const struct {
        const char* where;
        bool map;
        bool installed;  // the launch's routes instead of a recorder
        bool mapAsked;
        int overlayAsks;
    } cases[] = {
        {"over the map", true, false, true, 0},
        {"during a level", false, false, false, 1},
        {"with neither live", false, true, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        g_overlayAsks = 0;
        WorldLevelScene::storyRemovalRequested = false;
        javaCalls.clear();
        audio->clear();
        if (c.installed) {
            installSceneRoutes();
        } else {
            scenes::routes().overlayStoryRemoval = [] { ++g_overlayAsks; };
        }
        // A map on its level map, which has no comic of its own open; it
        // shows the banner when it is built.
        eng::Ptr<eng::Scene> map = c.map ? WorldLevelScene::sceneWithState(1) : nullptr;
        javaCalls.clear();
        eng::LogCapture log;
        open(StoryLayer::kComic2, map);
        ASSERT_EQ(WorldLevelScene::sharedInstance() != nullptr, c.map);
        tapAside();
        tap(buttonPlace());
        EXPECT_EQ(played(), std::vector<std::string>{"Button.ogg"});
        EXPECT_EQ(javaCalls, (std::vector<std::string>{"hideAds Haha", "showAds 1"}));
        EXPECT_EQ(log.count("In push Back Story!"), 1u);
        EXPECT_EQ(WorldLevelScene::storyRemovalRequested, c.mapAsked);
        EXPECT_EQ(g_overlayAsks, c.overlayAsks);
        EXPECT_NE(story->parent(), nullptr);  // the owner removes it
        eng::Director::reset();
    }
}

TEST_F(StoryTest, OnlyTheThreeComicsCanBeOpened) {
    for (int state : {0, 3, 4, 7, 9, 12, 24, -1}) {
        eng::LogCapture log;
        EXPECT_EQ(StoryLayer::newStoryLayerWithState(state), nullptr) << state;
        EXPECT_EQ(log.lines(), std::vector<std::string>{eng::format("Story layer: no comic for state %d", state)});
    }
    EXPECT_TRUE(javaCalls.empty());
    EXPECT_EQ(eng::FrameCache::shared().spriteFrameByName("Comic1-01.png"), nullptr);
}

}  // namespace
