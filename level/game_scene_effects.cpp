// The level's short-lived sprites: the sheet effect, a one-shot flip-book
// that steps itself on engine time, and the two removal call-backs that end
// the action sequences of everything short-lived (dust, sparkles, score
// labels, debris, notices).
#include "eng/actions.h"
#include "eng/sprite.h"
#include "level/game_scene.h"
#include "level/objects/object_record.h"
#include "level/objects/objects.h"

using namespace level::obj;

namespace {

// The step a sheet effect waits between two of its pictures.
constexpr float kSheetStepSeconds = 1.f / 60.f;
// A dust puff shows its sheet's first cell this long before its run starts.
constexpr float kPuffDelay = 0.05f;
// A run ends when its step counter reaches its end.
constexpr int kShortRunEnd = 24;
constexpr int kLongRunEnd = 43;

// The steps that show a new picture, and the sheet cell they show.
struct KeyStep {
    int step, cell;
};
constexpr KeyStep kKeySteps[] = {{1, 1},   {5, 2},   {9, 3},   {13, 4},  {17, 5},  {21, 6},  {25, 7},
                                 {29, 8},  {31, 9},  {33, 10}, {35, 11}, {37, 12}, {39, 13}, {41, 14}};

int cellForStep(int step) {
    for (const KeyStep& k : kKeySteps)
        if (k.step == step) return k.cell;
    return -1;
}

}  // namespace

// One step: the picture of a key step, then either the end of the run or
// the wait for the next step. A sprite with step 0 never runs.
void GameScene::AnimationCoin1(eng::Node* node) {
    auto* sprite = dynamic_cast<eng::Sprite*>(node);
    if (!sprite) return;
    SheetEffect w(*sprite);
    if (!(w.step > 0.f)) return;
    sprite->setOpacity(255);
    const int step = static_cast<int>(w.step);
    const int cell = cellForStep(step);
    const float T = tileSize;
    if (cell >= 0) sprite->setTextureRect(eng::Rect(static_cast<float>(cell) * T, 0.f, T, T));
    w.step += 1.f;
    const int next = step + 1;
    if (next == kLongRunEnd || (w.run == sheet_effect::kShortRun && next == kShortRunEnd)) {
        sprite->removeFromParent(true);
        return;
    }
    sprite->runAction(eng::Sequence::create(eng::DelayTime::create(kSheetStepSeconds),
                                            eng::CallFuncN::create(this, &GameScene::AnimationCoin1)));
}

// Every dust puff of the level: jump starts, wall slides, the rope's hook
// and spent projectiles.
void level::obj::dustPuff(GameScene& g, eng::Vec2 p, eng::Vec2 drift, float driftSeconds) {
    eng::Ptr<eng::Sprite> puff = g.batchSprite(g.dustBatch);
    SheetEffect effect(*puff);
    effect.run = sheet_effect::kShortRun;
    effect.step = sheet_effect::kShortRunStart;
    puff->setPosition(p);
    g.tileMap->addChild(puff, 10);
    eng::Ptr<eng::Action> run = eng::Sequence::create(eng::DelayTime::create(kPuffDelay),
                                                      eng::CallFuncN::create(&g, &GameScene::AnimationCoin1));
    if (driftSeconds > 0.f) run = eng::Spawn::create(eng::MoveBy::create(driftSeconds, drift), run);
    puff->runAction(run);
}

// A child of the level layer: hidden, gone, and the touches back on.
void GameScene::Loeschen(eng::Node* node) {
    if (!node) return;
    node->setVisible(false);
    removeChild(node, true);
    setTouchEnabled(true);
}

// A child of the tile map; a piece of debris leaves its array too.
void GameScene::Loeschen2(eng::Node* node) {
    if (!node) return;
    if (node->tag() == kDebrisTag && debris) debris->remove(dynamic_cast<eng::Sprite*>(node));
    node->removeFromParent(true);
}
