// The save-slot screen: three rows for the slots A, B and C, each a slot
// button (its picture, gold total and reached level, or the new-game
// picture), a delete button and a confirm panel with OK and NO. A slot
// button leads through the loading picture and a fade to the map.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/display.h"
#include "app/first_run.h"
#include "app/pictures.h"
#include "app/language.h"
#include "app/scene_routes.h"
#include "app/slot_keys.h"
#include "eng/actions.h"
#include "eng/audio_player.h"
#include "eng/director.h"
#include "eng/log.h"
#include "eng/settings.h"
#include "eng/transition.h"
#include "menu/menu_scene.h"

using display::designPoint;
using eng::CallFuncN;
using eng::DelayTime;
using eng::EaseInOut;
using eng::FadeIn;
using eng::FadeTo;
using eng::MoveBy;
using eng::Sequence;

namespace {

using Item = eng::MenuItemSprite* MenuScene::*;
using Picture = eng::Sprite* MenuScene::*;
using Label = eng::LabelBMFont* MenuScene::*;
using Push = void (MenuScene::*)(eng::Ref*);

// One row of the screen: its fields, handlers and places.
struct SlotRow {
    int slot;
    Item slotItem, deleteItem, okItem, noItem;
    Picture slotPicture, goldIcon, newGameLabel, confirmPicture;
    Label levelLabel, goldLabel;
    const char* slotFrame;
    Push pushState, pushDelete, pushOK, pushNO;
    float designY;     // the slot button's height
    float loadingY;    // the loading picture's, when this slot starts
    float liftY;       // the started slot moves to the middle
    float slideDelay;  // coming in
    float backDelay;   // leaving on the back key
};
const SlotRow kSlotRows[] = {
    {1, &MenuScene::slotItem1, &MenuScene::deleteItem1, &MenuScene::okItem1, &MenuScene::noItem1,
     &MenuScene::slotPicture1, &MenuScene::goldIcon1, &MenuScene::newGameLabel1, &MenuScene::confirmPicture1,
     &MenuScene::levelLabel1, &MenuScene::goldLabel1, "SlotOne.png", &MenuScene::pushState1, &MenuScene::pushDelete1,
     &MenuScene::pushOK1, &MenuScene::pushNO1, 195.f, 189.f, -58.f, 0.1f, 0.f},
    {2, &MenuScene::slotItem2, &MenuScene::deleteItem2, &MenuScene::okItem2, &MenuScene::noItem2,
     &MenuScene::slotPicture2, &MenuScene::goldIcon2, &MenuScene::newGameLabel2, &MenuScene::confirmPicture2,
     &MenuScene::levelLabel2, &MenuScene::goldLabel2, "SlotTwo.png", &MenuScene::pushState2, &MenuScene::pushDelete2,
     &MenuScene::pushOK2, &MenuScene::pushNO2, 142.f, 136.f, 0.f, 0.15f, 0.05f},
    {3, &MenuScene::slotItem3, &MenuScene::deleteItem3, &MenuScene::okItem3, &MenuScene::noItem3,
     &MenuScene::slotPicture3, &MenuScene::goldIcon3, &MenuScene::newGameLabel3, &MenuScene::confirmPicture3,
     &MenuScene::levelLabel3, &MenuScene::goldLabel3, "SlotThree.png", &MenuScene::pushState3,
     &MenuScene::pushDelete3, &MenuScene::pushOK3, &MenuScene::pushNO3, 89.f, 83.f, 58.f, 0.2f, 0.1f},
};

const SlotRow& rowOf(int row) { return kSlotRows[row - 1]; }

std::string keyOf(int slot, const char* name) { return slotKeyFor(slot, name, kPlayerSlots).value_or(""); }

int slotInt(int slot, const char* name) { return eng::Settings::shared().getInt(keyOf(slot, name), 0); }

// World and level in world of a reached level; a level below 1 (a missing
// key) counts as the first.
std::pair<int, int> worldAndLevel(int level) {
    if (level < 1) level = 1;
    if (level % 8 == 0) return {level / 8, 8};
    return {level / 8 + 1, level % 8};
}

constexpr float kSlideTime = 0.45f;
constexpr float kPanelFade = 0.3f;
constexpr float kStartFade = 0.1f;
constexpr float kStartMove = 0.3f;
constexpr float kLoadingScale = 0.85f;
constexpr float kMapFade = 1.f;
constexpr float kGate = 0.8f;

void fadeTo(eng::Node* node, float time, uint8_t opacity) {
    if (node) node->runAction(FadeTo::create(time, opacity));
}

// Groups of a row's nodes that move or fade together.
using Nodes = std::vector<eng::Node*>;
// What comes in and leaves with the screen.
Nodes slidingPieces(MenuScene& m, const SlotRow& r) {
    return {m.*r.slotItem, m.*r.deleteItem, m.*r.confirmPicture, m.*r.okItem, m.*r.noItem};
}
// A used slot's progress, with its delete button.
Nodes progressPieces(MenuScene& m, const SlotRow& r) {
    return {m.*r.levelLabel, m.*r.slotPicture, m.*r.goldIcon, m.*r.deleteItem, m.*r.goldLabel};
}
Nodes confirmPanel(MenuScene& m, const SlotRow& r) { return {m.*r.confirmPicture, m.*r.okItem, m.*r.noItem}; }

}  // namespace

