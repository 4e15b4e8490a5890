// printSearchUsage: the usage text of the finder and of the band program.
//
// Given:    nothing
// Returned: the text on standard output: the command form on three lines, an empty line,
//           then one line per rule of the arguments and the data files, ending with two
//           newline characters
// Notes:    "<exe>" is written as it stands, not replaced by the program's name; the first
//           two lines end in one backslash, as a shell continuation would. Both programs
//           print the very same text.
#include <cstdio>

#include "finder.h"

void printSearchUsage() {
  std::fputs("\n\nUsage: <exe> <start year> <start month> <start day> \\", stdout);
  std::fputs("\n             <stop year>  <stop month>  <stop day> \\", stdout);
  std::fputs("\n             <latitude>   <longitude>   <search radius>", stdout);
  std::fputs("\n", stdout);
  std::fputs("\n - Year, month, and day input as integer", stdout);
  std::fputs("\n - Start date must be >= December 7, 1997", stdout);
  std::fputs("\n - Stop date must be >= start date", stdout);
  std::fputs("\n - Start and stop year input in YYYY format", stdout);
  std::fputs("\n - Start and stop month from 1 to 12", stdout);
  std::fputs("\n - Start and stop day from 1 to 31", stdout);
  std::fputs("\n - Overflights are found from 00:00:00 of the start date", stdout);
  std::fputs("\n   to 23:59:59.999999 of the stop date", stdout);
  std::fputs("\n - Latitude and longitude input in degrees (float)", stdout);
  std::fputs("\n - Latitude from -90.0 to 90.0", stdout);
  std::fputs("\n - Longitude from -360.0 to 360.0", stdout);
  std::fputs("\n - Search radius is a maximum range from the lat/lon", stdout);
  std::fputs("\n   in kilometers from 20 to 800 km rounded to the", stdout);
  std::fputs("\n   nearest 20 km (float)", stdout);
  std::fputs("\n - Example command line:", stdout);
  std::fputs("\n   <exe> 2011 11 15 2011 11 30 30.5 -80.5 780", stdout);
  std::fputs("\n - Make sure the files long.dat, pred_fit.dat, and", stdout);
  std::fputs("\n   spa_model_params.dat are in the same directory", stdout);
  std::fputs("\n   where you are running this executable", stdout);
  std::fputs("\n\n", stdout);  // a piece written as a whole line
}
