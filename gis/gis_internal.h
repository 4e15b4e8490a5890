// gis_internal.h: helpers shared by the modules of kova_gis (not installed, not for callers).
#ifndef KOVA_GIS_GIS_INTERNAL_H
#define KOVA_GIS_GIS_INTERNAL_H

#include <charconv>
#include <string>
#include <vector>

#include "kova_gis.h"

namespace kova {
namespace gisdetail {

inline GisStatus failure(GisCode code, std::string message) {
  GisStatus status;
  status.code = code;
  status.message = std::move(message);
  return status;
}

// Whether text is a name as layers and metadata keys use: a letter, then letters, digits
// and underscores.
inline bool isPlainName(const std::string &text) {
  if (text.empty()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    const bool digit = c >= '0' && c <= '9';
    if (i == 0 ? !letter : !(letter || digit || c == '_')) return false;
  }
  return true;
}

// The text of a number in messages and metadata: the shortest that reads back exactly;
// "nan", "inf" and "-inf" for the others.
inline std::string numberText(double value) {
  char buffer[32];
  const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// The refusal of standard output by a writer of `what` ("GeoTIFF", "NetCDF").
inline bool isStandardOutput(const std::string &path) { return path == "-"; }

// Longitudes beyond this many degrees are refused by the geometry routines: past it the
// turns of 360 degrees would cost the positions their precision.
constexpr double kMaxUnwrappedLongitude = 1e7;

// The turns (whole multiples of 360 degrees, as doubles) that make a path's longitudes
// continuous: lon[i] + 360 * turns[i] lies within 180 degrees of the position before it
// (turns[0] = 0; a path already continuous gets turns of 0 throughout).
std::vector<double> longitudeTurns(const GeoPath &path);

// Whether every position is finite, its latitude within -90 .. 90 and its longitude within
// kMaxUnwrappedLongitude; else the failure naming the first that is not. `what`: "line",
// "ring".
GisStatus checkPositions(const GeoPath &path, const char *what);

// The length of the well-formed UTF-8 sequence at text[i] (1 .. 4) and its code point; 0
// when the bytes there are not one (utf8SequenceAt.cpp).
std::size_t utf8SequenceAt(const std::string &text, std::size_t i, unsigned long *codePoint);

// Whether text is well-formed UTF-8 without control characters (U+0000 .. U+001F but tab and
// line feed, U+007F .. U+009F): what every reader of a GeoTIFF's metadata keeps as given.
inline bool isPlainText(const std::string &text) {
  std::size_t i = 0;
  while (i < text.size()) {
    unsigned long cp = 0;
    const std::size_t length = utf8SequenceAt(text, i, &cp);
    if (length == 0) return false;
    if ((cp < 0x20 && cp != '\t' && cp != '\n') || (cp >= 0x7F && cp <= 0x9F)) return false;
    i += length;
  }
  return true;
}

}  // namespace gisdetail
}  // namespace kova

#endif  // KOVA_GIS_GIS_INTERNAL_H
