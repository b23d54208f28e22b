// Where an enemy's body and the player meet: the end of every mover. The
// player coming down on an enemy stomps it (points, a kill, its beaten state)
// and bounces off; running into one hurts him unless he is still blinking;
// touching a visible power-up takes it.
#include "app/saved_counter.h"
#include "level/game_scene.h"
#include "level/game_scene_play.h"
#include "level/level_tables.h"
#include "level/objects/movers.h"
#include "level/objects/object_record.h"
#include "level_ui/game_gui.h"

namespace level::obj {

namespace {

// ---- tuning ---------------------------------------------------------------------------
// An enemy beaten by a stomp, a cone or a struck block.
constexpr int kKillPoints = 100;
// After a stomp the player is safe this long at least, so that a neighbour
// cannot hurt him during the bounce.
constexpr int kStompSafeFrames = 35;
// A hurt player loses a pine cone out of his hand, flying off this fast (u
// per frame) against the way the enemy heads.
constexpr float kLostConeSpeed = 1.5f;
constexpr float kLostConeHeight = 20.f;  // u above his feet

// The player's box, by whether he is in the air (after the rise) and swims;
// in u from his feet, widths in u, heights in tiles.
eng::Rect playerBox(const GameScene& g) {
    const float T = g.tileSize, u = g.unit;
    const eng::Vec2 p = g.player->position();
    const bool swims = g.swimFrames != 0;
    const float left = g.airborne ? p.x - T / 2 + 4 * u : p.x - T / 2 + 2 * u;
    const float width = g.airborne ? 19 * u : 23 * u;
    const float bottom = swims ? p.y + 0.65f * T : p.y + 4 * u;
    const float height = swims ? (g.airborne ? T : 1.5f * T) : 2 * T;
    return {left, bottom, width, height};
}

// The enemy's box for the player: narrower while he stands or rises, wider
// (and for most kinds higher) while he comes down on it.
eng::Rect enemyBox(const GameScene& g, const eng::Sprite& s) {
    const float T = g.tileSize, u = g.unit;
    const float x = s.positionX(), y = s.positionY();
    const int kind = static_cast<int>(s.objKind);
    const bool air = g.airborne;
    if (kind == enemy::kGuardian) {
        if (isWizardLevel(g.gui->levelNumber)) return {x - T, y + 5 * u, 2 * T, 4 * T};
        // Grows a little with the level, in pixels.
        const float d = static_cast<float>(g.gui->levelNumber * 0.125 * 0.1);
        const float reach = s.scaleX() == 1.f ? 2.25f * T : 1.25f * T;
        return {x - reach - d, y + 5 * u, 3.5f * T + d, 2 * T + d};
    }
    if (kind == enemy::kPincher) return air ? eng::Rect(x - T / 4, y + 5 * u, T / 2, 1.5f * T)
                                            : eng::Rect(x - 11 * u, y + 5 * u, 22 * u, 37 * u);
    if (kind == enemy::kSmallFry)
        return air ? eng::Rect(x - T / 2, y + 5 * u, T, T) : eng::Rect(x - 11 * u, y + 5 * u, 22 * u, 22 * u);
    const bool flies = kind == enemy::kWasp || kind == enemy::kBird || kind == enemy::kFish;
    if (!air) return {x - 11 * u, flies ? y + 10 * u : y + 5 * u, 22 * u, 22 * u};
    return {x - T / 2, y + 16 * u, T, 22 * u};
}

bool isShell(float kind) { return kind >= enemy_state::kShell; }

// Which kinds meet the player at all: the live enemies (a sniper by its
// head only) and the shells.
bool reacts(const eng::Sprite& s) {
    const float k = s.objKind;
    if (isShell(k)) return true;
    if (k == enemy::kSniper) return s.objPhase == sniper::kHead;
    return k >= enemy::kSmallFry && k <= enemy::kGuardian;
}

// Kinds that hurt also from above.
bool stompable(float kind) {
    switch (static_cast<int>(kind)) {
        case enemy::kPincher:
        case enemy::kSpiky:
        case enemy::kFireball:
        case enemy::kFish:
        case enemy::kJellyfish:
        case enemy::kGuardian: return false;
        default: return true;
    }
}

void stomp(GameScene& g, eng::Sprite& s) {
    if (g.invulnerableFrames <= kStompSafeFrames) g.invulnerableFrames = kStompSafeFrames;
    const float kind = s.objKind;
    if (kind == enemy::kSmallFry) {
        countKill(g);
        squash(s);
    } else if (kind == enemy::kBlueSnail || kind == enemy::kRedSnail) {
        countKill(g);
        intoShell(s);
    } else if (kind == enemy::kSniper) {
        knockOutSniper(g, s.tag());
        countKill(g);
    } else {
        // A shell stomped is gone for good.
        countKill(g);
        s.objKind = enemy_state::kDrop;
    }
    level::play::playEffect(beatenSound(kind));
    bounceOffEnemy(g);
}

void hurt(GameScene& g, const eng::Sprite& s) {
    if (g.invulnerableFrames != 0 || isShell(s.objKind)) return;
    if (s.objKind == enemy::kGuardian && s.objPhase >= guardian::kBeatenPhase) return;
    // The cone flies off against the way the enemy heads (it walks x - speed).
    const float u = g.unit;
    dropConePiece(g, g.player->position() + eng::Vec2(0.f, kLostConeHeight * u),
                  s.objSpeed > 0.f ? kLostConeSpeed * u : -kLostConeSpeed * u);
    g.Getroffen1();
}

}  // namespace

void countKill(GameScene& g) {
    g.Punkte(kKillPoints, true);
    g.gui->kills = addToCounter(g.gui->kills, 1);
}

const char* beatenSound(float kind) {
    if (kind == enemy::kRedSnail || kind == enemy::kBlueSnail) return "ShootSnail.ogg";
    if (kind == enemy::kSmallFry) return "SquashBeetle.ogg";
    return "ShootNormalEnemy.ogg";
}

void squash(eng::Sprite& fry) {
    fry.setDisplayFrameWithName("SmallFry_0009.png");
    fry.objKind = enemy_state::kSquashed;
}

void intoShell(eng::Sprite& snail) {
    snail.setDisplayFrameWithName(snail.objKind == enemy::kBlueSnail ? "Snail_blue_IntoShell0001.png"
                                                                     : "Snail_red_IntoShell0001.png");
    snail.objKind = enemy_state::kShell;
}

void bounceOffEnemy(GameScene& g) {
    using namespace level::play;
    g.airborne = false;
    g.moveState = kOnGround;
    g.jumpFrames = 0;
    g.rising = true;
    g.blockBreakLock = false;
    g.jumpImpulse = kJumpImpulse;
    g.jumpHeld = false;
    g.jumpFactor = jumpFactorFor(g);
    if (g.swimFrames == 0 && !g.onRope) showPlayerFrame(g, kFrameJumpTop);
}

void touchPlayer(GameScene& g, eng::Sprite& s) {
    const bool powerUp = s.objKind == power_up::kKind;
    if (!powerUp && !reacts(s)) return;
    if (!playerBox(g).intersects(enemyBox(g, s))) return;
    if (powerUp) {
        if (s.opacity() != 0) takePowerUp(g, s);
        return;
    }
    if (g.airborne && stompable(s.objKind))
        stomp(g, s);
    else
        hurt(g, s);
}

}  // namespace level::obj
