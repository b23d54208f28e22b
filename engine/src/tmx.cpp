/*
 * Turns the XML of a TMX map into a TmxMap: tileset descriptions plus a flat array of 32-bit cell
 * values for each layer. loadTmx reads the file and hands it to parseTmx, whose MapReader checks
 * the map header, then reads the tilesets, then walks layers and nested groups; layers are
 * measured against the size read first. readLayerData picks a decoder by encoding and compression
 * and accepts only the exact number of cells. Bad input throws Fault from any depth, and parseTmx
 * turns it into a failed LoadResult. Content the game does not use is collected on the way and
 * logged at the end.
 */
#include "eng/tmx.h"

#include <pugixml.hpp>
#include <zlib.h>
#include <zstd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "eng/log.h"

namespace eng {
namespace {

// Bounds the recursion of readLayers: 16 groups inside one another are read, a 17th is a fault.
constexpr int kMaxGroupDepth = 16;

// What a map may hold that the game does not use: read past, named once.
enum SkippedKind : unsigned {
    kObjectGroups = 1u << 0,
    kImageLayers = 1u << 1,
    kProperties = 1u << 2,
    kCollectionTiles = 1u << 3,
};
constexpr struct {
    SkippedKind kind;
    const char* what;
} kSkippedKinds[] = {
    {kObjectGroups, "object groups"},
    {kImageLayers, "image layers"},
    {kProperties, "properties"},
    {kCollectionTiles, "tiles of image-collection tilesets"},
};

struct Fault {
    std::string message;
};

// Thrown only inside this file and caught by parseTmx, to keep the many
// checks of a map readable; no exception leaves the loader.
[[noreturn]] void fault(const std::string& message) { throw Fault{message}; }

// Reads a whole decimal number and checks it against lo..hi, both inclusive. The fallback is
// returned without that check, so callers pass 0 for a required attribute whose range starts at 1:
// it is never used.
long intAttr(const pugi::xml_node& node, const char* attr, long lo, long hi, long fallback, bool required,
             const std::string& where) {
    const pugi::xml_attribute a = node.attribute(attr);
    if (!a) {
        if (required) fault(where + ": no " + attr);
        return fallback;
    }
    const char* s = a.value();
    char* end = nullptr;
    // strtoll reports overflow through errno but never clears it, so a stale ERANGE from an
    // earlier call would reject a good value.
    errno = 0;
    const long long v = std::strtoll(s, &end, 10);
    // end == s catches an empty value and *end catches trailing text: "12px" stops at the p and is
    // a fault.
    if (end == s || *end != '\0' || errno == ERANGE || v < lo || v > hi)
        fault(where + ": bad " + attr + " \"" + s + "\"");
    return long(v);
}

// Values of base64 characters; -1 not base64, -2 white space, -3 padding.
struct Base64Table {
    int8_t v[256];
    Base64Table() {
        for (int8_t& x : v) x = -1;
        const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int i = 0; i < 64; ++i) v[static_cast<unsigned char>(abc[i])] = int8_t(i);
        for (char c : {' ', '\n', '\r', '\t'}) v[static_cast<unsigned char>(c)] = -2;
        v[static_cast<unsigned char>('=')] = -3;
    }
};

// Gathers 6 bits per character and writes a byte whenever 8 are ready. White space may stand
// anywhere, since the text is usually indented inside its element. Leftover bits are dropped:
// "QQ==" gives 12 bits, so one byte, 0x41, and 4 unused bits.
Bytes decodeBase64(const char* text, const std::string& where) {
    static const Base64Table table;
    const size_t len = std::strlen(text);
    // An upper bound, cut to the real length at the end: 7 characters reserve 6 bytes and yield 5.
    Bytes out(len / 4 * 3 + 3);
    size_t n = 0;
    uint32_t acc = 0;
    int bits = 0;
    bool padding = false, bad = false;
    for (size_t i = 0; i < len; ++i) {
        // The cast keeps bytes above 127 from becoming negative indexes where char is signed.
        const int v = table.v[static_cast<unsigned char>(text[i])];
        if (v >= 0) {
            // After the first '=' only white space and further '=' may follow, so two padded
            // blocks in a row are rejected.
            if (padding) {
                bad = true;
                break;
            }
            // Bits already written stay in acc and drift out at the top. At most 12 are pending at
            // once, and the narrowing to uint8_t below cuts off the old ones.
            acc = (acc << 6) | uint32_t(v);
            bits += 6;
            if (bits >= 8) {
                bits -= 8;
                out[n++] = uint8_t(acc >> bits);
            }
        } else if (v == -3) {
            padding = true;
        } else if (v == -1) {
            bad = true;
            break;
        }
    }
    if (bad) fault(where + ": bad base64 data");
    out.resize(n);
    return out;
}

// Decompresses into exactly `expected` bytes; more or fewer is a fault.
Bytes inflateExact(const Bytes& in, bool gzip, size_t expected, const std::string& where) {
    Bytes out(expected + 1);  // one byte more reveals data beyond the grid
    z_stream zs{};
    // 15 is the largest window and expects a zlib header; adding 16 makes zlib expect a gzip
    // header instead.
    if (inflateInit2(&zs, gzip ? 15 + 16 : 15) != Z_OK) fault(where + ": zlib failed to start");
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = static_cast<uInt>(in.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    // One call is enough because the whole input and the whole output buffer are present.
    // Z_STREAM_END is then the only result that means complete data.
    const int ret = inflate(&zs, Z_FINISH);
    // Everything needed from the stream is copied before inflateEnd releases it, and the release
    // comes before the checks because fault throws and would skip it.
    const size_t produced = zs.total_out;
    const std::string msg = zs.msg ? zs.msg : "";
    const bool full = zs.avail_out == 0;
    inflateEnd(&zs);
    const char* kind = gzip ? "gzip" : "zlib";
    if (ret == Z_STREAM_END) {
        if (produced != expected)
            fault(format("%s: %s data holds %zu cells, the layer has %zu", where.c_str(), kind, produced / 4,
                         expected / 4));
        out.resize(expected);
        return out;
    }
    // A full buffer means that the spare byte was used. This is tested before Z_BUF_ERROR because
    // zlib returns that code both when the output has no room and when the input ends early.
    if (full) fault(format("%s: %s data holds more than the layer's %zu cells", where.c_str(), kind, expected / 4));
    if (ret == Z_BUF_ERROR) fault(where + ": " + kind + " data is truncated");
    fault(where + ": bad " + kind + " data" + (msg.empty() ? "" : ": " + msg));
}

// Keeps the same contract as inflateExact for a zstd frame. The loop ends when the frame is
// complete, the output is full, the input is used up or the decoder reports an error.
Bytes zstdExact(const Bytes& in, size_t expected, const std::string& where) {
    Bytes out(expected + 1);
    ZSTD_DCtx* dctx = ZSTD_createDCtx();
    if (!dctx) fault(where + ": zstd failed to start");
    // The window never needs to exceed the layer itself.
    ZSTD_DCtx_setParameter(dctx, ZSTD_d_windowLogMax, 25);
    ZSTD_inBuffer ib{in.data(), in.size(), 0};
    ZSTD_outBuffer ob{out.data(), out.size(), 0};
    // Problems found in the loop are kept here rather than thrown, so that the context is freed
    // before fault leaves the function.
    std::string problem;
    for (;;) {
        const size_t ret = ZSTD_decompressStream(dctx, &ob, &ib);
        if (ZSTD_isError(ret)) {
            problem = std::string("bad zstd data: ") + ZSTD_getErrorName(ret);
            break;
        }
        if (ret == 0) break;  // frame complete
        if (ob.pos == ob.size) {
            problem = format("zstd data holds more than the layer's %zu cells", expected / 4);
            break;
        }
        if (ib.pos == ib.size) {
            problem = "zstd data is truncated";
            break;
        }
    }
    ZSTD_freeDCtx(dctx);
    if (!problem.empty()) fault(where + ": " + problem);
    // A complete frame can still be too short, or end exactly on the spare byte; both are caught
    // here.
    if (ob.pos != expected)
        fault(format("%s: zstd data holds %zu cells, the layer has %zu", where.c_str(), ob.pos / 4, expected / 4));
    out.resize(expected);
    return out;
}

// "ff00ff" or "#ff00ff", as Tiled writes and reads a colour.
std::optional<Color3B> parseColour(const char* s) {
    if (*s == '#') ++s;
    // Three-digit shorthand and eight-digit forms with alpha are turned away. The caller treats
    // nullopt as a remark, not as a fault.
    if (std::strlen(s) != 6) return std::nullopt;
    uint32_t v = 0;
    for (const char* p = s; *p; ++p) {
        const char c = *p;
        const int digit = (c >= '0' && c <= '9')   ? c - '0'
                          : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                          : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                                   : -1;
        if (digit < 0) return std::nullopt;
        v = v << 4 | uint32_t(digit);
    }
    // The first pair of digits ends up in the highest byte: "ff8000" gives 255, 128, 0.
    return Color3B(uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v));
}

// Reads the digits in [s, end); the text need not end there, as a CSV value is followed by a comma
// or white space. All 32 bits are kept because TMX stores the flip flags of a tile in the top
// bits, so values up to 4294967295 pass.
uint32_t parseGid(const char* s, const char* end, const std::string& where) {
    if (s == end) fault(where + ": empty tile value");
    uint64_t v = 0;
    for (const char* p = s; p < end; ++p) {
        if (*p < '0' || *p > '9') fault(where + ": bad tile value \"" + std::string(s, size_t(end - s)) + "\"");
        v = v * 10 + uint64_t(*p - '0');
        // Checked after each digit: v fits 32 bits before a step, so ten times v plus a digit
        // cannot overflow 64 bits, however long the number is.
        if (v > 0xFFFFFFFFull) fault(where + ": tile value out of range");
    }
    return uint32_t(v);
}

// Appends one cell per value. A comma after the last value adds nothing, but "1,,2" hands parseGid
// an empty range, which is a fault. White space also ends a value, so line breaks between rows
// need no special care.
void readCsv(const char* text, size_t expected, std::vector<uint32_t>& cells, const std::string& where) {
    const char* p = text;
    auto isSpace = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
    while (*p) {
        while (*p && isSpace(*p)) ++p;
        if (!*p) break;
        const char* start = p;
        while (*p && *p != ',' && !isSpace(*p)) ++p;
        // Tested before the push, so a list that is too long stops at its first surplus value. One
        // that is too short is caught at the end of readLayerData.
        if (cells.size() == expected) fault(format("%s: CSV data holds more than the layer's %zu cells", where.c_str(), expected));
        cells.push_back(parseGid(start, p, where));
        while (*p && isSpace(*p)) ++p;
        if (*p == ',') ++p;
    }
}

// Expects cells to be empty: the XML and CSV branches append to it and use its size as their
// count. The base64 branch checks the byte count first and then sets the size at once.
void readLayerData(const pugi::xml_node& data, size_t expected, std::vector<uint32_t>& cells,
                   const std::string& where) {
    if (data.child("chunk")) fault(where + ": chunked data (an infinite map) is not supported");
    const std::string encoding = data.attribute("encoding").value();
    const std::string compression = data.attribute("compression").value();
    if (encoding.empty()) {
        if (!compression.empty()) fault(where + ": compression without an encoding");
        for (pugi::xml_node tile = data.child("tile"); tile; tile = tile.next_sibling("tile")) {
            if (cells.size() == expected)
                fault(format("%s: data holds more than the layer's %zu cells", where.c_str(), expected));
            const pugi::xml_attribute gid = tile.attribute("gid");
            // A tile element without a gid is an empty cell, which is the value 0.
            const char* s = gid ? gid.value() : "0";
            cells.push_back(parseGid(s, s + std::strlen(s), where));
        }
    } else if (encoding == "csv") {
        if (!compression.empty()) fault(where + ": compressed CSV is not supported");
        const char* text = data.text().get();
        // A value takes at least one digit and a separator, so 9 characters hold at most 5 values.
        // Taking the smaller figure keeps a short text in a large layer from reserving the whole
        // grid.
        cells.reserve(std::min(expected, std::strlen(text) / 2 + 1));
        readCsv(text, expected, cells, where);
    } else if (encoding == "base64") {
        Bytes raw = decodeBase64(data.text().get(), where);
        const size_t bytes = expected * 4;
        Bytes plain;
        if (compression.empty()) {
            if (raw.size() != bytes)
                fault(format("%s: base64 data holds %zu bytes, the layer needs %zu", where.c_str(), raw.size(), bytes));
            plain = std::move(raw);
        } else if (compression == "zlib" || compression == "gzip") {
            plain = inflateExact(raw, compression == "gzip", bytes, where);
        } else if (compression == "zstd") {
            plain = zstdExact(raw, bytes, where);
        } else {
            fault(where + ": unsupported compression \"" + compression + "\"");
        }
        cells.resize(expected);
        for (size_t i = 0; i < expected; ++i) {
            const uint8_t* b = plain.data() + 4 * i;
            // TMX stores cells in little-endian order. Joining the bytes by hand gives the same
            // result on every host and needs no alignment: 01 00 00 80 becomes 0x80000001. Each
            // byte is widened first, since shifting a promoted int by 24 could reach the sign bit.
            cells[i] = uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
        }
    } else {
        fault(where + ": unsupported encoding \"" + encoding + "\"");
    }
    if (cells.size() != expected)
        fault(format("%s: data holds %zu cells, the layer has %zu", where.c_str(), cells.size(), expected));
}

// Holds the state of one parse. name and readFile are references, so the reader must not outlive
// the arguments of parseTmx. Call read once, then logLeftOut; map is complete only if read
// returned without a fault.
struct MapReader {
    const std::string& name;
    const TmxFileReader& readFile;
    TmxMap map;
    // Sum over the layers read so far, because layers that each fit may still be too many
    // together.
    size_t totalCells = 0;
    unsigned skipped = 0;            // SkippedKind bits
    std::vector<std::string> notes;  // what else was ignored, one line each

