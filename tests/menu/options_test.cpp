// The options screen: the language cycle with its sounds and pictures, the
// sound and music switches, and a second opening.
#include <string>
#include <vector>

#include "app/language.h"
#include "menu_fixture.h"

namespace {

using display::designPoint;

// Walks the options screen by taps and checks each one in three places: the pictures shown, the
// recorded audio events and the settings file read through a second store. Openings go through
// openOptions(), or through back and a new tap on the gear, and each screen change needs its gate
// waited out before the next tap counts. Settings a test depends on are stored before the title is
// built.
class OptionsTest : public MenuTest {
public:
    // Leaves the options screen ready for taps: startTitle() runs one second so the title's gate
    // is open, and 49 ticks after the tap the next gate is open too.
    MenuScene* openOptions() {
        MenuScene* menu = startTitle();
        tapOn(menu->optionItem);
        step(kGateTicks);
        return menu;
    }
};

TEST_F(OptionsTest, TheLanguageButtonStepsEngGerFraEng) {
    eng::Settings::shared().setString("Language", "ENG");
    MenuScene* m = openOptions();
    EXPECT_EQ(m->screen, MenuScene::kOptionsScreen);
    EXPECT_TRUE(shows(m->languageFlag, "Button_Language_English.png"));
    const struct {
        const char* code;
        const char* word;
        const char* sound;
    } steps[] = {{"GER", "German", "FlagButtonDeutsch.ogg"},
                 {"FRA", "French", "FlagButtonFrancais.ogg"},
                 {"ENG", "English", "FlagButtonEnglish.ogg"}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.code);
        audio->clear();
        tapOn(m->languageItem);
        // The figure after the file name is the effects volume when the sound was played. The play
        // call is recorded even at volume 0, so silence does not hide a wrong or doubled sound.
        EXPECT_EQ(effectsPlayed(), std::vector<std::string>{std::string(s.sound) + " 0"});
        // Read from the file straight after the tap with no tick between, so the new code has to
        // be written out by the tap itself.
        EXPECT_EQ(stored()->store.getString("Language", ""), s.code);
        const std::string word = s.word;
        EXPECT_TRUE(shows(m->languageFlag, "Button_Language_" + word + ".png"));
        EXPECT_TRUE(shows(m->languageHead, "Head_Language_" + word + ".png"));
        EXPECT_TRUE(shows(m->aboutButtonHead, "Head_About_" + word + ".png"));
        EXPECT_TRUE(shows(m->playLabel, "Play_" + word + ".png"));
        EXPECT_TRUE(shows(m->followUsPicture, "followUs_" + word + ".png"));
    }
    // The slot screen, never opened, is built in the language of the day.
    EXPECT_EQ(m->slotMenu, nullptr);
}

// A code such as XYZ is shown as French, and the next step from it is the step from FRA, which is
// ENG.
TEST_F(OptionsTest, AnyOtherCodeShowsFrenchAndStepsToEnglish) {
    for (const char* code : {"", "XYZ", "FRA"}) {
        SCOPED_TRACE(code);
        // Drops the last pass's title, so the next one is built from the code stored below.
        eng::Director::reset();
        eng::Settings::shared().setString("Language", code);
        EXPECT_STREQ(currentLanguage().word, "French");
        MenuScene* m = openOptions();
        EXPECT_TRUE(shows(m->playLabel, "Play_French.png"));
        audio->clear();
        tapOn(m->languageItem);
        EXPECT_EQ(stored()->store.getString("Language", ""), "ENG");
        EXPECT_EQ(timesPlayed("FlagButtonEnglish.ogg"), 1);
    }
}

TEST_F(OptionsTest, TheSlotScreenFollowsTheLanguageWhetherBuiltBeforeOrAfter) {
    eng::Settings::shared().setString("Language", "ENG");
    MenuScene* m = openOptions();
    tapOn(m->languageItem);  // GER
    back();
    // 79 ticks in all, 30 more than the gate alone, so the title is back and takes the tap that
    // follows.
    step(kGateTicks + 30);
    tapOn(m->playItem);
    step(kGateTicks);
    // This is the first opening of the slot screen, after the change to German, so its pictures
    // are picked while it is built.
    EXPECT_TRUE(shows(m->newGameLabel1, "neuesSpiel_German.png"));
    EXPECT_TRUE(shows(m->confirmPicture3, "delete_German.png"));
    back();
    step(kGateTicks + 30);
    tapOn(m->optionItem);
    step(kGateTicks);
    tapOn(m->languageItem);  // FRA
    // Now the slot screen already exists, so the tap has to change its pictures in place. Other
    // rows are looked at than before, which covers more of the three.
    EXPECT_TRUE(shows(m->newGameLabel2, "neuesSpiel_French.png"));
    EXPECT_TRUE(shows(m->confirmPicture1, "delete_French.png"));
}

