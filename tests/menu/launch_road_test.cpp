// The road of a first launch, headless and through the real launch: tap to
// start, the promotion screen closed, Play, slot 1, and the map, with the
// saved state read back from the settings file.
#include <filesystem>

#include "app/app_delegate.h"
#include "app/live_scene.h"
#include "menu_fixture.h"

namespace {

TEST_F(MenuTest, FirstLaunchTapsThroughThePromotionAndSlotOneToTheMap) {
    // A fresh install.
    eng::Settings::shared().close();
    std::filesystem::remove(storePath_);
    ASSERT_TRUE(eng::Settings::shared().open(storePath_));
    eng::Director::instance().setWinSize(eng::Size(480, 320));
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    step(1);
    MenuScene* title = MenuScene::sharedInstance();
    ASSERT_TRUE(runs(title));
    ASSERT_NE(title->tapToStartPicture, nullptr);

    tap({240, 160});
    ASSERT_NE(title->titleMenu, nullptr);
    driver.stepUntil([] { return runningPromo() != nullptr; }, 120);
    PromoScene* promo = runningPromo();
    ASSERT_NE(promo, nullptr);
    tapOn(promo->closeButton);
    step(1);
    ASSERT_TRUE(runs(title));
    ASSERT_TRUE(title->touchAllowed);

    tapOn(title->playItem);
    step(kGateTicks);
    ASSERT_EQ(title->screen, MenuScene::kSlotScreen);
    tapOn(title->slotItem1);
    driver.stepUntil([] { return runs(scenes::liveLayer(scenes::Live::map)); }, 300);
    EXPECT_TRUE(runs(scenes::liveLayer(scenes::Live::map)));
    EXPECT_EQ(MenuScene::sharedInstance(), nullptr);

    const auto file = stored();
    const eng::Settings& s = file->store;
    EXPECT_EQ(s.getInt("currentSlot", 0), 1);
    EXPECT_EQ(s.getInt("AtempPoints", 0), 1);
    EXPECT_EQ(s.getInt("AWorldState", 0), 1);
    EXPECT_EQ(s.getInt("tileSize", 0), 27);
    EXPECT_EQ(s.getInt("facebooklike", 0), 1);
    EXPECT_EQ(s.getInt("pobbThreePromo", 0), 1);
    EXPECT_FALSE(s.getBool("realStart", true));
    EXPECT_FALSE(s.getBool("SlotStart", true));
    EXPECT_FALSE(s.getBool("Multiplayer", true));
    EXPECT_FALSE(s.getBool("inGame", true));
}

}  // namespace
