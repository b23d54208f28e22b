// The overlay's construction, its shared instance and the design-point map.
#include "level_ui/game_gui.h"

#include <string>

#include "app/display.h"
#include "app/live_scene.h"
#include "app/pictures.h"
#include "app/slot_keys.h"
#include "eng/audio_player.h"
#include "eng/director.h"
#include "eng/frame_cache.h"
#include "eng/log.h"
#include "eng/settings.h"

namespace {

// Non-owning pointer to the overlay built last. The constructor sets it in its last statement, and
// the destructor clears it only when it still names the dying overlay.
gameGUI* g_instance = nullptr;

// Effects the overlay plays, loaded before the level starts.
constexpr const char* kPreloads[] = {
    "CoinCollect.wav",  "PineconeCollect.wav", "SecondsRemaining.ogg",     "CollectingLife.ogg",
    "GoldCupCollecting.ogg", "Intro.ogg",      "LooseShamrock.ogg",        "GameOver.ogg",
    "GetALife.ogg",     "Pause.ogg",           "Continue.ogg",             "GoldCupLevelComplete.ogg",
    "countWon.ogg",     "LostALife.ogg",
};

// The format sets the least number of digits, not a limit: "%02d" turns 7 into "07" and leaves 123
// as "123".
eng::Ptr<eng::LabelBMFont> makeLabel(const char* fmt, int value) {
    return eng::LabelBMFont::create(eng::format(fmt, value), gameGUI::kFont);
}

// A sprite cut from the top-left corner of a separate picture file.
eng::Ptr<eng::Sprite> makeCell(const char* file, float w, float h) {
    return pictureCell(file, eng::Rect(0.f, 0.f, w, h));
}

// Looks the picture up by name in the frame cache, so the plist that holds it must have been
// loaded first; the constructor loads both sheets before it calls any of the build methods.
eng::Ptr<eng::Sprite> frame(const std::string& name) { return eng::Sprite::createWithSpriteFrameName(name); }

}  // namespace

int gameGUI::coinFrameIndex = 0;
int gameGUI::clockFrameIndex = 9;

// The constructor is protected, so outside code gets an overlay here. The result must be held or
// added to a parent, since the shared pointer does not keep it alive.
eng::Ptr<gameGUI> gameGUI::newgameGUI() { return eng::Ptr<gameGUI>(new gameGUI); }

gameGUI* gameGUI::sharedInstance() { return g_instance; }

eng::Vec2 gameGUI::designPoint(float x, float y) { return display::designPoint(x, y); }

// When a level is replaced, the new overlay may be built before the old one dies. The comparison
// keeps the old one from wiping out the pointer its successor has already set.
gameGUI::~gameGUI() {
    // The pointer outlives its level scene otherwise; callers test it.
    if (g_instance == this) g_instance = nullptr;
}

// The constructor calls the base layer's init() by its qualified name and builds everything
// itself, so calling this one later adds no second set of pieces.
bool gameGUI::init() { return true; }

void gameGUI::touchesMoved(const eng::TouchSet&) {}

void gameGUI::touchesEnded(const eng::TouchSet&) {}

void gameGUI::keyBackClicked() {}

