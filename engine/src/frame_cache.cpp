/*
 * Parses sprite sheet plists into frame records and keeps the finished frames by name, for lookup
 * across the loaded sheets. loadSheet reads the file, parses it, chooses and loads the picture,
 * and only then hands the result to addSheet, so a failure on the way leaves the cached frames as
 * they were. Two maps work together: frames_ holds the current frame and owning sheet of a name,
 * and sheets_ lists the names a sheet has put in. A later sheet may take over a name, so removal
 * by sheet compares the owner before it erases.
 */
#include "eng/frame_cache.h"

#include <cmath>
#include <cstdlib>
#include <set>

#include "eng/log.h"
#include "eng/plist.h"
#include "eng/texture_cache.h"

namespace eng {
namespace {

// Coordinates in a sheet beyond this are refused.
constexpr float kMaxSheetCoord = 65536.f;

// Reads exactly `n` numbers from a string like "{{7,72},{4,7}}".
bool parseNumbers(const std::string& s, float* out, int n) {
    // Braces, commas and whitespace are all plain separators and nesting is not checked, so "7 72
    // 4 7" reads the same as "{{7,72},{4,7}}".
    int count = 0;
    const char* p = s.c_str();
    while (*p) {
        const char c = *p;
        if (c == '{' || c == '}' || c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            ++p;
            continue;
        }
        char* end = nullptr;
        const float v = std::strtof(p, &end);
        // end == p means that no number starts here, and count >= n stops a surplus number before
        // it is written past the end of out.
        if (end == p || count >= n || !std::isfinite(v) || std::fabs(v) > kMaxSheetCoord) return false;
        out[count++] = v;
        p = end;
    }
    return count == n;
}

// Accepts a plist number or a string with exactly one number in it, both held to the same finite
// range.
bool numberOf(const PlistValue* v, float& out) {
    if (!v) return false;
    if (v->isNumber()) {
        if (!std::isfinite(v->number) || std::fabs(v->number) > kMaxSheetCoord) return false;
        out = float(v->number);
        return true;
    }
    if (v->isString()) return parseNumbers(v->text, &out, 1);
    return false;
}

// Reads one frame's dict and keeps the reason when that fails. It holds references only, so the
// sheet name, frame name and dict must outlive it.
struct FrameReader {
    const std::string& sheetName;
    const std::string& frameName;
    const PlistValue& dict;
    std::string error;

    // Always returns false, so that a caller can record the error and leave in one return
    // statement.
    bool fail(const std::string& what) {
        error = sheetName + ": frame \"" + frameName + "\": " + what;
        return false;
    }
    // A string key holding `n` numbers; absent keys leave `out` untouched.
    bool numbers(const char* key, float* out, int n, bool required) {
        const PlistValue* v = dict.find(key);
        if (!v) return required ? fail(std::string("no ") + key) : true;
        if (!v->isString() || !parseNumbers(v->text, out, n)) return fail(std::string("bad ") + key);
        return true;
    }
    bool number(const char* key, float& out, bool required) {
        const PlistValue* v = dict.find(key);
        if (!v) return required ? fail(std::string("no ") + key) : true;
        if (!numberOf(v, out)) return fail(std::string("bad ") + key);
        return true;
    }
    // A missing key or a value of another type counts as false and is not an error.
    bool flag(const char* key) const {
        const PlistValue* v = dict.find(key);
        return v && v->isBool() && v->boolean;
    }

