// Asks the installed search library for the usage example's passes on the installed data
// (the working directory). Prints "<ok> <passes> <first orbit> <first UT>".
#include <cstdio>

#include <kova/kova_search.h>

int main() {
  const auto search = kova::Search::open({".", ""});
  kova::Query query;
  query.start = {2011, 11, 15};
  query.stop = {2011, 11, 30};
  query.latitude = 30.5f;
  query.longitude = -80.5f;
  query.radius = 780.0f;
  const kova::Result result = search->find(query);
  std::printf("%d %zu %d %s\n", result.ok ? 1 : 0, result.passes.size(),
              result.passes.empty() ? 0 : result.passes[0].orbit,
              result.passes.empty() ? "" : result.passes[0].utText);
  return result.ok ? 0 : 1;
}
