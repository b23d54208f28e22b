// The level objects' common beat: an interval timer of the level scene that
// moves the gem, the portals, the map objects, the visible enemies and the
// checkpoint flag one picture on, and hands the guardian its tick. The step
// counter of the beat runs 0 to 7 for the whole program, so a new level
// scene goes on where the last one stopped. Also the idle effects, endless
// sways, bobs and breaths that the level build starts after a delay.
#include "eng/actions.h"
#include "eng/audio_player.h"
#include "eng/log.h"
#include "eng/sprite.h"
#include "level/game_scene.h"
#include "level/objects/object_record.h"
#include "level/objects/objects.h"
#include "level_ui/game_gui.h"

namespace level::obj {

namespace {

constexpr int kSteps = 8;
// Block shines and power-ups show their strip on the first five steps.
constexpr int kStripSteps = 5;
// A block's shine turns on or off on the last step of a cycle.
constexpr int kShineTurn = 7;
// The bird calls on this step, every second cycle.
constexpr int kBirdCall = 6;

// ---- picture numbers by the step ------------------------------------------------------
// 1 ... 8
int up8(int step) {
    return step + 1;
}
// 8 ... 1
int down8(int step) {
    return 8 - step;
}
// 1 2 3 4 1 2 3 4
int twice4(int step) {
    return step < 4 ? step + 1 : step - 3;
}
// 1 2 3 4 5 4 3 2
int forthAndBack5(int step) {
    return step < 5 ? step + 1 : 9 - step;
}

// An own cycle of n pictures, 1 to n and back, in the record's frame counter
// and direction toggle.
int ownCycle(int& frame, int& forth, int n, bool* wrapped = nullptr) {
    const int picture = forth == 1 ? frame + 1 : n - frame;
    if (wrapped) *wrapped = false;
    if (++frame == n) {
        if (wrapped) *wrapped = forth == 1;
        frame = 0;
        forth = forth == 1 ? 0 : 1;
    }
    return picture;
}

void flip(int& toggle) {
    toggle = toggle == 1 ? 0 : 1;
}


// ---- enemies --------------------------------------------------------------------------
// Kinds whose picture follows the step alone.
struct StepCycle {
    int kind;
    const char* pattern;
    int (*number)(int step);
};
constexpr StepCycle kStepCycles[] = {
    {enemy::kSmallFry, "SmallFry_000%d.png", down8},
    {enemy::kSpiky, "Spikey000%d.png", down8},
    {enemy::kFireball, "fireball_0%d.png", twice4},
    {enemy::kRedSnail, "Snail_red_move000%d.png", twice4},
    {enemy::kBlueSnail, "Snail_blue_move000%d.png", twice4},
    {enemy::kJellyfish, "JellyFish_0%d.png", up8},
};

// Kinds with a cycle of their own, forth and back.
struct OwnCycle {
    int kind;
    const char* pattern;
    int pictures;
    const char* wrapSound;  // played as the cycle turns back down
};
constexpr OwnCycle kOwnCycles[] = {
    {enemy::kWasp, "Wasp_000%d.png", 6, nullptr},
    {enemy::kBumblebee, "BumbleBee000%d.png", 6, "Bee.ogg"},
    {enemy::kFish, "Fishy0%d.png", 7, nullptr},
};

void animateEnemy(GameScene& g, eng::Sprite* s, int step) {
    const int kind = static_cast<int>(s->objKind);
    for (const StepCycle& c : kStepCycles)
        if (c.kind == kind) return showNumbered(s, c.pattern, c.number(step));
    Enemy e(*s);
    for (const OwnCycle& c : kOwnCycles)
        if (c.kind == kind) {
            bool wrapped = false;
            const int picture = ownCycle(e.cycleFrame, e.cycleToggle, c.pictures, &wrapped);
            if (wrapped && c.wrapSound) eng::AudioPlayer::shared().playEffect(c.wrapSound);
            return showNumbered(s, c.pattern, picture);
        }
    switch (kind) {
        case enemy::kPincher:
            // Its direction toggle is in the frame word.
            showNumbered(s, "Pincher_000%d.png", e.cycleFrame == 1 ? up8(step) : down8(step));
            if (step == kSteps - 1) flip(e.cycleFrame);
            return;
        case enemy::kBird:
            showNumbered(s, "Bird_0%d.png", up8(step));
            if (step == kBirdCall) {
                if (e.cycleToggle == 1) eng::AudioPlayer::shared().playEffect("Bird.ogg");
                flip(e.cycleToggle);
            }
            return;
        case power_up::kKind:
            if (step < kStripSteps)
                s->setTextureRect(eng::Rect(g.tileSize * float(step), 0, g.tileSize, g.tileSize));
            return;
        case enemy::kGuardian:
            if (g.bossFightStarted) g.calcEndGegner(s, step);
            return;
        default:
            return;  // sniper parts and the states after a defeat
    }
}

// ---- map objects ------------------------------------------------------------------------
void animateMapObject(GameScene& g, eng::Sprite* s, int step) {
    const float T = g.tileSize;
    const float x = T * static_cast<float>(step);
    switch (static_cast<int>(s->objKind)) {
        case map_object::kCandle:
            showNumbered(s, "Candle_%d.png", twice4(step));
            return;
        case map_object::kLava: {
            // A strip of seven cells, forward 0 to 5, back 6 to 1.
            Lava lava(*s);
            const int cell = lava.cycleToggle == 1 ? lava.cycleFrame : 6 - lava.cycleFrame;
            s->setTextureRect(eng::Rect(T * static_cast<float>(cell), 0, T, T));
            if (++lava.cycleFrame == 6) {
                lava.cycleFrame = 0;
                flip(lava.cycleToggle);
            }
            return;
        }
        case map_object::kCoin:
        case map_object::kPineCone:
        case map_object::kGoldPot:
        case map_object::kCollected: {
            Collectable c(*s);
            // Only a coin still in play turns to its other row, once a cycle.
            if (static_cast<int>(c.kind) == map_object::kCoin && step == 0)
                c.sheetRow = c.sheetRow == 0.f ? T : 0.f;
            s->setTextureRect(eng::Rect(x, c.sheetRow, T, T));
            return;
        }
        case map_object::kIce:
            return;
        case map_object::kStoneBlock: {
            Block b(*s);
            if (step < kStripSteps && b.shine == 1) {
                const eng::Texture* t = s->texture();
                const float h = t ? static_cast<float>(t->pixelsHigh()) : T;
                s->setTextureRect(b.picture == 3.f ? eng::Rect(x, 0, T, h) : eng::Rect(x, h - T, T, T));
            }
            if (step == kShineTurn) flip(b.shine);
            return;
        }
        default: {
            // The item block and whatever else: a shine strip along the top.
            Block b(*s);
            if (step < kStripSteps && b.shine == 1) s->setTextureRect(eng::Rect(x, 0, T, T));
            if (step == kShineTurn) flip(b.shine);
            return;
        }
    }
}

void animateGem(eng::Sprite* gem) {
    Gem sparkle(*gem);
    const int picture = sparkle.hold == 1 ? 1 : sparkle.cycleFrame + 1;
    showNumbered(gem, "Gem_000%d.png", picture);
    if (++sparkle.cycleFrame == 5) {
        sparkle.cycleFrame = 0;
        flip(sparkle.hold);
    }
}

// The flag's strip of eight cells, each shown a pixel narrower than its slot.
void animateFlag(eng::Sprite* flag, int step) {
    const eng::Texture* t = flag->texture();
    if (!t) return;
    const float cell = static_cast<float>(t->pixelsWide()) / 8.f;
    flag->setTextureRect(
        eng::Rect(cell * static_cast<float>(step), 0, cell - 1.f, static_cast<float>(t->pixelsHigh())));
}

}  // namespace

void showNumbered(eng::Sprite* s, const char* pattern, int number) {
    s->setDisplayFrameWithName(eng::format(pattern, number));
}

void beat(GameScene& g) {
    if (g.gui->inputBlocked) return;
    const int step = GameScene::animationStep;

    if (g.gem) animateGem(g.gem);
    if (g.portals)
        for (const eng::Ptr<eng::Sprite>& p : *g.portals)
            showNumbered(p.get(), Portal(*p).colour != portal::kBlue ? "PortalRed_%d.png" : "PortalBlue_%d.png",
                 forthAndBack5(step));
    if (g.mapObjects)
        for (const eng::Ptr<eng::Sprite>& s : *g.mapObjects) animateMapObject(g, s.get(), step);
    if (g.enemies)
        for (int i = 0; i < g.enemies->count(); ++i) {
            eng::Sprite* s = g.enemies->at(i);
            if (s->isVisible()) animateEnemy(g, s, step);
        }
    if (g.checkpointFlag) animateFlag(g.checkpointFlag, step);

    GameScene::animationStep = (step + 1) % kSteps;
}

}  // namespace level::obj

