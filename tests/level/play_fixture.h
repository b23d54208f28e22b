// Plays real level scenes over small maps: the scene is built (by the level
// scene fixture), entered and released from its intro, then stepped a tick at
// a time (1/60 s) with touches sent through the engine's touch dispatch.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "eng/frame_cache.h"
#include "eng/touch_dispatcher.h"
#include "level/tile_classes.h"
#include "level_scene_fixture.h"

namespace play_test {

// What a test may change about the try it builds: by default level 2 (world
// 1) with the costume that wall-slides and ropes.
struct Try : level_test::Try {
    Try() {
        level = 2;
        highestLevel = 33;
    }
};

// Pictures of maps for play tests.
inline pack::Legend playLegend() {
    namespace tile = level::tile;
    using pack::Layer;
    pack::Legend legend;
    legend.set('#', Layer::Items, 3)    // wall and floor, no slide
        .set('=', Layer::Items, tile::kPlank)
        .set('L', Layer::Items, 5)      // slides with the wall on the left
        .set('R', Layer::Items, 2)      // slides with the wall on the right
        .set('o', Layer::Items, tile::kStoneBlock)
        .set('?', Layer::Items, tile::kItemBlock)
        .set('h', Layer::Items, 14)     // head only
        .set('^', Layer::Items, 74)     // hazard
        .set('/', Layer::Items, tile::kSteepUpRight)
        .set('|', Layer::Items, tile::kSteepUpRightFiller)
        .set('\\', Layer::Items, tile::kSteepUpLeft)
        .set('!', Layer::Items, tile::kSteepUpLeftFiller)
        .set('a', Layer::Items, tile::kGentleUpRightLow)
        .set('b', Layer::Items, tile::kGentleUpRightHigh)
        .set('A', Layer::Items, tile::kGentleUpRightLowFiller)
        .set('B', Layer::Items, tile::kGentleUpRightHighFiller)
        .set('S', Layer::Info, tile::kStart)
        .set('K', Layer::Info, tile::kCheckpoint)
        .set('i', {{Layer::Items, 3}, {Layer::Info, tile::kIce}})  // ice over ground
        .set('~', Layer::Waterbridge, tile::kWaterSurface)
        .set('w', Layer::Waterbridge, tile::kDeepWater)
        .set('x', Layer::Waterbridge, 106);  // hazard in the water layer
    return legend;
}

// A level 300 tiles wide (as wide as the scroll limits expect) with ground
// along the bottom two rows (16 and 17), the picture painted at the left
// with its last row standing on the ground (row 15).
inline pack::LevelFixture wideMap(const std::vector<std::string>& rows, int width = 300) {
    pack::LevelFixture map(width, 18);
    map.fill(pack::Layer::Items, 0, 16, width, 2, 3);
    map.paint(0, 16 - static_cast<int>(rows.size()), rows, playLegend());
    return map;
}

inline Try playTry(int level = 2) {
    Try t;
    t.level = level;
    return t;
}

// The default try in a window of its own.
inline Try inWindow(float width, float height) {
    Try t;
    t.width = width;
    t.height = height;
    return t;
}

// A scripted run's input: at its tick, one of the ways the game is steered.
enum class Act { SteerRight, SteerLeft, SteerLift, JumpDown, JumpUp, Tap, Throw };
struct Cue {
    int tick;
    Act act;
};

// A float as a literal of a golden table, exact to the last bit.
inline std::string goldenLiteral(float v) {
    std::string text = eng::format("%.9g", double(v));
    if (text.find('.') == std::string::npos) text += ".";
    return text + "f";
}

class PlayTest : public level_test::LevelSceneTest {
protected:
    void TearDown() override {
        g = nullptr;
        LevelSceneTest::TearDown();
    }

