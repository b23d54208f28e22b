// The map under the finger: the per-frame update (settle-in, story removal,
// glide and snap, the current world and its dot, the height profile, the
// level-map page and parallax, door highlights, the decoration step) and
// the three touch handlers. All motion is counted per frame.
#include <cmath>

#include "app/display.h"
#include "eng/actions.h"
#include "eng/log.h"
#include "eng/settings.h"
#include "world_map/map_common.h"
#include "world_map/world_level_scene.h"

using map_common::kPageStride;

namespace {

// A glide starts at the distance over 16.65 per frame and slows by 0.94.
constexpr double kGlideDivisor = 16.65;
constexpr double kGlideDamping = 0.94;
constexpr float kSnapSpeed = 0.1f;
constexpr float kSnapTime = 1.f;
constexpr float kSnapEaseRate = 3.f;
// Where the glided door comes to rest (design x): the middle of the window
// on the world map, a page's first door on a level map.
constexpr float kWorldRestX = 240.f;
constexpr float kPageRestX = 65.f;
// Touches at or below this design y are on the page dots.
constexpr float kDotBand = 70.f;
// A release within 8 pixels of its start is a tap; on the world map only
// above this design y.
constexpr float kTapSlop = 8.f;
constexpr float kWorldTapMinY = 75.f;
// World doors in this band of design x can be pressed.
constexpr float kPressBandLeft = 180.f;
constexpr float kPressBandRight = 320.f;
// Press and rest scales of the doors (before the screen scale).
constexpr float kWorldPressScale = 0.85f;
constexpr float kLevelPressScale = 1.15f;
constexpr float kPressTime = 0.1f;
constexpr float kWorldReleaseTime = 0.15f;
constexpr float kLevelReleaseTime = 0.15f;

// The strip's design y for its design x: high over worlds 1, 2, 6 and 7,
// low over 3 to 5 and from 8 on, sloping in between.
float heightProfile(float xd) {
    if (xd >= -240.f) return 0.f;
    if (xd >= -480.f) return (xd + 240.f) / 2.f;
    if (xd >= -960.f) return -120.f;
    if (xd >= -1200.f) return -(xd + 1200.f) / 2.f;
    if (xd >= -1440.f) return 0.f;
    if (xd >= -1680.f) return (xd + 1440.f) / 2.f;
    return -120.f;
}

// The world a flick aims at, by the halved movement dx and the current
// world w: the first rule that holds. Backwards the steps are one, two and
// three worlds, forwards one, four and five.
struct FlickRule {
    bool (*holds)(float dx, int w);
    int (*target)(int w);
};
constexpr FlickRule kFlickRules[] = {
    {[](float dx, int) { return dx >= -2.f && dx <= 2.f; }, [](int w) { return w; }},
    {[](float dx, int w) { return dx > 2.f && w == 1; }, [](int) { return 1; }},
    {[](float dx, int) { return dx > 2.f && dx < 20.f; }, [](int w) { return w - 1; }},
    {[](float dx, int w) { return dx >= 20.f && dx < 35.f && w >= 3; }, [](int w) { return w - 2; }},
    {[](float dx, int w) { return dx >= 20.f && dx < 60.f && w >= 4; }, [](int w) { return w - 3; }},
    {[](float dx, int) { return dx > 2.f; }, [](int) { return 1; }},
    {[](float dx, int w) { return dx < -2.f && w == 9; }, [](int) { return 9; }},
    {[](float dx, int) { return dx > -20.f && dx < -2.f; }, [](int w) { return w + 1; }},
    {[](float dx, int w) { return dx > -35.f && dx <= -20.f && w <= 5; }, [](int w) { return w + 4; }},
    {[](float dx, int w) { return dx > -60.f && dx <= -20.f && w <= 4; }, [](int w) { return w + 5; }},
    {[](float, int) { return true; }, [](int) { return 9; }},
};

int flickTarget(float dx, int world) {
    for (const FlickRule& rule : kFlickRules)
        if (rule.holds(dx, world)) return rule.target(world);
    return world;
}

// A page dot's touch rectangle: its box widened by these design-free pixel
// margins (left, below, extra width, extra height). The first and last dots
// reach far to the side.
struct DotReach {
    float left, below, width, height;
};
constexpr DotReach kFirstWorldDot{100.f, 8.f, 104.f, 16.f};
constexpr DotReach kIslandDot{4.f, 8.f, 100.f, 16.f};
constexpr DotReach kMiddleDot{4.f, 8.f, 8.f, 16.f};
constexpr DotReach kFirstPageDot{250.f, 8.f, 254.f, 16.f};
constexpr DotReach kSecondPageDot{4.f, 8.f, 250.f, 16.f};

eng::Rect dotRect(const eng::Sprite* dot, const DotReach& reach) {
    const eng::Rect box = dot->boundingBox();
    const eng::Size size = dot->contentSize();
    return eng::Rect(box.origin.x - reach.left, box.origin.y - reach.below, size.width + reach.width,
                     size.height + reach.height);
}

const DotReach& worldDotReach(int tag) {
    if (tag == 0) return kFirstWorldDot;
    if (tag == 8) return kIslandDot;
    return kMiddleDot;
}

// The node's box in the layer, for a node on the strip or the level layer.
eng::Rect boxOnLayer(const eng::Node* node) {
    eng::Rect box = node->boundingBox();
    box.origin = box.origin + node->parent()->position();
    return box;
}

float screenXOf(const eng::Node* node) { return node->parent()->positionX() + node->positionX(); }

}  // namespace

