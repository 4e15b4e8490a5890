// readLandRings: reads a land file of the planner's rings format.
//
// Given:    path   the file (land-110m.rings or land-50m.rings of the data directory)
// Returned: *rings the rings, degrees, each with its bounding box (filled on success only)
//           *error on failure, what is wrong: the file cannot be read, or the line number and
//                  what was expected there
//           (function) true on success
// Notes:    The format (written by tools/land/convert-land.mjs): the line "kova-land-rings 1";
//           comment lines starting with '#'; "scale S" (S > 0, coordinates are integers in
//           units of 1/S degree); then for each ring "ring N" (3 <= N) and N lines "lon lat".
//           Latitudes must lie within -90 .. 90 and longitudes within -540 .. 540 (a ring
//           across the antimeridian runs past 180). The counts are checked against the lines
//           that follow, so a truncated file is an error, not a shorter ring. Only a regular
//           file of at most 64 MiB is read, opened without blocking: a directory, a device
//           (such as /dev/zero) or a FIFO is "not a regular file", before anything is read.
// Calls:    kova_io::openDataFile.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include "data_file.h"
#include "maps.h"

namespace kova {

namespace {

// The most a land file may hold: the 50 m outlines take some 0.8 MB.
constexpr std::uint64_t kMaxFileBytes = std::uint64_t{64} << 20;

bool readInteger(const char *&p, long *value) {
  while (*p == ' ') ++p;
  char *end = nullptr;
  errno = 0;
  const long v = std::strtol(p, &end, 10);
  if (end == p || errno != 0) return false;
  *value = v;
  p = end;
  return true;
}

}  // namespace

bool readLandRings(const std::string &path, LandRings *rings, std::string *error) {
  kova_io::DataFileFault problem;
  std::FILE *file = kova_io::openDataFile(path.c_str(), kMaxFileBytes, &problem);
  if (file == nullptr) {
    const int code = errno;
    *error = "cannot read '" + path + "': " +
             (problem == kova_io::DataFileFault::kNotRegular ? std::string("not a regular file")
              : problem == kova_io::DataFileFault::kTooLarge
                  ? std::string("larger than 64 MiB, far more than any land file")
                  : std::string(std::strerror(code)));
    return false;
  }
  std::string text;
  char buffer[1 << 16];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
  const bool readError = std::ferror(file) != 0;
  const int code = errno;
  std::fclose(file);
  if (readError) {
    *error = "cannot read '" + path + "': " + std::strerror(code);
    return false;
  }
  std::istringstream in(text);
  const auto fault = [&](long lineNo, const std::string &what) {
    *error = "'" + path + "' line " + std::to_string(lineNo) + ": " + what;
    return false;
  };
  LandRings out;
  std::string line;
  long lineNo = 0;
  long scale = 0;
  long pending = 0;  // points still due for the current ring
  while (std::getline(in, line)) {
    ++lineNo;
    if (lineNo == 1) {
      if (line != "kova-land-rings 1") return fault(1, "expected \"kova-land-rings 1\"");
      continue;
    }
    if (!line.empty() && line[0] == '#' && pending == 0) continue;
    const char *p = line.c_str();
    if (pending > 0) {
      long lon = 0, lat = 0;
      if (!readInteger(p, &lon) || !readInteger(p, &lat) || *p != '\0') {
        return fault(lineNo, "expected a point \"lon lat\" (integers)");
      }
      const double lonDeg = static_cast<double>(lon) / static_cast<double>(scale);
      const double latDeg = static_cast<double>(lat) / static_cast<double>(scale);
      if (latDeg < -90.0 || latDeg > 90.0 || lonDeg < -540.0 || lonDeg > 540.0) {
        return fault(lineNo, "point outside latitude -90 .. 90 or longitude -540 .. 540");
      }
      LandRing &ring = out.back();
      ring.points.push_back({latDeg, lonDeg});
      if (ring.points.size() == 1) {
        ring.minLon = ring.maxLon = lonDeg;
        ring.minLat = ring.maxLat = latDeg;
      } else {
        ring.minLon = std::min(ring.minLon, lonDeg);
        ring.maxLon = std::max(ring.maxLon, lonDeg);
        ring.minLat = std::min(ring.minLat, latDeg);
        ring.maxLat = std::max(ring.maxLat, latDeg);
      }
      --pending;
      continue;
    }
    if (line.compare(0, 6, "scale ") == 0) {
      p += 6;
      if (scale != 0 || !readInteger(p, &scale) || *p != '\0' || scale <= 0) {
        return fault(lineNo, "expected one \"scale S\" with S a positive integer");
      }
      continue;
    }
    if (line.compare(0, 5, "ring ") == 0) {
      p += 5;
      long count = 0;
      if (scale == 0) return fault(lineNo, "a ring before the \"scale\" line");
      if (!readInteger(p, &count) || *p != '\0' || count < 3 || count > 10000000) {
        return fault(lineNo, "expected \"ring N\" with N from 3 to 10000000");
      }
      out.push_back(LandRing{0, 0, 0, 0, {}});
      out.back().points.reserve(static_cast<std::size_t>(count));
      pending = count;
      continue;
    }
    return fault(lineNo, "expected \"ring N\"");
  }
  if (lineNo == 0) return fault(1, "the file is empty");
  if (pending > 0) return fault(lineNo, "the file ends inside a ring");
  *rings = std::move(out);
  return true;
}

}  // namespace kova
