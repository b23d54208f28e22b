/*
 * Turns the manifest text, which lists the pack's files, into a checked list of entries. tokenize
 * cuts a line into words, a numbered name and its range expand to one entry per number, and split
 * parts the plain fields from the key=value ones before the entry's kind decides which are
 * allowed. Frame lines go to the sheets named last, which parseManifest remembers from line to
 * line. A failed check is thrown by fail and caught in parseManifest, whose caller gets either all
 * entries or none and an error with the line number.
 */
#include "pack/manifest.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace pack {
namespace {

// Carries only the message; parseManifest adds the source and line number when it catches it, so
// helpers need not know where they are.
struct ParseError {
    std::string message;
};

// Being noreturn, it lets callers go on as if the check had passed, and leaves no path in
// parseManifest where kind is unset.
[[noreturn]] void fail(const std::string& message) { throw ParseError{message}; }

// Quotes may open anywhere in a word and are dropped, so label="a b" is the one token label=a b.
// There is no escape for a quote. Outside quotes a # ends the line, even in the middle of a word,
// and a carriage return counts as a space, so Windows line ends work.
std::vector<std::string> tokenize(const std::string& line) {
    std::vector<std::string> tokens;
    std::string cur;
    // any records that a token has begun, which cur cannot show for an empty one: "" gives an
    // empty token, while a run of spaces gives none.
    bool quoted = false, any = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
            continue;
        }
        if (!quoted && c == '#') break;
        if (!quoted && (c == ' ' || c == '\t' || c == '\r')) {
            if (any) tokens.push_back(cur);
            cur.clear();
            any = false;
            continue;
        }
        cur += c;
        any = true;
    }
    if (quoted) fail("unclosed quote");
    if (any) tokens.push_back(cur);
    return tokens;
}

// Takes digits alone, without sign or spaces. At most nine of them are allowed, so the largest
// value, 999999999, still fits an int and atoi cannot overflow.
int parseInt(const std::string& s, const char* what) {
    if (s.empty() || s.size() > 9) fail(std::string("bad ") + what + " '" + s + "'");
    for (char c : s)
        if (c < '0' || c > '9') fail(std::string("bad ") + what + " '" + s + "'");
    return std::atoi(s.c_str());
}

// "40", "1T", "1.3T": pixels of the 27 set.
int parseLength(const std::string& s) {
    if (!s.empty() && (s.back() == 'T' || s.back() == 't')) {
        const std::string num = s.substr(0, s.size() - 1);
        char* end = nullptr;
        const double tiles = std::strtod(num.c_str(), &end);
        // *end is not zero when text follows the number, as in "1.3aT". Writing !(tiles > 0)
        // instead of tiles <= 0 also turns away a NaN, which strtod accepts.
        if (num.empty() || *end || !(tiles > 0) || tiles > 100) fail("bad length '" + s + "'");
        return int(std::lround(tiles * kBaseTile));
    }
    const int v = parseInt(s, "length");
    if (v <= 0 || v > 4096) fail("bad length '" + s + "'");
    return v;
}

// Splits at the first x and reads each side on its own, so tiles and pixels can be mixed, as in
// "2Tx40".
Size2 parseSize(const std::string& s) {
    const size_t x = s.find('x');
    if (x == std::string::npos) fail("expected a size WxH, got '" + s + "'");
    return {parseLength(s.substr(0, x)), parseLength(s.substr(x + 1))};
}

// "1-8", "5", "2-4,6-9".
std::vector<int> parseRange(const std::string& s) {
    std::vector<int> out;
    std::stringstream ss(s);
    std::string part;
    while (std::getline(ss, part, ',')) {
        const size_t dash = part.find('-');
        const int a = parseInt(part.substr(0, dash), "range");
        const int b = dash == std::string::npos ? a : parseInt(part.substr(dash + 1), "range");
        // Limits one part to 1001 numbers, so a mistyped end cannot produce a huge list.
        if (b < a || b - a > 1000) fail("bad range '" + s + "'");
        for (int i = a; i <= b; ++i) out.push_back(i);
    }
    if (out.empty()) fail("empty range");
    return out;
}