    void noteProperties(const pugi::xml_node& node) {
        if (node.child("properties")) skipped |= kProperties;
    }

    // Serves both a tileset written inside the map and the root of a separate tileset file.
    // baseName is the file that holds the element, as its image path is relative to that file.
    // firstGid is left alone, since readTileset has already set it.
    void readTilesetBody(const pugi::xml_node& node, TmxTileset& ts, const std::string& baseName,
                         const std::string& where) {
        ts.name = node.attribute("name").value();
        ts.tileWidth = int(intAttr(node, "tilewidth", 1, kMaxTmxTileSize, 0, true, where));
        ts.tileHeight = int(intAttr(node, "tileheight", 1, kMaxTmxTileSize, 0, true, where));
        ts.spacing = int(intAttr(node, "spacing", 0, kMaxTmxTileSize, 0, false, where));
        ts.margin = int(intAttr(node, "margin", 0, kMaxTmxTileSize, 0, false, where));
        ts.tileCount = int(intAttr(node, "tilecount", 0, long(kTileGidMask), 0, false, where));
        ts.columns = int(intAttr(node, "columns", 0, kMaxTmxSide, 0, false, where));
        const pugi::xml_node image = node.child("image");
        if (image) {
            const std::string source = image.attribute("source").value();
            if (source.empty()) fault(where + ": image without a source");
            ts.image = FileUtils::resolveRelative(baseName, source);
            // An empty result from resolveRelative is taken as a path that leaves the asset folder
            // and stops the load.
            if (ts.image.empty()) fault(where + ": image \"" + source + "\" lies outside the asset folder");
            ts.imageWidth = int(intAttr(image, "width", 0, kMaxTmxSide, 0, false, where));
            ts.imageHeight = int(intAttr(image, "height", 0, kMaxTmxSide, 0, false, where));
            if (const pugi::xml_attribute trans = image.attribute("trans")) {
                // A bad colour leaves the field empty and adds a note; unlike a bad number it does
                // not stop the map.
                ts.transparentColor = parseColour(trans.value());
                if (!ts.transparentColor)
                    notes.push_back(where + ": transparent colour \"" + trans.value() + "\" is not a colour, ignored");
            }
        }
        noteProperties(node);
        // Tiles are looked at only for what they contain. One tile with its own image is enough to
        // mark the whole tileset as a collection.
        for (pugi::xml_node tile = node.child("tile"); tile; tile = tile.next_sibling("tile")) {
            if (tile.child("image")) {
                ts.imageCollection = true;
                skipped |= kCollectionTiles;
            }
            if (tile.child("objectgroup")) skipped |= kObjectGroups;
            noteProperties(tile);
        }
    }

