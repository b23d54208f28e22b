// The map's creation and construction, its entry states and the helpers all
// its parts share.
#include "world_map/world_level_scene.h"

#include <string>

#include "app/bridge.h"
#include "app/display.h"
#include "app/level_sheets.h"
#include "app/pictures.h"
#include "app/slot_keys.h"
#include "eng/director.h"
#include "eng/frame_cache.h"
#include "eng/log.h"
#include "eng/settings.h"
#include "world_map/map_common.h"

using map_common::frameSprite;
using map_common::kPageStride;
using map_common::multiplyScale;

// Carries the entry state from sceneWithState to init, which takes no argument. It keeps its last
// value, so a map made without sceneWithState enters in the state used before.
int WorldLevelScene::entryState = 0;
bool WorldLevelScene::storyRemovalRequested = false;

namespace {

constexpr const char* kFont = "Jump_GUI_font.fnt";
// Drawing order of the map, from the back: the full-window background at 0, the far and near
// backgrounds at 2, the strip, the level layer and the island's menu at 3, score and lives at 4,
// and the life head, page dots and comic button at 5.
constexpr int kHudZ = 5;
constexpr int kLabelZ = 4;
constexpr int kLayerZ = 3;
constexpr int kBackgroundZ = 2;

// Level doors 1-8 on the two pages of the level layer, design points.
constexpr eng::Vec2 kLevelDoorPlaces[] = {{60, 170},  {180, 190}, {300, 180}, {420, 210},
                                          {640, 195}, {760, 175}, {880, 185}, {1000, 215}};
// World doors 1-8 on the strip, 240 design units apart, design points.
constexpr eng::Vec2 kWorldDoorPlaces[] = {{240, 170},  {480, 170},  {720, 290},  {960, 290},
                                          {1200, 290}, {1440, 170}, {1680, 170}, {1920, 290}};
// The dot of world n stands at 153 + 22 (n - 1): world 1 at 153, world 5 at 241.
constexpr float kPageDotX = 153.f;
constexpr float kPageDotStep = 22.f;
constexpr float kPageDotY = 68.f;
// The two level page dots share the height of the world dots and stand among them, so the entry
// functions hide one set by opacity when they show the other.
constexpr eng::Vec2 kLevelPageDots[] = {{231, 68}, {253, 68}};
constexpr float kIslandButtonScale = 1.1f;
// The level layer's x on page p is 5 - 580 (p - 1) design units at entry.
constexpr float kPageOffset = 5.f;

}  // namespace

eng::Ptr<eng::Scene> WorldLevelScene::sceneWithState(int state) {
    // Must be set before scene() runs, because init reads it while the map is being built.
    entryState = state;
    return scene();
}

eng::Vec2 WorldLevelScene::designPoint(float x, float y) { return display::designPoint(x, y); }

WorldLevelScene::~WorldLevelScene() = default;

bool WorldLevelScene::init() {
    if (!eng::Layer::init()) return false;
    // initWithState has a single way out and returns true, so the base layer alone can make init
    // fail.
    initWithState(entryState);
    return true;
}

void WorldLevelScene::setPerformanceLevel(int level) {
    eng::Settings::shared().setInt("performanceLevel", level);
    eng::Settings::shared().flush();
}

