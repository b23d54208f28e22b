// Each level map's look: the world's sheets, its parallax layout and its
// animated decorations (clouds, birds, snails, goblins, jellyfish, candles),
// the world map's clouds, their per-frame steps and their removal. The
// decorations are children of the map layer: clouds at z 2, the rest at z 1.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/display.h"
#include "eng/actions.h"
#include "eng/animation.h"
#include "eng/frame_cache.h"
#include "eng/log.h"
#include "eng/random.h"
#include "world_map/map_common.h"
#include "world_map/world_level_scene.h"

using map_common::frameSprite;

namespace {

constexpr int kCloudZ = 2;
constexpr int kDecorationZ = 1;
// Counts the design x places below. Inside the member functions the same name finds the class's
// own kClouds, slot 0 of decorationArrays, so the two never meet.
constexpr int kClouds = 4;
// Design x positions. The last lies beyond the 480 wide design space, so that cloud starts out of
// sight and drifts in from the right.
constexpr float kCloudPlaces[kClouds] = {30.f, 205.f, 350.f, 515.f};
constexpr uint8_t kWorldCloudOpacity = 230;
// Design units per step, not per second. A level-map cloud re-entering at 534 and leaving at -55
// takes 589 / 0.25 = 2356 steps to cross.
constexpr float kCloudDrift = 0.25f;
constexpr float kFrameTime = 0.1f;
constexpr float kSnailFrameTime = 0.15f;

// Decorations that follow the far background sit at (far x + k s) / 4.
constexpr float kFollowPlaces[3] = {300.f, 1050.f, 1800.f};
// A decoration moves a quarter as far as the far background. With the background at 0 and one
// pixel per unit, the three places give 75, 262.5 and 450; scrolling it 400 left moves each of
// them 100 left.
constexpr float kFollowFactor = 0.25f;

// One world's look.
struct WorldStyle {
    // The number in a sheet's name need not be the world's: world 4 uses World_5.plist. Take the
    // sheet from this table rather than building its name from the world.
    const char* sheet;       // backgrounds, clouds and the frames every world names alike
    const char* extraSheet;  // enemies or candles; null for none
    bool backgroundVariant;  // second parallax layout
    bool dimsOtherPageDot;   // the page not shown has a dark dot
    // Called once the style's sheets have been loaded, because the adders build their sprites from
    // frame names.
    void (WorldLevelScene::*decorate)();
};

// World 5's goblins load "Enemies.plist" themselves.
const WorldStyle kWorldStyles[WorldLevelScene::kWorlds] = {
    {"World_1.plist", nullptr, true, true, &WorldLevelScene::addDekoClouds},
    {"World_2.plist", nullptr, true, true, &WorldLevelScene::addDekoClouds},
    {"World_3.plist", "Enemies.plist", true, true, &WorldLevelScene::addBirds},
    {"World_5.plist", "Enemies.plist", false, false, &WorldLevelScene::addSnails},
    {"World_8.plist", nullptr, false, false, &WorldLevelScene::addGoblins},
    {"World_9.plist", "Enemies.plist", false, true, &WorldLevelScene::addSnails},
    {"World_6.plist", "Enemies.plist", false, false, &WorldLevelScene::addJellyfish},
    {"World_4.plist", "Candle.plist", false, false, &WorldLevelScene::addCandles},
};

// Worlds count from 1 and the table from 0, so world 1 is entry 0. Anything outside 1 to 8, such
// as the island page 9, gives null, which callers have to test.
const WorldStyle* styleOf(int world) {
    if (world < 1 || world > WorldLevelScene::kWorlds) return nullptr;
    return &kWorldStyles[world - 1];
}

// rand() % n of the engine's random source; 0 when n is 0.
int randomBelow(int n) { return n > 0 ? static_cast<int>(eng::random() % static_cast<uint32_t>(n)) : 0; }

// The frames "PREFIX%02d.png" (or another pattern) first..last, in order.
std::vector<std::string> frameNames(const char* pattern, int first, int last) {
    // Both ends are included: 1 to 8 with "Bird_%02d.png" gives Bird_01.png up to Bird_08.png. The
    // pattern must take exactly one int, and a last below first gives an empty list.
    std::vector<std::string> names;
    for (int i = first; i <= last; ++i) names.push_back(eng::format(pattern, i));
    return names;
}

// One round lasts the number of frames times delay: eight bird frames at 0.1 s take 0.8 s, four
// candle frames 0.4 s.
eng::Ptr<eng::Action> loopOf(const std::vector<std::string>& frames, float delay) {
    eng::Ptr<eng::Animation> animation = eng::Animation::createWithFrameNames(frames, delay);
    return eng::RepeatForever::create(eng::Animate::create(animation.get()));
}

// An 8-bit opacity from a product that can leave 0..255 on tall windows.
uint8_t clampedOpacity(double value) {
    // The clamp has to come before the cast, since converting a floating-point value that does not
    // fit into uint8_t is undefined in C++. A cloud below a quarter of the window height gives a
    // negative product and ends at 0.
    return static_cast<uint8_t>(std::clamp(value, 0.0, 255.0));
}

}  // namespace