// No glide speed comes near these.
float WorldLevelScene::startMarker() const {
    constexpr float kWideMarker = 500.f;
    constexpr float kMarker = 1000.f;
    return display::isWide(windowWidth) ? kWideMarker : kMarker;
}

eng::Vec2 WorldLevelScene::touchPoint(eng::Vec2 window) const { return convertToNodeSpace(window); }

// Doors grow and shrink about their rest scale times the screen scale; the
// island is never scaled as a door.
void WorldLevelScene::scaleWorldDoor(eng::Node* door, float duration, float scale) {
    if (!door || door->tag() == kIslandTag) return;
    door->runAction(eng::ScaleTo::create(duration, scale * screenScale()));
}

void WorldLevelScene::scaleLevelDoor(eng::Node* door, float duration, float scale) {
    if (door) door->runAction(eng::ScaleTo::create(duration, scale * screenScale()));
}

// ---- per-frame update -----------------------------------------------------------------------

void WorldLevelScene::update(float) {
    // Input is ready again on the 41st frame.
    if (!inputReady) {
        if (settleCounter == kSettleFrames) {
            inputReady = true;
            settleCounter = 0;
        } else {
            ++settleCounter;
        }
    }
    if (storyRemovalRequested) {
        if (storyLayer) removeChild(storyLayer, true);
        storyLayer = nullptr;
        setTouchEnabled(true);
        comicItem->setEnabled(true);
        storyRemovalRequested = false;
    }
    if (!fingerDown) glide();
    if (worldMapMode)
        worldMapStep();
    else
        levelMapStep();
}

void WorldLevelScene::glide() {
    eng::Node* moved = worldMapMode ? static_cast<eng::Node*>(worldStrip) : static_cast<eng::Node*>(levelLayer);
    if (scrollVelocity == startMarker())
        scrollVelocity = static_cast<float>((static_cast<double>(flingEndX) - flingStartX) / kGlideDivisor);
    else
        scrollVelocity = static_cast<float>(scrollVelocity * kGlideDamping);
    moved->setPosition(moved->position() + eng::Vec2(scrollVelocity, 0.f));

    // The world map snaps its door to the middle once the glide is slow.
    if (worldMapMode && std::fabs(scrollVelocity) <= kSnapSpeed && snapPending) {
        snapPending = false;
        scrollVelocity = 0.f;
        const eng::Vec2 rest = map_common::stripRest(currentWorld);
        worldStrip->runAction(eng::EaseOut::create(eng::MoveTo::create(kSnapTime, designPoint(rest.x, rest.y)),
                                                   kSnapEaseRate));
    }
}

