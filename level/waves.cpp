/*
 * Simulates a water surface as a row of columns, each with a current and a previous height, and
 * shows it as a line strip or as a row of point sprites, with bubbles rising beneath. The
 * constructor fixes the column count from the width and the display, and heights and points share
 * that index from then on. Each step moves the heights on, then places points and bubbles.
 * Splashes only add to the heights; later steps spread them sideways. The performance level
 * chooses what is shown.
 */
#include "level/waves.h"

#include <utility>

#include "app/display.h"
#include "eng/director.h"
#include "eng/frame_cache.h"
#include "eng/log.h"
#include "eng/random.h"
#include "eng/render_queue.h"
#include "eng/settings.h"
#include "eng/texture_cache.h"

namespace {

// Not an owner: each new surface overwrites it, so with several bodies it points at the latest one
// made, until that one is destroyed or the pointer is reset.
Waves* sInstance = nullptr;

constexpr eng::Color3B kPointColor{245, 252, 255};
constexpr eng::Color3B kDarkPointColor{0, 0, 0};
// Left set after the strip (blending stays on), as the rest of the frame's
// drawing expects.
constexpr eng::BlendFunc kBlendAfterStrip{eng::blend::kOne, eng::blend::kOneMinusSrcAlpha};

// random() mod m for m > 0; callers skip the placement when m is not.
int randomMod(int m) { return static_cast<int>(eng::random() % static_cast<uint32_t>(m)); }

float bubbleScale() { return 0.4f + 0.1f * static_cast<float>(randomMod(4)); }

}  // namespace

eng::Ptr<Waves> Waves::wavesWithBounds(eng::Rect rect) { return eng::makeRef<Waves>(rect, 0.95f, 0.7f); }

Waves::Waves(eng::Rect rect, float damping_, float weight_) {
    if (!Layer::init()) eng::log("Fail to Init Layer!!");

    sInstance = this;
    eng::TextureCache::shared().setDefaultPixelFormat(eng::PixelFormat::RGBA4444);

    eng::Settings& settings = eng::Settings::shared();
    graphicsLevel = settings.getInt("performanceLevel", 0);
    tilePixels = static_cast<float>(settings.getInt("tileSize", 0));
    if (tilePixels <= 0.f) {
        // Every length below is measured in tiles; an unset size would divide by zero.
        eng::log("Waves: tile size %d, taking 27", static_cast<int>(tilePixels));
        tilePixels = 27.f;
    }
    bounds = rect;
    damping = damping_;
    weight = weight_;

    const float w = rect.size.width;
    const float h = rect.size.height;
    surfaceWidth = w;

    const eng::Size win = eng::Director::instance().winSize();
    int n;
    surfaceScale = display::levelScale(win);
    wide = display::isWide(win.width);
    if (!wide) {
        n = static_cast<int>(w * 0.5f * surfaceScale);  // a column per two window pixels
    } else {
        n = static_cast<int>(w / 3.5f * surfaceScale);
    }
    // At scale 1 a body 270 wide gets 135 columns, or 77 on a wide display (270 / 3.5 = 77.14, cut
    // down). A negative result ends as zero columns.
    columnCount = n > 0 ? n : 0;
    // Zero at scale 1; a window 480 wide at scale 1.2 gives 240 * 0.2 / 1.2 = 40, the strip at
    // either side that onScreen leaves out.
    screenMargin = win.width * 0.5f * (surfaceScale - 1.f) / surfaceScale;

    bubbles = eng::Array<eng::Sprite>::create();
    // One bubble per 1600 square units at tile size 27: 270 by 108 gives 29160 / 1600, so 18.
    const int bubbleCount = static_cast<int>(w * h * 27.f / tilePixels) / 1600;
    const int spreadX = static_cast<int>(w - 15.f);
    const int spreadY = static_cast<int>(h);
    // A body too narrow or too flat to spread bubbles over gets none.
    if (bubbleCount > 0 && (spreadX <= 0 || spreadY <= 0))
        eng::log("Waves: %d x %d too narrow for bubbles", static_cast<int>(w), static_cast<int>(h));
    else
        for (int i = 0; i < bubbleCount; ++i) {
            eng::Ptr<eng::Sprite> bubble = eng::Sprite::create("bubble.png");
            const int x = randomMod(spreadX);
            const int y = randomMod(spreadY);
            bubble->setPosition(static_cast<float>(x), static_cast<float>(y) - h - 5.f);
            bubble->setOpacity(25);
            bubble->setScale(bubbleScale());
            bubbles->add(bubble);
            addChild(bubble, -1);
        }

    previousHeights.assign(static_cast<size_t>(columnCount), 0.f);
    heights.assign(static_cast<size_t>(columnCount), 0.f);

    // step takes no elapsed time, so wave and bubble speed depend on how often it is called.
    schedule(&Waves::step, 1.f / 120.f);

    eng::FrameCache::shared().addSpriteFramesWithFile("WaterPoint.plist");
    dark = false;

    points = eng::Array<eng::Sprite>::create();
    for (int i = 0; i < columnCount; ++i) {
        eng::Ptr<eng::Sprite> point = eng::Sprite::createWithSpriteFrameName("WaterPoint.png");
        addChild(point, 0);
        point->setVisible(true);
        point->setColor(dark ? kDarkPointColor : kPointColor);
        points->add(point);
    }

    eng::log("Init Water");
    // Comes last because it walks both sprite arrays, which must exist by now.
    setPerformanceLevel(graphicsLevel);
}