// ---- opening -------------------------------------------------------------------------

void MenuScene::pushPlay(eng::Ref*) {
    if (!touchAllowed) return;
    eng::Settings& settings = eng::Settings::shared();
    screen = kSlotScreen;
    settings.setBool("Multiplayer", false);
    settings.flush();
    if (!slotMenu) buildSlotScreen();

    // 3.-4. A used slot shows its progress, a new one its picture.
    for (const SlotRow& r : kSlotRows) {
        const bool used = slotInt(r.slot, "tempPoints") != 0;
        (this->*r.newGameLabel)->setOpacity(used ? 0 : 255);
        for (eng::Node* n : progressPieces(*this, r)) n->setOpacity(used ? 255 : 0);
        (this->*r.confirmPicture)->setOpacity(0);
        for (Item i : {r.okItem, r.noItem}) {
            (this->*i)->setOpacity(0);
            (this->*i)->setEnabled(false);
        }
        (this->*r.slotItem)->setEnabled(true);
        (this->*r.deleteItem)->setEnabled(true);
    }

    // 5.-6. Back from the map the title buttons never came in.
    if (settings.getBool("SlotStart", false)) {
        settings.setBool("SlotStart", false);
        settings.flush();
    } else {
        eng::AudioPlayer::shared().playEffect("Button.ogg");
        slideTitleButtonsOut();
        optionItem->runAction(MoveBy::create(0.6f, designPoint(0.f, -320.f)));
    }
    pulseSign(0.f);
    hideFollowUs();

    // 7.-8. The rows come in one after the other.
    for (const SlotRow& r : kSlotRows) {
        for (eng::Node* n : slidingPieces(*this, r))
            n->runAction(Sequence::create(DelayTime::create(r.slideDelay),
                                          MoveBy::create(kSlideTime, eng::Vec2(-winWidth, 0.f))));
    }
    closeGateFor(kGate);
}

