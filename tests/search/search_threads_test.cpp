// One kova::Search queried from many threads at once gives, for every query, exactly what one
// thread gives: the same status, ranges, messages and passes, field by field.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "search_data.h"

namespace {

using kova::Query;
using kova::SearchKind;
using searchtest::dateQuery;

// Empty when equal, else what differs first.
std::string difference(const kova::Result &a, const kova::Result &b) {
  // Floating-point members are compared exactly, since the same query on the same object must
  // repeat to the last bit.
  if (a.ok != b.ok || a.orbitStatus != b.orbitStatus || a.radiusUsed != b.radiusUsed ||
      a.firstOrbit != b.firstOrbit || a.lastOrbit != b.lastOrbit) {
    return "status or range";
  }
  // The counts are compared before the loops, so that indexing b by a's size stays in range.
  if (a.messages.size() != b.messages.size()) return "message count";
  for (std::size_t i = 0; i < a.messages.size(); ++i) {
    if (a.messages[i].severity != b.messages[i].severity ||
        a.messages[i].text != b.messages[i].text) {
      return "message " + std::to_string(i);
    }
  }
  if (a.passes.size() != b.passes.size()) return "pass count";
  for (std::size_t i = 0; i < a.passes.size(); ++i) {
    const kova::Pass &p = a.passes[i];
    const kova::Pass &q = b.passes[i];
    if (p.orbit != q.orbit || p.rangeKm != q.rangeKm || p.segment != q.segment ||
        p.direction != q.direction || p.lonMaxLat != q.lonMaxLat || p.orbitTime != q.orbitTime ||
        p.crossingTai != q.crossingTai || std::strcmp(p.utText, q.utText) != 0 ||
        std::strcmp(p.lmstText, q.lmstText) != 0) {
      return "pass " + std::to_string(i);
    }
  }
  return "";
}

TEST(SearchThreads, EightThreadsOnOneObjectGiveWhatOneThreadGives) {
  // Parameter-file warnings on every step, so that messages are built concurrently too.
  const auto search = kova::Search::open({searchtest::dataSet("faulty_params").string(), ""});
  const SearchKind P = SearchKind::kPoint;
  const SearchKind B = SearchKind::kBand;
  std::vector<Query> queries = {
      dateQuery(P, {2011, 11, 15}, {2011, 11, 30}, 30.5f, -80.5f, 780),
      dateQuery(B, {2011, 11, 15}, {2011, 11, 30}, 30.5f, -80.5f, 780),
      dateQuery(P, {2011, 11, 15}, {2011, 11, 20}, -10.0f, 179.9f, 800),
      dateQuery(B, {2011, 11, 15}, {2011, 11, 20}, 80.0f, 178.0f, 300),
      dateQuery(P, {1997, 12, 1}, {1997, 12, 12}, 30.5f, -80.5f, 500),
      dateQuery(P, {2011, 12, 15}, {2012, 1, 10}, -20.0f, 100.0f, 200),
      dateQuery(P, {2011, 11, 15}, {2011, 11, 16}, 80.0f, 0.0f, 100),  // bounds error
      dateQuery(P, {2011, 11, 16}, {2011, 11, 15}, 0.0f, 0.0f, 100),   // start after stop
      dateQuery(P, {2012, 6, 29}, {2012, 7, 2}, 0.0f, 0.0f, 60),       // across a leap second
  };
  for (int i = 0; i < 12; ++i) {
    queries.push_back(dateQuery(i % 3 == 0 ? B : P, {2005, 1 + i, 1}, {2005, 1 + i, 9},
                                -30.0f + 5.0f * static_cast<float>(i),
                                -170.0f + 29.0f * static_cast<float>(i), 100.0f + 50.0f * i));
  }
  std::vector<kova::Result> expected;
  for (const Query &q : queries) expected.push_back(search->find(q));
  std::size_t withPasses = 0;
  for (const kova::Result &r : expected) withPasses += r.passes.empty() ? 0 : 1;
  ASSERT_GT(withPasses, queries.size() / 2);

  constexpr int kThreads = 8;
  constexpr int kQueriesPerThread = 40;
  std::atomic<int> mismatches{0};
  std::vector<std::string> firstProblem(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kQueriesPerThread; ++i) {
        const std::size_t k = static_cast<std::size_t>(t * 7 + i * 3) % queries.size();
        const std::string d = difference(search->find(queries[k]), expected[k]);
        if (!d.empty()) {
          if (mismatches++ == 0 || firstProblem[t].empty()) {
            firstProblem[t] = "query " + std::to_string(k) + ": " + d;
          }
        }
      }
    });
  }
  for (std::thread &thread : threads) thread.join();
  EXPECT_EQ(mismatches.load(), 0);
  for (const std::string &p : firstProblem) EXPECT_EQ(p, "");
}

}  // namespace
