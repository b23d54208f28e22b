// Small command-line helpers shared by the hosts.
#pragma once

#include <string>

namespace mb {

// A whole decimal number in [min, max], nothing else on the string.
bool parseWholeNumber(const std::string& s, long min, long max, int& out);
// "WxH" with both sides from 16 to 8192.
bool parseWindowSize(const std::string& s, int& width, int& height);

}  // namespace mb
