// passGeojsonFeature: one pass as a GeoJSON Feature (RFC 7946): its ground track and its
// swath, with the pass's fields as typed properties.
//
// Given:    pass            the pass and its texts
//           model           the swath model parameters the search read
//           refLat, refLon  the point searched (for the band, the band's centre at the given
//                           longitude), degrees
//           localTime       whether the run has a time zone (--tz): local_time is written
//           site            a site's name, written first as "site"; null for a point
// Returned: (value) {"type": "Feature", "geometry": {"type": "GeometryCollection",
//           "geometries": [TRACK, SWATH]}, "properties": {...}} on one line. TRACK is the
//           ground-track segment, a LineString; SWATH the swath at the reported range, a
//           Polygon (outer ring: the north edge, then the south edge backwards). Each is a
//           MultiLineString or MultiPolygon instead when it crosses 180 degrees, split there
//           with every longitude within -180 .. 180. The properties are the csv's columns
//           by their names (site, orbit, range_km, segment, direction, crossing_utc,
//           crossing_tai, lmst, lon_max_lat, local_time, sun_elevation_deg): integers as
//           integers, reals always with a decimal point or an exponent (geojsonReal), the
//           rest as strings; direction and sun_elevation_deg null when the csv's field is
//           empty.
// Notes:    1. The segment is the KML's (kmlPassPlacemark): the reported half of the orbit
//              within 20 degrees of arc either way of the track's nearest approach to the
//              reference point (trackOffset), sampled every half degree; the whole half when
//              the model finds no nearest approach on it.
//           2. Coordinates are rounded to 1e-5 degree (about 1 m), as the KML's are.
//           3. One feature per pass, so that a reader counts passes by counting features and
//              a pass's track and swath stay together as a KML Placemark's do. A swath that
//              cannot be split (an edge crossing the other, never met with the model's
//              ranges) is left out, and the collection holds the track alone.
// Calls:    groundTrack, trackOffset, splitLineAtAntimeridian, splitPolygonAtAntimeridian,
//           geometryGeojson, geojsonReal, jsonQuoted, shortestReal, sunElevationText.
#include <algorithm>
#include <cmath>
#include <vector>

#include "formats.h"

namespace kova {

namespace {

constexpr double kHalfSpan = 20.0;       // degrees of arc either side of the nearest approach
constexpr double kStep = 0.5;            // degrees of arc between samples
constexpr double kPerDegree = 100000.0;  // coordinates to 1e-5 degree

std::string coordinate(double value) {
  // + 0.0 turns a rounded -0 into 0.
  return geojsonNumber(std::round(value * kPerDegree) / kPerDegree + 0.0);
}

}  // namespace

std::string passGeojsonFeature(const PassRecord &pass, const SwathModel &model, double refLat,
                               double refLon, bool localTime, const std::string *site) {
  const kova::Pass &p = pass.pass;
  const bool ascending = p.segment == kova::Segment::kAscending;
  const double uLo = ascending ? -180.0 : 0.0;
  const double uHi = ascending ? 0.0 : 180.0;
  const TrackOffset near = trackOffset(model, p.lonMaxLat, ascending, refLat, refLon);
  const double uFrom = near.found ? std::max(uLo, near.u - kHalfSpan) : uLo;
  const double uTo = near.found ? std::min(uHi, near.u + kHalfSpan) : uHi;
  const std::vector<TrackSample> samples =
      groundTrack(model, p.lonMaxLat, static_cast<double>(p.rangeKm), uFrom, uTo, kStep);
  GeoPath track, ring;
  for (const TrackSample &s : samples) {
    track.push_back({s.centre.lon, s.centre.lat});
    ring.push_back({s.north.lon, s.north.lat});
  }
  for (auto s = samples.rbegin(); s != samples.rend(); ++s)
    ring.push_back({s->south.lon, s->south.lat});

  std::string geometries;
  GeoGeometry split;
  if (splitLineAtAntimeridian(track, &split).ok()) geometries += geometryGeojson(split, coordinate);
  if (splitPolygonAtAntimeridian(ring, &split).ok()) {
    if (!geometries.empty()) geometries += ", ";
    geometries += geometryGeojson(split, coordinate);
  }

  const std::string direction = std::string(kova::directionName(p.direction));
  std::string feature =
      "{\"type\": \"Feature\", \"geometry\": {\"type\": \"GeometryCollection\", \"geometries\": [" +
      geometries + "]}, \"properties\": {";
  if (site) feature += "\"site\": " + jsonQuoted(*site) + ", ";
  feature += "\"orbit\": " + std::to_string(p.orbit) +
             ", \"range_km\": " + std::to_string(p.rangeKm) +
             ", \"segment\": " + (ascending ? "\"ascending\"" : "\"descending\"") +
             ", \"direction\": " + (direction.empty() ? "null" : jsonQuoted(direction)) +
             ", \"crossing_utc\": " + jsonQuoted(pass.crossingUtc) +
             ", \"crossing_tai\": " + geojsonReal(shortestReal(p.crossingTai)) +
             ", \"lmst\": " + jsonQuoted(pass.lmst) +
             ", \"lon_max_lat\": " + geojsonReal(shortestReal(p.lonMaxLat));
  if (localTime) feature += ", \"local_time\": " + jsonQuoted(pass.localTime);
  feature += ", \"sun_elevation_deg\": " + geojsonReal(sunElevationText(pass.sunElevationDeg));
  return feature + "}}";
}

}  // namespace kova
