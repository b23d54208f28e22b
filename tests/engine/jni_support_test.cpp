/*
 * Exercises static Java calls and text conversion against a fake Java VM. A test lists the methods
 * the fake knows, calls through jni::, then reads the fake's record of calls, live references,
 * pending exceptions and thread attachments. Some messages are logged only once, so a test that
 * counts log lines resets that memory first; an earlier test could have used them up. The last
 * test converts text and needs no VM.
 */
#include "eng/jni_support.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "eng/log.h"
#include "fake_vm.h"

using namespace eng;

namespace {

constexpr const char* kApp = "co/qzt/tarnVale/Mossburrow2";
constexpr const char* kTwo = "(Ljava/lang/String;Ljava/lang/String;)V";

}  // namespace

TEST(Jni, WithoutAVmEveryCallFailsSilently) {
    resetLogOnce();
    LogCapture logs;
    // An earlier test must not have left a VM behind, or the rest would say nothing about calls
    // without one.
    ASSERT_EQ(jni::javaVM(), nullptr);
    EXPECT_EQ(jni::env(), nullptr);
    EXPECT_FALSE(jni::callStaticVoid(kApp, "postLeaderboard", kTwo, {"1", "2"}));
    EXPECT_FALSE(jni::callStaticVoid(kApp, "loadInterstitial", "()V"));
    EXPECT_FALSE(jni::callStaticString(jni::kEngineActivityClass, "getDeviceModel", "()Ljava/lang/String;"));
    EXPECT_FALSE(jni::StaticMethod(kApp, "openDashboard", "()V"));
    EXPECT_TRUE(logs.lines().empty());
}

TEST(Jni, StringArgumentsArriveAsUtf16InOrderAndEveryReferenceIsDeleted) {
    FakeVm fake;
    // The fake's list holds name and signature run together, as in "loadInterstitial()V".
    fake.classes[kApp] = {std::string("postLeaderboard") + kTwo, "loadInterstitial()V"};
    resetLogOnce();
    LogCapture logs;

    // The literal is cut after \xBC and \x9F because a hex escape runs on through hex digits: the
    // "c" and the "e" that follow would be taken into it.
    const std::string german =
        "Gl\xC3\xBC"
        "ckwunsch! Sch\xC3\xB6n gr\xC3\xBC\xC3\x9F"
        "en";
    EXPECT_TRUE(jni::callStaticVoid(kApp, "postLeaderboard", kTwo, {"Leaderboard1", german}));
    EXPECT_TRUE(jni::callStaticVoid(kApp, "loadInterstitial", "()V"));
    ASSERT_EQ(fake.calls.size(), 2u);
    EXPECT_EQ(fake.calls[0].method, std::string(kApp) + " postLeaderboard" + kTwo);
    ASSERT_EQ(fake.calls[0].args.size(), 2u);
    EXPECT_EQ(fake.calls[0].args[0], u"Leaderboard1");
    EXPECT_EQ(fake.calls[0].args[1], u"Gl\u00FCckwunsch! Sch\u00F6n gr\u00FC\u00DFen");
    EXPECT_TRUE(fake.calls[1].args.empty());
    // A missing text goes over as a null string.
    EXPECT_TRUE(jni::callStaticVoid(kApp, "postLeaderboard", kTwo, {std::nullopt, "b"}));
    ASSERT_EQ(fake.calls.size(), 3u);
    EXPECT_EQ(fake.calls[2].args, (std::vector<std::u16string>{u"<null>", u"b"}));

    // A call every frame for a long while: nothing piles up.
    for (int i = 0; i < 10000; ++i) jni::callStaticVoid(kApp, "postLeaderboard", kTwo, {"a", "b"});
    EXPECT_EQ(fake.live(), 0u);
    EXPECT_LE(fake.peakLive, 3u);  // the class and the two strings of one call
    EXPECT_EQ(fake.badDeletes, 0);
    EXPECT_FALSE(fake.calledWithPending);
    EXPECT_TRUE(logs.lines().empty());
}

