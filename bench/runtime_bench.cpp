// One tick of the director over a tree of 2,000 sprites with 2,000 running
// actions, with and without building the frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "eng/actions.h"
#include "eng/director.h"
#include "eng/layer.h"
#include "eng/render_queue.h"
#include "eng/scene.h"
#include "eng/sprite.h"
#include "eng/texture.h"

using namespace eng;

namespace {

constexpr int kSprites = 2000;

// Holds a scene of one scaled layer, 40 groups and 2,000 sprites, each with one endless action,
// and hands it to the shared director. Both benchmarks build one before their timed loop and reach
// the tree only through the director.
struct World {
    Ptr<Scene> scene;
    Ptr<Texture> texture;

    World() {
        Director::reset();
        Director::instance().setWinSize(Size(800, 480));
        texture = Texture::createWithPixels(32, 32, std::vector<uint8_t>(32 * 32 * 4, 200));
        scene = Scene::create();
        Ptr<Layer> layer = Layer::create();
        layer->setScale(1.5f);
        scene->addChild(layer);
        // 40 groups of 50: a nested tree like the level's layer and map.
        for (int g = 0; g < kSprites / 50; ++g) {
            Ptr<Node> group = Node::create();
            group->setPosition(float(g * 20), 0.f);
            // The second argument repeats 0, 1, 2 over the groups, and 0 to 3 over the sprites
            // below, so siblings are not added in rising order of it.
            layer->addChild(group, g % 3);
            for (int i = 0; i < 50; ++i) {
                Ptr<Sprite> s = Sprite::createWithTexture(texture.get(), Rect(0, 0, 32, 32));
                // Group 39 stands at 780 and its last sprite at 784 within it, so part of the tree
                // lies well beyond the 800-wide window.
                s->setPosition(float(i * 16), float((g * 7 + i) % 480));
                group->addChild(s, i % 4);
                // A mix of the game's kinds of action.
                switch (i % 4) {
                    // Every action repeats forever, so the load stays the same however many
                    // iterations run. This one moves out by 10 and back, so it does not drift.
                    case 0:
                        s->runAction(RepeatForever::create(Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)),
                                                                            MoveBy::create(0.5f, Vec2(-10, 0)))));
                        break;
                    case 1:
                        s->runAction(RepeatForever::create(RotateBy::create(30.f, 1080.f)));
                        break;
                    case 2:
                        s->runAction(RepeatForever::create(Sequence::create(
                            EaseInOut::create(ScaleTo::create(1.3f, 1.1f), 1.f),
                            EaseInOut::create(ScaleTo::create(1.3f, 1.f), 1.f))));
                        break;
                    default:
                        s->runAction(RepeatForever::create(
                            Sequence::create(FadeOut::create(0.2f), FadeIn::create(0.2f), DelayTime::create(0.1f))));
                        break;
                }
            }
        }
        Director::instance().runWithScene(scene.get());
    }
    // The body runs before the members are destroyed, so the director is reset while the scene and
    // texture are still held.
    ~World() { Director::reset(); }
};

void BM_TickSpritesWithActions(benchmark::State& state) {
    World w;
    Director& d = Director::instance();
    // The step is a fixed sixtieth of a second, so the animation advances equally per iteration
    // whatever the machine's speed.
    for (auto _ : state) d.tick(1.f / 60.f);
    state.counters["actions"] = d.actionManager().totalActions();
}
BENCHMARK(BM_TickSpritesWithActions)->Unit(benchmark::kMicrosecond);

// Adds the visit to the same tick, so the difference from the benchmark above is the cost of
// building the queue. Nothing is drawn.
void BM_TickAndBuildFrame(benchmark::State& state) {
    World w;
    Director& d = Director::instance();
    RenderQueue q;
    for (auto _ : state) {
        d.tick(1.f / 60.f);
        d.visit(q);
        benchmark::DoNotOptimize(q.quads().data());
    }
    state.counters["quads"] = static_cast<double>(q.quads().size());
}
BENCHMARK(BM_TickAndBuildFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
