// XML property lists, as sprite sheets are written: dict, array, string,
// integer, real, true/false, date and data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "eng/load_result.h"

namespace eng {

class PlistValue {
public:
    enum class Type : uint8_t { String, Integer, Real, Bool, Date, Data, Array, Dict };

    Type type = Type::String;
    std::string text;     // String, Date, Data (the base64 text as written)
    double number = 0.0;  // Integer, Real
    bool boolean = false;
    std::vector<PlistValue> items;                             // Array
    std::vector<std::pair<std::string, PlistValue>> entries;  // Dict, in file order

    bool isDict() const { return type == Type::Dict; }
    bool isArray() const { return type == Type::Array; }
    bool isString() const { return type == Type::String; }
    bool isNumber() const { return type == Type::Integer || type == Type::Real; }
    bool isBool() const { return type == Type::Bool; }
    // The value of a key of a dict (the last one when a key repeats), or null.
    const PlistValue* find(const std::string& key) const;
};

// Nesting deeper than this is refused.
inline constexpr int kMaxPlistDepth = 64;

LoadResult<PlistValue> parsePlist(const uint8_t* data, size_t size, const std::string& name);

}  // namespace eng
