// Every reader of a data file, called directly on /dev/zero and on a FIFO that no one
// writes: each returns its own failure at once. Each call runs in a child process that an
// alarm ends should it hang, so that a reader that blocks or loops fails the test instead
// of holding it up.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "kova_search.h"
#include "leap_second_table.h"
#include "prediction_tables.h"
#include "qtk_time.h"
#include "swath_model.h"

namespace {

namespace fs = std::filesystem;

constexpr unsigned kSeconds = 10;

// Runs check in a child ended by SIGALRM after kSeconds; true when the child exited with 0
// (check returned true) in time.
bool inTime(const std::function<bool()> &check) {
  const pid_t pid = fork();
  if (pid == 0) {
    std::signal(SIGALRM, SIG_DFL);
    alarm(kSeconds);
    _exit(check() ? 0 : 1);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool contains(const std::string &text, const std::string &part) {
  return text.find(part) != std::string::npos;
}

TEST(SpecialFiles, EveryReaderRefusesADeviceOrAFifoAtOnce) {
  const fs::path dir = fs::temp_directory_path() / ("kova-special-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path fifo = dir / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);

  for (const std::string &path : {std::string("/dev/zero"), fifo.string()}) {
    SCOPED_TRACE(path);
    EXPECT_TRUE(inTime([&] {
      const TableRead read = readPredictionTable(path);
      return !read.ok && contains(read.error, "when reading data line 1 of file, long.dat");
    })) << "long.dat";
    EXPECT_TRUE(inTime([&] {
      const FitRead read = readPredictionFit(path);
      return !read.ok && contains(read.error, "when reading file, pred_fit.dat");
    })) << "pred_fit.dat";
    EXPECT_TRUE(inTime([&] {
      const SwathParamsRead read = BNDreadModParams(path.c_str(), "spa_model_params.dat");
      return read.status == BND_OPEN_FAILED && contains(read.warning, "fopen failed");
    })) << "spa_model_params.dat";
    EXPECT_TRUE(inTime([&] {
      const auto table = kova::LeapSecondTable::load(path);
      return table != nullptr && table->status() == LEAPSEC_NO_FILE;
    })) << "kova::LeapSecondTable";
  }

  // The process-wide lookup reads $NDCFILES/leapsec.dat: a link to /dev/zero, then a FIFO.
  for (const bool device : {true, false}) {
    SCOPED_TRACE(device ? "leapsec.dat a link to /dev/zero" : "leapsec.dat a FIFO");
    fs::remove(dir / "leapsec.dat");
    if (device) {
      fs::create_symlink("/dev/zero", dir / "leapsec.dat");
    } else {
      ASSERT_EQ(mkfifo((dir / "leapsec.dat").c_str(), 0600), 0);
    }
    EXPECT_TRUE(inTime([&] {
      setenv("NDCFILES", dir.c_str(), 1);
      const JulianDatePair when = {2455880.5, 0.0};
      double delta = 0.0, last = 0.0, next = 0.0;
      char word[10];
      return QTK_TD_LeapSec(when, &delta, &last, &next, word) == LEAPSEC_NO_FILE;
    }));
  }

  // kova::Search over a data directory whose every file is a FIFO: open returns, and lists
  // the tables it could not read.
  for (const char *name : {"long.dat", "pred_fit.dat", "spa_model_params.dat"}) {
    ASSERT_EQ(mkfifo((dir / name).c_str(), 0600), 0);
  }
  EXPECT_TRUE(inTime([&] {
    const auto search = kova::Search::open({dir.string(), (dir / "leapsec.dat").string()});
    return search != nullptr && !search->loadProblems().empty() &&
           search->leapSeconds().status() == LEAPSEC_NO_FILE;
  }));
  fs::remove_all(dir);
}

}  // namespace
