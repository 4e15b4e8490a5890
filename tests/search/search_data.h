// search_data.h: the data sets the search interface's tests run on, and the programs' output
// for a query, which the interface's answers are compared with.
#ifndef KOVA_TESTS_SEARCH_SEARCH_DATA_H
#define KOVA_TESTS_SEARCH_SEARCH_DATA_H

#include <memory>
#include <string>
#include <vector>

#include "kova_search.h"
#include "kova_test_support.h"

namespace searchtest {

namespace fs = std::filesystem;

// "shipped" (the build's data), or a set made once per process in the scratch area from the
// shipped data or the fixtures: "nothing", "no_long", "no_pred_fit", "no_params",
// "faulty_params", "no_leapsec", "broken_long", "broken_pred_fit".
fs::path dataSet(const std::string &name);

// The Search of a data set (dataSet's names), opened once per test process and kept.
std::shared_ptr<const kova::Search> searchOn(const std::string &set);

// A query by dates: the search's kind, the start and stop dates, the point (degrees) and the
// radius (km).
kova::Query dateQuery(kova::SearchKind kind, kova::Date start, kova::Date stop, float lat,
                      float lon, float radius);

// The nine arguments of locatePasses / locateBandPasses for a date query.
std::vector<std::string> programArgs(const kova::Query &query);

// The program of the query's kind run in the data directory (NDCFILES naming it).
kovatest::ProgramRun runProgram(const kova::Query &query, const fs::path &data);

// What a caller printing the messages' texts and then the report writes: the program's
// standard output for the same query.
std::string printed(const kova::Query &query, const kova::Result &result);

}  // namespace searchtest

#endif  // KOVA_TESTS_SEARCH_SEARCH_DATA_H