namespace map_common {

// Null for a world without a style, so test the result before loading it.
const char* worldSheet(int world) {
    const WorldStyle* style = styleOf(world);
    return style ? style->sheet : nullptr;
}

// A world without a style counts as not dimming.
bool dimsOtherPageDot(int world) {
    const WorldStyle* style = styleOf(world);
    return style && style->dimsOtherPageDot;
}

// The strip moves left by one stride per world, so world 1 rests at x 0 and world 3 at minus two
// strides. The listed pages also shift by -120 in y. No screen unit is applied here.
eng::Vec2 stripRest(int world) {
    const float x = -static_cast<float>(world - 1) * kWorldStride;
    switch (world) {
        case 3:
        case 4:
        case 5:
        case 8:
        case 9: return eng::Vec2(x, -120.f);
        default: return eng::Vec2(x, 0.f);
    }
}

}  // namespace map_common

// ---- A. the style of a level map ----------------------------------------------------------

void WorldLevelScene::addWorldLevelStyle() {
    // The steps depend on their order: forget the old decorations, load the sheets, let the world
    // place its sprites, then scale what it placed. currentWorld and currentPage must be set
    // before the call. The resets only drop references, so nodes still on the layer would stay
    // there with nothing left to move or remove them.
    const float h = unitY();
    // The previous world's decorations are gone already.
    decorationArrays[kClouds] = nullptr;
    // Worlds 1, 2 and 5 do not refill these slots. Pointers left from an earlier world would
    // otherwise be used by the scaling loop at the end.
    for (eng::Sprite*& sprite : decorationSprites) sprite = nullptr;
    // startSnail gives up on a null entry, so a world without snails holds no animation.
    for (eng::Ptr<eng::Animation>& pullIn : snailIntoShell) pullIn = nullptr;
    // Both dots go back to white first, because the world shown before may have dimmed one and not
    // every style dims.
    for (eng::Sprite* dot : levelPageDots) dot->setColor(eng::colors::white);
    // A stale touch neither lets a door go nor aims the goblins low.
    lastTouch.y = 100.f * h;
    eng::log("In WorldLevel");

    const WorldStyle* style = styleOf(currentWorld);
    // Without a style the resets above still stand, while decorationKind, backgroundVariant and
    // the background pictures keep their previous values.
    if (!style) return;
    eng::FrameCache& frames = eng::FrameCache::shared();
    frames.addSpriteFramesWithFile(style->sheet);
    if (style->extraSheet) frames.addSpriteFramesWithFile(style->extraSheet);
    backgroundVariant = style->backgroundVariant;
    // From here on decorationStep picks the per-frame work by this value and not by currentWorld.
    decorationKind = currentWorld;
    if (style->dimsOtherPageDot) {
        // On page 2 the first dot, index 0, is dimmed; on any other page it is the second.
        eng::Sprite* hidden = levelPageDots[currentPage == 2 ? 0 : 1];
        hidden->setColor(map_common::kDimDot);
    }
    (this->*style->decorate)();
    // These frame names are the same for every world, so the world's own sheet must be loaded
    // before this point.
    farBackground->setDisplayFrameWithName("Background_1_1b.png");
    nearBackground->setDisplayFrameWithName("Background_1_1a.png");

    // A mirrored decoration stays mirrored.
    const float ss = screenScale();
    // The adders leave their sprites without the screen scale, and it is multiplied in once here.
    // Goblins are not in decorationSprites, so addGoblins scales them itself.
    for (eng::Sprite* sprite : decorationSprites) map_common::multiplyScale(sprite, ss);
    // The second bird flies to the right, against the other two. addBirds gives all three a
    // positive scale, and this turns it round.
    if (currentWorld == 3 && decorationSprites[1]) decorationSprites[1]->setScaleX(-decorationSprites[1]->scaleX());
}

