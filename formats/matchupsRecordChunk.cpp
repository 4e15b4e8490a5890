// matchupsRecordChunk: one record of a matchups run and the passes of its window.
//
// Given:    run          the writers' settings (matchupsRun)
//           observation  the record as read (name, place, time as written, radius)
//           record       what its search found (runMatchups)
//           first        json: whether no entry has been written yet (updated)
// Returned: (value) csv: one row per pass, CRLF line ends: the record's name (quoted as
//           RFC 4180 needs), lat, lon (shortest texts of the single-precision values), time
//           as written, radius_km (the record's own, else the request's), then the pass's
//           columns (passCsvFields) and offset_min; with run.all and no pass, one row whose
//           pass columns and offset_min are empty. json: one entry per row, {"name", "lat",
//           "lon", "time", "radius_km", "pass": {passJsonObject} or null, "offset_min": number
//           or null}, each on its own line after a comma but for the first.
// Notes:    offset_min is the crossing minus the record's instant in minutes (TAI, so that a
//           leap second between them counts), written with three decimals (0.06 s); a value
//           that rounds to zero is written 0.000, never -0.000.
// Calls:    csvQuoted, jsonQuoted, shortestReal, passCsvFields, passJsonObject.
#if KOVA_HAVE_AREA
#include <cstdio>

#include "formats.h"

namespace kova {

namespace {

// The pass columns of a row without a pass: passCsvFields' nine, empty.
const char *const kNoPassFields = ",,,,,,,,";

std::string offsetText(double minutes) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", minutes);
  const std::string out = text;
  return out == "-0.000" ? std::string("0.000") : out;
}

}  // namespace

std::string matchupsRecordChunk(const MatchupsRun &run, const Observation &observation,
                                const MatchupRecord &record, bool *first) {
  const std::string lat = shortestReal(observation.latitude);
  const std::string lon = shortestReal(observation.longitude);
  const std::string radius = shortestReal(observation.radius);
  std::string out;
  if (run.format == PlanFormat::kJson) {
    const std::string fields =
        "{\"name\": " + jsonQuoted(observation.name) + ", \"lat\": " + lat + ", \"lon\": " + lon +
        ", \"time\": " + jsonQuoted(observation.timeText) + ", \"radius_km\": " + radius;
    const auto entry = [&](const std::string &pass, const std::string &offset) {
      out += std::string(*first ? "" : ",") + "\n    " + fields + ", \"pass\": " + pass +
             ", \"offset_min\": " + offset + "}";
      *first = false;
    };
    for (std::size_t i = 0; i < record.passes.size(); ++i) {
      entry(passJsonObject(record.passes[i]), offsetText(record.offsetsMin[i]));
    }
    if (record.passes.empty() && run.all) entry("null", "null");
    return out;
  }
  const std::string fields = csvQuoted(observation.name) + "," + lat + "," + lon + "," +
                             csvQuoted(observation.timeText) + "," + radius + ",";
  for (std::size_t i = 0; i < record.passes.size(); ++i) {
    out +=
        fields + passCsvFields(record.passes[i]) + "," + offsetText(record.offsetsMin[i]) + "\r\n";
  }
  if (record.passes.empty() && run.all) out += fields + kNoPassFields + ",\r\n";
  return out;
}

}  // namespace kova
#endif  // KOVA_HAVE_AREA
