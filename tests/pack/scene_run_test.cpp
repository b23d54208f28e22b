// Runs every scene that exists headlessly, at both tile sizes, for a few
// ticks with the log captured, and fails when the log shows a missing frame
// or file or a loader's failure. Each scene the game gains adds its line to
// sceneCases() (and its library to pack_tests).
#include <algorithm>
#include <cctype>
#include <functional>

#include "eng/director.h"
#include "eng/headless.h"
#include "eng/label_bmfont.h"
#include "eng/settings.h"
#include "eng/sprite.h"
#include "app/live_scene.h"
#include "level/game_scene.h"
#include "menu/menu_scene.h"
#include "menu/promo_scene.h"
#include "pack_sampler.h"
#include "pack_test_util.h"
#include "world_map/story_layer.h"
#include "world_map/world_level_scene.h"

namespace {

struct SceneCase {
    std::string name;
    std::function<eng::Ptr<eng::Scene>(const pack::Manifest&)> make;
    int ticks;
};

// The map of a slot that reached every level: the world map of a new game
// (its comic over it), or the level map of world w (back from its first
// level), optionally with the start of that level under way.
eng::Ptr<eng::Scene> map(int world, bool startLevel = false) {
    eng::Settings& s = eng::Settings::shared();
    s.setInt("currentSlot", 1);
    s.setInt("AtempLevel", 64);
    s.setInt("AWorldState", 1);
    s.setString("AGoldtoepfe", std::string(66, '3'));
    s.setBool("AendStory", true);
    s.setInt("currentLevel", world ? 8 * world - 7 : 1);
    eng::Ptr<eng::Scene> scene = WorldLevelScene::sceneWithState(world ? 2 : 0);
    if (startLevel) WorldLevelScene::sharedInstance()->startLevel(1);
    return scene;
}

// A story comic laid out whole at once by a tap; comic 1 on its second page.
eng::Ptr<eng::Scene> comic(int state, bool secondPage) {
    eng::Ptr<StoryLayer> layer = StoryLayer::newStoryLayerWithState(state);
    if (!layer) return nullptr;
    if (secondPage) layer->pushContinue(nullptr);
    layer->touchesBegan({});
    return scenes::sceneHolding(layer);
}

const std::vector<SceneCase>& sceneCases() {
    static const std::vector<SceneCase> cases = {
        {"pack sampler", [](const pack::Manifest& m) { return pack_test::makePackSampler(m); }, 10},
        {"title menu", [](const pack::Manifest&) { return MenuScene::scene(); }, 30},
        {"title menu, first launch",
         [](const pack::Manifest&) {
             eng::Settings::shared().setBool("realStart", true);
             return MenuScene::scene();
         },
         30},
        {"title menu back from the map",
         [](const pack::Manifest&) {
             eng::Settings::shared().setBool("SlotStart", true);
             eng::Settings::shared().setInt("AtempPoints", 10);
             return MenuScene::scene();
         },
         60},
        {"promotion screen", [](const pack::Manifest&) { return PromoScene::scene(); }, 10},
        {"story comic 1", [](const pack::Manifest&) { return comic(StoryLayer::kComic1, true); }, 30},
        {"story comic 2", [](const pack::Manifest&) { return comic(StoryLayer::kComic2, false); }, 30},
        {"story comic 3", [](const pack::Manifest&) { return comic(StoryLayer::kComic3, false); }, 30},
        {"world map", [](const pack::Manifest&) { return map(0); }, 30},
        // Short of the level scene, which the loading picture opens after 0.3 s.
        {"map level start", [](const pack::Manifest&) { return map(1, true); }, 10},
    };
    static const std::vector<SceneCase> all = [] {
        std::vector<SceneCase> list = cases;
        for (int world = 1; world <= 8; ++world)
            list.push_back({"level map " + std::to_string(world), [world](const pack::Manifest&) { return map(world); },
                            30});
        // A level of each tile set, each guardian and the towers.
        for (int level : {1, 9, 17, 4, 3, 30, 33, 11, 8, 16, 24, 32, 40, 48, 56, 15, 64}) {
            list.push_back({"level " + std::to_string(level),
                            [level](const pack::Manifest&) {
                                eng::Settings& s = eng::Settings::shared();
                                s.setInt("currentSlot", 1);
                                s.setInt("currentLevel", level);
                                s.setInt("AtempLevel", 64);  // the last costume
                                s.setInt("AtempLifes", 5);
                                s.setInt("AtempState", 3);
                                s.setInt("performanceLevel", 4);
                                return GameScene::scene();
                            },
                            30});
        }
        return list;
    }();
    return all;
}

// The window each tile size is played in: the 54 set is for windows wider
// than 854 pixels.
eng::Size windowFor(int tileSize) { return tileSize == 54 ? eng::Size(1280, 800) : eng::Size(480, 320); }

bool isFault(const std::string& line) {
    std::string l = line;
    std::transform(l.begin(), l.end(), l.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (const char* word : {"missing", "fail", "not found", "refused", "cannot"})
        if (l.find(word) != std::string::npos) return true;
    return false;
}

class SceneRun : public pack_test::PackFixture, public ::testing::WithParamInterface<int> {
protected:
    void TearDown() override {
        eng::Director::reset();
        eng::Settings::shared().close();
        eng::LabelBMFont::purgeCachedFonts();
        LogFixture::TearDown();
    }
};

TEST_P(SceneRun, EverySceneRunsWithoutAMissingFrameOrFile) {
    const int tile = GetParam();
    for (const SceneCase& c : sceneCases()) {
        SCOPED_TRACE(c.name);
        eng::Director::reset();
        clearCaches();
        eng::LabelBMFont::purgeCachedFonts();
        eng::resetLogOnce();
        lines_.clear();
        useAssets(pack_test::assetDir(), tile);
        eng::Director::instance().setWinSize(windowFor(tile));
        // A fresh store in memory with the asset size the title menu writes.
        eng::Settings::shared().close();
        eng::Settings::shared().setInt("tileSize", tile);

        eng::Ptr<eng::Scene> scene = c.make(manifest_);
        ASSERT_TRUE(scene) << c.name << " made no scene";
        eng::Director::instance().runWithScene(scene.get());
        eng::HeadlessDriver driver;
        driver.step(c.ticks);
        EXPECT_EQ(eng::Director::instance().runningScene(), scene.get());
        EXPECT_FALSE(driver.frame().commands().empty()) << c.name << " drew nothing";
        std::vector<std::string> faults;
        std::copy_if(lines_.begin(), lines_.end(), std::back_inserter(faults), isFault);
        EXPECT_TRUE(faults.empty()) << c.name << " logged:\n" << logText();
    }
}

// The harness sees what the engine logs for a frame or a file the pack lacks.
TEST_P(SceneRun, AMissingFrameOrFileIsSeen) {
    useAssets(pack_test::assetDir(), GetParam());
    eng::Ptr<eng::Scene> scene = eng::Scene::create();
    scene->addChild(eng::Sprite::createWithSpriteFrameName("NoSuchFrame.png"));
    scene->addChild(eng::Sprite::create("NoSuchPicture.png"));
    eng::Director::instance().runWithScene(scene.get());
    eng::HeadlessDriver().step(2);
    std::vector<std::string> faults;
    std::copy_if(lines_.begin(), lines_.end(), std::back_inserter(faults), isFault);
    ASSERT_EQ(faults.size(), 2u) << logText();
    EXPECT_NE(faults[0].find("NoSuchFrame.png"), std::string::npos);
    EXPECT_NE(faults[1].find("NoSuchPicture.png"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(TileSizes, SceneRun, ::testing::Values(27, 54),
                         [](const ::testing::TestParamInfo<int>& i) { return "T" + std::to_string(i.param); });

}  // namespace
