// Projectiles: the pine cones the player throws and the enemies' bullets.
// Children of the level layer listed in `projectiles`; a spent one
// is hidden and stays in the array.
#include "eng/actions.h"
#include "eng/sprite.h"
#include "level/game_scene.h"
#include "level/objects/object_record.h"
#include "level/objects/objects.h"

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

// Not built yet.
void projectilePass(GameScene&) {}

}  // namespace level::obj
