// Test-only natives of co.qzt.tarnVale.test.common.Probe. Linked against the
// game library, so it sees that library's engine state (one settings store,
// one director), and calls the bridge functions by name.
#include <dlfcn.h>
#include <jni.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "app/bridge.h"
#include "app/live_scene.h"
#include "app/scene_routes.h"
#include "eng/audio_player.h"
#include "eng/director.h"
#include "eng/file_utils.h"
#include "eng/frame_cache.h"
#include "eng/gl_view.h"
#include "eng/jni_support.h"
#include "eng/layer.h"
#include "eng/log.h"
#include "eng/notification_center.h"
#include "eng/scene.h"
#include "eng/settings.h"
#include "eng/texture_cache.h"
#include "level/game_scene.h"
#include "level/tile_classes.h"
#include "level_ui/game_gui.h"
#include "menu/menu_scene.h"
#include "menu/promo_scene.h"
#include "eng/menu.h"
#include "eng/sprite.h"
#include "world_map/world_level_scene.h"
#include "world_map/story_layer.h"

// The Java VM finds a native by its exported name, built from package, class and method, so the
// name given here must equal the Java method's name. extern "C" keeps the compiler from changing
// it. The jclass parameter of the functions below means the Java methods are static.
#define PROBE(ret, name) extern "C" JNIEXPORT ret JNICALL Java_co_qzt_tarnVale_test_common_Probe_##name