// Checks the characters only, to tell a missing range from a size or a key. Something like "3-"
// passes here and is refused by parseRange.
bool looksLikeRange(const std::string& s) {
    if (s.empty() || s.find('=') != std::string::npos || s.find('x') != std::string::npos) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || c == '-' || c == ',')) return false;
    return true;
}

// Formats a name holding one "%d" or "%0Nd" field.
std::string formatName(const std::string& pattern, int n) {
    const size_t p = pattern.find('%');
    size_t q = p + 1;
    int width = 0;
    bool zero = false;
    if (q < pattern.size() && pattern[q] == '0') zero = true, ++q;
    while (q < pattern.size() && pattern[q] >= '0' && pattern[q] <= '9') width = width * 10 + (pattern[q++] - '0');
    if (q >= pattern.size() || pattern[q] != 'd' || width > 9) fail("bad number field in '" + pattern + "'");
    if (pattern.find('%', q + 1) != std::string::npos) fail("more than one number field in '" + pattern + "'");
    std::string digits = std::to_string(n);
    while (int(digits.size()) < width) digits.insert(digits.begin(), zero ? '0' : ' ');
    return pattern.substr(0, p) + digits + pattern.substr(q + 1);
}

// A single '%' makes a name a pattern, so a plain name cannot contain that character.
bool hasField(const std::string& s) { return s.find('%') != std::string::npos; }

// What follows the name and range on a line: positional keeps the written order, keys holds each
// key once.
struct Line {
    std::vector<std::string> positional;
    std::map<std::string, std::string> keys;
};

Line split(const std::vector<std::string>& tokens, size_t from) {
    Line l;
    for (size_t i = from; i < tokens.size(); ++i) {
        const size_t eq = tokens[i].find('=');
        // The first = divides key and value, so a value may contain more of them. A token that
        // begins with = has no key and stays positional.
        if (eq != std::string::npos && eq > 0) {
            const std::string key = tokens[i].substr(0, eq);
            if (l.keys.count(key)) fail("'" + key + "' given twice");
            l.keys[key] = tokens[i].substr(eq + 1);
        } else {
            l.positional.push_back(tokens[i]);
        }
    }
    return l;
}

// The keys come sorted from the map, so with several unknown ones the first in the alphabet is
// reported.
void allowKeys(const Line& l, std::initializer_list<const char*> allowed) {
    for (const auto& [key, value] : l.keys) {
        bool ok = false;
        for (const char* a : allowed) ok = ok || key == a;
        if (!ok) fail("unknown key '" + key + "'");
    }
}

// The field named in the second message is the first one too many, at index max.
void expectPositional(const Line& l, size_t min, size_t max) {
    if (l.positional.size() < min) fail("too few fields");
    if (l.positional.size() > max) fail("unexpected '" + l.positional[max] + "'");
}

// A missing key and an empty value look the same here; where the difference matters, the caller
// asks keys.count.
std::string key(const Line& l, const char* k) {
    auto it = l.keys.find(k);
    return it == l.keys.end() ? std::string() : it->second;
}

// Empty parts between commas are kept, so "a,,c" leaves the second cell blank, but a comma at the
// very end adds nothing.
std::vector<std::string> splitList(const std::string& s) {
    std::vector<std::string> out;
    std::stringstream ss(s);
    std::string part;
    while (std::getline(ss, part, ',')) out.push_back(part);
    return out;
}

bool endsWith(const std::string& s, const char* suffix) {
    const std::string t(suffix);
    // The length check must come first, as the subtraction is unsigned and would wrap for a short
    // name. Case matters.
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

}  // namespace

