// The title menu: the game's first scene, one layer that shows four screens
// in turn (0 title, 1 save slots, 2 options, 3 About credits).
//
// Its construction writes what the later scenes rely on ("tileSize",
// "inGame" false), starts the title music, shows the rate or like dialog,
// builds the animated headline and either waits for the first tap
// (first launch) or builds the title buttons at once. A slot button leads to
// the map (scenes::mapScene); the promotion screen is pushed over it once
// per install (scenes::promotionScene).
//
// Where each part lives:
//   menu_scene.cpp    construction, dialogs, the back key and the returns to
//                     the title screen, the touch gate
//   menu_buttons.cpp  title buttons, headline animations, the social and
//                     score-service buttons, the promotion screen's start
//   menu_slots.cpp    the save-slot screen
//   menu_options.cpp  options: sound and music switches, language
//   menu_credits.cpp  About credits, the touch handlers and the scroll step
#pragma once

#include "app/live_scene.h"
#include "eng/label_bmfont.h"
#include "eng/layer.h"
#include "eng/menu.h"
#include "eng/ref.h"
#include "eng/sprite.h"
#include "eng/sprite_batch.h"
#include "eng/touch.h"
#include "eng/types.h"

class MenuScene : public scenes::LiveScene<MenuScene, scenes::Live::title> {
public:
    // Screens, the values of `screen`.
    enum Screen { kTitleScreen = 0, kSlotScreen = 1, kOptionsScreen = 2, kAboutScreen = 3 };

    bool init() override;
    // The credits' scroll step (scheduled only while they are open).
    void update(float dt) override;
    void touchesBegan(const eng::TouchSet& touches) override;
    void touchesMoved(const eng::TouchSet& touches) override;
    void touchesEnded(const eng::TouchSet& touches) override;
    // Title: quits. Slots and options: back to the title. Credits: back to
    // the options. Only the title ignores the touch gate.
    void keyBackClicked() override;

    // Stores the level (1 to 4) as "performanceLevel" and flushes; the title
    // looks the same at every level.
    void setPerformanceLevel(int level);

    // ---- screens and the touch gate (menu_scene.cpp) --------------------------
    // Opens the gate; the end of a delayed call after each screen change.
    void enableTouch(eng::Node* node);
    void pushBack1(eng::Ref* sender);  // slots -> title
    void pushBack2(eng::Ref* sender);  // does nothing
    void pushBack4(eng::Ref* sender);  // options -> title

    // ---- title buttons and animations (menu_buttons.cpp) ----------------------
    // Builds the title buttons once and slides them in, or with "SlotStart"
    // opens the slot screen at once.
    void startMenu();
    // Blink of the headline figure, every 0.07 s.
    void AnimationUpdate();
    // One to three sparkles over the headline, every 0.7 s.
    void HeadAnimation(eng::Node* node);
    // The figure has dropped: it rocks and bobs, with four dust puffs.
    void HeadTwoEffekt(eng::Node* node);
    // One step of a dust puff (its counter in objPhase).
    void AnimationFog(eng::Node* puff);
    // End of a sparkle.
    void animateHead(eng::Node* sparkle);
    void pushGameCenter(eng::Ref* sender);
    void pushTwitter(eng::Ref* sender);
    void pushFacebook(eng::Ref* sender);
    void pushCrossPromo(eng::Ref* sender);
    // End of the title buttons' fade-in: the promotion screen, once per install.
    void loadPromo();

    // ---- save slots (menu_slots.cpp) ------------------------------------------
    void pushPlay(eng::Ref* sender);
    void pushState1(eng::Ref* sender);
    void pushState2(eng::Ref* sender);
    void pushState3(eng::Ref* sender);
    // End of the loading picture's fade-in: off to the map.
    void startGameScene(eng::Node* node);
    // World and level in world of a reached level, into slotWorld and
    // slotLevelInWorld; a level below 1 counts as 1.
    void calcWorld(int level);
    void pushDelete1(eng::Ref* sender);
    void pushDelete2(eng::Ref* sender);
    void pushDelete3(eng::Ref* sender);
    void pushNO1(eng::Ref* sender);
    void pushNO2(eng::Ref* sender);
    void pushNO3(eng::Ref* sender);
    void pushOK1(eng::Ref* sender);
    void pushOK2(eng::Ref* sender);
    void pushOK3(eng::Ref* sender);

