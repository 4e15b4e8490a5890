// kova_test_args.h: the argument lines and queries the suites build: an argument vector for a
// parser run in process, and one query as the finder's arguments, overflights' options and
// the server's query parameters.
#ifndef KOVA_TESTS_SUPPORT_KOVA_TEST_ARGS_H
#define KOVA_TESTS_SUPPORT_KOVA_TEST_ARGS_H

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace kovatest {

// An argument vector as main receives it: the program's name, then the arguments, then a
// null pointer; the texts are the object's own, so that a parser may keep pointers into them.
class ArgVector {
 public:
  ArgVector(const std::string &program, const std::vector<std::string> &args);
  int argc() const { return static_cast<int>(texts_.size()); }
  char **argv() { return pointers_.data(); }

 private:
  std::vector<std::string> texts_;
  std::vector<char *> pointers_;
};

// One query, as the finder's nine arguments, as overflights' options (with --data when data
// is not empty) and as the server's query parameters.
struct Query {
  std::string start, stop;  // YYYY-MM-DD
  std::string lat, lon, radius;
  bool band = false;
};
std::vector<std::string> finderArgs(const Query &q);
std::vector<std::string> overflightsArgs(const Query &q, const std::filesystem::path &data,
                                         const std::vector<std::string> &more = {});
// start, stop, lat, lon, radius (and band=1), in that order.
std::vector<std::pair<std::string, std::string>> queryParams(const Query &q);

}  // namespace kovatest

#endif  // KOVA_TESTS_SUPPORT_KOVA_TEST_ARGS_H