    // The key that is present decides the layout, tested in the order "frame", "textureRect", "x".
    // Each branch fills r with x, y, width and height, o with the offset and s with the original
    // size, so the checks at the end serve all of them.
    bool read(SheetFrame& f, std::vector<std::string>& aliases) {
        float r[4] = {0, 0, 0, 0}, o[2] = {0, 0}, s[2] = {0, 0};
        if (dict.find("frame")) {  // formats 1 and 2
            if (!numbers("frame", r, 4, true) || !numbers("offset", o, 2, false) ||
                !numbers("sourceSize", s, 2, false))
                return false;
            f.rotated = flag("rotated");
        } else if (dict.find("textureRect")) {  // format 3
            if (!numbers("textureRect", r, 4, true) || !numbers("spriteOffset", o, 2, false) ||
                !numbers("spriteSourceSize", s, 2, false))
                return false;
            f.rotated = flag("textureRotated");
            if (const PlistValue* a = dict.find("aliases"); a && a->isArray()) {
                for (const PlistValue& item : a->items)
                    if (item.isString()) aliases.push_back(item.text);
            }
        } else if (dict.find("x")) {  // format 0
            if (!number("x", r[0], true) || !number("y", r[1], true) || !number("width", r[2], true) ||
                !number("height", r[3], true) || !number("offsetX", o[0], false) ||
                !number("offsetY", o[1], false) || !number("originalWidth", s[0], false) ||
                !number("originalHeight", s[1], false))
                return false;
            // The sign is dropped before the size check below, so in this layout an original width
            // of -32 counts as 32, while the other two refuse it.
            s[0] = std::fabs(s[0]);
            s[1] = std::fabs(s[1]);
        } else {
            return fail("no rectangle (frame, textureRect or x/y/width/height)");
        }
        if (r[2] < 0.f || r[3] < 0.f || s[0] < 0.f || s[1] < 0.f) return fail("negative size");
        f.name = frameName;
        f.rect = Rect(r[0], r[1], r[2], r[3]);
        f.offset = Vec2(o[0], o[1]);
        // Both sides must be positive for the original size to count: {0,20} falls back to the
        // size of the rectangle.
        f.originalSize = (s[0] > 0.f && s[1] > 0.f) ? Size(s[0], s[1]) : f.rect.size;
        return true;
    }
};

// Whether the frame's stored rectangle (turned for a rotated frame) lies
// in the picture.
bool insidePicture(const SheetFrame& f, const Texture& texture) {
    // The rectangle holds the unrotated size. A rotated 30x10 frame covers 10x30 pixels of the
    // picture, so at x = 90 it still fits a picture 100 wide.
    const float w = f.rotated ? f.rect.size.height : f.rect.size.width;
    const float h = f.rotated ? f.rect.size.width : f.rect.size.height;
    return f.rect.origin.x >= 0.f && f.rect.origin.y >= 0.f && f.rect.origin.x + w <= float(texture.pixelsWide()) &&
           f.rect.origin.y + h <= float(texture.pixelsHigh());
}

// Only a dot after the last slash starts an extension: "ui/hero.plist" becomes "ui/hero.png", but
// "v1.2/hero" becomes "v1.2/hero.png".
std::string withPngExtension(const std::string& plist) {
    const size_t slash = plist.rfind('/');
    const size_t dot = plist.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return plist + ".png";
    return plist.substr(0, dot) + ".png";
}

}  // namespace

// One malformed frame fails the whole sheet. The picture is not known yet, so whether frames lie
// inside it is left to addSheet.
LoadResult<SheetData> parseSpriteSheet(const uint8_t* data, size_t size, const std::string& name) {
    using R = LoadResult<SheetData>;
    LoadResult<PlistValue> plist = parsePlist(data, size, name);
    if (!plist) return R::failure(plist.error());
    const PlistValue& root = plist.value();
    if (!root.isDict()) return R::failure(name + ": the top of a sheet must be a dict");
    const PlistValue* frames = root.find("frames");
    if (!frames || !frames->isDict()) return R::failure(name + ": no frames dict");

    SheetData sheet;
    if (const PlistValue* meta = root.find("metadata"); meta && meta->isDict()) {
        // The first non-empty name in this order wins; with neither, textureName stays empty and
        // loadSheet derives a name from the plist's.
        for (const char* key : {"textureFileName", "realTextureFileName"}) {
            const PlistValue* v = meta->find(key);
            if (v && v->isString() && !v->text.empty()) {
                sheet.textureName = v->text;
                break;
            }
        }
    }
    sheet.frames.reserve(frames->entries.size());
    for (const auto& [frameName, dict] : frames->entries) {
        if (!dict.isDict()) return R::failure(name + ": frame \"" + frameName + "\" is not a dict");
        FrameReader reader{name, frameName, dict, {}};
        SheetFrame f;
        std::vector<std::string> aliases;
        if (!reader.read(f, aliases)) return R::failure(reader.error);
        for (std::string& a : aliases) sheet.aliases.emplace_back(std::move(a), frameName);
        sheet.frames.push_back(std::move(f));
    }
    return R::success(std::move(sheet));
}

FrameCache& FrameCache::shared() {
    static FrameCache instance;
    return instance;
}

// A non-empty textureName is used as given. Otherwise the picture named in the sheet is taken
// relative to the plist's folder, so "a.png" in "ui/a.plist" means "ui/a.png". Failing that, it is
// the plist's own name with .png.
LoadResult<int> FrameCache::loadSheet(const std::string& plist, const std::string& textureName) {
    using R = LoadResult<int>;
    LoadResult<Bytes> bytes = FileUtils::shared().readFile(plist);
    if (!bytes) return R::failure(bytes.error());
    LoadResult<SheetData> sheet = parseSpriteSheet(bytes.value().data(), bytes.value().size(), plist);
    if (!sheet) return R::failure(sheet.error());

    std::string picture = textureName;
    if (picture.empty()) {
        const std::string& named = sheet.value().textureName;
        picture = named.empty() ? withPngExtension(plist) : FileUtils::resolveRelative(plist, named);
        // resolveRelative returns an empty string for an absolute name or one that climbs above
        // the root.
        if (picture.empty()) return R::failure(plist + ": picture \"" + named + "\" lies outside the asset folder");
    }
    LoadResult<Ptr<Texture>> texture = TextureCache::shared().load(picture);
    if (!texture) return R::failure(plist + ": its picture failed: " + texture.error());
    return R::success(addSheet(plist, sheet.value(), texture.value()));
}

bool FrameCache::addSpriteFramesWithFile(const std::string& plist) { return addSpriteFramesWithFile(plist, {}); }

bool FrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureName) {
    LoadResult<int> r = loadSheet(plist, textureName);
    if (!r) {
        log("%s", r.error().c_str());
        return false;
    }
    return true;
}

