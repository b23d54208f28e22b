// Collecting and points: every award through the one door with its factor
// and label; coins, pine cones and gold pots taken one a frame, each to the
// overlay and gone after its effect; the guardian's gem, which wins once.
#include <algorithm>

#include "eng/label_bmfont.h"
#include "play_fixture.h"

namespace {

using play_test::PlayTest;
namespace tile = level::tile;

class Collecting : public PlayTest {
protected:
    // Plays the map once the first landing's dust has gone, so that the tile
    // map holds only what lasts.
    void playSettled(const pack::LevelFixture& map, const play_test::Try& t = play_test::playTry()) {
        ASSERT_TRUE(play(map, t));
        step(60);
        stand();
        g->airborne = false;
    }
    // Feet at a map point, on the ground of the fixture.
    void feetAt(float x) { putOnMap({x, 2 * g->tileSize + 2 * g->unit}); }
    std::vector<eng::Sprite*> ofKind(float kind) const {
        std::vector<eng::Sprite*> found;
        for (const eng::Ptr<eng::Sprite>& s : *g->mapObjects)
            if (s->objKind == kind) found.push_back(s.get());
        return found;
    }
    // Tile-map children that were not there before.
    std::vector<eng::Node*> newOnMap(const std::vector<eng::Ptr<eng::Node>>& before) const {
        std::vector<eng::Node*> added;
        for (const eng::Ptr<eng::Node>& n : g->tileMap->children())
            if (std::find(before.begin(), before.end(), n) == before.end()) added.push_back(n.get());
        return added;
    }
};

// The score grows by the award times 1.5, cut to a whole number; with a
// label the amount rises over the player and is removed after its jump.
TEST_F(Collecting, EveryAwardThroughOneDoor) {
    struct Row {
        int points;
        bool label;
        int added;
    };
    const Row rows[] = {{50, false, 75}, {100, true, 150}, {200, false, 300}, {1000, true, 1500}, {1, false, 1},
                        {3, true, 4}};
    playSettled(play_test::wideMap({"..S....."}));
    const float u = g->unit;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.points);
        const int score = g->gui->score;
        const std::vector<eng::Ptr<eng::Node>> before = g->tileMap->children();
        g->Punkte(r.points, r.label);
        EXPECT_EQ(g->gui->score - score, r.added);
        const std::vector<eng::Node*> added = newOnMap(before);
        ASSERT_EQ(added.size(), r.label ? 1u : 0u);
        if (!r.label) continue;
        const auto* label = dynamic_cast<const eng::LabelBMFont*>(added[0]);
        ASSERT_TRUE(label);
        EXPECT_EQ(label->string(), std::to_string(r.added));
        EXPECT_EQ(label->zOrder(), 5);
        EXPECT_FLOAT_EQ(label->scale(), 0.65f);
        EXPECT_EQ(label->position(), onMap() + eng::Vec2(0.f, 85.f * u));
        step(60);
        EXPECT_EQ(newOnMap(before).size(), 1u) << "still rising";
        step(10);
        EXPECT_TRUE(newOnMap(before).empty()) << "gone after 1.1 s";
    }
}

// Two coins under the player: the first in the array now, the second in the
// next frame; each scores 300, counts on the overlay, sparkles and goes.
TEST_F(Collecting, OneCoinAFrame) {
    pack::LevelFixture map = play_test::wideMap({"..S....."});
    map.set(pack::Layer::Info, 5, 15, tile::kCoin).set(pack::Layer::Info, 6, 15, tile::kCoin);
    playSettled(map);
    const std::vector<eng::Sprite*> coins = ofKind(2);
    ASSERT_EQ(coins.size(), 2u);
    const int mapChildren = g->tileMap->childCount();
    const int score = g->gui->score, count = g->gui->coins;
    feetAt(6.f * g->tileSize);  // the boxes of both touch his

    step();
    EXPECT_EQ(coins[0]->objKind, 12.f);
    EXPECT_EQ(coins[1]->objKind, 2.f);
    EXPECT_EQ(g->gui->score - score, 300);
    EXPECT_EQ(g->gui->coins - count, 1);
    EXPECT_EQ(g->tileMap->childCount() - mapChildren, 5) << "the sparkles";
    step();
    EXPECT_EQ(coins[1]->objKind, 12.f);
    EXPECT_EQ(g->gui->score - score, 600);
    EXPECT_EQ(g->gui->coins - count, 2);
    EXPECT_EQ(played("CoinCollect.wav"), 2);
    step(40);
    EXPECT_EQ(g->tileMap->childCount(), mapChildren - 2) << "coins and sparkles gone";
}

