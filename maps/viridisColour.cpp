// viridisColour: a colour of the viridis scale, perceptually uniform and readable in grey
// and by colour-blind readers.
//
// Given:    t  the position on the scale, 0 (dark violet) .. 1 (yellow); clamped, NaN as 0
// Returned: "#rrggbb"
// Notes:    Linear interpolation between the scale's colours at every tenth, which differs
//           from the full 256-entry table by at most a few units per channel.
#include <cmath>
#include "map_text.h"
#include "maps.h"

namespace kova {

std::string viridisColour(double t) {
  static const int kStops[11][3] = {{0x44, 0x01, 0x54}, {0x48, 0x24, 0x75}, {0x41, 0x44, 0x87},
                                    {0x35, 0x5f, 0x8d}, {0x2a, 0x78, 0x8e}, {0x21, 0x91, 0x8c},
                                    {0x22, 0xa8, 0x84}, {0x44, 0xbf, 0x70}, {0x7a, 0xd1, 0x51},
                                    {0xbd, 0xdf, 0x26}, {0xfd, 0xe7, 0x25}};
  if (!(t > 0.0)) t = 0.0;
  if (t > 1.0) t = 1.0;
  const double s = t * 10.0;
  const int k = std::min(9, static_cast<int>(std::floor(s)));
  const double w = s - k;
  int rgb[3];
  for (int c = 0; c < 3; ++c) {
    rgb[c] = static_cast<int>(std::lround(kStops[k][c] + w * (kStops[k + 1][c] - kStops[k][c])));
  }
  return maptext::format("#%02x%02x%02x", rgb[0], rgb[1], rgb[2]);
}

}  // namespace kova