// The order of the steps matters: scale, slot values, pine-cone cap, armour and the sound switches
// are all read by the build methods, so they must be set before those run.
gameGUI::gameGUI() {
    eng::Settings& settings = eng::Settings::shared();
    eng::FrameCache& frames = eng::FrameCache::shared();

    // 1. The layer, the map's pointer, the screen class.
    eng::Layer::init();
    scenes::clearLive(scenes::Live::map);
    const eng::Size win = eng::Director::instance().winSize();
    hudScale = display::screenScale(win.width);
    sizeFactor = display::sizeFactor(win.width);

    // 2. Batches keep the sheets' textures loaded.
    guiBatch = addChild(eng::SpriteBatch::create("GameGui.png", 29), 0);
    frames.addSpriteFramesWithFile("GameGui.plist");
    menuBatch = addChild(eng::SpriteBatch::create("IngameMenu.png", 29), 0);
    frames.addSpriteFramesWithFile("IngameMenu.plist");

    // 3. Window, tile size, the slot's values, graphics level.
    winWidth = win.width;
    winHeight = win.height;
    // Also the side of the square cells cut for the hearts and pots, so it has to be known before
    // buildHud().
    tilePixels = static_cast<float>(settings.getInt("tileSize", 0));
    resetAll();
    // Without a "currentLevel" the first level is played: its card, its bar.
    if (levelNumber < 1) {
        eng::log("Level %d is no level: playing level 1", levelNumber);
        // Level 0 would pass the % 8 test below and get a guardian bar, and cardLevelInWorld()
        // would give -1 % 8 + 1 = 0. Both rely on a level of at least 1.
        levelNumber = 1;
    }
    graphicsLevel = settings.getInt("performanceLevel", 0);

    // 4. The start values are the fields' own (game_gui.h).

    // 5. Pine-cone cap and armour grow with the slot's progress.
    int highest = 0;
    // Without a key for the current slot, highest stays 0 and the lowest step applies: ten pine
    // cones and no armour.
    if (auto key = slotKey("tempLevel", kSlotsWithM)) highest = settings.getInt(*key, 0);
    // Each bound is inclusive: 16 still gives 10 cones, 17 gives 20, 41 adds armour and 49 gives
    // 50. Those three steps fall on levels for which decideTutorial() has a hint, so change the
    // two together.
    if (highest <= 16) {
        zapfenCap = 10;
        armourAllowed = false;
    } else if (highest <= 40) {
        zapfenCap = 20;
        armourAllowed = false;
    } else if (highest <= 48) {
        zapfenCap = 20;
        armourAllowed = true;
    } else {
        zapfenCap = 50;
        armourAllowed = true;
    }

    // 6. Sounds.
    eng::AudioPlayer& audio = eng::AudioPlayer::shared();
    for (const char* effect : kPreloads) audio.preloadEffect(effect);

    // 7. Volumes from the switches.
    soundOn = settings.getBool("Sound", false);
    // The switch changes only the volume, which is why the effects above are loaded even with
    // sound off. buildMenu() later picks the switch pictures from soundOn and musicOn.
    audio.setEffectsVolume(soundOn ? 1.f : 0.f);
    musicOn = settings.getBool("Music", false);
    audio.setBackgroundMusicVolume(musicOn ? 0.3f : 0.f);

    // 8.-10. Pieces.
    buildHud();
    buildButtons();
    buildMenu();
    buildCardAndShades();
    // Starts equal to the scale buildGuardianBar() gives the green bar, so the tracked value and
    // the picture agree before the first hit.
    guardianBarScale = hudScale;
    // True for levels 8, 16, 24 and so on, the last of each world. On other levels the three
    // wizardBalken pointers stay null.
    if (levelNumber % 8 == 0) buildGuardianBar();

    // 11. Tutorial sheet and the tutorial or hint start.
    tutorialBatch = addChild(eng::SpriteBatch::create("tutorial.png", 29), 0);
    // The tutorial frames must be in the cache before the timers started by decideTutorial() fire.
    frames.addSpriteFramesWithFile("tutorial.plist");
    decideTutorial();
    // decideTutorial() may have stored a new hint count and the "Tutorial" flag; this writes them
    // out.
    settings.flush();

    // 12. Icon animation.
    schedule(&gameGUI::animationTick, 0.083f);

    // 13. Whether the next level was reached before; the shared instance.
    if (auto key = slotKey("tempLevel", kPlayerSlots))
        nextLevelReached = settings.getInt("currentLevel", 0) < settings.getInt(*key, 0);
    settings.flush();
    // Set last, so that sharedInstance() does not hand out a half-built overlay. Until here it
    // still returns the previous one or null.
    g_instance = this;
}

