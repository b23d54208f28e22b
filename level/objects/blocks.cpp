// Blocks: the objects of the stone-block and item-block tiles of "Items".
// The tile stays in the layer, where the terrain steps treat it as a block;
// the sprite, a child of the tile map listed in `mapObjects`, is what a hit
// from below breaks or opens. A struck block pulses and knocks out what
// stands on it; it bursts into pieces (`debris`, tile-map children) that
// fly under gravity, bounce off the terrain and its slopes, sink in water
// and fade.
#include <algorithm>
#include <cmath>

#include "eng/actions.h"
#include "eng/random.h"
#include "eng/sprite.h"
#include "level/game_scene.h"
#include "level/game_scene_play.h"
#include "level/objects/movers.h"
#include "level/objects/object_record.h"
#include "level/objects/objects.h"
#include "level_ui/game_gui.h"

namespace level::obj {

namespace {

using level::play::mapRowsOf;
using level::play::playEffect;

// A stone block sits a little higher than its cell, on the 18-row base.
constexpr float kStoneLift = 0.65f;
// Stone pictures 1 and 2 are cut square from the bottom of their strips;
// picture 3 is cut whole.
constexpr eng::Vec2 kSquareStoneAnchor{0.5f, 0.642857f};

// ---- block hits ------------------------------------------------------------------
constexpr float kPulseScale = 1.2f, kPulseSeconds = 0.1f;
// Around an enemy on a stone block: 1.5 tiles wide, a tile high.
constexpr float kStandHalfWidth = 0.75f, kStandHalfHeight = 0.5f;  // tiles

// ---- debris -------------------------------------------------------------------------
// The pieces by index: offset from the block (points), velocity (u per
// frame; the rise gets rand(5)/10 more). Graphics levels 1 and 2 get the
// first two only, and keep them shorter.
struct PieceDef {
    eng::Vec2 offset;
    float velX, velY;
};
constexpr PieceDef kPieces[] = {
    {{-6.f, 6.5f}, -0.7f, 4.4f},
    {{6.f, 6.5f}, 0.8f, 4.3f},
    {{-5.f, -2.5f}, -1.5f, 3.8f},
    {{5.f, -2.5f}, 1.4f, 3.7f},
};
constexpr int kFewPieces = 2;
constexpr float kPieceScale = 1.1f;
constexpr float kPiecesLast = 4.f, kFewPiecesLast = 2.5f, kPieceFade = 0.4f;
// Under water the pieces drift: less sideways speed, spin and sink.
constexpr double kUnderwaterDrift = 0.375;
constexpr double kUnderwaterDamping = 0.98;
constexpr double kWaterDamping = 0.94;
// Probes around a piece, in u; none near the map's left edge, low down or above the level.
constexpr float kProbeReach = 5.f;
constexpr float kNoProbesLeftOf = 3.f;
// Bounces: what is left of a fall, of a rise into a ceiling, of the side speed on the ground.
constexpr double kBounce = 0.4;
constexpr double kCeilingStop = 0.05;
constexpr double kGroundSlide = 0.8;
// Off a slope: thrown sideways by this (u), the soft slopes to the right a little more.
constexpr float kSlopeKick = 0.5f, kSoftRightKick = 0.35f;
// A slope filler lifts a piece that reaches it by this (u).
constexpr float kFillerLift = 2.f;
constexpr float kGravity = 0.2f;        // u per frame
constexpr float kFastestFall = 0.25f;   // tiles per frame
constexpr double kSpin = 9.0, kUnderwaterSpin = 3.0;  // degrees per point of side speed, at T = 27
constexpr double kSplashFactor = 50.0;

}  // namespace

void placeStoneBlock(GameScene& g, const ScanCell& at) {
    const int p = static_cast<int>(eng::random() % 3u) + 1;
    eng::Texture* first = g.stoneBatch1->texture();
    const float h1 = first ? static_cast<float>(first->pixelsHigh()) : 0.f;
    const float T = at.T;
    eng::Ptr<eng::Sprite> block;
    if (p == 3) {
        block = eng::Sprite::createWithTexture(g.stoneBatch3->texture(), eng::Rect(0, 0, T, h1));
        block->setAnchorPoint({0.5f, 0.5f});
    } else {
        eng::SpriteBatch* batch = p == 1 ? g.stoneBatch1 : g.stoneBatch2;
        block = eng::Sprite::createWithTexture(batch->texture(), eng::Rect(0, h1 - T, T, T));
        block->setAnchorPoint(kSquareStoneAnchor);
    }
    Block words(*block);
    words.picture = static_cast<float>(p);
    block->setPosition(at.X(0.5f), at.F(kStoneLift));
    words.kind = map_object::kStoneBlock;
    g.mapObjects->add(block);
    g.tileMap->addChild(block, 2);
    block->setTag(at.tag());
}

void placeItemBlock(GameScene& g, const ScanCell& at) {
    eng::Ptr<eng::Sprite> block = g.batchSprite(g.itemBlockBatch);
    block->setPosition(at.X(0.5f), at.F(0.5f));
    Block words(*block);
    words.kind = map_object::kItemBlock;
    words.picture = 0;
    block->setTag(at.tag());
    g.mapObjects->add(block);
    g.tileMap->addChild(block, 2);
}

bool blockStandsIn(const GameScene& g, const eng::Sprite& block, Cell c, bool stone) {
    const double t = g.tileSize;
    if (double(block.positionX()) != (c.col + 0.5) * t) return false;
    const double y = (double(g.levelHeightTiles) + 1.5) * t - c.row * t;
    if (stone) return std::trunc(double(block.positionY())) == std::trunc(y + 0.15 * t);
    return double(block.positionY()) == y;
}

void clearBlock(GameScene& g, eng::Sprite* block, Cell cell) {
    g.itemsLayer->removeTileAt(cell.col, cell.row);
    block->setVisible(false);
    const Block words(*block);
    g.startStoneeffekt(block->position(), static_cast<int>(words.picture), block->tag(), static_cast<int>(words.kind));
    block->setPositionX(block->positionX() + kBlockAway);
}

namespace {

bool knockable(float kind) {
    const int k = static_cast<int>(kind);
    return k == enemy::kSmallFry || k == enemy::kRedSnail || k == enemy::kBlueSnail || k == enemy::kSpiky ||
           k == enemy::kWasp || k == enemy::kBumblebee || k == enemy::kFish || kind >= enemy_state::kShell;
}

void knockOut(GameScene& g, eng::Sprite* e) {
    Enemy(*e).state = enemy_state::kKnockedUp;
    e->setScaleY(-1.f);
    e->setPositionY(e->positionY() + g.tileSize / 2.f);
    countKill(g);
}

}  // namespace

void knockOutOnBlock(GameScene& g, eng::Sprite* block) {
    g.tileMap->reorderChild(block, 2);
    block->runAction(eng::Sequence::create(eng::ScaleTo::create(kPulseSeconds, kPulseScale),
                                           eng::ScaleTo::create(kPulseSeconds, 1.f)));
    const eng::Vec2 map = g.tileMap->position();
    eng::Rect box = block->boundingBox();
    box.origin += map;
    const bool itemBlock = Block(*block).kind == map_object::kItemBlock;
    const float T = g.tileSize;
    for (int i = 0; i < g.enemies->count(); ++i) {
        eng::Sprite* e = g.enemies->at(i);
        const eng::Vec2 p = e->position();
        const eng::Rect test = itemBlock ? e->boundingBox()
                                         : eng::Rect(p.x - kStandHalfWidth * T, p.y - kStandHalfHeight * T,
                                                     2.f * kStandHalfWidth * T, 2.f * kStandHalfHeight * T);
        if (!test.intersects(box)) continue;
        const float kind = Enemy(*e).state;
        if (knockable(kind)) {
            knockOut(g, e);
        } else if (kind == power_up::kKind) {
            // Out of an item block it rises, off any block it is tossed.
            strikePowerUp(g, *e, *block);
        }
    }
}

void burstBlock(GameScene& g, eng::Vec2 position, int picture, int tag, int kind) {
    g.gui->addStone();
    g.lastBlockTile = tag;
    playEffect(kind != map_object::kStoneBlock ? "DestroyItemBlock.wav" : "DestroyBrickBlock.wav");
    const bool few = g.performanceLevel < 3;
    const int count = few ? kFewPieces : static_cast<int>(sizeof(kPieces) / sizeof(kPieces[0]));
    eng::Texture* itemSheet = g.itemAniBatch ? g.itemAniBatch->texture() : nullptr;
    eng::SpriteBatch* sheet = picture == 0 ? g.itemAniBatch : g.stoneAniBatch;
    const float h = itemSheet ? std::trunc(static_cast<float>(itemSheet->pixelsHigh())) : 0.f;
    const double u = g.unit;
    for (int i = 0; i < count; ++i) {
        const PieceDef& def = kPieces[i];
        eng::Ptr<eng::Sprite> piece =
            eng::Sprite::createWithTexture(sheet ? sheet->texture() : nullptr, eng::Rect(i * h, 0.f, h, h));
        piece->setScale(kPieceScale);
        Debris w(*piece);
        w.wet = 1.f;
        piece->setTag(kDebrisTag);
        piece->setPosition(position + def.offset);
        const double rise = def.velY + (eng::random() % 5u) / 10.0;
        double side = def.velX * u;
        if (g.world == 6) side *= kUnderwaterDrift;
        w.velX = static_cast<float>(side);
        w.velY = static_cast<float>(rise * u);
        g.tileMap->addChild(piece, 0);
        g.debris->add(piece);
        piece->runAction(eng::Sequence::create(eng::DelayTime::create(few ? kFewPiecesLast : kPiecesLast),
                                               eng::FadeOut::create(kPieceFade),
                                               eng::CallFuncN::create(&g, &GameScene::Loeschen2)));
    }
}

namespace {

// What a piece meets at its centre on a slope or a filler: whether it
// does (by its place in the cell) and the lift it gets.
enum class SlopeKick { None, BounceLeft, BounceRight, SoftLeft, SoftRight };
struct SlopeHit {
    SlopeKick kick = SlopeKick::None;
    float lift = 0.f;
};

SlopeHit slopeHitAt(int tile, float fx, float fy, float T, float u) {
    namespace t = level::tile;
    auto when = [](bool holds, SlopeKick k, float lift) { return holds ? SlopeHit{k, lift} : SlopeHit{}; };
    switch (tile) {
        case t::kSteepUpRight: return when(fx > fy, SlopeKick::BounceLeft, 0.f);
        case t::kSteepUpRightFiller: return {SlopeKick::BounceLeft, kFillerLift * u};
        case t::kSteepUpLeft: return when(T - fx > fy, SlopeKick::BounceRight, 0.f);
        case t::kSteepUpLeftFiller: return {SlopeKick::BounceRight, kFillerLift * u};
        case t::kGentleUpRightLow: return when(fx / 2.f > fy, SlopeKick::SoftLeft, fx / 2.f - fy);
        case t::kGentleUpRightHigh: return when(T / 2.f + fx / 2.f > fy, SlopeKick::SoftLeft, T / 2.f + fx / 2.f - fy);
        case t::kGentleUpRightLowFiller:
        case t::kGentleUpRightHighFiller: return {SlopeKick::SoftLeft, kFillerLift * u};
        case t::kGentleUpLeftHigh: return when(T - fx / 2.f > fy, SlopeKick::SoftRight, T - fx / 2.f - fy);
        case t::kGentleUpLeftLow: return when(T / 2.f - fx / 2.f > fy, SlopeKick::SoftRight, T / 2.f - fx / 2.f - fy);
        case t::kGentleUpLeftHighFiller:
        case t::kGentleUpLeftLowFiller: return {SlopeKick::SoftRight, kFillerLift * u};
        default: return {};
    }
}

// Off a slope, only while falling: most of the fall is lost, and the piece
// is thrown down the slope.
void kickOffSlope(SlopeKick kick, float& vx, float& vy, float u) {
    if (!(vy < 0.f)) return;
    vy = static_cast<float>(-kBounce * vy);
    switch (kick) {
        case SlopeKick::BounceLeft:
            if (vx > 0.f) vx = -kSlopeKick * u;
            vx -= kSlopeKick * u;
            break;
        case SlopeKick::BounceRight:
            if (vx < 0.f) vx = kSlopeKick * u;
            vx += kSlopeKick * u;
            break;
        case SlopeKick::SoftLeft:
            if (vx > 0.f) vx = -kSlopeKick * u;
            break;
        case SlopeKick::SoftRight:
            if (vx < 0.f) vx = kSlopeKick * u;
            vx += kSoftRightKick * u;
            break;
        case SlopeKick::None: break;
    }
}

void splashAt(GameScene& g, float x, float vy) {
    for (const eng::Ptr<Waves>& w : *g.waterSurfaces) {
        const float left = w->positionX();
        if (left < x && x < left + w->bounds.size.width) w->makeSplashAt(x - left, vy * kSplashFactor);
    }
}

void movePiece(GameScene& g, eng::Sprite* piece) {
    const float T = g.tileSize, u = g.unit;
    Debris w(*piece);
    float vx = w.velX, vy = w.velY;
    const float x = piece->positionX(), y = piece->positionY();

    // Probes, in map coordinates; none where a piece could read off the map.
    const bool probes = x > kNoProbesLeftOf && y > T / 2.f && y < g.levelHeightTiles * T;
    const float H = mapRowsOf(g);
    auto items = [&](float px, float py) {
        return probes ? level::tileAt(g.itemsLayer, level::cellOf({px, py}, {}, T, H)) : 0;
    };
    const int up = items(x, y + kProbeReach * u), down = items(x, y - kProbeReach * u);
    const int right = items(x + kProbeReach * u, y), left = items(x - kProbeReach * u, y);
    const int centre = items(x, y);
    const int water = probes ? level::tileAt(g.waterLayer, level::cellOf({x, y}, {}, T, H)) : 0;
    const bool wet = level::isWaterSurfaceTile(water) || level::isDeepWaterTile(water);
    const float fx = x - std::floor(x / T) * T, fy = y - std::floor(y / T) * T;

    if (g.world == 6) vy = std::max(vy, -u);
    if (wet) {
        g.tileMap->reorderChild(piece, -1);
        vy = std::max(vy, -u);
        vx = static_cast<float>(kWaterDamping * vx);
        if (w.wet == 1.f) {
            w.wet = 2.f;
            splashAt(g, x, vy);
        }
    }

    const SlopeHit slope = slopeHitAt(centre, fx, fy, T, u);
    if (slope.kick != SlopeKick::None) {
        piece->setPositionY(piece->positionY() + slope.lift);
        kickOffSlope(slope.kick, vx, vy, u);
    } else if (level::isFloorTile(up)) {
        if (vy > 0.f) vy = static_cast<float>(-kCeilingStop * vy);
    } else if (level::isFloorTile(down)) {
        if (vy < 0.f) {
            vy = static_cast<float>(-kBounce * vy);
            vx = static_cast<float>(kGroundSlide * vx);
        }
    } else if ((vx > 0.f && level::isFloorTile(right)) || (vx < 0.f && level::isFloorTile(left))) {
        vx = -vx;
    }

    piece->setPosition(piece->position() + eng::Vec2(vx, vy));
    vy -= kGravity * u;
    vy = std::max(vy, -kFastestFall * T);
    if (g.world == 6) {
        piece->setRotation(static_cast<float>(piece->rotation() + vx * kUnderwaterSpin * 27.0 / T));
        vx = static_cast<float>(kUnderwaterDamping * vx);
    } else {
        piece->setRotation(static_cast<float>(piece->rotation() + vx * kSpin * 27.0 / T));
    }
    w.velX = vx;
    w.velY = vy;
}

}  // namespace

void moveDebris(GameScene& g) {
    if (!g.debris) return;
    for (int i = 0; i < g.debris->count(); ++i) movePiece(g, g.debris->at(i));
}

}  // namespace level::obj
