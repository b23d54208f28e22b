// Drives the director without a window: every step is one tick of a fixed
// time (1/60 s unless told otherwise) followed by building the frame, as a
// host would do.
#pragma once

#include <cstdint>
#include <functional>

#include "eng/render_queue.h"

namespace eng {

class HeadlessDriver {
public:
    explicit HeadlessDriver(float dt = 1.f / 60.f) : dt_(dt) {}

    // Runs `ticks` ticks.
    void step(int ticks = 1);
    // Runs ticks until `done` holds (checked after each tick) or `maxTicks`
    // have run; returns the number of ticks run.
    int stepUntil(const std::function<bool()>& done, int maxTicks);
    // Runs ticks for about `seconds` (rounded to whole ticks).
    void run(float seconds);

    float dt() const { return dt_; }
    void setDt(float dt) { dt_ = dt; }
    uint64_t ticks() const { return ticks_; }
    // The frame built by the last step.
    const RenderQueue& frame() const { return frame_; }

private:
    float dt_;
    uint64_t ticks_ = 0;
    RenderQueue frame_;
};

}  // namespace eng