Waves::~Waves() {
    // Never leave the pointer on a surface that is gone.
    if (sInstance == this) sInstance = nullptr;
}

bool Waves::init() { return true; }

Waves* Waves::sharedInstance() { return sInstance; }

void Waves::setSharedInstanceNULL() { sInstance = nullptr; }

float Waves::dx() const {
    // Fewer than two columns have no spacing.
    if (columnCount < 2) return 0.f;
    return surfaceWidth / static_cast<float>(columnCount - 1);
}

void Waves::getPlayerPos(eng::Vec2 mapPosition) { mapOffset = mapPosition; }

void Waves::setPerformanceLevel(int level) {
    graphicsLevel = level;
    bool showPoints, showBubbles;
    switch (level) {
        case 1:
        case 2:
            showPoints = false;
            showBubbles = false;
            break;
        case 3:
            showPoints = false;
            showBubbles = true;
            break;
        case 4:
            showPoints = true;
            showBubbles = true;
            break;
        default:
            // Any other level is stored but changes no sprite here; step then hides points below 4
            // and bubbles below 3.
            return;
    }
    for (const eng::Ptr<eng::Sprite>& p : *points) p->setVisible(showPoints);
    for (const eng::Ptr<eng::Sprite>& b : *bubbles) b->setVisible(showBubbles);
}

void Waves::setDark(bool on) {
    dark = on;
    for (const eng::Ptr<eng::Sprite>& p : *points) p->setColor(dark ? kDarkPointColor : kPointColor);
}

// Carries each height on by its last change: 1 after 0 becomes 2. The result is written over the
// older array, and the swap makes it current while the former heights become the previous ones.
// Alone, it would keep a column moving at that rate without end, so diffuse must follow to damp
// it.
void Waves::vertlet() {
    for (size_t i = 0; i < heights.size(); ++i)
        previousHeights[i] = static_cast<float>(2.0 * double(heights[i]) - double(previousHeights[i]));
    std::swap(heights, previousHeights);
}

// With damping 0.95 and weight 0.7, a lone height of 1 becomes 0.95 * 0.7 = 0.665 and gives each
// neighbour 0.95 * 0.3 / 2 = 0.1425. Repeated every step, this carries a splash outwards and lets
// it die down.
void Waves::diffuse() {
    const size_t n = heights.size();
    if (n == 0) return;
    const double d = damping;
    const double k = weight;
    // In place, with the left neighbour's height from before this pass kept
    // aside; the end columns stand in for their missing neighbours.
    double left = heights[0];
    for (size_t i = 0; i < n; ++i) {
        const double here = heights[i];
        const double right = i + 1 < n ? heights[i + 1] : here;
        heights[i] = static_cast<float>(d * (k * here + (1.0 - k) * (left + right) / 2.0));
        left = here;
    }
}

bool Waves::onScreen(float x, float width) const {
    const float p = x + mapOffset.x + positionX();
    const float winWidth = eng::Director::instance().winSize().width;
    return screenMargin - width / 2.f < p && p < winWidth - screenMargin + width / 2.f;
}

void Waves::placeBubble(eng::Sprite* bubble, float x, float y) {
    bubble->setPosition(x, y);
    bubble->setScale(bubbleScale());
    bubble->setOpacity(25);
}

