package co.qzt.tarnVale.test.full;

import co.qzt.tarnVale.Mossburrow2;
import eng.EngineActivity;
import co.qzt.tarnVale.test.common.Check;
import co.qzt.tarnVale.test.common.Probe;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/** The app's start as the phone drives it: load, writable folder, renderer start, frames, lifecycle. */
public final class StartTest {
    private static final int NOT_THERE = -12345;

    /** Every first-run value: key, type ('i', 'b', 's') and value. */
    private static List<Object[]> firstRunValues() {
        List<Object[]> v = new ArrayList<>();
        v.add(new Object[] {"VersionA", 'i', 1});
        v.add(new Object[] {"realStart", 'b', true});
        v.add(new Object[] {"getCurrentVersion", 's', "5"});
        v.add(new Object[] {"currentVersion", 's', "5"});
        v.add(new Object[] {"Sound", 'b', true});
        v.add(new Object[] {"Music", 'b', true});
        v.add(new Object[] {"lvlEightRate", 'b', false});
        v.add(new Object[] {"lvlTwentyFourRate", 'b', false});
        v.add(new Object[] {"Tutorial", 'b', false});
        v.add(new Object[] {"facebooklike", 'i', 0});
        for (String k : new String[] {"Points", "Coins", "Levels", "Kills", "Steine", "Items", "Goldtoepfe", "playedTime"})
            v.add(new Object[] {k, 'i', 0});
        for (String s : new String[] {"A", "B", "C", "M"}) {
            v.add(new Object[] {s + "tempLifes", 'i', 5});
            v.add(new Object[] {s + "tempPoints", 'i', s.equals("M") ? 1 : 0});
            v.add(new Object[] {s + "tempCoins", 'i', 0});
            v.add(new Object[] {s + "tempLevel", 'i', 1});
            v.add(new Object[] {s + "tempCheck", 'i', 0});
            v.add(new Object[] {s + "tempState", 'i', 2});
            v.add(new Object[] {s + "tempAllGold", 'i', 0});
            v.add(new Object[] {s + "tempZapfen", 'i', 5});
            v.add(new Object[] {s + "tempTopfA", 'b', false});
            v.add(new Object[] {s + "tempTopfB", 'b', false});
            v.add(new Object[] {s + "tempTopfC", 'b', false});
            if (!s.equals("M")) {
                v.add(new Object[] {s + "tempTutorial", 'i', 0});
                v.add(new Object[] {s + "endStory", 'b', false});
            }
            v.add(new Object[] {s + "WorldState", 'i', 1});
            v.add(new Object[] {s + "LevelState", 'i', 1});
            v.add(new Object[] {s + "Goldtoepfe", 's', "0".repeat(66)});
        }
        v.add(new Object[] {"currentSlot", 'i', 1});
        v.add(new Object[] {"currentLevel", 'i', 1});
        v.add(new Object[] {"performanceLevel", 'i', 3});
        v.add(new Object[] {"SlotStart", 'b', false});
        v.add(new Object[] {"SuccessLevelZwei", 'i', 0});
        v.add(new Object[] {"SuccessLevelActive", 'i', 1});
        return v;
    }

    /** Reads a key from the live store (stored = false) or from its file, with its type. */
    private static Object read(Object[] entry, boolean stored) {
        String key = (String) entry[0];
        switch ((char) entry[1]) {
            case 'i':
                int i = stored ? Probe.storedInt(key, NOT_THERE) : Probe.getInt(key, NOT_THERE);
                return i == NOT_THERE ? null : i;
            case 'b':
                // A boolean must read the same with either default.
                boolean t = stored ? Probe.storedBool(key, true) : Probe.getBool(key, true);
                boolean f = stored ? Probe.storedBool(key, false) : Probe.getBool(key, false);
                return t == f ? (Object) t : null;
            default:
                String s = stored ? Probe.storedString(key, "\u0000") : Probe.getString(key, "\u0000");
                return s.equals("\u0000") ? null : s;
        }
    }

    private static String[] call(String descriptor, String... args) {
        String[] c = new String[args.length + 1];
        c[0] = descriptor;
        System.arraycopy(args, 0, c, 1, args.length);
        return c;
    }

