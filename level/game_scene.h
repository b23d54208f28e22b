// The level scene: the engine layer that plays one try of a level. A new one
// is built for every try (map door, retry, next). Its set-up measures the
// window, scales the layer, adds the overlay, loads the costume and the tile
// set, and builds the level from its tile map (makeLevel).
//
// The world scrolls, not a camera: the tile map and the level objects that
// are children of the layer move the other way. Children of the tile map
// (collectables, blocks, decorations, water surfaces) are placed in map
// coordinates; children of the layer (player, enemies, power-ups, platforms,
// portals, projectiles) in layer coordinates.
//
// Operations are grouped by file: the set-up in game_scene.cpp, the level
// build in game_scene_build.cpp, and each part of play in a file of its own
// (frame, touch, collision, camera, move, jump, player effects, culling,
// points, objects, effects, won, death), sharing the jump phase, tuning,
// pictures and helpers of game_scene_play.h. Each kind of level object has a
// file in level/objects/ with its placement and its per-frame pass (the rope,
// the guardian fight, the objects' beat and idle effects among them); the
// operations named here forward to them. level/objects/object_record.h names
// what each kind keeps in its sprite's game-object record,
// level/tile_classes.h every map code.
#pragma once

#include <cstdint>

#include "app/live_scene.h"
#include "eng/array.h"
#include "eng/layer.h"
#include "eng/ref.h"
#include "eng/scene.h"
#include "eng/sprite.h"
#include "eng/sprite_batch.h"
#include "eng/tile_map.h"
#include "eng/touch.h"
#include "eng/types.h"
#include "level/waves.h"

class gameGUI;
namespace level::obj {
struct ScanCell;
}

// The under-water world's tint of the player and the level objects.
inline constexpr eng::Color3B kUnderwaterTint{221, 227, 230};

// One record of the camera-marker table.
struct CameraMarker {
    eng::Vec2 point;      // map coordinates; x says when it becomes active, y is the view's target
    uint8_t mode = 0;     // 0 ease the view's bottom to y; 1 follow the player, y the lowest line shown
    bool active = false;  // the one marker in force
    bool valid = false;   // holds a marker from the map
};

// create() runs the set-up and is null only when the engine layer's own
// initialisation fails; scene(), sharedInstance() and setSharedInstanceNULL()
// come with the live-scene template.
class GameScene : public scenes::LiveScene<GameScene, scenes::Live::level> {
public:
    // Records the scan may fill; the last record is the marker sort's scratch.
    static constexpr int kCameraMarkerRecords = 31;
    static constexpr int kMaxCameraMarkers = kCameraMarkerRecords - 1;

    ~GameScene() override;

    // ---- engine call-backs ------------------------------------------------------
    // The set-up, run at creation.
    bool init() override;
    // The frame step (the time step is never read).
    void update(float dt) override;
    void touchesBegan(const eng::TouchSet& touches) override;
    void touchesMoved(const eng::TouchSet& touches) override;
    void touchesEnded(const eng::TouchSet& touches) override;

    // ---- level build ------------------------------------------------------------
    void makeLevel();
    // Graphics level 1 to 4: stored, flushed, kept and handed to the water.
    void setPerformanceLevel(int level);

    // ---- touch input and buttons --------------------------------------------------
    void pushJump();
    void pushShoot();

    // ---- per-frame steps, in the frame step's order ------------------------------
    void Camera();
    void checkCoins();
    void Gewonnen1();
    void moveItems();
    void GameOver();
    void Wolken();
    void calcGhostEffect();
    void Collision();
    void Bewegen();
    void Beschleunigen();
    void Rutschen();
    void schraegeTiles();
    void Jump();
    void Fallen();
    void swimAnimation();
    void schwingAnimation();
    void calcStoneEffekt();
    void wallFog();
    void checkRope();
    void checkVisibility();
    void calcSeil();

    // ---- movement helpers -------------------------------------------------------------
    // The run picture cycle (called by acceleration and braking).
    void walkAnimation();
    // The rope pendulum's move of the hanging player this frame.
    eng::Vec2 calcSchwingen();

    // ---- world offset -------------------------------------------------------------------
    // Moves the world nodes that are not children of the tile map by
    // (-dx, -dy); the caller moves the tile map.
    void levelOffSet(float dx, float dy);
    // Keeps the two parallax halves covering the screen: the right-hand test
    // of each, then the left-hand test of each, each at most once.
    void wrapBackgrounds();