// ---- B. clouds --------------------------------------------------------------------------------

void WorldLevelScene::addWorldClouds() {
    // Heights run from 170 to 299 design units, and a higher cloud is larger. In a 480 x 320
    // window a cloud at y 235 gets (235 / 400 + 0.4) * 480 / 640, about 0.74. This size holds
    // until the first cloudAnimationWorld step, which works it out again by its own formula.
    const float W = windowWidth, h = unitY();
    const double divisor = display::isWide(W) ? 1280.0 : 640.0;
    // The slot is shared with the level map's clouds. Clouds of an earlier array must be off the
    // layer by now, since removeDekoClouds reaches only those in the current one.
    decorationArrays[kClouds] = eng::Array<eng::Sprite>::create();
    for (float designX : kCloudPlaces) {
        const int picture = randomBelow(3) + 1;
        eng::Sprite* cloud = addChild(frameSprite(eng::format("LevelSelect_cloud_%02d.png", picture)), kCloudZ);
        cloud->setPosition(designPoint(designX, 170.f + static_cast<float>(randomBelow(130))));
        const double y = cloud->positionY();
        cloud->setScale(static_cast<float>((y / 400.0 * h + 0.4) * W / divisor));
        cloud->setOpacity(kWorldCloudOpacity);
        decorationArrays[kClouds]->add(cloud);
    }
}

// Like the world map's clouds, but opacity also follows height, so low clouds are faint. At 480 x
// 320 a cloud at y 260 gets scale 0.65 + 0.1 = 0.75 and opacity (260 - 80) * 0.75 = 135.
// cloudAnimation replaces both values at its first step, where the narrow divisor is 640 instead
// of 480.
void WorldLevelScene::addDekoClouds() {
    const float W = windowWidth, H = windowHeight;
    const double divisor = display::isWide(W) ? 1280.0 : 480.0;
    decorationArrays[kClouds] = eng::Array<eng::Sprite>::create();
    for (float designX : kCloudPlaces) {
        const int picture = randomBelow(3) + 1;
        eng::Sprite* cloud = addChild(frameSprite(eng::format("Cloud_%d.png", picture)), kCloudZ);
        cloud->setPosition(designPoint(designX, 220.f + static_cast<float>(randomBelow(100))));
        const double y = cloud->positionY();
        const double scale = (y / 400.0 + 0.1) * W / divisor;
        cloud->setScale(static_cast<float>(scale));
        cloud->setOpacity(clampedOpacity((y - 0.25 * H) * scale));
        decorationArrays[kClouds]->add(cloud);
    }
}

// ---- C. cloud steps -----------------------------------------------------------------------------

