/*
 * Checks how sprites cut rectangles out of textures and turn them into draw commands. A test
 * writes small pictures and plists, loads them through the shared frame and texture caches, makes
 * sprites from them, and then inspects corner positions and colours or the commands queued for a
 * frame. Quads come from buildQuad directly, from visiting one node, or from stepping the driver,
 * which draws the running scene. The caches and the director are shared by the whole process, so
 * the fixture resets them before each test body runs.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "asset_test_util.h"
#include "eng/animation.h"
#include "eng/director.h"
#include "eng/frame_cache.h"
#include "eng/headless.h"
#include "eng/render_queue.h"
#include "eng/scene.h"
#include "eng/sprite.h"
#include "eng/sprite_batch.h"

using namespace eng;

namespace {

const Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};
const Color4B kClear{0, 0, 0, 0};

// The texture's colour at a texture coordinate.
Color4B sample(const Texture* t, float u, float v) {
    // The clamp matters at the far edge: u = 1 on a texture 4 wide gives floor(4) = 4, one past
    // the last column, and is pulled back to 3.
    const int x = std::clamp(int(std::floor(u * float(t->pixelsWide()))), 0, t->pixelsWide() - 1);
    const int y = std::clamp(int(std::floor(v * float(t->pixelsHigh()))), 0, t->pixelsHigh() - 1);
    const uint8_t* p = t->pixels().data() + 4 * (size_t(y) * size_t(t->pixelsWide()) + size_t(x));
    return Color4B(p[0], p[1], p[2], p[3]);
}

// The colour just inside a corner of a drawn quad (a tenth of the way to the
// opposite corner), so that the test sees what the renderer would draw there.
Color4B cornerColour(const Texture* t, const Vertex& corner, const Vertex& opposite) {
    // Sampling exactly on a corner would land on the border between two pixels. For the quadrant u
    // 0.5 to 1 of a 4-wide texture, the left corner is sampled at 0.55, which is column 2 and so
    // clearly inside.
    return sample(t, corner.u + 0.1f * (opposite.u - corner.u), corner.v + 0.1f * (opposite.v - corner.v));
}

// An RGBA picture in memory, four bytes a pixel, rows running from the top down. It starts filled
// with one colour, and px is sized from w and h, so these must not be changed afterwards.
struct Picture {
    int w, h;
    std::vector<uint8_t> px;
    Picture(int w_, int h_, Color4B fill = kClear) : w(w_), h(h_), px(size_t(w_) * h_ * 4) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) set(x, y, fill);
    }
    void set(int x, int y, Color4B c) {
        // Row-major offset: pixel (1, 2) of a picture 4 wide starts at byte 4 * (2 * 4 + 1) = 36.
        // There is no range check, so x and y must lie inside the picture.
        uint8_t* p = px.data() + 4 * (size_t(y) * size_t(w) + size_t(x));
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
};

}  // namespace

// Gives each test empty frame storage, a fresh director and an empty running scene. Nodes added to
// the scene are drawn by driver.step(), while drawn() also works for a node that has no parent.
class SpriteTest : public asset_test::AssetFixture {
protected:
    void SetUp() override {
        AssetFixture::SetUp();
        FrameCache::shared().removeAllSpriteFrames();
        // The reset has to come before runWithScene, or it would throw away the scene that was
        // just started.
        Director::reset();
        scene = Scene::create();
        Director::instance().runWithScene(scene.get());
    }
    void clearCaches() override {
        // The director lets go of the scene first, then the fixture drops its own reference, and
        // only then do the frames and the base class's caches go. Sprites in the scene hold
        // textures, so this order releases the users before the caches.
        Director::reset();
        scene = nullptr;
        FrameCache::shared().removeAllSpriteFrames();
        AssetFixture::clearCaches();
    }
    // A 4 x 4 picture whose quadrants are red (top-left), green (top-right),
    // blue (bottom-left) and white (bottom-right).
    void writeQuadrants(const std::string& name) {
        Picture p(4, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) p.set(x, y, y < 2 ? (x < 2 ? kRed : kGreen) : (x < 2 ? kBlue : kWhite));
        writePicture(name, 4, 4, {}, &p.px);
    }
    // Starts from the identity transform, so the quads carry the node's own position and scale and
    // nothing from a parent.
    RenderQueue drawn(Node* node) {
        RenderQueue q;
        node->visit(q, Affine::identity());
        return q;
    }

    Ptr<Scene> scene;
    HeadlessDriver driver;
};

TEST_F(SpriteTest, EveryWayOfMakingASpriteStartsWithAZeroRecord) {
    writeQuadrants("pic.png");
    // This sheet has no metadata naming its picture, which is why the picture is passed as the
    // second argument when it is loaded.
    writeText("sheet.plist", "<plist><dict><key>frames</key><dict><key>f</key><dict><key>frame</key>"
                             "<string>{{0,0},{2,2}}</string></dict></dict></dict></plist>");
    ASSERT_TRUE(FrameCache::shared().addSpriteFramesWithFile("sheet.plist", "pic.png"));
    Texture* tex = TextureCache::shared().addImage("pic.png");
    // One sprite for each creation path, including the empty one without a texture, so that no
    // path can skip clearing the record.
    const Ptr<Sprite> sprites[] = {Sprite::create("pic.png"), Sprite::createWithSpriteFrameName("f"),
                                   Sprite::createWithSpriteFrame(FrameCache::shared().spriteFrameByName("f")),
                                   Sprite::createWithTexture(tex, Rect(0, 0, 2, 2)), Sprite::createWithTexture(tex),
                                   Sprite::create()};
    for (const Ptr<Sprite>& s : sprites) {
        EXPECT_EQ(s->objKind, 0.f);
        EXPECT_EQ(s->objSpeed, 0.f);
        EXPECT_EQ(s->objPhase, 0.f);
        EXPECT_EQ(s->objIndex, 0);
        EXPECT_EQ(s->objFlag, 0);
        EXPECT_EQ(s->objItemType, 0);
        EXPECT_EQ(s->objVelX, 0.f);
        EXPECT_EQ(s->objVelY, 0.f);
    }
    // Showing another frame keeps the record; initialising again clears it.
    Sprite* s = sprites[0].get();
    // Values other than zero in several fields, so that either a lost record or one that was not
    // cleared shows up below.
    s->objKind = 14, s->objIndex = 3, s->objVelY = -2;
    s->setDisplayFrameWithName("f");
    s->setTextureRect(Rect(2, 2, 2, 2));
    EXPECT_EQ(s->objKind, 14.f);
    EXPECT_EQ(s->objIndex, 3);
    // The init call is made on a sprite already in use, which is what separates it from the frame
    // and rectangle setters above: those leave the record alone.
    s->initWithTexture(tex, Rect(0, 0, 1, 1));
    EXPECT_EQ(s->objKind, 0.f);
    EXPECT_EQ(s->objVelY, 0.f);
}

TEST_F(SpriteTest, TextureRectanglesCountFromTheTopLeftAtTheTrueSize) {
    writeQuadrants("pic.png");
    Ptr<Sprite> whole = Sprite::create("pic.png");
    EXPECT_EQ(whole->contentSize(), Size(4, 4));
    EXPECT_EQ(whole->anchorPoint(), Vec2(0.5f, 0.5f));
    Texture* tex = whole->texture();
    const struct {
        Rect rect;
        Color4B colour;
    } cases[] = {{{0, 0, 2, 2}, kRed}, {{2, 0, 2, 2}, kGreen}, {{0, 2, 2, 2}, kBlue}, {{2, 2, 2, 2}, kWhite}};
    // Each rectangle covers one quadrant of a single colour, so all four corners must agree. Were
    // y counted from the bottom, {2,0,2,2} would show white instead of green.
    for (const auto& c : cases) {
        Ptr<Sprite> s = Sprite::createWithTexture(tex, c.rect);
        EXPECT_EQ(s->contentSize(), Size(2, 2));
        Quad q;
        s->buildQuad(Affine::identity(), q);
        EXPECT_EQ(cornerColour(tex, q.bl, q.tr), c.colour);
        EXPECT_EQ(cornerColour(tex, q.tr, q.bl), c.colour);
        EXPECT_EQ(cornerColour(tex, q.tl, q.br), c.colour);
        EXPECT_EQ(cornerColour(tex, q.br, q.tl), c.colour);
    }
    // Changing the rectangle keeps position, anchor and scale; the size follows.
    Ptr<Sprite> s = Sprite::createWithTexture(tex, Rect(0, 0, 4, 4));
    s->setPosition(10, 20);
    s->setAnchorPoint(Vec2(0, 1));
    s->setScale(2);
    // The new content size is 2 x 1 although the scale is 2: content size is measured before
    // scaling.
    s->setTextureRect(Rect(0, 0, 2, 1));
    EXPECT_EQ(s->position(), Vec2(10, 20));
    EXPECT_EQ(s->anchorPoint(), Vec2(0, 1));
    EXPECT_EQ(s->scale(), 2.f);
    EXPECT_EQ(s->contentSize(), Size(2, 1));
}

TEST_F(SpriteTest, RotatedAndTrimmedFramesOfASmallSheetDrawTheirPicture) {
    // The sheet picture holds, at (1, 1), a 3 x 2 picture stored turned 90°
    // clockwise (2 wide, 3 high), and at (4, 0) a 2 x 2 picture trimmed from 6 x 4.
    // The 3 x 2 picture: top row red red green, bottom row blue white white.
    Picture sheet(8, 5);
    const Color4B pic[2][3] = {{kRed, kRed, kGreen}, {kBlue, kWhite, kWhite}};
    // Pixel (x, y) of the upright picture goes to column 2 - y, row 1 + x. The top row becomes the
    // right column read downwards: its left red lands at (2, 1) and its green at (2, 3), while
    // blue lands at (1, 1).
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) sheet.set(1 + (1 - y), 1 + x, pic[y][x]);  // turned clockwise
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) sheet.set(4 + x, y, kGreen);
    writePicture("Trim.png", sheet.w, sheet.h, {}, &sheet.px);
    // The frame size of the turned entry is written upright, 3 x 2, although its pixels take up 2
    // x 3 in the sheet. The trimmed entry gives its full size as 6 x 4 and its shift from the
    // centre as an offset.
    writeText("Trim.plist",
              "<plist><dict><key>frames</key><dict>"
              "<key>turned</key><dict><key>frame</key><string>{{1,1},{3,2}}</string><key>offset</key><string>{0,0}</string>"
              "<key>rotated</key><true/><key>sourceSize</key><string>{3,2}</string></dict>"
              "<key>trimmed</key><dict><key>frame</key><string>{{4,0},{2,2}}</string><key>offset</key><string>{1,-0.5}</string>"
              "<key>rotated</key><false/><key>sourceColorRect</key><string>{{3,1},{2,2}}</string>"
              "<key>sourceSize</key><string>{6,4}</string></dict>"
              "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
              "<key>textureFileName</key><string>Trim.png</string></dict></dict></plist>");
    ASSERT_TRUE(FrameCache::shared().addSpriteFramesWithFile("Trim.plist"));

    Ptr<Sprite> turned = Sprite::createWithSpriteFrameName("turned");
    EXPECT_EQ(turned->contentSize(), Size(3, 2));
    EXPECT_TRUE(turned->isTextureRectRotated());
    Quad q;
    // The quad keeps the upright 3 x 2 shape; only the texture coordinates are turned. The four
    // corner colours below therefore have to match the picture as it was before it was stored.
    turned->buildQuad(Affine::identity(), q);
    EXPECT_EQ(q.bl.x, 0.f);
    EXPECT_EQ(q.tr.x, 3.f);
    EXPECT_EQ(q.tr.y, 2.f);
    Texture* tex = turned->texture();
    EXPECT_EQ(cornerColour(tex, q.tl, q.br), kRed);
    EXPECT_EQ(cornerColour(tex, q.tr, q.bl), kGreen);
    EXPECT_EQ(cornerColour(tex, q.bl, q.tr), kBlue);
    EXPECT_EQ(cornerColour(tex, q.br, q.tl), kWhite);

    // Trimmed: the content box is the untrimmed 6 x 4; the 2 x 2 rectangle
    // sits centred in it, moved by the offset (1 right, 0.5 down).
    Ptr<Sprite> trimmed = Sprite::createWithSpriteFrameName("trimmed");
    trimmed->setPosition(100, 50);  // anchor in the middle: box from (97, 48)
    EXPECT_EQ(trimmed->contentSize(), Size(6, 4));
    RenderQueue queue = drawn(trimmed.get());
    // An assertion that stops the test, because indexing the first quad of an empty list would be
    // undefined.
    ASSERT_EQ(queue.quads().size(), 1u);
    const Quad& t = queue.quads()[0];
    // Centring 2 x 2 in 6 x 4 leaves (6 - 2) / 2 = 2 at the left and (4 - 2) / 2 = 1 below. With
    // the offset, the lower left corner is at (100, 48.5); y grows upwards, so -0.5 moves it down.
    EXPECT_FLOAT_EQ(t.bl.x, 97 + 2 + 1);
    EXPECT_FLOAT_EQ(t.bl.y, 48 + 1 - 0.5f);
    EXPECT_FLOAT_EQ(t.tr.x, 97 + 4 + 1);
    EXPECT_FLOAT_EQ(t.tr.y, 48 + 3 - 0.5f);
    EXPECT_EQ(cornerColour(tex, t.tl, t.br), kGreen);

    // Showing the trimmed frame on the turned sprite keeps its place and scale.
    turned->setPosition(5, 6);
    turned->setScale(1.5f);
    // Goes from a rotated frame to an upright one, so the rotation flag must change along with the
    // rectangle and the content size. A stale flag would read the new rectangle sideways.
    turned->setDisplayFrame(FrameCache::shared().spriteFrameByName("trimmed"));
    EXPECT_EQ(turned->contentSize(), Size(6, 4));
    EXPECT_EQ(turned->position(), Vec2(5, 6));
    EXPECT_EQ(turned->scale(), 1.5f);
    EXPECT_FALSE(turned->isTextureRectRotated());
    EXPECT_TRUE(turned->isFrameDisplayed(FrameCache::shared().spriteFrameByName("trimmed")));
}

TEST_F(SpriteTest, DrawGivesOneTexturedQuadWithNodeColourOpacityAndBlend) {
    writeQuadrants("pic.png");
    Ptr<Sprite> s = Sprite::create("pic.png");
    s->setPosition(10, 10);
    // Different factors for x and y, so that swapped axes would be noticed. The 4 x 4 picture
    // becomes 8 x 12 around (10, 10), giving x from 6 to 14 and y from 4 to 16.
    s->setScale(2, 3);
    s->setColor(Color3B(10, 20, 30));
    s->setOpacity(128);
    s->setBlendFunc(kBlendOpaque);
    scene->addChild(s);
    driver.step();
    const RenderQueue& q = driver.frame();
    ASSERT_EQ(q.commands().size(), 1u);
    const DrawCommand& cmd = q.commands()[0];
    EXPECT_EQ(cmd.texture, s->texture());
    EXPECT_EQ(cmd.shader, ShaderKind::Textured);
    EXPECT_EQ(cmd.blend, kBlendOpaque);
    ASSERT_EQ(cmd.count, 1u);
    // A command refers to a run of quads by first index and count, so its quads are looked up in
    // the list shared by the whole queue.
    const Quad& quad = q.quads()[cmd.first];
    // Opacity goes only into alpha. Colours multiplied by 128 / 255 would arrive as roughly (5,
    // 10, 15).
    EXPECT_EQ(quad.bl.color, Color4B(10, 20, 30, 128));  // straight alpha
    EXPECT_EQ(quad.tr.color, Color4B(10, 20, 30, 128));
    EXPECT_FLOAT_EQ(quad.bl.x, 6);
    EXPECT_FLOAT_EQ(quad.bl.y, 4);
    EXPECT_FLOAT_EQ(quad.tr.x, 14);
    EXPECT_FLOAT_EQ(quad.tr.y, 16);
}

TEST_F(SpriteTest, MissingFrameOrFileGivesAnEmptySpriteAndOneLogLinePerName) {
    Ptr<Sprite> a = Sprite::createWithSpriteFrameName("Wizard_liftoff_0001.png");
    Ptr<Sprite> b = Sprite::createWithSpriteFrameName("Wizard_liftoff_0001.png");
    Ptr<Sprite> c = Sprite::create("Eis-1.png");
    // Asks for the same absent file a second time and drops the result; it is here for the log
    // count below, as sprite b is for the frame name.
    Sprite::create("Eis-1.png");
    for (Sprite* s : {a.get(), b.get(), c.get()}) {
        EXPECT_EQ(s->texture(), nullptr);
        EXPECT_EQ(s->contentSize(), Size(0, 0));
        // An empty sprite can still be visited; it just adds no command, so callers need no null
        // check before drawing one.
        EXPECT_EQ(drawn(s).commands().size(), 0u);
    }
    EXPECT_EQ(loggedCount("missing frame: Wizard_liftoff_0001.png"), 1);
    EXPECT_EQ(loggedCount("missing file: Eis-1.png"), 1);

    // Showing a missing frame logs and keeps what is shown.
    writeQuadrants("pic.png");
    Ptr<Sprite> s = Sprite::create("pic.png");
    // A rectangle other than the whole picture, so that falling back to the full texture would be
    // noticed as well as losing it.
    s->setTextureRect(Rect(2, 0, 2, 2));
    s->setDisplayFrameWithName("Gone.png");
    s->setDisplayFrame(nullptr);
    EXPECT_EQ(s->textureRect(), Rect(2, 0, 2, 2));
    EXPECT_NE(s->texture(), nullptr);
    EXPECT_EQ(loggedCount("missing frame: Gone.png"), 1);
}

TEST_F(SpriteTest, ASpriteKeepsDrawingAFrameWhoseSheetWasRemovedOrReplaced) {
    // The two sheets share a frame name but differ in colour at that place: red in the first, blue
    // in the second. Red at the end proves that the backdrop kept its first frame.
    writeQuadrants("World_1.png");
    writePicture("World_5.png", 4, 4, kBlue);
    const std::string frames = "<plist><dict><key>frames</key><dict><key>Background_2.png</key><dict>"
                               "<key>frame</key><string>{{0,0},{2,2}}</string></dict></dict></dict></plist>";
    writeText("World_1.plist", frames);
    writeText("World_5.plist", frames);
    FrameCache& cache = FrameCache::shared();
    ASSERT_TRUE(cache.addSpriteFramesWithFile("World_1.plist"));
    Ptr<Sprite> backdrop = Sprite::createWithSpriteFrameName("Background_2.png");
    scene->addChild(backdrop);

    // A later sheet with the same frame name: new sprites get its frame.
    ASSERT_TRUE(cache.addSpriteFramesWithFile("World_5.plist"));
    Ptr<Sprite> other = Sprite::createWithSpriteFrameName("Background_2.png");
    // The backdrop is not switched over when the name is taken by the later sheet; the name is
    // looked up only when a sprite is made.
    EXPECT_NE(other->texture(), backdrop->texture());

    // Every sheet and every unused texture goes, as when a scene leaves.
    cache.removeSpriteFramesFromFile("World_1.plist");
    cache.removeSpriteFramesFromFile("World_5.plist");
    TextureCache::shared().removeUnusedTextures();
    // Unlike the call before it, this one also drops textures still in use from the cache. After
    // it, only the sprites' own references keep their textures alive.
    TextureCache::shared().removeAllTextures();
    EXPECT_EQ(cache.spriteFrameByName("Background_2.png"), nullptr);

    driver.step();
    const RenderQueue& q = driver.frame();
    ASSERT_EQ(q.commands().size(), 1u);
    Texture* tex = q.commands()[0].texture;
    ASSERT_EQ(tex, backdrop->texture());
    const Quad& quad = q.quads()[q.commands()[0].first];
    // The pixels must still be readable here, not just the pointer unchanged, so the colour is
    // sampled from the texture named in the command.
    EXPECT_EQ(cornerColour(tex, quad.tl, quad.br), kRed);
    EXPECT_EQ(backdrop->displayFrame()->name(), "Background_2.png");
}

TEST_F(SpriteTest, BatchLendsItsTextureAndDrawsItsChildrenInOneCommand) {
    // The picture is a column of 16 squares of 27 x 27, since 16 * 27 = 432.
    writePicture("Coins.png", 27, 432, kGreen);
    Ptr<SpriteBatch> batch = SpriteBatch::create("Coins.png", 29);
    ASSERT_NE(batch->texture(), nullptr);
    EXPECT_EQ(batch->capacity(), 29);
    // The game cuts sprites from the batch's texture and adds them elsewhere.
    Ptr<Sprite> coin = Sprite::createWithTexture(batch->texture(), Rect(0, 0, 27, 27));
    EXPECT_EQ(coin->texture(), batch->texture());
    EXPECT_EQ(coin->contentSize(), Size(27, 27));

    // The children use different rectangles, at y = 0, 27 and 54, but one texture. That is what
    // lets three quads share a single command.
    for (int i = 0; i < 3; ++i) {
        Ptr<Sprite> child = Sprite::createWithTexture(batch->texture(), Rect(0, float(27 * i), 27, 27));
        child->setPosition(float(30 * i), 0);
        batch->addChild(child);
    }
    RenderQueue q = drawn(batch.get());
    ASSERT_EQ(q.commands().size(), 1u);
    EXPECT_EQ(q.commands()[0].count, 3u);

    // A missing picture still gives a batch object, one whose texture is null, so code that
    // borrows the texture has to expect null.
    Ptr<SpriteBatch> missing = SpriteBatch::create("Portal.png", 29);
    EXPECT_EQ(missing->texture(), nullptr);
    EXPECT_TRUE(logged("missing file: Portal.png"));
}

TEST_F(SpriteTest, AnimateShowsEachFrameForItsDelayAndMayRestoreTheFirst) {
    writePicture("Candle.png", 8, 2, kWhite);
    Texture* tex = TextureCache::shared().addImage("Candle.png");
    // Each frame is 2 wide and starts at x = 0, 2, 4 or 6, so the origin of the shown rectangle
    // tells which frame is up.
    std::vector<Ptr<SpriteFrame>> frames;
    for (int i = 0; i < 4; ++i) {
        frames.push_back(SpriteFrame::create(tex, Rect(float(2 * i), 0, 2, 2)));
        FrameCache::shared().addSpriteFrame(frames.back().get(), "Candle_" + std::to_string(i + 1) + ".png");
    }
    // The fifth name is in no sheet. It is logged and skipped, and takes no time: four frames at
    // 0.1 give 0.4 seconds, not 0.5.
    Ptr<Animation> anim = Animation::createWithFrameNames(
        {"Candle_1.png", "Candle_2.png", "Candle_3.png", "Candle_4.png", "Candle_9.png"}, 0.1f);
    EXPECT_EQ(anim->frames().size(), 4u);
    EXPECT_FLOAT_EQ(anim->duration(), 0.4f);
    EXPECT_TRUE(logged("missing frame: Candle_9.png"));

    for (bool restore : {false, true}) {
        SCOPED_TRACE(restore ? "restore" : "keep last");
        // The starting rectangle has the same x as the last frame but is 1 high instead of 2. The
        // height at the end therefore tells a restored sprite from one left on the last frame.
        Ptr<Sprite> s = Sprite::createWithTexture(tex, Rect(6, 0, 2, 1));
        scene->addChild(s);
        s->runAction(Animate::create(anim.get(), restore));
        std::vector<float> shown;
        // The animation takes 4 * 6 = 24 ticks, so 30 run past its end and the state after the
        // loop is the final one.
        for (int tick = 0; tick < 30; ++tick) {
            driver.step();
            shown.push_back(s->textureRect().origin.x);
        }
        // 60 ticks a second: each frame for 6 ticks, from the first tick on.
        EXPECT_EQ(shown[0], 0.f);
        EXPECT_EQ(shown[5], 0.f);
        EXPECT_EQ(shown[6], 2.f);
        EXPECT_EQ(shown[12], 4.f);
        EXPECT_EQ(shown[18], 6.f);
        
        EXPECT_EQ(s->textureRect().size, restore ? Size(2, 1) : Size(2, 2));
        // Takes the sprite out of the scene so that the second pass starts with an empty one.
        s->removeFromParent();
    }
}
