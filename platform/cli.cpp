#include "platform/cli.h"

#include <cerrno>
#include <cstdlib>

namespace mb {

bool parseWholeNumber(const std::string& s, long min, long max, int& out) {
    if (s.empty() || s[0] == ' ' || s[0] == '+') return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (*end != '\0' || errno || v < min || v > max) return false;
    out = int(v);
    return true;
}

bool parseWindowSize(const std::string& s, int& width, int& height) {
    const size_t x = s.find('x');
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    if (!parseWholeNumber(s.substr(0, x), 16, 8192, w) || !parseWholeNumber(s.substr(x + 1), 16, 8192, h))
        return false;
    width = w;
    height = h;
    return true;
}

}  // namespace mb
