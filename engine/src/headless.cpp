/*
 * Steps the Director by a fixed dt_, with tick before visit, so that frame_ shows the state after
 * the latest tick.
 */
#include "eng/headless.h"

#include <cmath>

#include "eng/director.h"

namespace eng {

void HeadlessDriver::step(int ticks) {
    Director& d = Director::instance();
    for (int i = 0; i < ticks; ++i) {
        d.tick(dt_);
        d.visit(frame_);
        ++ticks_;
    }
}

// done is asked after a tick, never before the first.
int HeadlessDriver::stepUntil(const std::function<bool()>& done, int maxTicks) {
    int n = 0;
    while (n < maxTicks) {
        step(1);
        ++n;
        if (done && done()) break;
    }
    return n;
}

void HeadlessDriver::run(float seconds) {
    if (dt_ <= 0.f) return;
    // Rounds to whole ticks: 0.27 seconds at 0.1 a tick gives 3.
    step(static_cast<int>(std::lround(seconds / dt_)));
}

}  // namespace eng
