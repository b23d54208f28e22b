// The overlay over a running level: the counters along the top edge, the
// four control-button pictures, the guardian bar, the intro card's bands and
// the hidden pieces of the pause and end screens, plus the state the level
// scene reads and writes while it plays.
//
// The level scene creates it with newgameGUI() and adds it as its child at
// z 6. Construction does everything (there is no separate init step that
// matters), loads the slot's values and sets the shared instance.
#pragma once

#include <string>

#include "eng/layer.h"
#include "eng/label_bmfont.h"
#include "eng/menu.h"
#include "eng/ref.h"
#include "eng/sprite.h"
#include "eng/sprite_batch.h"
#include "eng/touch.h"
#include "eng/types.h"

class gameGUI : public eng::Layer {
public:
    // The font of every number and word the level shows.
    static constexpr const char* kFont = "Jump_GUI_font.fnt";

    // Allocates and constructs a new overlay; the parent it is added to keeps it.
    static eng::Ptr<gameGUI> newgameGUI();
    // The overlay built last. Set by construction and not cleared while that
    // overlay lives; null once it is gone (callers check it).
    static gameGUI* sharedInstance();

    // A point of the 480 x 320 design space mapped to the window
    // (display::designPoint): (x * W / 480, y * H / 320).
    static eng::Vec2 designPoint(float x, float y);
    // The "Language" setting as picture names spell it: "German", "English",
    // or "French" for any other.
    static std::string languageSuffix();

    ~gameGUI() override;

    // Engine handlers: touches only for the tutorial and hint pictures; the
    // back key does nothing during a level.
    void touchesBegan(const eng::TouchSet& touches) override;
    void touchesMoved(const eng::TouchSet& touches) override;
    void touchesEnded(const eng::TouchSet& touches) override;
    bool init() override;
    void keyBackClicked() override;

    // ---- slot snapshot -------------------------------------------------------
    void resetAll();
    void saveToUserDefaults();

    // ---- counters and the level scene's services ---------------------------
    void addCoin();
    void addZapfen();
    void subZapfen();
    void addPunkte(int points);
    void addGoldTopf(int n);
    void addHerz();
    // The health left; the level scene kills the player at 0 or less.
    int subHerz();
    void addTime();
    void addItem();
    void addStone();
    void addWizardBalken();
    void hitGuardian();
    // The overlay's frame step, run by the level scene's loop.
    void Update();
    // The one-second step (called by Update only).
    void Time();
    // Icon animation, every 0.083 s.
    void animationTick(float dt);

    // ---- control-button looks ----------------------------------------------
    void rightButton(bool pressed);
    void leftButton(bool pressed);
    void jumpButton(bool pressed);
    void shootButton(bool pressed);

    // ---- intro card, level music and slides --------------------------------
    void gameStarts();
    void IntroSound();
    void startBGSound();
    void startEffectIn();
    void startEffectOut();
    // Takes a node of the card off the overlay (end of its moves).
    void Loeschen(eng::Node* node);

    // ---- pause menu ---------------------------------------------------------
    void pushBreak();
    void pushResume();
    void BreakVisibility();
    void pushSound(eng::Ref* sender);
    void pushMusic(eng::Ref* sender);
    void pushPromoApp(eng::Ref* sender);

    // ---- controls tutorial and hint pictures --------------------------------
    void Tutorial1();
    void Tutorial2();
    void finishTutorial();

    // ---- lost screen, retry and map -----------------------------------------
    void gameOver();
    void LevelLostSound();
    void pushRestart(eng::Ref* sender);
    void pushMainMenu(eng::Ref* sender);

    // ---- won screen, time bonus and records ---------------------------------
    void gewonnen();
    void GoldtopfSound(eng::Node* node);
    void TimePoints(eng::Node* node);
    void remUp(float dt);
    void removeStoryLayer();
    void pushNext(eng::Ref* sender);
    void pushFacebook(eng::Ref* sender);
    void pushTwitter(eng::Ref* sender);

