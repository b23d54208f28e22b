// Beaten enemies and snails in their shells: the states counted in the kind
// word once an enemy is stomped, hit by a cone or struck from below. A
// squashed small fry lies flat and then leaves a coin or now and then a pine
// cone; a struck enemy falls off the screen, one knocked from below first
// flies up; a snail hides in its shell, shivers, and comes out again.
#include "eng/random.h"
#include "eng/sprite.h"
#include "level/game_scene.h"
#include "level/objects/movers.h"
#include "level/objects/object_record.h"

namespace level::obj {

namespace {

// ---- tuning, in u per frame ----------------------------------------------------------
// A knocked-up enemy rises by this times what is left of its count.
constexpr double kKnockUpRise = 0.25;
// A falling one drops by this times the frames it has fallen.
constexpr double kFallStep = 0.35;
// Below this height (in u) a falling enemy is gone.
constexpr float kGoneBelow = -20.f;
// One drop in seven is a pine cone.
constexpr uint32_t kDropChoices = 7;
constexpr uint32_t kConeDrop = 1;

// Hides a beaten enemy where nothing reaches it.
void park(eng::Sprite& s) {
    s.setVisible(false);
    s.setPosition(kParked);
}

// A coin or now and then a pine cone where the squashed enemy lay, half a
// tile higher, collected like a placed one.
void leaveDrop(GameScene& g, eng::Sprite& s) {
    const bool cone = eng::random() % kDropChoices == kConeDrop;
    eng::Ptr<eng::Sprite> drop = g.batchSprite(cone ? g.coneBatch : g.coinBatch);
    Collectable(*drop).kind = static_cast<float>(cone ? map_object::kPineCone : map_object::kCoin);
    drop->setPosition(s.position() - g.tileMap->position() + eng::Vec2(0.f, g.tileSize / 2));
    g.mapObjects->add(drop);
    g.tileMap->addChild(drop, 2);
}

// ---- shells -------------------------------------------------------------------------
// The pictures a shell shows on its way in and out, by its count.
struct ShellPicture {
    int count;
    const char* red;
    const char* blue;
};
constexpr ShellPicture kShellPictures[] = {
    {1001, "Snail_red_IntoShell0002.png", "Snail_blue_IntoShell0002.png"},
    {1011, "Snail_red_IntoShell0003.png", "Snail_blue_IntoShell0003.png"},
    {1021, "Snail_red_IntoShell0004.png", "Snail_blue_IntoShell0004.png"},
    {1031, "Snail_red_IntoShell0005.png", "Snail_blue_IntoShell0005.png"},
    {1561, "Snail_red_IntoShell0005.png", "Snail_blue_IntoShell0005.png"},
    {1571, "Snail_red_IntoShell0004.png", "Snail_blue_IntoShell0004.png"},
    {1581, "Snail_red_IntoShell0003.png", "Snail_blue_IntoShell0003.png"},
    {1591, "Snail_red_IntoShell0002.png", "Snail_blue_IntoShell0002.png"},
    {1601, "Snail_red_IntoShell0001.png", "Snail_blue_IntoShell0001.png"},
};

// Before it comes out the shell shivers: turning one way from the first
// count, back from the second, and the first way again from the third,
// until the last; the turns add up to nothing.
constexpr float kShiverFrom = 1500.f, kShiverBack = 1510.f, kShiverAgain = 1530.f, kShiverEnd = 1540.f;
constexpr float kShiverStep = 0.5f;  // degrees per frame

}  // namespace

void runDefeated(GameScene& g, eng::Sprite& s) {
    Enemy words(s);
    float& k = words.state;
    const float u = g.unit;
    k += 1.f;
    if (k == enemy_state::kDrop) {
        s.setVisible(false);
        leaveDrop(g, s);
        s.setPosition(kParked);
    } else if (k > enemy_state::kFallingEnd) {
        // Knocked up: the count runs down while it rises more and more slowly.
        k -= 2.f;
        s.setPositionY(static_cast<float>(s.positionY() + (k - enemy_state::kFallingEnd) * kKnockUpRise * u));
        if (k == enemy_state::kFallingEnd + 1) k = enemy_state::kDrop + 1;
    } else if (k > enemy_state::kDrop) {
        s.setPositionY(static_cast<float>(s.positionY() - (k - enemy_state::kDrop) * kFallStep * u));
        if (s.positionY() < kGoneBelow * u) park(s);
    }
}

void runShell(GameScene&, eng::Sprite& s) {
    Enemy words(s);
    float& k = words.state;
    k += 1.f;
    const bool red = words.phase == snail::kRed;
    for (const ShellPicture& p : kShellPictures)
        if (k == p.count) s.setDisplayFrameWithName(red ? p.red : p.blue);

    if (k >= kShiverFrom && k < kShiverBack)
        s.setRotation(s.rotation() + kShiverStep);
    else if (k >= kShiverBack && k < kShiverAgain)
        s.setRotation(s.rotation() - kShiverStep);
    else if (k >= kShiverAgain && k < kShiverEnd)
        s.setRotation(s.rotation() + kShiverStep);

    if (k >= enemy_state::kShellOut) {
        // Out again, and walking in this very frame.
        k = static_cast<float>(red ? enemy::kRedSnail : enemy::kBlueSnail);
        s.setDisplayFrameWithName(red ? "Snail_red_move0001.png" : "Snail_blue_move0001.png");
        s.setRotation(0.f);
        return;
    }
    k += 1.f;  // a shell counts two a frame
}

}  // namespace level::obj
