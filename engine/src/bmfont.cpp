/*
 * Parses the text form of a BMFont description into a BMFontData holding the face, metrics, pages,
 * glyphs and kernings. parseBMFont first turns away binary and XML input, then reads line by line:
 * splitLine breaks a line into a tag and its fields, and Parser converts the numbers within bounds
 * and words the errors. Checks that need the whole file wait until the last line is read, so
 * pages, chars and the common line may come in any order. Tags it does not know are skipped.
 */
#include "eng/bmfont.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "eng/log.h"

namespace eng {
namespace {

// Bounds sizes, offsets and advances to 1048576, which still fits when intField() narrows the long
// to a 32-bit int.
constexpr long kMaxFontValue = 1 << 20;
constexpr uint32_t kMaxCodePoint = 0x10FFFF;

struct Field {
    std::string key;
    std::string value;
};

// Splits "char id=32 x=1 face=\"Deja Vu\"" into its tag and key=value fields.
void splitLine(const std::string& line, std::string& tag, std::vector<Field>& fields) {
    tag.clear();
    fields.clear();
    size_t i = 0;
    const size_t n = line.size();
    auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
    while (i < n && isSpace(line[i])) ++i;
    while (i < n && !isSpace(line[i])) tag += line[i++];
    while (i < n) {
        while (i < n && isSpace(line[i])) ++i;
        if (i >= n) break;
        Field f;
        while (i < n && line[i] != '=' && !isSpace(line[i])) f.key += line[i++];
        // A bare word without '=' becomes a field with an empty value, which integer() rejects
        // where a number is expected.
        if (i < n && line[i] == '=') {
            ++i;
            // Quotes let a value hold spaces. There are no escapes, and a missing closing quote
            // takes in the rest of the line.
            if (i < n && line[i] == '"') {
                ++i;
                while (i < n && line[i] != '"') f.value += line[i++];
                if (i < n) ++i;  // closing quote
            } else {
                while (i < n && !isSpace(line[i])) f.value += line[i++];
            }
        }
        fields.push_back(std::move(f));
    }
}

// Refers to the caller's font name, so it must not outlive it. The caller advances lineNo, which
// fail() puts into the message.
struct Parser {
    const std::string& name;
    int lineNo = 0;
    std::string error;