void Waves::step() {
    if (!isVisible()) return;

    // A body of fewer than two columns has no surface to move.
    if (columnCount >= 2) {
        vertlet();
        diffuse();
    }

    // The resting line lies a third of a tile below the node's origin; draw uses the same offset,
    // so points and strip agree.
    const float lineY = -tilePixels / 3.f;
    const float spacing = dx();
    for (int i = 0; i < points->count(); ++i) {
        eng::Sprite* p = points->at(i);
        if (graphicsLevel < 4) {
            p->setVisible(false);
            continue;
        }
        const float x = static_cast<float>(i) * spacing;
        p->setPosition(x, heights[static_cast<size_t>(i)] + lineY);
        p->setVisible(onScreen(x, p->contentSize().width));
    }

    for (int i = 0; i < bubbles->count(); ++i) {
        eng::Sprite* b = bubbles->at(i);
        if (graphicsLevel < 3) {
            b->setVisible(false);
            continue;
        }
        b->setVisible(onScreen(b->positionX(), b->contentSize().width));
        if (b->positionY() >= -21.f) {
            // At the surface: a small splash, then start again at the bottom.
            makeSplashAt(b->positionX() - tilePixels / 2.f, wide ? 120.0 : 85.0);
            const int spread = static_cast<int>(surfaceWidth);
            const float x = spread > 0 ? static_cast<float>(randomMod(spread)) : 0.f;
            placeBubble(b, x, -bounds.size.height - 5.f);
        } else {
            // Scales of 0.4 to 0.7 give about 0.27 to 0.47 units a step, so bigger bubbles rise
            // faster.
            b->setPositionY(b->positionY() + b->scale() / 1.5f);
            if (b->opacity() <= 99) b->setOpacity(static_cast<uint8_t>(b->opacity() + 1));
        }
    }
}

void Waves::makeSplashAt(float x, double v) {
    if (!isVisible()) return;
    if (!(0.f < x && x < surfaceWidth)) return;
    if (columnCount < 2) return;

    const int n = columnCount;
    const int m = static_cast<int>(x / dx()) + 4;  // four columns right of the one under x
    // The pushes below reach eight columns to either side, so m from 11 to n - 11 touches columns
    // 3 to n - 3 and stays inside heights.
    if (!(10 < m && m < n - 10)) return;

    double s = wide ? v / 120.0 : v / 60.0;
    // On a wide display a downward push is held between 2 and 4.5, an upward one to at most 2. A v
    // of -60 gives -0.5, deepened to -2, then -4 after the final scaling at tile size 27.
    if (wide) {
        if (s > -2.0 && s < 0.0) s = -2.0;
        if (s > 2.0) s = 2.0;
        if (s < -4.5) s = -4.5;
    } else {
        if (s > -1.0 && s < 0.0) s = -1.0;
        if (s > 1.0) s = 1.0;
        if (s < -2.25) s = -2.25;
    }
    s = 2.0 * (tilePixels / 27.f) * s;

    auto push = [this](int j, double amount) {
        float& hj = heights[static_cast<size_t>(j)];
        hj = static_cast<float>(hj + amount);
    };
    push(m, s);
    static constexpr double kShare[] = {0.8, 0.6, 0.4, 0.2};
    // Every second column is pushed, at 80, 60, 40 and 20 percent; diffuse fills in the ones
    // between.
    for (int k = 0; k < 4; ++k) {
        const int off = 2 * (k + 1);
        push(m - off, kShare[k] * s);
        push(m + off, kShare[k] * s);
    }
}

void Waves::draw(eng::RenderQueue& queue, const eng::Affine& nodeToWorld) {
    if (!isVisible() || graphicsLevel == 4 || columnCount < 2) return;

    const float lineY = -tilePixels / 3.f;
    const float spacing = dx();
    strip.resize(static_cast<size_t>(columnCount));
    for (int i = 0; i < columnCount; ++i)
        strip[static_cast<size_t>(i)] =
            nodeToWorld.apply(eng::Vec2(static_cast<float>(i) * spacing, heights[static_cast<size_t>(i)] + lineY));
    // The strip's points are already in world space, so the scale has to be applied to the line
    // width separately.
    const float width = (wide ? 6.f : 3.f) * surfaceScale;
    queue.addLineStrip(strip.data(), strip.size(), width, eng::Color4B(255, 255, 255, 255), eng::kBlendAlpha,
                       kBlendAfterStrip);
}