void MenuScene::buildSlotScreen() {
    const float scale = display::screenScale(winWidth);
    auto button = [this](const char* frame, Push push) { return frameButton(frame, this, push); };
    auto child = [](eng::Node* parent, eng::Ptr<eng::Sprite> sprite, double x, double y) {
        eng::Sprite* s = parent->addChild(sprite);
        s->setPosition(static_cast<float>(x), static_cast<float>(y));
        return s;
    };
    eng::Ptr<eng::MenuItemSprite> slots[3], deletes[3], oks[3], nos[3];
    for (const SlotRow& r : kSlotRows) {
        const int i = r.slot - 1;
        // 1.-5. Slot button, one window right of its place, and its delete button.
        slots[i] = button("ButtonBackground.png", r.pushState);
        eng::MenuItemSprite* slot = this->*r.slotItem = slots[i].get();
        const eng::Size size = slot->contentSize();
        const double w = size.width, h = size.height;
        this->*r.newGameLabel =
            child(slot, eng::Sprite::createWithSpriteFrameName(localizedFrame("neuesSpiel")), w / 2 + 2, h / 2 - 2);
        deletes[i] = button("Delete.png", r.pushDelete);
        eng::MenuItemSprite* del = this->*r.deleteItem = deletes[i].get();
        slot->setPosition(designPoint(720.f, r.designY));
        slot->setScale(scale);
        del->setScale(scale);
        del->setPosition(slot->positionX() + 3.5f * del->contentSize().width * del->scale(), slot->positionY());

        // 7.-8. The row's progress, in the button's own space.
        this->*r.slotPicture = child(slot, eng::Sprite::createWithSpriteFrameName(r.slotFrame), w / 5, h / 2);
        this->*r.goldIcon =
            child(slot, eng::Sprite::createWithSpriteFrameName("CollectedGold.png"), 3 * w / 5.3, h / 2);
        const auto [world, inWorld] = worldAndLevel(slotInt(r.slot, "tempLevel"));
        eng::LabelBMFont* gold = this->*r.goldLabel = slot->addChild(
            eng::LabelBMFont::create(eng::format("%d", slotInt(r.slot, "tempAllGold")), "Gold_font.fnt"));
        gold->setAnchorPoint(eng::Vec2(1.f, 0.5f));
        gold->setPosition(static_cast<float>(3 * w / 5.3), static_cast<float>(h / 2.8));
        eng::LabelBMFont* level = this->*r.levelLabel =
            slot->addChild(eng::LabelBMFont::create(eng::format("%d-%d", world, inWorld), "Orange_font.fnt"));
        level->setAnchorPoint(eng::Vec2(0.f, 0.5f));
        level->setPosition(static_cast<float>(4 * w / 5.2), static_cast<float>(h / 2));

        // 9.-10. The confirm panel.
        this->*r.confirmPicture = addChild(eng::Sprite::createWithSpriteFrameName(localizedFrame("delete")), 2);
        (this->*r.confirmPicture)->setScale(scale);
        oks[i] = button("deleteSlot_OK.png", r.pushOK);
        nos[i] = button("deleteSlot_NO.png", r.pushNO);
        this->*r.okItem = oks[i].get();
        this->*r.noItem = nos[i].get();
        oks[i]->setScale(scale);
        nos[i]->setScale(scale);
    }
    deleteMenu = addChild(eng::Menu::create(deletes[0], deletes[1], deletes[2]), 2);
    deleteMenu->setPosition(0.f, 0.f);
    slotMenu = addChild(eng::Menu::create(slots[0], slots[1], slots[2]), 1);
    slotMenu->setPosition(0.f, 0.f);
    confirmMenu = addChild(eng::Menu::create(oks[0], oks[1], oks[2], nos[0], nos[1], nos[2]), 2);
    confirmMenu->setPosition(0.f, 0.f);

    // 11. The panel over its slot button, one window right too.
    for (const SlotRow& r : kSlotRows) {
        const eng::MenuItemSprite* slot = this->*r.slotItem;
        const double width = slot->boundingBox().size.width;
        const double x = 1.5 * winWidth;
        const float y = slot->positionY();
        (this->*r.confirmPicture)->setPosition(static_cast<float>(x - 3.0 / 16.0 * width), y);
        (this->*r.okItem)->setPosition(static_cast<float>(x + (0.5 - 1 / 3.5) * width), y);
        (this->*r.noItem)->setPosition(static_cast<float>(x + (0.5 - 1 / 8.5) * width), y);
    }
}

