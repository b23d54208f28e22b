// The two roads into and through a guardian fight that belong to other parts
// of level play, written out here as the level end and the projectile pass
// do them: the hand-over when the player passes a guardian level's end, and
// a pine cone's hit that counts against the guardian. The fight's own code
// (the arena, the guardian's ticks, its speed after a hit, the wizard) is
// the level scene's, reached from these exactly as in play.
#pragma once

#include "eng/actions.h"
#include "eng/layer.h"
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

// The level end on a guardian level: a fade through black to the arena,
// once; the player brakes and touches go off until the arena is ready.
inline void handOver(GameScene& g) {
    if (g.bossFightStarted) return;
    g.gui->checkPoint = 2;
    g.startMode = 2;
    g.swimFrames = 0;
    g.bossFightStarted = true;
    eng::Ptr<eng::LayerColor> black =
        eng::LayerColor::create(eng::Color4B(0, 0, 0, 0), g.winWidth, g.winHeight);
    black->setOpacity(0);
    g.addChild(black, 10);
    black->runAction(eng::Sequence::create(eng::FadeIn::create(1.f),
                                           eng::CallFunc::create(&g, &GameScene::StartBossFight),
                                           eng::DelayTime::create(0.5f), eng::FadeOut::create(1.f)));
    g.runSpeedLeft = 0.f;
    g.runSpeedRight = -2.f * std::fabs(g.runSpeedRight);
    g.jumpHeld = false;
    g.jumpButtonDown = false;
    g.setTouchEnabled(false);
}

// Passing the level's end above the goal rainbow hands over.
inline bool pastLevelEnd(const GameScene& g) {
    const float end = g.tileMap->positionX() + (g.winWidth - 480.f * g.sizeFactor) - g.scrollLimitRight +
                      310.f * g.unit / g.layerScale;
    return g.player->positionX() > end &&
           g.player->positionY() > g.goalRainbow->positionY() - g.goalRainbow->contentSize().height / 2.f;
}

// A cone thrown from the side the guardian faces away from (the wizard:
// any side) that counts: the bar shortens, and the guardian reacts.
inline void hitGuardian(GameScene& g, eng::Sprite* s) {
    using level::obj::Guardian;
    Guardian words(*s);
    const double bar = g.gui->wizardBalken->scaleX();
    if (g.gui->levelNumber != 64 && bar < 0.05) return;
    g.gui->hitGuardian();
    g.Punkte(200, true);
    const double left = g.gui->wizardBalken->scaleX();
    auto blink = [&] {
        s->runAction(eng::Sequence::create(eng::FadeOut::create(0.2f), eng::FadeIn::create(0.2f),
                                           eng::FadeOut::create(0.2f), eng::FadeIn::create(0.2f),
                                           eng::CallFuncN::create(&g, &GameScene::endGegnerHelp)));
    };
    if (g.gui->levelNumber == 64) {
        if (left <= 0.05) {
            eng::AudioPlayer::shared().playEffect("WizardDie.ogg");
            words.speed = 0.f;
            words.phase = 10.f;
            s->runAction(eng::Sequence::create(eng::FadeOut::create(1.2f), eng::DelayTime::create(1.f),
                                               eng::CallFuncN::create(&g, &GameScene::endGegnerHelp)));
            return;
        }
        eng::AudioPlayer::shared().playEffect("ShootWizard.ogg");
        if (left <= 0.5 && words.flying == 0) words.speed = 0.f;
        blink();
        return;
    }
    if (left <= 0.05) {
        words.speed = 0.f;
        words.phase = 10.f;
        return;
    }
    eng::AudioPlayer::shared().playEffect("ShootGuardian.ogg");
    words.phase += 1.f;
    s->setScaleX(-s->scaleX());
    words.speed = 0.f;
    blink();
    g.guardianArm->setOpacity(150);
}

}  // namespace guardian_test
