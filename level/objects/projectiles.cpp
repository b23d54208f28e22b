// Projectiles: the pine cones the player throws and the enemies' bullets.
// Children of the level layer listed in `projectiles`; a spent one
// is hidden and stays in the array. A cone flies straight, knocks out the
// first enemy it meets and bursts on terrain; a bullet flies along its own
// velocity and hurts the player. Either breaks a stone block or opens an
// item block it strikes. Each spent one leaves a dust puff, a cone also a
// piece of itself bouncing away.
#include <cmath>

#include "eng/actions.h"
#include "eng/sprite.h"
#include "level/game_scene.h"
#include "level/game_scene_play.h"
#include "level/level_tables.h"
#include "level/objects/movers.h"
#include "level/objects/object_record.h"
#include "level/objects/objects.h"
#include "level/tile_classes.h"
#include "level_ui/game_gui.h"

namespace level::obj {

namespace {

constexpr float kConeSpeed = 7.f;     // u per frame
constexpr float kThrowHeight = 20.f;  // u above the player's feet
constexpr float kConeScale = 0.75f;

}  // namespace

void throwCone(GameScene& g) {
    const float T = g.tileSize, u = g.unit;
    const bool right = g.player->scaleX() == 1.f;
    eng::Ptr<eng::Sprite> cone = g.batchSprite(g.coneBatch);
    cone->setPosition(g.player->position() + eng::Vec2(0.f, kThrowHeight * u));
    Projectile words(*cone);
    words.kind = projectile::kConeKind;
    words.speed = right ? kConeSpeed * u : -kConeSpeed * u;
    words.flight = projectile::kFlying;
    words.owner = projectile::kCone;
    cone->setScale(kConeScale);
    cone->setRotation(g.player->scaleX() == -1.f ? -90.f : 90.f);
    cone->setTag(g.projectileTag);
    g.lastProjectileTag = g.projectileTag;
    ++g.projectileTag;
    g.projectiles->add(cone);
    g.addChild(cone, 2);

    // A streak trails the cone.
    eng::Ptr<eng::Sprite> streak = eng::Sprite::create("bulletStreif.png");
    streak->setOpacity(0);
    streak->setRotation(-90.f);
    streak->setScaleY(0.75f);
    streak->setPosition(T * 0.5f, -10.f * u);
    cone->addChild(streak, -1);
    streak->runAction(eng::FadeTo::create(0.4f, 150));
}

namespace {

// ---- tuning, in u unless named otherwise -------------------------------------------
// A projectile's box: half a tile square, just inside its left half and
// lifted off its position.
constexpr float kBoxInset = 2.f, kBoxLift = 4.f;
// The player's box for bullets: from a little left of his feet, half a
// tile wide and two tiles high.
constexpr float kPlayerBoxLeft = 7.f;
// The terrain is probed this far below and above the projectile.
constexpr float kProbeReach = 7.f;

constexpr int kGuardianPoints = 200;
constexpr int kStoneBlockPoints = 50;
constexpr int kItemBlockPoints = 200;

// What the cone hit last in this pass; the piece it leaves bounces off by
// it. Kept from cone to cone within one pass.
enum HitKind { kHitTerrain = 0, kHitSnail = 1, kHitEnemy = 2 };
constexpr float kPieceSpeed[] = {1.5f, 2.5f, 0.7f};  // by hit kind

// The cone's piece and the lost one: a wait, then a fade, in seconds.
constexpr float kPieceStays = 2.f, kPieceFades = 0.4f;

// The guardian's blink after a hit, in seconds; the wizard fades out when
// beaten, and the fight's last step comes after a wait.
constexpr float kBlinkStep = 0.2f;
constexpr float kWizardFades = 1.2f, kWizardWaits = 1.f;
constexpr uint8_t kArmWhileHit = 150;

eng::Rect flightBox(const GameScene& g, const eng::Sprite& p) {
    const float T = g.tileSize, u = g.unit;
    return {p.positionX() - 0.5f * T + kBoxInset * u, p.positionY() + kBoxLift * u, 0.5f * T, 0.5f * T};
}

eng::Rect playerBoxForBullets(const GameScene& g) {
    const float T = g.tileSize, u = g.unit;
    const eng::Vec2 p = g.player->position();
    return {p.x - kPlayerBoxLeft * u, p.y, 0.5f * T, 2 * T};
}

// The guardian's health is its bar's scale: beaten at or below guardian::kBarBeaten.
bool guardianBeaten(const GameScene& g) { return guardianBar(g) <= guardian::kBarBeaten; }

// ---- cones against enemies ---------------------------------------------------------
// An enemy's box for cones.
eng::Rect coneTargetBox(const GameScene& g, const eng::Sprite& s) {
    const float T = g.tileSize, u = g.unit;
    const float x = s.positionX(), y = s.positionY();
    switch (static_cast<int>(s.objKind)) {
        case enemy::kPincher: return {x - 10 * u, y + 5 * u, 20 * u, 37 * u};
        case enemy::kSniper: return {x, y + 5 * u, 20 * u, 1.5f * T};
        case enemy::kGuardian:
            if (isWizardLevel(g.gui->levelNumber)) return {x - T, y + 5 * u, 2 * T, 4 * T};
            return {x - 2 * T / 3, y + 5 * u, 1.5f * T, 3 * T};
        default: return {x - 10 * u, y + 5 * u, 20 * u, 22 * u};
    }
}

// Cones pass through power-ups and enemies already going down.
bool coneTarget(float kind) {
    if (kind == power_up::kKind) return false;
    return kind < enemy_state::kSquashed || kind > enemy_state::kFallingEnd;
}

// Fades out and in twice, then hands the guardian back to its fight.
void blink(GameScene& g, eng::Sprite& guardian) {
    guardian.runAction(eng::Sequence::create(eng::FadeOut::create(kBlinkStep), eng::FadeIn::create(kBlinkStep),
                                             eng::FadeOut::create(kBlinkStep), eng::FadeIn::create(kBlinkStep),
                                             eng::CallFuncN::create(&g, &GameScene::endGegnerHelp)));
}

void strikeWizard(GameScene& g, eng::Sprite& s) {
    Guardian words(s);
    g.gui->hitGuardian();
    g.Punkte(kGuardianPoints, true);
    if (guardianBeaten(g)) {
        level::play::playEffect("WizardDie.ogg");
        words.speed = 0.f;
        words.phase = guardian::kBeatenPhase;
        s.runAction(eng::Sequence::create(eng::FadeOut::create(kWizardFades), eng::DelayTime::create(kWizardWaits),
                                          eng::CallFuncN::create(&g, &GameScene::endGegnerHelp)));
        return;
    }
    level::play::playEffect("ShootWizard.ogg");
    if (guardianBar(g) <= guardian::kBarHalf && words.flying != guardian::kFlying) words.speed = 0.f;
    blink(g, s);
}

// A guardian counts a cone only from behind: a cone thrown to the right
// (turned 90) strikes one facing left, and the other way round.
void strikeGuardian(GameScene& g, eng::Sprite& s, const eng::Sprite& cone) {
    // Once beaten it takes no more hits: no points, no second death.
    if (guardianBeaten(g)) return;
    if (isWizardLevel(g.gui->levelNumber)) {
        strikeWizard(g, s);
        return;
    }
    const bool fromBehind = (cone.rotation() == 90.f && s.scaleX() == -1.f) ||
                            (cone.rotation() == -90.f && s.scaleX() == 1.f);
    if (!fromBehind) return;
    Guardian words(s);
    g.gui->hitGuardian();
    g.Punkte(kGuardianPoints, true);
    words.speed = 0.f;
    if (guardianBeaten(g)) {
        words.phase = guardian::kBeatenPhase;
        return;
    }
    level::play::playEffect("ShootGuardian.ogg");
    words.phase += 1.f;  // hits taken
    s.setScaleX(-s.scaleX());
    blink(g, s);
    if (g.guardianArm) g.guardianArm->setOpacity(kArmWhileHit);
}

// What a cone does to the enemy it hit; returns the kind of hit.
HitKind strike(GameScene& g, eng::Sprite& s, eng::Sprite& cone) {
    const float kind = s.objKind;
    level::play::playEffect(beatenSound(kind));
    cone.setVisible(false);
    if (kind != enemy::kGuardian) countKill(g);
    if (kind == enemy::kSmallFry) {
        squash(s);
        return kHitEnemy;
    }
    if (kind == enemy::kBlueSnail || kind == enemy::kRedSnail) {
        intoShell(s);
        return kHitSnail;
    }
    if (kind == enemy::kSniper) {
        knockOutSniper(g, s.tag());
        return kHitEnemy;
    }
    if (kind >= enemy_state::kShell) {
        s.setDisplayFrameWithName(s.objPhase == snail::kBlue ? "Snail_blue_IntoShell0005.png"
                                                             : "Snail_red_IntoShell0005.png");
        s.objKind = enemy_state::kDrop;
        return kHitSnail;
    }
    if (kind == enemy::kGuardian) {
        strikeGuardian(g, s, cone);
        return kHitEnemy;
    }
    s.objKind = enemy_state::kDrop;
    return kHitEnemy;
}

// The first enemy in the array that the cone meets takes the hit; a
// sniper only by its body.
void coneAgainstEnemies(GameScene& g, eng::Sprite& cone, HitKind& hitKind) {
    const eng::Rect box = flightBox(g, cone);
    eng::Array<eng::Sprite>& list = *g.enemies;
    for (int i = 0; i < list.count(); ++i) {
        eng::Sprite& s = *list.at(i);
        if (!coneTarget(s.objKind)) continue;
        if (!box.intersects(coneTargetBox(g, s))) continue;
        if (s.objKind == enemy::kSniper && s.objPhase != sniper::kBody) continue;
        hitKind = strike(g, s, cone);
        return;
    }
}

// ---- terrain and blocks ---------------------------------------------------------------
constexpr int kTreeTiles[] = {52, 53, 63, 64, 85, 86};
bool isTreeTile(int n) {
    for (int t : kTreeTiles)
        if (t == n) return true;
    return false;
}

// The first block of `mapObjects` standing in one of the probe cells that
// hold its tile; the cell it was found in.
eng::Sprite* blockIn(const GameScene& g, const Cell (&cells)[2], const bool (&holds)[2], bool stone, Cell& found) {
    for (const eng::Ptr<eng::Sprite>& o : *g.mapObjects) {
        for (int i = 0; i < 2; ++i) {
            if (holds[i] && blockStandsIn(g, *o, cells[i], stone)) {
                found = cells[i];
                return o.get();
            }
        }
    }
    return nullptr;
}

// A block struck by a projectile breaks (stone) or opens (item block) as if
// struck from below; the player gets its points.
void breakBlock(GameScene& g, const Cell (&cells)[2], const int (&tiles)[2], bool stone) {
    const int tile = stone ? tile::kStoneBlock : tile::kItemBlock;
    const bool holds[2] = {tiles[0] == tile, tiles[1] == tile};
    if (!holds[0] && !holds[1]) return;
    Cell cell;
    eng::Sprite* block = blockIn(g, cells, holds, stone, cell);
    if (!block) return;
    g.Punkte(stone ? kStoneBlockPoints : kItemBlockPoints, false);
    g.destroyEnemiethroughWall(block);
    clearBlock(g, block, cell);
}

// Walls stop a projectile, slopes in their solid part; true when it stopped.
bool againstTerrain(GameScene& g, eng::Sprite& p) {
    const float T = g.tileSize, u = g.unit;
    const float x = p.positionX(), y = p.positionY();
    const auto cell = [&](float py) { return level::play::cellAt(g, {std::floor(x), std::floor(py)}); };
    const Cell cells[2] = {cell(y - kProbeReach * u), cell(y + kProbeReach * u)};
    const int tiles[2] = {tileAt(g.itemsLayer, cells[0]), tileAt(g.itemsLayer, cells[1])};
    const int centre = tileAt(g.itemsLayer, cell(y));
    // Its place inside the centre cell, measured from the cell's lower left
    // corner as the cell itself is found.
    const eng::Vec2 map = level::play::mapPositionOf(g);
    const float X = (x - map.x) / T, Y = (y - map.y) / T;
    const float inX = (X - std::floor(X)) * T, inY = (Y - std::floor(Y)) * T;

    bool hit = isWallTile(tiles[0]) || isWallTile(tiles[1]) || isSlopeFillerTile(centre);
    if (!hit && isSlopeTile(centre)) hit = slopeShapeOf(centre)->height(inX, T) > inY;
    if (!hit) return false;

    p.setVisible(false);
    level::play::playEffect(isTreeTile(tiles[0]) || isTreeTile(tiles[1]) ? "ShootTree.wav" : "ShootWall.wav");
    breakBlock(g, cells, tiles, true);
    breakBlock(g, cells, tiles, false);
    return true;
}

}  // namespace

void dropConePiece(GameScene& g, eng::Vec2 at, float velX) {
    eng::Ptr<eng::Sprite> piece = g.batchSprite(g.coneBatch);
    piece->setPosition(at - g.tileMap->position());
    piece->setScale(kConeScale);
    Debris words(*piece);
    words.wet = 1.f;
    words.velX = velX;
    piece->setTag(kDebrisTag);
    g.tileMap->addChild(piece, 0);
    piece->runAction(eng::Sequence::create(eng::DelayTime::create(kPieceStays), eng::FadeOut::create(kPieceFades),
                                           eng::CallFuncN::create(&g, &GameScene::Loeschen2)));
    g.debris->add(piece);
}

void projectilePass(GameScene& g) {
    HitKind hitKind = kHitTerrain;
    eng::Array<eng::Sprite>& list = *g.projectiles;
    for (int i = 0; i < list.count(); ++i) {
        eng::Sprite& p = *list.at(i);
        Projectile words(p);
        if (!p.isVisible() || words.flight != projectile::kFlying) continue;

        // More than a window width ahead of or behind the player: gone.
        const float reach = g.winWidth + p.contentSize().width / 2;
        const float px = g.player->positionX();
        if (p.positionX() >= px + reach || p.positionX() <= px - reach) {
            p.setVisible(false);
            continue;
        }

        const bool cone = words.owner == projectile::kCone;
        if (cone) {
            p.setPositionX(p.positionX() + words.speed);
            coneAgainstEnemies(g, p, hitKind);
        } else {
            // A bullet hurts whatever the player's countdown says.
            p.setPosition(p.position() + eng::Vec2(words.velX, words.velY));
            if (flightBox(g, p).intersects(playerBoxForBullets(g))) {
                g.Getroffen1();
                p.setVisible(false);
            }
        }
        againstTerrain(g, p);

        if (p.isVisible()) continue;
        if (cone) {
            const float speed = kPieceSpeed[hitKind] * g.unit;
            dropConePiece(g, p.position(), words.speed > 0.f ? -speed : speed);
        }
        dustPuff(g, p.position() - g.tileMap->position());
    }
}

}  // namespace level::obj
