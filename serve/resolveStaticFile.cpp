// resolveStaticFile: the page's file that an URL path names, and nothing else.
//
// Given:    wwwRoot  the page's directory as a real path (absolute, no symbolic links, no
//                    trailing slash)
//           urlPath  the request's path, percent-decoded (as httplib hands it over)
// Returned: the real path of a regular file inside wwwRoot, or empty when the path names
//           none. "/" and a path naming a directory stand for the directory's index.html.
// Notes:    Refused before the file system is asked: a path not beginning with "/", one
//           holding a NUL byte or a backslash, and one with an empty, "." or ".." segment
//           (after decoding, so "%2e%2e" is refused as ".." is). Then the file's real path
//           (every symbolic link followed) must lie inside wwwRoot: a link inside the page
//           that points outside it names nothing. Only regular files are served.
#include "serve.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>

std::string resolveStaticFile(const std::string &wwwRoot, const std::string &urlPath) {
  if (urlPath.empty() || urlPath[0] != '/' || urlPath.find('\0') != std::string::npos ||
      urlPath.find('\\') != std::string::npos) {
    return "";
  }
  // Every segment between slashes must be a plain name; a trailing slash is allowed.
  std::size_t begin = 1;
  while (begin < urlPath.size()) {
    std::size_t end = urlPath.find('/', begin);
    if (end == std::string::npos) end = urlPath.size();
    const std::string segment = urlPath.substr(begin, end - begin);
    const bool last = end == urlPath.size() || end + 1 == urlPath.size();
    if ((segment.empty() && !last) || segment == "." || segment == "..") {
      return "";
    }
    begin = end + 1;
  }

  std::string candidate = wwwRoot + urlPath;
  struct stat info {};
  if (stat(candidate.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
    candidate += (candidate.back() == '/' ? "" : "/");
    candidate += "index.html";
  } else if (urlPath.back() == '/') {
    return "";
  }
  char real[PATH_MAX];
  if (realpath(candidate.c_str(), real) == nullptr) {
    return "";
  }
  const std::string resolved = real;
  if (resolved.size() <= wwwRoot.size() + 1 || resolved.compare(0, wwwRoot.size(), wwwRoot) != 0 ||
      resolved[wwwRoot.size()] != '/') {
    return "";
  }
  if (stat(resolved.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return "";
  }
  return resolved;
}