namespace {

// Kept from JNI_OnLoad so that loadVersion can hand it to the game library's own load entry.
JavaVM* g_vm = nullptr;
// Counts from the loading of this library and is not set back between tests, so a test compares
// the values before and after.
int g_foregroundNotices = 0;
// Borrowed from the audio player, not owned. Null until recordAudio runs; until then musicCalls
// gives an empty array.
eng::RecordingAudioBackend* g_audio = nullptr;
// Shared by all recorders and not emptied by any of them, so lines from earlier scenes stay in
// front of new ones.
std::vector<std::string> g_input;
// A level scene played by the probe, out of the director's way of the app.
eng::Ptr<eng::Scene> g_level;

// Writes down every touch and back key that reaches the running scene.
class InputRecorder : public eng::Layer {
public:
    static eng::Ptr<InputRecorder> create() {
        eng::Ptr<InputRecorder> l(new InputRecorder);
        return l->init() ? l : nullptr;
    }
    void touchesBegan(const eng::TouchSet& t) override { note("began", t); }
    void touchesMoved(const eng::TouchSet& t) override { note("moved", t); }
    void touchesEnded(const eng::TouchSet& t) override { note("ended", t); }
    void touchesCancelled(const eng::TouchSet& t) override { note("cancelled", t); }
    void keyBackClicked() override { g_input.push_back("back"); }

private:
    // Adds one line for each touch of the set: touch 0 beginning at (12.5, 40) becomes "began 0
    // 12.5,40".
    void note(const char* phase, const eng::TouchSet& touches) {
        for (const eng::Touch* t : touches)
            g_input.push_back(eng::format("%s %d %g,%g", phase, t->id, t->location.x, t->location.y));
    }
};

// The string references are released as the loop goes, so a long list does not fill the VM's table
// of local references. Only the array goes back to the caller.
jobjectArray toJava(JNIEnv* env, const std::vector<std::string>& lines) {
    eng::jni::LocalRef<jclass> stringClass(env, env->FindClass("java/lang/String"));
    jobjectArray out = env->NewObjectArray(static_cast<jsize>(lines.size()), stringClass.get(), nullptr);
    for (size_t i = 0; i < lines.size(); ++i) {
        eng::jni::LocalRef<jstring> s(env, eng::jni::newString(env, lines[i]));
        env->SetObjectArrayElement(out, static_cast<jsize>(i), s.get());
    }
    return out;
}

using Texts = std::vector<const char*>;
using BridgeFunction = std::function<void(const Texts&)>;

// Built on the first call and then kept. The entries read fixed positions without looking at the
// count, up to t[4], so the list they get must hold at least five pointers, which JavaTexts sees
// to.
const std::map<std::string, BridgeFunction>& bridgeFunctions() {
    static const std::map<std::string, BridgeFunction> table = {
        {"showAdsJNI", [](const Texts& t) { showAdsJNI(t[0]); }},
        {"hideAdsJNI", [](const Texts& t) { hideAdsJNI(t[0]); }},
        {"openExtURLJNI", [](const Texts& t) { openExtURLJNI(t[0]); }},
        {"loadAdsAndScoreloopJNI", [](const Texts&) { loadAdsAndScoreloopJNI(); }},
        {"showMessageBoxJNINew", [](const Texts& t) { showMessageBoxJNINew(t[0], t[1], t[2], t[3], t[4]); }},
        {"openDashboardJNI", [](const Texts&) { openDashboardJNI(); }},
        {"openFacebookJNI", [](const Texts&) { openFacebookJNI(); }},
        {"postLeaderboardJNI", [](const Texts& t) { postLeaderboardJNI(t[0], t[1]); }},
        {"postAchievementJNI", [](const Texts& t) { postAchievementJNI(t[0]); }},
        {"loadInterstitial", [](const Texts&) { loadInterstitial(); }},
        {"showInterstitial", [](const Texts&) { showInterstitial(); }},
        {"sendLevelAnalytics", [](const Texts& t) { sendLevelAnalytics(t[0], t[1]); }},
        {"sendLevelSuccessAnalytics", [](const Texts& t) { sendLevelSuccessAnalytics(t[0]); }},
        {"setLanguageJNI", [](const Texts&) { setLanguageJNI(); }},
    };
    return table;
}

// The Java texts as UTF-8, null kept as null; padded to five so a function
// given too few texts reads nulls.
struct JavaTexts {
    // Owns the bytes that the pointers in texts lead to. It is sized once, before a pointer is
    // taken, and an object must be used in place: a copy's texts would still point into the first
    // object.
    std::vector<std::string> storage;
    Texts texts;
    JavaTexts(JNIEnv* env, jobjectArray array) {
        const jsize n = array ? env->GetArrayLength(array) : 0;
        storage.resize(static_cast<size_t>(n));
        // Kept apart from storage, where a null and an empty text would both look like an empty
        // string.
        std::vector<bool> isNull(static_cast<size_t>(n), true);
        for (jsize i = 0; i < n; ++i) {
            auto s = static_cast<jstring>(env->GetObjectArrayElement(array, i));
            if (s) {
                storage[static_cast<size_t>(i)] = eng::jni::toUtf8(env, s);
                isNull[static_cast<size_t>(i)] = false;
                env->DeleteLocalRef(s);
            }
        }
        // A second pass, because assigning a string can move its bytes; pointers are taken only
        // once storage is complete.
        for (jsize i = 0; i < n; ++i)
            texts.push_back(isNull[static_cast<size_t>(i)] ? nullptr : storage[static_cast<size_t>(i)].c_str());
        while (texts.size() < 5) texts.push_back(nullptr);
    }
};

// Converts the arguments once and then calls the function the given number of times. With zero
// times the name is still looked up, and the result is true.
bool callBridge(JNIEnv* env, jstring function, jobjectArray args, int times) {
    const std::string name = eng::jni::toUtf8(env, function);
    auto it = bridgeFunctions().find(name);
    if (it == bridgeFunctions().end()) {
        // ThrowNew only marks the exception as pending and C++ carries on, hence the return right
        // after it.
        env->ThrowNew(env->FindClass("java/lang/IllegalArgumentException"), ("no bridge function " + name).c_str());
        return false;
    }
    JavaTexts texts(env, args);
    for (int i = 0; i < times; ++i) {
        it->second(texts.texts);
        // Checked after each call, since most JNI functions may not be used while an exception is
        // pending.
        if (env->ExceptionCheck()) return false;  // left pending: the test sees it thrown
    }
    return true;
}

std::string text(JNIEnv* env, jstring s) { return eng::jni::toUtf8(env, s); }

// A second store on the shared store's file: what a new run would read.
template <class F>
auto readStored(F read) {
    // The store lives only for this call. The plain auto return type hands the result back by
    // value, so it outlives the store.
    eng::Settings onDisk;
    onDisk.open(eng::Settings::shared().path());
    return read(onDisk);
}

}  // namespace

// The VM calls this once when the library is loaded and takes the returned number as the JNI
// version it needs. The observer is added here so that foreground notices are counted from the
// start.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    g_vm = vm;
    eng::NotificationCenter::shared().addObserver("event_come_to_foreground", [] { ++g_foregroundNotices; });
    return JNI_VERSION_1_6;
}