    // ---- hits, points, level end ----------------------------------------------------
    void Getroffen1();
    void Punkte(int points, bool showLabel);
    void WonEnd();
    void StartBossFight();
    void calcEndGegner(eng::Sprite* guardian, int step);
    void endGegnerHelp(eng::Node* guardian);

    // ---- blocks and effects ---------------------------------------------------------
    // A sprite cut from a batch's texture: the rectangle (0, 0, T, T).
    eng::Ptr<eng::Sprite> batchSprite(eng::SpriteBatch* batch) const;
    void destroyEnemiethroughWall(eng::Sprite* block);
    void startStoneeffekt(eng::Vec2 position, int picture, int tag, int kind);
    void AnimationCoin1(eng::Node* node);
    // Removal call-backs: a child of the layer / of the tile map.
    void Loeschen(eng::Node* node);
    void Loeschen2(eng::Node* node);

    // ---- level-object animation and idle effects --------------------------------
    // The 0.07 s beat.
    void Animation();
    void effektBush(eng::Node* node);
    void effektBush2(eng::Node* node);
    void effektPilz(eng::Node* node);
    void effektGrass(eng::Node* node);
    void effektBockerl(eng::Node* node);

    // Airborne frames of a braking slide; every third one recovers a step.
    // Shared by both sides and every level scene, never reset.
    static int airSlideCounter;
    // Frames of a wall slide towards its next dust puff, likewise shared.
    static int wallFogFrames;

    // ---- geometry and scale -----------------------------------------------------------
    float winWidth = 0.f;
    float winHeight = 0.f;
    float layerScale = 0.f;
    float sizeFactor = 0.f;
    bool wideScreen = false;
    float widthRatio = 0.f;
    float zoomOffsetX = 0.f;
    float zoomOffsetY = 0.f;
    float tileSize = 0.f;  // T
    float unit = 0.f;      // u = T / 27
    float frameStep = 0.f;

    // ---- overlay and nodes --------------------------------------------------------------
    gameGUI* gui = nullptr;
    eng::TileMap* tileMap = nullptr;  // also called "map"
    eng::TileLayer* itemsLayer = nullptr;
    eng::TileLayer* infoLayer = nullptr;
    eng::TileLayer* waterLayer = nullptr;
    eng::Sprite* player = nullptr;
    eng::Sprite* backdrop = nullptr;
    eng::Sprite* background1 = nullptr;  // also "backgroundFar"
    eng::Sprite* background2 = nullptr;  // also "backgroundNear"
    eng::Sprite* checkpointFlag = nullptr;
    eng::Sprite* startRainbow = nullptr;
    eng::Sprite* goalRainbow = nullptr;
    eng::Sprite* ropeHook = nullptr;
    eng::Sprite* guardianArm = nullptr;
    eng::Sprite* gem = nullptr;
    eng::Sprite* gemShine = nullptr;

    // ---- sprite batches (each lends its picture to the sprites cut from it) ---------
    eng::SpriteBatch* costumeBatch = nullptr;
    eng::SpriteBatch* enemyBatch = nullptr;
    eng::SpriteBatch* portalBatch = nullptr;
    eng::SpriteBatch* itemBlockBatch = nullptr;
    eng::SpriteBatch* stoneBatch1 = nullptr;
    eng::SpriteBatch* stoneBatch2 = nullptr;
    eng::SpriteBatch* stoneBatch3 = nullptr;
    eng::SpriteBatch* stoneAniBatch = nullptr;
    eng::SpriteBatch* itemAniBatch = nullptr;
    eng::SpriteBatch* heartBatch = nullptr;
    eng::SpriteBatch* clockBatch = nullptr;
    eng::SpriteBatch* jumpHigherBatch = nullptr;
    eng::SpriteBatch* runFasterBatch = nullptr;
    eng::SpriteBatch* invulnerableBatch = nullptr;
    eng::SpriteBatch* coinBatch = nullptr;
    eng::SpriteBatch* coneBatch = nullptr;
    eng::SpriteBatch* potBatch = nullptr;
    eng::SpriteBatch* flagBatch = nullptr;
    eng::SpriteBatch* lavaBatch = nullptr;
    eng::SpriteBatch* dustBatch = nullptr;
    eng::SpriteBatch* candleBatch = nullptr;