    // firstgid is read from the map's element even when source names another file, because it
    // depends on the map and not on the tileset. The rest comes from whichever element holds the
    // body.
    void readTileset(const pugi::xml_node& node) {
        if (map.tilesets.size() >= size_t(kMaxTmxTilesets)) fault(name + ": too many tilesets");
        TmxTileset ts;
        // Messages name the tileset by its position, counted from 1, as its name may stand in the
        // other file.
        std::string where = format("%s: tileset %zu", name.c_str(), map.tilesets.size() + 1);
        ts.firstGid = uint32_t(intAttr(node, "firstgid", 1, long(kTileGidMask), 1, true, where));
        const std::string source = node.attribute("source").value();
        if (source.empty()) {
            readTilesetBody(node, ts, name, where);
        } else {
            const std::string tsxName = FileUtils::resolveRelative(name, source);
            if (tsxName.empty()) fault(where + ": \"" + source + "\" lies outside the asset folder");
            LoadResult<Bytes> bytes = readFile(tsxName);
            if (!bytes) fault(name + ": tileset " + bytes.error());
            // Nodes and attribute texts point into doc, so it has to live until readTilesetBody
            // has returned.
            pugi::xml_document doc;
            const pugi::xml_parse_result parsed = doc.load_buffer(bytes.value().data(), bytes.value().size());
            if (!parsed)
                fault(format("%s: bad XML at byte %lld: %s", tsxName.c_str(), static_cast<long long>(parsed.offset),
                             parsed.description()));
            const pugi::xml_node root = doc.child("tileset");
            if (!root) fault(tsxName + ": not a tileset (no <tileset>)");
            // The tileset file is both the base for the image path and the prefix of messages, so
            // an error names the file that has to be corrected.
            readTilesetBody(root, ts, tsxName, tsxName);
        }
        map.tilesets.push_back(std::move(ts));
    }

