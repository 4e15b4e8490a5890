// answerMapPng: GET /api/map.png, the map of /api/map.svg rendered to a PNG picture.
//
// Given:    context  the server's settings (the Search, the maps' land, the limits)
//           params   the request's query parameters, in their order: those of
//                    /api/map.svg (a point's map, or with region= a region's heat map) and
//                    width, the picture's width in pixels (the command line's --map-width,
//                    read by its reader: kMinMapWidthPx .. kMaxMapWidthPx, default
//                    kDefaultMapWidthPx)
//           stop     the layer's stop flag (may be null)
// Returned: 200 with the PNG bytes, Content-Type image/png; the answers of /api/map.svg
//           for its own parameters (400, 422); 400 for a width that is not a whole number
//           of pixels within the limits, given twice, or that makes the picture higher than
//           the renderer draws; 501 when this build has no librsvg (gisFormatAvailable's
//           reason); 500 when the picture cannot be drawn.
// Notes:    The SVG is the one /api/map.svg answers for the same parameters (answerQuery or
//           answerManyPoints), drawn in this process by kova::svgToPng, as overflights
//           --map FILE.png draws it.
// Calls:    kova::gisFormatAvailable, kova::PlanOptionReader, answerQuery, answerManyPoints,
//           kova::planMapWidth, kova::svgToPng.
#include "serve.h"

QueryAnswer answerMapPng(const ServeContext &context, const QueryParams &params,
                         const std::atomic<bool> *stop) {
  std::string why;
  if (!kova::gisFormatAvailable("png", &why)) return errorAnswer(501, why);
  // width is this route's own; the rest are the SVG map's.
  kova::PlanRequest sized;
  kova::PlanOptionReader reader(&sized);
  QueryParams rest;
  bool region = false;
  for (const auto &param : params) {
    if (param.first == "width") {
      std::string error;
      if (!reader.read("map-width", &param.second, &error)) return errorAnswer(400, error);
      continue;
    }
    region = region || param.first == "region";
    rest.push_back(param);
  }
  QueryAnswer reply = region ? answerManyPoints(context, QueryRoute::kMap, rest, "", stop)
                             : answerQuery(context, QueryRoute::kMap, rest, stop);
  if (reply.status != 200) return reply;
#if KOVA_HAVE_PNG
  const int width = kova::planMapWidth(sized);
  std::string png;
  const kova::GisStatus drawn = kova::svgToPng(reply.body, width, &png);
  if (drawn.code == kova::GisCode::kBadSize) {
    return errorAnswer(400, "width " + std::to_string(width) + ": the map would be more than " +
                                std::to_string(kova::kMaxPngSide) +
                                " pixels high; give a smaller width");
  }
  if (!drawn.ok()) return errorAnswer(500, drawn.message);
  reply.body = std::move(png);
  reply.contentType = "image/png";
  return reply;
#else
  return errorAnswer(501, why);
#endif
}
