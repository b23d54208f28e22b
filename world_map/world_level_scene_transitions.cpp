// Every way of leaving a view of the map: the black blink between the world
// map and a level map, the back key, the start of a level, the comic
// button and its closing, and the island's three buttons.
#include "app/bridge.h"
#include "app/language.h"
#include "app/level_sheets.h"
#include "app/links.h"
#include "app/scene_routes.h"
#include "app/social_buttons.h"
#include "eng/actions.h"
#include "eng/director.h"
#include "eng/log.h"
#include "eng/settings.h"
#include "eng/transition.h"
#include "world_map/map_common.h"
#include "world_map/story_layer.h"
#include "world_map/world_level_scene.h"

namespace {

// Half of the blink: to black, and back after the swap.
constexpr float kBlinkHalf = 0.08f;
constexpr float kTitleFade = 0.4f;
// The loading picture fades in and sinks while the head-up items slide out.
constexpr float kLoadingFadeIn = 0.3f;
constexpr float kLoadingScale = 0.85f;
constexpr float kHudSlideTime = 0.4f;
constexpr float kDoorPressTime = 0.15f;
constexpr int kLoadingZ = 4;

}  // namespace

// ---- the blink between the two views ------------------------------------------------------

void WorldLevelScene::transitionToLevels(bool toLevels) {
    eng::Ptr<eng::LayerColor> blink =
        eng::LayerColor::create(eng::Color4B(0, 0, 0, 0), windowWidth, windowHeight);
    blink->setPosition(designPoint(0.f, 0.f));
    addChild(blink, kBlinkZ, kBlinkTag);
    blink->runAction(eng::Sequence::create(
        eng::FadeIn::create(kBlinkHalf),
        eng::CallFuncN::create(this, toLevels ? &WorldLevelScene::hideOutShowIn : &WorldLevelScene::hideOutShowIn2),
        eng::FadeOut::create(kBlinkHalf), eng::CallFuncN::create(this, &WorldLevelScene::removeTransitionLayers)));
}

void WorldLevelScene::removeTransitionLayers(eng::Node*) { removeChildByTag(kBlinkTag, true); }

void WorldLevelScene::removeDecorations() {
    if (decorationArrays[kClouds]) removeDekoClouds();
    // The handles go with the sprites, so a later switch never removes a
    // sprite twice.
    for (eng::Sprite*& sprite : decorationSprites) {
        if (sprite) removeChild(sprite, true);
        sprite = nullptr;
    }
    for (eng::Ptr<eng::Animation>& pullIn : snailIntoShell) pullIn = nullptr;
    if (decorationArrays[kGoblinArms]) removeDekoGoblins();
}

// World map -> level map of currentWorld, under the black.
void WorldLevelScene::hideOutShowIn(eng::Node*) {
    const float W = windowWidth, H = windowHeight;
    worldMapMode = false;
    const eng::Vec2 bg = backgroundScale();
    mapBackground->setScale(bg.x, bg.y);
    unloadLevelSheets();
    removeDecorations();

    const eng::Vec2 strip = worldStrip->position();
    worldStrip->setPosition(strip.x * W / 480.f, (strip.y + 480.f) * H / 320.f);
    worldStrip->setVisible(false);
    islandMenu->setVisible(false);
    for (const eng::Ptr<eng::Sprite>& dot : *pageDots) dot->setOpacity(0);
    for (eng::Sprite* dot : levelPageDots) dot->setOpacity(255);

    levelLayer->setVisible(true);
    addWorldLevelStyle();
    farBackground->setVisible(true);
    nearBackground->setVisible(true);
    farBackground->setDisplayFrameWithName("Background_1_1b.png");
    nearBackground->setDisplayFrameWithName("Background_1_1a.png");
    mapBackground->setDisplayFrameWithName("Background_2.png");
    levelLayer->setPositionY(levelLayer->positionY() - W);

    showComicForWorld();
    busy = false;
    for (const eng::Ptr<LevelSprite>& door : levelDoors) door->setOpacity(255);
    for (eng::Sprite* picture : {farBackground, nearBackground, mapBackground}) picture->setOpacity(255);
}

// Level map -> world map, under the black.
void WorldLevelScene::hideOutShowIn2(eng::Node*) {
    const float W = windowWidth;
    const eng::Vec2 rest = map_common::stripRest(currentWorld);
    worldStrip->setPosition(designPoint(rest.x, rest.y));
    worldStrip->setVisible(true);
    const eng::Vec2 bg = backgroundScale();
    mapBackground->setScale(bg.x, bg.y);

    for (const eng::Ptr<eng::Sprite>& dot : *pageDots) dot->setOpacity(255);
    for (const eng::Ptr<eng::Node>& child : worldStrip->children()) child->setOpacity(255);
    for (const eng::Ptr<WorldSprite>& door : worldDoors) {
        door->potIcon->setOpacity(255);
        door->goldLabel->setOpacity(255);
    }

    removeDecorations();
    addWorldClouds();
    decorationKind = 1;

    farBackground->setVisible(false);
    nearBackground->setVisible(false);
    mapBackground->setDisplayFrameWithName("LevelSelectBG.png");
    levelLayer->setPositionY(levelLayer->positionY() + W);
    levelLayer->setVisible(false);
    for (eng::Sprite* dot : levelPageDots) dot->setOpacity(0);

    comicItem->setVisible(false);
    islandMenu->setVisible(true);
    worldMapMode = true;
    if (eng::Sprite* dot = pageDot(currentWorld)) dot->setDisplayFrameWithName("pageindicator_on.png");
    setWorlds();
}