void WorldLevelScene::worldMapStep() {
    const float s = unitX();
    const float h = unitY();
    const float X = worldStrip->positionX();
    const float mid = kWorldRestX * s;

    // The door nearest the middle is the current world, one step a frame.
    if (eng::Sprite* cur = stripDoor(currentWorld)) {
        const float here = std::fabs(mid - (X + cur->positionX()));
        int next = currentWorld;
        eng::Sprite* before = currentWorld > 1 ? stripDoor(currentWorld - 1) : nullptr;
        eng::Sprite* after = currentWorld <= kWorlds ? stripDoor(currentWorld + 1) : nullptr;
        if (before && std::fabs(mid - (X + before->positionX())) < here)
            next = currentWorld - 1;
        else if (after && std::fabs(mid - (X + after->positionX())) < here)
            next = currentWorld + 1;
        if (next != currentWorld) {
            eng::Sprite* left = pageDot(currentWorld);
            eng::Sprite* lit = pageDot(next);
            currentWorld = next;
            currentPage = 1;
            left->setDisplayFrameWithName("pageindicator_off.png");
            left->setColor(map_common::kDimDot);
            lit->setDisplayFrameWithName("pageindicator_on.png");
            lit->setColor(eng::colors::white);
        }
    }

    worldStrip->setPositionY(heightProfile(X / s) * h);
    islandMenu->setPosition(worldStrip->position() + islandSprite->position());
    cloudAnimationWorld();

    if (highlightActive) {
        eng::Sprite* door = stripDoor(currentWorld);
        if (door && std::fabs(door->positionX() + X - mid) > 10.f) {
            scaleWorldDoor(door, kWorldReleaseTime, WorldSprite::kDoorScale);
            islandSprite->setScale(kIslandScale * screenScale());
            highlightActive = false;
        }
    }
}

void WorldLevelScene::levelMapStep() {
    const float s = unitX();
    const float h = unitY();
    const float X = levelLayer->positionX();

    // The page shown and its dot; some worlds dim the other dot.
    currentPage = X > -240.f * s ? 1 : 2;
    eng::Sprite* shown = levelPageDots[currentPage - 1];
    eng::Sprite* other = levelPageDots[2 - currentPage];
    shown->setDisplayFrameWithName("pageindicator_on.png");
    other->setDisplayFrameWithName("pageindicator_off.png");
    shown->setColor(eng::colors::white);
    other->setColor(map_common::dimsOtherPageDot(currentWorld) ? map_common::kDimDot : eng::colors::white);

    // Parallax of the level backgrounds.
    eng::Sprite* far = farBackground;
    eng::Sprite* near = nearBackground;
    const double farWidth = far->contentSize().width;
    const double nearStep = static_cast<double>(near->contentSize().width) * near->scale();
    if (!backgroundVariant) {
        far->setPosition(static_cast<float>(std::round((X + farWidth) * 0.33 * far->scale())), 160.f * h);
        near->setPosition(static_cast<float>(std::round(far->positionX() + nearStep)), far->positionY());
    } else {
        far->setPosition(static_cast<float>((X + farWidth) * 0.45 * far->scale()), 80.f * h);
        near->setPosition(static_cast<float>(far->positionX() + nearStep), far->positionY());
    }

    // A door pressed while its page glides in is let go near a rest place.
    if (highlightActive) {
        const bool nearRest = (X > -15.f * s && X < 3.f * s) || (X > 7.f * s && X < 15.f * s) ||
                              (X > -573.f * s && X < -565.f * s) || X < -577.f * s || lastTouch.y < 90.f * h;
        if (nearRest) {
            scaleLevelDoor(levelDoor(highlightedDoor), kLevelReleaseTime, LevelSprite::kDoorScale);
            highlightActive = false;
        }
    }
    decorationStep();
}

// ---- touches ---------------------------------------------------------------------------------