// Returns the number of frames added, counting neither aliases nor frames left out. With a null
// texture the bounds check is skipped and every frame goes in.
int FrameCache::addSheet(const std::string& sheetKey, const SheetData& sheet, const Ptr<Texture>& texture) {
    // Loading a sheet again puts its frames back on top.
    removeSpriteFramesFromFile(sheetKey);
    // Taken only after the removal above, which erases the sheet's old list; a reference fetched
    // earlier would dangle.
    std::vector<std::string>& names = sheets_[sheetKey];
    std::set<std::string> seen;
    // Replaces whatever frame held the name, from any sheet. seen keeps a name that comes twice,
    // say as frame and as alias, from being listed twice.
    auto put = [&](const std::string& name, const Ptr<SpriteFrame>& frame) {
        frames_[name] = Entry{frame, sheetKey};
        if (seen.insert(name).second) names.push_back(name);
    };
    int added = 0, outside = 0;
    const SheetFrame* firstOutside = nullptr;
    for (const SheetFrame& f : sheet.frames) {
        if (texture && !insidePicture(f, *texture)) {
            if (outside++ == 0) firstOutside = &f;
            continue;
        }
        Ptr<SpriteFrame> frame = SpriteFrame::create(texture, f.rect, f.rotated, f.offset, f.originalSize);
        frame->setName(f.name);
        put(f.name, frame);
        ++added;
    }
    // Frames outside the picture are reported in one message per sheet, with their number and the
    // first as a sample. firstOutside is set only when there is a texture, so texture can be used
    // here.
    if (firstOutside) {
        const Rect& r = firstOutside->rect;
        logOnce(sheetKey + ": frames outside",
                "%s: frames outside the %dx%d picture are left out: %d, the first \"%s\" {{%g,%g},{%g,%g}}%s",
                sheetKey.c_str(), texture->pixelsWide(), texture->pixelsHigh(), outside, firstOutside->name.c_str(),
                double(r.origin.x), double(r.origin.y), double(r.size.width), double(r.size.height),
                firstOutside->rotated ? " rotated" : "");
    }
    // Aliases wait until the frames are in, so they can refer to any of them. The owner test skips
    // a target that was left out above, even if another sheet has a frame of that name. An alias
    // shares its target's frame object.
    for (const auto& [alias, target] : sheet.aliases) {
        auto it = frames_.find(target);
        if (it != frames_.end() && it->second.sheet == sheetKey) put(alias, it->second.frame);
    }
    return added;
}

// The empty sheet key means that no sheet owns the frame, so unloading a sheet by its name passes
// it over. A frame that already has a name keeps it, even when stored under another.
void FrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    if (frame->name().empty()) frame->setName(name);
    frames_[name] = Entry{Ptr<SpriteFrame>(frame), {}};
}

// The pointer is borrowed from the cache. A caller that keeps it beyond a removal needs a
// reference of its own.
SpriteFrame* FrameCache::spriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.frame.get();
}

SpriteFrame* FrameCache::frameOrMissing(const std::string& name) const {
    SpriteFrame* frame = spriteFrameByName(name);
    if (!frame) logOnce("missing frame: " + name, "missing frame: %s", name.c_str());
    return frame;
}

void FrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto sheet = sheets_.find(plist);
    if (sheet == sheets_.end()) return;
    // If sheets a and b both define "hero" and b was loaded last, removing a leaves b's frame in
    // place. Removing b erases it, and a's earlier frame does not come back.
    for (const std::string& name : sheet->second) {
        auto it = frames_.find(name);
        if (it != frames_.end() && it->second.sheet == plist) frames_.erase(it);
    }
    sheets_.erase(sheet);
}

std::set<const Texture*> FrameCache::textures() const {
    std::set<const Texture*> out;
    for (const auto& [name, entry] : frames_)
        if (entry.frame->texture()) out.insert(entry.frame->texture());
    return out;
}

// The name stays in its sheet's list, which does no harm because removal by sheet skips names it
// no longer finds.
void FrameCache::removeSpriteFrameByName(const std::string& name) { frames_.erase(name); }

void FrameCache::removeUnusedSpriteFrames() {
    for (auto it = frames_.begin(); it != frames_.end();) {
        // A count of 1 means that this entry holds the only reference. A frame also stored under
        // an alias counts at least 2 and stays.
        if (it->second.frame->referenceCount() == 1) {
            it = frames_.erase(it);
        } else {
            ++it;
        }
    }
}

void FrameCache::removeAllSpriteFrames() {
    frames_.clear();
    sheets_.clear();
}

}  // namespace eng