PROBE(jint, loadVersion)(JNIEnv*, jclass) {
    // The game library is already loaded; ask its load entry once more.
    void* lib = dlopen("libmossburrow2.so", RTLD_NOW | RTLD_NOLOAD);
    // RTLD_NOLOAD gives a handle only if the library is already in memory. So -1 means it was not
    // loaded, and -2 below that it has no load entry.
    if (!lib) return -1;
    auto onLoad = reinterpret_cast<jint (*)(JavaVM*, void*)>(dlsym(lib, "JNI_OnLoad"));
    const jint version = onLoad ? onLoad(g_vm, nullptr) : -2;
    // Gives back the reference dlopen added; the library itself stays loaded.
    dlclose(lib);
    return version;
}

// An unknown name or a throwing function leaves an exception pending, so Java sees that thrown and
// does not get to use the returned false.
PROBE(jboolean, call)(JNIEnv* env, jclass, jstring function, jobjectArray args) {
    return callBridge(env, function, args, 1) && !env->ExceptionCheck();
}

PROBE(jboolean, callMany)(JNIEnv* env, jclass, jstring function, jobjectArray args, jint times) {
    return callBridge(env, function, args, times) && !env->ExceptionCheck();
}

// Asks the shared store in this process, whereas storedInt further down opens the store's file
// anew. A test can compare the two to see what has reached the file.
PROBE(jint, getInt)(JNIEnv* env, jclass, jstring key, jint def) {
    return eng::Settings::shared().getInt(text(env, key), def);
}
PROBE(jboolean, getBool)(JNIEnv* env, jclass, jstring key, jboolean def) {
    return eng::Settings::shared().getBool(text(env, key), def);
}
PROBE(jstring, getString)(JNIEnv* env, jclass, jstring key, jstring def) {
    return eng::jni::newString(env, eng::Settings::shared().getString(text(env, key), text(env, def)));
}
PROBE(void, flush)(JNIEnv*, jclass) { eng::Settings::shared().flush(); }
PROBE(void, setInt)(JNIEnv* env, jclass, jstring key, jint value) { eng::Settings::shared().setInt(text(env, key), value); }
PROBE(void, setBool)(JNIEnv* env, jclass, jstring key, jboolean value) {
    eng::Settings::shared().setBool(text(env, key), value);
}
PROBE(void, setString)(JNIEnv* env, jclass, jstring key, jstring value) {
    eng::Settings::shared().setString(text(env, key), text(env, value));
}

PROBE(jint, storedInt)(JNIEnv* env, jclass, jstring key, jint def) {
    return readStored([&](eng::Settings& s) { return s.getInt(text(env, key), def); });
}
PROBE(jboolean, storedBool)(JNIEnv* env, jclass, jstring key, jboolean def) {
    return readStored([&](eng::Settings& s) { return s.getBool(text(env, key), def); });
}
PROBE(jstring, storedString)(JNIEnv* env, jclass, jstring key, jstring def) {
    const std::string v = readStored([&](eng::Settings& s) { return s.getString(text(env, key), text(env, def)); });
    return eng::jni::newString(env, v);
}

