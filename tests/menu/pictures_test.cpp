// Every screen of the title menu in both picture sizes, walked as a player
// would, with the log watched for a frame, file or sound the pack lacks.
#include <algorithm>
#include <cctype>

#include "menu_fixture.h"

namespace {

// A log line is a fault when it holds one of four words in any case, and the test below collects
// such lines while it walks the title, promotion, slot, options and about screens, then opens the
// map. The walk runs once per picture size, each time from a reset director and an empty frame
// cache.
bool isFault(std::string line) {
    std::transform(line.begin(), line.end(), line.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (const char* word : {"missing", "fail", "not found", "cannot"})
        if (line.find(word) != std::string::npos) return true;
    return false;
}

TEST_F(MenuTest, EveryScreenFindsItsPicturesAndSoundsInBothSizes) {
    for (const eng::Size& window : {eng::Size(480, 320), eng::Size(1280, 800)}) {
        SCOPED_TRACE(window.width);
        eng::Director::reset();
        eng::FrameCache::shared().removeAllSpriteFrames();
        // Lets a message that is logged once only appear again in the second size.
        eng::resetLogOnce();
        eng::Settings& s = eng::Settings::shared();
        s.setBool("realStart", true);
        s.setInt("pobbThreePromo", 0);
        // Points above 0 give row 1 progress to show, and so a delete button to tap.
        s.setInt("AtempPoints", 100);
        s.setInt("AtempLevel", 12);
        s.setString("Language", "GER");
        eng::LogCapture log;

        MenuScene* m = start(window.width, window.height);
        tap({10, 10});
        run(1.2f);
        PromoScene* promo = runningPromo();
        ASSERT_NE(promo, nullptr);
        tapOn(promo->closeButton);
        run(0.5f);
        tapAndSettle(m->playItem);
        tapAndSettle(m->deleteItem1, 0.4f);
        tapAndSettle(m->noItem1, 0.4f);
        back();
        run(1.2f);
        tapAndSettle(m->optionItem);
        // Three steps go round the whole cycle, GER to FRA to ENG to GER, so each language's
        // pictures are loaded.
        for (int i = 0; i < 3; ++i) tapOn(m->languageItem);
        tapOn(m->soundItem);
        tapOn(m->musicItem);
        tapAndSettle(m->aboutItem, 2.f);
        back();
        run(1.2f);
        back();
        run(1.2f);
        tapAndSettle(m->playItem);
        tapOn(m->slotItem2);
        run(2.f);
        EXPECT_EQ(MenuScene::sharedInstance(), nullptr) << "the map opened";

        std::vector<std::string> faults;
        std::copy_if(log.lines().begin(), log.lines().end(), std::back_inserter(faults), isFault);
        EXPECT_TRUE(faults.empty()) << log.joined();
    }
}

}  // namespace