void WorldLevelScene::cloudAnimationWorld() {
    // The slot is null once removeDekoClouds has run, and then there is nothing to move.
    if (!decorationArrays[kClouds]) return;
    const float W = windowWidth, H = windowHeight, s = unitX();
    const double divisor = display::isWide(W) ? 1280.0 : 640.0;
    for (const eng::Ptr<eng::Sprite>& cloud : *decorationArrays[kClouds]) {
        // Back in from the right, somewhere in the top 30 % of the window.
        if (cloud->positionX() < -95.f * s)
            cloud->setPosition(574.f * s, 0.7f * H + static_cast<float>(randomBelow(static_cast<int>(0.3f * H))));
        // y and W are both in pixels, so their ratio does not depend on the window's size. At W
        // 480 and y 240 the scale is (240 / 384 + 0.4) * 0.75, about 0.77. It is worked out after
        // the re-entry above, so a cloud coming back with a new height has the matching size at
        // once.
        const double y = cloud->positionY();
        cloud->setScale(static_cast<float>((y / (0.8 * W) + 0.4) * W / divisor));
        cloud->setPositionX(cloud->positionX() - kCloudDrift * s);
    }
}

// Clouds leave at -55 and return at 534, nearer the edges than on the world map. They come back at
// a random height in the top 30 % of the window, and size and opacity follow the new height in the
// same step.
void WorldLevelScene::cloudAnimation() {
    if (!decorationArrays[kClouds]) return;
    const float W = windowWidth, H = windowHeight, s = unitX();
    const double divisor = display::isWide(W) ? 1280.0 : 640.0;
    for (const eng::Ptr<eng::Sprite>& cloud : *decorationArrays[kClouds]) {
        if (cloud->positionX() < -55.f * s)
            cloud->setPosition(534.f * s, 0.7f * H + static_cast<float>(randomBelow(static_cast<int>(0.3f * H))));
        const double y = cloud->positionY();
        const double scale = (y / (0.8 * W) + 0.1) * W / divisor;
        cloud->setScale(static_cast<float>(scale));
        // At 480 x 320 a cloud at y 240 has scale (0.625 + 0.1) * 0.75 = 0.54375 and opacity (240
        // - 80) * 0.54375 = 87.
        cloud->setOpacity(clampedOpacity((y - 0.25 * H) * scale));
        cloud->setPositionX(cloud->positionX() - kCloudDrift * s);
    }
}

// ---- D. birds (world 3) -----------------------------------------------------------------------------

void WorldLevelScene::addBirds() {
    // Birds start at design x 50 to 349 and y 220 to 319, all inside the window. At W 480 a bird
    // at y 288 gets 288 / 384 + 0.1 = 0.85, before addWorldLevelStyle multiplies in the screen
    // scale.
    const double W = windowWidth;
    const std::vector<std::string> flap = frameNames("Bird_%02d.png", 1, 8);
    for (eng::Sprite*& bird : decorationSprites) {
        bird = addChild(frameSprite("Bird_01.png"), kDecorationZ);
        const float x = 50.f + static_cast<float>(randomBelow(300));
        const float y = 220.f + static_cast<float>(randomBelow(100));
        bird->setPosition(designPoint(x, y));
        bird->setScale(static_cast<float>(bird->positionY() / (0.8 * W) + 0.1));
        bird->runAction(loopOf(flap, kFrameTime));
    }
}

// Birds 0 and 2 fly left and re-enter at 535; bird 1 flies right and re-enters at -55.
void WorldLevelScene::birdAnimation() {
    const double W = windowWidth;
    const float s = unitX();
    const float ss = screenScale();
    // A re-entered bird is as large as it flies high.
    auto reenter = [&](eng::Sprite* bird, float designX) {
        bird->setPosition(designPoint(designX, 170.f + static_cast<float>(randomBelow(100))));
        // The screen scale is part of this formula because setScale replaces the whole scale,
        // including what addWorldLevelStyle multiplied in.
        bird->setScale(static_cast<float>(bird->positionY() / (0.8 * W) + 0.1) * ss);
    };
    eng::Sprite* const* birds = decorationSprites;
    // All three are needed, since the lines below use them without further tests.
    if (!birds[0] || !birds[1] || !birds[2]) return;
    for (int i : {0, 2})
        if (birds[i]->positionX() < -55.f * s) reenter(birds[i], 535.f);
    if (birds[1]->positionX() > 535.f * s) {
        reenter(birds[1], -55.f);
        // reenter set both axes positive, so the mirroring has to be put back after each re-entry.
        birds[1]->setScaleX(-birds[1]->scaleX());
    }
    // The speed grows with the bird's size: at one pixel per unit a bird of scale 0.5 moves 0.7
    // pixels a step, so larger birds seem nearer.
    for (int i : {0, 2}) birds[i]->setPositionX(birds[i]->positionX() - (0.2f * s + birds[i]->scale()));
    // The speed is read from scaleY because scaleX is negative on this mirrored bird and would
    // slow it or turn it back.
    birds[1]->setPositionX(birds[1]->positionX() + (0.2f * s + birds[1]->scaleY()));
}