    // ---- object arrays (each member is also a child of the map or the layer) -----
    eng::Ptr<eng::Array<eng::Sprite>> mapObjects;
    eng::Ptr<eng::Array<eng::Sprite>> enemies;
    eng::Ptr<eng::Array<eng::Sprite>> platforms;
    eng::Ptr<eng::Array<eng::Sprite>> clouds;
    eng::Ptr<eng::Array<eng::Sprite>> projectiles;
    eng::Ptr<eng::Array<eng::Sprite>> debris;
    eng::Ptr<eng::Array<eng::Sprite>> decorations;
    eng::Ptr<eng::Array<Waves>> waterSurfaces;
    eng::Ptr<eng::Array<eng::LayerGradient>> waterLayers;  // also "waterGradients"
    eng::Ptr<eng::Array<eng::Sprite>> ropeRings;
    eng::Ptr<eng::Array<eng::Sprite>> portals;
    eng::Ptr<eng::Array<eng::Sprite>> ropeSegments;

    // ---- player state -------------------------------------------------------------------
    // The jump phase, a level::play::JumpPhase (also called "jumpPhase").
    int moveState = 0;
    bool rising = false;
    bool airborne = false;
    bool jumpHeld = false;
    bool jumpButtonDown = false;
    bool leftPadDown = false;     // also "steerLeft"
    bool blockBreakLock = false;  // also "breakLocked"
    bool wallLeft = false;
    bool wallRight = false;
    bool onPlatform = false;
    // Steering touches are ignored while set.
    bool steerLocked = false;
    int idleFrames = 0;
    int swimFrames = 0;         // also "swimCounter"
    float runSpeedRight = 0.f;  // also "runRight"
    float runSpeedLeft = 0.f;   // also "runLeft"
    float animFrames = 0.f;
    float fallSpeed = 0.f;
    float jumpImpulse = 0.f;
    float jumpFactor = 0.f;
    // The probe cells (column, row) of level::Probe, in the order right foot,
    // left foot, head right, head left, head centre, left side, right side
    // ("cellRightFoot" ... "cellRightSide"); the last pair is spare.
    int tileProbes[16] = {};
    float moveX = 0.f;  // also "velocityX"
    float moveY = 0.f;  // also "velocityY"
    float lastMoveX = 0.f;
    int jumpFrames = 0;
    int invulnerableFrames = 0;
    int ropeTarget = 0;
    int hiddenModeStep = 0;  // also "sequenceStep"
    bool hiddenMode = false;  // also "cheatMode"
    int slopeState = 0;
    float ropeAngularSpeed = 0.f;
    float hookLength = 0.f;
    bool canRope = false;
    bool canWallSlide = false;
    bool onRope = false;
    bool inPortal = false;
    int runFasterFrames = 0;
    int jumpHigherFrames = 0;
    int ghostState = 0;
    eng::Vec2 carryOffset;
    int playerFrame = 0;  // the number of the player's picture shown (level::play)
    int projectileTag = 0;
    // Tag of the pine cone thrown last.
    int lastProjectileTag = 0;

    // ---- level and camera state -----------------------------------------------------
    int world = 0;
    bool towerLevel = false;
    int performanceLevel = 0;
    float levelWidthTiles = 0.f;   // also "levelWidth"
    float levelHeightTiles = 0.f;  // also "levelHeight"
    float scrollLimitRight = 0.f;
    float scrollLimitLeft = 0.f;
    eng::Vec2 checkpointPos;
    bool levelFinished = false;
    // The death sequence has run (once per level scene: later steps of its
    // frame may show another picture of the player).
    bool deathSequenceRun = false;
    bool bossFightStarted = false;
    int startMode = 0;
    int lastBlockTile = 0;
    uint8_t markerMode = 0;
    float cameraTargetY = 0.f;
    float cameraOffsetY = 0.f;
    CameraMarker cameraMarkers[kCameraMarkerRecords];

    // The beat of the animation timer, 0 to 7: one counter for every level
    // scene, never reset.
    static int animationStep;

protected:
    GameScene();
    template <class L>
    friend eng::Ptr<L> scenes::createLayer();

private:
    // ---- set-up pieces ----------------------------------------------------------------
    void addTileSetBatches(int level);
    void addBackdropAndBackgrounds(float verticalShift);
    void addItemBatches();
    void addPlayerAndRainbows();
    void resetState();
    void addClouds();

    // ---- level build pieces (the objects themselves: level/objects/) ----------------
    void loadMap();
    void scanCell(const level::obj::ScanCell& at);
    void addCameraMarker(const level::obj::ScanCell& at);
    void finishLevel();
    void placeStart();
    void sortCameraMarkers();
    void chooseFirstMarker();
    void widenScrollLimits();
    // The siblings of one z that share a picture draw next to each other.
    void groupByPicture(eng::Node* parent);

    int goldPotCount = 0;    // gold-pot cells seen so far by the scan
    int cameraMarkerCount = 0;
};