// Builds the whole map in a fixed order. buildHead reads the slot's progress and makes the comic
// button, buildPageDotsAndIsland places that button and makes the island's menu, and buildDoors
// needs both the stored world and that menu. The entry function for the state then picks the view,
// and the screen scale comes last. A state other than 0, 1 or 2 skips the entry functions, which
// is why mapBackground is tested before use.
bool WorldLevelScene::initWithState(int state) {
    eng::Settings& settings = eng::Settings::shared();
    eng::FrameCache& frames = eng::FrameCache::shared();

    // 1.-2. Only the map's sheets stay in the frame cache; the other scenes'
    // pointers go.
    unloadLevelSheets();
    frames.addSpriteFramesWithFile("Menu.plist");
    frames.addSpriteFramesWithFile("LevelSelect.plist");
    scenes::clearLive(scenes::Live::level);
    scenes::clearLive(scenes::Live::title);
    setKeypadEnabled(true);
    eng::log("World Level Scene init after remove!");

    // 3. Window, tile size, sounds; the map is live.
    const eng::Size win = eng::Director::instance().winSize();
    windowHeight = win.height;
    windowWidth = win.width;
    mapTileSize = static_cast<float>(settings.getInt("tileSize", 0));
    audio = &eng::AudioPlayer::shared();
    audio->preloadEffect("WorldLocked.ogg");
    audio->preloadEffect("WorldUnlockedLocked.ogg");
    settings.setBool("inGame", false);
    setTouchEnabled(true);
    makeLive();

    // 4.-15. Score, lives, comic button, page dots and the island's buttons.
    buildHead();
    // This local pointer holds the island's menu until buildDoors adds it to the map; until then
    // the menu has no parent.
    const eng::Ptr<eng::Menu> island = buildPageDotsAndIsland();
    // 16.-27. Doors, strip, level layer and backgrounds.
    calcWorldLevel();
    buildDoors(island);

    // 28. Input is ready; the level layer rests at its origin.
    inputReady = true;
    settleCounter = 0;
    busy = false;
    highlightActive = false;
    // The starting point for the entry functions: enterNewGame shifts the layer from here, while
    // enterLevelMap gives it a new place.
    levelLayer->setPosition(designPoint(0.f, 0.f));

    // 29. The first view.
    if (state == 0)
        enterNewGame();
    else if (state == 1 || state == 2)
        enterLevelMap(state);

    // 30.-31. The full-window background and the level backgrounds' places.
    if (mapBackground) mapBackground->setPosition(designPoint(240.f, 160.f));
    eng::log("after levelsBG2 add");
    doorUnderFinger = 0;
    // Comes after the entry function, because it reads worldMapMode and the position of the strip
    // or the level layer, which that function sets.
    placeLevelBackgrounds();

    // 32. The current world's dot is lit; the frame step runs.
    if (eng::Sprite* dot = pageDot(currentWorld)) dot->setColor(eng::colors::white);
    // The dots were all dimmed when built, so lighting this one is what marks the current world.
    // pageDot gives null for a world without a dot, hence the test above.
    scheduleUpdate();

    // 33.-34. Screen scale.
    applyScreenScale();
    // The island's scale now includes the screen scale, so the buttons are placed again with it,
    // this time in height as well.
    placeIslandButtons(islandSprite->scale());

    eng::log("end of init WorldLevel Scene");
    settings.flush();
    return true;
}

