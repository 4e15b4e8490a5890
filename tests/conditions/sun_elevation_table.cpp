// sun_elevation_table: the sun's elevation (kova::sunElevationDeg) at the rows of a table of
// sites and instants, for sun_check.py to compare with its own computation.
//
//   sun_elevation_table LEAPSEC_FILE CASES_FILE
//
// Each row of CASES_FILE is "LABEL LATITUDE LONGITUDE UTC" (UTC as the time code's form A,
// "2011-11-15T02:02:12Z" or with a fraction); blank lines and lines starting with '#' are
// skipped. Each row is written back as "LABEL LATITUDE LONGITUDE UTC TAI ELEVATION", TAI the
// instant's TaiSeconds and ELEVATION degrees, both to the last digit. Exit 1 when a file
// cannot be read or a row is malformed.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "kova_conditions.h"

int main(int argc, char **argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: sun_elevation_table LEAPSEC_FILE CASES_FILE\n");
    return 1;
  }
  const auto leaps = kova::LeapSecondTable::load(argv[1]);
  if (leaps == nullptr || leaps->status() != TIME_OK) {
    std::fprintf(stderr, "sun_elevation_table: cannot use the leap-second table %s\n", argv[1]);
    return 1;
  }
  std::ifstream cases(argv[2]);
  if (!cases) {
    std::fprintf(stderr, "sun_elevation_table: cannot read %s\n", argv[2]);
    return 1;
  }
  std::string line;
  while (std::getline(cases, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string label, utc;
    double latitude = 0.0, longitude = 0.0;
    if (!(fields >> label >> latitude >> longitude >> utc)) {
      std::fprintf(stderr, "sun_elevation_table: malformed row: %s\n", line.c_str());
      return 1;
    }
    TaiSeconds tai = 0.0;
    const int status = leaps->utcToTai(utc.c_str(), &tai);
    if (status != TIME_OK && status != TIME_PREDICTED_LEAPS) {
      std::fprintf(stderr, "sun_elevation_table: %s is not a UTC instant (%d)\n", utc.c_str(),
                   status);
      return 1;
    }
    const double elevation = kova::sunElevationDeg(latitude, longitude, tai, *leaps);
    std::printf("%s %.17g %.17g %s %.17g %.17g\n", label.c_str(), latitude, longitude, utc.c_str(),
                tai, elevation);
  }
  return 0;
}
