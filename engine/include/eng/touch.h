// One finger of a touch event, in window pixels with the origin bottom-left.
#pragma once

#include <vector>

#include "eng/types.h"

namespace eng {

struct Touch {
    int id = 0;
    Vec2 location;
    Vec2 previousLocation;
};

// The fingers of one event, ordered by id.
using TouchSet = std::vector<const Touch*>;

}  // namespace eng
