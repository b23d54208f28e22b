// The level and world doors: their looks (locked, open, won pots, flag),
// the sparkles over won pots, and their layout at both tile sizes.
#include "map_fixture.h"

namespace {

// Checks the doors by opening a map with continueAt, taking a door from it, and calling its
// setters directly or stepping the frames. Sparkles are not held in a field the tests could read,
// so the two helpers find them among the door's children by their z order. The layout tests run in
// a 480 and a 1280 pixel window, where a cell of the picture strips measures 27 and 54 pixels.
// Expected places are worked out from the door's own size, so they do not depend on the size of
// the artwork.
class DoorSprites : public MapTest {
protected:
    // Children of a door at the sparkles' z.
    static int sparkles(const LevelSprite* door) {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise. It relies on nothing else in the door
        // using the sparkles' z order.
        for (const auto& child : door->children()) n += child->zOrder() == LevelSprite::kSparkleZ;
        return n;
    }
    static eng::Sprite* firstSparkle(const LevelSprite* door) {
        for (const auto& child : door->children())
            if (child->zOrder() == LevelSprite::kSparkleZ) return static_cast<eng::Sprite*>(child.get());
        return nullptr;
    }
};

TEST_F(DoorSprites, LevelDoorLooks) {
    WorldLevelScene* map = continueAt(64);
    LevelSprite* door = map->levelDoor(5);  // the door with the flag
    ASSERT_TRUE(door->flagSprite && door->flagStick);
    // The flag sprites exist only on the door that carries the flag, so the pointer is null on
    // others and must be tested before use.
    EXPECT_FALSE(map->levelDoor(4)->flagSprite);
    const struct {
        const char* look;
        int unlock, gold;  // gold -1: setGold not called
        bool lock, flag;
        uint8_t pots[3];
    } cases[] = {
        {"locked", 0, -1, true, false, {0, 0, 0}},
        {"open, no pots yet", 2, 0, false, true, {100, 100, 100}},
        {"one pot", 2, 1, false, true, {255, 100, 100}},
        {"two pots", 2, 2, false, true, {255, 255, 100}},
        {"all pots", 2, 3, false, true, {255, 255, 255}},
        {"locked again", 0, -1, true, false, {0, 0, 0}},
        {"no such pots: unchanged", 2, 7, false, true, {0, 0, 0}},
        {"no such look: only stored", 5, -1, false, true, {0, 0, 0}},
    };
    // The rows work on one door in turn, and their order matters. Locking sets the pots to 0, so
    // the row with 7 pots finds 0 left over, not 100. State 5 changes doorState alone; the open
    // look comes from the row before it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.look);
        door->setUnlock(c.unlock);
        // The look is set before the pots, because the lock call clears them; the other way round
        // would wipe what setGold had just shown.
        if (c.gold >= 0) door->setGold(c.gold);
        EXPECT_EQ(door->doorState, c.unlock);
        EXPECT_EQ(door->lockSprite->isVisible(), c.lock);
        EXPECT_EQ(door->flagSprite->isVisible(), c.flag);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(door->goldPots[i]->opacity(), c.pots[i]) << "pot " << i + 1;
    }
    // The flag stands by the top of its stick and waves.
    EXPECT_FLOAT_EQ(door->flagSprite->positionX(),
                    door->flagStick->positionX() + 1.15f * door->flagStick->contentSize().width);
    EXPECT_FLOAT_EQ(door->flagSprite->positionY(),
                    door->flagStick->positionY() + door->flagStick->contentSize().height / 7.5f);
    EXPECT_GT(door->flagSprite->numberOfRunningActions(), 0);
}