    // ---- options (menu_options.cpp) -------------------------------------------
    void pushOption(eng::Ref* sender);
    void pushSound(eng::Ref* sender);
    void pushMusic(eng::Ref* sender);
    void pushLanguage(eng::Ref* sender);

    // ---- About credits (menu_credits.cpp) -------------------------------------
    void pushAbout(eng::Ref* sender);
    void pushBack3(eng::Ref* sender);  // credits -> options

    // ---- fields ----------------------------------------------------------------
    // Credits.
    eng::LayerColor* topBand = nullptr;
    eng::LayerColor* bottomBand = nullptr;
    eng::LayerColor* dimLayer = nullptr;
    eng::Sprite* aboutHeader = nullptr;
    eng::LayerColor* creditsLayer = nullptr;  // built-once marker
    eng::Sprite* creditsTitle = nullptr;
    eng::Sprite* creditsPicture = nullptr;
    eng::Sprite* creditsRunner = nullptr;
    eng::Sprite* creditsEnemy = nullptr;
    eng::Sprite* creditsIdle = nullptr;
    eng::Sprite* creditsDecor = nullptr;
    eng::Sprite* engineLogo = nullptr;
    eng::Sprite* appIcon = nullptr;
    float scrollPrevY = 0.f;
    float scrollLastY = 0.f;
    // Design units per frame; kFlingPending marks a touch not yet turned into a fling.
    float scrollVelocity = 0.f;
    bool scrollDragging = false;
    eng::Vec2 scrollDelta;

    // Options.
    eng::MenuItemSprite* soundItem = nullptr;
    eng::MenuItemSprite* musicItem = nullptr;
    eng::MenuItemSprite* aboutItem = nullptr;
    eng::MenuItemSprite* languageItem = nullptr;
    eng::Menu* optionsMenu = nullptr;  // built-once marker
    eng::Sprite* soundPicture = nullptr;
    eng::Sprite* soundPictureSelected = nullptr;
    eng::Sprite* musicPicture = nullptr;
    eng::Sprite* musicPictureSelected = nullptr;
    eng::Sprite* aboutButtonHead = nullptr;
    eng::Sprite* languageFlag = nullptr;
    eng::Sprite* languageHead = nullptr;

    // Save slots, one row per slot A, B, C.
    eng::MenuItemSprite* deleteItem1 = nullptr;
    eng::MenuItemSprite* deleteItem2 = nullptr;
    eng::MenuItemSprite* deleteItem3 = nullptr;
    eng::Menu* deleteMenu = nullptr;
    eng::MenuItemSprite* okItem1 = nullptr;
    eng::MenuItemSprite* okItem2 = nullptr;
    eng::MenuItemSprite* okItem3 = nullptr;
    eng::MenuItemSprite* noItem1 = nullptr;
    eng::MenuItemSprite* noItem2 = nullptr;
    eng::MenuItemSprite* noItem3 = nullptr;
    eng::Menu* confirmMenu = nullptr;
    eng::MenuItemSprite* slotItem1 = nullptr;
    eng::MenuItemSprite* slotItem2 = nullptr;
    eng::MenuItemSprite* slotItem3 = nullptr;
    eng::Menu* slotMenu = nullptr;  // built-once marker
    eng::Sprite* slotPicture1 = nullptr;
    eng::Sprite* slotPicture2 = nullptr;
    eng::Sprite* slotPicture3 = nullptr;
    eng::Sprite* goldIcon1 = nullptr;
    eng::Sprite* goldIcon2 = nullptr;
    eng::Sprite* goldIcon3 = nullptr;
    eng::LabelBMFont* levelLabel1 = nullptr;
    eng::LabelBMFont* levelLabel2 = nullptr;
    eng::LabelBMFont* levelLabel3 = nullptr;
    eng::LabelBMFont* goldLabel1 = nullptr;
    eng::LabelBMFont* goldLabel2 = nullptr;
    eng::LabelBMFont* goldLabel3 = nullptr;
    eng::Sprite* newGameLabel1 = nullptr;
    eng::Sprite* newGameLabel2 = nullptr;
    eng::Sprite* newGameLabel3 = nullptr;
    eng::Sprite* confirmPicture1 = nullptr;
    eng::Sprite* confirmPicture2 = nullptr;
    eng::Sprite* confirmPicture3 = nullptr;