// Builds the top row (life head, score and lives) from the slot's stored progress, and the comic
// button, which buildPageDotsAndIsland places later.
void WorldLevelScene::buildHead() {
    eng::Settings& settings = eng::Settings::shared();
    const float W = windowWidth, H = windowHeight;

    lifeHead = addChild(eng::Sprite::create("LifeHead.png"), kHudZ);
    lifeHead->setPosition(designPoint(25.f, 300.f));
    // Stays false when the slot has no end story key; showComicForWorld then keeps the comic
    // button hidden in world 8.
    endStoryUnlocked = false;

    // The slot's progress; slot M has no end story.
    if (auto key = slotKey("tempLevel")) {
        // The one test of the tempLevel key stands for the four keys below as well, which are
        // dereferenced untested. Without a key these members keep the values they had.
        reachedLevel = settings.getInt(*key, 0);
        currentWorld = settings.getInt(*slotKey("WorldState"), 0);
        currentPage = settings.getInt(*slotKey("LevelState"), 0);
        score = settings.getInt(*slotKey("tempPoints"), 0);
        lives = settings.getInt(*slotKey("tempLifes"), 0);
    }
    if (auto key = slotKey("endStory", kPlayerSlots)) endStoryUnlocked = settings.getBool(*key, false);

    eng::Ptr<eng::LabelBMFont> scoreText = eng::LabelBMFont::create(eng::format("%08d", score), kFont);
    eng::Ptr<eng::LabelBMFont> livesText = eng::LabelBMFont::create(eng::format("%02d", lives), kFont);
    eng::log("World Level Scene init after lifelabel!");
    // Head and labels get their final scale here, from the window's width; applyScreenScale leaves
    // them out, and adding them there would scale them twice.
    const double divisor = display::referenceWidth(W);
    const float labelScale = static_cast<float>(static_cast<double>(W) * 0.8 / divisor);
    scoreText->setScale(labelScale);
    livesText->setScale(labelScale);
    lifeHead->setScale(static_cast<float>(static_cast<double>(W) * 0.45 / divisor));
    scoreLabel = addChild(scoreText, kLabelZ);
    livesLabel = addChild(livesText, kLabelZ);

    // A slot the title menu has just started carries the marker score 1.
    if (score == 1) {
        // The label was made above with the marker in it, so it is rewritten along with the
        // member. Nothing is written to the settings here.
        score = 0;
        scoreLabel->setString(eng::format("%08d", 0));
    }

    eng::Ptr<eng::MenuItemSprite> comic = frameButton("button_playcomic.png", this, &WorldLevelScene::pushStory);
    comicItem = comic.get();
    comicMenu = addChild(eng::Menu::create(comic), kHudZ);
    // With the menu at the origin, the button's own position is its place in the window.
    comicMenu->setPosition(designPoint(0.f, 0.f));

    scoreLabel->setPosition(designPoint(425.f, 301.5f));
    const float headWidth = lifeHead->contentSize().width;
    const float gap = display::isWide(W) ? headWidth / 5.f : 0.25f * headWidth;
    // Measured from the head, so the head must be placed and scaled first. With W = 480, a window
    // that is not wide, a head picture 40 wide and a label scale of 0.8, x is 25 + 15 + 0.25 * 40
    // * 0.8 = 48.
    livesLabel->setPosition(lifeHead->positionX() + 15.f * W / 480.f + gap * livesLabel->scale(),
                            301.5f * H / 320.f);
}

// Makes both sets of page dots and the island's three buttons. The returned menu is placed and
// added by buildDoors, once the island exists.
eng::Ptr<eng::Menu> WorldLevelScene::buildPageDotsAndIsland() {
    levelPageDots[0] = addChild(frameSprite("pageindicator_on.png"), kHudZ);
    levelPageDots[1] = addChild(frameSprite("pageindicator_off.png"), kHudZ);
    for (eng::Sprite* dot : levelPageDots) dot->setScale(1.f);
    pageDots = eng::Array<eng::Sprite>::create();

    // The island's buttons darken instead of growing when pressed.
    eng::Ptr<eng::MenuItemSprite> facebook = frameButton("Button_Facebook.png", this, &WorldLevelScene::pushFacebook);
    eng::Ptr<eng::MenuItemSprite> twitter = frameButton("Button_Twitter.png", this, &WorldLevelScene::pushTwitter);
    eng::Ptr<eng::MenuItemSprite> promo = pictureButton("promoButton.png", this, &WorldLevelScene::pushPromo);
    facebookItem = facebook.get();
    twitterItem = twitter.get();
    promoItem = promo.get();
    for (eng::MenuItemSprite* item : {facebookItem, twitterItem, promoItem}) item->setDarkNormal(true);
    eng::log("World Level Scene init 1!");

    // One dot for each world and one for the island. Dot i belongs to world i + 1, so pageDot
    // subtracts one, and the tags here start at 0 while the tags of the doors start at 1.
    for (int i = 0; i < kIslandPage; ++i) {
        eng::Sprite* dot = addChild(frameSprite("pageindicator_off.png"), kHudZ);
        pageDots->add(dot);
        dot->setPosition(designPoint(kPageDotX + kPageDotStep * static_cast<float>(i), kPageDotY));
        dot->setScale(1.f);
        dot->setTag(i);
        dot->setColor(map_common::kDimDot);
    }
    for (int i = 0; i < 2; ++i) levelPageDots[i]->setPosition(designPoint(kLevelPageDots[i].x, kLevelPageDots[i].y));
    comicItem->setPosition(designPoint(443.f, 80.f));
    showAdsJNI("1");

    eng::Ptr<eng::Menu> menu = eng::Menu::create(facebook, twitter, promo);
    islandMenu = menu.get();
    return menu;
}

