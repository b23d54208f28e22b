/*
 * Provides a window-sized node that can receive touches and the back key, and two kinds that fill
 * their area with a flat colour or a gradient. The enabled flags record what a layer wants, while
 * registration with the touch dispatcher lasts only while the layer is running, so onEnter and
 * onExit apply the flags. Both coloured kinds share one draw, which asks cornerColors for four
 * colours and scales their alpha by the node's opacity.
 */
#include "eng/layer.h"

#include <cmath>

#include "eng/director.h"
#include "eng/render_queue.h"

namespace eng {

// ---- Layer ------------------------------------------------------------------------

Layer::Layer() {
    // The position now places the lower-left corner, while scaling and rotation still turn about
    // the centre anchor.
    setIgnoreAnchorForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

// The dispatcher was given a bare pointer to this layer, so the pointer must be withdrawn before
// the memory goes.
Layer::~Layer() { Director::instance().touchDispatcher().forget(this); }

Ptr<Layer> Layer::create() {
    Ptr<Layer> l(new Layer);
    if (!l->init()) return nullptr;
    return l;
}

bool Layer::init() {
    setContentSize(Director::instance().winSize());
    return true;
}

void Layer::setTouchEnabled(bool enabled) {
    // Without this check, setting the same value twice on a running layer would register it twice.
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    // Off stage the flag is enough, because onEnter registers later.
    if (!isRunning()) return;
    if (enabled)
        registerTouches();
    else
        unregisterTouches();
}

void Layer::setKeypadEnabled(bool enabled) {
    if (enabled == keypadEnabled_) return;
    keypadEnabled_ = enabled;
    if (!isRunning()) return;
    TouchDispatcher& td = Director::instance().touchDispatcher();
    if (enabled)
        td.addBackKeyHandler(this);
    else
        td.removeBackKeyHandler(this);
}

void Layer::registerTouches() { Director::instance().touchDispatcher().addLayer(this); }

void Layer::unregisterTouches() { Director::instance().touchDispatcher().removeLayer(this); }

void Layer::onEnter() {
    // Registered before the children, so a parent sees touches first.
    if (touchEnabled_) registerTouches();
    if (keypadEnabled_) Director::instance().touchDispatcher().addBackKeyHandler(this);
    Node::onEnter();
}

void Layer::onExit() {
    if (touchEnabled_) unregisterTouches();
    if (keypadEnabled_) Director::instance().touchDispatcher().removeBackKeyHandler(this);
    Node::onExit();
}

void Layer::touchesBegan(const TouchSet&) {}
void Layer::touchesMoved(const TouchSet&) {}
void Layer::touchesEnded(const TouchSet&) {}
// A layer that does not handle cancelling sees it as a normal end, so its touch state still gets
// closed.
void Layer::touchesCancelled(const TouchSet& touches) { touchesEnded(touches); }
void Layer::keyBackClicked() {}

// ---- LayerColor -------------------------------------------------------------------

Ptr<LayerColor> LayerColor::create() { return create(Color4B(0, 0, 0, 0)); }

Ptr<LayerColor> LayerColor::create(Color4B color) {
    Ptr<LayerColor> l(new LayerColor);
    if (!l->initWithColor(color)) return nullptr;
    return l;
}

Ptr<LayerColor> LayerColor::create(Color4B color, float width, float height) {
    Ptr<LayerColor> l(new LayerColor);
    if (!l->initWithColor(color, width, height)) return nullptr;
    return l;
}

bool LayerColor::initWithColor(Color4B color) {
    const Size win = Director::instance().winSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(Color4B color, float width, float height) {
    if (!Layer::init()) return false;
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    // Must follow Layer::init, which sets the size to the whole window.
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::cornerColors(Color4B out[4]) const {
    const Color3B c = color();
    // Alpha stays at 255 because draw multiplies in the opacity; putting it here too would apply
    // it twice.
    for (int i = 0; i < 4; ++i) out[i] = Color4B(c.r, c.g, c.b, 255);
}

void LayerColor::draw(RenderQueue& queue, const Affine& nodeToWorld) {
    const Size s = contentSize();
    if (s.width == 0.f || s.height == 0.f) return;
    Color4B col[4];
    cornerColors(col);
    const unsigned op = opacity();
    // Adding 127 rounds instead of cutting off: a corner alpha of 255 with opacity 100 gives
    // exactly 100, and 128 with 128 gives 64.
    for (Color4B& c : col) c.a = static_cast<uint8_t>((c.a * op + 127) / 255);
    Quad q;
    auto corner = [&](Vertex& v, float x, float y, Color4B c) {
        const Vec2 p = nodeToWorld.apply(Vec2(x, y));
        v.x = p.x;
        v.y = p.y;
        v.color = c;
        v.u = v.v = 0.f;
    };
    // The order is bottom left, bottom right, top left, top right, and overrides of cornerColors
    // must fill their array the same way.
    corner(q.bl, 0.f, 0.f, col[0]);
    corner(q.br, s.width, 0.f, col[1]);
    corner(q.tl, 0.f, s.height, col[2]);
    corner(q.tr, s.width, s.height, col[3]);
    queue.addQuad(nullptr, ShaderKind::Solid, blend_, q);
}

// ---- LayerGradient ----------------------------------------------------------------

Ptr<LayerGradient> LayerGradient::create(Color4B start, Color4B end) { return create(start, end, Vec2(0.f, 1.f)); }

Ptr<LayerGradient> LayerGradient::create(Color4B start, Color4B end, Vec2 vector) {
    Ptr<LayerGradient> l(new LayerGradient);
    if (!l->initWithColor(start, end, vector)) return nullptr;
    return l;
}

bool LayerGradient::initWithColor(Color4B start, Color4B end, Vec2 vector) {
    // The node's opacity starts at 255, as the two alphas travel in the corner colours; it can
    // then fade the whole gradient.
    if (!LayerColor::initWithColor(Color4B(start.r, start.g, start.b, 255))) return false;
    start_ = Color3B(start.r, start.g, start.b);
    end_ = Color3B(end.r, end.g, end.b);
    startOpacity_ = start.a;
    endOpacity_ = end.a;
    vector_ = vector;
    return true;
}

void LayerGradient::cornerColors(Color4B out[4]) const {
    // Progress of each corner along the vector, 0 at the start edge and 1 at
    // the end edge, measured in the layer's unit square.
    const float len = std::fabs(vector_.x) + std::fabs(vector_.y);
    const Vec2 corners[4] = {{0.f, 0.f}, {1.f, 0.f}, {0.f, 1.f}, {1.f, 1.f}};
    auto mix = [](uint8_t a, uint8_t b, float t) {
        return static_cast<uint8_t>(std::lround(a + (float(b) - float(a)) * t));
    };
    // Dividing by len keeps t between 0 and 1 at the corners. For the vector (1, 1) len is 2, so
    // the lower-left corner gets 0.5 - 1/2 = 0, the lower-right 0.5 and the upper-right 1. A zero
    // vector leaves t at 0, giving the start colour throughout.
    for (int i = 0; i < 4; ++i) {
        float t = 0.f;
        if (len > 0.f)
            t = 0.5f + ((corners[i].x - 0.5f) * vector_.x + (corners[i].y - 0.5f) * vector_.y) / len;
        out[i] = Color4B(mix(start_.r, end_.r, t), mix(start_.g, end_.g, t), mix(start_.b, end_.b, t),
                         mix(startOpacity_, endOpacity_, t));
    }
}

}  // namespace eng
