/*
 * Packs each service call into a JavaCall, made of class, method name, signature and texts, and
 * gives it to bridge::send(), which picks the receiver. Calls to the app's own class go through
 * callApp(); the message box names the engine's activity class and so calls send() itself. Nothing
 * is stored between calls.
 */
#include "app/bridge.h"

#include <utility>

#include "app/java_bridge.h"
#include "eng/jni_support.h"

namespace {

// JNI descriptors: the parameter types stand in the brackets and V means no return value. The
// number of strings must match the number of texts passed with it, and the Java method must be
// declared with the same types.
constexpr const char* kNoArgs = "()V";
constexpr const char* kOneText = "(Ljava/lang/String;)V";
constexpr const char* kTwoTexts = "(Ljava/lang/String;Ljava/lang/String;)V";
constexpr const char* kFiveTexts =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

// The vector holds the callers' pointers, not copies of the texts, so they must stay valid until
// send() returns; a sink that keeps a call has to copy them.
void callApp(const char* method, const char* signature, std::vector<const char*> args = {}) {
    bridge::send({bridge::kAppClass, method, signature, std::move(args)});
}

}  // namespace

void showAdsJNI(const char* placement) { callApp("showAds", kOneText, {placement}); }
void hideAdsJNI(const char* text) { callApp("hideAds", kOneText, {text}); }
void openExtURLJNI(const char* url) { callApp("openURL", kOneText, {url}); }
void loadAdsAndScoreloopJNI() { callApp("loadAdsAndScoreloop", kNoArgs); }

void showMessageBoxJNINew(const char* message, const char* title, const char* button1, const char* button2,
                          const char* dialogId) {
    if (!message) return;
    // Only the title gets a replacement; a null button or dialog id travels on as a null text.
    if (!title) title = "";
    bridge::send({eng::jni::kEngineActivityClass, "showMessageBox", kFiveTexts, {title, message, button1, button2, dialogId}});
}

void openDashboardJNI() { callApp("openDashboard", kNoArgs); }
void openFacebookJNI() { callApp("openFacebook", kNoArgs); }
void postLeaderboardJNI(const char* leaderboardId, const char* value) {
    callApp("postLeaderboard", kTwoTexts, {leaderboardId, value});
}
void postAchievementJNI(const char* achievementId) { callApp("postAchievement", kOneText, {achievementId}); }
void loadInterstitial() { callApp("loadInterstitial", kNoArgs); }
void showInterstitial() { callApp("showInterstitial", kNoArgs); }
void sendLevelAnalytics(const char* level, const char* progress) {
    callApp("sendLevelAnalytics", kTwoTexts, {level, progress});
}
void sendLevelSuccessAnalytics(const char* level) { callApp("sendLevelSuccessAnalytics", kOneText, {level}); }
void setLanguageJNI() { callApp("setLanguage", kNoArgs); }