void GameScene::Animation() {
    level::obj::beat(*this);
}

// ---- idle effects ---------------------------------------------------------------------------

namespace {

eng::Sprite* asSprite(eng::Node* node) {
    return dynamic_cast<eng::Sprite*>(node);
}

// Eased in and out at rate 2.
eng::Ptr<eng::Action> eased(const eng::Ptr<eng::ActionInterval>& a) {
    return eng::EaseInOut::create(a, 2.f);
}

eng::Ptr<eng::Action> forever(const eng::Ptr<eng::Action>& a, const eng::Ptr<eng::Action>& b) {
    return eng::RepeatForever::create(eng::Sequence::create(a, b));
}

}  // namespace

void GameScene::effektPilz(eng::Node* node) {
    node->runAction(forever(eng::ScaleTo::create(2.f, 0.8f, 0.9f), eng::ScaleTo::create(2.f, 0.8f, 0.7f)));
}

void GameScene::effektBush2(eng::Node* node) {
    node->runAction(forever(eng::ScaleTo::create(5.f, 1.f, 1.1f), eng::ScaleTo::create(5.f, 1.f, 1.f)));
}

void GameScene::effektBush(eng::Node* node) {
    // Leans to twice its start skew the other way and back.
    const float s = -2.f * node->skewX();
    node->runAction(
        forever(eased(eng::SkewTo::create(5.f, s, 1.f)), eased(eng::SkewTo::create(5.f, -s, 1.f))));
}

void GameScene::effektGrass(eng::Node* node) {
    node->runAction(
        forever(eased(eng::SkewTo::create(2.f, 15.f, 0.f)), eased(eng::SkewTo::create(2.f, -15.f, 0.f))));
}

void GameScene::effektBockerl(eng::Node* node) {
    const float u = unit;
    const eng::Sprite* s = asSprite(node);
    if (s && static_cast<int>(s->objKind) == level::obj::map_object::kPineCone)
        node->runAction(forever(eng::RotateBy::create(1.2f, -25.f), eng::RotateBy::create(1.2f, 25.f)));
    node->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::MoveBy::create(0.6f, eng::Vec2(0.f, 3.f * u)),
                              eng::MoveBy::create(0.6f, eng::Vec2(0.f, -3.f * u)),
                              eng::MoveBy::create(0.6f, eng::Vec2(0.f, 2.f * u)),
                              eng::MoveBy::create(0.6f, eng::Vec2(0.f, -2.f * u)))));
}
