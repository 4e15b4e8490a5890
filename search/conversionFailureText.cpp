// conversionFailureText: the message of a pass's instant that does not convert to UTC text.
//
// Given:    module   the search's source module, named in the message
//           line     the line of the conversion call in that module's source
//           tai      the instant, TaiSeconds (already 30 s late, see passInstants)
// Returned: the message, naming the instant with six decimals; the search ends after it.
// Calls:    formatText.
#include "pass_search.h"

std::string conversionFailureText(const char *module, int line, double tai) {
  return formatText("\n\nERROR in file %s, line %d, when converting TAI", module, line) +
         formatText("\ntime to UTCA format - TAI = %f\n\n", tai);
}
