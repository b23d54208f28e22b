// A level played straight from a slot, without the title or the map: the
// slot written as the level scene reads it at its start, then the level
// scene run by the application. For the tests and benchmarks that play one
// level by its route.
#pragma once

#include "eng/application.h"

namespace road {

// Slot A at the level, with the health and the cones it is played with.
struct LevelSlot {
    int level = 1;
    int health = 3;
    int cones = 5;
};

// The settings the level scene starts from: the slot, no hint pictures over
// the level, graphics level 3, sound on.
void writeLevelSlot(const LevelSlot& slot);

class LevelAlone : public eng::Application {
public:
    explicit LevelAlone(LevelSlot slot) : slot_(slot) {}
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

private:
    LevelSlot slot_;
};

}  // namespace road