    // Stores the layer with the state of its enclosing groups already applied, as the groups
    // themselves are not kept: a layer at 0.5 inside a group at 0.5 gets 0.25, and one in a hidden
    // group is invisible.
    void readLayer(const pugi::xml_node& node, bool parentVisible, float parentOpacity) {
        TmxLayer layer;
        layer.name = node.attribute("name").value();
        const std::string where = name + ": layer \"" + layer.name + "\"";
        // A missing size means that of the map. A given one has to match it, since the cell count
        // below is computed from the map.
        layer.width = int(intAttr(node, "width", 1, kMaxTmxSide, map.width, false, where));
        layer.height = int(intAttr(node, "height", 1, kMaxTmxSide, map.height, false, where));
        if (layer.width != map.width || layer.height != map.height)
            fault(format("%s: size %dx%d differs from the map's %dx%d", where.c_str(), layer.width, layer.height,
                         map.width, map.height));
        layer.visible = parentVisible && intAttr(node, "visible", 0, 1, 1, false, where) != 0;
        float opacity = node.attribute("opacity").as_float(1.f);
        if (!(opacity >= 0.f)) opacity = 0.f;  // NaN too
        layer.opacity = std::min(opacity, 1.f) * parentOpacity;
        noteProperties(node);
        const size_t expected = size_t(map.width) * size_t(map.height);
        // Counted before any data is decoded, so a map with too many layers fails before memory
        // for the next one is taken.
        if (totalCells + expected > kMaxTmxTotalCells) fault(name + ": too many layer cells in all");
        totalCells += expected;
        const pugi::xml_node data = node.child("data");
        if (!data) fault(where + ": no data");
        readLayerData(data, expected, layer.cells, where);
        map.layers.push_back(std::move(layer));
    }

