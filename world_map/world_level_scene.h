// The map between the title menu and a level. One layer holds two views that
// never show together:
//   - the world map: a strip of eight world doors and the island page,
//     scrolled sideways, with nine page dots along the bottom;
//   - the level map of one world: eight level doors on two pages, with the
//     world's backgrounds, decorations and two page dots.
// Over both: the slot's score and lives and, on some level maps, the comic
// button.
//
// The layer is built once per visit in an entry state (sceneWithState: 0 new
// game, 1 continue a slot, 2 back from a level), which picks the first view.
// Operations are grouped by file:
//   world_level_scene.cpp              creation and construction
//   world_level_scene_progress.cpp     slot progress, unlocking, door pictures
//   world_level_scene_transitions.cpp  view switches, back key, level start,
//                                      comic and island buttons
//   world_level_scene_touch.cpp        per-frame update, scrolling, touches
//   world_level_scene_decorations.cpp  world styles and decorations
#pragma once

#include "app/display.h"
#include "app/live_scene.h"
#include "eng/animation.h"
#include "eng/array.h"
#include "eng/audio_player.h"
#include "eng/label_bmfont.h"
#include "eng/layer.h"
#include "eng/menu.h"
#include "eng/ref.h"
#include "eng/scene.h"
#include "eng/sprite.h"
#include "eng/touch.h"
#include "eng/types.h"
#include "world_map/level_sprite.h"
#include "world_map/world_sprite.h"

class WorldLevelScene : public scenes::LiveScene<WorldLevelScene, scenes::Live::map> {
public:
    // Worlds on the strip; page 9 is the island.
    static constexpr int kWorlds = 8;
    static constexpr int kIslandPage = 9;
    static constexpr int kDoorsPerWorld = 8;
    // The island's tag on the strip, and its scale before the screen scale.
    static constexpr int kIslandTag = 9;
    static constexpr float kIslandScale = 0.95f;
    // Z and tag of the black blink of a view switch, z of the story comic.
    static constexpr int kBlinkZ = 100;
    static constexpr int kBlinkTag = 100;
    static constexpr int kStoryZ = 25;
    // The frames counted before input is ready again: it is on the 41st.
    static constexpr int kSettleFrames = 40;
    // decorationArrays: the cloud array and the goblins' arms, bodies, heads.
    enum DecorationArray { kClouds = 0, kGoblinArms = 1, kGoblinBodies = 2, kGoblinHeads = 3 };

    // Keeps `state` as the entry state the next map's initialisation reads,
    // then a new scene holding a new map (null when it could not be made).
    static eng::Ptr<eng::Scene> sceneWithState(int state);
    // The entry state kept last; it stays after the layer is built.
    static int entryState;
    // Set by the story comic's close button; the next frame removes the comic.
    static bool storyRemovalRequested;

    // A point of the 480 x 320 design space in window pixels
    // (display::designPoint): (x * W / 480, y * H / 320).
    static eng::Vec2 designPoint(float x, float y);

    ~WorldLevelScene() override;

    // ---- engine call-backs -------------------------------------------------------
    void update(float dt) override;
    void touchesBegan(const eng::TouchSet& touches) override;
    void touchesMoved(const eng::TouchSet& touches) override;
    void touchesEnded(const eng::TouchSet& touches) override;
    bool init() override;
    bool initWithState(int state);
    void keyBackClicked() override;

    // Stores the level (1 to 4) as "performanceLevel" and flushes; the map
    // itself looks the same at every level.
    void setPerformanceLevel(int level);

    // ---- progress and unlocking ----------------------------------------------------
    void calcWorldLevel();
    void setWorlds();
    void setLevels();
    void setLevelDoors();
    void saveState();

    // ---- view switches, level start, buttons ---------------------------------------
    void transitionToLevels(bool toLevels);
    void hideOutShowIn(eng::Node* node);
    void hideOutShowIn2(eng::Node* node);
    void removeTransitionLayers(eng::Node* node);
    // A tap on the open level door `door` (1 to 8) of currentWorld.
    void startLevel(int door);
    void startGameScene(eng::Node* node);
    void pushBack(eng::Ref* sender);
    void pushStory(eng::Ref* sender);
    void removeStoryLayer();
    void pushPromo(eng::Ref* sender);
    void pushTwitter(eng::Ref* sender);
    void pushFacebook(eng::Ref* sender);

    // ---- world styles and decorations ------------------------------------------------
    void addWorldLevelStyle();
    void addWorldClouds();
    void addDekoClouds();
    void addBirds();
    void addSnails();
    void addJellyfish();
    void addCandles();
    void cloudAnimationWorld();
    void cloudAnimation();
    void birdAnimation();
    void snailAnimation();
    void snail1();
    void snail2();
    void snail3();
    void startJellyAnim();
    void jelly2();
    void jelly3();
    void addGoblins();
    void goblinsAnimation();
    void removeDekoClouds();
    void removeDekoGoblins();