// ---- E. snails (worlds 4 and 6) ---------------------------------------------------------------------

// World 6's snails sit lower and are hidden, but keep animating.
void WorldLevelScene::addSnails() {
    // Which of the two snail worlds is being built decides the height and the visibility. The x
    // places hold until followFarBackground first sets them.
    const bool sunken = currentWorld == 6;
    const float designY = sunken ? 60.f : 70.f;
    const char* colours[] = {"blue", "red", "blue"};
    const float places[] = {75.f, 200.f, 325.f};
    for (int i = 0; i < 3; ++i) {
        // The colour completes the pattern while %04d stays for the frame number, so the first
        // snail starts with Snail_blue_IntoShell0001.png.
        const std::string pattern = "Snail_" + std::string(colours[i]) + "_IntoShell%04d.png";
        eng::Sprite* snail = addChild(frameSprite(eng::format(pattern.c_str(), 1)), kDecorationZ);
        snail->setPosition(designPoint(places[i], designY));
        if (i == 0) snail->setScaleX(-1.f);
        if (sunken) snail->setVisible(false);
        decorationSprites[i] = snail;
        // Five frames at 0.15 s, so pulling in takes 0.75 s. startSnail plays the same frames
        // backwards for coming out.
        snailIntoShell[i] = eng::Animation::createWithFrameNames(frameNames(pattern.c_str(), 1, 5), kSnailFrameTime);
    }
    // This comes last, because it gives starters to the sprites stored above.
    snailAnimation();
}

void WorldLevelScene::snailAnimation() {
    // Each starter is its own method because the call-back is given no argument and so cannot say
    // which snail it is for.
    void (WorldLevelScene::*starters[])() = {&WorldLevelScene::snail1, &WorldLevelScene::snail2,
                                             &WorldLevelScene::snail3};
    for (int i = 0; i < 3; ++i) {
        if (!decorationSprites[i]) continue;
        // One of 0.1, 0.2, 0.3 or 0.4 s, drawn for each snail so that they need not start
        // together.
        const float wait = static_cast<float>(1 + randomBelow(4)) * 0.1f;
        decorationSprites[i]->runAction(
            eng::Sequence::create(eng::DelayTime::create(wait), eng::CallFunc::create(this, starters[i])));
    }
}

void WorldLevelScene::snail1() { startSnail(0); }
void WorldLevelScene::snail2() { startSnail(1); }
void WorldLevelScene::snail3() { startSnail(2); }

// Pulls in and comes out for ever, with two pauses drawn once.
void WorldLevelScene::startSnail(int index) {
    eng::Sprite* snail = decorationSprites[index];
    eng::Animation* into = snailIntoShell[index].get();
    // This runs from a delayed call-back, so the sprite and its animation are looked up again and
    // either may be null by then.
    if (!snail || !into) return;
    // Running from rbegin to rend reverses the frames, so the snail comes out by the way it went
    // in.
    const std::vector<eng::Ptr<eng::SpriteFrame>> outFrames(into->frames().rbegin(), into->frames().rend());
    eng::Ptr<eng::Animation> out = eng::Animation::create(outFrames, kSnailFrameTime);
    // The first pause is 1 to 5 s and the second 2 to 8 s. With 0.75 s for each movement, one
    // round lasts between 4.5 and 14.5 s, and it stays the same for as long as that snail lives.
    const float beforeIn = static_cast<float>(1 + randomBelow(5));
    const float beforeOut = static_cast<float>(2 + randomBelow(7));
    snail->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::DelayTime::create(beforeIn),
        eng::Animate::create(into), eng::DelayTime::create(beforeOut), eng::Animate::create(out.get()))));
}