TEST_F(DoorSprites, WonPotsSparkleOnTheirOwnTimes) {
    WorldLevelScene* map = continueAt(64);
    LevelSprite* door = map->levelDoor(2);
    door->setGold(2);
    // (time in ticks, sparkles on the door): pot 1 at 0.5 s and every 2 s,
    // pot 2 at 1.0 s and every 3 s, pot 3 never; each lives 2.6 s.
    const struct {
        int tick, count;
    } timeline[] = {{27, 0}, {33, 1}, {57, 1}, {63, 2}, {147, 2}, {153, 3}, {183, 3}, {189, 2}, {213, 2}, {219, 1}};
    // Pot 1 sparkles at ticks 30 and 150, pot 2 at tick 60, and each sparkle lasts 156 ticks. They
    // end at 186, 216 and 306, which gives 3 at tick 183, 2 at 189 and 1 at 219. Each check keeps
    // three ticks away from a change.
    for (const auto& t : timeline) {
        driver.step(t.tick - static_cast<int>(driver.ticks()));
        EXPECT_EQ(sparkles(door), t.count) << "at tick " << t.tick;
    }
    // Stopped loops make no more; the sparkles shown run out.
    door->stopAnimationsInstant();
    // Six seconds exceed both the 2.6 s a sparkle lives and the longest interval of 3 s, so a loop
    // still running would have left a new sparkle to be seen.
    driver.step(60 * 6);
    EXPECT_EQ(sparkles(door), 0);
    for (eng::Sprite* pot : door->goldPots) EXPECT_EQ(pot->numberOfRunningActions(), 0);
}

TEST_F(DoorSprites, ASparkleIsTheCoinStripsStarOverItsPot) {
    for (float width : {480.f, 1280.f}) {
        SCOPED_TRACE(width);
        eng::Director::reset();
        window(width, width == 480.f ? 320.f : 800.f);
        WorldLevelScene* map = continueAt(64);
        LevelSprite* door = map->levelDoor(1);
        const float t = width == 480.f ? 27.f : 54.f;
        // Called directly and with no frame stepped after it, so the sparkle is seen in its
        // starting state, with opacity and scale still 0.
        door->HeadAnimation(door->goldPots[0]);
        eng::Sprite* sparkle = firstSparkle(door);
        ASSERT_TRUE(sparkle);
        // The star is the ninth cell of the strip: x starts at 8 * 27 = 216 in the small window
        // and at 8 * 54 = 432 in the large one.
        EXPECT_EQ(sparkle->textureRect(), eng::Rect(8.f * t, 0.f, t, t));
        EXPECT_EQ(sparkle->opacity(), 0);
        EXPECT_EQ(sparkle->scale(), 0.f);
        // Design units of the door: x from half a cell on, 15 to 20 below the pots' line.
        const float sx = width / 480.f, sy = (width == 480.f ? 320.f : 800.f) / 320.f;
        // The place is drawn at random, so only its range is checked: x from 13.5 to 28.5 in the
        // small window and from 72 to 112 in the large one.
        EXPECT_GE(sparkle->positionX(), t / 2.f * sx);
        EXPECT_LT(sparkle->positionX(), (t / 2.f + 15.f) * sx);
        EXPECT_GE(sparkle->positionY(), -20.f * sy);
        EXPECT_LT(sparkle->positionY(), -10.f * sy);
    }
}