// Makes the doors, the strip with the island, the level layer and the two level backgrounds. Doors
// are laid out and placed before they become children, and everything keeps its unscaled size
// until applyScreenScale.
void WorldLevelScene::buildDoors(const eng::Ptr<eng::Menu>& island) {
    const float W = windowWidth, H = windowHeight;

    // 17.-18. The doors, laid out for their pictures; English world titles
    // in every language.
    for (int w = 1; w <= kWorlds; ++w) {
        eng::Ptr<WorldSprite> door = WorldSprite::create(eng::format("World%02d_WorldDoor.png", w));
        // The layout takes the picture's own size, so it does not depend on the scale the door
        // gets later.
        door->setChildPositionsWithSize(door->contentSize());
        door->getNameSprite()->setDisplayFrameWithName(eng::format("World%02d_Title_EN.png", w));
        worldDoors[w - 1] = door;
    }
    for (int t = 1; t <= kDoorsPerWorld; ++t) {
        eng::Ptr<LevelSprite> door = LevelSprite::create(eng::format("World%02d_LevelDoor.png", t));
        door->setChildPositionsWithSize(door->contentSize());
        levelDoors[t - 1] = door;
    }

    // 19.-20. The sheet of the stored world and its backgrounds.
    eng::log("State: %d!!", currentWorld);
    // Goes before the background sprites below, which ask the cache for frame names shared by all
    // worlds. For a world without a sheet worldSheet gives null and nothing is added.
    if (const char* sheet = map_common::worldSheet(currentWorld))
        eng::FrameCache::shared().addSpriteFramesWithFile(sheet);
    eng::Ptr<eng::Sprite> far = frameSprite("Background_1_1b.png");
    eng::Ptr<eng::Sprite> near = frameSprite("Background_1_1a.png");

    // 21.-22. Door places; the strip carries the world doors and the island.
    for (int t = 0; t < kDoorsPerWorld; ++t)
        levelDoors[t]->setPosition(designPoint(kLevelDoorPlaces[t].x, kLevelDoorPlaces[t].y));
    // A transparent layer used as a carrier: moving it moves the world doors and the island
    // together.
    eng::Ptr<eng::LayerColor> strip = eng::LayerColor::create(eng::Color4B(0, 0, 0, 0), W, H);
    strip->setPosition(designPoint(0.f, 0.f));
    for (int w = 0; w < kWorlds; ++w)
        worldDoors[w]->setPosition(designPoint(kWorldDoorPlaces[w].x, kWorldDoorPlaces[w].y));

    // 23.-24. The island one page after door 8, its menu over it.
    eng::Ptr<eng::Sprite> isle = eng::Sprite::create("promoIsland.png");
    const eng::Vec2 door8 = worldDoors[kWorlds - 1]->position();
    // 240 design units is the distance between two world doors, so the island stands at 1920 + 240
    // = 2160, like a ninth door.
    isle->setPosition(door8.x + 240.f * W / 480.f, door8.y);
    // The menu is a child of the map and not of the strip, so it does not follow the strip by
    // itself; its place is the sum of both positions.
    islandMenu->setPosition(strip->position() + isle->position());
    isle->setScale(kIslandScale);
    islandSprite = isle.get();
    // Reads the island through islandSprite and uses its scale, so both must be set before this
    // call.
    placeIslandButtons(1.f);
    for (eng::MenuItemSprite* item : {facebookItem, twitterItem, promoItem}) item->setScale(kIslandButtonScale);

    // 25. The strip and its children.
    worldStrip = addChild(strip, kLayerZ);
    // The tag of a door is its world number; the island gets a tag of its own.
    for (int w = 0; w < kWorlds; ++w) worldStrip->addChild(worldDoors[w], 0, w + 1);
    worldStrip->addChild(isle, 0, kIslandTag);
    addChild(island, kLayerZ);

    // 26.-27. The level layer and its doors; door 5 has the flag.
    eng::Ptr<eng::LayerColor> levels = eng::LayerColor::create(eng::Color4B(0, 0, 0, 0), W, H);
    const eng::Vec2 bg = backgroundScale();
    far->setScale(bg.x, bg.y);
    near->setScale(bg.x, bg.y);
    // Hidden until showComicForWorld decides by world; entering by way of enterNewGame does not
    // call it.
    comicItem->setVisible(false);
    levelLayer = addChild(levels, kLayerZ);
    for (int t = 0; t < kDoorsPerWorld; ++t) levelLayer->addChild(levelDoors[t], 0, t + 1);
    farBackground = addChild(far, kBackgroundZ);
    nearBackground = addChild(near, kBackgroundZ);
    // Index 4 is door 5. Its layout was done in the loop above, which the flag needs.
    levelDoors[4]->setLevelWithFlag();
}

