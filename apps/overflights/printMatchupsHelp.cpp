// printMatchupsHelp: the --help text of `overflights matchups`.
//
// Given:    stream  where to write it (standard output for --help)
// Returned: nothing; every option, the file's columns, the output's columns and the exit
//           statuses are described.
#include "overflights.h"

void printMatchupsHelp(std::FILE *stream) {
  std::fputs(
      "Usage: overflights matchups --observations FILE.csv --within MINUTES\n"
      "                            [--radius KM] [--all] [--format csv|json]\n"
      "                            [--threads N] [--shard K/N] [--output FILE]\n"
      "                            [--data DIR]\n"
      "\n"
      "Pairs ground records (a place and a time each) with the KOVA passes whose\n"
      "crossing lies within MINUTES of the record's time and whose swath covers\n"
      "its place: one output row per (record, pass) pair.\n"
      "\n"
      "Options:\n"
      "  --observations FILE  a CSV file (RFC 4180, UTF-8) with a header row naming\n"
      "                       lat (or latitude), lon (or longitude) and time, and\n"
      "                       optionally name and radius_km; time is ISO 8601 with\n"
      "                       its zone: 2012-06-30T23:59:60Z, 2012-07-01T02:00+02:00\n"
      "  --within MINUTES     the window's half-width, 0 .. 43200 minutes; a pass\n"
      "                       exactly MINUTES before or after the record is in it\n"
      "  --radius KM          search radius, 0 .. 800 km (rounded to a 20 km step),\n"
      "                       for the records without a radius_km of their own\n"
      "  --all                also list the records without a pass (empty pass fields)\n"
      "  --format csv|json    csv (the default): a header row, then one row per pair;\n"
      "                       json: one object with the array \"matchups\"\n"
      "  --threads N          threads searching the records (default: every core)\n"
      "  --shard K/N          only part K of N of the records; the csv shards\n"
      "                       concatenated in order are the whole run's output\n"
      "  --output FILE        write the output to FILE (atomically) instead of\n"
      "                       standard output\n"
      "  --data DIR           the data directory, as for a search\n"
      "\n"
      "Columns: name, lat, lon, time, radius_km (the record's), then the pass's as\n"
      "for --sites (orbit, range_km, segment, direction, crossing_utc, crossing_tai,\n"
      "lmst, lon_max_lat, sun_elevation_deg), then offset_min: the crossing minus the\n"
      "record's time, minutes (TAI: a leap second between them counts).\n"
      "\n"
      "Exit status: 0 on success (no pair found included); 1 when the run fails\n"
      "(data files, output not written); 2 on bad usage, a file that cannot be read\n"
      "or a fault in it (its line and column named), with nothing on standard output.\n",
      stream);
}
