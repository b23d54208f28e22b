// Layers: the game's scenes, overlays and screens are layers. A layer is
// placed by its lower-left corner (the anchor does not offset its position)
// but scales and rotates about its anchor, by default its centre. Its
// content size is the window's.
//
// A layer with touch handling on receives the touches that no menu took, as
// sets ordered by id; one with the back key on receives the back key while
// it is in the running scene. Both are registered while the layer is on
// stage. A layer that does not override touchesCancelled gets cancelled
// touches as ended ones.
#pragma once

#include "eng/node.h"
#include "eng/touch.h"

namespace eng {

class Layer : public Node {
public:
    static Ptr<Layer> create();
    ~Layer() override;
    bool init() override;

    // Takes effect for the next touch event when switched during one.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return keypadEnabled_; }

    virtual void touchesBegan(const TouchSet& touches);
    virtual void touchesMoved(const TouchSet& touches);
    virtual void touchesEnded(const TouchSet& touches);
    virtual void touchesCancelled(const TouchSet& touches);
    virtual void keyBackClicked();

    void onEnter() override;
    void onExit() override;

protected:
    Layer();
    virtual void registerTouches();
    virtual void unregisterTouches();

private:
    bool touchEnabled_ = false;
    bool keypadEnabled_ = false;
};

// A rectangle of one colour: RGB and opacity (the node's colour and opacity).
class LayerColor : public Layer {
public:
    // Window-sized, or of the given size.
    static Ptr<LayerColor> create(Color4B color);
    static Ptr<LayerColor> create(Color4B color, float width, float height);
    static Ptr<LayerColor> create();
    bool initWithColor(Color4B color, float width, float height);
    bool initWithColor(Color4B color);

    void changeWidth(float w) { setContentSize(Size(w, contentSize().height)); }
    void changeHeight(float h) { setContentSize(Size(contentSize().width, h)); }
    void changeWidthAndHeight(float w, float h) { setContentSize(Size(w, h)); }

    BlendFunc blendFunc() const { return blend_; }
    void setBlendFunc(BlendFunc b) { blend_ = b; }

    void draw(RenderQueue& queue, const Affine& nodeToWorld) override;

protected:
    LayerColor() = default;
    // Colour of each corner (bl, br, tl, tr) before the node's opacity.
    virtual void cornerColors(Color4B out[4]) const;

private:
    BlendFunc blend_ = kBlendAlpha;
};

// A rectangle shaded from a start colour to an end colour along a vector.
// The vector points from the start to the end: (0, 1), the default, puts the
// start colour at the bottom edge and the end colour at the top edge.
class LayerGradient : public LayerColor {
public:
    static Ptr<LayerGradient> create(Color4B start, Color4B end);
    static Ptr<LayerGradient> create(Color4B start, Color4B end, Vec2 vector);
    bool initWithColor(Color4B start, Color4B end, Vec2 vector);

    Color3B startColor() const { return start_; }
    Color3B endColor() const { return end_; }
    uint8_t startOpacity() const { return startOpacity_; }
    uint8_t endOpacity() const { return endOpacity_; }
    Vec2 vector() const { return vector_; }
    void setStartColor(Color3B c) { start_ = c; }
    void setEndColor(Color3B c) { end_ = c; }
    void setStartOpacity(uint8_t o) { startOpacity_ = o; }
    void setEndOpacity(uint8_t o) { endOpacity_ = o; }
    void setVector(Vec2 v) { vector_ = v; }

protected:
    LayerGradient() = default;
    void cornerColors(Color4B out[4]) const override;

private:
    Color3B start_, end_;
    uint8_t startOpacity_ = 255, endOpacity_ = 255;
    Vec2 vector_{0.f, 1.f};
};

}  // namespace eng