// State 0: the world map, and the first story comic over it.
void WorldLevelScene::enterNewGame() {
    const float W = windowWidth;
    eng::log("New Game!");
    setLevels();
    saveState();
    for (const eng::Ptr<eng::Sprite>& dot : *pageDots) dot->setDisplayFrameWithName("pageindicator_off.png");
    if (eng::Sprite* dot = pageDot(currentWorld)) dot->setDisplayFrameWithName("pageindicator_on.png");
    // Moves the layer up by the window's width, not its height: at 480 x 320 it rests at y = 480,
    // above the top edge.
    levelLayer->setPositionY(levelLayer->positionY() + W);
    levelLayer->setVisible(false);
    // The level page dots stay children and are made invisible by opacity, as enterLevelMap does
    // with the world dots.
    for (eng::Sprite* dot : levelPageDots) dot->setOpacity(0);
    worldMapMode = true;
    addWorldClouds();
    const eng::Vec2 bg = backgroundScale();
    mapBackground = addChild(frameSprite("LevelSelectBG.png"), 0);
    mapBackground->setScale(bg.x, bg.y);
    farBackground->setVisible(false);
    nearBackground->setVisible(false);
    setWorlds();
    // initWithState sets inputReady just before it calls this function. Clearing it here marks
    // input as not ready while the story lies over the map.
    if (inputReady) {
        inputReady = false;
        settleCounter = 0;
        openStoryLayer();
    }
    eng::log("New game 2");
}

