package co.qzt.tarnVale;

import java.util.ArrayList;
import java.util.List;

/**
 * An app class that lacks every service but hiding the banner, for running
 * the core against an older or stripped Java side.
 */
public final class Mossburrow2 {
    public static final List<String[]> calls = new ArrayList<>();

    private Mossburrow2() {}

    public static void hideAds(String text) { calls.add(new String[] {"hideAds(Ljava/lang/String;)V", text}); }
}
