// Calls to the phone's Java side, one plain function per service. Each calls
// a static void method by name and signature with the texts as Java strings
// and returns nothing; a Java side without the class or method makes the
// call a no-op. Safe to call every frame.
#pragma once

// Ad banner; placement "1", "2", "3" or "Haha".
void showAdsJNI(const char* placement);
void hideAdsJNI(const char* text);
// Web or store link (see app/links.h).
void openExtURLJNI(const char* url);
void loadAdsAndScoreloopJNI();
// Two-button message box of the engine's activity. The message comes first
// here; Java receives title, message, buttons, dialog id. No message: no
// call. No title: an empty one.
void showMessageBoxJNINew(const char* message, const char* title, const char* button1, const char* button2,
                          const char* dialogId);
void openDashboardJNI();
void openFacebookJNI();
void postLeaderboardJNI(const char* leaderboardId, const char* value);
void postAchievementJNI(const char* achievementId);
void loadInterstitial();
void showInterstitial();
void sendLevelAnalytics(const char* level, const char* progress);
void sendLevelSuccessAnalytics(const char* level);
// Asks for the device language; the answer arrives through the language entry.
void setLanguageJNI();
