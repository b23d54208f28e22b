/*
 * Checks the engine's small building blocks without a window or a scene: rectangle overlap, affine
 * transforms, the log sink and the merging of quads in the render queue.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/log.h"
#include "eng/render_queue.h"
#include "eng/types.h"

using namespace eng;

// With x 0 and width -10 the right edge is at -10, so a rectangle from -12 to -9 overlaps while
// one starting at 1 does not.
TEST(Rect, TouchingEdgesOverlapAndNegativeSizesKeepTheirDirection) {
    struct Case {
        Rect a, b;
        bool overlap;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {10, 0, 5, 5}, true},    // shared edge
        {{0, 0, 10, 10}, {10.5f, 0, 5, 5}, false},
        {{0, 0, -10, 10}, {-12, 2, 3, 3}, true},  // right edge lies left of x
        {{0, 0, -10, 10}, {1, 2, 3, 3}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.a.intersects(c.b), c.overlap);
}

TEST(Affine, ConcatAppliesInnerFirstAndInverseUndoes) {
    const Affine move{1, 0, 0, 1, 10, 20};
    const Affine scale{2, 0, 0, 3, 0, 0};
    // The argument acts first: (1, 1) is scaled to (2, 3) and then moved to (12, 23). The other
    // order would give (22, 63).
    const Vec2 p = move.concat(scale).apply({1, 1});
    EXPECT_FLOAT_EQ(p.x, 12);
    EXPECT_FLOAT_EQ(p.y, 23);
    const Vec2 back = move.concat(scale).inverse().apply(p);
    EXPECT_NEAR(back.x, 1, 1e-5);
    EXPECT_NEAR(back.y, 1, 1e-5);
}

TEST(Log, SinkCapturesLinesAndLogOnceSkipsRepeats) {
    std::vector<std::string> lines;
    setLogSink([&](const std::string& l) { lines.push_back(l); });
    // Forgets keys that earlier tests in this process may have logged.
    resetLogOnce();
    log("State: %d!!", 3);
    logOnce("missing frame: a", "missing frame: %s", "a");
    logOnce("missing frame: a", "missing frame: %s", "a");
    // The sink refers to a local vector, so it is removed before the first check that can leave
    // the test.
    setLogSink({});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "State: 3!!");
    EXPECT_EQ(lines[1], "missing frame: a");
}

TEST(RenderQueue, QuadsWithSameStateMergeIntoOneCommand) {
    RenderQueue q;
    Quad quad;
    // Made-up addresses: the queue only has to tell the two textures apart, so they must never be
    // dereferenced.
    auto* texA = reinterpret_cast<Texture*>(0x1000);
    auto* texB = reinterpret_cast<Texture*>(0x2000);
    q.addQuad(texA, ShaderKind::Textured, kBlendAlpha, quad);
    q.addQuad(texA, ShaderKind::Textured, kBlendAlpha, quad);
    q.addQuad(texA, ShaderKind::Textured, kBlendOpaque, quad);
    q.addQuad(texB, ShaderKind::Textured, kBlendOpaque, quad);
    ASSERT_EQ(q.commands().size(), 3u);
    EXPECT_EQ(q.commands()[0].count, 2u);
    EXPECT_EQ(q.quads().size(), 4u);
}