PROBE(jdouble, animationInterval)(JNIEnv*, jclass) { return eng::Director::instance().animationInterval(); }
PROBE(jfloat, contentScale)(JNIEnv*, jclass) { return eng::Director::instance().contentScaleFactor(); }
PROBE(jboolean, displayStats)(JNIEnv*, jclass) { return eng::Director::instance().isDisplayStats(); }
PROBE(jboolean, directorPaused)(JNIEnv*, jclass) { return eng::Director::instance().isPaused(); }
PROBE(jfloat, frameWidth)(JNIEnv*, jclass) { return eng::GLView::shared()->frameSize().width; }
PROBE(jfloat, frameHeight)(JNIEnv*, jclass) { return eng::GLView::shared()->frameSize().height; }
// The address serves as an identity: equal numbers mean the same object while it lives, and 0
// means there is none. Once an object is freed, a new one may get the same address.
PROBE(jlong, delegateId)(JNIEnv*, jclass) { return reinterpret_cast<jlong>(AppDelegate::sharedInstance()); }
PROBE(jlong, runningSceneId)(JNIEnv*, jclass) {
    return reinterpret_cast<jlong>(eng::Director::instance().runningScene());
}
PROBE(jboolean, titleLayerExists)(JNIEnv*, jclass) { return MenuScene::sharedInstance() != nullptr; }
// The title is a layer, so its parent is what gets compared with the running scene. During a
// transition the running scene is the transition itself, and the answer is false.
PROBE(jboolean, titleSceneRunning)(JNIEnv*, jclass) {
    eng::Scene* running = eng::Director::instance().runningScene();
    MenuScene* title = MenuScene::sharedInstance();
    return running && title && title->parent() == running && title->isRunning();
}
PROBE(void, clearTitleLayer)(JNIEnv*, jclass) { MenuScene::setSharedInstanceNULL(); }
// The map in an entry state in place of the running scene, as the slot
// screen opens it; it runs from the next frame.
PROBE(jboolean, openMap)(JNIEnv*, jclass, jint state) {
    eng::Ptr<eng::Scene> map = scenes::mapScene(state);
    if (!map) return false;
    eng::Director::instance().replaceScene(map.get());
    return true;
}
PROBE(jboolean, levelSceneRunning)(JNIEnv*, jclass) {
    eng::Director& director = eng::Director::instance();
    GameScene* level = GameScene::sharedInstance();
    return !director.isInTransition() && level && level->parent() == director.runningScene();
}
PROBE(jint, foregroundNotices)(JNIEnv*, jclass) { return g_foregroundNotices; }

PROBE(void, recordAudio)(JNIEnv*, jclass) { g_audio = &eng::AudioPlayer::shared().useRecordingBackend(); }
// Keeps the order of the recorded events and drops every kind other than pausing and resuming
// music.
PROBE(jobjectArray, musicCalls)(JNIEnv* env, jclass) {
    std::vector<std::string> music;
    if (g_audio) {
        for (const eng::AudioEvent& e : g_audio->events()) {
            if (e.kind == eng::AudioEvent::Kind::PauseMusic) music.push_back("pause");
            if (e.kind == eng::AudioEvent::Kind::ResumeMusic) music.push_back("resume");
        }
    }
    return toJava(env, music);
}

// The recorder belongs to the scene running now, so a later scene needs a new call. Without a
// running scene nothing happens, and a second call on the same scene adds another recorder that
// writes to the same list.
PROBE(void, recordInput)(JNIEnv*, jclass) {
    eng::Scene* running = eng::Director::instance().runningScene();
    if (!running) return;
    eng::Ptr<InputRecorder> recorder = InputRecorder::create();
    recorder->setTouchEnabled(true);
    recorder->setKeypadEnabled(true);
    running->addChild(recorder);
}
PROBE(jobjectArray, inputCalls)(JNIEnv* env, jclass) { return toJava(env, g_input); }

// A level of the generated pack, built and run as the game does, its intro
// over; slot A holds the reached level and the health.
PROBE(jboolean, openLevel)(JNIEnv* env, jclass, jstring packDir, jint level, jint reached, jint health) {
    // The probe's own reference goes first, so an earlier level is not kept alive past the reset.
    // The caches are emptied before the asset root changes, so pictures of a former pack are not
    // found under the same names.
    g_level = nullptr;
    eng::Director::reset();
    eng::FrameCache::shared().removeAllSpriteFrames();
    eng::TextureCache::shared().removeAllTextures();
    eng::FileUtils::shared().setAssetRoot(text(env, packDir));
    eng::FileUtils::shared().setSizeFolder("27");
    eng::Director::instance().setWinSize(eng::Size(480.f, 320.f));
    eng::Settings& s = eng::Settings::shared();
    s.close();
    s.setInt("tileSize", 27);
    s.setInt("currentSlot", 1);
    s.setInt("currentLevel", level);
    s.setInt("AtempLevel", reached);
    s.setInt("AtempLifes", 5);
    s.setInt("AtempState", health);
    s.setInt("AtempTutorial", 99);
    s.setBool("Tutorial", true);
    // Must come after the settings above: level, reached and health get to the new scene only
    // through them.
    g_level = GameScene::scene();
    if (!g_level) return JNI_FALSE;
    eng::Director::instance().runWithScene(g_level.get());
    // At most 600 ticks of 1/60 second, that is ten seconds of game time, run without waiting for
    // a real clock. The loop ends as soon as the level stops blocking input.
    for (int i = 0; i < 600; ++i) {
        eng::Director::instance().tick(1.f / 60.f);
        GameScene* g = GameScene::sharedInstance();
        if (g && !g->gui->inputBlocked) return JNI_TRUE;
    }
    // The level that did not get ready stays in place until closeLevel or the next openLevel.
    return JNI_FALSE;
}