void WorldLevelScene::touchesBegan(const eng::TouchSet& touches) {
    if (touches.size() != 1 || busy) return;
    const eng::Vec2 p = touchPoint(touches[0]->location);
    const float s = unitX();
    const float h = unitY();

    touchStart = p;
    fingerDown = true;
    snapPending = true;
    scrollVelocity = startMarker();
    worldStrip->stopAllActions();
    levelLayer->stopAllActions();

    if (worldMapMode) {
        flingEndX = kWorldRestX * s;
        if (p.y <= kDotBand * h) {
            // A dot glides its world in at once, the finger still down.
            flingStartX = kWorldRestX * s;
            for (const eng::Ptr<eng::Sprite>& dot : *pageDots) {
                if (!dotRect(dot.get(), worldDotReach(dot->tag())).containsPoint(p)) continue;
                fingerDown = false;
                scrollVelocity = startMarker();
                if (eng::Sprite* door = stripDoor(dot->tag() + 1)) flingStartX = screenXOf(door);
            }
        } else if (eng::Sprite* door = stripDoor(currentWorld)) {
            flingStartX = screenXOf(door);
        }
        pressWorldDoor(p);
        return;
    }

    flingEndX = kPageRestX * s;
    if (p.y <= kDotBand * h) {
        flingStartX = kPageRestX * s;
        const struct {
            const DotReach& reach;
            int door;
        } pages[] = {{kFirstPageDot, 1}, {kSecondPageDot, 5}};
        for (int i = 0; i < 2; ++i) {
            if (!dotRect(levelPageDots[i], pages[i].reach).containsPoint(p)) continue;
            fingerDown = false;
            scrollVelocity = startMarker();
            flingStartX = screenXOf(levelDoor(pages[i].door));
        }
        return;
    }
    pressLevelDoor(p);
    if (LevelSprite* first = levelDoor(4 * (currentPage - 1) + 1)) flingStartX = screenXOf(first);
}

// The world door in the middle band under the finger grows a little.
void WorldLevelScene::pressWorldDoor(eng::Vec2 p) {
    const float s = unitX();
    doorUnderFinger = 0;
    for (const eng::Ptr<eng::Node>& child : worldStrip->children()) {
        const float x = screenXOf(child.get());
        if (x <= kPressBandLeft * s || x >= kPressBandRight * s) continue;
        if (!boxOnLayer(child.get()).containsPoint(p)) continue;
        doorUnderFinger = currentWorld;
        if (currentWorld != kIslandPage && child->tag() != kIslandTag) {
            scaleWorldDoor(child.get(), kPressTime, kWorldPressScale);
            highlightActive = true;
        }
    }
}

void WorldLevelScene::pressLevelDoor(eng::Vec2 p) {
    for (const eng::Ptr<eng::Node>& child : levelLayer->children()) {
        if (!boxOnLayer(child.get()).containsPoint(p)) continue;
        scaleLevelDoor(child.get(), kPressTime, kLevelPressScale);
        highlightActive = true;
        highlightedDoor = child->tag();
    }
}

void WorldLevelScene::touchesMoved(const eng::TouchSet& touches) {
    if (touches.size() != 1 || busy) return;
    const eng::Vec2 p = touchPoint(touches[0]->location);
    const eng::Vec2 previous = touchPoint(touches[0]->previousLocation);
    const float s = unitX();
    const float h = unitY();

    lastTouch = p;
    dragPoint = p - previous;
    float dx = 0.5f * (p.x - previous.x);

    if (worldMapMode) {
        // The strip resists beyond world 1 and beyond the island.
        const float X = worldStrip->positionX();
        if (X >= 3.f * s) dx *= 0.2f;
        if (X >= 15.f * s) dx = 0.f;
        if (X <= -1923.f * s) dx *= 0.2f;
        if (X <= -1935.f * s) dx = 0.f;
        dragPoint.x = dx;
        worldStrip->setPosition(worldStrip->position() + eng::Vec2(dx, 0.f));
        flingEndX = kWorldRestX * s;

        // Sweeping along the dots picks the world under the finger.
        if (p.y <= kDotBand * h && touchStart.y <= kDotBand * h) {
            for (const eng::Ptr<eng::Sprite>& dot : *pageDots) {
                if (!dotRect(dot.get(), worldDotReach(dot->tag())).containsPoint(p)) continue;
                fingerDown = false;
                scrollVelocity = startMarker();
                worldStrip->stopAllActions();
                if (eng::Sprite* door = stripDoor(dot->tag() + 1)) flingStartX = screenXOf(door);
            }
            return;
        }
        fingerDown = true;
        if (eng::Sprite* target = stripDoor(flickTarget(dx, currentWorld))) flingStartX = screenXOf(target);
        return;
    }

    const float X = levelLayer->positionX();
    if (X >= 3.f * s || X <= -573.f * s) dx *= 0.1f * s;
    if (X >= 15.f * s || X <= -585.f * s) dx = 0.f;
    dragPoint.x = dx;
    levelLayer->setPosition(levelLayer->position() + eng::Vec2(dx, 0.f));
    flingEndX = kPageRestX * s;
    int target = currentPage == 2 ? 5 : 1;
    if (dx > 2.f) target = 1;
    if (dx < -2.f) target = 5;
    if (LevelSprite* door = levelDoor(target)) flingStartX = screenXOf(door);
}

