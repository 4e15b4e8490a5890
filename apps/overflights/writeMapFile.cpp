// writeMapFile: a map written to its --map file, as the SVG text or rendered to PNG.
//
// Given:    request  the run's request: mapPng (the --map name ends in .png) and
//                    planMapWidth (--map-width, pixels)
//           path     --map as a path ("-": standard output)
//           svg      the map's SVG text
// Returned: *error   on a failure, one line (no newline, without the program's name)
//           (function) kWritten; kBadWidth when the picture at that width would be higher
//                    than the renderer draws (bad usage: a smaller --map-width draws it);
//                    kFailed when the picture cannot be made or the file cannot be written
// Notes:    The PNG is drawn in this process (kova::svgToPng, librsvg) and written through
//           the same atomic writer as the SVG, so that a map that cannot be written leaves
//           the old file as it was. A build without librsvg refuses a .png map when the
//           arguments are read (parseOverflightsArgs); here it is only a failure.
// Calls:    kova::svgToPng, kova::planMapWidth, writeFileAtomically.
#include "atomic_file.h"
#include "overflights.h"

MapWriteOutcome writeMapFile(const kova::PlanRequest &request, const std::string &path,
                             const std::string &svg, std::string *error) {
  std::string bytes;
  if (request.mapPng) {
#if KOVA_HAVE_PNG
    const int width = kova::planMapWidth(request);
    const kova::GisStatus drawn = kova::svgToPng(svg, width, &bytes);
    if (drawn.code == kova::GisCode::kBadSize) {
      *error = "--map-width " + std::to_string(width) + ": the map would be more than " +
               std::to_string(kova::kMaxPngSide) + " pixels high; give a smaller width";
      return MapWriteOutcome::kBadWidth;
    }
    if (!drawn.ok()) {
      *error = "cannot draw the map '" + path + "': " + drawn.message;
      return MapWriteOutcome::kFailed;
    }
#else
    kova::gisFormatAvailable("png", error);
    return MapWriteOutcome::kFailed;
#endif
  }
  std::string writeError;
  if (!writeFileAtomically(path, request.mapPng ? bytes : svg, &writeError)) {
    *error = "cannot write the map '" + path + "': " + writeError;
    return MapWriteOutcome::kFailed;
  }
  return MapWriteOutcome::kWritten;
}