// ---- back key -------------------------------------------------------------------------------

void WorldLevelScene::keyBackClicked() { pushBack(nullptr); }

void WorldLevelScene::pushBack(eng::Ref*) {
    eng::Settings& settings = eng::Settings::shared();
    if (!inputReady) {
        settings.flush();
        return;
    }
    playEffect("BackButtonClick.ogg");
    inputReady = false;
    settleCounter = 0;
    dragPoint.x = 0.f;
    scrollVelocity = 0.f;

    if (worldMapMode) {
        // The title menu opens on its slot screen.
        unloadLevelSheets();
        settings.setBool("SlotStart", true);
        settings.flush();
        if (eng::Ptr<eng::Scene> title = scenes::titleScene())
            eng::Director::instance().replaceScene(eng::TransitionFade::create(kTitleFade, title.get()).get());
    } else {
        transitionToLevels(false);
        for (const eng::Ptr<LevelSprite>& door : levelDoors) door->stopAnimationsInstant();
    }
    saveState();
    settings.flush();
}

// ---- level start ------------------------------------------------------------------------------

void WorldLevelScene::startLevel(int door) {
    eng::Settings& settings = eng::Settings::shared();
    const float ss = screenScale();
    busy = true;
    saveState();

    if (LevelSprite* pressed = levelDoor(door)) scaleLevelDoor(pressed, kDoorPressTime, LevelSprite::kDoorScale);
    highlightActive = false;
    settings.setInt("currentLevel", door + 8 * currentWorld - 8);
    settings.flush();

    levelLayer->setVisible(false);
    for (eng::Sprite* dot : levelPageDots) dot->setVisible(false);

    eng::Sprite* loading =
        addChild(map_common::frameSprite(localizedFrame("laden")), kLoadingZ);
    loading->setPosition(designPoint(240.f, 189.f));
    loading->setOpacity(0);
    loading->setScale(kLoadingScale);
    map_common::multiplyScale(loading, ss);
    unloadLevelSheets();

    loading->runAction(eng::Sequence::create(eng::FadeIn::create(kLoadingFadeIn),
                                             eng::CallFuncN::create(this, &WorldLevelScene::startGameScene)));
    loading->runAction(eng::EaseInOut::create(eng::MoveBy::create(kLoadingFadeIn, designPoint(0.f, -58.f)), 1.f));

    // The head-up items slide out of the window.
    const struct {
        eng::Node* node;
        float x, y;
    } slides[] = {{comicItem, 100.f, -100.f}, {lifeHead, -125.f, 100.f}, {livesLabel, -100.f, 100.f},
                  {scoreLabel, 100.f, 100.f}};
    for (const auto& slide : slides)
        slide.node->runAction(eng::MoveBy::create(kHudSlideTime, designPoint(slide.x, slide.y)));

    playEffect("Button.ogg");
    audio->stopBackgroundMusic();
    hideAdsJNI("Haha");
}

void WorldLevelScene::startGameScene(eng::Node*) {
    busy = false;
    eng::Ptr<eng::Scene> level = scenes::levelScene();
    // The transition lasts 1.2 s whatever it is given.
    if (eng::Ptr<eng::Scene> into = scenes::intoLevel(level.get()))
        eng::Director::instance().replaceScene(into.get());
}

// ---- story comic --------------------------------------------------------------------------------

void WorldLevelScene::pushStory(eng::Ref*) {
    if (!inputReady) return;
    playEffect("Button.ogg");
    inputReady = false;
    settleCounter = 0;
    openStoryLayer();
}

void WorldLevelScene::openStoryLayer() {
    // The comic of the world: the button shows only on worlds 1, 2 and 8,
    // whose comics are states 1, 2 and 8; a new game opens the first one.
    // A world without a comic opens none, and the map keeps its touches.
    eng::Ptr<StoryLayer> story = StoryLayer::newStoryLayerWithState(currentWorld);
    if (!story) return;
    storyLayer = addChild(story, kStoryZ);
    setTouchEnabled(false);
    comicItem->setEnabled(false);
}

void WorldLevelScene::removeStoryLayer() { storyRemovalRequested = true; }

// ---- island buttons ------------------------------------------------------------------------------

void WorldLevelScene::pushPromo(eng::Ref*) {
    playEffect("Button.ogg");
    openExtURLJNI(links::kPromotedGameStore);
}

void WorldLevelScene::pushTwitter(eng::Ref*) { pressTwitterButton(); }

void WorldLevelScene::pushFacebook(eng::Ref*) { pressFacebookButton(); }