TEST(Jni, AMissingClassOrMethodClearsTheExceptionAndIsLoggedOnce) {
    struct Case {
        const char* cls;
        const char* method;
        const char* logged;
    };
    // In the first case the class lookup fails. In the second the class is there but has only
    // hideAds, so the method lookup fails instead.
    const Case cases[] = {
        {"co/qzt/tarnVale/Missing", "showAds", "class co/qzt/tarnVale/Missing not found"},
        {kApp, "showAds", "co/qzt/tarnVale/Mossburrow2.showAds(Ljava/lang/String;)V not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        // A new fake and a log reset for each case keep one case's message from silencing the next
        // or adding to its count.
        FakeVm fake;
        fake.classes[kApp] = {"hideAds(Ljava/lang/String;)V"};
        resetLogOnce();
        LogCapture logs;
        for (int i = 0; i < 3; ++i) {
            EXPECT_FALSE(jni::callStaticVoid(c.cls, c.method, "(Ljava/lang/String;)V", {"1"}));
        }
        EXPECT_FALSE(fake.pending);
        // JNI allows few calls while an exception is pending, so a failed lookup has to clear it
        // before anything else is asked of the VM.
        EXPECT_FALSE(fake.calledWithPending);
        EXPECT_EQ(fake.live(), 0u);
        ASSERT_EQ(logs.lines().size(), 1u);
        EXPECT_NE(logs.lines()[0].find(c.logged), std::string::npos) << logs.lines()[0];
        // The VM is left usable: the next call goes through.
        EXPECT_TRUE(jni::callStaticVoid(kApp, "hideAds", "(Ljava/lang/String;)V", {"Haha"}));
        EXPECT_EQ(fake.calls.size(), 1u);
    }
}

TEST(Jni, AJavaExceptionIsLoggedAndClearedAfterTheCall) {
    FakeVm fake;
    fake.classes[kApp] = {"openURL(Ljava/lang/String;)V"};
    fake.classes[jni::kEngineActivityClass] = {"getDeviceModel()Ljava/lang/String;"};
    // The lookup of this method succeeds and the throw comes from the call itself, unlike the
    // missing methods above.
    fake.throwingMethod = "openURL";
    resetLogOnce();
    LogCapture logs;
    EXPECT_FALSE(jni::callStaticVoid(kApp, "openURL", "(Ljava/lang/String;)V", {"http://example.org"}));
    EXPECT_FALSE(fake.pending);
    EXPECT_EQ(fake.live(), 0u);
    ASSERT_EQ(logs.lines().size(), 1u);
    EXPECT_NE(logs.lines()[0].find("openURL"), std::string::npos) << logs.lines()[0];

    fake.throwingMethod = "getDeviceModel";
    EXPECT_FALSE(jni::callStaticString(jni::kEngineActivityClass, "getDeviceModel", "()Ljava/lang/String;"));
    EXPECT_FALSE(fake.pending);
    EXPECT_FALSE(fake.calledWithPending);
    EXPECT_EQ(fake.live(), 0u);
    EXPECT_EQ(logs.lines().size(), 2u);
}

TEST(Jni, AStringResultComesBackAsUtf8) {
    FakeVm fake;
    fake.classes[jni::kEngineActivityClass] = {"getDeviceModel()Ljava/lang/String;"};
    // The emoji lies outside the basic plane: two UTF-16 units here, one four-byte UTF-8 sequence
    // below. JNI's own modified UTF-8 would give six bytes, three for each surrogate.
    fake.stringResult = u"GT-I9100 \u00E9\U0001F600";
    const auto model =
        jni::callStaticString(jni::kEngineActivityClass, "getDeviceModel", "()Ljava/lang/String;");
    ASSERT_TRUE(model);
    EXPECT_EQ(*model, "GT-I9100 \xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(fake.live(), 0u);
}

TEST(Jni, ASignatureThatDoesNotTakeTheGivenStringsMakesNoCall) {
    FakeVm fake;
    fake.classes[kApp] = {"postAchievement(Ljava/lang/String;)V", "postScore(I)V",
                          "name()Ljava/lang/String;"};
    resetLogOnce();
    LogCapture logs;
    struct Case {
        const char* method;
        const char* sig;
        size_t args;
    };
    // The first four cases name methods the fake has with just these signatures, so a lookup would
    // succeed. Only a check of the signature against the strings given can stop the call; without
    // it, Java could read arguments that were not passed or take them for another type.
    const Case cases[] = {
        {"postAchievement", "(Ljava/lang/String;)V", 2},  // one string too many
        {"postAchievement", "(Ljava/lang/String;)V", 0},  // one too few
        {"postScore", "(I)V", 1},                         // not a string parameter
        {"name", "()Ljava/lang/String;", 0},              // not void
        {"postAchievement", "(Ljava/lang/String;", 1},    // cut off
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + c.sig);
        const bool ok = c.args == 0   ? jni::callStaticVoid(kApp, c.method, c.sig)
                        : c.args == 1 ? jni::callStaticVoid(kApp, c.method, c.sig, {"9"})
                                      : jni::callStaticVoid(kApp, c.method, c.sig, {"9", "9"});
        EXPECT_FALSE(ok);
    }
    EXPECT_TRUE(fake.calls.empty());
    // One line for each case; the first two share method and signature and still count as two.
    EXPECT_EQ(logs.lines().size(), std::size(cases));
    EXPECT_EQ(fake.live(), 0u);
}

TEST(Jni, AThreadThatIsNotAttachedIsAttachedAndDetachedWhenItEnds) {
    FakeVm fake;
    fake.classes[kApp] = {"setLanguage()V"};
    // Two calls from one thread: the first attaches it and the second finds it attached.
    std::thread worker([] {
        EXPECT_TRUE(jni::callStaticVoid(kApp, "setLanguage", "()V"));
        EXPECT_TRUE(jni::callStaticVoid(kApp, "setLanguage", "()V"));
    });
    // Detaching happens as the thread ends, so the counters are settled only after the join.
    worker.join();
    EXPECT_EQ(fake.attaches, 1);
    EXPECT_EQ(fake.detaches, 1);
    // The VM's own threads are never attached or detached by us.
    EXPECT_TRUE(jni::callStaticVoid(kApp, "setLanguage", "()V"));
    EXPECT_EQ(fake.attaches, 1);
    EXPECT_EQ(fake.calls.size(), 3u);
}

TEST(Jni, Utf8BecomesUtf16WithReplacementForIllFormedBytes) {
    struct Case {
        const char* name;
        std::string utf8;
        std::u16string utf16;
    };
    // One U+FFFD stands for each longest piece that could still have begun a character. "\xE2\x82"
    // before "A" is one such piece and gives one. After E0 the byte 80 is not allowed, so
    // "\xE0\x80\xAF" gives three. The surrogate and the value above U+10FFFF fail on their second
    // byte in the same way.
    const Case cases[] = {
        {"ascii", "Level 8", u"Level 8"},
        {"german",
         "F\xC3\xBC\xC3\x9F"
         "e \xC3\x84rger",
         u"F\u00FC\u00DFe \u00C4rger"},
        {"french",
         "\xC3\xA9t\xC3\xA9 \xC3\xA0 No\xC3\xABl, \xC3\xA7"
         "a",
         u"\u00E9t\u00E9 \u00E0 No\u00EBl, \u00E7a"},
        {"three bytes", "\xE2\x82\xAC", u"\u20AC"},
        {"four bytes", "\xF0\x9F\x98\x80", u"\U0001F600"},
        {"largest", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {"nul kept", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"stray continuation",
         "a\x80"
         "b",
         u"a\uFFFDb"},
        {"cut off at end", "a\xC3", u"a\uFFFD"},
        {"cut off before ascii",
         "\xE2\x82"
         "A",
         u"\uFFFDA"},
        {"overlong two", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"overlong three", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        {"surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"invalid lead", "\xFF\xFE", u"\uFFFD\uFFFD"},
        {"cut off four", "\xF0\x9F\x98", u"\uFFFD"},
        {"latin-1 byte", "caf\xE9", u"caf\uFFFD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(jni::utf8ToUtf16(c.utf8), c.utf16);
        // Well-formed text round-trips; ill-formed text comes back repaired.
        EXPECT_EQ(jni::utf8ToUtf16(jni::utf16ToUtf8(c.utf16)), c.utf16);
    }
    // A high half without its low one; the next line has a low half alone. Each becomes the three
    // bytes of U+FFFD.
    EXPECT_EQ(jni::utf16ToUtf8(u"\xD800x"), "\xEF\xBF\xBDx");  // unpaired surrogate
    EXPECT_EQ(jni::utf16ToUtf8(std::u16string(1, u'\xDC00')), "\xEF\xBF\xBD");
}