// ---- F. jellyfish (world 7) ---------------------------------------------------------------------------

void WorldLevelScene::addJellyfish() {
    // The heights are where each bob starts from. followFarBackground sets x alone on later frames
    // and leaves the height to the bob.
    const eng::Vec2 places[] = {{75.f, 30.f}, {250.f, 15.f}, {425.f, 45.f}};
    const std::vector<std::string> swim = frameNames("JellyFish_%02d.png", 1, 8);
    for (int i = 0; i < 3; ++i) {
        eng::Sprite* jelly = addChild(frameSprite("JellyFish_01.png"), kDecorationZ);
        jelly->setPosition(designPoint(places[i].x, places[i].y));
        jelly->runAction(loopOf(swim, kFrameTime));
        decorationSprites[i] = jelly;
    }
    startJellyAnim();
}

void WorldLevelScene::bob(eng::Sprite* jelly, float height) {
    if (!jelly) return;
    // One round is 2.5 + 0.25 + 2.5 + 0.25 = 5.5 s. Down is exactly as far as up, so the jellyfish
    // does not creep away over many rounds. designPoint can turn a distance into pixels here
    // because it scales without adding an offset.
    jelly->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::EaseOut::create(eng::MoveBy::create(2.5f, designPoint(0.f, height)), 2.f), eng::DelayTime::create(0.25f),
        eng::EaseInOut::create(eng::MoveBy::create(2.5f, designPoint(0.f, -height)), 2.f),
        eng::DelayTime::create(0.25f))));
}

// The three bobs start 0, 0.5 and 1.25 s apart and stay out of step.
void WorldLevelScene::startJellyAnim() {
    // The three rounds last equally long, which is why the offsets between their starts persist.
    // Each starter waits on the sprite just set moving, so an empty slot ends the chain there.
    bob(decorationSprites[0], 200.f);
    if (decorationSprites[0])
        decorationSprites[0]->runAction(eng::Sequence::create(
            eng::DelayTime::create(0.5f), eng::CallFunc::create(this, &WorldLevelScene::jelly2)));
}

void WorldLevelScene::jelly2() {
    // The 0.75 s wait below is counted from this moment, which puts the third start at 0.5 + 0.75
    // = 1.25 s.
    bob(decorationSprites[1], 150.f);
    if (decorationSprites[1])
        decorationSprites[1]->runAction(eng::Sequence::create(
            eng::DelayTime::create(0.75f), eng::CallFunc::create(this, &WorldLevelScene::jelly3)));
}

void WorldLevelScene::jelly3() { bob(decorationSprites[2], 175.f); }

// ---- candles (world 8) ---------------------------------------------------------------------------------

void WorldLevelScene::addCandles() {
    // Here too the x places hold only until followFarBackground first runs, while the heights
    // stay.
    const eng::Vec2 places[] = {{75.f, 30.f}, {250.f, 15.f}, {425.f, 40.f}};
    const std::vector<std::string> flicker = frameNames("Candle_%d.png", 1, 4);
    for (int i = 0; i < 3; ++i) {
        eng::Sprite* candle = addChild(frameSprite("Candle_1.png"), kDecorationZ);
        candle->setPosition(designPoint(places[i].x, places[i].y));
        candle->runAction(loopOf(flicker, kFrameTime));
        decorationSprites[i] = candle;
    }
}

// ---- G. decorations that follow the far background ---------------------------------------------------

void WorldLevelScene::decorationStep() {
    // Runs the step that fits the decorations last placed. A kind outside 1 to 8, such as the
    // initial 0, does nothing.
    switch (decorationKind) {
        case 1:
        case 2: cloudAnimation(); break;
        case 3: birdAnimation(); break;
        case 5:
            // Placing comes first because goblinsAnimation aims from where the arms now stand.
            placeGoblins();
            goblinsAnimation();
            break;
        case 4:
        case 6:
        case 7:
        case 8: followFarBackground(); break;
        default: break;
    }
}

