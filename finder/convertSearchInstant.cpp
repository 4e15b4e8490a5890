// convertSearchInstant: a pass's instant to form A UTC text, or the search's error.
//
// Given:    module   the search's source module, named in the message
//           line     the line of this call in that module's source
//           tai      the instant, TaiSeconds (already 30 s late, see passInstants)
// Returned: text     form A UTC text (room for at least 28 bytes; the searches give 64, so
//                    that an instant of a year beyond four digits cannot overrun it)
// Notes:    The conversion is QTK_TD_TAItoUTC's, made through the run's leap-second table
//           (runTaiToUtc). Success is TIME_OK or TIME_PREDICTED_LEAPS. On any other status (for example no
//           usable leap-second table) the message names the instant with six decimals and
//           the process ends with exit status 1 (the text is conversionFailureText's).
// Calls:    runTaiToUtc, conversionFailureText.
#include <cstdio>
#include <cstdlib>

#include "finder.h"
#include "qtk_time.h"

void convertSearchInstant(const char *module, int line, double tai, char *text) {
  const int status = runTaiToUtc(tai, text);
  if (status != TIME_OK && status != TIME_PREDICTED_LEAPS) {
    std::fputs(conversionFailureText(module, line, tai).c_str(), stdout);
    std::exit(1);
  }
}
