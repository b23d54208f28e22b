/*
 * Turns a grid of cell values into the text of a TMX data element. The xml and csv forms are
 * written straight from the numbers. The other encodings lay the cells out as bytes, compress them
 * if asked, and wrap the result in base64. The functions share no state.
 */
#include "tmx_data.h"

#include <zlib.h>
#include <zstd.h>

namespace pack {

namespace {

std::vector<uint8_t> littleEndian(const std::vector<uint32_t>& cells) {
    std::vector<uint8_t> b;
    b.reserve(cells.size() * 4);
    // Shifting puts the low byte first on a host of either byte order: 258 becomes 2, 1, 0, 0.
    for (uint32_t c : cells)
        for (int k = 0; k < 4; ++k) b.push_back(uint8_t(c >> (8 * k)));
    return b;
}

std::vector<uint8_t> deflateBytes(const std::vector<uint8_t>& in, bool gzip) {
    z_stream zs{};
    // Window bits of 15 select the zlib wrapper; adding 16 keeps the same window but writes a gzip
    // header and trailer.
    deflateInit2(&zs, 6, Z_DEFLATED, gzip ? 31 : 15, 8, Z_DEFAULT_STRATEGY);
    // There is one deflate call, so the buffer has to hold the whole stream at once; it is cut to
    // total_out afterwards.
    std::vector<uint8_t> out(deflateBound(&zs, uLong(in.size())) + 32);
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = uInt(in.size());
    zs.next_out = out.data();
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

std::vector<uint8_t> zstdBytes(const std::vector<uint8_t>& in) {
    std::vector<uint8_t> out(ZSTD_compressBound(in.size()));
    out.resize(ZSTD_compress(out.data(), out.size(), in.data(), in.size(), 3));
    return out;
}

}  // namespace

std::string base64(const std::vector<uint8_t>& in) {
    static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < in.size(); i += 3) {
        const uint32_t v = (uint32_t(in[i]) << 16) | (uint32_t(in[i + 1]) << 8) | in[i + 2];
        for (int k = 3; k >= 0; --k) out += abc[(v >> (6 * k)) & 63];
    }
    const size_t rest = in.size() - i;
    // One or two left-over bytes are padded to four characters: the single byte 1 gives AQ==.
    if (rest) {
        uint32_t v = uint32_t(in[i]) << 16;
        if (rest == 2) v |= uint32_t(in[i + 1]) << 8;
        out += abc[(v >> 18) & 63];
        out += abc[(v >> 12) & 63];
        out += rest == 2 ? abc[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string tmxLayerData(const std::vector<uint32_t>& cells, const std::string& encoding) {
    if (encoding == "xml") {
        std::string s = "<data>";
        // A zero cell is an empty tile, written without a gid.
        for (uint32_t c : cells) s += c ? "<tile gid=\"" + std::to_string(c) + "\"/>" : "<tile/>";
        return s + "</data>";
    }
    if (encoding == "csv") {
        std::string s = "<data encoding=\"csv\">\n";
        for (size_t i = 0; i < cells.size(); ++i) s += std::to_string(cells[i]) + (i + 1 < cells.size() ? "," : "\n");
        return s + "</data>";
    }
    const std::vector<uint8_t> raw = littleEndian(cells);
    if (encoding == "base64") return "<data encoding=\"base64\">" + base64(raw) + "</data>";
    if (encoding == "zlib" || encoding == "gzip")
        return "<data encoding=\"base64\" compression=\"" + encoding + "\">" +
               base64(deflateBytes(raw, encoding == "gzip")) + "</data>";
    // A name not matched above ends up here as zstd.
    return "<data encoding=\"base64\" compression=\"zstd\">" + base64(zstdBytes(raw)) + "</data>";
}

}  // namespace pack
