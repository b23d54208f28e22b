// Where the desktop keyboard puts its stand-in fingers: one point inside
// each region of the level's touch pad for the current window size. The
// regions are the level's own (window pixels, origin bottom-left, with
// s·k = height/320 in both window classes):
//   top strip     y > H − 50·s·k                       pause
//   throw corner  x > W − 80·s·k and y > 100·s·k        throw (right half)
//   right half    x > W/2, elsewhere                   jump
//   left half     split at 105·s (k = 1) or 165·s (k = 2): steer left / right
#pragma once

#include "eng/types.h"

namespace mb {

enum class PadKey { SteerLeft, SteerRight, Jump, Throw, Pause };

eng::Vec2 padKeyPoint(PadKey key, float width, float height);

}  // namespace mb
