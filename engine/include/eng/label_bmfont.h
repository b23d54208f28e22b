// A text label in a bitmap font (".fnt", text form). Left aligned, its width
// fits the text; lines break at '\n'. Text is UTF-8; characters the font
// lacks are skipped and logged once. Opacity and colour apply to every glyph.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "eng/bmfont.h"
#include "eng/node.h"
#include "eng/render_queue.h"
#include "eng/texture.h"
#include "eng/utf8.h"

namespace eng {

class LabelBMFont : public Node {
public:
    // A font that cannot be loaded gives an empty label (logged once), so the
    // game goes on.
    static Ptr<LabelBMFont> create(const std::string& text, const std::string& fntFile);
    // With a font already read and its page textures (by page id).
    static Ptr<LabelBMFont> createWithFont(const std::string& text, std::shared_ptr<const BMFontData> font,
                                           std::vector<Ptr<Texture>> pages, const std::string& fntFile = {});

    void setString(const std::string& text);
    const std::string& string() const { return text_; }
    const std::string& fntFile() const { return fntFile_; }
    bool hasFont() const { return font_ != nullptr; }

    BlendFunc blendFunc() const { return blend_; }
    void setBlendFunc(BlendFunc blend) { blend_ = blend; }

    // Glyphs laid out for the text (characters with no picture, like spaces, have none).
    size_t glyphCount() const { return glyphs_.size(); }

    void draw(RenderQueue& queue, const Affine& nodeToWorld) override;

    // Forgets the fonts read so far (they are read once per file).
    static void purgeCachedFonts();

protected:
    LabelBMFont() = default;

private:
    struct PlacedGlyph {
        Rect box;  // in the label's space, y up
        Rect uv;   // origin top-left, size to the bottom-right
        int page = 0;
    };
    void layout();

    std::string text_;
    std::string fntFile_;
    std::shared_ptr<const BMFontData> font_;
    std::vector<Ptr<Texture>> pages_;
    std::vector<PlacedGlyph> glyphs_;
    std::vector<Quad> scratch_;
    BlendFunc blend_ = kBlendAlpha;
};

}  // namespace eng
