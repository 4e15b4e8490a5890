// kova_test_args: see kova_test_args.h.
#include "kova_test_args.h"

namespace kovatest {

ArgVector::ArgVector(const std::string &program, const std::vector<std::string> &args) {
  texts_.push_back(program);
  texts_.insert(texts_.end(), args.begin(), args.end());
  for (std::string &text : texts_) pointers_.push_back(text.data());
  pointers_.push_back(nullptr);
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

std::vector<std::string> overflightsArgs(const Query &q, const std::filesystem::path &data,
                                         const std::vector<std::string> &more) {
  std::vector<std::string> args = {"--start", q.start, "--stop", q.stop,     "--lat",
                                   q.lat,     "--lon", q.lon,    "--radius", q.radius};
  if (!data.empty()) args.insert(args.end(), {"--data", data.string()});
  if (q.band) args.push_back("--band");
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

std::vector<std::pair<std::string, std::string>> queryParams(const Query &q) {
  std::vector<std::pair<std::string, std::string>> params = {
      {"start", q.start}, {"stop", q.stop}, {"lat", q.lat}, {"lon", q.lon}, {"radius", q.radius}};
  if (q.band) params.push_back({"band", "1"});
  return params;
}

}  // namespace kovatest