void WorldLevelScene::followFarBackground() {
    // With one pixel per unit and the far background at -200, the middle sprite goes to (-200 +
    // 1050) / 4 = 212.5.
    const float s = unitX();
    for (int i = 0; i < 3; ++i)
        if (eng::Sprite* sprite = decorationSprites[i])
            sprite->setPositionX((farBackground->positionX() + kFollowPlaces[i] * s) * kFollowFactor);
}

// ---- H. goblins (world 5) ----------------------------------------------------------------------------------

void WorldLevelScene::addGoblins() {
    const float s = unitX(), h = unitY();
    const float ss = screenScale();
    // The style table names no second sheet for this world, so the Sniper frames must be loaded
    // here, before the sprites are made.
    eng::FrameCache::shared().addSpriteFramesWithFile("Enemies.plist");
    // The three arrays run in parallel: index i in each is a part of the same goblin, and placing
    // and aiming rely on that.
    for (int a : {kGoblinArms, kGoblinBodies, kGoblinHeads}) decorationArrays[a] = eng::Array<eng::Sprite>::create();
    for (int i = 1; i <= 3; ++i) {
        eng::Ptr<eng::Sprite> head = frameSprite("Sniper_head.png");
        eng::Ptr<eng::Sprite> body = frameSprite("Sniper_body.png");
        eng::Ptr<eng::Sprite> arm = frameSprite("Sniper_Arm_0005.png");
        for (eng::Sprite* part : {head.get(), body.get(), arm.get()}) map_common::multiplyScale(part, ss);
        head->setPosition(designPoint(120.f * static_cast<float>(i), 50.f));
        body->setPosition(head->position());
        arm->setPosition(head->position());
        // Positions and rotations refer to these anchors: the body stands on its bottom centre,
        // while head and arm turn about a point inside their pictures.
        body->setAnchorPoint(eng::Vec2(0.5f, 0.f));
        head->setAnchorPoint(eng::Vec2(0.7f, 0.55f));
        arm->setAnchorPoint(eng::Vec2(0.75f, 0.41f));
        decorationArrays[kGoblinHeads]->add(head);
        decorationArrays[kGoblinBodies]->add(body);
        decorationArrays[kGoblinArms]->add(arm);
        // The arm is drawn over head and body.
        addChild(body, kDecorationZ);
        // Parts of equal z are drawn in the order they were added, so body, head and arm must keep
        // this order.
        addChild(head, kDecorationZ);
        addChild(arm, kDecorationZ);
    }
    // Their places until the first frame; the first goblin faces the other way.
    const float headX[] = {150.f, 375.f, 515.f};
    for (int i = 0; i < 3; ++i) {
        eng::Sprite* head = decorationArrays[kGoblinHeads]->at(i);
        eng::Sprite* body = decorationArrays[kGoblinBodies]->at(i);
        eng::Sprite* arm = decorationArrays[kGoblinArms]->at(i);
        head->setPosition(designPoint(headX[i], 65.f));
        if (i == 0) head->setScaleX(-head->scaleX());
        // The sign of hx carries the mirroring into the other parts and into their offsets. With
        // hx -1 and one pixel per unit, the first goblin's body goes to 150 + 21 = 171 and its arm
        // to 171 - 23 = 148; with hx 1 both offsets change sides.
        const float hx = head->scaleX();
        body->setScaleX(hx);
        arm->setScaleX(hx);
        body->setPosition(head->positionX() - 21.f * s * hx, head->positionY() - 28.f * h);
        arm->setPosition(body->positionX() + 23.f * s * hx, body->positionY() + 20.f * h);
    }
}

