/*
 * Removes a fixed set of entries from the shared frame cache: single frames by name, then whole
 * sheets by their plist files.
 */
#include "app/level_sheets.h"

#include "eng/frame_cache.h"
#include "eng/log.h"

namespace {

constexpr const char* kLevelFrames[] = {"Background_1_1a.png", "Background_1_1b.png", "Background_2.png"};
// Sheet numbers start at 1 and the loops include the count, so World_1.plist to World_9.plist are
// dropped; a tenth sheet would stay cached until this is raised.
constexpr int kWorldSheets = 9;
constexpr int kGuardianSheets = 8;

}  // namespace

void unloadLevelSheets() {
    eng::FrameCache& frames = eng::FrameCache::shared();
    for (const char* name : kLevelFrames) frames.removeSpriteFrameByName(name);
    for (int i = 1; i <= kWorldSheets; ++i)
        frames.removeSpriteFramesFromFile(eng::format("World_%d.plist", i));
    for (int i = 1; i <= kGuardianSheets; ++i)
        frames.removeSpriteFramesFromFile(eng::format("Guardian%d.plist", i));
    frames.removeSpriteFramesFromFile("Enemies.plist");
}
