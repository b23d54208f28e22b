package co.qzt.tarnVale.test.full;

import co.qzt.tarnVale.Mossburrow2;
import eng.EngineActivity;
import co.qzt.tarnVale.test.common.Check;
import co.qzt.tarnVale.test.common.Probe;
import java.util.ArrayList;
import java.util.List;

/**
 * The title menu as the phone drives it: the first launch's road from tap-to-start through the promotion
 * screen and slot 1 to the map, then the launch dialogs and the keys they write, by stored versions, start
 * count and language.
 */
public final class TitleTest {
    private static final int W = 800;
    private static final int H = 480;
    private static final String BOX =
            "showMessageBox(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

    private static void tap(float x, float y) {
        EngineActivity.nativeTouchesBegin(0, x, y);
        EngineActivity.nativeTouchesEnd(0, x, y);
    }

    /** A tap at the middle of the named node (Probe.nodeAt); a failure when no tap reaches it now. */
    private static void tapNode(String name) {
        float[] at = Probe.nodeAt(name);
        Check.equal(name + " takes a tap", 2, at.length);
        if (at.length == 2) tap(at[0], at[1]);
    }

    private static boolean called(String descriptor, String arg) {
        for (String[] c : Mossburrow2.calls)
            if (c[0].equals(descriptor) && c.length > 1 && c[1].equals(arg)) return true;
        return false;
    }

    /** The stored state a launch starts from, and the dialog it must show (null: none). */
    private static final class Launch {
        final String reported, seen, language;
        final boolean realStart;
        final int likeCount;
        final String[] dialog;  // title, message, button 1, button 2, id
        final int likeCountAfter;

        Launch(String reported, String seen, boolean realStart, int likeCount, String language, int likeCountAfter,
                String... dialog) {
            this.reported = reported;
            this.seen = seen;
            this.realStart = realStart;
            this.likeCount = likeCount;
            this.language = language;
            this.likeCountAfter = likeCountAfter;
            this.dialog = dialog.length == 0 ? null : dialog;
        }
    }

    private static final String[] RATE_GERMAN = {"Danke fuer die Aktualisierung!",
            "Wenn dir Mossburrow 2 gefaellt, bewerte es Bitte mit 5-Sternen!", "spaeter", "bewerten :)", "3"};
    private static final String[] RATE_ENGLISH = {"Thanks for updating!",
            "If you like playing Mossburrow 2, please rate it with 5 stars!", "later", "rate it :)", "3"};
    private static final String[] RATE_FRENCH = {"Merci d\u2019avoir effectu\u00e9 la mise \u00e0 jour!",
            "Si vous aimez jouer \u00e0 Mossburrow 2, d\u00e9cernez-lui 5 \u00e9toiles!", "Plus tard",
            "\u00c9valuer :)", "3"};
    private static final String[] LIKE_GERMAN = {"Hallo!",
            "Wenn dir Mossburrow 2 gefaellt, 'Like' es bitte auf Facebook!", "spaeter", "LIKE it :)", "4"};
    private static final String[] LIKE_ENGLISH = {"Hello!",
            "If you enjoy Mossburrow 2, please 'Like' it on Facebook!", "later", "LIKE it :)", "4"};

    private static List<Launch> launches() {
        List<Launch> l = new ArrayList<>();
        // A new version asks for a rating in the stored language; the start count stays.
        l.add(new Launch("6", "5", false, 0, "GER", 0, RATE_GERMAN));
        l.add(new Launch("7", "6", true, 1, "ENG", 1, RATE_ENGLISH));
        l.add(new Launch("8", "7", false, 0, "FRA", 0, RATE_FRENCH));
        l.add(new Launch("9", "8", false, 0, "", 0, RATE_FRENCH));
        // The second counted start asks for a like: German, else English.
        l.add(new Launch("9", "9", true, 1, "GER", 2, LIKE_GERMAN));
        l.add(new Launch("9", "9", true, 1, "ENG", 2, LIKE_ENGLISH));
        l.add(new Launch("9", "9", true, 1, "FRA", 2, LIKE_ENGLISH));
        // Other counts, or no first-launch mark: no dialog.
        l.add(new Launch("9", "9", true, 0, "GER", 1));
        l.add(new Launch("9", "9", true, 2, "ENG", 3));
        l.add(new Launch("9", "9", false, 1, "GER", 1));
        return l;
    }

    public static void main(String[] argv) {
        Probe.load();
        EngineActivity.nativeSetWritablePath(System.getProperty("mb.work"));
        Probe.useAssets(System.getProperty("mb.assets"));
        Mossburrow2.deviceLanguage = "ENG";
        EngineActivity.nativeInit(W, H);
        Frames.render(1);

        Check.part("the first launch shows no dialog and waits for a tap", () -> {
            Check.equal("dialogs", 0, EngineActivity.calls.size());
            Check.equal("start counted", 1, Probe.storedInt("facebooklike", -1));
            Check.equal("first-launch mark cleared", false, Probe.storedBool("realStart", true));
            Check.equal("title screen", 0, Probe.titleScreen());
        });

        Check.part("a tap, the promotion screen once, Play and slot 1 lead to the map", () -> {
            tapNode("tapToStart");
            Frames.render(70);
            Check.equal("promotion pushed over the title", 2, Probe.sceneStackSize());
            Check.equal("shown once per install", 1, Probe.storedInt("pobbThreePromo", 0));
            Check.isTrue("banner hidden", called("hideAds(Ljava/lang/String;)V", "Haha"));
            tapNode("promotionClose");
            Frames.render(2);
            Check.isTrue("title back", Probe.titleSceneRunning());
            Check.isTrue("banner back", called("showAds(Ljava/lang/String;)V", "Haha"));
            tapNode("play");
            Frames.render(50);
            Check.equal("slot screen", 1, Probe.titleScreen());
            tapNode("slot1");
            Frames.render(120);
            Check.isTrue("map runs", Probe.mapRunning());
            Check.equal("slot", 1, Probe.storedInt("currentSlot", 0));
            Check.equal("slot started", 1, Probe.storedInt("AtempPoints", 0));
            Check.equal("world page", 1, Probe.storedInt("AWorldState", 0));
        });

        Check.part("each launch shows its dialog as Java receives it and writes its keys", () -> {
            for (Launch l : launches()) {
                String what = l.reported + "/" + l.seen + " realStart " + l.realStart + " count " + l.likeCount + " '"
                        + l.language + "'";
                Probe.setString("getCurrentVersion", l.reported);
                Probe.setString("currentVersion", l.seen);
                Probe.setBool("realStart", l.realStart);
                Probe.setInt("facebooklike", l.likeCount);
                Probe.setString("Language", l.language);
                Probe.flush();
                EngineActivity.calls.clear();
                Probe.openTitle();
                Frames.render(2);
                List<String[]> want = new ArrayList<>();
                if (l.dialog != null) {
                    String[] c = new String[6];
                    c[0] = BOX;
                    System.arraycopy(l.dialog, 0, c, 1, 5);
                    want.add(c);
                }
                Check.calls(what + ": dialog", want, EngineActivity.calls);
                Check.equal(what + ": version seen", l.reported, Probe.storedString("currentVersion", ""));
                Check.equal(what + ": start count", l.likeCountAfter, Probe.storedInt("facebooklike", -1));
                Check.equal(what + ": first-launch mark", false, Probe.storedBool("realStart", true));
                Check.isTrue(what + ": title runs", Probe.titleSceneRunning());
            }
        });

        Check.finish();
    }
}
