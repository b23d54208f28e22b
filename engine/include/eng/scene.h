// The root of what the director shows. A scene is placed by its lower-left
// corner, is the size of the window and scales about its centre.
#pragma once

#include "eng/node.h"

namespace eng {

class Scene : public Node {
public:
    static Ptr<Scene> create();
    bool init() override;

protected:
    Scene();
};

}  // namespace eng