void WorldLevelScene::touchesEnded(const eng::TouchSet& touches) {
    if (touches.size() != 1 || busy) return;
    const eng::Vec2 p = touchPoint(touches[0]->location);
    fingerDown = false;
    if (worldMapMode)
        releaseOnWorldMap(p);
    else
        releaseOnLevelMap(p);
    eng::Settings::shared().flush();
}

void WorldLevelScene::releaseOnWorldMap(eng::Vec2 p) {
    const float s = unitX();
    const float h = unitY();
    const bool tap = p.x > touchStart.x - kTapSlop && p.x < touchStart.x + kTapSlop && p.y > kWorldTapMinY * h;
    if (tap) {
        // The first door in the middle band that holds the tap, when the
        // press began on it.
        for (const eng::Ptr<eng::Node>& child : worldStrip->children()) {
            const float x = screenXOf(child.get());
            if (x <= kPressBandLeft * s || x >= kPressBandRight * s) continue;
            if (!boxOnLayer(child.get()).containsPoint(p) || currentWorld != doorUnderFinger) continue;
            if (currentWorld <= highestWorld && currentWorld <= kWorlds)
                openWorld(child.get());
            else
                playEffect("Button.ogg");
            break;
        }
    }
    for (const eng::Ptr<WorldSprite>& door : worldDoors) scaleWorldDoor(door.get(), kPressTime, WorldSprite::kDoorScale);
}

void WorldLevelScene::openWorld(eng::Node* door) {
    const float s = unitX();
    transitionToLevels(true);
    busy = true;
    setLevels();
    dragPoint.x = 0.f;
    scrollVelocity = 0.f;
    int page = 1;
    if (currentWorld == highestWorld || currentWorld == kWorlds)
        page = highestLevelInWorld == 0 || highestLevelInWorld > 4 ? 2 : 1;
    currentPage = page;
    levelLayer->setPositionX(-kPageStride * s * static_cast<float>(page - 1) + 5.f);
    saveState();
    if (currentWorld != kIslandPage) {
        scaleWorldDoor(door, kPressTime, WorldSprite::kDoorScale);
        highlightActive = false;
    }
    playEffect("Button.ogg");
}

void WorldLevelScene::releaseOnLevelMap(eng::Vec2 p) {
    const bool tap = p.x > touchStart.x - kTapSlop && p.x < touchStart.x + kTapSlop;
    if (tap) {
        // One tap starts one level at most: the first door that holds it.
        for (const eng::Ptr<eng::Node>& child : levelLayer->children()) {
            if (!boxOnLayer(child.get()).containsPoint(p)) continue;
            if (child->tag() > highestLevelInWorld)
                playEffect("WorldLocked.ogg");
            else
                startLevel(child->tag());
            break;
        }
    }
    for (const eng::Ptr<LevelSprite>& door : levelDoors) scaleLevelDoor(door.get(), kPressTime, LevelSprite::kDoorScale);
}