TEST_F(OptionsTest, SwitchesClickAtTheOldVolumeAndStoreTheirSetting) {
    eng::Settings::shared().setBool("Sound", true);
    eng::Settings::shared().setBool("Music", true);
    MenuScene* m = openOptions();
    EXPECT_TRUE(m->soundOn);
    EXPECT_TRUE(shows(m->soundPicture, "Button_SoundOn.png"));
    // The rows are one sequence on one menu, so their order matters. Each clickVolume is the
    // effects volume left by the row before: "sound off" still clicks at 1 and leaves 0, and
    // "sound on" still clicks at 0 and leaves 1.
    const struct {
        const char* name;
        // A pointer to member lets the table name the button before a menu exists; m->*t.item
        // picks it from the open one.
        eng::MenuItemSprite* MenuScene::*item;
        float clickVolume, effects, music;
        bool sound, musicOn;
        const char* soundFrame;
        const char* musicFrame;
    } taps[] = {
        {"sound off", &MenuScene::soundItem, 1.f, 0.f, 0.3f, false, true, "Button_SoundOff.png", "Button_MusicOn.png"},
        {"music off", &MenuScene::musicItem, 0.f, 0.f, 0.f, false, false, "Button_SoundOff.png", "Button_MusicOff.png"},
        {"sound on", &MenuScene::soundItem, 0.f, 1.f, 0.f, true, false, "Button_SoundOn.png", "Button_MusicOff.png"},
        {"music on", &MenuScene::musicItem, 1.f, 1.f, 0.3f, true, true, "Button_SoundOn.png", "Button_MusicOn.png"},
    };
    for (const auto& t : taps) {
        SCOPED_TRACE(t.name);
        audio->clear();
        tapOn(m->*t.item);
        EXPECT_EQ(effectsPlayed(), std::vector<std::string>{eng::format("Button.ogg %g", t.clickVolume)});
        EXPECT_EQ(eng::AudioPlayer::shared().effectsVolume(), t.effects);
        EXPECT_EQ(eng::AudioPlayer::shared().backgroundMusicVolume(), t.music);
        // The default is the opposite of the wanted value, so a key missing from the file fails
        // the check.
        EXPECT_EQ(stored()->store.getBool("Sound", !t.sound), t.sound);
        EXPECT_EQ(stored()->store.getBool("Music", !t.musicOn), t.musicOn);
        EXPECT_TRUE(shows(m->soundPicture, t.soundFrame));
        EXPECT_TRUE(shows(m->soundPictureSelected, t.soundFrame));
        EXPECT_TRUE(shows(m->musicPicture, t.musicFrame));
        // The music goes on; only its volume changes.
        EXPECT_TRUE(audio->events(eng::AudioEvent::Kind::PlayMusic).empty());
        EXPECT_TRUE(audio->events(eng::AudioEvent::Kind::StopMusic).empty());
    }
}

TEST_F(OptionsTest, ANewTitleShowsTheSwitchesAsStored) {
    // The two switches get different values, so a title that mixed up their keys would be caught.
    eng::Settings::shared().setBool("Sound", false);
    eng::Settings::shared().setBool("Music", true);
    MenuScene* m = openOptions();
    EXPECT_FALSE(m->soundOn);
    EXPECT_TRUE(m->musicOn);
    EXPECT_TRUE(shows(m->soundPicture, "Button_SoundOff.png"));
    EXPECT_TRUE(shows(m->musicPictureSelected, "Button_MusicOn.png"));
}

TEST_F(OptionsTest, OpeningTwiceKeepsTheScaleAndThePlaces) {
    for (const eng::Size& w : {eng::Size(480, 320), eng::Size(1280, 800)}) {
        SCOPED_TRACE(w.width);
        eng::Director::reset();
        MenuScene* m = startTitle(w.width, w.height);
        const float f = display::screenScale(w.width);
        // The second opening shows whether a scale or an offset builds up: a factor applied on top
        // of the last one would pass the first time and fail here.
        for (int opening = 1; opening <= 2; ++opening) {
            SCOPED_TRACE(opening);
            tapOn(m->optionItem);
            step(kGateTicks);
            // The casts give the braced list one element type, which the loop needs.
            for (eng::Node* n : {static_cast<eng::Node*>(m->soundItem), static_cast<eng::Node*>(m->musicItem),
                                 static_cast<eng::Node*>(m->aboutItem), static_cast<eng::Node*>(m->languageItem)})
                EXPECT_FLOAT_EQ(n->scale(), f);
            // Sound and music sit two sevenths of the language button's width to either side of
            // the middle: with a button 140 wide, 40 each way.
            const float apart = 2.f / 7.f * m->languageItem->boundingBox().size.width;
            EXPECT_AT(m->soundItem, eng::Vec2(w.width / 2 - apart, designPoint(0, 195).y));
            EXPECT_AT(m->musicItem, eng::Vec2(w.width / 2 + apart, designPoint(0, 195).y));
            EXPECT_AT(m->languageItem, designPoint(240, 142));
            EXPECT_AT(m->aboutItem, designPoint(240, 89));
            // The gear is off while its own screen is open and must be on again after the way
            // back, or the second opening could not start.
            EXPECT_FALSE(m->optionItem->isEnabled());
            back();
            run(1.f);
            // The gear grows back to an absolute 1, whatever the window.
            EXPECT_FLOAT_EQ(m->optionItem->scale(), 1.f);
            EXPECT_TRUE(m->optionItem->isEnabled());
            EXPECT_AT(m->playItem, designPoint(240, 175));
        }
    }
}

}  // namespace
