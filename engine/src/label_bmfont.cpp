/*
 * Turns UTF-8 text into placed glyphs of a bitmap font and draws them as textured quads. Creation
 * takes the parsed font from a shared cache, loads its page pictures and hands both to
 * createWithFont, which ends in setString. Setting the text runs layout, which fills glyphs_ with
 * boxes in node units and picture areas in pixels; draw later turns these into quads, page by
 * page. A label whose font failed to load still exists, but has no size and draws nothing.
 */
#include "eng/label_bmfont.h"

#include <algorithm>
#include <map>

#include "eng/file_utils.h"
#include "eng/log.h"
#include "eng/texture_cache.h"

namespace eng {
namespace {

// The key is the file name exactly as passed in, so two spellings of one path get separate
// entries.
std::map<std::string, std::shared_ptr<const BMFontData>>& fontCache() {
    static std::map<std::string, std::shared_ptr<const BMFontData>> fonts;
    return fonts;
}

LoadResult<std::shared_ptr<const BMFontData>> loadFont(const std::string& fntFile) {
    using R = LoadResult<std::shared_ptr<const BMFontData>>;
    auto it = fontCache().find(fntFile);
    if (it != fontCache().end()) return R::success(it->second);
    LoadResult<Bytes> bytes = FileUtils::shared().readFile(fntFile);
    // A failure is not stored, so the next label that asks for this file tries to read it again.
    if (!bytes) return R::failure(bytes.error());
    LoadResult<BMFontData> font = parseBMFont(bytes.value().data(), bytes.value().size(), fntFile);
    if (!font) return R::failure(font.error());
    auto shared = std::make_shared<const BMFontData>(font.take());
    fontCache()[fntFile] = shared;
    return R::success(shared);
}

}  // namespace

Ptr<LabelBMFont> LabelBMFont::create(const std::string& text, const std::string& fntFile) {
    LoadResult<std::shared_ptr<const BMFontData>> font = loadFont(fntFile);
    if (!font) {
        logOnce("font failed: " + fntFile, "%s", font.error().c_str());
        return createWithFont(text, nullptr, {}, fntFile);
    }
    std::vector<Ptr<Texture>> pages;
    for (const std::string& page : font.value()->pages) {
        const std::string name = FileUtils::resolveRelative(fntFile, page);
        LoadResult<Ptr<Texture>> texture =
            name.empty() ? LoadResult<Ptr<Texture>>::failure(fntFile + ": page \"" + page + "\" lies outside the asset folder")
                         : TextureCache::shared().load(name);
        if (!texture) {
            logOnce("font page failed: " + fntFile + "/" + page, "%s: page failed: %s", fntFile.c_str(),
                    texture.error().c_str());
            // The null holds the failed page's place. Glyphs refer to pages by index, so leaving
            // it out would shift later pages onto the wrong pictures.
            pages.push_back(nullptr);
        } else {
            pages.push_back(texture.value());
        }
    }
    return createWithFont(text, font.value(), std::move(pages), fntFile);
}

Ptr<LabelBMFont> LabelBMFont::createWithFont(const std::string& text, std::shared_ptr<const BMFontData> font,
                                             std::vector<Ptr<Texture>> pages, const std::string& fntFile) {
    Ptr<LabelBMFont> label(new LabelBMFont);
    label->init();
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->fntFile_ = fntFile;
    label->font_ = std::move(font);
    label->pages_ = std::move(pages);
    // If fewer pictures than font pages were passed, the rest become null and draw skips them.
    if (label->font_) label->pages_.resize(label->font_->pages.size());
    label->setString(text);
    return label;
}

void LabelBMFont::setString(const std::string& text) {
    text_ = text;
    layout();
}

// Rows are counted down from the full height, as y grows upwards. With a line height of 20 and two
// lines, height is 40; on the second line a glyph 10 high with yoffset 3 has its top at 40 - 20 -
// 3 = 17 and its box starts at y 7.
void LabelBMFont::layout() {
    glyphs_.clear();
    if (!font_) {
        setContentSize(Size());
        return;
    }
    const std::vector<uint32_t> chars = decodeUtf8(text_);
    const float lineHeight = float(font_->lineHeight);
    const int lines = 1 + int(std::count(chars.begin(), chars.end(), uint32_t('\n')));
    const float height = lineHeight * float(lines);
    float penX = 0.f, width = 0.f;
    int line = 0;
    uint32_t previous = 0;
    for (uint32_t cp : chars) {
        if (cp == '\n') {
            penX = 0.f;
            ++line;
            previous = 0;
            continue;
        }
        const BMGlyph* g = font_->glyph(cp);
        if (!g) {
            logOnce(format("missing char: %s U+%04X", fntFile_.c_str(), cp), "missing char: U+%04X in %s", cp,
                    fntFile_.c_str());
            // A missing character takes no room and breaks the kerning pair, since zero means
            // there is no left neighbour.
            previous = 0;
            continue;
        }
        if (previous) penX += float(font_->kerning(previous, cp));
        const float top = height - float(line) * lineHeight - float(g->yoffset);
        const float x0 = penX + float(g->xoffset);
        // A glyph without a picture, as a space often is, adds no quad but still moves the pen.
        if (g->width > 0 && g->height > 0) {
            PlacedGlyph pg;
            pg.box = Rect(x0, top - float(g->height), float(g->width), float(g->height));
            pg.uv = Rect(float(g->x), float(g->y), float(g->width), float(g->height));
            pg.page = g->page;
            glyphs_.push_back(pg);
        }
        // Counts the picture as well as the advance, so an overhanging glyph stays inside the
        // content size. At pen 10 with xoffset 2, width 9 and xadvance 8 the candidates are 18 and
        // 21, and 21 wins.
        width = std::max({width, penX + float(g->xadvance), x0 + float(g->width)});
        penX += float(g->xadvance);
        previous = cp;
    }
    setContentSize(Size(width, chars.empty() ? 0.f : height));
}

void LabelBMFont::draw(RenderQueue& queue, const Affine& nodeToWorld) {
    if (glyphs_.empty()) return;
    const Color3B c = color();
    const Color4B colour(c.r, c.g, c.b, opacity());
    // One command per page picture.
    for (size_t page = 0; page < pages_.size(); ++page) {
        Texture* texture = pages_[page].get();
        if (!texture || texture->pixelsWide() <= 0 || texture->pixelsHigh() <= 0) continue;
        const float tw = float(texture->pixelsWide()), th = float(texture->pixelsHigh());
        scratch_.clear();
        for (const PlacedGlyph& g : glyphs_) {
            if (size_t(g.page) != page) continue;
            const float u0 = g.uv.origin.x / tw, v0 = g.uv.origin.y / th;
            const float u1 = (g.uv.origin.x + g.uv.size.width) / tw, v1 = (g.uv.origin.y + g.uv.size.height) / th;
            const float x0 = g.box.origin.x, y0 = g.box.origin.y;
            scratch_.push_back(makeQuad(nodeToWorld, x0, y0, x0 + g.box.size.width, y0 + g.box.size.height, colour,
                                        u0, v0, u1, v1));
        }
        queue.addQuads(texture, ShaderKind::Textured, blend_, scratch_.data(), scratch_.size());
    }
}

// Labels already made hold their own share of the font data and keep it; the next create parses
// the file again.
void LabelBMFont::purgeCachedFonts() { fontCache().clear(); }

}  // namespace eng
