// decodeUrlPath: the path of a request target, percent-decoded.
//
// Given:    target  the request target as sent ("/a%20b/c.js?x=1")
// Returned: the part before the first "?" (or "#"), each "%" and two hexadecimal digits
//           replaced by that byte ("%2e" is ".", "%00" a NUL byte, which stays in the text);
//           a "%" not followed by two hexadecimal digits, and "+", stay as they are
// Notes:    The page's path resolver refuses what a decoded path must not hold (NUL bytes,
//           "..", backslashes), so decoding is done once, here, and never again.
// Calls:    nothing.
#include "http_layer.h"

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string decodeUrlPath(const std::string &target) {
  const std::string path = target.substr(0, target.find_first_of("?#"));
  std::string out;
  out.reserve(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path[i] == '%' && i + 2 < path.size() && hexValue(path[i + 1]) >= 0 &&
        hexValue(path[i + 2]) >= 0) {
      out += static_cast<char>(hexValue(path[i + 1]) * 16 + hexValue(path[i + 2]));
      i += 2;
    } else {
      out += path[i];
    }
  }
  return out;
}
