// cachedSearch, cachedTable, clearCaches: the module's Search and LeapSecondTable objects,
// one per data directory and leap-second file, kept for later calls.
//
// Given:    dataDir         the data directory (absolute, as the caller resolved it)
//           leapSecondFile  the leap-second table's file
// Returned: (function)      the shared, immutable object; opened or read on first use
// Notes:    Reading a data directory takes far longer than a query, so it is done once per
//           process; a file changed afterwards is seen after clearCaches (kova.clear_cache).
//           One mutex guards both maps and is held while an object is opened, so that two
//           threads asking for the same directory at once open it once. Callers hold no
//           interpreter lock here (opening reads files), so the lock order is never inverted.
// Calls:    kova::Search::open, kova::LeapSecondTable::load.
#include <map>
#include <mutex>
#include <utility>

#include "kova_python.h"

namespace kovapy {
namespace {

std::mutex cacheMutex;

std::map<std::pair<std::string, std::string>, std::shared_ptr<const kova::Search>> &searches() {
  static auto *cache =
      new std::map<std::pair<std::string, std::string>, std::shared_ptr<const kova::Search>>;
  return *cache;
}

std::map<std::string, std::shared_ptr<const kova::LeapSecondTable>> &tables() {
  static auto *cache = new std::map<std::string, std::shared_ptr<const kova::LeapSecondTable>>;
  return *cache;
}

}  // namespace

std::shared_ptr<const kova::Search> cachedSearch(const std::string &dataDir,
                                                 const std::string &leapSecondFile) {
  const std::lock_guard<std::mutex> lock(cacheMutex);
  auto &cache = searches();
  const auto key = std::make_pair(dataDir, leapSecondFile);
  auto found = cache.find(key);
  if (found != cache.end()) {
    return found->second;
  }
  auto search = kova::Search::open(kova::DataPaths{dataDir, leapSecondFile});
  cache.emplace(key, search);
  return search;
}

std::shared_ptr<const kova::LeapSecondTable> cachedTable(const std::string &leapSecondFile) {
  const std::lock_guard<std::mutex> lock(cacheMutex);
  auto &cache = tables();
  auto found = cache.find(leapSecondFile);
  if (found != cache.end()) {
    return found->second;
  }
  auto table = kova::LeapSecondTable::load(leapSecondFile);
  cache.emplace(leapSecondFile, table);
  return table;
}

void clearCaches() {
  const std::lock_guard<std::mutex> lock(cacheMutex);
  searches().clear();
  tables().clear();
}

}  // namespace kovapy
