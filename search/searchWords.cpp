// kPointSearchWords, kBandSearchWords: the words each search writes for a pass's segment,
// and for the direction of a pass within 20 km, as the reports print them.
//
// Notes:    The point search's segment words are ten characters, its direction within
//           20 km two blanks; the band search's are "ascend" and "descend" padded to ten
//           characters and "--".
#include "pass_search.h"

const PassWords kPointSearchWords = {"Ascending ", "Descending", "  "};
const PassWords kBandSearchWords = {"ascend    ", "descend   ", "--"};
