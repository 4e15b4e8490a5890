// BNDopenWarning: the warning BNDgetModParams prints for a parameter file it cannot open.
//
// Given:    buffer, size  where to write the text (size 0: only measure it)
//           shownName     the file name the warning prints
// Returned: the text, cut to size - 1 characters and terminated (when size > 0)
//           (function)    the length of the whole text, as snprintf returns it
// Calls:    snprintf.
#include <cstdio>

#include "swath_model.h"

int BNDopenWarning(char *buffer, unsigned long size, const char *shownName) {
  return std::snprintf(buffer, size, "\n\n%s %s \"%s\".  %s.  %s %s,  %s %d\n\n",
                       "WARNING:", "fopen failed.  Could not open the file", shownName,
                       "DEFAULT VALUES WILL BE USED", "File:", "BNDgetModParams",
                       "Line #:", __LINE__);
}
