// The save-slot screen: what each row shows, starting a used and a new slot
// (the keys and the map's entry state), delete with NO and with OK read back
// from the settings file, and a hidden confirm button during the loading fade.
#include <map>
#include <string>
#include <vector>

#include "app/scene_routes.h"
#include "eng/transition.h"
#include "menu_fixture.h"

namespace {

using display::designPoint;

// The map route as a spy: the entry states asked for, and a plain scene.
std::vector<int> g_mapStates;
// Replaces the map so a test can read which entry state was asked for without loading the real
// one. The scene gets one layer because a test reads the running scene's first child.
eng::Ptr<eng::Scene> spyMap(int state) {
    g_mapStates.push_back(state);
    eng::Ptr<eng::Scene> scene = eng::Scene::create();
    scene->addChild(eng::Layer::create());
    return scene;
}

// Fixture for the slot screen: it can fill a slot's keys, open the screen and wait for the map.
// The spy's record is global, so it is emptied before each test; within a test it grows with each
// map opened, and the tests compare the whole list.
class SlotsTest : public MenuTest {
public:
    void SetUp() override {
        MenuTest::SetUp();
        g_mapStates.clear();
        scenes::routes().map = &spyMap;
    }
    // A slot's keys are its letter followed by a fixed name, so 'A' gives "AtempPoints". Call it
    // before the title is built; the flush puts the values in the file, where stored() looks.
    void useSlot(char letter, int points, int level, int gold) {
        eng::Settings& s = eng::Settings::shared();
        s.setInt(std::string(1, letter) + "tempPoints", points);
        s.setInt(std::string(1, letter) + "tempLevel", level);
        s.setInt(std::string(1, letter) + "tempAllGold", gold);
        s.flush();
    }
    // The slot screen of a new title menu, with its gate open.
    MenuScene* openSlots() {
        MenuScene* menu = startTitle();
        tapOn(menu->playItem);
        step(kGateTicks);
        return menu;
    }
    std::vector<eng::MenuItemSprite*> allItems(const MenuScene* m) const {
        return {m->slotItem1, m->slotItem2, m->slotItem3, m->deleteItem1, m->deleteItem2, m->deleteItem3,
                m->okItem1,   m->okItem2,   m->okItem3,   m->noItem1,     m->noItem2,     m->noItem3};
    }
    // Runs until the fade to the map has ended.
    void untilTheMap() {
        // The count is taken first, so a second wait in one test does not end at once on the map
        // opened earlier. Reaching the 300 ticks is no failure here; callers check the recorded
        // states.
        const size_t before = g_mapStates.size();
        driver.stepUntil(
            [before] { return g_mapStates.size() > before && !eng::Director::instance().isInTransition(); }, 300);
    }
};

TEST_F(SlotsTest, EachRowShowsItsProgressOrTheNewGamePicture) {
    // Levels 16 and 9 are the last and the first of world 2, shown as 2-8 and 2-1. Slot B gets no
    // keys and must come up as a new game.
    useSlot('A', 500, 16, 7);
    useSlot('C', 20, 9, 0);
    MenuScene* m = openSlots();
    EXPECT_EQ(m->screen, MenuScene::kSlotScreen);
    EXPECT_EQ(m->levelLabel1->string(), "2-8");
    EXPECT_EQ(m->goldLabel1->string(), "7");
    EXPECT_EQ(m->levelLabel2->string(), "1-1");
    EXPECT_EQ(m->levelLabel3->string(), "2-1");
    EXPECT_EQ(m->goldLabel3->string(), "0");
    const struct {
        const char* name;
        std::vector<eng::Node*> progress;
        eng::Node* newGame;
        bool used;
    } rows[] = {
        {"A", {m->goldLabel1, m->levelLabel1, m->slotPicture1, m->goldIcon1, m->deleteItem1}, m->newGameLabel1, true},
        {"B", {m->goldLabel2, m->levelLabel2, m->slotPicture2, m->goldIcon2, m->deleteItem2}, m->newGameLabel2, false},
        {"C", {m->goldLabel3, m->levelLabel3, m->slotPicture3, m->goldIcon3, m->deleteItem3}, m->newGameLabel3, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // Both looks of a row exist at once and are switched by opacity, so each node is checked
        // and not just the visible ones.
        for (eng::Node* n : r.progress) EXPECT_EQ(n->opacity(), r.used ? 255 : 0);
        EXPECT_EQ(r.newGame->opacity(), r.used ? 0 : 255);
    }
    for (eng::Node* n : {static_cast<eng::Node*>(m->confirmPicture1), static_cast<eng::Node*>(m->okItem2),
                         static_cast<eng::Node*>(m->noItem3)})
        EXPECT_EQ(n->opacity(), 0);
    // Only the six OK and NO buttons start switched off; they are turned on by their row's delete
    // button.
    for (eng::MenuItemSprite* i : allItems(m))
        EXPECT_EQ(i->isEnabled(), i != m->okItem1 && i != m->okItem2 && i != m->okItem3 && i != m->noItem1 &&
                                      i != m->noItem2 && i != m->noItem3);
    const float f = display::screenScale(480);
    EXPECT_AT(m->slotItem1, designPoint(240, 195));
    EXPECT_AT(m->slotItem2, designPoint(240, 142));
    EXPECT_AT(m->slotItem3, designPoint(240, 89));
    EXPECT_FLOAT_EQ(m->slotItem1->scale(), f);
    // The offset of 3.5 button widths is scaled like the button: a width of 40 at scale 1 puts it
    // 140 to the right of the middle.
    EXPECT_NEAR(m->deleteItem1->positionX(), designPoint(240, 0).x + 3.5f * m->deleteItem1->contentSize().width * f,
                1e-3);
    EXPECT_EQ(m->deleteItem1->positionY(), m->slotItem1->positionY());
    EXPECT_EQ(m->confirmPicture2->positionY(), m->slotItem2->positionY());
}

TEST_F(SlotsTest, WorldAndLevelOfAReachedLevel) {
    // Eight levels make a world. Level 16 gives (16 - 1) / 8 + 1 = 2 and (16 - 1) % 8 + 1 = 8, so
    // 2-8; level 8 stays in world 1 and 9 begins world 2. Zero and negative levels count as level
    // 1.
    const struct {
        int level, world, inWorld;
        const char* label;
    } cases[] = {{1, 1, 1, "1-1"},  {8, 1, 8, "1-8"},  {9, 2, 1, "2-1"},   {16, 2, 8, "2-8"},
                 {64, 8, 8, "8-8"}, {0, 1, 1, "1-1"},  {-3, 1, 1, "1-1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        eng::Director::reset();
        useSlot('A', 1, c.level, 0);
        MenuScene* m = openSlots();
        EXPECT_EQ(m->levelLabel1->string(), c.label);
        // Starts after the screen is open, so the log holds just the three lines of the direct
        // call below.
        eng::LogCapture log;
        m->calcWorld(c.level);
        EXPECT_EQ(m->slotWorld, c.world);
        EXPECT_EQ(m->slotLevelInWorld, c.inWorld);
        EXPECT_EQ(log.lines(), (std::vector<std::string>{eng::format("SlotLevel: %d", c.level),
                                                          eng::format("unlockTillLevel: %d", c.inWorld),
                                                          eng::format("unlockTillWorld: %d", c.world)}));
    }
}

TEST_F(SlotsTest, AUsedSlotContinuesOnTheLevelMapOfItsWorld) {
    useSlot('A', 500, 16, 7);
    // Another slot is current beforehand, so the 1 read after the tap must have been written by
    // it.
    eng::Settings::shared().setInt("currentSlot", 3);
    MenuScene* m = openSlots();
    audio->clear();
    tapOn(m->slotItem1);
    EXPECT_EQ(timesPlayed("Button.ogg"), 1);
    EXPECT_EQ(stored()->store.getInt("currentSlot", 0), 1);
    // All twelve buttons go off in the same tick as the tap, so no other slot can be started or
    // deleted while the map loads.
    for (eng::MenuItemSprite* i : allItems(m)) EXPECT_FALSE(i->isEnabled());
    EXPECT_FALSE(m->touchAllowed);
    run(0.35f);
    // Row 1 moves to the middle.
    EXPECT_AT(m->slotItem1, designPoint(240, 137));
    untilTheMap();
    // State 1 continues on the level map, and 0 is the comic of a new game. The world key below
    // becomes 2 because level 16 lies in world 2, while the points stay as they were.
    EXPECT_EQ(g_mapStates, std::vector<int>{1});
    EXPECT_EQ(MenuScene::sharedInstance(), nullptr);
    EXPECT_EQ(stored()->store.getInt("AWorldState", 0), 2);
    EXPECT_EQ(stored()->store.getInt("AtempPoints", 0), 500);
    eng::Scene* running = eng::Director::instance().runningScene();
    ASSERT_NE(running, nullptr);
    // Two things are ruled out: that the fade is still the running scene, and that the title is
    // still the layer in it.
    EXPECT_EQ(dynamic_cast<eng::TransitionScene*>(running), nullptr);
    EXPECT_EQ(dynamic_cast<MenuScene*>(running->children()[0].get()), nullptr);
}

TEST_F(SlotsTest, ANewSlotBeginsWithTheComicAndContinuesTheNextTime) {
    MenuScene* m = openSlots();
    tapOn(m->slotItem2);
    untilTheMap();
    EXPECT_EQ(g_mapStates, std::vector<int>{0});
    EXPECT_EQ(stored()->store.getInt("currentSlot", 0), 2);
    // Starting a new slot raises its points to 1, which is what makes the row count as used on the
    // next visit.
    EXPECT_EQ(stored()->store.getInt("BtempPoints", 0), 1);
    EXPECT_EQ(stored()->store.getInt("BWorldState", 0), 1);

    // Goes back to a freshly built title, so the row has to be read from the settings again and
    // cannot rely on the first menu's state.
    eng::Director::instance().replaceScene(MenuScene::scene().get());
    step(1);
    MenuScene* again = MenuScene::sharedInstance();
    run(1.f);
    tapOn(again->playItem);
    step(kGateTicks);
    EXPECT_EQ(again->newGameLabel2->opacity(), 0);
    tapOn(again->slotItem2);
    untilTheMap();
    // The record covers both visits: the comic first, then the level map.
    EXPECT_EQ(g_mapStates, (std::vector<int>{0, 1}));
}

TEST_F(SlotsTest, DeleteThenNoLeavesTheSlotAsItWas) {
    useSlot('A', 500, 16, 7);
    MenuScene* m = startTitle();
    tapOn(m->playItem);
    // 42 ticks are fewer than the 49 of the gate, so the tap on the row below must do nothing: no
    // map is asked for and the screen stays.
    step(42);  // the rows are in; the gate is still shut
    tapOn(m->slotItem1);
    EXPECT_TRUE(g_mapStates.empty());
    EXPECT_EQ(m->screen, MenuScene::kSlotScreen);
    // The delete buttons do not wait for the gate.
    audio->clear();
    tapOn(m->deleteItem1);
    EXPECT_EQ(timesPlayed("Button.ogg"), 1);
    // The row's buttons change over in the same tick as the tap: slot and delete go off, OK and NO
    // go on. Only the pictures take time to fade.
    EXPECT_FALSE(m->slotItem1->isEnabled());
    EXPECT_FALSE(m->deleteItem1->isEnabled());
    EXPECT_TRUE(m->okItem1->isEnabled());
    EXPECT_TRUE(m->noItem1->isEnabled());
    step(20);
    EXPECT_EQ(m->confirmPicture1->opacity(), 255);
    EXPECT_EQ(m->okItem1->opacity(), 255);
    EXPECT_EQ(m->levelLabel1->opacity(), 0);
    // While the question is up the row shows neither its progress nor the new game picture.
    EXPECT_EQ(m->newGameLabel1->opacity(), 0);

    tapOn(m->noItem1);
    EXPECT_EQ(timesPlayed("Button.ogg"), 2);
    EXPECT_TRUE(m->slotItem1->isEnabled());
    EXPECT_TRUE(m->deleteItem1->isEnabled());
    EXPECT_FALSE(m->okItem1->isEnabled());
    step(20);
    EXPECT_EQ(m->confirmPicture1->opacity(), 0);
    EXPECT_EQ(m->levelLabel1->opacity(), 255);
    EXPECT_EQ(m->deleteItem1->opacity(), 255);
    // NO must leave the file alone as well as the screen, and the delete sound must not have been
    // played.
    EXPECT_EQ(stored()->store.getInt("AtempPoints", 0), 500);
    EXPECT_EQ(timesPlayed("Delete.ogg"), 0);
}

// Every per-slot key with a value that no first run writes.
struct SlotKey {
    const char* name;
    char type;  // 'i', 'b', 's'
};
// Sixteen keys per slot, two more than a delete rewrites: WorldState and LevelState must keep
// their values. A new per-slot key belongs here too, or the test will not notice what a delete
// does to it.
const SlotKey kSlotKeys[] = {
    {"tempLifes", 'i'},   {"tempPoints", 'i'}, {"tempCoins", 'i'},  {"tempLevel", 'i'},   {"tempCheck", 'i'},
    {"tempState", 'i'},   {"tempAllGold", 'i'}, {"tempZapfen", 'i'}, {"tempTopfA", 'b'},  {"tempTopfB", 'b'},
    {"tempTopfC", 'b'},   {"tempTutorial", 'i'}, {"endStory", 'b'},  {"Goldtoepfe", 's'}, {"WorldState", 'i'},
    {"LevelState", 'i'},
};

// The key at the end makes each string unique, so a value written under the wrong slot or key
// shows up.
std::string played(const std::string& key) { return std::string(66, '1') + key; }

void writeUsed(eng::Settings& s, const std::string& key, char type, int n) {
    // The counter runs on over all four letters, giving 40 to 103. No two numbers are equal and
    // none matches a first value such as 0, 1, 2 or 5.
    if (type == 'i') s.setInt(key, 40 + n);
    if (type == 'b') s.setBool(key, true);
    if (type == 's') s.setString(key, played(key));
}

std::string readBack(const eng::Settings& s, const std::string& key, char type) {
    if (type == 'i') return std::to_string(s.getInt(key, -1));
    // A stored boolean reads the same with either default.
    if (type == 'b') return s.getBool(key, true) != s.getBool(key, false) ? "<none>" : s.getBool(key, false) ? "true" : "false";
    return s.getString(key, "<none>");
}

TEST_F(SlotsTest, DeleteThenOkRewritesExactlyTheFourteenKeysOfThatSlot) {
    eng::Settings& s = eng::Settings::shared();
    int n = 0;
    // M is a further prefix with the same key names; like B and C it must come through the delete
    // unchanged.
    for (const char* letter : {"A", "B", "C", "M"})
        for (const SlotKey& k : kSlotKeys) writeUsed(s, letter + std::string(k.name), k.type, n++);
    s.setInt("currentLevel", 12);
    s.setInt("Points", 999);
    s.flush();
    std::map<std::string, std::string> before;
    for (const char* letter : {"A", "B", "C", "M"})
        for (const SlotKey& k : kSlotKeys) before[letter + std::string(k.name)] = readBack(s, letter + std::string(k.name), k.type);

    MenuScene* m = openSlots();
    tapOn(m->deleteItem1);
    audio->clear();
    tapOn(m->okItem1);
    EXPECT_EQ(timesPlayed("Delete.ogg"), 1);

    const std::map<std::string, std::string> firstValues = {
        {"AtempLifes", "5"},      {"AtempPoints", "0"},   {"AtempCoins", "0"},     {"AtempLevel", "1"},
        {"AtempCheck", "0"},      {"AtempState", "2"},    {"AtempAllGold", "0"},   {"AtempZapfen", "5"},
        {"AtempTopfA", "false"},  {"AtempTopfB", "false"}, {"AtempTopfC", "false"}, {"AtempTutorial", "0"},
        {"AendStory", "false"},   {"AGoldtoepfe", std::string(66, '0')},
    };
    // Held in a variable, because the second store has to stay alive while the loops read from it.
    const auto file = stored();
    int rewritten = 0;
    for (const char* letter : {"A", "B", "C", "M"}) {
        for (const SlotKey& k : kSlotKeys) {
            const std::string key = letter + std::string(k.name);
            const auto first = firstValues.find(key);
            // The fourteen keys of slot A must hold their first value; the others must read as
            // they did before the delete.
            const std::string want = first != firstValues.end() ? first->second : before[key];
            rewritten += first != firstValues.end();
            EXPECT_EQ(readBack(file->store, key, k.type), want) << key;
        }
    }
    // Guards the table itself: a misspelt key in firstValues would match nothing, and the count
    // would fall below 14.
    EXPECT_EQ(rewritten, 14);
    // Keys without a slot letter are not part of a slot and must survive.
    EXPECT_EQ(file->store.getInt("currentLevel", 0), 12);
    EXPECT_EQ(file->store.getInt("Points", 0), 999);

    // The row shows a new game; its delete button waits for the next opening.
    EXPECT_TRUE(m->slotItem1->isEnabled());
    EXPECT_FALSE(m->deleteItem1->isEnabled());
    EXPECT_FALSE(m->okItem1->isEnabled());
    EXPECT_FALSE(m->noItem1->isEnabled());
    step(20);
    EXPECT_EQ(m->newGameLabel1->opacity(), 255);
    EXPECT_EQ(m->confirmPicture1->opacity(), 0);
    tapOn(m->slotItem1);
    untilTheMap();
    // With its points back at 0 the slot starts as a new game again, though its world key was left
    // as it was.
    EXPECT_EQ(g_mapStates, std::vector<int>{0});
}

TEST_F(SlotsTest, AConfirmButtonLeftInAnotherRowCannotEraseDuringTheLoading) {
    useSlot('A', 500, 16, 7);
    useSlot('B', 300, 3, 1);
    MenuScene* m = openSlots();
    tapOn(m->deleteItem1);
    step(20);
    ASSERT_TRUE(m->okItem1->isEnabled());
    // Taken while the button is in place, because the tap further down aims at this spot and not
    // at the node.
    const eng::Vec2 ok = centreOf(m->okItem1);
    // Row 1 still shows its question while row 2 is started, so an active OK button is on the
    // screen as the loading begins.
    tapOn(m->slotItem2);
    // A few ticks into the loading, well before the map is there.
    step(3);
    audio->clear();
    tap(ok);
    EXPECT_EQ(timesPlayed("Delete.ogg"), 0);
    EXPECT_EQ(eng::Settings::shared().getInt("AtempPoints", 0), 500);
    untilTheMap();
    // Slot B has 300 points, so it continues in state 1; the tap on OK neither stopped the loading
    // nor changed the slot.
    EXPECT_EQ(g_mapStates, std::vector<int>{1});
    EXPECT_EQ(stored()->store.getInt("AtempPoints", 0), 500);
    EXPECT_EQ(stored()->store.getInt("currentSlot", 0), 2);
}

}  // namespace