// Builds the counters at their starting places outside the window: the left group has negative x,
// the right group x beyond W, and icons and labels lie above H. They have to be moved in before
// the player sees them. Offsets are multiplied by u, so the layout keeps its proportions on each
// screen size.
void gameGUI::buildHud() {
    const float W = winWidth, H = winHeight, s = hudScale;
    const float u = sizeFactor * hudScale;

    eng::Ptr<eng::Sprite> bar = frame("BreakLeiste.png");
    bar->setScale(0.9f * s);
    // Without the last term the bar's upper edge would touch the window's top; 200 * u lifts it
    // from there. The scale must be set first, because contentSize() is unscaled and is multiplied
    // by scale() here.
    bar->setPosition(W / 2.f, H - bar->contentSize().height * bar->scale() / 2.f + 200.f * u);
    topBar = addChild(bar, 0);

    livesIcon = addChild(frame("Lifenew.png"), 0);
    livesIcon->setPosition(-206.f * u, H + 44.f * u);
    livesIcon->setAnchorPoint(eng::Vec2(0.8f, 0.5f));
    livesIcon->setScale(0.9f * s);

    livesLabel = addChild(makeLabel("%02d", lives), 0);
    livesLabel->setPosition(-172.f * u, H + 50.f * u);
    // With the anchor at a fifth of the width, most of the number lies right of the point, so
    // extra digits grow away from the icon on its left. The coin and zapfen labels use 0.8 to
    // mirror this on the other side.
    livesLabel->setAnchorPoint(eng::Vec2(0.2f, 0.5f));
    livesLabel->setScale(0.8f * s);

    // Addresses of the fields, so that the loop stores each new sprite in its own member.
    eng::Sprite** hearts[] = {&healthIcon1, &healthIcon2, &healthIcon3};
    const eng::Vec2 heartAt[] = {{-114.f * u, H + 59.5f * u}, {-75.f * u, H + 69.5f * u}, {-36.f * u, H + 79.5f * u}};
    for (int i = 0; i < 3; ++i) {
        *hearts[i] = addChild(makeCell("Pilz.png", tilePixels, tilePixels), 0);
        (*hearts[i])->setPosition(heartAt[i]);
        (*hearts[i])->setScale(0.65f * s);
    }
    // Lost hearts are dimmed, not removed. With health 2 only the third is dim; 3 and 4 leave all
    // three bright, and 4 is told apart by the armour icon.
    if (health == 1) {
        healthIcon2->setOpacity(100);
        healthIcon3->setOpacity(100);
    } else if (health == 2) {
        healthIcon3->setOpacity(100);
    }

    // armourIcon stays null when armour is not allowed yet, so code using it must test it. It is
    // bright only at health 4.
    if (armourAllowed) {
        armourIcon = addChild(eng::Sprite::create("ArmourPreview.png"), 0);
        armourIcon->setPosition(-26.f * u, H + 71.f * u);
        armourIcon->setScale(0.65f * s);
        armourIcon->setOpacity(health == 4 ? 255 : 100);
    }

    zapfenIcon = addChild(makeCell("ZapfenLeiste.png", 40.f, 40.f), 1);
    zapfenIcon->setPosition(W + 203.f * u, H + 12.5f * u);
    zapfenIcon->setAnchorPoint(eng::Vec2(0.2f, 0.5f));
    zapfenIcon->setScale(0.9f * s);

    zapfenLabel = addChild(makeLabel("%02d", zapfen), 1);
    zapfenLabel->setPosition(W + 168.f * u, H + 18.f * u);
    zapfenLabel->setAnchorPoint(eng::Vec2(0.8f, 0.5f));
    zapfenLabel->setScale(0.8f * s);

    coinIcon = addChild(makeCell("CoinLeiste.png", 40.f, 40.f), 0);
    coinIcon->setPosition(W + 202.f * u, H + 44.f * u);
    coinIcon->setAnchorPoint(eng::Vec2(0.2f, 0.5f));
    coinIcon->setScale(0.9f * s);
    // One animation cell of the strips, from the coin strip's texture.
    if (eng::Texture* tex = coinIcon->texture()) {
        // The cell's height comes from the texture's width and its width from the texture's
        // height: a texture 64 wide and 480 high gives cellHeight 48 and cellWidth 40. With no
        // texture both stay 0.
        cellHeight = 0.75f * static_cast<float>(tex->pixelsWide());
        cellWidth = static_cast<float>(tex->pixelsHigh()) / 12.f;
    }

    coinLabel = addChild(makeLabel("%02d", coins), 0);
    coinLabel->setPosition(W + 168.f * u, H + 49.5f * u);
    coinLabel->setAnchorPoint(eng::Vec2(0.8f, 0.5f));
    coinLabel->setScale(0.8f * s);

    eng::Sprite** pots[] = {&topfIcon1, &topfIcon2, &topfIcon3};
    const eng::Vec2 potAt[] = {{W + 33.f * u, H + 79.5f * u}, {W + 73.f * u, H + 69.5f * u}, {W + 113.f * u, H + 59.5f * u}};
    // Same order as pots and potAt, since one index runs through all three. A pot already taken in
    // the loaded slot starts bright, the others dim.
    const bool taken[] = {topfA, topfB, topfC};
    for (int i = 0; i < 3; ++i) {
        *pots[i] = addChild(makeCell("GoldKiste.png", tilePixels, tilePixels), 0);
        (*pots[i])->setPosition(potAt[i]);
        (*pots[i])->setScale(0.65f * s);
        if (!taken[i]) (*pots[i])->setOpacity(100);
    }

    timeIcon = addChild(makeCell("TimeLeiste.png", 40.f, 40.f), 1);
    timeIcon->setPosition(-203.f * u, H + 12.5f * u);
    timeIcon->setAnchorPoint(eng::Vec2(0.8f, 0.5f));
    timeIcon->setScale(0.9f * s);

    timeLabel = addChild(makeLabel("%02d", timeLeft), 1);
    timeLabel->setPosition(-159.f * u, H + 18.f * u);
    timeLabel->setScale(0.8f * s);

    // Eight digits with leading zeros, so a score of 1250 reads "00001250". The label starts
    // transparent and must be faded in as well as moved.
    scoreLabel = addChild(makeLabel("%08d", shownScore), 0);
    scoreLabel->setPosition(W / 2.f, H + 132.f * u);
    scoreLabel->setScale(0.9f * s);
    scoreLabel->setOpacity(0);
}

