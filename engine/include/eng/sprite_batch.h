// A node over one picture. The game cuts sprites from its texture (they
// are never its children here); children it does get draw in one command,
// as long as they show its texture with its blend function.
#pragma once

#include <string>

#include "eng/node.h"
#include "eng/texture.h"

namespace eng {

class SpriteBatch : public Node {
public:
    // A missing or bad picture gives a batch without texture, logged once.
    static Ptr<SpriteBatch> create(const std::string& file, int capacity = 29);
    static Ptr<SpriteBatch> createWithTexture(Texture* texture, int capacity = 29);

    // The picture lent to the sprites cut from it; null when it failed to load.
    Texture* texture() const { return texture_.get(); }
    int capacity() const { return capacity_; }

protected:
    SpriteBatch() = default;

private:
    Ptr<Texture> texture_;
    int capacity_ = 0;
};

}  // namespace eng
