// The surface of one body of water: a row of spring columns stepped every
// 1/120 s, pushed by splashes (the player, debris, its own rising bubbles),
// drawn as a white line strip at graphics levels 1 to 3 or as a row of point
// sprites at level 4.
//
// Coordinates are the layer's own: x runs from 0 at the water's left edge to
// w at its right; the calm line lies at y = -tilePixels/3 and the body reaches
// down to y = -h. Column i sits at x = i * dx().
#pragma once

#include <vector>

#include "eng/array.h"
#include "eng/layer.h"
#include "eng/ref.h"
#include "eng/sprite.h"
#include "eng/types.h"

class Waves : public eng::Layer {
public:
    // A surface for the rectangle (only its width and height count) with
    // damping 0.95 and weight 0.7.
    static eng::Ptr<Waves> wavesWithBounds(eng::Rect rect);

    // Builds the columns, bubbles and point sprites and starts the step timer.
    Waves(eng::Rect rect, float damping, float weight);
    ~Waves() override;

    // Draws the line strip below graphics level 4.
    void draw(eng::RenderQueue& queue, const eng::Affine& nodeToWorld) override;
    // Nothing to set up beyond the constructor.
    bool init() override;

    // The timer call-back, every 1/120 s.
    void step();
    // A splash at x (layer coordinates) with vertical speed v, negative
    // falling in.
    void makeSplashAt(float x, double v);
    // Graphics level 1 to 4: which of the sprites show.
    void setPerformanceLevel(int level);
    // Dark water: black point sprites.
    void setDark(bool dark);
    // The map's position, handed in every frame.
    void getPlayerPos(eng::Vec2 mapPosition);

    // Column spacing, w / (n - 1).
    float dx() const;
    // The two halves of a simulation step.
    void vertlet();
    void diffuse();

    // The surface built last, or null.
    static Waves* sharedInstance();
    static void setSharedInstanceNULL();

    // Plain fields, read by the level scene and the tests.
    float surfaceScale = 1.f;          // the level layer's scale
    float screenMargin = 0.f;          // layer width the scaling pushes off each side
    eng::Rect bounds;                  // the water body; only width and height count
    float weight = 0.7f;               // share a column keeps of itself when diffusing
    float damping = 0.95f;             // factor on every height when diffusing
    int columnCount = 0;               // n
    std::vector<float> previousHeights;  // one step back
    std::vector<float> heights;          // now; 0 is calm
    bool wide = false;                 // window wider than 854 pixels
    float surfaceWidth = 0.f;          // w
    float tilePixels = 27.f;           // the "tileSize" setting
    eng::Ptr<eng::Array<eng::Sprite>> bubbles;
    int graphicsLevel = 0;
    eng::Vec2 mapOffset;
    eng::Ptr<eng::Array<eng::Sprite>> points;  // one per column
    bool dark = false;

private:
    // Shown while x (layer coordinates) of something `width` wide lies in
    // the window part of the level layer.
    bool onScreen(float x, float width) const;
    void placeBubble(eng::Sprite* bubble, float x, float y);

    // The line strip's points in window pixels, kept from frame to frame so
    // drawing allocates nothing.
    std::vector<eng::Vec2> strip;
};
