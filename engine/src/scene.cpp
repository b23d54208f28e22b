/*
 * Creates scenes as large as the director's window, with a centered anchor that positioning
 * ignores; create returns null when init fails.
 */
#include "eng/scene.h"

#include "eng/director.h"

namespace eng {

Scene::Scene() {
    setIgnoreAnchorForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Ptr<Scene> Scene::create() {
    Ptr<Scene> s(new Scene);
    if (!s->init()) return nullptr;
    return s;
}

bool Scene::init() {
    setContentSize(Director::instance().winSize());
    return true;
}

}  // namespace eng
