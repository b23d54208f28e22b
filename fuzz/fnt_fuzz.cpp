// The bitmap-font reader on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "eng/bmfont.h"
#include "eng/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        eng::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    eng::LoadResult<eng::BMFontData> font = eng::parseBMFont(data, size, "fuzz.fnt");
    if (font) {
        for (const auto& [id, g] : font.value().glyphs) {
            if (size_t(g.page) >= font.value().pages.size()) __builtin_trap();
        }
    }
    return 0;
}