// The switch has no default; the last return serves values outside the enum.
const char* kindName(Kind k) {
    switch (k) {
        case Kind::Picture: return "picture";
        case Kind::Strip: return "strip";
        case Kind::Sheet: return "sheet";
        case Kind::Font: return "font";
        case Kind::Sound: return "sound";
        case Kind::Music: return "music";
        case Kind::TileSet: return "tileset";
        case Kind::Map: return "map";
        case Kind::Route: return "route";
    }
    return "?";
}

// For a strip, size is that of one cell: cells of 40x40 in a grid of 4 columns and 2 rows make a
// picture of 160x80.
Size2 Entry::pictureSize(int tileSize) const {
    const Size2 s = size.at(tileSize);
    return kind == Kind::Strip ? Size2{s.w * cols, s.h * rows} : s;
}

// Lists the entry's own name first and then the companion file, if its kind has one. parseManifest
// checks these names for clashes, so a new companion file has to be listed here too.
std::vector<std::string> Entry::files() const {
    auto stem = [](const std::string& n) {
        const size_t dot = n.find_last_of('.');
        return dot == std::string::npos ? n : n.substr(0, dot);
    };
    switch (kind) {
        case Kind::Sheet: return {name, texture};
        case Kind::Font: return {name, stem(name) + ".png"};
        case Kind::TileSet: return {name, tileSetFileOf(name)};
        default: return {name};
    }
}

std::string tileSetFileOf(const std::string& picture) {
    const size_t dot = picture.find_last_of('.');
    return (dot == std::string::npos ? picture : picture.substr(0, dot)) + ".tsx";
}

// Returns the first entry of that name, or null. The pointer leads into entries and is valid only
// while that vector is not changed; the same goes for ofKind.
const Entry* Manifest::find(const std::string& name) const {
    for (const Entry& e : entries)
        if (e.name == name) return &e;
    return nullptr;
}

std::vector<const Entry*> Manifest::ofKind(Kind kind) const {
    std::vector<const Entry*> out;
    for (const Entry& e : entries)
        if (e.kind == kind) out.push_back(&e);
    return out;
}

// A common entry gets no folder; others get the tile size, so 27 gives "27/".
std::string folderFor(const Entry& e, int tileSize) {
    return e.common() ? std::string() : std::to_string(tileSize) + "/";
}