    public static void main(String[] argv) {
        Probe.load();
        String work = System.getProperty("mb.work");

        Check.part("the load entry answers JNI 1.4", () -> Check.equal("version", 0x10004, Probe.loadVersion()));

        EngineActivity.nativeSetWritablePath(work);

        final boolean[] titleAtLanguageRequest = {true};
        final List<String> missingAtLanguageRequest = new ArrayList<>();
        Mossburrow2.onSetLanguage = () -> {
            titleAtLanguageRequest[0] = Probe.titleLayerExists() || Probe.runningSceneId() != 0;
            for (Object[] e : firstRunValues()) {
                String k = (String) e[0];
                if (k.startsWith("SuccessLevel")) continue;  // written after the request
                if (!e[2].equals(read(e, false))) missingAtLanguageRequest.add(k);
            }
        };
        Mossburrow2.deviceLanguage = "ENG";

        EngineActivity.nativeInit(800, 480);
        EngineActivity.nativeRender();

        Check.part("first start writes the first-run values before the title scene exists", () -> {
            Check.isTrue("no title scene while the values are written", !titleAtLanguageRequest[0]);
            Check.equal("values missing at the language request", "[]", missingAtLanguageRequest.toString());
            // The title's first launch then counts the start and clears "realStart".
            for (Object[] e : firstRunValues()) {
                Object expected = e[0].equals("realStart") ? (Object) false
                        : e[0].equals("facebooklike") ? (Object) 1 : e[2];
                Check.equal("on disk: " + e[0] + " (" + e[1] + ")", expected, read(e, true));
            }
            Check.equal("the language answer", "ENG", Probe.storedString("Language", "none"));
        });

        Check.part("first start hides the banner, sets up the director and runs the title scene, which shows it", () -> {
            Check.calls("app calls", Arrays.asList(call("hideAds(Ljava/lang/String;)V", "Haha"), call("setLanguage()V"),
                    call("showAds(Ljava/lang/String;)V", "1")), Mossburrow2.calls);
            Check.equal("no dialog on the first launch", 0, EngineActivity.calls.size());
            Check.equal("frame interval", 1.0 / 120.0, Probe.animationInterval());
            Check.equal("content scale", 1.0f, Probe.contentScale());
            Check.equal("statistics", false, Probe.displayStats());
            Check.equal("frame width", 800.0f, Probe.frameWidth());
            Check.equal("frame height", 480.0f, Probe.frameHeight());
            Check.isTrue("delegate made", Probe.delegateId() != 0);
            Check.isTrue("title scene running", Probe.titleSceneRunning());
            Check.equal("no foreground notice yet", 0, Probe.foregroundNotices());
        });

        Check.part("a second start restores without a second launch", () -> {
            long delegate = Probe.delegateId();
            long scene = Probe.runningSceneId();
            EngineActivity.nativeInit(800, 480);
            EngineActivity.nativeRender();
            Check.equal("foreground notices", 1, Probe.foregroundNotices());
            Check.equal("same delegate", delegate, Probe.delegateId());
            Check.equal("same scene", scene, Probe.runningSceneId());
            Check.equal("no new app calls", 3, Mossburrow2.calls.size());
        });

        Check.part("pause and resume outside a level pause and resume the music", () -> {
            Probe.recordAudio();
            EngineActivity.nativeOnPause();
            Check.isTrue("director paused", Probe.directorPaused());
            EngineActivity.nativeOnResume();
            Check.isTrue("director running", !Probe.directorPaused());
            Check.equal("music", "[pause, resume]", Arrays.toString(Probe.musicCalls()));
        });

        Check.part("graphics entries reach the title menu, and nothing when no scene is live", () -> {
            EngineActivity.nativeLowGraphics();
            Check.equal("stored and flushed", 1, Probe.storedInt("performanceLevel", 0));
            EngineActivity.nativeExtraHighGraphics();
            Check.equal("extra high", 4, Probe.storedInt("performanceLevel", 0));
            Probe.clearTitleLayer();
            EngineActivity.nativeNormalGraphics();
            EngineActivity.nativeHighGraphics();
            Check.equal("lost with no live scene", 4, Probe.getInt("performanceLevel", 0));
        });

        Check.part("touches and the back key reach the running scene, flipped to the engine's origin", () -> {
            // Last: the first tap on the title builds its buttons.
            Probe.recordInput();
            EngineActivity.nativeTouchesBegin(0, 100, 50);
            EngineActivity.nativeTouchesMove(new int[] {0}, new float[] {120}, new float[] {60});
            EngineActivity.nativeTouchesBegin(1, 700, 400);
            EngineActivity.nativeTouchesCancel(new int[] {1}, new float[] {700}, new float[] {400});
            EngineActivity.nativeTouchesEnd(0, 120, 60);
            Check.isTrue("back key taken", EngineActivity.nativeKeyDown(EngineActivity.KEYCODE_BACK));
            Check.isTrue("other keys left to Android", !EngineActivity.nativeKeyDown(24));
            EngineActivity.nativeRender();
            Check.equal("input", "[began 0 100,430, moved 0 120,420, began 1 700,80, cancelled 1 700,80, ended 0 120,420, back]",
                    Arrays.toString(Probe.inputCalls()));
        });

        Check.finish();
    }
}