    // Builds the level, enters it, takes the intro's input block away and
    // lets the player come down on his start.
    GameScene* play(const pack::LevelFixture& map, const Try& t = playTry()) {
        g = build(map, t);
        if (!g) return nullptr;
        // The intro card blocks input until its music starts.
        driver.stepUntil([this] { return !g->gui->inputBlocked; }, 600);
        EXPECT_FALSE(g->gui->inputBlocked);
        driver.stepUntil([this] { return !g->airborne && !g->rising; }, 120);
        audio_->clear();
        return g;
    }

    void step(int ticks = 1) { driver.step(ticks); }
    // Steps until the level objects' beat has ticked once (it ticks every
    // 0.07 s: every fifth tick); the ticks it took.
    int beat() {
        const int before = GameScene::animationStep;
        return driver.stepUntil([before] { return GameScene::animationStep != before; }, 10);
    }

    // Fingers in window pixels, origin bottom-left.
    static eng::TouchDispatcher& touches() { return eng::Director::instance().touchDispatcher(); }
    void press(float x, float y, int id = 1) { touches().touchesBegan({{id, {x, y}}}); }
    void slide(float x, float y, int id = 1) { touches().touchesMoved({{id, {x, y}}}); }
    void lift(float x, float y, int id = 1) { touches().touchesEnded({{id, {x, y}}}); }

    // The ways the game is steered in a 480 x 320 window.
    void jumpTouch(int id = 2) { press(360.f, 60.f, id); }
    void jumpLift(int id = 2) { lift(360.f, 60.f, id); }
    void steerRight(int id = 1) { press(170.f, 60.f, id); }
    void steerLeft(int id = 1) { press(50.f, 60.f, id); }
    void steerLift(int id = 1) { lift(50.f, 60.f, id); }
    // A touch in the corner at the right edge that throws a pine cone.
    void throwTouch(int id = 3) {
        press(440.f, 200.f, id);
        lift(440.f, 200.f, id);
    }

    // Plays the cues of `script` at `tick`; `next` is the first cue not yet played.
    void playCues(const std::vector<Cue>& script, size_t& next, int tick) {
        for (; next < script.size() && script[next].tick == tick; ++next) {
            switch (script[next].act) {
                case Act::SteerRight: steerRight(); break;
                case Act::SteerLeft: steerLeft(); break;
                case Act::SteerLift: steerLift(); break;
                case Act::JumpDown: jumpTouch(); break;
                case Act::JumpUp: jumpLift(); break;
                case Act::Tap:
                    jumpTouch();
                    jumpLift();
                    break;
                case Act::Throw: throwTouch(); break;
            }
        }
    }
    // The trajectory every `every` ticks as the rows of a golden table.
    static void printTrajectory(const std::vector<eng::Vec2>& feet, int every) {
        for (size_t tick = 0; tick < feet.size(); tick += size_t(every))
            std::fprintf(stderr, "    {%s, %s},\n", goldenLiteral(feet[tick].x).c_str(),
                         goldenLiteral(feet[tick].y).c_str());
    }

    // Effects played since the last clear, by name.
    int played(const std::string& file) const {
        int n = 0;
        for (const eng::AudioEvent& e : audio_->events(eng::AudioEvent::Kind::PlayEffect))
            if (e.file == file) ++n;
        return n;
    }

    bool shows(const eng::Sprite* s, const char* frame) const {
        return s->isFrameDisplayed(eng::FrameCache::shared().spriteFrameByName(frame));
    }

    // The player on the map: feet relative to the map's origin.
    eng::Vec2 onMap() const { return g->player->position() - g->tileMap->position(); }

    // Puts the player's feet at a map point, standing or in the air.
    void putOnMap(eng::Vec2 feet) { g->player->setPosition(feet + g->tileMap->position()); }

    // Stops everything that moves the player: speeds, rise and fall.
    void stand() {
        g->runSpeedRight = g->runSpeedLeft = 0.f;
        g->moveX = g->moveY = g->lastMoveX = 0.f;
        g->fallSpeed = g->jumpImpulse = 0.f;
        g->rising = false;
    }

    GameScene* g = nullptr;
    eng::HeadlessDriver driver;
};

}  // namespace play_test
