// labelTextWidth: the width of a label's text in the maps' sans-serif face, px.
//
// Given:    text        the label (ASCII; other bytes count as a wide letter)
//           fontSizePx  the font size, px
// Returned: the estimated advance width, px, 5 per cent above the face's own advances.
// Notes:    Advances in em of the maps' first-choice face (DejaVu Sans): digits 0.636,
//           space 0.318, '-' 0.361, ':' and '.' 0.337 and 0.318, capitals about 0.7, small
//           letters about 0.6. Faces named after it in the font list (Arial) are narrower,
//           so the estimate holds for them too.
#include "maps.h"

namespace kova {

double labelTextWidth(const std::string &text, double fontSizePx) {
  double em = 0.0;
  for (unsigned char c : text) {
    if (c >= '0' && c <= '9')
      em += 0.636;
    else if (c == ' ')
      em += 0.318;
    else if (c == '-')
      em += 0.361;
    else if (c == ':')
      em += 0.337;
    else if (c == '.' || c == ',')
      em += 0.318;
    else if (c >= 'A' && c <= 'Z')
      em += 0.72;
    else if (c >= 'a' && c <= 'z')
      em += 0.62;
    else
      em += 0.8;
  }
  return em * fontSizePx * 1.05;
}

}  // namespace kova