void gameGUI::buildButtons() {
    const float W = winWidth, s = hudScale;
    const float u = sizeFactor * hudScale;
    // One row of the table below: the member to fill, its picture and its starting place. A new
    // button needs a field and a row.
    struct Button {
        eng::Sprite** field;
        const char* frameName;
        eng::Vec2 at;
    };
    const Button buttons[] = {
        {&rightButtonIcon, "Button_Right.png", {55.f * u, -162.f * u}},
        {&leftButtonIcon, "Button_Left.png", {-145.f * u, -62.f * u}},
        {&jumpButtonIcon, "Button_Jump.png", {W + 30.f * u, -145.f * u}},
        {&shootButtonIcon, "Button_Shoot.png", {W + 160.f * u, 45.f * u}},
    };
    // These are pictures only and handle no touches here. They start transparent, each beyond the
    // left, right or bottom edge.
    for (const Button& b : buttons) {
        *b.field = addChild(frame(b.frameName), 0);
        (*b.field)->setScale(s);
        (*b.field)->setOpacity(0);
        (*b.field)->setPosition(b.at);
    }
}

void gameGUI::buildMenu() {
    const float W = winWidth, H = winHeight, s = hudScale;
    using eng::MenuItemSprite;

    const char* soundFrame = soundOn ? "BreakMenuSoundOn.png" : "BreakMenuSoundOff.png";
    eng::Ptr<eng::Sprite> soundNormal = frame(soundFrame);
    eng::Ptr<eng::Sprite> soundPressed = frame(soundFrame);
    // Both looks show the same frame, but a node can have only one parent, so the item needs two
    // sprites. The raw pointers stay valid as long as the item holds them.
    soundPicture = soundNormal.get();
    soundPicturePressed = soundPressed.get();
    eng::Ptr<MenuItemSprite> sound = MenuItemSprite::create(soundNormal, soundPressed, this, &gameGUI::pushSound);
    // One window width left of the flush position in the upper left corner: with W = 480 and a
    // picture 60 wide, x is 30 - 480 = -450. The music switch does the same at the lower edge.
    sound->setPosition(soundPicture->contentSize().width / 2.f - W, H - soundPicture->contentSize().height / 2.f);
    sound->setScale(1.f);

    const char* musicFrame = musicOn ? "BreakMenuMusicOn.png" : "BreakMenuMusicOff.png";
    eng::Ptr<eng::Sprite> musicNormal = frame(musicFrame);
    eng::Ptr<eng::Sprite> musicPressed = frame(musicFrame);
    musicPicture = musicNormal.get();
    musicPicturePressed = musicPressed.get();
    eng::Ptr<MenuItemSprite> music = MenuItemSprite::create(musicNormal, musicPressed, this, &gameGUI::pushMusic);
    music->setPosition(musicPicture->contentSize().width / 2.f - W, musicPicture->contentSize().height / 2.f);
    music->setScale(1.f);

    // Buttons whose pressed look is their normal picture, grown.
    auto button = [this](const char* frameName, auto method, float scale) {
        // The method's type is left open because pushResume() takes no argument while the other
        // handlers take the sender.
        eng::Ptr<MenuItemSprite> item = frameButton(frameName, this, method);
        item->setScale(scale);
        return item;
    };
    eng::Ptr<MenuItemSprite> resume = button("BreakButtonResume.png", &gameGUI::pushResume, 1.f);
    // Resume, retry and map form a column in the middle. In an 800 x 480 window this point becomes
    // (400, 285).
    resume->setPosition(designPoint(240.f, 190.f));
    // No position is set for this item here, so it needs one before it is shown.
    eng::Ptr<MenuItemSprite> next = button("BreakButtonMainNext.png", &gameGUI::pushNext, s);
    eng::Ptr<MenuItemSprite> retry = button("BreakButtonRetry.png", &gameGUI::pushRestart, s);
    retry->setPosition(designPoint(240.f, 130.f));
    eng::Ptr<MenuItemSprite> map = button("BreakButtonMainMenu.png", &gameGUI::pushMainMenu, s);
    map->setPosition(designPoint(240.f, 70.f));
    // Parked far outside the window on every screen.
    eng::Ptr<MenuItemSprite> promo = button("BreakButtonMainMenu.png", &gameGUI::pushPromoApp, 1.f);
    promo->setPosition(designPoint(7790.f, 270.f));
    promo->setRotation(-10.f);
    eng::Ptr<MenuItemSprite> facebook = button("Button_Facebook.png", &gameGUI::pushFacebook, s);
    // Design x ends at 480, so 1000 lies well past the right edge. Both of these buttons share the
    // spot and are transparent too.
    facebook->setPosition(designPoint(1000.f, 25.f));
    facebook->setOpacity(0);
    eng::Ptr<MenuItemSprite> twitter = button("Button_Twitter.png", &gameGUI::pushTwitter, s);
    twitter->setPosition(designPoint(1000.f, 25.f));
    twitter->setOpacity(0);

    // The fields only point at the items. The local pointers keep them alive until the menu
    // created below takes them as children.
    soundItem = sound.get();
    musicItem = music.get();
    resumeItem = resume.get();
    nextItem = next.get();
    retryItem = retry.get();
    mapItem = map.get();
    promoItem = promo.get();
    facebookItem = facebook.get();
    twitterItem = twitter.get();

    eng::Ptr<eng::Menu> menu = eng::Menu::create(resume, retry, map, promo, sound, music, next, facebook, twitter);
    // The menu starts both deaf to touches and invisible; opening it means undoing both.
    menu->setTouchEnabled(false);
    menu->setPosition(0.f, 0.f);
    // At z 5 the menu lies above the counters and intro bands (0 and 1) but below the card's
    // numbers (6).
    pauseMenu = addChild(menu, 5);
    pauseMenu->setVisible(false);
    // The switches do not grow when touched; their pressed look is tinted.
    soundItem->setDarkNormal(true);
    musicItem->setDarkNormal(true);
}