// Runs the frames on the calling thread with a fixed step, so 60 ticks are one second of game time
// however long they take.
PROBE(void, levelTicks)(JNIEnv*, jclass, jint ticks) {
    for (int i = 0; i < ticks; ++i) eng::Director::instance().tick(1.f / 60.f);
}

PROBE(void, closeLevel)(JNIEnv*, jclass) {
    // Dropped before the reset, so that the director's references are the last ones the probe has
    // to deal with.
    g_level = nullptr;
    eng::Director::reset();
}

// Values of the level in play: "playerFrame", "levelLost", "health", "mapX",
// "levelNumber", "secondTick" (the overlay clock's frame count), "tutorialStep",
// "levelWon", "bonusCounted" (the won screen's time bonus is in), "score", "pots".
PROBE(jfloat, levelValue)(JNIEnv* env, jclass, jstring name) {
    GameScene* g = GameScene::sharedInstance();
    // The same -1 is returned for an unknown name, and mapX can be negative in its own right, so
    // callers should make sure a level is live before trusting a value.
    if (!g) return -1.f;
    const std::string n = text(env, name);
    if (n == "playerFrame") return static_cast<jfloat>(g->playerFrame);
    if (n == "levelLost") return g->gui->levelLost ? 1.f : 0.f;
    if (n == "health") return static_cast<jfloat>(g->gui->health);
    if (n == "mapX") return g->tileMap->positionX();
    if (n == "levelNumber") return static_cast<jfloat>(g->gui->levelNumber);
    if (n == "secondTick") return static_cast<jfloat>(g->gui->secondTick);
    if (n == "tutorialStep") return static_cast<jfloat>(g->gui->tutorialStep);
    if (n == "levelWon") return g->gui->levelWon ? 1.f : 0.f;
    // Gives 1 only when no bonus is pending, the time has run down to zero and the pause menu
    // takes touches; one of these alone is not enough.
    if (n == "bonusCounted")
        return !g->gui->timeBonusPending && g->gui->timeLeft == 0 && g->gui->pauseMenu->isTouchEnabled() ? 1.f : 0.f;
    if (n == "score") return static_cast<jfloat>(g->gui->score);
    // Adds up the three pot values, so two pots at 1 and one at 0 give 2.
    if (n == "pots") return static_cast<jfloat>(int(g->gui->topfA) + int(g->gui->topfB) + int(g->gui->topfC));
    return -1.f;
}

// Changes to the level in play: "timeLeft", "secondTick" (the overlay's
// clock), "feetY" (the player's height), "hazardAtFeet" (the tile under
// the player's left foot becomes that "Items" tile).
PROBE(void, setLevelValue)(JNIEnv* env, jclass, jstring name, jfloat value) {
    GameScene* g = GameScene::sharedInstance();
    // Without a level the call does nothing, and an unknown name is passed over just as quietly.
    if (!g) return;
    const std::string n = text(env, name);
    // The fraction is cut off, not rounded: 9.9 sets 9.
    if (n == "timeLeft") g->gui->timeLeft = static_cast<int>(value);
    if (n == "secondTick") g->gui->secondTick = static_cast<int>(value);
    if (n == "feetY") g->player->setPositionY(value);
    if (n == "hazardAtFeet") {
        // Goes from the player's position to a probe point and from there to a grid cell. The
        // map's current position is part of the sum, so the cell is also found when the map has
        // scrolled.
        const eng::Vec2 p = level::moveProbePoint(level::kLeftLow, g->player->position(), g->tileSize, g->unit);
        const level::Cell c =
            level::cellOf(p, g->tileMap->position(), g->tileSize, g->tileMap->mapSize().height);
        // Here value is the GID of the tile to put in the cell.
        g->itemsLayer->setTileGID(static_cast<uint32_t>(value), c.col, c.row);
    }
}

