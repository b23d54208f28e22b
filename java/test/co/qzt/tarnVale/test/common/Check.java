package co.qzt.tarnVale.test.common;

import java.util.Arrays;
import java.util.List;

/** Assertions for the JVM test programs: failures are counted, finish() sets the exit code. */
public final class Check {
    private static int failures = 0;

    private Check() {}

    public static void fail(String what) {
        failures++;
        System.out.println("FAIL: " + what);
    }

    public static void isTrue(String what, boolean condition) {
        if (!condition) fail(what);
    }

    public static void equal(String what, Object expected, Object actual) {
        boolean same = expected == null ? actual == null : expected.equals(actual);
        if (!same) fail(what + ": expected <" + expected + "> but was <" + actual + ">");
    }

    /** The recorded calls, as descriptor and texts each. */
    public static void calls(String what, List<String[]> expected, List<String[]> actual) {
        if (expected.size() != actual.size()) {
            fail(what + ": expected " + expected.size() + " calls but got " + actual.size() + ": " + show(actual));
            return;
        }
        for (int i = 0; i < expected.size(); i++) {
            if (!Arrays.equals(expected.get(i), actual.get(i))) {
                fail(what + ": call " + i + " expected " + Arrays.toString(expected.get(i)) + " but was "
                        + Arrays.toString(actual.get(i)));
            }
        }
    }

    public static String show(List<String[]> calls) {
        StringBuilder b = new StringBuilder();
        for (String[] c : calls) b.append(Arrays.toString(c)).append(' ');
        return b.toString();
    }

    /** Runs one named part of a test; an escaping exception is a failure, not a crash. */
    public static void part(String name, Runnable body) {
        int before = failures;
        try {
            body.run();
        } catch (Throwable t) {
            fail(name + ": threw " + t);
            t.printStackTrace(System.out);
        }
        System.out.println((failures == before ? "ok   " : "FAIL ") + name);
    }

    public static void finish() {
        System.out.println(failures == 0 ? "all passed" : failures + " failure(s)");
        System.exit(failures == 0 ? 0 : 1);
    }
}