void gameGUI::buildCardAndShades() {
    const float W = winWidth, H = winHeight;

    cardLivesLabel = addChild(makeLabel("%02d", lives), 6);
    cardLivesLabel->setPosition(designPoint(273.f, 147.f));
    // Level 18, for example, is shown as world 17 / 8 + 1 = 3 and level 17 % 8 + 1 = 2.
    cardLevelLabel = addChild(makeLabel("%02d", cardLevelInWorld()), 6);
    cardLevelLabel->setPosition(designPoint(320.f, 198.f));
    cardWorldLabel = addChild(makeLabel("%02d", cardWorld()), 6);
    cardWorldLabel->setPosition(designPoint(250.f, 198.f));
    cardLivesLabel->setVisible(false);
    cardLevelLabel->setVisible(false);
    cardWorldLabel->setVisible(false);

    // The negative z draws the shade behind the overlay's own pieces, so it darkens the level but
    // not the counters or the menu.
    pauseShade = addChild(eng::LayerColor::create(eng::Color4B(0, 0, 0, 175), W, H), -1);
    pauseShade->setPosition(0.f, 0.f);
    // Replaces the 175 given with the colour, so 150 is the opacity in effect.
    pauseShade->setOpacity(150);
    pauseShade->setVisible(false);

    // 100 design units in window pixels: 150 when H is 480. The top band spans 230 to 330 and so
    // overlaps the window's edge by 10 units; the bottom one spans 0 to 100, leaving 130 units
    // between them.
    const float bandHeight = H / 320.f * 100.f;
    introBandTop = addChild(eng::LayerColor::create(eng::Color4B(0, 0, 0, 255), W, bandHeight), 1);
    introBandTop->setPosition(designPoint(0.f, 230.f));
    introBandBottom = addChild(eng::LayerColor::create(eng::Color4B(0, 0, 0, 255), W, bandHeight), 1);
    introBandBottom->setPosition(designPoint(0.f, 0.f));
    introShade = addChild(eng::LayerColor::create(eng::Color4B(0, 0, 0, 150), W, H), 1);
    // Lowered by 10 units, the shade ends at 310; the strip above it is already covered by the top
    // band.
    introShade->setPosition(designPoint(0.f, -10.f));
}