    // ---- fields, in their fixed order ---------------------------------------
    float hudScale = 0.f;
    eng::SpriteBatch* guiBatch = nullptr;
    eng::SpriteBatch* menuBatch = nullptr;
    eng::SpriteBatch* tutorialBatch = nullptr;
    eng::SpriteBatch* guardianPreviewBatch = nullptr;
    eng::LabelBMFont* livesLabel = nullptr;
    eng::LabelBMFont* scoreLabel = nullptr;
    eng::LabelBMFont* coinLabel = nullptr;
    eng::LabelBMFont* zapfenLabel = nullptr;
    eng::LabelBMFont* timeLabel = nullptr;
    eng::LabelBMFont* wonScoreLabel = nullptr;
    eng::Sprite* healthIcon1 = nullptr;
    eng::Sprite* healthIcon2 = nullptr;
    eng::Sprite* healthIcon3 = nullptr;
    eng::Sprite* armourIcon = nullptr;
    eng::Sprite* topfIcon1 = nullptr;
    eng::Sprite* topfIcon2 = nullptr;
    eng::Sprite* topfIcon3 = nullptr;
    eng::Sprite* livesIcon = nullptr;
    eng::Sprite* coinIcon = nullptr;
    eng::Sprite* timeIcon = nullptr;
    eng::Sprite* zapfenIcon = nullptr;
    eng::Sprite* rightButtonIcon = nullptr;
    eng::Sprite* leftButtonIcon = nullptr;
    eng::Sprite* jumpButtonIcon = nullptr;
    eng::Sprite* shootButtonIcon = nullptr;
    eng::Sprite* topBar = nullptr;
    eng::Sprite* wizardBalken = nullptr;
    eng::Sprite* wizardBalkenFrame = nullptr;
    eng::Sprite* wizardBalkenBack = nullptr;
    eng::LayerColor* hintShade = nullptr;
    eng::Sprite* hintBackground = nullptr;
    eng::Sprite* hintPicture = nullptr;
    int checkPoint = 0;
    int lives = 0;
    int health = 0;
    int coins = 0;
    int coinTotal = 0;
    int zapfen = 0;
    int shownScore = 0;
    int kills = 0;
    int levelNumber = 0;
    int timeLeft = 250;
    int score = 0;
    int secondTick = 100;
    int steine = 0;
    int items = 0;
    int tutorialStep = 0;
    int bonusSeconds = 0;
    int zapfenCap = 10;
    int graphicsLevel = 0;
    bool topfA = false;
    bool topfB = false;
    bool topfC = false;
    bool levelLost = false;
    bool timeOver = false;
    bool armourAllowed = false;
    float winWidth = 0.f;
    float winHeight = 0.f;
    float tilePixels = 0.f;
    float sizeFactor = 1.f;
    eng::Sprite* soundPicture = nullptr;
    eng::Sprite* soundPicturePressed = nullptr;
    eng::Sprite* musicPicture = nullptr;
    eng::Sprite* musicPicturePressed = nullptr;
    eng::Sprite* endBackdrop = nullptr;
    eng::Sprite* pauseTitle = nullptr;
    eng::MenuItemSprite* resumeItem = nullptr;
    eng::MenuItemSprite* retryItem = nullptr;
    eng::MenuItemSprite* mapItem = nullptr;
    eng::MenuItemSprite* promoItem = nullptr;
    eng::MenuItemSprite* soundItem = nullptr;
    eng::MenuItemSprite* musicItem = nullptr;
    eng::MenuItemSprite* nextItem = nullptr;
    eng::MenuItemSprite* facebookItem = nullptr;
    eng::MenuItemSprite* twitterItem = nullptr;
    eng::Menu* pauseMenu = nullptr;
    eng::LayerColor* introBandTop = nullptr;
    eng::LayerColor* introBandBottom = nullptr;
    eng::LayerColor* introShade = nullptr;
    eng::LayerColor* tutorialShade1 = nullptr;
    eng::LayerColor* tutorialShade2 = nullptr;
    eng::LayerColor* tutorialShade3 = nullptr;
    eng::LayerColor* pauseShade = nullptr;
    eng::Sprite* lostTitle = nullptr;
    eng::Sprite* pauseBoard = nullptr;
    eng::Sprite* pauseWorldTitle = nullptr;
    eng::Sprite* tutorialText1 = nullptr;
    eng::Sprite* tutorialText2 = nullptr;
    eng::Sprite* tutorialText3 = nullptr;
    eng::LabelBMFont* cardLivesLabel = nullptr;
    eng::LabelBMFont* cardLevelLabel = nullptr;
    eng::LabelBMFont* cardWorldLabel = nullptr;
    eng::LabelBMFont* lostLivesLabel = nullptr;
    bool pausedOnce = false;
    bool noLivesLeft = false;
    bool inputBlocked = true;
    bool soundOn = false;
    bool levelWon = false;
    bool timeBonusPending = true;
    bool musicOn = false;
    bool nextPressed = false;
    bool nextLevelReached = false;
    eng::Layer* storyLayer = nullptr;

