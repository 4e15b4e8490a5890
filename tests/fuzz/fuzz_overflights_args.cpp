// fuzz_overflights_args: the command line of overflights (parseOverflightsArgs), in process.
//
// The input is split at its line breaks into arguments (at most 24), each ending at a zero
// byte if it holds one. Properties:
//   - the outcome is one of kRun, kHelp, kVersion, kBadUsage; on kBadUsage the error is one
//     line of text (not empty, no line break), otherwise it is left empty;
//   - on kRun every setting is one the run can take: both dates real calendar days from
//     1997 to 9999, the start not after the stop; for one point latitude -90 .. 90 and
//     longitude -360 .. 360; a radius given 0 .. 800 km (none NaN); at most one of --sites
//     and --region; geojson not with --stats or an area; a known map figure; threads 0
//     (all cores) or more; a shard K/N with 1 <= K <= N;
//   - on kRun the options written back as a command line (dates as YYYY-MM-DD, the numbers
//     as their shortest text) read back to exactly the same options: nothing is lost or
//     rounded differently between what was typed and what the run receives;
//   - on kRun the planning library's validator accepts the request as it stands (the
//     reading and the validator agree);
//   - the same arguments read twice give the same outcome and error.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "overflights.h"

namespace {

using kova::shortestReal;

constexpr std::size_t kMaxArguments = 24;

ArgsOutcome parse(std::vector<std::string> args, OverflightsArgs *parsed, std::string *error) {
  std::vector<char *> argv;
  std::string program = "overflights";
  argv.push_back(&program[0]);
  for (std::string &a : args) argv.push_back(&a[0]);
  argv.push_back(nullptr);
  return parseOverflightsArgs(static_cast<int>(argv.size()) - 1, argv.data(), parsed, error);
}

bool validDate(const std::optional<date::year_month_day> &d) {
  return d && d->ok() && static_cast<int>(d->year()) >= 1997 && static_cast<int>(d->year()) <= 9999;
}

bool sameBits(const std::optional<float> &a, const std::optional<float> &b) {
  if (!a || !b) return !a && !b;
  return std::signbit(*a) == std::signbit(*b) && *a == *b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::vector<std::string> args = kova_fuzz::argumentLines(data, size, kMaxArguments);
  OverflightsArgs parsed;
  std::string error;
  const ArgsOutcome outcome = parse(args, &parsed, &error);
  FUZZ_CHECK(outcome == ArgsOutcome::kRun || outcome == ArgsOutcome::kHelp ||
             outcome == ArgsOutcome::kVersion || outcome == ArgsOutcome::kBadUsage);
  if (outcome == ArgsOutcome::kBadUsage) {
    FUZZ_CHECK(!error.empty());
    FUZZ_CHECK(error.find('\n') == std::string::npos);
  } else {
    FUZZ_CHECK(error.empty());
  }

  OverflightsArgs second;
  std::string secondError;
  FUZZ_CHECK(parse(args, &second, &secondError) == outcome);
  FUZZ_CHECK(secondError == error);

  if (outcome != ArgsOutcome::kRun) return 0;
  const kova::PlanRequest &r = parsed.request;
  FUZZ_CHECK(kova::validatePlanRequest(r).empty());
  const bool sites = !parsed.sitesFile.empty();
  const bool region = r.region.has_value();
  FUZZ_CHECK(sites == r.sites.has_value());
  FUZZ_CHECK(!(sites && region));
  FUZZ_CHECK(validDate(r.start) && validDate(r.stop));
  FUZZ_CHECK(date::sys_days{*r.start} <= date::sys_days{*r.stop});
  if (!sites && !region) {
    FUZZ_CHECK(r.latitude && !std::isnan(*r.latitude) && std::fabs(*r.latitude) <= 90.0f);
    FUZZ_CHECK(r.longitude && !std::isnan(*r.longitude) && std::fabs(*r.longitude) <= 360.0f);
    FUZZ_CHECK(r.radius.has_value());
  }
  if (r.radius) FUZZ_CHECK(!std::isnan(*r.radius) && *r.radius >= 0.0f && *r.radius <= 800.0f);
  FUZZ_CHECK(kova::planFormat(r) != kova::PlanFormat::kGeojson || region || (!r.stats && !r.area));
  FUZZ_CHECK(!r.mapFigure || region);
  FUZZ_CHECK(r.threads >= 0);  // 0: all cores; the upper bound is the round trip's
  const kova::Shard shard = kova::planShard(r);
  FUZZ_CHECK(shard.index >= 1 && shard.index <= shard.count);
  FUZZ_CHECK(r.map == !parsed.mapFile.empty());

  // Written back and read again: the very same options.
  std::vector<std::string> canonical = {"--start=" + kova::isoDateText(*r.start),
                                        "--stop=" + kova::isoDateText(*r.stop)};
  if (r.latitude) canonical.push_back("--lat=" + shortestReal(*r.latitude));
  if (r.longitude) canonical.push_back("--lon=" + shortestReal(*r.longitude));
  if (r.radius) canonical.push_back("--radius=" + shortestReal(*r.radius));
  if (r.format) canonical.push_back("--format=" + std::string(kova::formatName(*r.format)));
  if (r.band) canonical.push_back("--band");
  if (!parsed.dataDir.empty()) canonical.push_back("--data=" + parsed.dataDir);
  if (!parsed.mapFile.empty()) canonical.push_back("--map=" + parsed.mapFile);
  if (region) {
    const kova::RegionBounds &b = *r.region;
    canonical.push_back("--region=" + shortestReal(b.south) + "," + shortestReal(b.west) + "," +
                        shortestReal(b.north) + "," + shortestReal(b.east));
    canonical.push_back("--cell=" + shortestReal(*r.cellDeg));
  }
  if (r.mapFigure) {
    canonical.push_back("--map-figure=" + std::string(kova::mapFigureName(*r.mapFigure)));
  }
  if (sites) canonical.push_back("--sites=" + parsed.sitesFile);
  if (r.stats) canonical.push_back("--stats");
  if (r.timeZone) canonical.push_back("--tz=" + *r.timeZone);
  if (r.threads != 0) canonical.push_back("--threads=" + std::to_string(r.threads));
  if (r.shard) {
    canonical.push_back("--shard=" + std::to_string(r.shard->index) + "/" +
                        std::to_string(r.shard->count));
  }
  OverflightsArgs back;
  std::string backError;
  const ArgsOutcome backOutcome = parse(canonical, &back, &backError);
  if (backOutcome != ArgsOutcome::kRun) std::fprintf(stderr, "%s\n", backError.c_str());
  FUZZ_CHECK(backOutcome == ArgsOutcome::kRun);
  const kova::PlanRequest &b = back.request;
  FUZZ_CHECK(*b.start == *r.start && *b.stop == *r.stop);
  FUZZ_CHECK(sameBits(b.latitude, r.latitude));
  FUZZ_CHECK(sameBits(b.longitude, r.longitude));
  FUZZ_CHECK(sameBits(b.radius, r.radius));
  FUZZ_CHECK(b.band == r.band && b.format == r.format);
  FUZZ_CHECK(back.dataDir == parsed.dataDir && back.mapFile == parsed.mapFile);
  FUZZ_CHECK(b.mapFigure == r.mapFigure && b.timeZone == r.timeZone);
  FUZZ_CHECK(back.sitesFile == parsed.sitesFile && b.stats == r.stats);
  FUZZ_CHECK(b.region.has_value() == region && b.cellDeg == r.cellDeg);
  if (region) {
    FUZZ_CHECK(b.region->south == r.region->south && b.region->west == r.region->west &&
               b.region->north == r.region->north && b.region->east == r.region->east);
  }
  FUZZ_CHECK(b.threads == r.threads);
  FUZZ_CHECK(kova::planShard(b).index == shard.index && kova::planShard(b).count == shard.count);
  return 0;
}
