/*
 * Neither function looks at a result: the page is asked for whether or not the achievement post
 * succeeded.
 */
#include "app/social_buttons.h"

#include "app/bridge.h"
#include "app/links.h"
#include "eng/audio_player.h"

void pressFacebookButton() {
    eng::AudioPlayer::shared().playEffect("Button.ogg");
    postAchievementJNI("6");
    openFacebookJNI();
}

void pressTwitterButton() {
    eng::AudioPlayer::shared().playEffect("Button.ogg");
    postAchievementJNI("7");
    openExtURLJNI(links::kSocialPage);
}
