/*
 * Turns XML property lists into a tree of PlistValue. parsePlist has pugixml build the document,
 * picks the first element inside <plist> and hands it to Reader, which descends through dicts and
 * arrays and fills one value per element. Any failure stops the whole descent: false travels up
 * through the calls while the message waits in the Reader, and parsePlist returns that message
 * instead of a partial tree.
 */
#include "eng/plist.h"

#include <pugixml.hpp>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "eng/log.h"

namespace eng {

// Walks all entries rather than stopping at the first hit, so with duplicate keys the last one
// wins. Returns null for a missing key; the pointer leads into entries and is good only while that
// container is unchanged.
const PlistValue* PlistValue::find(const std::string& key) const {
    const PlistValue* found = nullptr;
    for (const auto& [k, v] : entries) {
        if (k == key) found = &v;
    }
    return found;
}

namespace {

struct Reader {
    const std::string& name;
    std::string error;

    // Always returns false, so a caller can record the message and leave in one statement. The
    // first message is kept.
    bool fail(const std::string& what) {
        if (error.empty()) error = name + ": " + what;
        return false;
    }

    bool read(const pugi::xml_node& node, PlistValue& out, int depth) {
        // Bounds the recursion, and with it the stack a deeply nested file can use. The top value
        // is at depth 0 and each dict or array adds one.
        if (depth > kMaxPlistDepth) return fail("nesting too deep");
        const char* tag = node.name();
        if (std::strcmp(tag, "dict") == 0) {
            out.type = PlistValue::Type::Dict;
            std::string key;
            bool haveKey = false;
            for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
                if (child.type() != pugi::node_element) continue;
                if (std::strcmp(child.name(), "key") == 0) {
                    // Keys and values must alternate: a second <key> before any value is an error,
                    // and so is a value with no key before it.
                    if (haveKey) return fail("key \"" + key + "\" has no value");
                    key = child.text().get();
                    haveKey = true;
                    continue;
                }
                if (!haveKey) return fail(std::string("<") + child.name() + "> without a key in a dict");
                PlistValue v;
                if (!read(child, v, depth + 1)) return false;
                out.entries.emplace_back(std::move(key), std::move(v));
                // The move left key with unspecified contents, so it is put back to a known state.
                key.clear();
                haveKey = false;
            }
            if (haveKey) return fail("key \"" + key + "\" has no value");
            return true;
        }
        if (std::strcmp(tag, "array") == 0) {
            out.type = PlistValue::Type::Array;
            for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
                if (child.type() != pugi::node_element) continue;
                PlistValue v;
                if (!read(child, v, depth + 1)) return false;
                out.items.push_back(std::move(v));
            }
            return true;
        }
        if (std::strcmp(tag, "string") == 0 || std::strcmp(tag, "date") == 0 || std::strcmp(tag, "data") == 0) {
            out.type = std::strcmp(tag, "string") == 0 ? PlistValue::Type::String
                       : std::strcmp(tag, "date") == 0 ? PlistValue::Type::Date
                                                       : PlistValue::Type::Data;
            out.text = node.text().get();
            return true;
        }
        if (std::strcmp(tag, "integer") == 0 || std::strcmp(tag, "real") == 0) {
            const bool isInt = tag[0] == 'i';
            out.type = isInt ? PlistValue::Type::Integer : PlistValue::Type::Real;
            const char* s = node.text().get();
            char* end = nullptr;
            // strtoll and strtod set errno on overflow but do not clear it on success, so an old
            // ERANGE would make a good number fail.
            errno = 0;
            // Integers are stored as double too, so whole numbers beyond 2^53 may be rounded.
            out.number = isInt ? double(std::strtoll(s, &end, 10)) : std::strtod(s, &end);
            while (end && (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')) ++end;
            // Text left after the number is an error: "12 " passes because the blank was skipped,
            // while "12px" stops at the p. The isfinite test is for words such as "inf" and "nan",
            // which strtod accepts without a range error.
            if (end == s || !end || *end != '\0' || errno == ERANGE || !std::isfinite(out.number)) {
                return fail(std::string("bad <") + tag + "> \"" + s + "\"");
            }
            return true;
        }
        if (std::strcmp(tag, "true") == 0 || std::strcmp(tag, "false") == 0) {
            out.type = PlistValue::Type::Bool;
            out.boolean = tag[0] == 't';
            return true;
        }
        return fail(std::string("unknown element <") + tag + ">");
    }
};

}  // namespace

LoadResult<PlistValue> parsePlist(const uint8_t* data, size_t size, const std::string& name) {
    using R = LoadResult<PlistValue>;
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed =
        doc.load_buffer(data, size, pugi::parse_default, pugi::encoding_auto);
    if (!parsed) {
        return R::failure(format("%s: bad XML at byte %lld: %s", name.c_str(), static_cast<long long>(parsed.offset),
                                 parsed.description()));
    }
    pugi::xml_node root = doc.child("plist");
    if (!root) return R::failure(name + ": not a property list (no <plist>)");
    pugi::xml_node top;
    // Comments and text are passed over. Only the first element counts; later siblings are not
    // looked at.
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element) {
            top = child;
            break;
        }
    }
    if (!top) return R::failure(name + ": empty property list");
    Reader reader{name, {}};
    PlistValue value;
    if (!reader.read(top, value, 0)) return R::failure(reader.error);
    return R::success(std::move(value));
}

}  // namespace eng