// State 1 (continue a slot: its highest world) and 2 (back from a level:
// the world of "currentLevel"): a level map.
void WorldLevelScene::enterLevelMap(int state) {
    const float W = windowWidth, H = windowHeight;
    if (state == 1) {
        eng::log("Slot Menu!");
        currentWorld = highestWorld;
        // Doors 1 to 4 are on page 1 and doors 5 to 8 on page 2.
        currentPage = highestLevelInWorld <= 4 ? 1 : 2;
    } else {
        eng::log("Von Ingame!");
        audio->playBackgroundMusic("MainMenu.mp3", true);
        const int level = eng::Settings::shared().getInt("currentLevel", 0);
        // Multiples of 8 are the last door of a world and need their own case: level 16 is world
        // 2, page 2, but the other formula would give 16 / 8 + 1 = 3 and page 1. Level 13 gives
        // world 13 / 8 + 1 = 2 and, with remainder 5, page 2; level 11 has remainder 3 and gives
        // page 1.
        if (level % 8 == 0) {
            currentWorld = level / 8;
            currentPage = 2;
        } else {
            currentWorld = level / 8 + 1;
            currentPage = level % 8 <= 4 ? 1 : 2;
        }
    }
    // Follows the choice of world and page above, so that saveState runs with the new values.
    setLevels();
    saveState();
    levelLayer->setVisible(true);
    // The strip goes wholly above the window.
    const eng::Vec2 at = worldStrip->position();
    // From the origin, where buildDoors puts the strip, this gives x = 0 and y = W * H / 320: 480
    // in a window of 480 x 320, 1920 in one of 960 x 640.
    worldStrip->setPosition(at.x * W / 480.f, (at.y + W) * H / 320.f);
    for (const eng::Ptr<eng::Sprite>& dot : *pageDots) {
        dot->setDisplayFrameWithName("pageindicator_off.png");
        dot->setOpacity(0);
    }
    // Page 1 puts the layer at 5 and page 2 at 5 - 580 = -575. Door 1 (x 60) and door 5 (x 640)
    // then both appear at 65, so the two pages look alike.
    levelLayer->setPosition(designPoint(kPageOffset - kPageStride * static_cast<float>(currentPage - 1), 0.f));
    for (eng::Sprite* dot : levelPageDots) dot->setOpacity(255);
    worldMapMode = false;
    // Needs currentWorld as chosen above.
    showComicForWorld();
    eng::log("State before addWorldLevelStyle: %d", currentWorld);
    addWorldLevelStyle();
    if (state == 2) eng::log("after addWorldLevelStyle");
    mapBackground = addChild(frameSprite("Background_2.png"), 0);
    farBackground->setVisible(true);
    nearBackground->setVisible(true);
    const eng::Vec2 bg = backgroundScale();
    mapBackground->setScale(bg.x, bg.y);
    // Of the two states handled here, state 1 alone goes on to setWorlds.
    if (state == 2)
        eng::log("after levelsBG2");
    else
        setWorlds();
}

// Derives the places of both level backgrounds from the scroll position, so they move more slowly
// than the doors. With one pixel to the unit and the first parallax variant off, level page 1 (X =
// 5) puts the far one at (5 + 275) * 0.33 = 92.4 and page 2 (X = -575) at -99: a scroll of 580
// moves it by 191.4.
void WorldLevelScene::placeLevelBackgrounds() {
    const float w = unitX();
    const float h = unitY();
    struct Layout {
        float offset, factor, designY, nearStep;
    };
    // By view and parallax variant: far x = (X + offset·w)·factor.
    const Layout layout = worldMapMode ? (backgroundVariant ? Layout{275.f, 0.2f, 65.f, 560.f}
                                                            : Layout{275.f, 0.2f, 150.f, 560.f})
                                       : (backgroundVariant ? Layout{250.f, 0.67f, 80.f, 525.5f}
                                                            : Layout{275.f, 0.33f, 150.f, 525.5f});
    // The carrier that scrolls in the current view: the strip on the world map, the level layer on
    // a level map.
    const float X = worldMapMode ? worldStrip->positionX() : levelLayer->positionX();
    farBackground->setPosition((X + layout.offset * w) * layout.factor, layout.designY * h);
    // The near background hangs on the far one at a fixed distance, so the far one must be placed
    // first and both move at the same rate.
    nearBackground->setPosition(farBackground->positionX() + layout.nearStep * w, farBackground->positionY());
}

// Multiplies the scales set during construction, so it has to run once and after them: a second
// run would scale everything again, and a later setScale would wipe the factor out. Labels, life
// head and backgrounds are left out because they already got scales based on the window.
void WorldLevelScene::applyScreenScale() {
    const float ss = screenScale();
    for (eng::Node* node : {static_cast<eng::Node*>(promoItem), static_cast<eng::Node*>(facebookItem),
                            static_cast<eng::Node*>(twitterItem), static_cast<eng::Node*>(comicItem),
                            static_cast<eng::Node*>(levelPageDots[0]), static_cast<eng::Node*>(levelPageDots[1]),
                            static_cast<eng::Node*>(islandSprite)})
        multiplyScale(node, ss);
    for (const eng::Ptr<WorldSprite>& door : worldDoors) multiplyScale(door.get(), ss);
    for (const eng::Ptr<LevelSprite>& door : levelDoors) multiplyScale(door.get(), ss);
    for (const eng::Ptr<eng::Sprite>& dot : *pageDots) multiplyScale(dot.get(), ss);
}

