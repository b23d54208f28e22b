// The pack generator's parts: each writes the files of one kind of
// manifest entry for one tile size into the asset folder.
#pragma once

#include <string>
#include <vector>

#include "pack/image.h"
#include "pack/manifest.h"

namespace pack {

struct Output {
    std::string root;  // the asset root; size folders below it
    int tileSize = 27;
    std::string dir(const Entry& e) const;  // root + folder, with a trailing '/'
};

// Each returns false and fills `error` when a file cannot be made.
bool writePicture(const Entry& e, const Output& out, std::string* error);
bool writeStrip(const Entry& e, const Output& out, std::string* error);
bool writeSheet(const Entry& e, const Output& out, std::string* error);
bool writeFont(const Entry& e, const Output& out, std::string* error);
bool writeSound(const Entry& e, const std::string& root, std::string* error);
bool writeTileSetEntry(const Entry& e, const Output& out, std::string* error);
bool writeMap(const Entry& e, const Manifest& m, const Output& out, std::string* error);
bool writeRoute(const Entry& e, const std::string& root, std::string* error);

// Shelf packing of boxes into a picture `width` wide; returns the height
// used and the top-left corner of each box, in order.
struct Packed {
    int width = 0, height = 0;
    std::vector<std::pair<int, int>> at;
};
Packed packBoxes(const std::vector<std::pair<int, int>>& sizes, int padding);

// The colour a name is drawn in: its hue from the name without its digits,
// its lightness from its number, so the frames of a run look alike.
Rgba colourFor(const std::string& name);

// Creates the folders of a path; false when that fails.
bool makeParents(const std::string& path, std::string* error);

}  // namespace pack