Manifest parseManifest(const std::string& text, const std::string& source) {
    Manifest m;
    // Holds indices, not pointers, because adding to m.entries can move the entries.
    std::vector<size_t> currentSheets;  // entries the frame lines belong to
    std::set<std::string> files;        // every file written, per folder kind
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    try {
        while (std::getline(in, raw)) {
            ++lineNo;
            const auto tokens = tokenize(raw);
            if (tokens.empty()) continue;
            const std::string& word = tokens[0];
            if (tokens.size() < 2) fail("'" + word + "' needs a name");
            const std::string pattern = tokens[1];
            size_t next = 2;
            // A name without a field runs through the loops below once with number 0, which the
            // tile set and level checks then treat as not given.
            std::vector<int> numbers{0};
            if (hasField(pattern)) {
                if (tokens.size() < 3 || !looksLikeRange(tokens[2]))
                    fail("'" + pattern + "' needs a range of numbers after it");
                numbers = parseRange(tokens[2]);
                next = 3;
                // The result is dropped; a bad field is reported here before any entry is made.
                formatName(pattern, numbers.front());  // validates the field
            }
            const Line l = split(tokens, next);

            if (word == "frame") {
                if (currentSheets.empty()) fail("a frame outside a sheet");
                expectPositional(l, 1, 1);
                allowKeys(l, {"label", "shape"});
                for (int n : numbers) {
                    FrameSpec f;
                    f.name = hasField(pattern) ? formatName(pattern, n) : pattern;
                    f.size = parseSize(l.positional[0]);
                    f.label = key(l, "label");
                    f.shape = key(l, "shape");
                    f.line = lineNo;
                    // One frame line serves every sheet of the last sheet line: after a sheet
                    // pattern with range 1-3, each frame is added to all three. Names need to be
                    // unique only within a sheet.
                    for (size_t s : currentSheets) {
                        for (const FrameSpec& other : m.entries[s].frames)
                            if (other.name == f.name)
                                fail("frame '" + f.name + "' twice in " + m.entries[s].name);
                        m.entries[s].frames.push_back(f);
                    }
                }
                continue;
            }

            Kind kind;
            if (word == "picture") kind = Kind::Picture;
            else if (word == "strip") kind = Kind::Strip;
            else if (word == "sheet") kind = Kind::Sheet;
            else if (word == "font") kind = Kind::Font;
            else if (word == "sound") kind = Kind::Sound;
            else if (word == "music") kind = Kind::Music;
            else if (word == "tileset") kind = Kind::TileSet;
            else if (word == "map") kind = Kind::Map;
            else if (word == "route") kind = Kind::Route;
            else fail("unknown entry '" + word + "'");

            // Cleared once before the loop, not inside it, since a numbered sheet line adds
            // several sheets to the list.
            if (kind == Kind::Sheet) currentSheets.clear();
            for (int n : numbers) {
                Entry e;
                e.kind = kind;
                e.name = hasField(pattern) ? formatName(pattern, n) : pattern;
                e.number = n;
                e.line = lineNo;
                switch (kind) {
                    case Kind::Picture:
                        expectPositional(l, 1, 1);
                        allowKeys(l, {"label", "shape"});
                        e.size = parseSize(l.positional[0]);
                        e.label = key(l, "label");
                        e.shape = key(l, "shape");
                        if (!endsWith(e.name, ".png")) fail("a picture must be a .png");
                        break;
                    case Kind::Strip: {
                        expectPositional(l, 2, 2);
                        allowKeys(l, {"label", "labels", "shape"});
                        e.size = parseSize(l.positional[0]);
                        const std::string& grid = l.positional[1];
                        const size_t x = grid.find('x');
                        if (x == std::string::npos) fail("expected a grid COLSxROWS, got '" + grid + "'");
                        e.cols = parseInt(grid.substr(0, x), "grid");
                        e.rows = parseInt(grid.substr(x + 1), "grid");
                        if (e.cols <= 0 || e.rows <= 0 || e.cols * e.rows > 4096) fail("bad grid '" + grid + "'");
                        e.label = key(l, "label");
                        e.shape = key(l, "shape");
                        // Fewer labels than cells is allowed; more is an error.
                        if (l.keys.count("labels")) {
                            e.labels = splitList(key(l, "labels"));
                            if (int(e.labels.size()) > e.cols * e.rows) fail("more labels than cells");
                        }
                        if (!endsWith(e.name, ".png")) fail("a strip must be a .png");
                        break;
                    }
                    case Kind::Sheet: {
                        expectPositional(l, 0, 0);
                        allowKeys(l, {"texture"});
                        if (!endsWith(e.name, ".plist")) fail("a sheet must be a .plist");
                        // Naming a sheet again adds the frames that follow to it.
                        bool again = false;
                        for (size_t i = 0; i < m.entries.size(); ++i)
                            if (m.entries[i].kind == Kind::Sheet && m.entries[i].name == e.name) {
                                currentSheets.push_back(i);
                                again = true;
                            }
                        // The sheet is already listed and its files are registered, so the rest of
                        // the loop is skipped; going on would report its name as used twice.
                        if (again) {
                            if (l.keys.count("texture")) fail("texture given again for " + e.name);
                            continue;
                        }
                        const std::string tex = key(l, "texture");
                        if (tex.empty()) fail("a sheet needs texture=PICTURE.png");
                        // The texture takes the same number as the sheet. Several new sheets with
                        // one fixed texture name fail in the check for repeated files below.
                        e.texture = hasField(tex) ? formatName(tex, n) : tex;
                        if (!endsWith(e.texture, ".png")) fail("a sheet's texture must be a .png");
                        break;
                    }
                    case Kind::Font:
                        expectPositional(l, 1, 1);
                        allowKeys(l, {});
                        e.scale = parseInt(l.positional[0], "font scale");
                        if (e.scale < 1 || e.scale > 8) fail("bad font scale");
                        if (!endsWith(e.name, ".fnt")) fail("a font must be a .fnt");
                        break;
                    case Kind::Sound:
                    case Kind::Music: {
                        expectPositional(l, 0, 1);
                        allowKeys(l, {});
                        // The length is optional; without it e.seconds keeps the value Entry
                        // starts with.
                        if (!l.positional.empty()) {
                            char* end = nullptr;
                            e.seconds = std::strtod(l.positional[0].c_str(), &end);
                            if (*end || !(e.seconds > 0) || e.seconds > 60) fail("bad length in seconds");
                        }
                        if (!endsWith(e.name, ".wav") && !endsWith(e.name, ".ogg") && !endsWith(e.name, ".mp3"))
                            fail("a sound must be .wav, .ogg or .mp3");
                        break;
                    }
                    case Kind::TileSet:
                        expectPositional(l, 0, 0);
                        allowKeys(l, {});
                        // Without a range n is 0, so a tile set with a plain name is refused here.
                        if (n <= 0) fail("a tile set needs its number: NAME%d RANGE");
                        if (!endsWith(e.name, ".png")) fail("a tile set must be a .png");
                        break;
                    case Kind::Map:
                        expectPositional(l, 0, 0);
                        allowKeys(l, {"level"});
                        // An explicit level wins over the number in the name and then holds for
                        // every map of the line. With neither, n is 0 and the next check fails.
                        e.level = l.keys.count("level") ? parseInt(key(l, "level"), "level") : n;
                        if (e.level < 1 || e.level > 64) fail("a map needs a level from 1 to 64");
                        if (!endsWith(e.name, ".tmx")) fail("a map must be a .tmx");
                        break;
                    case Kind::Route:
                        expectPositional(l, 0, 0);
                        allowKeys(l, {"level"});
                        e.level = l.keys.count("level") ? parseInt(key(l, "level"), "level") : n;
                        if (e.level < 1 || e.level > 64) fail("a route needs a level from 1 to 64");
                        if (!endsWith(e.name, ".txt")) fail("a route must be a .txt");
                        break;
                }
                for (const std::string& f : e.files()) {
                    // The prefix keeps common and per-size files apart, so one name may occur once
                    // in each group. Companion files count too: a picture cannot take the name of
                    // a font's .png.
                    const std::string where = (e.common() ? "common/" : "size/") + f;
                    if (!files.insert(where).second) fail("'" + f + "' is named twice");
                }
                m.entries.push_back(e);
                if (kind == Kind::Sheet) currentSheets.push_back(m.entries.size() - 1);
            }
            // An entry of another kind ends the sheet, and a frame after it is an error.
            if (kind != Kind::Sheet) currentSheets.clear();
        }
        // Can be checked only after the last line, since a sheet may be named again later to
        // receive its frames. lineNo is set back so that the error points at the sheet's own line.
        for (const Entry& e : m.entries)
            if (e.kind == Kind::Sheet && e.frames.empty()) {
                lineNo = e.line;
                fail("sheet " + e.name + " has no frames");
            }
    } catch (const ParseError& err) {
        // Drops the entries read before the error, so a partly read manifest is never returned.
        m.entries.clear();
        m.error = source + ":" + std::to_string(lineNo) + ": " + err.message;
    }
    return m;
}

Manifest loadManifest(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        Manifest m;
        m.error = path + ": cannot read";
        return m;
    }
    std::stringstream ss;
    // An empty file inserts nothing and sets the fail bit of ss, but str() is still empty, so the
    // result is a manifest with no entries and no error.
    ss << f.rdbuf();
    return parseManifest(ss.str(), path);
}

}  // namespace pack