void WorldLevelScene::placeGoblins() {
    // removeDekoGoblins leaves this null, and then there is nothing to place.
    if (!decorationArrays[kGoblinHeads]) return;
    const float s = unitX(), h = unitY();
    const bool wide = display::isWide(windowWidth);
    // Body and arm offsets from head and body, by window class.
    const float bodyX = wide ? 85.f : 101.f, bodyY = wide ? 28.f : 26.f;
    const float armX = wide ? 54.f : 64.f, armY = wide ? 20.f : 18.f;
    for (int i = 0; i < decorationArrays[kGoblinHeads]->count(); ++i) {
        eng::Sprite* head = decorationArrays[kGoblinHeads]->at(i);
        eng::Sprite* body = decorationArrays[kGoblinBodies]->at(i);
        eng::Sprite* arm = decorationArrays[kGoblinArms]->at(i);
        // Only x follows the background. The head's y stays as addGoblins set it, and the body and
        // arm heights are derived from it.
        head->setPositionX((farBackground->positionX() + kFollowPlaces[i] * s) * kFollowFactor);
        // The width is negative for a mirrored head, so it moves that goblin's body and arm the
        // other way.
        const float hw = head->contentSize().width * head->scaleX();
        body->setPosition(head->positionX() - bodyX * s + hw, head->positionY() - bodyY * h);
        // The arm hangs on the body's new position, so the body must be placed first.
        arm->setPosition(body->positionX() - armX * s + hw, body->positionY() + armY * h);
    }
}

// Arms and heads turn 1.5 degrees a frame towards the last touch, aimed one
// tile below it, never beyond 25 degrees.
void WorldLevelScene::goblinsAnimation() {
    if (!decorationArrays[kGoblinArms]) return;
    constexpr double kDegrees = 57.29578;
    for (int i = 0; i < decorationArrays[kGoblinArms]->count(); ++i) {
        eng::Sprite* arm = decorationArrays[kGoblinArms]->at(i);
        // For a touch left of the arm, take an arm at (100, 100), a touch at (0, 60) and a tile of
        // 20: dx is 100 and dy is 100 - 60 - 20 = 20, which gives a target of about -11.3 degrees.
        const eng::Vec2 a = arm->position();
        const double dx = a.x - lastTouch.x;
        const double dy = static_cast<double>(a.y) - lastTouch.y - mapTileSize;
        float target = 0.f;
        if (lastTouch.x < a.x)
            target = static_cast<float>(-std::atan2(dy, dx) * kDegrees);
        else if (arm->scaleX() == -1.f)
            target = static_cast<float>(std::atan2(dy, dx) * kDegrees);
        target = std::clamp(target, -25.f, 25.f);
        // The arm holds still within 1 degree of the target. A step of 1.5 taken from just outside
        // that band overshoots by less than 0.5, so it does not tremble. From 0 towards -11.3 it
        // takes seven steps and rests at -10.5.
        const float r = arm->rotation();
        if (target < r - 1.f)
            arm->setRotation(r - 1.5f);
        else if (target > r + 1.f)
            arm->setRotation(r + 1.5f);
        if (i < decorationArrays[kGoblinHeads]->count())
            decorationArrays[kGoblinHeads]->at(i)->setRotation(arm->rotation());
    }
}

// ---- I. removals -----------------------------------------------------------------------------------------------

void WorldLevelScene::removeDekoClouds() {
    // Serves the clouds of both views, since they share the slot. A second call finds null and
    // does nothing.
    if (!decorationArrays[kClouds]) return;
    for (const eng::Ptr<eng::Sprite>& cloud : *decorationArrays[kClouds]) removeChild(cloud.get(), true);
    decorationArrays[kClouds]->clear();
    // The null tells both cloud steps that nothing is left to move.
    decorationArrays[kClouds] = nullptr;
}

void WorldLevelScene::removeDekoGoblins() {
    for (int a : {kGoblinHeads, kGoblinBodies, kGoblinArms}) {
        // Each array is tested by itself, so the call also works when no goblins were placed.
        if (!decorationArrays[a]) continue;
        for (const eng::Ptr<eng::Sprite>& part : *decorationArrays[a]) removeChild(part.get(), true);
        decorationArrays[a]->clear();
        // With the head and arm arrays null, placeGoblins and goblinsAnimation return at once,
        // even while decorationKind is still 5.
        decorationArrays[a] = nullptr;
    }
}
