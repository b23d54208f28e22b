/*
 * Plays the real application without a window: it ticks the host, looks into the running scenes
 * and taps their nodes. A step checks that the right screen runs, waits until a node can be
 * tapped, taps it and waits for the screen that follows. Waits are counted in ticks, so a run does
 * not depend on the machine's speed. Starting a level sets level_ and levelFrames_, from which
 * playLevel and sitOut go on. The first failure is kept in error_, and the steps return false.
 * Input passes through keep, which can record the whole road as a script.
 */
#include "road.h"

#include <algorithm>
#include <map>

#include "app/slot_keys.h"
#include "eng/application.h"
#include "eng/director.h"
#include "eng/file_utils.h"
#include "eng/log.h"
#include "eng/menu.h"
#include "eng/node.h"
#include "level/game_scene.h"
#include "level_ui/game_gui.h"
#include "menu/menu_scene.h"
#include "menu/promo_scene.h"
#include "platform/headless_runner.h"
#include "world_map/level_sprite.h"
#include "world_map/story_layer.h"
#include "world_map/world_level_scene.h"
#include "world_map/world_sprite.h"

namespace road {

namespace {

// Bounds of the waits, in ticks: generous, so that only a road that went
// wrong reaches them.
constexpr int kScreenChange = 10 * 60;
// At 60 ticks a second these are 30, 20 and 60 seconds.
constexpr int kComicPage = 30 * 60;
constexpr int kAfterRoute = 20 * 60;
constexpr int kWonScreen = 60 * 60;
// A route longer than this is a broken file, not a level.
constexpr int kLongestRoute = 250 * 61 + 30 * 60;
// The level objects' beat, in frames (a 0.07 s timer at 60 ticks a second).
constexpr int kBeatFrames = 5;
// The controls tutorial ends this many frames after its last tap.
constexpr int kTutorialEndFrames = 30;
// The overlay clock before the intro card has left, and in the frame it leaves.
constexpr int kClockWaiting = 100;
// playRoute reads the clock by these two values: once it leaves 100 the intro is over, and once it
// shows neither 100 nor 0 play has begun.
constexpr int kClockStarting = 0;
// A finger the road's taps use, apart from the route's.
constexpr int kTapFinger = 9;

// A scene's shared instance may exist while another scene covers it or a transition is under way.
// The layer counts as running only as a direct child of the director's running scene.
bool sceneRuns(const eng::Node* layer) {
    const eng::Director& d = eng::Director::instance();
    return layer && !d.isInTransition() && layer->parent() && layer->parent() == d.runningScene();
}

// The node, its ancestors and its menu take a tap.
bool visibleChain(const eng::Node* node) {
    // A node can be marked visible under a hidden parent, so the walk goes up to the root.
    for (const eng::Node* n = node; n; n = n->parent())
        if (!n->isVisible()) return false;
    return true;
}

}  // namespace

// Works in the node's own space and converts from there, so the placing and scaling of its
// ancestors are taken in. The node must not be null.
eng::Vec2 centreOf(const eng::Node* node) {
    const eng::Size s = node->contentSize();
    return node->convertToWorldSpace(eng::Vec2(s.width / 2.f, s.height / 2.f));
}

// Only the centre counts, as that is where tap puts the finger: a node half over the edge may
// pass. The right and top bounds are exclusive.
bool onScreen(const eng::Node* node) {
    if (!node || !visibleChain(node)) return false;
    const eng::Vec2 at = centreOf(node);
    const eng::Size win = eng::Director::instance().winSize();
    return at.x >= 0.f && at.y >= 0.f && at.x < win.width && at.y < win.height;
}

Game::Game() = default;

Game::~Game() { shutdown(); }

bool Game::launch(const Config& config) {
    config_ = config;
    if (!gl_.create(config.width, config.height)) return fail("no GL context: " + gl_.error());
    mb::HostConfig host;
    host.width = config.width;
    host.height = config.height;
    host.assetDir = config.assetDir;
    host.settingsFile = config.settingsFile;
    std::string error;
    if (!host_.start(host, [] { return eng::createApplication(); }, error)) return fail("launch: " + error);
    // Set only after both the context and the host have started; shutdown does nothing before
    // that.
    started_ = true;
    return true;
}

// The host goes before the GL context it draws with. The flag makes a second call, such as the
// destructor's after an explicit shutdown, do nothing.
void Game::shutdown() {
    if (!started_) return;
    started_ = false;
    host_.shutdown();
    gl_.destroy();
}

// Later failures often follow from the first, so they do not replace its message. The result is
// false in each case, so that a step can return the call itself.
bool Game::fail(const std::string& message) {
    if (error_.empty()) error_ = message;
    return false;
}

void Game::tick(int count) {
    for (int i = 0; i < count; ++i) {
        host_.tick();
        if (config_.draw) {
            host_.draw();
            gl_.endFrame();
        }
    }
}

// Ticks before it looks, so a tap made just before takes effect first and a condition that already
// holds still costs one tick. The callers count on this when they read state after a wait.
bool Game::waitFor(const std::string& what, const std::function<bool()>& done, int maxTicks) {
    for (int i = 0; i < maxTicks; ++i) {
        tick();
        if (done()) return true;
    }
    return fail(what + ": not within " + std::to_string(maxTicks) + " ticks");
}

// Input given between ticks acts in the next one: after 120 ticks an event is stamped 121. The
// caller's own tick is overwritten.
void Game::keep(mb::InputEvent e) {
    if (!config_.record) return;
    e.tick = int(host_.ticks() + 1);
    recorded_.push_back(e);
}

// The finger goes down and up before the same tick, and both are recorded under that tick, in this
// order.
void Game::tapAt(eng::Vec2 window, int finger) {
    keep({0, mb::InputEvent::Kind::Down, finger, window.x, window.y});
    keep({0, mb::InputEvent::Kind::Up, finger});
    host_.touchesBegan({{finger, window}});
    host_.touchesEnded({{finger, window}});
}

// The node is tapped where it stands now. A node that moves has to be waited for first, as Settled
// does for the doors.
bool Game::tap(const eng::Node* node, const std::string& what) {
    if (!node) return fail(what + ": not there");
    if (!onScreen(node)) return fail(what + ": not on screen");
    tapAt(centreOf(node), kTapFinger);
    return true;
}

void Game::back() {
    keep({0, mb::InputEvent::Kind::Back});
    host_.backKey();
}

// routeTick is counted from the level's first frame, while keep stamps the host's tick, so a route
// is recorded at its place in the whole road. Events before routeTick are passed over without
// being recorded.
void Game::deliverRoute(mb::ScriptPlayer& player, const std::vector<mb::InputEvent>& route, size_t& next,
                        int routeTick) {
    for (; next < route.size() && route[next].tick <= routeTick; ++next)
        if (route[next].tick == routeTick) keep(route[next]);
    player.deliver(host_, routeTick);
}

std::string Game::recordedScript() const {
    std::string out;
    for (const mb::InputEvent& e : recorded_) {
        out += "at " + std::to_string(e.tick) + " " + mb::inputKindName(e.kind);
        // Nine significant digits bring a float back unchanged when the script is read, so a
        // replay taps the very same points. A back key has neither finger nor place.
        if (e.kind == mb::InputEvent::Kind::Down || e.kind == mb::InputEvent::Kind::Move)
            out += eng::format(" %d %.9g %.9g", e.id, e.x, e.y);
        else if (e.kind == mb::InputEvent::Kind::Up)
            out += " " + std::to_string(e.id);
        out += "\n";
    }
    return out;
}

MenuScene* Game::runningTitle() {
    MenuScene* title = MenuScene::sharedInstance();
    return sceneRuns(title) ? title : nullptr;
}

WorldLevelScene* Game::runningMap() {
    WorldLevelScene* map = WorldLevelScene::sharedInstance();
    return sceneRuns(map) ? map : nullptr;
}

GameScene* Game::runningLevel() {
    GameScene* level = GameScene::sharedInstance();
    return sceneRuns(level) ? level : nullptr;
}

// A null or foreign storyLayer gives null through the cast, which callers take for no open comic.
StoryLayer* Game::openComic() {
    if (WorldLevelScene* map = runningMap()) return dynamic_cast<StoryLayer*>(map->storyLayer);
    if (GameScene* level = runningLevel()) return dynamic_cast<StoryLayer*>(level->gui->storyLayer);
    return nullptr;
}

// True when a tap on the item would be taken: it is enabled and on screen, and the menu around it
// accepts touches. Null is allowed and gives false, so callers can pass members that are not set
// yet.
bool Game::offered(const eng::Node* item) {
    const auto* menuItem = dynamic_cast<const eng::MenuItem*>(item);
    if (!menuItem || !menuItem->isEnabled() || !onScreen(item)) return false;
    const auto* menu = dynamic_cast<const eng::Menu*>(item->parent());
    return !menu || menu->isTouchEnabled();
}

// ---- title ------------------------------------------------------------------------------

namespace {

// Found by the type of the running scene's first child. During a transition there is no answer
// yet.
PromoScene* runningPromo() {
    eng::Scene* running = eng::Director::instance().runningScene();
    if (!running || eng::Director::instance().isInTransition() || running->childCount() == 0) return nullptr;
    return dynamic_cast<PromoScene*>(running->children()[0].get());
}

}  // namespace

// Ends on a title whose Play button can be tapped, by one of two ways: straight on when the
// buttons come up, or through the promotion screen, which is closed first.
bool Game::tapToStart() {
    // The first launch waits for a tap; later launches show the buttons at once.
    if (!waitFor("the title", [] {
            MenuScene* t = runningTitle();
            return t && (onScreen(t->tapToStartPicture) || t->titleMenu);
        }, kScreenChange))
        return false;
    if (!runningTitle()->titleMenu && !tap(runningTitle()->tapToStartPicture, "tap to start")) return false;
    // The title buttons fade in; a first launch then pushes the promotion
    // screen over the title, once.
    auto settled = [] {
        MenuScene* t = runningTitle();
        // The promotion ends the wait as well: while it covers the title, runningTitle gives null
        // and the second half could not come true.
        return runningPromo() ||
               (t && t->titleMenu && t->titleMenu->numberOfRunningActions() == 0 && t->touchAllowed && offered(t->playItem));
    };
    if (!waitFor("the title buttons", settled, kScreenChange)) return false;
    tick();  // a scene pushed at the end of the fade runs from the next tick
    if (!runningPromo()) return true;
    if (!waitFor("the promotion's close button", [] { return runningPromo() && offered(runningPromo()->closeButton); },
                 kScreenChange) ||
        !tap(runningPromo()->closeButton, "the promotion's close button"))
        return false;
    return waitFor("the title after the promotion", [] {
        MenuScene* t = runningTitle();
        return t && t->touchAllowed && offered(t->playItem);
    }, kScreenChange);
}

bool Game::startSlot(int row) {
    MenuScene* title = runningTitle();
    if (!title) return fail("slot " + std::to_string(row) + ": no title runs");
    // The slot screen may be open already; Play is tapped only when it is not.
    if (title->screen != MenuScene::kSlotScreen) {
        if (!tap(title->playItem, "Play")) return false;
        if (!waitFor("the slot screen", [] {
                MenuScene* t = runningTitle();
                return t && t->screen == MenuScene::kSlotScreen && t->touchAllowed;
            }, kScreenChange))
            return false;
    }
    // Looked up again because ticks have passed since the first look.
    title = runningTitle();
    eng::MenuItemSprite* const slots[] = {title->slotItem1, title->slotItem2, title->slotItem3};
    if (row < 1 || row > 3) return fail("no slot row " + std::to_string(row));
    eng::MenuItemSprite* slot = slots[row - 1];
    if (!waitFor("slot row " + std::to_string(row), [slot] { return offered(slot); }, kScreenChange)) return false;
    if (!tap(slot, "slot row " + std::to_string(row))) return false;
    return waitFor("the map after the slot", [] { return runningMap() != nullptr; }, kScreenChange);
}

// ---- comics -----------------------------------------------------------------------------

bool Game::closeComic() {
    // Each round handles one page: a tap to settle the panels, then the button. A comic of two
    // pages takes Continue in the first round and Close in the second. When no comic is open the
    // loop ends with success, so the call also suits a level that has none.
    for (int page = 1; page <= 3; ++page) {
        StoryLayer* comic = openComic();
        if (!comic) return true;
        // A tap puts the page's panels in place; its button follows.
        if (!tap(comic, "the comic")) return false;
        auto button = [] () -> eng::MenuItemSprite* {
            StoryLayer* c = openComic();
            if (!c) return nullptr;
            if (offered(c->continueItem)) return c->continueItem;
            if (offered(c->closeItem)) return c->closeItem;
            return nullptr;
        };
        if (!waitFor("the comic's button", [&] { return button() != nullptr; }, kComicPage)) return false;
        eng::MenuItemSprite* pressed = button();
        // Compared before the tap, while the comic is still there. Close ends the comic; Continue
        // leads to another round.
        const bool closing = pressed == comic->closeItem;
        if (!tap(pressed, "the comic's button")) return false;
        if (closing) return waitFor("the comic to close", [] { return openComic() == nullptr; }, kScreenChange);
        // Gives the tapped Continue a tick to act before the next round looks at the comic.
        tick();
    }
    return fail("the comic did not close after three pages");
}

// ---- map --------------------------------------------------------------------------------

namespace {

// The node stands still: its window position the same over a few ticks.
class Settled {
public:
    // Keeps the address of the caller's pointer, not the node, because the caller looks the node
    // up afresh each tick. That variable has to outlive this object and be set before each call.
    explicit Settled(const eng::Node* const* node) : node_(node) {}
    bool operator()() {
        const eng::Node* n = *node_;
        if (!n || !onScreen(n)) {
            still_ = 0;
            return false;
        }
        const eng::Vec2 at = centreOf(n);
        // The positions must be exactly equal. The first look only stores a position, as no node
        // on screen stands at (-1,-1), so a still node passes on the sixth look. Any movement
        // starts the count again.
        still_ = at.x == last_.x && at.y == last_.y ? still_ + 1 : 0;
        last_ = at;
        return still_ >= kStillTicks;
    }

private:
    static constexpr int kStillTicks = 5;
    const eng::Node* const* node_;
    eng::Vec2 last_{-1.f, -1.f};
    int still_ = 0;
};

}  // namespace

// Needs the world map, not a level map. If another world's page is shown, its page dot is tapped
// first and the door is looked for once the page has changed.
bool Game::openWorld(int world) {
    WorldLevelScene* map = runningMap();
    if (!map || !map->worldMapMode) return fail("world " + std::to_string(world) + ": the world map does not run");
    if (!waitFor("the world map taking touches", [] { return runningMap() && runningMap()->inputReady; }, kScreenChange))
        return false;
    map = runningMap();
    if (map->currentWorld != world) {
        if (!tap(map->pageDot(world), "the page dot of world " + std::to_string(world))) return false;
    }
    const eng::Node* door = nullptr;
    Settled settled(&door);
    if (!waitFor("world door " + std::to_string(world) + " at rest", [&] {
            WorldLevelScene* m = runningMap();
            // Null until the page of the wanted world is current, which keeps the count in settled
            // at zero.
            door = m && m->currentWorld == world ? m->stripDoor(world) : nullptr;
            return settled();
        }, kScreenChange))
        return false;
    if (!tap(door, "world door " + std::to_string(world))) return false;
    return waitFor("the level map of world " + std::to_string(world), [world] {
        WorldLevelScene* m = runningMap();
        // The level map is ready only once the mode has changed, nothing is busy and the blink
        // node has been removed.
        return m && !m->worldMapMode && !m->busy && m->currentWorld == world &&
               !m->childByTag(WorldLevelScene::kBlinkTag);
    }, kScreenChange);
}


bool Game::openLevel(int level) {
    // Eight levels make a world and four doors a page. Level 13 is world 2, door 5, page 2; level
    // 8 is still world 1, door 8, page 2.
    const int world = (level - 1) / 8 + 1;
    const int door = (level - 1) % 8 + 1;
    const int page = door <= 4 ? 1 : 2;
    const std::string name = "the door of level " + std::to_string(level);
    WorldLevelScene* map = runningMap();
    if (!map || map->worldMapMode || map->currentWorld != world)
        return fail(name + ": the level map of world " + std::to_string(world) + " does not run");
    if (!waitFor("the level map taking touches", [] { return runningMap() && runningMap()->inputReady; }, kScreenChange))
        return false;
    map = runningMap();
    // The dots are stored from 0 and pages count from 1. A tap is needed only when the other page
    // is shown.
    if (map->currentPage != page && !tap(map->levelPageDots[page - 1], "page dot " + std::to_string(page)))
        return false;
    const eng::Node* target = nullptr;
    Settled settled(&target);
    if (!waitFor(name + " at rest", [&] {
            WorldLevelScene* m = runningMap();
            target = m && m->currentPage == page ? m->levelDoor(door) : nullptr;
            return settled();
        }, kScreenChange))
        return false;
    // Noted before the tap, so that levelBegins can tell the new level scene from one left over
    // from earlier. It is null when there was none.
    GameScene* before = GameScene::sharedInstance();
    if (!tap(target, name)) return false;
    return levelBegins(before);
}

// before is only compared, not used, as the old scene may be gone by then. level_ stays null until
// the new scene runs, so after a failed start playLevel and sitOut refuse to go on.
bool Game::levelBegins(GameScene* before) {
    level_ = nullptr;
    levelFrames_ = 0;
    if (!waitFor("a new level scene's first frame", [before] {
            // Asks for the shared instance rather than runningLevel, which gives null during a
            // transition; frames passing under one would be left out of the count.
            GameScene* g = GameScene::sharedInstance();
            return g && g != before && g->isRunning();
        }, kScreenChange))
        return false;
    level_ = GameScene::sharedInstance();
    // The tick that ended the wait was the level's first frame.
    levelFrames_ = 1;
    return true;
}

// Must follow a step that began a level, with no tick in between, or the frame count no longer
// fits the scene. The result is cleared before the route is looked up, so a failed call does not
// leave an earlier level's numbers.
bool Game::playLevel(LevelResult& result) {
    GameScene* level = level_;
    if (!level || GameScene::sharedInstance() != level) return fail("no level has begun");
    result = LevelResult{};
    result.level = level->gui->levelNumber;
    const std::string name = "Routes/Level" + std::to_string(result.level) + ".txt";
    const std::string path = eng::FileUtils::shared().fullPathForName(name);
    if (path.empty()) return fail("no route " + name);
    std::vector<mb::InputEvent> route;
    std::string error;
    if (!mb::loadInputScript(path, route, error)) return fail(error);
    // playRoute delivers its first input for the frame after the intro card has left; an earlier
    // event would be passed over.
    if (route.empty() || route.front().tick <= kIntroFrames) return fail(name + ": a route starts after the intro card");
    return playRoute(level, route, result);
}

// Called after each frame until play begins, and taps a picture once it has faded in fully.
// Results of tap are not used here; playRoute looks at error_ afterwards.
void Game::answerTeaching(GameScene* level, int frame, int introEnd) {
    gameGUI* gui = level->gui;
    const auto shown = [](const eng::Sprite* s) { return s && s->opacity() == 255; };
    // Play begins on a beat: the tutorial ends a fixed time after its last
    // tap, a hint with its tap.
    const auto onBeat = [&](int framesToPlay) { return (frame + framesToPlay - introEnd) % kBeatFrames == 0; };
    switch (gui->tutorialStep) {
        case 1:
            if (shown(gui->tutorialText1)) tap(gui->tutorialText1, "the tutorial's first step");
            break;
        case 2:
            if (shown(gui->tutorialText2)) tap(gui->tutorialText2, "the tutorial's second step");
            break;
        case 3:
            if (shown(gui->tutorialText3) && onBeat(kTutorialEndFrames + 1)) tap(gui->tutorialText3, "the tutorial's end");
            break;
        case 10:
            if (shown(gui->hintPicture) && onBeat(1)) tap(gui->hintPicture, "the hint picture");
            break;
        default:
            break;
    }
}

bool Game::playRoute(GameScene* level, const std::vector<mb::InputEvent>& route, LevelResult& result) {
    // Each turn delivers the input for the coming frame, ticks once and then reads the level's
    // state. The route waits while teaching is on the screen: offset is how many frames that took,
    // and the route's tick is the level's frame less offset.
    gameGUI* gui = level->gui;
    const std::string name = "level " + std::to_string(result.level);
    mb::ScriptPlayer player(route);
    size_t nextEvent = 0;
    const int lastRouteTick = route.back().tick;
    int introEnd = 0;   // the frame the intro card left
    int playFrom = 0;   // the frame play began
    int offset = 0;     // frames the route was held
    auto routeTick = [&] { return levelFrames_ - offset; };
    while (true) {
        // The tick below makes frame levelFrames_ + 1, so its input is handed over now. The first
        // turn after play begins delivers route tick introEnd + 1.
        if (playFrom) deliverRoute(player, route, nextEvent, levelFrames_ + 1 - offset);
        tick();
        // Checked before the level's fields are read in this frame.
        if (!level->isRunning()) return fail(name + ": the level stopped running at frame " + std::to_string(levelFrames_));
        ++levelFrames_;
        if (!introEnd && gui->secondTick != kClockWaiting) {
            introEnd = levelFrames_;
            // Routes are timed from the level's first frame, so an intro of another length would
            // shift all their input against the level.
            if (introEnd != kIntroFrames)
                return fail(name + ": the intro card left at frame " + std::to_string(introEnd) + ", not at " +
                            std::to_string(kIntroFrames));
        }
        if (introEnd && !playFrom && gui->secondTick != kClockStarting && gui->secondTick != kClockWaiting) {
            playFrom = levelFrames_;
            offset = playFrom - introEnd;
            // The level's objects move on a beat of five frames. Held for 35 frames, the route
            // meets them in the same phase; held for 33 it would not.
            if (offset % kBeatFrames != 0)
                return fail(name + ": play began " + std::to_string(offset) + " frames late, off the beat");
        }
        if (!playFrom) answerTeaching(level, levelFrames_, introEnd);
        // Picks up a failed tap from answerTeaching before it can turn into a long wait.
        if (!error_.empty()) return false;
        // The map's position is taken off the player's, so the message names a place on the map
        // whatever the scrolling.
        if (gui->levelLost)
            return fail(name + ": lost at route tick " + std::to_string(routeTick()) +
                        eng::format(" (the player at %.1f, %.1f on the map)",
                                    level->player->positionX() - level->tileMap->positionX(),
                                    level->player->positionY() - level->tileMap->positionY()));
        if (gui->levelWon) break;
        // Two bounds: the time after the route's last event, and the frames in all, which also
        // ends a level whose play never begins.
        if (routeTick() > lastRouteTick + kAfterRoute || levelFrames_ > kLongestRoute)
            return fail(name + ": not won " + std::to_string(kAfterRoute) + " ticks after its route" +
                        eng::format(" (the player at %.1f, %.1f on the map)",
                                    level->player->positionX() - level->tileMap->positionX(),
                                    level->player->positionY() - level->tileMap->positionY()));
    }
    result.frames = levelFrames_;
    result.heldFrames = offset;
    // Read now, because the time bonus counts timeLeft down to 0 during the wait below.
    result.timeLeft = gui->timeLeft;
    result.pots = int(gui->topfA) + int(gui->topfB) + int(gui->topfC);

    // The fingers the route still holds are lifted; the rest of it is not played.
    std::map<int, eng::Vec2> held;
    // Replays the route up to the tick reached, to find the fingers still down and where. With a
    // Down at 10, a Move at 12 and an Up at 20, a win at tick 15 leaves the finger held at the
    // Move's place. The break relies on events in tick order.
    for (const mb::InputEvent& e : route) {
        if (e.tick > routeTick()) break;
        if (e.kind == mb::InputEvent::Kind::Up) held.erase(e.id);
        else if (e.kind == mb::InputEvent::Kind::Down || e.kind == mb::InputEvent::Kind::Move) held[e.id] = {e.x, e.y};
    }
    // Together, as a script's lines of one tick arrive.
    std::vector<eng::RawTouch> lifted;
    for (const auto& [id, at] : held) {
        keep({0, mb::InputEvent::Kind::Up, id});
        lifted.push_back({id, at});
    }
    if (!lifted.empty()) host_.touchesEnded(lifted);

    // The time bonus, then the comic after levels 8 and 64.
    if (!waitFor(name + ": the time bonus", [gui] { return !gui->timeBonusPending && gui->timeLeft == 0 &&
                                                         gui->pauseMenu->isTouchEnabled(); }, kWonScreen))
        return false;
    // The state is copied before closeComic, which takes the comic away.
    if (auto* comic = dynamic_cast<StoryLayer*>(gui->storyLayer)) {
        result.comic = comic->storyState;
        if (!closeComic()) return false;
    }
    if (!waitFor(name + ": the won screen's buttons", [gui] { return offered(gui->mapItem); }, kScreenChange))
        return false;
    // Read only after the bonus is counted and the buttons are offered, so these are the level's
    // final numbers.
    result.score = gui->score;
    result.coins = gui->coins;
    result.lives = gui->lives;
    result.health = gui->health;
    result.cones = gui->zapfen;
    result.kills = gui->kills;
    return true;
}

namespace {

// The only item of a final game over's own menu.
const eng::Node* continueButton(const gameGUI* gui) {
    // Null without a menu or without items; offered turns that into false.
    const eng::Menu* menu = gui->continueMenu;
    return menu && !menu->children().empty() ? menu->children()[0].get() : nullptr;
}

}  // namespace

// Gives no input and lets the level run until it is lost. Afterwards either retry or
// continueAfterGameOver can go on, depending on which button is offered.
bool Game::sitOut() {
    GameScene* level = level_;
    if (!level || GameScene::sharedInstance() != level) return fail("no level has begun");
    gameGUI* gui = level->gui;
    const std::string name = "level " + std::to_string(gui->levelNumber);
    // A final game over has a menu of its own, and then its button counts; otherwise the retry
    // button does.
    const auto wayOn = [gui] { return gui->continueMenu ? offered(continueButton(gui)) : offered(gui->retryItem); };
    if (!waitFor(name + ": the lost screen", [gui] { return gui->levelLost; }, kLongestRoute)) return false;
    if (gui->levelWon) return fail(name + ": won while sitting out");
    return waitFor(name + ": the lost screen's buttons", wayOn, kScreenChange);
}

// The lost level is passed on as the old scene, so the wait ends only with its successor.
bool Game::retry() {
    GameScene* level = GameScene::sharedInstance();
    if (!level || !offered(level->gui->retryItem)) return fail("retry: no screen offers it");
    if (!tap(level->gui->retryItem, "retry")) return false;
    return levelBegins(level);
}

// The button is looked for in the final game over's menu, so after a loss that offers retry this
// fails without a tap.
bool Game::continueAfterGameOver() {
    GameScene* level = GameScene::sharedInstance();
    const eng::Node* button = level ? continueButton(level->gui) : nullptr;
    if (!offered(button)) return fail("continue: no game-over screen offers it");
    if (!tap(button, "continue")) return false;
    return levelBegins(level);
}

// Goes on from a won screen straight into the next level, without the map between them.
bool Game::next() {
    GameScene* level = runningLevel();
    if (!level || !offered(level->gui->nextItem)) return fail("Next: no won screen offers it");
    if (!tap(level->gui->nextItem, "Next")) return false;
    return levelBegins(level);
}

bool Game::toMap() {
    GameScene* level = runningLevel();
    if (!level || !offered(level->gui->mapItem)) return fail("map: no end screen offers it");
    if (!tap(level->gui->mapItem, "the map button")) return false;
    // The level is being left, so playLevel and sitOut must refuse until another one has begun.
    level_ = nullptr;
    return waitFor("the map after the level", [] { return runningMap() && runningMap()->inputReady; }, kScreenChange);
}

bool Game::backToWorldMap() {
    WorldLevelScene* map = runningMap();
    // The back key does different things on the two kinds of map, so the mode is checked before it
    // is pressed.
    if (!map || map->worldMapMode) return fail("back: no level map runs");
    if (!waitFor("the level map taking touches", [] { return runningMap() && runningMap()->inputReady; }, kScreenChange))
        return false;
    back();
    // Waits for the blink node to go as well, as openWorld does on the way in.
    return waitFor("the world map", [] {
        WorldLevelScene* m = runningMap();
        return m && m->worldMapMode && !m->childByTag(WorldLevelScene::kBlinkTag);
    }, kScreenChange);
}

bool Game::backToTitle() {
    WorldLevelScene* map = runningMap();
    // Only the world map leads back to the title; from a level map, backToWorldMap comes first.
    if (!map || !map->worldMapMode) return fail("back: the world map does not run");
    if (!waitFor("the world map taking touches", [] { return runningMap() && runningMap()->inputReady; }, kScreenChange))
        return false;
    back();
    return waitFor("the title", [] { return runningTitle() && runningTitle()->touchAllowed; }, kScreenChange);
}

// Opens a second store on the shared settings' path, so it shows what has reached the file rather
// than what the running game holds in memory.
std::unique_ptr<eng::Settings> Game::storedSettings() const {
    auto store = std::make_unique<eng::Settings>();
    store->open(eng::Settings::shared().path());
    return store;
}

SlotValues Game::storedSlot() const {
    const std::unique_ptr<eng::Settings> s = storedSettings();
    const int slot = s->getInt("currentSlot", 0);
    // A name without a key for this slot reads as 0, just like a value that was never stored, so
    // callers cannot tell the two apart.
    auto get = [&](const char* name) {
        const auto key = slotKeyFor(slot, name, kPlayerSlots);
        return key ? s->getInt(*key, 0) : 0;
    };
    SlotValues v;
    v.level = get("tempLevel");
    v.points = get("tempPoints");
    v.coins = get("tempCoins");
    v.lives = get("tempLifes");
    v.health = get("tempState");
    v.cones = get("tempZapfen");
    v.allGold = get("tempAllGold");
    v.worldState = get("WorldState");
    v.levelState = get("LevelState");
    if (const auto key = slotKeyFor(slot, "Goldtoepfe", kPlayerSlots)) v.goldPots = s->getString(*key, "");
    // Read by its plain name: this value is not kept per slot.
    v.currentLevel = s->getInt("currentLevel", 0);
    return v;
}

}  // namespace road