    // Adds layers in document order and flattens groups in place: A, a group of B and C, then D
    // gives A, B, C, D. One loop over all children is needed for this; reading layers and groups
    // in separate passes would lose their order. Other elements are passed over.
    void readLayers(const pugi::xml_node& parent, int depth, bool visible, float opacity) {
        for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
            if (std::strcmp(child.name(), "layer") == 0) {
                readLayer(child, visible, opacity);
            } else if (std::strcmp(child.name(), "group") == 0) {
                if (depth >= kMaxGroupDepth) fault(name + ": layer groups nested too deep");
                float groupOpacity = child.attribute("opacity").as_float(1.f);
                // Comparisons with NaN are false, so this negated form catches it, where "less
                // than 0" would let it through to every layer in the group.
                if (!(groupOpacity >= 0.f)) groupOpacity = 0.f;
                const bool groupVisible =
                    visible && intAttr(child, "visible", 0, 1, 1, false, name + ": group") != 0;
                noteProperties(child);
                // The group's own opacity is capped at 1 before it is multiplied in, so a group
                // can dim its layers but not brighten them.
                readLayers(child, depth + 1, groupVisible, opacity * std::min(groupOpacity, 1.f));
            } else if (std::strcmp(child.name(), "objectgroup") == 0) {
                skipped |= kObjectGroups;
            } else if (std::strcmp(child.name(), "imagelayer") == 0) {
                skipped |= kImageLayers;
            }
        }
    }

