// The bitmap-font reader on arbitrary bytes; an accepted font lays out and
// draws a fixed text and the input's own first bytes as text.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "eng/bmfont.h"
#include "eng/label_bmfont.h"
#include "eng/log.h"
#include "eng/render_queue.h"
#include "eng/texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The fuzzer calls this function many times in one process; the static initialiser silences
    // the log on the first call only.
    static const bool quiet = [] {
        eng::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    eng::LoadResult<eng::BMFontData> font = eng::parseBMFont(data, size, "fuzz.fnt");
    if (!font) return 0;
    for (const auto& [id, g] : font.value().glyphs) {
        // The cast turns a negative page into a huge number, so one comparison catches both ends
        // of the range.
        if (size_t(g.page) >= font.value().pages.size()) __builtin_trap();
    }
    std::vector<eng::Ptr<eng::Texture>> pages;
    // Odd pages get no texture, so the label also meets pages without a picture.
    for (size_t i = 0; i < font.value().pages.size(); ++i)
        pages.push_back(i % 2 ? nullptr : eng::Texture::createWithPixels(16, 16, std::vector<uint8_t>(16 * 16 * 4, 255)));
    // Nothing reads font.value() after take().
    auto shared = std::make_shared<const eng::BMFontData>(font.take());
    eng::Ptr<eng::LabelBMFont> label =
        eng::LabelBMFont::createWithFont("00012345 Gr\xC3\xBC\xC3\x9F""e\n-%d", shared, pages, "fuzz.fnt");
    eng::RenderQueue queue;
    label->visit(queue, eng::Affine::identity());
    // The explicit length keeps zero bytes inside the text, which is cut at 256 bytes.
    label->setString(std::string(reinterpret_cast<const char*>(data), size < 256 ? size : 256));
    label->visit(queue, eng::Affine::identity());
    return 0;
}