// The buttons stand on the island, by its size and scale k; the heights are
// scaled by `heightFactor` (1 while the island has its own scale only, k
// once the screen scale is in).
void WorldLevelScene::placeIslandButtons(float heightFactor) {
    // Offsets count from the island's position, where the menu has its origin. For an island of
    // 300 x 180 with k = 1 and heightFactor 1, the first button stands at (-100 + 10, 10) = (-90,
    // 10); with both at 2 it stands at (-180, 20).
    const eng::Size size = islandSprite->contentSize();
    const float w = size.width, h = size.height, k = islandSprite->scale();
    facebookItem->setPosition((-w / 3.f + w / 30.f) * k, h / 18.f * heightFactor);
    promoItem->setPosition(-w / 28.f * k, -h / 6.2f * heightFactor);
    twitterItem->setPosition(w / 3.5f * k, -h / 3.9f * heightFactor);
}

// ---- shared helpers --------------------------------------------------------------------------

float WorldLevelScene::screenScale() const { return display::screenScale(windowWidth); }

eng::Vec2 WorldLevelScene::backgroundScale() const {
    return display::backdropScale(eng::Size(windowWidth, windowHeight));
}

// Takes world numbers from 1, with the island as the page after the worlds. Other numbers give
// null, so callers have to test the result.
eng::Sprite* WorldLevelScene::stripDoor(int world) const {
    if (world >= 1 && world <= kWorlds) return worldDoors[world - 1].get();
    if (world == kIslandPage) return islandSprite;
    return nullptr;
}

eng::Sprite* WorldLevelScene::pageDot(int world) const {
    // Null before the dots are built and for numbers outside the row. The island's page has a dot
    // too, so it is a valid number here.
    if (!pageDots || world < 1 || world > pageDots->count()) return nullptr;
    return pageDots->at(world - 1);
}

// Door numbers run from 1, as the tags on the level layer do; anything else gives null.
LevelSprite* WorldLevelScene::levelDoor(int door) const {
    if (door < 1 || door > kDoorsPerWorld) return nullptr;
    return levelDoors[door - 1].get();
}

// Shows the button in worlds 1 and 2, and in world 8 once the end story is unlocked; worlds 3 to 7
// hide it. A number outside the worlds leaves the button as it was.
void WorldLevelScene::showComicForWorld() {
    if (currentWorld < 1 || currentWorld > kWorlds) return;
    const bool comic = currentWorld == 1 || currentWorld == 2 || (currentWorld == 8 && endStoryUnlocked);
    comicItem->setVisible(comic);
}

// Uses the player that initWithState stores in audio, so it must not be called before that.
void WorldLevelScene::playEffect(const char* file) const { audio->playEffect(file); }

// ---- map_common ----------------------------------------------------------------------------------

namespace map_common {

eng::Ptr<eng::Sprite> frameSprite(const std::string& name) { return eng::Sprite::createWithSpriteFrameName(name); }

void showDoorFrame(eng::Sprite* door, const std::string& name) {
    if (eng::SpriteFrame* frame = eng::FrameCache::shared().frameOrMissing(name)) {
        // The door was built without a picture, so it is first initialised with the frame's
        // texture, area and rotation, and then given the frame itself. With no frame found,
        // neither step runs and the door is left untouched.
        door->initWithTexture(frame->texture(), frame->rect(), frame->isRotated());
        door->setDisplayFrame(frame);
    }
}

void multiplyScale(eng::Node* node, float factor) {
    // Works on the two axes separately: (-1.1, 1.1) times 2 gives (-2.2, 2.2), where one common
    // scale would lose the sign. A null node is skipped.
    if (node) node->setScale(node->scaleX() * factor, node->scaleY() * factor);
}

}  // namespace map_common
