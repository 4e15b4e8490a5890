// search_data: see search_data.h.
#include "search_data.h"

#include <map>

namespace searchtest {

namespace {
// The file keeps its name in the new directory. A copy that fails, for example because the source
// is missing, throws filesystem_error and so stops the test that asked for the set.
void copyInto(const fs::path &dir, const fs::path &from, const char *name) {
  fs::copy_file(from / name, dir / name, fs::copy_options::overwrite_existing);
}
}  // namespace

std::shared_ptr<const kova::Search> searchOn(const std::string &set) {
  static std::map<std::string, std::shared_ptr<const kova::Search>> opened;
  auto &search = opened[set];
  if (!search) search = kova::Search::open({dataSet(set).string(), ""});
  return search;
}

kova::Query dateQuery(kova::SearchKind kind, kova::Date start, kova::Date stop, float lat,
                      float lon, float radius) {
  kova::Query q;
  q.kind = kind;
  q.start = start;
  q.stop = stop;
  q.latitude = lat;
  q.longitude = lon;
  q.radius = radius;
  return q;
}

fs::path dataSet(const std::string &name) {
  const fs::path shipped = KOVA_DATA_BUILD_DIR;
  if (name == "shipped") return shipped;
  const fs::path dir = kovatest::scratchRoot() / ("data-" + name);
  if (fs::exists(dir)) return dir;
  fs::create_directories(dir);
  const fs::path source = KOVA_SOURCE_DIR;
  auto shippedExcept = [&](const std::string &missing) {
    for (const char *f : {"long.dat", "pred_fit.dat", "spa_model_params.dat", "leapsec.dat"}) {
      if (missing != f) copyInto(dir, shipped, f);
    }
  };
  if (name == "nothing") {
    copyInto(dir, source / "tests/cli/fixtures/nothing", "long.dat");
    copyInto(dir, source / "tests/cli/fixtures/nothing", "pred_fit.dat");
    copyInto(dir, shipped, "spa_model_params.dat");
    copyInto(dir, shipped, "leapsec.dat");
  } else if (name == "no_long") {
    shippedExcept("long.dat");
  } else if (name == "no_pred_fit") {
    shippedExcept("pred_fit.dat");
  } else if (name == "no_params") {
    shippedExcept("spa_model_params.dat");
  } else if (name == "no_leapsec") {
    shippedExcept("leapsec.dat");
  } else if (name == "faulty_params") {
    shippedExcept("spa_model_params.dat");
    copyInto(dir, source / "tests/apps/fixtures/faulty_params", "spa_model_params.dat");
  } else if (name == "broken_long") {
    shippedExcept("long.dat");
    kovatest::writeFile(dir / "long.dat",
                        "          158          -95       0.0000\n"
                        "          159         5384     -23.x225\n");
  } else if (name == "broken_pred_fit") {
    shippedExcept("pred_fit.dat");
    kovatest::writeFile(dir / "pred_fit.dat", "80000 5543.3398\n");
  }
  return dir;
}

// Nine significant digits bring any finite float back unchanged when read as a float, so the
// program searches the same point as the interface; 30.5f becomes "30.5".
std::vector<std::string> programArgs(const kova::Query &q) {
  char point[3][32];
  std::snprintf(point[0], sizeof point[0], "%.9g", static_cast<double>(q.latitude));
  std::snprintf(point[1], sizeof point[1], "%.9g", static_cast<double>(q.longitude));
  std::snprintf(point[2], sizeof point[2], "%.9g", static_cast<double>(q.radius));
  return {std::to_string(q.start.year),
          std::to_string(q.start.month),
          std::to_string(q.start.day),
          std::to_string(q.stop.year),
          std::to_string(q.stop.month),
          std::to_string(q.stop.day),
          point[0],
          point[1],
          point[2]};
}

// Only kind chooses the program, and the arguments hold dates but no orbit numbers, so a query
// with byOrbit set would be run as a date query.
kovatest::ProgramRun runProgram(const kova::Query &query, const fs::path &data) {
  const char *exe = query.kind == kova::SearchKind::kBand ? KOVA_BAND_EXE : KOVA_FINDER_EXE;
  return kovatest::run(data, exe, programArgs(query), {{"NDCFILES", data.string()}});
}

// The texts are joined with nothing between them, so any line breaks must be in the messages
// themselves. A failed result gives its messages only.
std::string printed(const kova::Query &query, const kova::Result &result) {
  std::string text;
  for (const kova::Message &m : result.messages) text += m.text;
  if (result.ok) text += kova::finderReport(query, result);
  return text;
}

}  // namespace searchtest