void MenuScene::slideSlotsOut() {
    if (!slotMenu) return;
    for (const SlotRow& r : kSlotRows) {
        for (eng::Node* n : slidingPieces(*this, r))
            n->runAction(Sequence::create(DelayTime::create(r.backDelay),
                                          MoveBy::create(kSlideTime, designPoint(480.f, 0.f))));
    }
}

// ---- starting a slot ------------------------------------------------------------------

void MenuScene::pushState1(eng::Ref*) { startSlot(1); }
void MenuScene::pushState2(eng::Ref*) { startSlot(2); }
void MenuScene::pushState3(eng::Ref*) { startSlot(3); }

void MenuScene::startSlot(int row) {
    if (!touchAllowed) return;
    eng::Settings& settings = eng::Settings::shared();
    const SlotRow& r = rowOf(row);
    eng::AudioPlayer::shared().playEffect("Button.ogg");
    settings.setInt("currentSlot", r.slot);
    settings.flush();

    // 2. The loading picture takes the slot's place.
    eng::Sprite* loading = addChild(eng::Sprite::createWithSpriteFrameName(localizedFrame("laden")), 4);
    loading->setPosition(designPoint(240.f, r.loadingY));
    loading->setOpacity(0);
    loading->setScale(kLoadingScale * display::screenScale(winWidth));

    // 3. Nothing on this screen acts any more: a confirm button left enabled
    // in another row would erase that slot during the fade.
    for (const SlotRow& any : kSlotRows)
        for (Item i : {any.slotItem, any.deleteItem, any.okItem, any.noItem}) (this->*i)->setEnabled(false);

    // 4.-5. The row's pieces go; rows 1 and 3 move to the middle.
    Nodes pieces = progressPieces(*this, r);
    pieces.push_back(this->*r.newGameLabel);
    for (eng::Node* n : pieces) fadeTo(n, kStartFade, 0);
    if (r.liftY != 0.f) {
        const eng::Vec2 lift = designPoint(0.f, r.liftY);
        for (eng::Node* n : pieces) n->runAction(MoveBy::create(kStartMove, lift));
        loading->runAction(EaseInOut::create(MoveBy::create(kStartMove, lift), 1.f));
        (this->*r.slotItem)->runAction(EaseInOut::create(MoveBy::create(kStartMove, lift), 1.f));
    }

    // 6.-8.
    facebookItem->runAction(MoveBy::create(kStartMove, designPoint(0.f, -120.f)));
    twitterItem->runAction(MoveBy::create(kStartMove, designPoint(0.f, -120.f)));
    loading->runAction(Sequence::create(FadeIn::create(0.3f), CallFuncN::create(this, &MenuScene::startGameScene)));
    for (eng::Node* n : {static_cast<eng::Node*>(signPicture), static_cast<eng::Node*>(promoHangItem)}) {
        n->stopAllActions();
        fadeTo(n, 0.2f, 0);
    }

    // 9.-10. The other rows fade; the gate stays shut on this layer.
    for (const SlotRow& other : kSlotRows) {
        if (other.slot == r.slot) continue;
        fadeTo(this->*other.slotItem, kStartFade, 0);
        fadeTo(this->*other.newGameLabel, kStartFade, 0);
        for (eng::Node* n : progressPieces(*this, other)) fadeTo(n, kStartFade, 0);
        for (eng::Node* n : confirmPanel(*this, other)) fadeTo(n, kStartFade, 0);
    }
    touchAllowed = false;
}

