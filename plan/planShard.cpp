// kova::planShard: the part of a many-point run a request asks for.
//
// Given:    request  the request
// Returned: (function) the shard given, else 1 of 1 (the whole run)
// Calls:    nothing.
#include "plan.h"

namespace kova {

Shard planShard(const PlanRequest &request) { return request.shard.value_or(Shard{}); }

}  // namespace kova