    bool fail(const std::string& what) {
        error = format("%s: line %d: %s", name.c_str(), lineNo, what.c_str());
        return false;
    }
    bool integer(const Field& f, long lo, long hi, long& out) {
        const char* s = f.value.c_str();
        char* end = nullptr;
        // strtol reports overflow through errno and does not reset it on success, so an old ERANGE
        // would reject a good number.
        errno = 0;
        const long v = std::strtol(s, &end, 10);
        // The whole value must be a number from lo to hi: "12px" stops at 'p' and fails, and an
        // empty value fails because end == s.
        if (end == s || *end != '\0' || errno == ERANGE || v < lo || v > hi)
            return fail("bad " + f.key + " \"" + f.value + "\"");
        out = v;
        return true;
    }
    template <class T>
    bool intField(const Field& f, long lo, long hi, T& out) {
        long v = 0;
        if (!integer(f, lo, hi, v)) return false;
        out = static_cast<T>(v);
        return true;
    }
};

}  // namespace

LoadResult<BMFontData> parseBMFont(const uint8_t* data, size_t size, const std::string& name) {
    using R = LoadResult<BMFontData>;
    const char* text = reinterpret_cast<const char*>(data);
    size_t pos = 0;
    // Skips a UTF-8 byte order mark, which would otherwise stick to the tag of the first line.
    if (size >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0) pos = 3;
    if (size - pos >= 3 && std::memcmp(text + pos, "BMF", 3) == 0)
        return R::failure(name + ": unsupported format (binary BMFont); only the text form is read");
    {
        // Looks past leading blanks with its own index, so pos stays put and line numbers still
        // count the blank lines.
        size_t p = pos;
        while (p < size && (text[p] == ' ' || text[p] == '\t' || text[p] == '\r' || text[p] == '\n')) ++p;
        if (p < size && text[p] == '<')
            return R::failure(name + ": unsupported format (XML BMFont); only the text form is read");
    }

    BMFontData font;
    Parser parser{name, 0, {}};
    bool haveCommon = false;
    // -1 means the file gave no count, and the matching check at the end is skipped.
    long declaredPages = -1;
    long declaredChars = -1;  // from "chars count=", when it is a number
    std::string tag;
    std::vector<Field> fields;
    std::vector<bool> pageSeen;
    auto bad = [&parser](const char* what) {
        parser.fail(what);
        return R::failure(parser.error);
    };

    while (pos < size) {
        size_t end = pos;
        while (end < size && text[end] != '\n') ++end;
        std::string line(text + pos, end - pos);
        // After a last line without a newline this is size + 1, which still ends the loop.
        pos = end + 1;
        ++parser.lineNo;
        // splitLine does not treat '\r' as a space, so it would end up in the last unquoted value.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // integer() reads through c_str(), where a NUL would end the value early and hide what
        // follows.
        if (line.find('\0') != std::string::npos) return bad("NUL byte");
        splitLine(line, tag, fields);
        if (tag.empty()) continue;

        if (tag == "info") {
            for (const Field& f : fields) {
                if (f.key == "face") font.face = f.value;
                if (f.key == "size" && !parser.intField(f, -kMaxFontValue, kMaxFontValue, font.size))
                    return R::failure(parser.error);
            }
        } else if (tag == "common") {
            haveCommon = true;
            for (const Field& f : fields) {
                bool ok = true;
                if (f.key == "lineHeight") ok = parser.intField(f, 0, kMaxFontValue, font.lineHeight);
                else if (f.key == "base") ok = parser.intField(f, -kMaxFontValue, kMaxFontValue, font.base);
                else if (f.key == "scaleW") ok = parser.intField(f, 0, kMaxFontValue, font.scaleW);
                else if (f.key == "scaleH") ok = parser.intField(f, 0, kMaxFontValue, font.scaleH);
                else if (f.key == "pages") ok = parser.integer(f, 0, kMaxFontPages, declaredPages);
                if (!ok) return R::failure(parser.error);
            }
        } else if (tag == "page") {
            long id = -1;
            const std::string* file = nullptr;
            for (const Field& f : fields) {
                if (f.key == "id" && !parser.integer(f, 0, kMaxFontPages - 1, id)) return R::failure(parser.error);
                if (f.key == "file") file = &f.value;
            }
            if (id < 0) return bad("page without an id");
            if (!file || file->empty()) return bad("page without a file");
            // Pages may come in any order: id 2 first makes three slots, and pageSeen tells the
            // two unnamed ones apart. A repeated id replaces the file name.
            if (font.pages.size() <= size_t(id)) {
                font.pages.resize(size_t(id) + 1);
                pageSeen.resize(size_t(id) + 1, false);
            }
            font.pages[size_t(id)] = *file;
            pageSeen[size_t(id)] = true;
        } else if (tag == "char") {
            BMGlyph g;
            bool haveId = false;
            for (const Field& f : fields) {
                bool ok = true;
                if (f.key == "id") {
                    ok = parser.intField(f, 0, long(kMaxCodePoint), g.id);
                    haveId = true;
                } else if (f.key == "x") ok = parser.intField(f, 0, kMaxFontValue, g.x);
                else if (f.key == "y") ok = parser.intField(f, 0, kMaxFontValue, g.y);
                else if (f.key == "width") ok = parser.intField(f, 0, kMaxFontValue, g.width);
                else if (f.key == "height") ok = parser.intField(f, 0, kMaxFontValue, g.height);
                else if (f.key == "xoffset") ok = parser.intField(f, -kMaxFontValue, kMaxFontValue, g.xoffset);
                else if (f.key == "yoffset") ok = parser.intField(f, -kMaxFontValue, kMaxFontValue, g.yoffset);
                else if (f.key == "xadvance") ok = parser.intField(f, -kMaxFontValue, kMaxFontValue, g.xadvance);
                else if (f.key == "page") ok = parser.intField(f, 0, kMaxFontPages - 1, g.page);
                if (!ok) return R::failure(parser.error);
            }
            if (!haveId) return bad("char without an id");
            font.glyphs[g.id] = g;
        } else if (tag == "kerning") {
            long first = -1, second = -1, amount = 0;
            for (const Field& f : fields) {
                bool ok = true;
                if (f.key == "first") ok = parser.integer(f, 0, long(kMaxCodePoint), first);
                else if (f.key == "second") ok = parser.integer(f, 0, long(kMaxCodePoint), second);
                else if (f.key == "amount") ok = parser.integer(f, -kMaxFontValue, kMaxFontValue, amount);
                if (!ok) return R::failure(parser.error);
            }
            // -1 marks a side the line did not give; a missing amount simply counts as 0.
            if (first < 0 || second < 0) return bad("kerning without first/second");
            // Packs the pair into one key with first in the upper 32 bits, so order matters: 65
            // then 86 gives 0x4100000056.
            font.kernings[(uint64_t(first) << 32) | uint64_t(second)] = int(amount);
        } else if (tag == "chars") {
            // Only a check of the file's completeness: a bad count refuses nothing.
            for (const Field& f : fields) {
                long v = 0;
                // The limit is one above the largest id, since ids 0 to 0x10FFFF make 0x110000
                // characters.
                if (f.key == "count" && parser.integer(f, 0, long(kMaxCodePoint) + 1, v)) declaredChars = v;
            }
            parser.error.clear();
        }
        // "kernings" only announces a count, which is not needed.
    }

    if (!haveCommon) return R::failure(name + ": no common line");
    if (font.pages.empty()) return R::failure(name + ": no page");
    // The size follows the highest id, not the number of page lines: ids 0 and 2 give 3, so
    // pages=3 passes here and the next loop reports page 1.
    if (declaredPages >= 0 && size_t(declaredPages) != font.pages.size())
        return R::failure(format("%s: common says %ld pages, the file names %zu", name.c_str(), declaredPages,
                                 font.pages.size()));
    for (size_t i = 0; i < pageSeen.size(); ++i)
        if (!pageSeen[i]) return R::failure(format("%s: page %zu is missing", name.c_str(), i));
    // Checked only now because a char line may come before the page it names.
    for (const auto& [id, g] : font.glyphs)
        if (size_t(g.page) >= font.pages.size())
            return R::failure(format("%s: char %u is on page %d, which does not exist", name.c_str(), id, g.page));
    // A file cut short still draws the characters it holds.
    if (declaredChars >= 0 && size_t(declaredChars) != font.glyphs.size())
        logOnce(name + ": chars count", "%s: chars count=%ld, the file holds %zu characters", name.c_str(),
                declaredChars, font.glyphs.size());
    return R::success(std::move(font));
}

}  // namespace eng
