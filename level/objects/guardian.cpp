// The guardian of every eighth level, and on level 64 the wizard: one sprite
// in `enemies`, a child of the level layer, hidden until its fight starts.
// The guardian swings an arm, a child sprite of its own.
#include "eng/actions.h"
#include "eng/sprite.h"
#include "level/game_scene.h"
#include "level/objects/object_record.h"
#include "level/objects/objects.h"
#include "level_ui/game_gui.h"

namespace level::obj {

namespace {

constexpr int kWizardLevel = 64;

// The wizard starts in a resting cycle.
constexpr float kWizardFirstCycle = 8.f;
constexpr int kWizardMark = 1;

void addArm(GameScene& g, eng::Sprite* guardian) {
    eng::Ptr<eng::Sprite> arm = eng::Sprite::createWithSpriteFrameName("Guardian_Arm.png");
    const eng::Size size = guardian->contentSize();
    arm->setPosition(0.608f * size.width, 0.515f * size.height);
    arm->setAnchorPoint({0.68f, 0.73f});
    arm->setRotation(45.f);
    arm->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::RotateBy::create(0.5f, -90.f), eng::RotateBy::create(0.5f, 90.f))));
    g.guardianArm = guardian->addChild(arm, 2);
}

}  // namespace

void placeGuardian(GameScene& g, const ScanCell& at) {
    const bool wizard = g.gui->levelNumber == kWizardLevel;
    eng::Ptr<eng::Sprite> guardian =
        eng::Sprite::createWithSpriteFrameName(wizard ? "Wizard_liftoff_0001.png" : "Guardian_Idle.png");
    Guardian words(*guardian);
    if (wizard) {
        words.speed = 0;
        guardian->setAnchorPoint({0.75f, 0.17f});
        guardian->setScaleX(-1.f);  // facing left
        words.cycleFrame = kWizardMark;
        words.phase = kWizardFirstCycle;
    } else {
        words.speed = 1.25f * g.unit;
        guardian->setAnchorPoint({0.57f, 0.11f});
        words.phase = 1;  // no hit taken
    }
    guardian->setPosition(at.onLayer({at.X(0.5f), at.Y(0.f)}));
    words.state = enemy::kGuardian;
    guardian->setTag(at.tag());
    words.flying = 0;
    g.enemies->add(guardian);
    g.addChild(guardian, 2);
    if (!wizard) addArm(g, guardian.get());
}

}  // namespace level::obj
