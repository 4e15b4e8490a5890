// apps_test_support: see apps_test_support.h.
#include "apps_test_support.h"

namespace appstest {

fs::path dataSet(const std::string &set) {
  const fs::path shipped = KOVA_DATA_BUILD_DIR;
  if (set == "shipped") return shipped;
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
  for (const char *f : {"long.dat", "pred_fit.dat"}) fs::copy_file(fixtures / set / f, dir / f);
  fs::copy_file(source / "data" / "spa_model_params.dat", dir / "spa_model_params.dat");
  fs::copy_file(source / "data" / "leapsec.dat", dir / "leapsec.dat");
  return dir;
}

std::string withoutRangeWarnings(const std::string &err) {
  const std::string warning = "overflights: warning: the range reaches past ";
  std::string kept;
  std::size_t pos = 0;
  while (pos < err.size()) {
    std::size_t end = err.find('\n', pos);
    end = end == std::string::npos ? err.size() : end + 1;
    if (err.compare(pos, warning.size(), warning) != 0) kept += err.substr(pos, end - pos);
    pos = end;
  }
  return kept;
}

ProgramRun finderRun(const Query &q, const fs::path &data) {
  return run(data, q.band ? KOVA_BAND_EXE : KOVA_FINDER_EXE, finderArgs(q),
             {{"NDCFILES", data.string()}});
}

}  // namespace appstest