    // Once per file: the kinds read past, then the other notes.
    void logLeftOut() const {
        std::string kinds;
        for (const auto& k : kSkippedKinds) {
            if (!(skipped & k.kind)) continue;
            if (!kinds.empty()) kinds += ", ";
            kinds += k.what;
        }
        if (!kinds.empty())
            logOnce(name + ": skipped", "%s: not used by the game, skipped: %s", name.c_str(), kinds.c_str());
        for (const std::string& note : notes) logOnce(note, "%s", note.c_str());
    }

    // The order counts: width and height are set and limited before readLayers sizes anything by
    // them, and tilesets are sorted only once all of them have been read.
    void read(const pugi::xml_node& root) {
        const pugi::xml_attribute orientation = root.attribute("orientation");
        if (orientation && std::strcmp(orientation.value(), "orthogonal") != 0)
            fault(name + ": orientation \"" + orientation.value() + "\" is not supported (only orthogonal)");
        if (intAttr(root, "infinite", 0, 1, 0, false, name) != 0)
            fault(name + ": infinite maps are not supported");
        map.width = int(intAttr(root, "width", 1, kMaxTmxSide, 0, true, name));
        map.height = int(intAttr(root, "height", 1, kMaxTmxSide, 0, true, name));
        // Two sides that each pass may still give too large a grid. The product is formed in
        // size_t so that it is not limited to the range of int.
        if (size_t(map.width) * size_t(map.height) > kMaxTmxLayerCells)
            fault(format("%s: %dx%d cells are more than the %zu allowed", name.c_str(), map.width, map.height,
                         kMaxTmxLayerCells));
        map.tileWidth = int(intAttr(root, "tilewidth", 1, kMaxTmxTileSize, 0, true, name));
        map.tileHeight = int(intAttr(root, "tileheight", 1, kMaxTmxTileSize, 0, true, name));
        map.name = name;
        noteProperties(root);
        for (pugi::xml_node ts = root.child("tileset"); ts; ts = ts.next_sibling("tileset")) readTileset(ts);
        // With ascending firstGid, the tileset of a cell is the last one that does not start above
        // its gid: with starts 1 and 101, gid 150 belongs to the second. Equal starts keep their
        // file order.
        std::stable_sort(map.tilesets.begin(), map.tilesets.end(),
                         [](const TmxTileset& a, const TmxTileset& b) { return a.firstGid < b.firstGid; });
        readLayers(root, 0, true, 1.f);
    }
};

}  // namespace

// Reports bad input through the result. name is not opened here; it prefixes messages and is the
// base for relative paths. When read faults, logLeftOut is not reached, so a failed map logs no
// skipped content.
LoadResult<TmxMap> parseTmx(const uint8_t* data, size_t size, const std::string& name, const TmxFileReader& readFile) {
    using R = LoadResult<TmxMap>;
    try {
        pugi::xml_document doc;
        const pugi::xml_parse_result parsed = doc.load_buffer(data, size);
        if (!parsed)
            return R::failure(format("%s: bad XML at byte %lld: %s", name.c_str(),
                                     static_cast<long long>(parsed.offset), parsed.description()));
        const pugi::xml_node root = doc.child("map");
        if (!root) return R::failure(name + ": not a TMX map (no <map>)");
        // The values follow the field order of MapReader, so a field added in the middle has to be
        // added here too.
        MapReader reader{name, readFile, {}, 0, 0, {}};
        reader.read(root);
        reader.logLeftOut();
        return R::success(std::move(reader.map));
    } catch (const Fault& f) {
        return R::failure(f.message);
    } catch (const std::bad_alloc&) {
        return R::failure(name + ": out of memory");
    }
}

// The map and its external tilesets come from the same FileUtils; the lambda lets parseTmx fetch
// the tilesets without knowing it.
LoadResult<TmxMap> loadTmx(const std::string& name) {
    LoadResult<Bytes> bytes = FileUtils::shared().readFile(name);
    if (!bytes) return LoadResult<TmxMap>::failure(bytes.error());
    return parseTmx(bytes.value().data(), bytes.value().size(), name,
                    [](const std::string& n) { return FileUtils::shared().readFile(n); });
}

}  // namespace eng