// A pine cone is taken only when fully opaque; taken, it twinkles, hops and goes.
TEST_F(Collecting, AConeOnlyWhenFullyOpaque) {
    pack::LevelFixture map = play_test::wideMap({"..S....."});
    map.set(pack::Layer::Info, 5, 15, tile::kPineCone);
    playSettled(map);
    eng::Sprite* cone = ofKind(3).at(0);
    const int mapChildren = g->tileMap->childCount();
    const int cones = g->gui->zapfen, score = g->gui->score;
    feetAt(5.5f * g->tileSize);

    cone->setOpacity(254);
    step(3);
    EXPECT_EQ(cone->objKind, 3.f);
    EXPECT_EQ(g->gui->zapfen, cones);

    cone->setOpacity(255);
    step();
    EXPECT_EQ(cone->objKind, 12.f);
    EXPECT_EQ(g->gui->zapfen, cones + 1);
    EXPECT_EQ(g->gui->score - score, 450);
    EXPECT_EQ(played("PineconeCollect.wav"), 1);
    EXPECT_EQ(g->tileMap->childCount() - mapChildren, 1) << "the twinkle";
    step(45);
    EXPECT_EQ(g->tileMap->childCount(), mapChildren - 1) << "cone and twinkle gone";
}

// In the guardian fight a taken cone is not used up: it comes back after
// 8.5 s. On level 64 the last cone held brings no second one.
TEST_F(Collecting, TheFightKeepsItsCones) {
    for (int level : {8, 64}) {
        SCOPED_TRACE(level);
        pack::LevelFixture map = play_test::wideMap({"..S....."});
        map.set(pack::Layer::Info, 5, 15, tile::kPineCone);
        playSettled(map, play_test::playTry(8));
        g->gui->levelNumber = level;  // the overlay's number decides, not the map
        eng::Sprite* cone = ofKind(3).at(0);
        g->bossFightStarted = true;
        g->gui->zapfen = 1;
        const int score = g->gui->score;
        feetAt(5.5f * g->tileSize);
        step();
        EXPECT_EQ(cone->objKind, 3.f);
        EXPECT_EQ(cone->opacity(), 0);
        EXPECT_EQ(g->gui->score - score, 450);
        EXPECT_EQ(g->gui->zapfen, level == 64 ? 1 : 2);
        feetAt(9.5f * g->tileSize);
        step(8 * 60 + 32);
        EXPECT_EQ(cone->opacity(), 255) << "back after 8.5 s";
        feetAt(5.5f * g->tileSize);
        step();
        EXPECT_EQ(g->gui->score - score, 900) << "and taken again";
        TearDown();
        SetUp();
    }
}

// The three gold pots are numbered in the map; the one taken tells the
// overlay its number.
TEST_F(Collecting, AGoldPotTellsTheOverlayItsNumber) {
    pack::LevelFixture map = play_test::wideMap({"..S....."});
    for (int c : {5, 10, 15}) map.set(pack::Layer::Info, c, 15, tile::kGoldPot);
    playSettled(map);
    const std::vector<eng::Sprite*> pots = ofKind(4);
    ASSERT_EQ(pots.size(), 3u);
    const int mapChildren = g->tileMap->childCount();
    const int score = g->gui->score, coins = g->gui->coins;
    feetAt(10.5f * g->tileSize);
    step();
    EXPECT_EQ(pots[1]->objKind, 12.f);
    EXPECT_FALSE(g->gui->topfA);
    EXPECT_TRUE(g->gui->topfB);
    EXPECT_FALSE(g->gui->topfC);
    EXPECT_EQ(g->gui->score - score, 1500);
    EXPECT_EQ(g->gui->coins - coins, 10);
    EXPECT_EQ(played("GoldCupCollecting.ogg"), 1);
    EXPECT_EQ(g->tileMap->childCount() - mapChildren, 5 + 1) << "the sparkles and the label";
    step(75);
    EXPECT_EQ(g->tileMap->childCount(), mapChildren - 1) << "pot, sparkles and label gone";
}

// Touching the gem wins the level once; a coin touched in the same frame is
// still taken.
TEST_F(Collecting, TheGemWinsOnce) {
    pack::LevelFixture map = play_test::wideMap({"..S....."});
    map.set(pack::Layer::Info, 5, 15, tile::kCoin);
    playSettled(map, play_test::playTry(8));
    const float T = g->tileSize;
    feetAt(5.5f * T);
    g->gem = g->tileMap->addChild(g->batchSprite(g->coinBatch), 2);
    g->gemShine = g->tileMap->addChild(g->batchSprite(g->coinBatch), 2);
    g->gem->setPosition(onMap() + eng::Vec2(0.f, T));
    g->gemShine->setPosition(g->gem->position());

    step();
    EXPECT_TRUE(g->levelFinished);
    EXPECT_FALSE(g->gem->isVisible());
    EXPECT_FALSE(g->gemShine->isVisible());
    EXPECT_EQ(played("Complete.ogg"), 1);
    EXPECT_EQ(logged("Check coins before wonend!"), 1u);
    EXPECT_EQ(logged("Check coins after wonend!"), 1u);
    EXPECT_EQ(ofKind(2).size(), 0u) << "the coin too";
    g->gem->setVisible(true);
    step(30);
    EXPECT_EQ(played("Complete.ogg"), 1);
    step(272);
    EXPECT_EQ(g->player->opacity(), 0) << "faded out over 5 s";
}

}  // namespace
