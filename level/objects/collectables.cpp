// Collectables: coins, pine cones and the level's three gold pots, children
// of the tile map listed in `mapObjects`, placed on the 18-row base. Coins
// and cones bob in an idle effect; in the under-water world all three are
// tinted. Each frame the player takes at most one that he touches, and the
// guardian's gem when it is out; each find goes to the overlay, scores and
// leaves with a sparkle or a twinkle.
#include "eng/actions.h"
#include "eng/log.h"
#include "eng/random.h"
#include "eng/sprite.h"
#include "eng/tile_map.h"
#include "level/game_scene.h"
#include "level/game_scene_play.h"
#include "level/level_tables.h"
#include "level/objects/object_record.h"
#include "level/objects/objects.h"
#include "level/tile_classes.h"
#include "level_ui/game_gui.h"

namespace level::obj {

namespace {

using namespace level::play;

// ---- tuning -----------------------------------------------------------------------
constexpr int kCoinPoints = 200;
constexpr int kConePoints = 300;
constexpr int kPotPoints = 1000;
// The player's box: a tile wide around his x, 1.5 tiles high from 4u above his feet.
constexpr float kBodyLift = 4.f, kBodyHeight = 1.5f;
// How taken things leave.
constexpr float kCoinFade = 0.15f, kPotFade = 0.2f;
// A taken cone turns, hops and fades; in the guardian fight it comes back.
constexpr float kConeHop = 0.65f, kConeHopHeight = 50.f, kConeHopDrop = 10.f;  // s, u, u at 320 high
constexpr float kConeFadeAfter = 0.4f, kConeFade = 0.25f;
constexpr float kConeBackAfter = 8.f, kConeBackFade = 0.5f;
// The sparkle is the coin sheet's ninth cell.
constexpr int kSparkleCell = 8;
constexpr float kSparkleRise = 18.f;  // u
constexpr float kSparkleFadeIn = 0.01f, kSparkleFadeOut = 0.25f;

// A random whole number from 0 to n - 1.
int rnd(uint32_t n) { return static_cast<int>(eng::random() % n); }

// The burst of five sparkles, staggered, each rising and fading.
struct SparkleDef {
    float stagger, hold, rise;  // seconds
    float baseScale;            // and up to a half more
    eng::Vec2 (*offset)(int i);  // in u
};
eng::Vec2 coinSparkle(int i) {
    switch (i) {
        case 0: return {float(rnd(6) - 6), float(rnd(2))};
        case 1: return {float(rnd(2)), float(rnd(6) - 10)};
        case 2: return {float(rnd(6) + 6), float(rnd(3) - 4)};
        case 3: return {float(rnd(3) - 4), float(rnd(10) + 7)};
        default: return {};
    }
}
eng::Vec2 potSparkle(int i) {
    switch (i) {
        case 0: return {float(rnd(5) - 6), float(rnd(3))};
        case 1: return {0.f, float(rnd(6) - 9)};
        case 2: return {float(rnd(5) + 6), float(rnd(4) + 5)};
        case 3: return {float(rnd(3) - 3), float(rnd(7) + 4)};
        default: return {};
    }
}
constexpr SparkleDef kCoinSparkles{0.05f, 0.05f, 0.3f, 0.65f, coinSparkle};
constexpr SparkleDef kPotSparkles{0.1f, 0.1f, 0.35f, 0.7f, potSparkle};
constexpr int kSparkles = 5;

// The pot with this number is taken already (slot state); a fourth pot is
// never placed.
bool potTaken(const GameScene& g, int n) {
    return n == 1 ? g.gui->topfA : n == 2 ? g.gui->topfB : n == 3 ? g.gui->topfC : true;
}

void tintUnderwater(const GameScene& g, eng::Sprite* s) {
    if (g.world == 6) s->setColor(kUnderwaterTint);
}

void placeGoldPot(GameScene& g, const ScanCell& at, int& goldPotsSeen) {
    // Pots are numbered in scan order; a taken one leaves its number unused.
    const int n = ++goldPotsSeen;
    if (potTaken(g, n)) return;
    eng::Ptr<eng::Sprite> pot = g.batchSprite(g.potBatch);
    pot->setPosition(at.X(0.5f), at.F(0.5f));
    Collectable words(*pot);
    words.kind = map_object::kGoldPot;
    words.potNumber = n;
    pot->setTag(at.tag());
    tintUnderwater(g, pot.get());
    g.mapObjects->add(pot);
    g.tileMap->addChild(pot, 2);
}

void placeCoinOrCone(GameScene& g, const ScanCell& at) {
    const bool coin = at.info == tile::kCoin;
    eng::Ptr<eng::Sprite> item = g.batchSprite(coin ? g.coinBatch : g.coneBatch);
    item->setPosition(at.X(0.5f), at.F(0.5f));
    Collectable words(*item);
    words.kind = coin ? map_object::kCoin : map_object::kPineCone;
    if (coin)
        words.sheetRow = at.T;  // the sheet row the animation switches
    else
        item->setRotation(12.5f);
    item->setTag(at.tag());
    tintUnderwater(g, item.get());
    startIdleEffect(g, item.get(), randomDelay(100, 100.f), &GameScene::effektBockerl);
    g.mapObjects->add(item);
    g.tileMap->addChild(item, 2);
    // The terrain steps must not see a tile where the cone lies.
    if (!coin && g.itemsLayer) g.itemsLayer->setTileGID(0, at.c, at.r);
}

void sparkle(GameScene& g, const eng::Sprite& found, const SparkleDef& def) {
    const float T = g.tileSize, u = g.unit;
    for (int i = 0; i < kSparkles; ++i) {
        eng::Ptr<eng::Sprite> s =
            eng::Sprite::createWithTexture(g.coinBatch->texture(), eng::Rect(kSparkleCell * T, 0.f, T, T));
        g.tileMap->addChild(s, 0);
        s->setOpacity(0);
        const eng::Vec2 offset = def.offset(i);
        s->setPosition(found.position() + offset * u);
        s->setScale(def.baseScale + static_cast<float>(rnd(100)) / 200.f);
        const float wait = static_cast<float>(i) * def.stagger;
        s->runAction(eng::Sequence::create(eng::DelayTime::create(wait), eng::FadeIn::create(kSparkleFadeIn),
                                           eng::DelayTime::create(def.hold), eng::FadeOut::create(kSparkleFadeOut)));
        s->runAction(eng::Sequence::create(eng::DelayTime::create(wait),
                                           eng::MoveBy::create(def.rise, eng::Vec2(0.f, kSparkleRise * u)),
                                           eng::CallFuncN::create(&g, &GameScene::Loeschen2)));
    }
}

void fadeAway(GameScene& g, eng::Sprite* s, float seconds) {
    s->runAction(eng::Sequence::create(eng::FadeOut::create(seconds),
                                       eng::CallFuncN::create(&g, &GameScene::Loeschen2)));
}

// The twinkle of a taken cone: the long run of the cone sheet, at once.
void twinkle(GameScene& g, const eng::Sprite& cone) {
    eng::Ptr<eng::Sprite> t = g.batchSprite(g.coneBatch);
    SheetEffect w(*t);
    w.run = sheet_effect::kLongRun;
    w.step = sheet_effect::kLongRunStart;
    t->setPosition(cone.position());
    g.tileMap->addChild(t, 0);
    g.AnimationCoin1(t.get());
}

void takeCoin(GameScene& g, eng::Sprite* coin) {
    Collectable(*coin).kind = map_object::kCollected;
    g.Punkte(kCoinPoints, false);
    g.gui->addCoin();
    sparkle(g, *coin, kCoinSparkles);
    fadeAway(g, coin, kCoinFade);
}

void takeCone(GameScene& g, eng::Sprite* cone) {
    g.Punkte(kConePoints, false);
    // The wizard's fight leaves a held last cone alone.
    const bool lastOfFinalFight = isWizardLevel(g.gui->levelNumber) && g.bossFightStarted && g.gui->zapfen == 1;
    if (!lastOfFinalFight) g.gui->addZapfen();
    twinkle(g, *cone);
    if (g.bossFightStarted) {
        // The fight keeps its cones: this one comes back.
        cone->setOpacity(0);
        cone->runAction(eng::Sequence::create(eng::DelayTime::create(kConeBackAfter),
                                              eng::FadeIn::create(kConeBackFade)));
        return;
    }
    Collectable(*cone).kind = map_object::kCollected;
    const float u = g.unit;
    cone->runAction(eng::RotateBy::create(kConeHop, 360.f));
    cone->runAction(eng::Sequence::create(eng::DelayTime::create(kConeFadeAfter), eng::FadeOut::create(kConeFade)));
    const eng::Vec2 drop(0.f, -kConeHopDrop * u * g.winHeight / 320.f);
    cone->runAction(eng::Sequence::create(eng::JumpBy::create(kConeHop, drop, kConeHopHeight * u, 1),
                                          eng::CallFuncN::create(&g, &GameScene::Loeschen2)));
}

void takePot(GameScene& g, eng::Sprite* pot) {
    g.Punkte(kPotPoints, true);
    Collectable w(*pot);
    g.gui->addGoldTopf(w.potNumber);
    w.kind = map_object::kCollected;
    sparkle(g, *pot, kPotSparkles);
    fadeAway(g, pot, kPotFade);
}

// A box a tile square around a tile-map child's place on the layer.
eng::Rect tileBoxOnLayer(const GameScene& g, const eng::Sprite& s) {
    const float T = g.tileSize;
    const eng::Vec2 p = s.position() + g.tileMap->position();
    return {p.x - T / 2.f, p.y - T / 2.f, T, T};
}

void takeGem(GameScene& g) {
    g.gem->setVisible(false);
    if (g.gemShine) g.gemShine->setVisible(false);
    eng::log("Check coins before wonend!");
    winLevel(g);
    eng::log("Check coins after wonend!");
}

}  // namespace

void collect(GameScene& g) {
    const float T = g.tileSize;
    const eng::Vec2 feet = g.player->position();
    const eng::Rect body(feet.x - T / 2.f, feet.y + kBodyLift * g.unit, T, kBodyHeight * T);

    if (g.gem && !g.levelFinished && tileBoxOnLayer(g, *g.gem).intersects(body)) takeGem(g);

    for (int i = 0; i < g.mapObjects->count(); ++i) {
        eng::Sprite* s = g.mapObjects->at(i);
        const int kind = static_cast<int>(Collectable(*s).kind);
        if (!s->isVisible()) continue;
        if (kind != map_object::kCoin && kind != map_object::kPineCone && kind != map_object::kGoldPot) continue;
        if (!tileBoxOnLayer(g, *s).intersects(body)) continue;
        // A cone still fading back in is passed over.
        if (kind == map_object::kPineCone && s->opacity() != 255) continue;
        if (kind == map_object::kCoin)
            takeCoin(g, s);
        else if (kind == map_object::kPineCone)
            takeCone(g, s);
        else
            takePot(g, s);
        return;  // one a frame
    }
}

bool isCollectable(int info) {
    return info == tile::kCoin || info == tile::kPineCone || info == tile::kGoldPot;
}

void placeCollectable(GameScene& g, const ScanCell& at, int& goldPotsSeen) {
    if (at.info == tile::kGoldPot)
        placeGoldPot(g, at, goldPotsSeen);
    else
        placeCoinOrCone(g, at);
}

}  // namespace level::obj