void MenuScene::startGameScene(eng::Node*) {
    eng::Settings& settings = eng::Settings::shared();
    setSharedInstanceNULL();
    const int slot = settings.getInt("currentSlot", 0);
    if (!slotLetter(slot, kPlayerSlots)) {
        settings.flush();
        return;
    }
    calcWorld(slotInt(slot, "tempLevel"));
    settings.setInt(keyOf(slot, "WorldState"), slotWorld);
    settings.flush();

    // A slot never started begins with the first comic; a used one continues.
    int state = 1;
    if (slotInt(slot, "tempPoints") == 0) {
        settings.setInt(keyOf(slot, "tempPoints"), 1);
        settings.flush();
        state = 0;
    }
    if (eng::Ptr<eng::Scene> map = scenes::mapScene(state))
        eng::Director::instance().replaceScene(eng::TransitionFade::create(kMapFade, map.get(), eng::colors::black).get());
    settings.flush();
}

void MenuScene::calcWorld(int level) {
    const auto [world, inWorld] = worldAndLevel(level);
    slotWorld = world;
    slotLevelInWorld = inWorld;
    eng::log("SlotLevel: %d", level);
    eng::log("unlockTillLevel: %d", slotLevelInWorld);
    eng::log("unlockTillWorld: %d", slotWorld);
}

// ---- delete with confirmation ------------------------------------------------------------

void MenuScene::pushDelete1(eng::Ref*) { openDeletePanel(1); }
void MenuScene::pushDelete2(eng::Ref*) { openDeletePanel(2); }
void MenuScene::pushDelete3(eng::Ref*) { openDeletePanel(3); }
void MenuScene::pushNO1(eng::Ref*) { closeDeletePanel(1); }
void MenuScene::pushNO2(eng::Ref*) { closeDeletePanel(2); }
void MenuScene::pushNO3(eng::Ref*) { closeDeletePanel(3); }
void MenuScene::pushOK1(eng::Ref*) { eraseSlot(1); }
void MenuScene::pushOK2(eng::Ref*) { eraseSlot(2); }
void MenuScene::pushOK3(eng::Ref*) { eraseSlot(3); }

// The panel's fades run from where each piece is, so a transparent piece
// does not flash.
void MenuScene::openDeletePanel(int row) {
    const SlotRow& r = rowOf(row);
    eng::AudioPlayer::shared().playEffect("Button.ogg");
    (this->*r.slotItem)->setEnabled(false);
    (this->*r.deleteItem)->setEnabled(false);
    (this->*r.okItem)->setEnabled(true);
    (this->*r.noItem)->setEnabled(true);
    for (eng::Node* n : progressPieces(*this, r)) fadeTo(n, kPanelFade, 0);
    for (eng::Node* n : confirmPanel(*this, r)) fadeTo(n, kPanelFade, 255);
}

void MenuScene::closeDeletePanel(int row) {
    const SlotRow& r = rowOf(row);
    eng::AudioPlayer::shared().playEffect("Button.ogg");
    (this->*r.slotItem)->setEnabled(true);
    (this->*r.deleteItem)->setEnabled(true);
    (this->*r.okItem)->setEnabled(false);
    (this->*r.noItem)->setEnabled(false);
    for (eng::Node* n : progressPieces(*this, r)) fadeTo(n, kPanelFade, 255);
    for (eng::Node* n : confirmPanel(*this, r)) fadeTo(n, kPanelFade, 0);
}

void MenuScene::eraseSlot(int row) {
    const SlotRow& r = rowOf(row);
    eng::AudioPlayer::shared().playEffect("Delete.ogg");
    // The slot's first values; the map's pages ("WorldState", "LevelState") stay.
    writeSlotFirstValues(r.slot);
    eng::Settings::shared().flush();
    // The delete button and the progress stay away until the screen opens again.
    (this->*r.slotItem)->setEnabled(true);
    fadeTo(this->*r.newGameLabel, kPanelFade, 255);
    for (eng::Node* n : confirmPanel(*this, r)) fadeTo(n, kPanelFade, 0);
    (this->*r.okItem)->setEnabled(false);
    (this->*r.noItem)->setEnabled(false);
}
