// Plays real level scenes with enemies, power-ups and thrown cones in them:
// a legend for the enemy and power-up markers, and ways to find, place and
// freeze the objects of `enemies`.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "level/objects/object_record.h"
#include "level_ui/game_gui.h"
#include "play_fixture.h"

namespace enemy_test {

namespace tile = level::tile;
using pack::Layer;

// The play legend and one character per enemy, sniper, guardian and power-up
// marker of "Info".
inline pack::Legend enemyLegend() {
    pack::Legend legend = play_test::playLegend();
    legend.set('f', Layer::Info, tile::kSmallFry)
        .set('r', Layer::Info, tile::kRedSnail)
        .set('n', Layer::Info, tile::kBlueSnail)
        .set('p', Layer::Info, tile::kPincher)
        .set('y', Layer::Info, tile::kSpiky)
        .set('W', Layer::Info, tile::kWasp)
        .set('F', Layer::Info, tile::kFireball)
        .set('d', Layer::Info, tile::kBird)
        .set('e', Layer::Info, tile::kBumblebee)
        .set('k', Layer::Info, tile::kFish)
        .set('j', Layer::Info, tile::kJellyfish)
        .set('N', Layer::Info, tile::kSniper)
        .set('G', Layer::Info, tile::kGuardian)
        .set('1', Layer::Info, tile::kHeart)
        .set('2', Layer::Info, tile::kClock)
        .set('3', Layer::Info, tile::kRunFaster)
        .set('4', Layer::Info, tile::kJumpHigher)
        .set('5', Layer::Info, tile::kInvulnerability)
        .set('c', Layer::Info, tile::kCoin);
    return legend;
}

// A level 300 tiles wide with ground along rows 16 and 17 and the picture
// standing on it at the left, drawn with the enemy legend.
inline pack::LevelFixture enemyMap(const std::vector<std::string>& rows, int width = 300) {
    pack::LevelFixture map(width, 18);
    map.fill(Layer::Items, 0, 16, width, 2, 3);
    map.paint(0, 16 - static_cast<int>(rows.size()), rows, enemyLegend());
    return map;
}

// A layer point far left of and below every view.
inline const eng::Vec2 kOutOfView{-5000.f, -5000.f};

// The default try in a window 854 pixels wide at the small tile size and
// layer scale 1: 31 tiles of the level in view.
inline play_test::Try wideView() { return play_test::inWindow(854.f, 320.f); }

class EnemyTest : public play_test::PlayTest {
protected:
    // The n-th object of `enemies` whose kind word is `kind`.
    eng::Sprite* find(float kind, int n = 0) const {
        for (const eng::Ptr<eng::Sprite>& s : *g->enemies)
            if (s->objKind == kind && n-- == 0) return s.get();
        return nullptr;
    }
    // Parks every object of `enemies` but those kept out of the view, where
    // culling hides them: they are frozen (cones still meet them).
    void freezeAllBut(std::initializer_list<const eng::Sprite*> keep = {}) {
        for (const eng::Ptr<eng::Sprite>& s : *g->enemies) {
            if (std::find(keep.begin(), keep.end(), s.get()) != keep.end()) continue;
            s->setVisible(false);
            s->setPosition(kOutOfView);
        }
    }
    // An object's place on the map (layer position less the map's).
    eng::Vec2 onMapOf(const eng::Node* n) const { return n->position() - g->tileMap->position(); }
    void putOnMapAt(eng::Node* n, eng::Vec2 p) { n->setPosition(p + g->tileMap->position()); }

    // The player standing on the ground (row 15) with his feet at map x.
    void standAt(float x) {
        putOnMap({x, 2 * g->tileSize + 2 * g->unit});
        stand();
        g->airborne = false;
        g->invulnerableFrames = 0;
    }

    int score() const { return g->gui->score; }
    int kills() const { return g->gui->kills; }
    int health() const { return g->gui->health; }
};

}  // namespace enemy_test
