// The level's short-lived sprites: the sheet effect's pictures, one step per
// 1/60 s, and its removal; and every dust puff, score label and notice gone
// from the tree once its sequence has run.
#include <algorithm>

#include "eng/settings.h"
#include "level/game_scene_play.h"
#include "play_fixture.h"

namespace {

using play_test::PlayTest;

class Effects : public PlayTest {
protected:
    void playSettled() {
        ASSERT_TRUE(play(play_test::wideMap({"..S....."})));
        step(60);  // the first landing's dust goes
        stand();
        g->airborne = false;
        g->moveState = 1;
    }
    std::vector<eng::Ptr<eng::Node>> newChildren(const eng::Node* parent,
                                                 const std::vector<eng::Ptr<eng::Node>>& before) const {
        std::vector<eng::Ptr<eng::Node>> added;
        for (const eng::Ptr<eng::Node>& n : parent->children())
            if (std::find(before.begin(), before.end(), n) == before.end()) added.push_back(n);
        return added;
    }
    // The sheet cell a sprite shows, or -1 once it has left the tree.
    int cellOf(const eng::Sprite* s) const {
        return s->parent() ? int(s->textureRect().origin.x / g->tileSize) : -1;
    }
};

// Cells tick by tick from runs of (cell, ticks).
std::vector<int> ticksOf(std::initializer_list<std::pair<int, int>> runs) {
    std::vector<int> cells;
    for (auto [cell, ticks] : runs) cells.insert(cells.end(), size_t(ticks), cell);
    return cells;
}

// A second jump throws four dust puffs: each shows the dust sheet's cell 0
// for 0.05 s, then cells 1 to 5 for four steps each and cell 6 for two, and
// leaves at its 23rd step. A step waits 1/60 s on engine time; a wait starts
// counting in the tick after the one that starts it, so a step comes every
// other tick.
TEST_F(Effects, ADustPuffsPictures) {
    playSettled();
    jumpTouch();
    step(3);
    const std::vector<eng::Ptr<eng::Node>> before = g->tileMap->children();
    jumpTouch(3);  // the second jump
    const std::vector<eng::Ptr<eng::Node>> puffs = newChildren(g->tileMap, before);
    ASSERT_EQ(puffs.size(), 4u);
    const auto* puff = static_cast<const eng::Sprite*>(puffs[0].get());
    EXPECT_EQ(puff->texture(), g->dustBatch->texture());
    EXPECT_EQ(puff->zOrder(), 10);
    std::vector<int> cells;
    for (int tick = 0; tick < 50; ++tick) {
        step();
        cells.push_back(cellOf(puff));
    }
    EXPECT_EQ(cells, ticksOf({{0, 3}, {1, 8}, {2, 8}, {3, 8}, {4, 8}, {5, 8}, {6, 4}, {-1, 3}}));
    for (const eng::Ptr<eng::Node>& p : puffs) EXPECT_EQ(p->parent(), nullptr);
}

// A taken cone's twinkle: the cone sheet's cell 7 for four steps from its
// first step on, at once; cells 8 to 14 for two each; gone at its 18th step.
TEST_F(Effects, ATakenConesTwinkle) {
    pack::LevelFixture map = play_test::wideMap({"..S....."});
    map.set(pack::Layer::Info, 5, 15, level::tile::kPineCone);
    ASSERT_TRUE(play(map));
    step(60);
    stand();
    const std::vector<eng::Ptr<eng::Node>> before = g->tileMap->children();
    putOnMap({5.5f * g->tileSize, 2 * g->tileSize + 2 * g->unit});
    step();
    std::vector<eng::Ptr<eng::Node>> added = newChildren(g->tileMap, before);
    ASSERT_EQ(added.size(), 1u);
    const auto* twinkle = static_cast<const eng::Sprite*>(added[0].get());
    EXPECT_EQ(twinkle->texture(), g->coneBatch->texture());
    EXPECT_EQ(twinkle->zOrder(), 0);
    std::vector<int> cells = {cellOf(twinkle)};
    for (int tick = 1; tick < 36; ++tick) {
        step();
        cells.push_back(cellOf(twinkle));
    }
    EXPECT_EQ(cells, ticksOf({{7, 8}, {8, 4}, {9, 4}, {10, 4}, {11, 4}, {12, 4}, {13, 4}, {14, 2}, {-1, 2}}));
}

// A sprite whose step counter is 0 never steps.
TEST_F(Effects, StepZeroNeverRuns) {
    playSettled();
    eng::Ptr<eng::Sprite> s = g->batchSprite(g->dustBatch);
    g->tileMap->addChild(s, 10);
    s->setOpacity(0);
    g->AnimationCoin1(s.get());
    step(30);
    EXPECT_EQ(s->opacity(), 0);
    EXPECT_EQ(s->parent(), g->tileMap);
    EXPECT_EQ(s->numberOfRunningActions(), 0);
}

// Everything short-lived leaves the tree after its sequence: the second
// jump's puffs, the hard landing's dust, a score label, and the hidden
// mode's notice with its shade; the notice's end switches the touches on.
TEST_F(Effects, ShortLivedSpritesLeaveTheTree) {
    playSettled();
    g->gui->zapfen = 2;  // the notice shows only while cones are held
    eng::Settings::shared().setString("Language", "ENG");
    const int onMap = g->tileMap->childCount(), onLayer = g->childCount();

    int id = 100;
    for (bool left : level::play::kHiddenSequence) {
        ++id;
        press(left ? 50.f : 170.f, 60.f, id);
        lift(left ? 50.f : 170.f, 60.f, id);
    }
    stand();
    jumpTouch(++id);  // the hidden mode's notice and shade
    EXPECT_EQ(g->childCount() - onLayer, 2);
    step(3);
    jumpTouch(++id);  // four puffs
    g->Punkte(100, true);
    step();
    EXPECT_EQ(g->tileMap->childCount() - onMap, 4 + 1);
    // Down hard: four clouds of dust.
    driver.stepUntil([this] { return g->fallSpeed <= -5.f; }, 120);
    driver.stepUntil([this] { return !g->airborne; }, 120);
    g->setTouchEnabled(false);

    step(60);
    EXPECT_GT(g->childCount(), onLayer) << "the notice still shows";
    step(3 * 60);
    EXPECT_EQ(g->tileMap->childCount(), onMap);
    EXPECT_EQ(g->childCount(), onLayer);
    EXPECT_TRUE(g->isTouchEnabled());
}

}  // namespace
