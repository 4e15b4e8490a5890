// figuresJsonMembers: the revisit figures as JSON members.
//
// Given:    figures  one point's figures
//           geojson  every real (the gaps, the response times) written as geojsonReal
//                    writes it, never without its decimal point, so that GIS readers type
//                    the column as real whatever its values
// Returned: (value)  the members appendFiguresJson appends ("\"passes\": n, ..."), without
//                    braces; first_utc and last_utc null with no pass, the gaps null with
//                    fewer than two passes
// Calls:    appendFigureFields.
#include "formats.h"

namespace kova {

std::string figuresJsonMembers(const RevisitFigures &figures, bool geojson) {
  std::string members;
  appendFigureFields(&members, figures,
                     geojson ? FiguresSpelling::kGeojson : FiguresSpelling::kJson);
  return members;
}

}  // namespace kova