    // Title screen.
    eng::MenuItemSprite* promoHangItem = nullptr;
    eng::Menu* promoHangMenu = nullptr;
    eng::MenuItemSprite* playItem = nullptr;
    eng::MenuItemSprite* optionItem = nullptr;
    eng::MenuItemSprite* scoreItem = nullptr;
    eng::MenuItemSprite* facebookItem = nullptr;
    eng::MenuItemSprite* twitterItem = nullptr;
    eng::Menu* titleMenu = nullptr;  // null until the title buttons are built
    eng::Sprite* tapToStartPicture = nullptr;
    eng::Sprite* bottomBarPicture = nullptr;
    eng::Sprite* followUsPicture = nullptr;
    eng::Sprite* playLabel = nullptr;
    eng::Sprite* headlineText = nullptr;
    // The title figure; its tag counts the blink cycle.
    eng::Sprite* headlineTwo = nullptr;
    eng::Sprite* signPicture = nullptr;
    // Its texture gives the sparkles.
    eng::SpriteBatch* coinsBatch = nullptr;
    eng::SpriteBatch* menuBatch = nullptr;
    bool soundOn = false;
    // From construction until the title buttons are built.
    bool tapPending = false;
    // Screen changes and the back key (but on the title) act only while set.
    bool touchAllowed = false;
    bool musicOn = false;
    bool aboutOpen = false;
    float winWidth = 0.f;
    float winHeight = 0.f;
    // "tileSize": the side of the sparkle and dust-puff cells.
    float tilePixels = 0.f;
    int slotWorld = 0;
    int slotLevelInWorld = 0;
    int screen = kTitleScreen;

    // scrollVelocity of a touch that has not been let go yet.
    static constexpr float kFlingPending = 1000.f;
    // Volumes of the switches when on.
    static constexpr float kEffectsVolume = 1.f;
    static constexpr float kMusicVolume = 0.3f;

protected:
    MenuScene() = default;
    template <class L>
    friend eng::Ptr<L> scenes::createLayer();

private:
    // Construction steps (menu_scene.cpp).
    void showLaunchDialog();
    void showTapToStart();
    void buildHeadline();
    // Closes the gate and opens it `delay` seconds later.
    void closeGateFor(float delay);

    // Title screen pieces shared by the screen changes (menu_buttons.cpp).
    void slideTitleButtonsOut();
    void slideTitleButtonsBack(float playDelay, float scoreDelay);
    // The sign and the hanging button dim to 100 and come back.
    void pulseSign(float delay);
    void loopFollowUs();
    void hideFollowUs();
    eng::Ptr<eng::Sprite> makeSparkle();

    // Slot rows (menu_slots.cpp).
    void buildSlotScreen();
    void startSlot(int row);
    void openDeletePanel(int row);
    void closeDeletePanel(int row);
    void eraseSlot(int row);
    // The five pieces of each row move right by one window, row after row.
    void slideSlotsOut();

    // Options (menu_options.cpp).
    void buildOptionsScreen();
    // The four buttons move by `designX` (0.45 s), switches first.
    void slideOptionButtons(float designX, float switchesDelay, float languageDelay, float aboutDelay);

    // Credits (menu_credits.cpp).
    void buildCredits();
    void wrapCredits();
};
