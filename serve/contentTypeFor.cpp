// contentTypeFor: the Content-Type of one of the page's files.
//
// Given:    path  the file's name or path
// Returned: the media type for its extension (lower case compared): html, js/mjs, css,
//           json, svg, png, jpg/jpeg, ico, woff2, txt, map (source maps), geojson, wasm;
//           text types carry "; charset=utf-8"; anything else application/octet-stream
#include "serve.h"

#include <cctype>

std::string contentTypeFor(const std::string &path) {
  const std::size_t dot = path.rfind('.');
  const std::size_t slash = path.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
    return "application/octet-stream";
  }
  std::string ext = path.substr(dot + 1);
  for (char &c : ext) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  static const struct {
    const char *ext;
    const char *type;
  } kTypes[] = {
      {"html", "text/html; charset=utf-8"},
      {"htm", "text/html; charset=utf-8"},
      {"js", "text/javascript; charset=utf-8"},
      {"mjs", "text/javascript; charset=utf-8"},
      {"css", "text/css; charset=utf-8"},
      {"json", "application/json"},
      {"map", "application/json"},
      {"geojson", "application/geo+json"},
      {"svg", "image/svg+xml"},
      {"png", "image/png"},
      {"jpg", "image/jpeg"},
      {"jpeg", "image/jpeg"},
      {"ico", "image/x-icon"},
      {"woff2", "font/woff2"},
      {"txt", "text/plain; charset=utf-8"},
      {"wasm", "application/wasm"},
  };
  for (const auto &known : kTypes) {
    if (ext == known.ext) {
      return known.type;
    }
  }
  return "application/octet-stream";
}
