// The roads into and through a guardian fight as play takes them: the player
// passes the level's end above the goal rainbow, and the frame's level-end
// test hands over to the arena; pine cones the player throws at the
// guardian from behind, which the projectile pass counts against it.
#pragma once

#include <functional>

#include "eng/headless.h"
#include "eng/sprite.h"
#include "level/game_scene.h"
#include "level/objects/object_record.h"
#include "level_ui/game_gui.h"
#include "play_fixture.h"

namespace guardian_test {

// The guardian (or wizard) sprite of the level.
inline eng::Sprite* guardianOf(GameScene& g) {
    for (int i = 0; i < g.enemies->count(); ++i)
        if (g.enemies->at(i)->objKind == level::obj::enemy::kGuardian) return g.enemies->at(i);
    return nullptr;
}

// At the goal rainbow's middle the player is past the level's end and above
// the rainbow's lower half: the next frame's level-end test hands over.
inline void toTheLevelEnd(GameScene& g) { g.player->setPosition(g.goalRainbow->position()); }

// The player, level with the guardian's feet four tiles to its left (side
// -1) or right (1) and facing it, throws a pine cone; steps until the
// projectile pass has spent it, running `eachTick` after every tick.
inline void coneFrom(float side, GameScene& g, eng::HeadlessDriver& driver, eng::Sprite* guardian,
                     const std::function<void()>& eachTick = [] {}) {
    g.player->setPosition(guardian->position() + eng::Vec2(side * 4.f * g.tileSize, 0.f));
    g.player->setScaleX(-side);
    g.gui->zapfen = 5;
    g.wallLeft = g.wallRight = false;
    g.pushShoot();
    eng::Sprite* cone = g.projectiles->last();
    driver.stepUntil(
        [&] {
            eachTick();
            return !cone->isVisible();
        },
        90);
}

// The same from behind: a guardian faces left at scale 1, right at -1, and
// counts only a cone at its back.
inline void coneFromBehind(GameScene& g, eng::HeadlessDriver& driver, eng::Sprite* guardian,
                           const std::function<void()>& eachTick = [] {}) {
    coneFrom(guardian->scaleX() == 1.f ? 1.f : -1.f, g, driver, guardian, eachTick);
}

}  // namespace guardian_test
