// The level objects' beat: each enemy kind's pictures over 16 ticks, the
// portals and candles, the map objects' strips, the step counter frozen
// while input is blocked and carried into the next level scene; and the
// idle effects' loops.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "eng/frame_cache.h"
#include "level/objects/object_record.h"
#include "play_fixture.h"

namespace {

using pack::Layer;
using play_test::PlayTest;
namespace tile = level::tile;

// Every animated enemy kind in view of the start, and a portal pair and a
// candle; level 4 has the candles' sheet.
pack::LevelFixture zoo() {
    pack::LevelFixture map = play_test::wideMap({"..S......."});
    const int kinds[] = {tile::kSmallFry, tile::kSpiky,     tile::kPincher,  tile::kFireball,
                         tile::kRedSnail, tile::kBlueSnail, tile::kWasp,     tile::kBumblebee,
                         tile::kFish,     tile::kBird,      tile::kJellyfish};
    int c = 4;
    for (int kind : kinds)
        map.set(Layer::Info, c++, kind == tile::kFish || kind == tile::kBird ? 12 : 15, kind);
    map.set(Layer::Info, 5, 6, tile::kRedPortal1);
    map.set(Layer::Info, 8, 6, tile::kBluePortal1);
    map.set(Layer::Info, 11, 10, tile::kCandle);
    map.set(Layer::Info, 12, 10, tile::kCoin);
    map.set(Layer::Items, 13, 10, tile::kStoneBlock);
    map.set(Layer::Items, 14, 10, tile::kItemBlock);
    map.set(Layer::Waterbridge, 15, 10, tile::kLava);
    return map;
}

class Beat : public PlayTest {
protected:
    // The level, out of its intro; `done` is how many beats it has had (the
    // first ones may come in the ticks it takes to land).
    GameScene* start() {
        if (!play(zoo(), play_test::playTry(4))) return nullptr;
        stand();
        // Held where they are, all in view and clear of the player: the
        // movers keep their phases but move nothing.
        for (const eng::Ptr<eng::Sprite>& s : *g->enemies) s->objSpeed = 0.f;
        done = GameScene::animationStep;
        return g;
    }
    int done = 0;
    // The number in the name of the frame a sprite shows, for names of the pattern.
    int pictureOf(const eng::Sprite* s, const char* pattern, int most = 12) const {
        for (int n = 1; n <= most; ++n)
            if (shows(s, eng::format(pattern, n).c_str())) return n;
        return 0;
    }
    eng::Sprite* enemyOfKind(int kind) const {
        for (const eng::Ptr<eng::Sprite>& s : *g->enemies)
            if (int(s->objKind) == kind) return s.get();
        return nullptr;
    }
    eng::Sprite* mapObjectOfKind(int kind) const {
        for (const eng::Ptr<eng::Sprite>& s : *g->mapObjects)
            if (int(s->objKind) == kind) return s.get();
        return nullptr;
    }
};

struct Cycle {
    int kind;
    const char* pattern;
    std::string pictures;  // over 24 ticks, from the level's first
};

TEST_F(Beat, EachEnemyKindsPicturesOverSixteenTicks) {
    namespace enemy = level::obj::enemy;
    // clang-format off
    const Cycle cycles[] = {
        {enemy::kSmallFry, "SmallFry_000%d.png", "876543218765432187654321"},
        {enemy::kSpiky, "Spikey000%d.png", "876543218765432187654321"},
        {enemy::kPincher, "Pincher_000%d.png", "876543211234567887654321"},
        {enemy::kFireball, "fireball_0%d.png", "123412341234123412341234"},
        {enemy::kRedSnail, "Snail_red_move000%d.png", "123412341234123412341234"},
        {enemy::kBlueSnail, "Snail_blue_move000%d.png", "123412341234123412341234"},
        {enemy::kWasp, "Wasp_000%d.png", "654321123456654321123456"},
        {enemy::kBumblebee, "BumbleBee000%d.png", "654321123456654321123456"},
        {enemy::kFish, "Fishy0%d.png", "765432112345677654321123"},
        {enemy::kBird, "Bird_0%d.png", "123456781234567812345678"},
        {enemy::kJellyfish, "JellyFish_0%d.png", "123456781234567812345678"},
    };
    // clang-format on
    ASSERT_TRUE(start());
    ASSERT_LT(done, 8);
    std::map<int, std::string> seen;
    for (int tick = 0; tick < 16; ++tick) {
        beat();
        for (const Cycle& c : cycles) {
            eng::Sprite* s = enemyOfKind(c.kind);
            ASSERT_TRUE(s) << c.pattern;
            ASSERT_TRUE(s->isVisible()) << c.pattern;
            seen[c.kind] += char('0' + pictureOf(s, c.pattern));
        }
    }
    for (const Cycle& c : cycles) EXPECT_EQ(seen[c.kind], c.pictures.substr(size_t(done), 16)) << c.pattern;
    // The bumblebee hums as its cycle turns back down, the bird calls every
    // second cycle.
    EXPECT_EQ(played("Bee.ogg"), 1);
    EXPECT_EQ(played("Bird.ogg"), 1);
}

TEST_F(Beat, HiddenEnemiesKeepTheirPicture) {
    ASSERT_TRUE(start());
    eng::Sprite* fry = enemyOfKind(level::obj::enemy::kSmallFry);
    fry->setPositionX(-3000.f);  // culled
    beat();
    beat();
    EXPECT_FALSE(fry->isVisible());
    EXPECT_TRUE(shows(fry, "SmallFry_0001.png"));
}

TEST_F(Beat, PortalsAndCandlesFollowTheCommonStep) {
    ASSERT_TRUE(start());
    std::string red, blue, candle;
    for (int tick = 0; tick < 16; ++tick) {
        beat();
        red += char('0' + pictureOf(g->portals->at(0), "PortalRed_%d.png"));
        blue += char('0' + pictureOf(g->portals->at(1), "PortalBlue_%d.png"));
        candle += char('0' + pictureOf(mapObjectOfKind(level::obj::map_object::kCandle), "Candle_%d.png"));
    }
    EXPECT_EQ(red, std::string("123454321234543212345432").substr(size_t(done), 16));
    EXPECT_EQ(blue, red) << "a pair animates in step";
    EXPECT_EQ(candle, std::string("123412341234123412341234").substr(size_t(done), 16));
}

TEST_F(Beat, MapObjectsStepAlongTheirStrips) {
    ASSERT_TRUE(start());
    const float T = g->tileSize;
    eng::Sprite* coin = mapObjectOfKind(level::obj::map_object::kCoin);
    eng::Sprite* stone = mapObjectOfKind(level::obj::map_object::kStoneBlock);
    eng::Sprite* item = mapObjectOfKind(level::obj::map_object::kItemBlock);
    eng::Sprite* lava = mapObjectOfKind(level::obj::map_object::kLava);
    const eng::Rect stoneStart = stone->textureRect();
    const float stoneRow = stoneStart.origin.y;
    std::vector<eng::Vec2> coinCells, itemCells, stoneCells;
    std::string lavaCells, flagCells;
    for (int tick = 0; tick < 16; ++tick) {
        beat();
        coinCells.push_back({coin->textureRect().origin.x / T, coin->textureRect().origin.y / T});
        itemCells.push_back({item->textureRect().origin.x / T, item->textureRect().origin.y / T});
        stoneCells.push_back({stone->textureRect().origin.x / T, stone->textureRect().origin.y});
        lavaCells += char('0' + int(lava->textureRect().origin.x / T));
        const float flagCell = g->checkpointFlag->texture()->pixelsWide() / 8.f;
        flagCells += char('0' + int(std::lround(g->checkpointFlag->textureRect().origin.x / flagCell)));
    }
    // Tick n of the level (from 0); the first ones may have passed.
    for (int k = 0; k < 16; ++k) {
        const int n = k + done;
        // A coin: cells 0 to 7 of one row, then of the other (its row starts at T).
        EXPECT_EQ(coinCells[size_t(k)], eng::Vec2(float(n % 8), (n / 8) % 2 == 0 ? 0.f : 1.f)) << n;
        // Blocks shine every second cycle: the shine turns on at step 7 of the
        // first, plays cells 0 to 4, and turns off at step 7 of the second.
        const float cell = n >= 8 && n < 13 ? float(n - 8) : n >= 13 ? 4.f : 0.f;
        EXPECT_EQ(itemCells[size_t(k)].x, cell) << n;
        EXPECT_EQ(stoneCells[size_t(k)].x, cell) << n;
        EXPECT_EQ(stoneCells[size_t(k)].y, stoneRow) << n;
    }
    EXPECT_EQ(lavaCells, std::string("654321012345654321012345").substr(size_t(done), 16));
    EXPECT_EQ(flagCells, std::string("012345670123456701234567").substr(size_t(done), 16));
}

TEST_F(Beat, BlockedInputFreezesTheStepWhichANewLevelSceneCarriesOn) {
    ASSERT_TRUE(start());
    while (GameScene::animationStep != 5) beat();
    eng::Sprite* fry = enemyOfKind(level::obj::enemy::kSmallFry);
    const int picture = pictureOf(fry, "SmallFry_000%d.png");

    g->gui->inputBlocked = true;
    step(40);
    EXPECT_EQ(GameScene::animationStep, 5);
    EXPECT_EQ(pictureOf(fry, "SmallFry_000%d.png"), picture);
    g->gui->inputBlocked = false;
    beat();
    EXPECT_EQ(GameScene::animationStep, 6);
    EXPECT_EQ(pictureOf(fry, "SmallFry_000%d.png"), 8 - 5);

    // The next try's first tick uses step 6.
    ASSERT_TRUE(start());
    EXPECT_EQ(GameScene::animationStep, 6);
    eng::Sprite* portal = g->portals->at(0);
    beat();
    EXPECT_EQ(pictureOf(portal, "PortalRed_%d.png"), 9 - 6);
}

// ---- idle effects ---------------------------------------------------------------------------

class IdleEffects : public PlayTest {
protected:
    eng::Sprite* fresh(const char* frame) {
        eng::Ptr<eng::Sprite> s = eng::Sprite::createWithSpriteFrameName(frame);
        g->tileMap->addChild(s, 0);
        return s.get();
    }
    // Seconds of engine time, a tick at a time.
    void seconds(double t) { step(static_cast<int>(std::lround(t * 60.0))); }
    // The tick an action started between ticks takes to begin.
    void begin() { step(); }
};

TEST_F(IdleEffects, MushroomsAndBushesBreathe) {
    ASSERT_TRUE(play(play_test::wideMap({"..S..."})));
    eng::Sprite* mushroom = fresh("Deko_10.png");
    g->effektPilz(mushroom);
    begin();
    seconds(2.0);
    EXPECT_NEAR(mushroom->scaleX(), 0.8f, 1e-4);
    EXPECT_NEAR(mushroom->scaleY(), 0.9f, 1e-4);
    seconds(2.0);
    EXPECT_NEAR(mushroom->scaleY(), 0.7f, 1e-4);
    seconds(2.0);
    EXPECT_NEAR(mushroom->scaleY(), 0.9f, 1e-4) << "and again";

    eng::Sprite* bush = fresh("Deko_1.png");
    g->effektBush2(bush);
    begin();
    seconds(5.0);
    EXPECT_NEAR(bush->scaleY(), 1.1f, 1e-4);
    seconds(5.0);
    EXPECT_NEAR(bush->scaleY(), 1.f, 1e-4);
}

TEST_F(IdleEffects, BushesAndGrassSway) {
    ASSERT_TRUE(play(play_test::wideMap({"..S..."})));
    eng::Sprite* bush = fresh("Deko_1.png");
    bush->setSkewX(-4.f);
    g->effektBush(bush);
    begin();
    seconds(5.0);
    EXPECT_NEAR(bush->skewX(), 8.f, 1e-3);
    EXPECT_NEAR(bush->skewY(), 1.f, 1e-3);
    seconds(5.0);
    EXPECT_NEAR(bush->skewX(), -8.f, 1e-3);

    // With no skew to start from it only leans its vertical skew to 1 degree.
    eng::Sprite* still = fresh("Deko_2.png");
    g->effektBush(still);
    begin();
    seconds(5.0);
    EXPECT_NEAR(still->skewY(), 1.f, 1e-3);
    seconds(7.0);
    EXPECT_EQ(still->skewX(), 0.f);
    EXPECT_NEAR(still->skewY(), 1.f, 1e-3);

    eng::Sprite* grass = fresh("Deko_5.png");
    g->effektGrass(grass);
    begin();
    seconds(1.0);
    EXPECT_NEAR(grass->skewX(), 7.5f, 1e-2) << "eased: half-way at half time";
    seconds(1.0);
    EXPECT_NEAR(grass->skewX(), 15.f, 1e-3);
    seconds(2.0);
    EXPECT_NEAR(grass->skewX(), -15.f, 1e-3);
}

TEST_F(IdleEffects, CoinsBobAndPineConesRockToo) {
    ASSERT_TRUE(play(play_test::wideMap({"..S..."})));
    const float u = g->unit;
    eng::Ptr<eng::Sprite> cone = g->batchSprite(g->coneBatch);
    eng::Ptr<eng::Sprite> coin = g->batchSprite(g->coinBatch);
    cone->objKind = level::obj::map_object::kPineCone;
    coin->objKind = level::obj::map_object::kCoin;
    for (eng::Sprite* s : {cone.get(), coin.get()}) {
        g->tileMap->addChild(s, 2);
        s->setPosition(100.f, 100.f);
        g->effektBockerl(s);
    }
    begin();
    const float bob[] = {3.f, 0.f, 2.f, 0.f, 3.f};  // u above its place, every 0.6 s
    for (float up : bob) {
        seconds(0.6);
        EXPECT_NEAR(cone->positionY(), 100.f + up * u, 1e-2);
        EXPECT_NEAR(coin->positionY(), 100.f + up * u, 1e-2);
    }
    EXPECT_EQ(coin->rotation(), 0.f);
    // The cone rocks 25 degrees and back, 1.2 s each way: at 3 s it is half
    // way into its next swing.
    EXPECT_NEAR(cone->rotation(), -12.5f, 1e-2);
}

}  // namespace
