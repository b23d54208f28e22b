// Named sprite frames from sprite sheets (".plist" property lists with their
// picture). The keys of every sheet format are read, chosen by which are
// present in a frame: `frame`/`offset`/`rotated`/`sourceSize` (formats 1, 2),
// `textureRect`/`textureRotated`/`spriteOffset`/`spriteSourceSize` (format 3,
// with `aliases`), and `x`/`y`/`width`/`height`/`offsetX`/`offsetY`/
// `originalWidth`/`originalHeight` (format 0).
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "eng/file_utils.h"
#include "eng/load_result.h"
#include "eng/sprite_frame.h"

namespace eng {

// One frame as a sheet describes it: the rectangle in texture pixels from the
// top-left (for a rotated frame the size as shown, stored turned 90°
// clockwise), the offset of the trimmed centre (y up) and the untrimmed size.
struct SheetFrame {
    std::string name;
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
};

struct SheetData {
    // The picture named in the metadata, as written; empty when none is.
    std::string textureName;
    std::vector<SheetFrame> frames;
    // Further names of frames (format 3): {alias, frame name}.
    std::vector<std::pair<std::string, std::string>> aliases;
};

// Parses sheet bytes; `name` appears in error messages.
LoadResult<SheetData> parseSpriteSheet(const uint8_t* data, size_t size, const std::string& name);

class FrameCache {
public:
    static FrameCache& shared();

    // Loads a sheet and its picture (the metadata's file name relative to the
    // sheet's folder, or the sheet's own name with ".png" when that is empty).
    // Its frames replace frames of the same names. False, logged, when the
    // sheet or its picture cannot be loaded; nothing is added then.
    bool addSpriteFramesWithFile(const std::string& plist);
    // The same with the picture named by the caller.
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureName);
    LoadResult<int> loadSheet(const std::string& plist, const std::string& textureName = {});
    // Adds parsed frames on a texture under a sheet key; returns the count
    // added. A frame whose rectangle lies outside the picture is left out,
    // logged once per sheet.
    int addSheet(const std::string& sheetKey, const SheetData& sheet, const Ptr<Texture>& texture);

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    SpriteFrame* spriteFrameByName(const std::string& name) const;
    // The same for the game's nodes: a missing name logs "missing frame: NAME"
    // once per name.
    SpriteFrame* frameOrMissing(const std::string& name) const;
    bool isSheetLoaded(const std::string& plist) const { return sheets_.count(plist) != 0; }
    // The pictures the cached frames show: the cache keeps them alive.
    std::set<const Texture*> textures() const;
    size_t count() const { return frames_.size(); }

    // Removes the names a sheet added that still show its frames; a name that
    // a later sheet took over stays.
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrameByName(const std::string& name);
    // Drops every frame only the cache still holds.
    void removeUnusedSpriteFrames();
    void removeAllSpriteFrames();

private:
    FrameCache() = default;
    struct Entry {
        Ptr<SpriteFrame> frame;
        std::string sheet;  // empty for frames added one by one
    };
    std::map<std::string, Entry> frames_;
    std::map<std::string, std::vector<std::string>> sheets_;  // sheet -> names it added
};

}  // namespace eng