// The pack the build made stands in for the app's own assets.
PROBE(void, useAssets)(JNIEnv* env, jclass, jstring dir) { eng::FileUtils::shared().setAssetRoot(text(env, dir)); }
// A new title menu in place of the running scene, from the next frame on.
PROBE(void, openTitle)(JNIEnv*, jclass) {
    // If no title scene can be built, the running scene stays.
    if (eng::Ptr<eng::Scene> title = scenes::titleScene()) eng::Director::instance().replaceScene(title.get());
}
PROBE(jint, titleScreen)(JNIEnv*, jclass) {
    MenuScene* title = MenuScene::sharedInstance();
    return title ? title->screen : -1;
}
PROBE(jint, sceneStackSize)(JNIEnv*, jclass) { return eng::Director::instance().sceneStackSize(); }
PROBE(jboolean, mapRunning)(JNIEnv*, jclass) {
    eng::Director& director = eng::Director::instance();
    eng::Layer* map = scenes::liveLayer(scenes::Live::map);
    return map && !director.isInTransition() && map->parent() == director.runningScene();
}

// ---- a level being played ---------------------------------------------------------

namespace {
// The pointer belongs to the live level, so it is fetched anew in each call and not stored. It is
// null without a level, and callers test for that.
gameGUI* liveOverlay() {
    GameScene* level = GameScene::sharedInstance();
    return level ? level->gui : nullptr;
}

// The middle of a node in the view pixels the Java side touches (origin
// top-left); empty without the node.
jfloatArray viewPointOf(JNIEnv* env, const eng::Node* node) {
    if (!node) return env->NewFloatArray(0);
    const eng::Size size = node->contentSize();
    // The centre is given in the node's own space; the conversion brings in the node's and its
    // parents' positions and scales.
    const eng::Vec2 at = node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
    // World y grows upwards and view y downwards: with a frame 320 high, y = 100 becomes 220. No
    // scale is applied, so this relies on world units and view pixels having the same size.
    const jfloat xy[2] = {at.x, eng::GLView::shared()->frameSize().height - at.y};
    jfloatArray out = env->NewFloatArray(2);
    env->SetFloatArrayRegion(out, 0, 2, xy);
    return out;
}
}  // namespace

// A new level scene for "currentLevel" through the transition into a level,
// as a map door starts it.
PROBE(jboolean, startLevel)(JNIEnv*, jclass) {
    eng::Ptr<eng::Scene> level = scenes::levelScene();
    // Wraps the level in the transition that leads to it. If either cannot be made, false is
    // returned and the running scene stays.
    eng::Ptr<eng::Scene> into = level ? scenes::intoLevel(level.get()) : nullptr;
    if (!into) return false;
    eng::Director::instance().replaceScene(into.get());
    return true;
}

PROBE(jboolean, levelLive)(JNIEnv*, jclass) { return liveOverlay() != nullptr; }
PROBE(jboolean, levelInputBlocked)(JNIEnv*, jclass) {
    gameGUI* gui = liveOverlay();
    // No level counts as blocked, so a test waiting for false also waits for the level to appear.
    return !gui || gui->inputBlocked;
}
PROBE(jboolean, pauseMenuOpen)(JNIEnv*, jclass) {
    gameGUI* gui = liveOverlay();
    return gui && gui->pauseOpen && gui->pauseMenu->isVisible();
}
PROBE(jint, levelTimeLeft)(JNIEnv*, jclass) {
    gameGUI* gui = liveOverlay();
    return gui ? gui->timeLeft : -1;
}
// The level scene's win step, as its level end will call it.
PROBE(void, winLevel)(JNIEnv*, jclass) {
    if (gameGUI* gui = liveOverlay()) gui->gewonnen();
}
PROBE(jboolean, storyShown)(JNIEnv*, jclass) {
    gameGUI* gui = liveOverlay();
    return gui && gui->storyLayer;
}
// "resume" of the pause menu, or "storyClose", the comic's close button.
PROBE(jfloatArray, overlayButtonAt)(JNIEnv* env, jclass, jstring name) {
    gameGUI* gui = liveOverlay();
    const std::string which = text(env, name);
    // Stays null without a level, for an unknown name or when no comic is open, which gives an
    // empty array. Unlike nodeAt, this does not ask whether a tap would reach the button.
    const eng::Node* node = nullptr;
    if (gui && which == "resume") node = gui->resumeItem;
    if (gui && which == "storyClose")
        if (auto* story = dynamic_cast<StoryLayer*>(gui->storyLayer)) node = story->closeItem;
    return viewPointOf(env, node);
}