    // The guardian bar's horizontal scale after the last hit (the level
    // scene's guardian reads it).
    float guardianBarScale = 0.f;

    // Set by the first of retry, map, next and continue: the level is being
    // left, the others do nothing and the overlay's menus take no touches.
    bool leaving = false;
    // The pause menu is open (from pushBreak until pushResume).
    bool pauseOpen = false;
    // The lost screen's menu of the continue button, after a final game over.
    eng::Menu* continueMenu = nullptr;

    // Level ends (lost or won) counted modulo 4, shared by every overlay:
    // every fourth loads an interstitial ad.
    static int levelEndCount;

    // Icon animation indices, shared by every overlay and kept across levels:
    // the coin and pine-cone cell (0 to 15, starts at 0) and the clock cell
    // (0 to 11, starts at 9).
    static int coinFrameIndex;
    static int clockFrameIndex;

    // Size of one animation cell of the strip icons (A high, B wide), taken
    // from the coin strip's texture at construction.
    float cellHeight = 0.f;
    float cellWidth = 0.f;

protected:
    gameGUI();

private:
    void buildHud();
    void buildButtons();
    void buildMenu();
    void buildCardAndShades();
    void buildGuardianBar();
    void decideTutorial();
    void extraLife();
    // Coins counted in the level and in the lifetime total; each 100 in the
    // level become a life.
    void countCoins(int n);
    // The intro card's numbers: the world (1 to 8) and the level in it (1 to 8).
    int cardWorld() const { return (levelNumber - 1) / 8 + 1; }
    int cardLevelInWorld() const { return (levelNumber - 1) % 8 + 1; }
    void pulseCounter(eng::Node* icon, eng::Node* label, float iconPeak);
    void slideHud(float direction, bool animated);

    // The end screens' shared steps.
    void countLevelEnd();
    // The backdrop of the lost and won screens at z, window-filling.
    eng::Sprite* addEndBackdrop(int z);
    // A frame of the end screens at z, scale s, transparent until it fades in.
    eng::Sprite* addScreenPicture(const std::string& frameName, eng::Vec2 at, int z);
    // Shows or hides a pause-menu item: a hidden one is transparent and takes
    // no taps.
    static void offerItem(eng::MenuItem* item, bool offered);
    // The first of the ways out: false when the level is already being left.
    bool startLeaving();
    // Builds the next level scene and replaces the running one through the
    // transition into a level (shared by retry, continue and next, after
    // startLeaving has shut the menus).
    void restartLevel();
    // The time-bonus step as an interval timer.
    void timePointsTick(float dt);

    // Controls tutorial and hint pictures.
    eng::Sprite* showTutorialText(int n, eng::Vec2 at);
    void dismissTutorialText(eng::Sprite*& text, float seconds);
    void advanceTutorial();
    void closeHint();
    void forgetChild(eng::Node* node);
};