// The green bar lies over a red one of the same centre, so red shows wherever green has shrunk.
// All three pictures start hidden.
void gameGUI::buildGuardianBar() {
    const float s = hudScale;
    // Made first because the two bars are placed relative to it, but added last so that it is
    // drawn over them.
    eng::Ptr<eng::Sprite> rim = eng::Sprite::create("Balken_Rahmen.png");
    rim->setPosition(designPoint(240.f, 255.f));
    rim->setScale(s);
    rim->setVisible(false);
    // Moves both bars up from the rim's centre by 19.2% of its scaled height: 9.6 pixels for a rim
    // 50 high at scale 1.
    const float lift = 0.192f * rim->contentSize().height * s;

    wizardBalkenBack = addChild(eng::Sprite::create("Balken_Red.png"));
    wizardBalkenBack->setPosition(rim->position() + eng::Vec2(0.f, lift));
    wizardBalkenBack->setScale(s);
    wizardBalkenBack->setVisible(false);

    wizardBalken = addChild(eng::Sprite::create("Balken_Green.png"));
    // Anchored at its left edge, the bar keeps that edge in place when its horizontal scale drops.
    // The position below makes up for it by going half the scaled width to the left: 200 pixels
    // for a picture 200 wide at scale 2.
    wizardBalken->setAnchorPoint(eng::Vec2(0.f, 0.5f));
    wizardBalken->setPosition(rim->position() +
                              eng::Vec2(-0.5f * wizardBalken->contentSize().width * s, lift));
    wizardBalken->setScale(s);
    wizardBalken->setVisible(false);

    // The frame lies above the other two.
    wizardBalkenFrame = addChild(rim);
}

// Starts at most one of two things: a hint tied to this level or, failing that, the controls
// tutorial if it has not been started before. tutorialStep records the choice: 10 for a hint, -1
// for the tutorial, 0 for neither.
void gameGUI::decideTutorial() {
    eng::Settings& settings = eng::Settings::shared();
    const auto progressKey = slotKey("tempTutorial", kPlayerSlots);
    // Counts the hints already shown in this slot. Without a key it is 0, so only the first hint
    // can match.
    int progress = progressKey ? settings.getInt(*progressKey, 0) : 0;

    struct Hint {
        int progress, level;
        const char* line;
    };
    static const Hint kHints[] = {
        {0, 17, "Tutorial 1 - 20 Bockerl"}, {1, 25, "Tutorial 2 - Wallslide"}, {2, 33, "Tutorial 3 - Enterhaken"},
        {3, 41, "Tutorial 4 - Helm"},       {4, 49, "Tutorial 5 - 50 bockerl"},
    };
    for (const Hint& h : kHints) {
        // Hints come strictly in order: level 25 shows its hint only when the count is 1, so a
        // slot that has not had the one from level 17 gets none there.
        if (h.progress != progress || h.level != levelNumber) continue;
        eng::log("%s", h.line);
        setTouchEnabled(true);
        tutorialStep = 10;
        // The count goes up as soon as the hint is scheduled, so leaving the level within the 3.5
        // seconds still uses it up.
        scheduleOnce(&gameGUI::Tutorial2, 3.5f);
        progress += 1;
        break;
    }
    if (progressKey) settings.setInt(*progressKey, progress);

    // Unlike the hint count, this flag is not tied to a slot: once set, it holds for all of them.
    if (settings.getBool("Tutorial", false)) {
        if (tutorialStep != 10) tutorialStep = 0;
    } else if (tutorialStep != 10) {
        // Reached only when no hint was started, so a hint leaves the flag alone and the controls
        // tutorial waits for a later level.
        settings.setBool("Tutorial", true);
        scheduleOnce(&gameGUI::Tutorial1, 3.5f);
        setTouchEnabled(true);
        tutorialStep = -1;
    }
}
