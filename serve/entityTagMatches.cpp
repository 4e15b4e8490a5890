// entityTagMatches: whether a request's If-None-Match lists an answer's entity tag.
//
// Given:    ifNoneMatch  the header's value: "*", or tags separated by commas, each quoted,
//                        strong ("abc") or weak (W/"abc")
//           tag          the answer's tag, quoted ("\"af63dc4c8601ec8c\"")
// Returned: true when the list is "*" or holds the tag, weak or strong (the weak comparison
//           that If-None-Match calls for)
// Calls:    nothing.
#include "http_layer.h"

bool entityTagMatches(const std::string &ifNoneMatch, const std::string &tag) {
  std::size_t begin = 0;
  while (begin <= ifNoneMatch.size()) {
    std::size_t end = ifNoneMatch.find(',', begin);
    if (end == std::string::npos) end = ifNoneMatch.size();
    std::string item = ifNoneMatch.substr(begin, end - begin);
    const std::size_t first = item.find_first_not_of(" \t");
    if (first != std::string::npos) {
      item = item.substr(first, item.find_last_not_of(" \t") - first + 1);
      if (item.compare(0, 2, "W/") == 0) item = item.substr(2);
      if (item == "*" || item == tag) return true;
    }
    begin = end + 1;
  }
  return false;
}
