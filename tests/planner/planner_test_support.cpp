// planner_test_support: see planner_test_support.h.
#include "planner_test_support.h"

namespace plannertest {

fs::path dataSet(const std::string &set) {
  const fs::path shipped = KOVA_DATA_BUILD_DIR;
  if (set == "shipped") return shipped;
  // copy_file without options throws when the target exists, so the copies below rely on scratch
  // giving a directory that holds none of these files.
  const fs::path dir = scratch("data-" + set);
  const fs::path fixtures = KOVA_FIXTURE_DIR;
  const fs::path source = KOVA_SOURCE_DIR;
  if (set == "faulty_params" || set == "no_long_dat") {
    for (const char *f : {"pred_fit.dat", "leapsec.dat"}) fs::copy_file(shipped / f, dir / f);
    if (set == "faulty_params") {
      fs::copy_file(shipped / "long.dat", dir / "long.dat");
      fs::copy_file(fixtures / set / "spa_model_params.dat", dir / "spa_model_params.dat");
    } else {
      fs::copy_file(shipped / "spa_model_params.dat", dir / "spa_model_params.dat");
    }
    return dir;
  }
  // Any other name is taken as a fixture folder; for a misspelt one copy_file finds no source and
  // throws.
  for (const char *f : {"long.dat", "pred_fit.dat"}) fs::copy_file(fixtures / set / f, dir / f);
  fs::copy_file(source / "data" / "spa_model_params.dat", dir / "spa_model_params.dat");
  fs::copy_file(source / "data" / "leapsec.dat", dir / "leapsec.dat");
  return dir;
}

namespace {
// "2011-11-05" to {"2011", "11", "5"}: the finder reads integers.
std::vector<std::string> dateParts(const std::string &date) {
  // The fixed positions need a full YYYY-MM-DD; stoi drops the leading zero and throws where there
  // is no number.
  return {date.substr(0, 4), std::to_string(std::stoi(date.substr(5, 2))),
          std::to_string(std::stoi(date.substr(8, 2)))};
}
}  // namespace

// Gives year, month and day of the start, then of the stop, then latitude, longitude and radius.
// q.band has no argument here, since finderRun picks the program by it.
std::vector<std::string> finderArgs(const Query &q) {
  std::vector<std::string> args = dateParts(q.start);
  const std::vector<std::string> stop = dateParts(q.stop);
  args.insert(args.end(), stop.begin(), stop.end());
  args.insert(args.end(), {q.lat, q.lon, q.radius});
  return args;
}

std::vector<std::string> overflightsArgs(const Query &q, const fs::path &data,
                                         const std::vector<std::string> &more) {
  std::vector<std::string> args = {"--start", q.start, "--stop", q.stop,     "--lat",
                                   q.lat,     "--lon", q.lon,    "--radius", q.radius};
  if (!data.empty()) args.insert(args.end(), {"--data", data.string()});
  if (q.band) args.push_back("--band");
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

std::string withoutRangeWarnings(const std::string &err) {
  const std::string warning = "overflights: warning: the range reaches past ";
  std::string kept;
  std::size_t pos = 0;
  while (pos < err.size()) {
    std::size_t end = err.find('\n', pos);
    // end is one past the newline, or the text's end for an unfinished last line, so pos moves on
    // at every turn and a dropped line takes its newline along.
    end = end == std::string::npos ? err.size() : end + 1;
    // Only a line that starts with the warning is dropped; compare stops at the text's end, so a
    // short last line is kept.
    if (err.compare(pos, warning.size(), warning) != 0) kept += err.substr(pos, end - pos);
    pos = end;
  }
  return kept;
}

ProgramRun finderRun(const Query &q, const fs::path &data) {
  return run(data, q.band ? KOVA_BAND_EXE : KOVA_FINDER_EXE, finderArgs(q),
             {{"NDCFILES", data.string()}});
}

}  // namespace plannertest
