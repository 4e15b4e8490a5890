// planner_test_support: see planner_test_support.h.
#include "planner_test_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>

extern char **environ;

namespace plannertest {

namespace {
// Each test process works in a directory of its own (tests run in parallel, several with the
// same data sets), removed when the process ends.
struct ProcessScratch {
  fs::path dir = fs::path(KOVA_SCRATCH_DIR) / ("p" + std::to_string(getpid()));
  ~ProcessScratch() {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
};
const fs::path &processScratch() {
  static ProcessScratch scratch;
  return scratch.dir;
}
}  // namespace

ProgramRun run(const fs::path &cwd, const std::string &exe, const std::vector<std::string> &args,
        const Env &env) {
  static int serial = 0;
  const std::string tag = std::to_string(++serial);
  fs::create_directories(processScratch());
  const fs::path outPath = processScratch() / ("run-" + tag + ".out");
  const fs::path errPath = processScratch() / ("run-" + tag + ".err");

  std::map<std::string, std::string> vars;
  for (char **e = environ; *e != nullptr; ++e) {
    const char *eq = std::strchr(*e, '=');
    if (eq != nullptr) vars[std::string(*e, static_cast<std::size_t>(eq - *e))] = eq + 1;
  }
  vars.erase("NDCFILES");
  vars.erase("SOURCE_DATE_EPOCH");
  for (const auto &[name, value] : env) {
    if (value) {
      vars[name] = *value;
    } else {
      vars.erase(name);
    }
  }
  std::vector<std::string> envText;
  for (const auto &[name, value] : vars) envText.push_back(name + "=" + value);
  std::vector<char *> envp;
  for (std::string &e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> argText{exe};
  argText.insert(argText.end(), args.begin(), args.end());
  std::vector<char *> argv;
  for (std::string &a : argText) argv.push_back(a.data());
  argv.push_back(nullptr);

  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(cwd.c_str()) != 0 || !freopen(outPath.c_str(), "w", stdout) ||
        !freopen(errPath.c_str(), "w", stderr)) {
      _exit(127);
    }
    execve(exe.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ProgramRun result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(outPath), readFile(errPath)};
  fs::remove(outPath);
  fs::remove(errPath);
  return result;
}

fs::path scratch(const std::string &name) {
  const fs::path dir = processScratch() / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::string readFile(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeFile(const fs::path &path, const std::string &text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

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

namespace {
// "2011-11-05" to {"2011", "11", "5"}: the finder reads integers.
std::vector<std::string> dateParts(const std::string &date) {
  return {date.substr(0, 4), std::to_string(std::stoi(date.substr(5, 2))),
          std::to_string(std::stoi(date.substr(8, 2)))};
}
}  // namespace

std::vector<std::string> finderArgs(const Query &q) {
  std::vector<std::string> args = dateParts(q.start);
  const std::vector<std::string> stop = dateParts(q.stop);
  args.insert(args.end(), stop.begin(), stop.end());
  args.insert(args.end(), {q.lat, q.lon, q.radius});
  return args;
}

std::vector<std::string> overflightsArgs(const Query &q, const fs::path &data,
                                         const std::vector<std::string> &more) {
  std::vector<std::string> args = {"--start", q.start, "--stop", q.stop, "--lat", q.lat,
                                   "--lon", q.lon, "--radius", q.radius};
  if (!data.empty()) args.insert(args.end(), {"--data", data.string()});
  if (q.band) args.push_back("--band");
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

ProgramRun finderRun(const Query &q, const fs::path &data) {
  return run(data, q.band ? KOVA_BAND_EXE : KOVA_FINDER_EXE, finderArgs(q),
             {{"NDCFILES", data.string()}});
}

}  // namespace plannertest