PROBE(jboolean, levelRunning)(JNIEnv*, jclass) {
    GameScene* level = GameScene::sharedInstance();
    // Can be true while a transition is still going on, because TransitionScene::onEnter enters
    // the incoming scene at its start. levelSceneRunning waits for the end.
    return level && level->isRunning();
}
// The live level's graphics level, or -1 without one.
PROBE(jint, levelGraphics)(JNIEnv*, jclass) {
    GameScene* level = GameScene::sharedInstance();
    return level ? level->performanceLevel : -1;
}
PROBE(jboolean, levelBackgroundsShown)(JNIEnv*, jclass) {
    GameScene* level = GameScene::sharedInstance();
    // Only background1 is tested for null; the two are taken to exist together.
    return level && level->background1 && level->background1->isVisible() && level->background2->isVisible();
}
PROBE(jboolean, levelCloudsShown)(JNIEnv*, jclass) {
    GameScene* level = GameScene::sharedInstance();
    // An empty list must be ruled out here, because the loop below would find no hidden cloud in
    // it and report success.
    if (!level || !level->clouds || level->clouds->count() == 0) return false;
    for (const eng::Ptr<eng::Sprite>& cloud : *level->clouds)
        if (!cloud->isVisible()) return false;
    return true;
}

// ---- the road through the game's screens ---------------------------------------------

namespace {

// The parent is tested for null on its own: otherwise a detached layer would match when no scene
// runs, as both sides would be null.
bool runsNow(const eng::Node* layer) {
    const eng::Director& d = eng::Director::instance();
    return layer && !d.isInTransition() && layer->parent() && layer->parent() == d.runningScene();
}

bool shownOnScreen(const eng::Node* node) {
    if (!node) return false;
    // Visibility is kept for each node, so a hidden parent anywhere up the tree hides this one
    // too.
    for (const eng::Node* n = node; n; n = n->parent())
        if (!n->isVisible()) return false;
    const eng::Size size = node->contentSize();
    const eng::Vec2 at = node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
    const eng::Size win = eng::Director::instance().winSize();
    // Only the centre counts, so a node partly off the screen can pass. The far edges are
    // excluded: in a window 480 wide, 479.9 is inside and 480 is not.
    return at.x >= 0 && at.y >= 0 && at.x < win.width && at.y < win.height;
}

// A button a tap reaches now: shown, enabled, its menu taking touches.
bool offeredItem(const eng::Node* node) {
    const auto* item = dynamic_cast<const eng::MenuItem*>(node);
    // A null node fails here as well, since the cast of null gives null.
    if (!item || !item->isEnabled() || !shownOnScreen(node)) return false;
    const auto* menu = dynamic_cast<const eng::Menu*>(node->parent());
    // An item whose parent is not a Menu is judged by its own state alone.
    return !menu || menu->isTouchEnabled();
}

MenuScene* runningTitle() {
    MenuScene* title = MenuScene::sharedInstance();
    return runsNow(title) ? title : nullptr;
}
WorldLevelScene* runningMap() {
    WorldLevelScene* map = WorldLevelScene::sharedInstance();
    return runsNow(map) ? map : nullptr;
}
// Looks for the promotion as the first child of the running scene, which is why the child count is
// checked before index 0 is read.
PromoScene* runningPromo() {
    eng::Scene* running = eng::Director::instance().runningScene();
    if (!running || eng::Director::instance().isInTransition() || running->childCount() == 0) return nullptr;
    return dynamic_cast<PromoScene*>(running->children()[0].get());
}
// The map is asked first, and while it runs its answer is final: without a comic on the map the
// result is null and the level is not looked at.
StoryLayer* openComic() {
    if (WorldLevelScene* map = runningMap()) return dynamic_cast<StoryLayer*>(map->storyLayer);
    gameGUI* gui = liveOverlay();
    return gui && runsNow(GameScene::sharedInstance()) ? dynamic_cast<StoryLayer*>(gui->storyLayer) : nullptr;
}

// The node a name stands for, and whether a tap reaches it now. Numbered
// names end in their number: "worldDoor1", "pageDot2", "levelDoor8", "levelPage2".
struct Named {
    // Can be set while tappable is false, for a node that exists but is hidden or disabled; nodeAt
    // then gives an empty array.
    const eng::Node* node = nullptr;
    bool tappable = false;
};

// "levelDoor8" with the stem "levelDoor" gives 8. Another name, the bare stem or an ending that is
// not a number gives 0, which callers take as no match, so numbering starts at 1.
int numberIn(const std::string& name, const std::string& stem) {
    if (name.rfind(stem, 0) != 0 || name.size() == stem.size()) return 0;
    return std::atoi(name.c_str() + stem.size());
}

// Asks the screens in a fixed order: title, promotion, comic, map, level overlay. A name that one
// screen does not know falls through to the next, so a name used by two screens goes to the
// earlier one. If none knows it, the result has no node.
Named named(const std::string& name) {
    const auto item = [](const eng::Node* n) { return Named{n, offeredItem(n)}; };
    const auto picture = [](const eng::Node* n) { return Named{n, shownOnScreen(n)}; };
    // Full opacity is required, so a tutorial text that is still fading does not count as
    // tappable. The visibility test comes first and also stops a null sprite.
    const auto fullyShown = [](const eng::Sprite* s) { return Named{s, shownOnScreen(s) && s->opacity() == 255}; };
    if (MenuScene* t = runningTitle()) {
        if (name == "tapToStart") return picture(t->tapToStartPicture);
        if (name == "play") return item(t->playItem);
        if (name == "slot1") return item(t->slotItem1);
    }
    if (PromoScene* promo = runningPromo())
        if (name == "promotionClose") return item(promo->closeButton);
    if (StoryLayer* comic = openComic()) {
        if (name == "comic") return picture(comic);
        // Prefers the continue button while it can be tapped and falls back to the close button
        // otherwise.
        if (name == "comicButton") return offeredItem(comic->continueItem) ? item(comic->continueItem) : item(comic->closeItem);
    }
    if (WorldLevelScene* map = runningMap()) {
        if (int n = numberIn(name, "worldDoor")) return picture(map->stripDoor(n));
        if (int n = numberIn(name, "pageDot")) return picture(map->pageDot(n));
        if (int n = numberIn(name, "levelDoor")) return picture(map->levelDoor(n));
        // The test for 1 or 2 also bounds the array index, which becomes 0 or 1.
        if (int n = numberIn(name, "levelPage"); n == 1 || n == 2) return picture(map->levelPageDots[n - 1]);
    }
    if (gameGUI* gui = liveOverlay()) {
        if (name == "next") return item(gui->nextItem);
        if (name == "mapButton") return item(gui->mapItem);
        if (name == "tutorial") {
            // The step decides which text the single name "tutorial" stands for; at other steps
            // the name finds nothing.
            switch (gui->tutorialStep) {
                case 1: return fullyShown(gui->tutorialText1);
                case 2: return fullyShown(gui->tutorialText2);
                case 3: return fullyShown(gui->tutorialText3);
                case 10: return fullyShown(gui->hintPicture);
                default: break;
            }
        }
    }
    return {};
}

}  // namespace

