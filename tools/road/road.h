// The whole game played from its launch, headless, the way a player would:
// the real application started by the game host on a windowless GL context,
// taps at the middle of the real buttons and doors, the back key, and each
// level played by its route from the pack (Routes/LevelN.txt).
//
// A route counts its ticks from the level scene's first frame and expects
// play to begin when the intro card leaves. A controls tutorial or a hint
// picture holds the level at that moment; the road answers it with taps and
// plays the route on from the frame play really begins, so the level meets
// the route exactly as it was designed. The hold is made a whole number of
// the level's object beats, which keeps the guardian's and the enemies'
// beat where the route expects it.
//
// Every step ticks the director until what it waits for holds, or gives up
// after a bound with a message naming the step (error()). The long plays
// step without drawing; `Config::draw` renders every frame as the hosts do.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "eng/settings.h"
#include "eng/types.h"
#include "platform/game_host.h"
#include "platform/headless_gl.h"
#include "platform/headless_runner.h"
#include "platform/input_script.h"

namespace eng {
class Node;
}
class GameScene;
class MenuScene;
class WorldLevelScene;
class StoryLayer;

namespace road {

struct Config {
    std::string assetDir;      // the generated pack
    std::string settingsFile;  // a first launch when the file does not exist
    int width = 480;
    int height = 320;
    bool draw = false;
    // Keeps every touch and key the road gives the host, with the tick it
    // arrives before (recordedScript()).
    bool record = false;
};

// What the won screen counted for one level.
struct LevelResult {
    int level = 0;
    int frames = 0;      // from the level's first frame to the won screen
    int heldFrames = 0;  // by a tutorial or hint picture
    int timeLeft = 0;    // on the level clock at the win
    int score = 0;       // after the time bonus
    int coins = 0;
    int pots = 0;        // gold pots taken in the level
    int lives = 0;
    int health = 0;
    int cones = 0;
    int kills = 0;
    int comic = 0;  // the story state of the comic the won screen showed, or 0
};

// The slot values a run leaves in the settings file.
struct SlotValues {
    int level = 0;  // "AtempLevel", the highest reached
    int points = 0;
    int coins = 0;
    int lives = 0;
    int health = 0;
    int cones = 0;
    int allGold = 0;
    std::string goldPots;  // "AGoldtoepfe"
    int worldState = 0;
    int levelState = 0;
    int currentLevel = 0;
};

// Where a touch goes: the middle of the node's content box, in window pixels.
eng::Vec2 centreOf(const eng::Node* node);
// The node and all its ancestors are visible, and it lies in the window.
bool onScreen(const eng::Node* node);

class Game {
public:
    Game();
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // The host's first start with the game's own application.
    bool launch(const Config& config);
    // Drops the scenes and the GL context.
    void shutdown();

    // ---- ticks and input ----------------------------------------------------------
    void tick(int count = 1);
    // Ticks until `done` holds (checked after each tick), at most `maxTicks`.
    // False with the error naming `what` when it never holds.
    bool waitFor(const std::string& what, const std::function<bool()>& done, int maxTicks);
    // A finger down and up between two ticks.
    void tapAt(eng::Vec2 window, int finger = 1);
    // A tap at the middle of the node; false (error) without one or off screen.
    bool tap(const eng::Node* node, const std::string& what);
    void back();
    uint64_t ticks() const { return host_.ticks(); }
    mb::GameHost& host() { return host_; }
    const std::string& error() const { return error_; }
    bool fail(const std::string& message);

    // ---- what runs ----------------------------------------------------------------
    // The live scene of the kind while its scene runs (no transition), else null.
    static MenuScene* runningTitle();
    static WorldLevelScene* runningMap();
    static GameScene* runningLevel();
    // The comic over the running map or over the running level's won screen.
    static StoryLayer* openComic();

    // ---- the road, step by step ---------------------------------------------------
    // The title's first screen: on a first launch the tap to start, and
    // the promotion screen that follows it once per install, closed by its
    // button. Ends on the title buttons with the touch gate open.
    bool tapToStart();
    // Play, then the slot's row: the map runs.
    bool startSlot(int row);
    // The open comic, page by page (a tap completes a page, then its
    // button), until it is gone; a comic over a won screen leaves its
    // buttons offered.
    bool closeComic();
    // On the world map: the page dot of the world, then its door; the level map runs.
    bool openWorld(int world);
    // On a level map: the page of the door, then the door of `level`; the
    // level scene has begun (its first frame has run).
    bool openLevel(int level);
    // The level that has begun, played by its route to the won screen with
    // its buttons offered (after the comic of levels 8 and 64, closed).
    bool playLevel(LevelResult& result);
    // The level that has begun, left alone until its clock runs out and the
    // lost screen offers its way on (retry, or continue after the last life).
    bool sitOut();
    // The lost screen's retry: the level has begun again.
    bool retry();
    // The continue button of a final game over: the fall-back level has begun.
    bool continueAfterGameOver();
    // The won screen's Next: the next level has begun through the grid.
    bool next();
    // The won screen's map button: the map runs.
    bool toMap();
    // The back key on a level map: the world map runs.
    bool backToWorldMap();
    // The back key on the world map: the title runs.
    bool backToTitle();
    // Waits for a level scene other than `before` to run its first frame.
    bool levelBegins(GameScene* before);

    // What the road gave the host so far, as an input script of the headless
    // runner's format with ticks from the launch: played into a host started
    // the same way (the same settings, size and random seed), it makes the
    // same road.
    std::string recordedScript() const;

    // The slot values of "currentSlot" as the settings file holds them
    // (read through a second store, as a new run would).
    SlotValues storedSlot() const;
    // A second store on the settings file.
    std::unique_ptr<eng::Settings> storedSettings() const;

private:
    // Ticks the level's frames, feeding the route, until the won screen or a fault.
    bool playRoute(GameScene* level, const std::vector<mb::InputEvent>& route, LevelResult& result);
    // Taps a teaching screen away at the frame that keeps the beat.
    void answerTeaching(GameScene* level, int frame, int introEnd);
    // Whether the node can be tapped now: on screen, its menu taking touches.
    static bool offered(const eng::Node* item);
    // Gives the host the route's events of its tick `routeTick` and keeps them.
    void deliverRoute(mb::ScriptPlayer& player, const std::vector<mb::InputEvent>& route, size_t& next, int routeTick);
    void keep(mb::InputEvent e);

    Config config_;
    mb::HeadlessGl gl_;
    mb::GameHost host_;
    std::string error_;
    bool started_ = false;
    // The level that has begun and the frames it has run.
    GameScene* level_ = nullptr;
    int levelFrames_ = 0;
    std::vector<mb::InputEvent> recorded_;
};

// The frames of the level clock before play can begin: the intro card
// leaves 3.5 s into the level, in its 211th frame.
inline constexpr int kIntroFrames = 211;

}  // namespace road