TEST_F(DoorSprites, DoorsLayOutTheirChildrenAtBothTileSizes) {
    for (float width : {480.f, 1280.f}) {
        SCOPED_TRACE(width);
        eng::Director::reset();
        window(width, width == 480.f ? 320.f : 800.f);
        WorldLevelScene* map = continueAt(64);
        const float t = width == 480.f ? 27.f : 54.f;
        const float u = t / 27.f;

        LevelSprite* door = map->levelDoor(5);
        const float w = door->childSize.width, h = door->childSize.height;
        EXPECT_GT(w, 0.f);
        EXPECT_EQ(door->goldPots[0]->textureRect(), eng::Rect(0.f, 0.f, t, t));
        EXPECT_EQ(door->lockSprite->position(), eng::Vec2(w / 2.f - w / 100.f, h / 2.f + h / 16.f));
        EXPECT_EQ(door->goldPots[0]->position(), eng::Vec2(w / 8.f - w / 64.f, -h / 6.f));
        // Neighbouring pots stand exactly one strip cell apart, so their distance doubles with the
        // tile size.
        EXPECT_EQ(door->goldPots[1]->positionX(), door->goldPots[0]->positionX() + t);
        EXPECT_EQ(door->goldPots[2]->positionX(), door->goldPots[1]->positionX() + t);
        EXPECT_EQ(door->goldPots[1]->zOrder(), 1) << "the middle pot lies behind";
        EXPECT_EQ(door->worldLabel->position(), eng::Vec2(w / 4.f - w / 16.f, h + h / 8.f));
        EXPECT_EQ(door->doorLabel->position(), eng::Vec2(3.f * w / 4.f - w / 16.f, h + h / 8.f + h / 36.f));
        EXPECT_EQ(door->dashLabel->position(), eng::Vec2(w / 2.f - w / 16.f, h + h / 8.f + h / 32.f));
        EXPECT_EQ(door->worldLabel->rotation(), -15.f);
        EXPECT_EQ(door->doorLabel->rotation(), 15.f);
        // The stick stands left of the door, by a factor that depends on the screen class. For a
        // door of 40 by 64 the result is 4 - 130 - 4 = -130 up to 854 pixels and 4 - 148 - 4 =
        // -148 above.
        const float stickX = width > 854.f ? 0.1f * w - 3.7f * w - h / 16.f : 0.1f * w - 3.25f * w - h / 16.f;
        EXPECT_FLOAT_EQ(door->flagStick->positionX(), stickX);
        EXPECT_EQ(door->flagSprite->textureRect().size.height, 31.f * u);
        EXPECT_FLOAT_EQ(door->flagSprite->scale(), 0.75f);

        WorldSprite* world = map->worldDoors[3].get();
        const eng::Size size = world->contentSize();
        EXPECT_EQ(world->nameSprite->position(), eng::Vec2(size.width / 2.f, size.height + size.height / 10.f));
        EXPECT_FLOAT_EQ(world->nameSprite->scale(), 1.1f);
        EXPECT_EQ(world->potIcon->position(), eng::Vec2(size.width / 2.f, -size.height / 48.f));
        EXPECT_FLOAT_EQ(world->potIcon->scale(), 0.95f);
        // Anchored at its right edge, the number keeps its end beside the pot and grows to the
        // left as it gains digits.
        EXPECT_EQ(world->goldLabel->anchorPoint(), eng::Vec2(1.f, 0.5f));
        EXPECT_FLOAT_EQ(world->goldLabel->positionX(),
                        world->potIcon->positionX() + world->potIcon->contentSize().width / 12.f);
    }
}

TEST_F(DoorSprites, TheFlagWavesThroughEightCutsOfItsStrip) {
    WorldLevelScene* map = continueAt(64);
    LevelSprite* door = map->levelDoor(5);
    // Half a frame's time ahead, so that each check falls in the middle of its six ticks, at 3, 9,
    // 15 and so on, clear of the changes.
    driver.step(3);  // frame k shows from k times 0.1 s
    for (int k = 0; k < 8; ++k) {
        // The cuts start every 34.5 pixels but are 33.5 wide, which leaves one pixel between
        // neighbours. Cut 2 starts at 69.
        EXPECT_EQ(door->flagSprite->textureRect(), eng::Rect(34.5f * static_cast<float>(k), 0.f, 33.5f, 31.f)) << k;
        driver.step(6);
    }
}

TEST_F(DoorSprites, ANewWorldDoorIsLocked) {
    // Level 9 is the first of world 2, so world 2 is open and world 3 is the first locked one. The
    // array counts from 0: index 2 is world 3.
    WorldLevelScene* map = continueAt(9);
    WorldSprite* locked = map->worldDoors[2].get();
    EXPECT_TRUE(locked->lockSprite->isVisible());
    EXPECT_FALSE(locked->potIcon->isVisible());
    EXPECT_FALSE(locked->goldLabel->isVisible());
    EXPECT_EQ(locked->goldLabel->string(), "0");
    EXPECT_FALSE(map->worldDoors[1]->lockSprite->isVisible());
}

}  // namespace