    // ---- helpers the parts share ---------------------------------------------------------
    // Sprite scale of the screen class: W/560, or W/1280 above 854 pixels.
    float screenScale() const;
    // One design unit in window pixels, across and up (float arithmetic).
    float unitX() const { return windowWidth / display::kDesignWidth; }
    float unitY() const { return windowHeight / display::kDesignHeight; }
    // The world door of world 1..8, the island for 9; null otherwise.
    eng::Sprite* stripDoor(int world) const;
    // The page dot of world 1..9; null otherwise.
    eng::Sprite* pageDot(int world) const;
    // The level door 1..8; null otherwise.
    LevelSprite* levelDoor(int door) const;

    // ---- fields, in their fixed order -------------------------------------------------
    eng::Sprite* lifeHead = nullptr;
    eng::LabelBMFont* scoreLabel = nullptr;
    eng::LabelBMFont* livesLabel = nullptr;
    eng::MenuItemSprite* comicItem = nullptr;
    eng::Menu* comicMenu = nullptr;
    eng::Ptr<WorldSprite> worldDoors[kWorlds];
    eng::LayerColor* worldStrip = nullptr;
    eng::Ptr<LevelSprite> levelDoors[kDoorsPerWorld];
    eng::LayerColor* levelLayer = nullptr;
    eng::Sprite* farBackground = nullptr;
    eng::Sprite* nearBackground = nullptr;
    eng::Sprite* mapBackground = nullptr;
    eng::Ptr<eng::Array<eng::Sprite>> pageDots;
    eng::Sprite* levelPageDots[2] = {};
    eng::Sprite* decorationSprites[3] = {};
    // Each snail's pulling-in, taken from the frame cache when the snails are
    // placed: a door taken before their starters run unloads the sheet.
    eng::Ptr<eng::Animation> snailIntoShell[3];
    float flingStartX = 0.f;
    float flingEndX = 0.f;
    float scrollVelocity = 0.f;
    eng::Vec2 dragPoint;
    eng::Vec2 touchStart;
    eng::Vec2 lastTouch;
    int currentWorld = 0;
    int currentPage = 0;
    int settleCounter = 0;
    int highestWorld = 0;
    int highestLevelInWorld = 0;
    int reachedLevel = 0;
    int doorUnderFinger = 0;
    int lives = 0;
    int score = 0;
    int decorationKind = 0;
    bool worldMapMode = false;
    bool inputReady = false;
    bool fingerDown = false;
    bool busy = false;
    bool snapPending = false;
    bool backgroundVariant = false;
    bool highlightActive = false;
    int highlightedDoor = 0;
    bool endStoryUnlocked = false;
    eng::Ptr<eng::Array<eng::Sprite>> decorationArrays[4];
    eng::MenuItemSprite* facebookItem = nullptr;
    eng::MenuItemSprite* twitterItem = nullptr;
    eng::MenuItemSprite* promoItem = nullptr;
    eng::Menu* islandMenu = nullptr;
    eng::Sprite* islandSprite = nullptr;
    eng::AudioPlayer* audio = nullptr;
    eng::Layer* storyLayer = nullptr;
    float windowWidth = 0.f;
    float windowHeight = 0.f;
    float mapTileSize = 0.f;

protected:
    WorldLevelScene() = default;
    template <class L>
    friend eng::Ptr<L> scenes::createLayer();

private:
    // Construction, step by step (world_level_scene.cpp).
    void buildHead();
    eng::Ptr<eng::Menu> buildPageDotsAndIsland();
    void buildDoors(const eng::Ptr<eng::Menu>& island);
    void enterNewGame();
    void enterLevelMap(int state);
    void placeLevelBackgrounds();
    void applyScreenScale();
    void placeIslandButtons(float heightFactor);
    // Opens the story comic of currentWorld over the map; touches and the
    // comic button wait until it is closed.
    void openStoryLayer();

    // Map-wide helpers.
    // Backgrounds fill the window: W/480 by H/320, or W/960 by H/640 above 854.
    eng::Vec2 backgroundScale() const;
    // Shows the comic button on worlds 1 and 2 and on world 8 once the end
    // story is unlocked, hides it on 3 to 7; other worlds leave it.
    void showComicForWorld();
    // Takes away a level map's decorations (clouds, the three sprites, goblins).
    void removeDecorations();
    void playEffect(const char* file) const;

    // Scrolling and touches (world_level_scene_touch.cpp).
    void glide();
    void worldMapStep();
    void levelMapStep();
    void decorationStep();
    void pressWorldDoor(eng::Vec2 p);
    void pressLevelDoor(eng::Vec2 p);
    void releaseOnWorldMap(eng::Vec2 p);
    void releaseOnLevelMap(eng::Vec2 p);
    void openWorld(eng::Node* door);
    // The touch's place in the layer.
    eng::Vec2 touchPoint(eng::Vec2 window) const;
    // The start marker of scrollVelocity: a glide not started yet.
    float startMarker() const;
    // World-door press and rest scales, with the screen scale.
    void scaleWorldDoor(eng::Node* door, float duration, float scale);
    void scaleLevelDoor(eng::Node* door, float duration, float scale);

    // Decorations (world_level_scene_decorations.cpp).
    void placeGoblins();
    void followFarBackground();
    void startSnail(int index);
    void bob(eng::Sprite* jelly, float height);
};