// The middle of the named node in view pixels while a tap reaches it; empty otherwise.
PROBE(jfloatArray, nodeAt)(JNIEnv* env, jclass, jstring name) {
    const Named n = named(text(env, name));
    return viewPointOf(env, n.tappable ? n.node : nullptr);
}

// "titleReady" (its buttons in, the gate open), "slotsReady", "promotion",
// "mapReady" (taking touches), "worldMap", "comicOpen".
PROBE(jboolean, screenIs)(JNIEnv* env, jclass, jstring name) {
    const std::string n = text(env, name);
    if (n == "titleReady") {
        MenuScene* t = runningTitle();
        // An action still running on the menu means that it has not come to rest yet.
        return t && t->titleMenu && t->titleMenu->numberOfRunningActions() == 0 && t->touchAllowed;
    }
    if (n == "slotsReady") {
        MenuScene* t = runningTitle();
        return t && t->screen == MenuScene::kSlotScreen && t->touchAllowed;
    }
    if (n == "promotion") return runningPromo() != nullptr;
    // The first test guards the rest, which use the map without asking again. A child with the
    // blink tag keeps the map from being ready even when it is not busy.
    if (n == "mapReady") return runningMap() && runningMap()->inputReady && !runningMap()->busy &&
                                !runningMap()->childByTag(WorldLevelScene::kBlinkTag);
    if (n == "worldMap") return runningMap() && runningMap()->worldMapMode;
    if (n == "comicOpen") return openComic() != nullptr;
    // A misspelt name gets the same answer as a screen that is not up.
    return false;
}
