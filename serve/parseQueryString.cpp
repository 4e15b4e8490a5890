// parseQueryString: the parameters of an URL's query, in their order.
//
// Given:    target  the request target as sent ("/api/passes?lat=30.5&lon=-80.5"), or only
//                   its query
// Returned: one (name, value) pair per "name=value" piece between "&" of the part after the
//           first "?", names and values percent-decoded with "+" as a space; a piece without
//           "=" has the empty value; empty pieces ("a=1&&b=2") are skipped
// Notes:    The order is kept (httplib's own parameter map sorts them by name) so that the
//           command line reads the options in the order the user gave them and names the
//           same first fault. A "%" not followed by two hexadecimal digits stays as it is.
#include "serve.h"

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string decode(const std::string &text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
               hexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

QueryParams parseQueryString(const std::string &target) {
  QueryParams params;
  const std::size_t question = target.find('?');
  const std::string query = question == std::string::npos ? (target.find('/') == 0 ? "" : target)
                                                          : target.substr(question + 1);
  std::size_t begin = 0;
  while (begin <= query.size()) {
    std::size_t end = query.find('&', begin);
    if (end == std::string::npos) end = query.size();
    const std::string piece = query.substr(begin, end - begin);
    if (!piece.empty()) {
      const std::size_t equals = piece.find('=');
      if (equals == std::string::npos) {
        params.emplace_back(decode(piece), "");
      } else {
        params.emplace_back(decode(piece.substr(0, equals)), decode(piece.substr(equals + 1)));
      }
    }
    begin = end + 1;
  }
  return params;
}
