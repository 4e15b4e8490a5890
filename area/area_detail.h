// area_detail.h: the area library's own helpers (not installed, not for callers): the text
// of values in messages, strict numbers, and the polygons' passage to and from GEOS.
#ifndef KOVA_AREA_DETAIL_H
#define KOVA_AREA_DETAIL_H

#include <geos_c.h>

#include <memory>
#include <string>
#include <vector>

#include "kova_area.h"
#include "shown_text.h"

namespace kova {
namespace area_detail {

// A value as a message shows it: on one line (control characters as \n, \r, \t or \xNN) and
// at most `longest` bytes of it (then "...", cut between UTF-8 characters): the file
// library's, which every reader of a user's input shares.
using kova_io::shownText;

// The shortest decimal text of a double that reads back exactly.
std::string realText(double value);

// A decimal number (optional sign, digits with an optional fraction, optional exponent),
// the whole text and nothing else; false for anything else (no blanks, hexadecimal, inf,
// nan).
bool parseDecimal(const std::string &text, double *value);

// One GEOS context for one call: created and finished with the object, collecting the last
// error GEOS reports on it.
class GeosContext {
 public:
  GeosContext();
  ~GeosContext();
  GeosContext(const GeosContext &) = delete;
  GeosContext &operator=(const GeosContext &) = delete;
  GEOSContextHandle_t handle() const { return handle_; }
  // GEOS's last error message ("" when none), on one line.
  std::string lastError() const;

 private:
  static void onError(const char *message, void *self);
  GEOSContextHandle_t handle_;
  std::string lastError_;
};

// A geometry owned with the context that made it.
struct GeosDeleter {
  GEOSContextHandle_t handle;
  void operator()(GEOSGeometry *geometry) const {
    if (geometry != nullptr) GEOSGeom_destroy_r(handle, geometry);
  }
};
using GeosGeometry = std::unique_ptr<GEOSGeometry, GeosDeleter>;

// A GEOS polygon of a polygon's rings (each closed, at least 4 positions); null when GEOS
// refuses it.
GeosGeometry geosPolygon(const GeosContext &context, const AreaPolygon &polygon);
// A GEOS geometry of polygons: a Polygon for one, a MultiPolygon for more (as given, not
// checked), or a GeometryCollection when `collection` is set; an empty one for none.
GeosGeometry geosPolygons(const GeosContext &context, const std::vector<AreaPolygon> &polygons,
                          bool collection);
// The polygons of a geometry (its polygonal parts; points and lines are left out), appended;
// false when GEOS cannot give its parts.
bool polygonsOfGeos(const GeosContext &context, const GEOSGeometry *geometry,
                    std::vector<AreaPolygon> *polygons);

}  // namespace area_detail
}  // namespace kova

#endif  // KOVA_AREA_DETAIL_H
