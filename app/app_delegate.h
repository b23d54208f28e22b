// The game's application delegate: launch, background and foreground, the
// first-run saved state and the score-service posts.
#pragma once

#include "eng/application.h"

class AppDelegate : public eng::Application {
public:
    AppDelegate() = default;
    ~AppDelegate() override;

    // Launch: GL view, banner hidden, director set up (content scale 1, no
    // statistics, 1/120 s frames), first-run values, then the title scene.
    bool applicationDidFinishLaunching() override;
    // Pauses the director; in a level the overlay pauses the level, elsewhere
    // the music pauses.
    void applicationDidEnterBackground() override;
    // Resumes the director; the music resumes only outside a level (a level
    // comes back with its pause menu open).
    void applicationWillEnterForeground() override;

    // The delegate that launched; null before launch.
    static AppDelegate* sharedInstance();

    // Writes every first-run value once per install ("VersionA" guards it).
    void setUserDefaults();
    // Posts the five leaderboards and every achievement the lifetime
    // counters have reached, all of them again on every call.
    void calculateAchievements();
    // "playedTime" plus one, without a flush.
    void timeCount();
};
