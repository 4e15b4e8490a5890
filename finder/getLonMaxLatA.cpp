// getLonMaxLatA: maximum-latitude longitude and orbit time of every orbit of a range, from
// the orbit prediction files in the working directory.
//
// Given:    firstOrbit, lastOrbit  the range first..last, both included (first <= last)
//           ./pred_fit.dat         linear fit: N0 (integer), then the reals A (seconds per
//                                  orbit), B (time of orbit N0, output scale), C (degrees
//                                  of longitude per orbit), D (longitude of orbit N0), in
//                                  free format; anything after the fifth number is ignored
//           ./long.dat             one row per predicted orbit: orbit number, time in
//                                  whole seconds relative to 155681681.1, longitude of the
//                                  maximum-latitude point in degrees
// Returned: longitudes[k]          orbit firstOrbit + k: longitude in degrees, normalised
//                                  into -180..180 (both ends possible), single precision
//           times[k]               the orbit's time, TaiSeconds (seconds since
//                                  1993-01-01T00:00:00 UTC)
//           (function)             0. Every failure prints its message on standard output
//                                  and ends the process with exit status 1.
// Statuses: "when opening file" for either file that cannot be opened, "when reading file"
//           for pred_fit.dat when any of its five values is not read, and "when reading
//           data line <n>" for long.dat, n counting the reads of rows from 1.
// Notes:    155681681.1 s is the TaiSeconds value of the orbits' reference instant,
//           20:54:37.1 UTC on 7 December 1997; long.dat holds times relative to it.
//           Reading long.dat: the rows are read as the C library's "%13d%13d%lf" reads them,
//           three fields at a time from the stream with line breaks meaning nothing. White
//           space before a field is skipped; each integer field has an optional sign and at
//           most 13 characters (a 14th digit begins the next field) and keeps, like the
//           library, the low 32 bits of a value too large for an int; the real field is
//           collected by the library's rules (decimal or hexadecimal, nan, inf, infinity)
//           and converted to the value strtod gives (a plain decimal of up to 15 digits
//           directly, anything else by strtod itself). The file is read in one pass into
//           memory and parsed by hand, which gives the same rows and the same failing read
//           numbers as that formatted read without its per-field cost.
//           The table is the rows in file order, of any length. The last table orbit is the
//           orbit of the last row stored, whether or not the file ends with a line break.
//           An orbit above it is extrapolated from the fit; an orbit at or below it takes
//           the first row in file order that lists it, found through an index built once
//           over the range (linear in rows plus orbits), and an orbit that no row lists is
//           extrapolated from the fit like one beyond the table. A long.dat of white space
//           alone leaves every orbit to the fit; one of zero bytes is the failure of data
//           line 1 (it holds no table at all). A read error other than the end of the file
//           is reported as a failure of the read that met it: the read after the rows
//           already complete.
//           Longitudes: the fmod remainder by 360 keeps the sign, so -540 gives -180 and
//           540 gives 180; only values beyond the ends are folded once more.
//           The readers and the prediction are the search library's (readPredictionFit,
//           readPredictionTable, predictOrbits), shared with kova::Search; this routine
//           reads the working directory's files, prints a reader's message on standard
//           output and ends the process with exit status 1.
// Calls:    readPredictionFit, readPredictionTable, predictOrbits.
#include "finder.h"

#include <cstdio>
#include <cstdlib>

#include "prediction_tables.h"

int getLonMaxLatA(int firstOrbit, int lastOrbit, float *longitudes, double *times) {
  const FitRead fit = readPredictionFit("./pred_fit.dat");
  if (!fit.ok) {
    std::fputs(fit.error.c_str(), stdout);
    std::exit(1);
  }
  const TableRead table = readPredictionTable("./long.dat");
  if (!table.ok) {
    std::fputs(table.error.c_str(), stdout);
    std::exit(1);
  }
  predictOrbits(fit.fit, table.table, firstOrbit, lastOrbit, longitudes, times);
  return 0;
}
