// geojsonReal: a real's text as a GeoJSON property that readers take as a real.
//
// Given:    text    a JSON number as the other formats write it (shortestReal,
//                   sunElevationText), or empty for no value
// Returned: (value) the text with ".0" after it when it has neither a decimal point nor an
//                   exponent ("1062547182" gives "1062547182.0", "-80.5" stays); empty,
//                   "nan" and "inf" texts give null
// Notes:    Readers of GeoJSON type a property by the texts of its values: a column whose
//           values all happen to be whole numbers would be read as integers, so a real is
//           never written without its point. The digits are the csv's, unchanged.
#include "formats.h"

namespace kova {

std::string geojsonReal(const std::string &text) {
  if (text.empty() || text.find_first_of("ni") != std::string::npos) return "null";
  if (text.find_first_of(".eE") != std::string::npos) return text;
  return text + ".0";
}

}  // namespace kova
