#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/debug_check.h"
#include "eng/director.h"
#include "eng/layer.h"
#include "eng/log.h"
#include "eng/node.h"
#include "eng/scene.h"

using namespace eng;

namespace {

class NodeTest : public ::testing::Test {
protected:
    void SetUp() override { Director::reset(); }
    void TearDown() override { Director::reset(); }
};

void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.origin.x, x, 1e-3) << "x";
    EXPECT_NEAR(r.origin.y, y, 1e-3) << "y";
    EXPECT_NEAR(r.size.width, w, 1e-3) << "width";
    EXPECT_NEAR(r.size.height, h, 1e-3) << "height";
}

}  // namespace

TEST_F(NodeTest, BoundingBoxFollowsAnchorScaleRotationAndSkew) {
    struct Case {
        const char* name;
        Vec2 anchor;
        float sx, sy, rotation, skewX;
        Rect box;
    };
    // A 40 x 20 node at (100, 50).
    const Case cases[] = {
        {"plain", {0, 0}, 1, 1, 0, 0, {100, 50, 40, 20}},
        {"centre anchor", {0.5f, 0.5f}, 1, 1, 0, 0, {80, 40, 40, 20}},
        {"anchor beyond the box", {3.45f, 0}, 1, 1, 0, 0, {-38, 50, 40, 20}},
        {"scaled", {0.5f, 0.5f}, 2, 0.5f, 0, 0, {60, 45, 80, 10}},
        {"mirrored", {0, 0}, -1, 1, 0, 0, {60, 50, 40, 20}},
        {"mirrored both ways", {0, 0}, -1, -1, 0, 0, {60, 30, 40, 20}},
        {"quarter turn clockwise", {0, 0}, 1, 1, 90, 0, {100, 10, 20, 40}},
        {"half turn about the centre", {0.5f, 0.5f}, 1, 1, 180, 0, {80, 40, 40, 20}},
        {"mirrored and turned", {0, 0}, -1, 1, 90, 0, {100, 50, 20, 40}},
        {"skewed 45 degrees in x", {0, 0}, 1, 1, 0, 45, {100, 50, 60, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ptr<Node> n = Node::create();
        n->setContentSize(Size(40, 20));
        n->setPosition(100, 50);
        n->setAnchorPoint(c.anchor);
        n->setScale(c.sx, c.sy);
        n->setRotation(c.rotation);
        n->setSkewX(c.skewX);
        expectRect(n->boundingBox(), c.box.origin.x, c.box.origin.y, c.box.size.width, c.box.size.height);
    }
}

TEST_F(NodeTest, ScaleAndRotationReadBackExactlyAsSet) {
    Ptr<Node> n = Node::create();
    n->setScaleX(-1.f);
    n->setRotation(-8.f);
    n->setScaleY(0.83f);
    EXPECT_EQ(n->scaleX(), -1.f);
    EXPECT_EQ(n->scale(), -1.f);
    EXPECT_EQ(n->scaleY(), 0.83f);
    EXPECT_EQ(n->rotation(), -8.f);
}

TEST_F(NodeTest, ChildSpaceStartsAtTheParentsLowerLeftCornerAndConvertsBothWays) {
    Ptr<Node> parent = Node::create();
    parent->setContentSize(Size(100, 60));
    parent->setAnchorPoint(Vec2(0.5f, 0.5f));
    parent->setPosition(200, 100);  // lower-left corner at (150, 70)
    parent->setRotation(30);
    parent->setScale(1.5f, -2.f);
    Ptr<Node> child = Node::create();
    parent->addChild(child);
    child->setPosition(10, 5);
    child->setRotation(-45);
    child->setScale(0.5f);

    // Without the parent's rotation and scale the child's origin is corner + position.
    Ptr<Node> flat = Node::create();
    flat->setContentSize(Size(100, 60));
    flat->setAnchorPoint(Vec2(0.5f, 0.5f));
    flat->setPosition(200, 100);
    EXPECT_NEAR(flat->convertToWorldSpace(Vec2(10, 5)).x, 160, 1e-4);
    EXPECT_NEAR(flat->convertToWorldSpace(Vec2(10, 5)).y, 75, 1e-4);

    for (Vec2 p : {Vec2(0, 0), Vec2(3, -7), Vec2(250, 40)}) {
        const Vec2 w = child->convertToWorldSpace(p);
        const Vec2 back = child->convertToNodeSpace(w);
        EXPECT_NEAR(back.x, p.x, 1e-3);
        EXPECT_NEAR(back.y, p.y, 1e-3);
    }
}

// The level layer is scaled by s = H/320 (H/640 above 854 pixels) about its
// centre but placed by its lower-left corner; its overlay, a child layer,
// undoes both so that it keeps its own place on the screen.
TEST_F(NodeTest, LayersScaleAboutTheirCentreButArePlacedByTheirCorner) {
    struct Case {
        float w, h;
        float s;           // layer scale
        float zoomOffsetX; // layer x seen at the window's left edge
        float shiftUp;     // how far the level layer is moved up
    };
    const Case cases[] = {
        {480, 320, 1.f, 0.f, 0.f},
        {800, 480, 1.5f, 133.333f, 106.667f},
        {1280, 800, 1.25f, 128.f, 80.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        Director::reset();
        Director::instance().setWinSize(Size(c.w, c.h));
        Ptr<Layer> layer = Layer::create();
        EXPECT_EQ(layer->contentSize(), Size(c.w, c.h));
        layer->setScale(c.s);
        // Position is the lower-left corner's place before scaling: the
        // origin stays where the scaling about the centre puts it.
        EXPECT_EQ(layer->position(), Vec2(0, 0));
        const Vec2 leftEdge = layer->convertToNodeSpace(Vec2(0, 0));
        EXPECT_NEAR(leftEdge.x, c.w * 0.5f * (c.s - 1) / c.s, 1e-3);
        EXPECT_NEAR(leftEdge.x, c.zoomOffsetX, 1e-2);
        // The layer moved up by V / (0.5 k + 1), V = -H (s - 1) / s, k = 1 or 2.
        const float k = c.w > 854 ? 2.f : 1.f;
        const float v = -c.h * (c.s - 1) / c.s;
        EXPECT_NEAR(-v / (0.5f * k + 1), c.shiftUp, 1e-2);
        layer->setPosition(0, c.shiftUp);
        const Vec2 centre = layer->convertToWorldSpace(Vec2(c.w / 2, c.h / 2));
        EXPECT_NEAR(centre.x, c.w / 2, 1e-3);
        EXPECT_NEAR(centre.y, c.h / 2 + c.shiftUp, 1e-3);

        // The overlay: scale divided by s, moved by the opposite amount / s.
        Ptr<Layer> overlay = Layer::create();
        layer->addChild(overlay, 6);
        overlay->setScale(overlay->scale() / c.s);
        overlay->setPosition(0, v / (0.5f * k + 1) / c.s);
        for (Vec2 p : {Vec2(0, 0), Vec2(c.w, c.h), Vec2(37, 251)}) {
            const Vec2 w = overlay->convertToWorldSpace(p);
            EXPECT_NEAR(w.x, p.x, 1e-2);
            EXPECT_NEAR(w.y, p.y, 1e-2);
        }
    }
}

TEST_F(NodeTest, ChildrenAreOrderedByZThenArrivalAndReorderedChildrenGoLast) {
    Ptr<Node> parent = Node::create();
    std::vector<Ptr<Node>> n;
    for (int i = 0; i < 5; ++i) n.push_back(Node::create());
    parent->addChild(n[0], 2, 10);
    parent->addChild(n[1], 0, 11);
    parent->addChild(n[2], 2, 12);
    parent->addChild(n[3], -1, 13);
    parent->addChild(n[4], 0, 12);  // same tag as n[2], but earlier in child order
    auto order = [&] {
        std::vector<int> tags;
        for (const Ptr<Node>& c : parent->children()) tags.push_back(c->tag() * 10 + c->zOrder());
        return tags;
    };
    EXPECT_EQ(order(), (std::vector<int>{129, 110, 120, 102, 122}));
    EXPECT_EQ(parent->childByTag(12), n[4].get());
    parent->reorderChild(n[0].get(), 0);  // after the other z-0 children
    EXPECT_EQ(parent->children()[3].get(), n[0].get());
    n[1]->setZOrder(2);  // through the parent: after n[2]
    EXPECT_EQ(parent->children().back().get(), n[1].get());
    EXPECT_EQ(parent->childByTag(-5), nullptr);
}

TEST_F(NodeTest, RemovedNodesLiveOnWhileHeldAndBadRemovalsDoNothing) {
    std::vector<std::string> lines;
    setLogSink([&](const std::string& l) { lines.push_back(l); });
    Ptr<Node> parent = Node::create();
    Node* raw = nullptr;
    {
        Ptr<Node> child = Node::create();
        raw = child.get();
        parent->addChild(child);
        EXPECT_EQ(child->referenceCount(), 2);
    }
    Ptr<Node> held(raw);
    parent->removeChild(raw);
    EXPECT_EQ(held->parent(), nullptr);
    EXPECT_EQ(held->referenceCount(), 1);

    Ptr<Node> stranger = Node::create();
    parent->removeChild(nullptr);
    parent->removeChild(stranger.get());
    parent->removeChildByTag(777);
    EXPECT_EQ(parent->childCount(), 0);

    Ptr<Node> a = Node::create();
    parent->addChild(a);
    Ptr<Node> other = Node::create();
    ProgrammingErrorsLogOnly provoked;
    other->addChild(a);            // already has a parent
    a->addChild(parent.get());     // its own ancestor
    parent->addChild(nullptr);
    EXPECT_EQ(a->parent(), parent.get());
    EXPECT_EQ(other->childCount(), 0);
    EXPECT_EQ(a->childCount(), 0);
    EXPECT_EQ(lines.size(), 3u);
    setLogSink({});
}

TEST_F(NodeTest, DesignBoundingBoxDividesBySizeRatiosAndMapsAgain) {
    Director::instance().setWinSize(Size(960, 640));
    Ptr<Node> n = Node::create();
    n->setContentSize(Size(100, 40));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setPosition(300, 200);
    // Box (250, 180, 100, 40) -> (250, 180, 50, 20) -> mapped once more by
    // the node's transform, a shift by (250, 180) here.
    expectRect(n->designBoundingBox(), 500, 360, 50, 20);
    n->setScale(2.f);
    // Box (200, 160, 200, 80) -> (200, 160, 100, 40) -> x' = 2x + 200, y' = 2y + 160.
    expectRect(n->designBoundingBox(), 600, 480, 200, 80);
}

TEST_F(NodeTest, LiveCountFollowsEveryNodeMadeAndFreed) {
    const long before = Node::liveCount();
    {
        Ptr<Scene> scene = Scene::create();
        Node* parent = scene->addChild(Node::create());
        for (int i = 0; i < 3; ++i) parent->addChild(Layer::create());
        EXPECT_EQ(Node::liveCount(), before + 5);
        parent->removeChild(parent->children()[0].get());
        EXPECT_EQ(Node::liveCount(), before + 4);
    }
    EXPECT_EQ(Node::liveCount(), before) << "the tree went with its scene";
}
