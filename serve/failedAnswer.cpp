// failedAnswer: the answer of a run that failed, from its failure code.
//
// Given:    context  the server's settings (its time limit)
//           result   the run (kova::runPlan)
// Returned: status 200 and nothing else when the run did not fail; else the error answer:
//           400 with the run's text for a refused request (Failure::kValues: the command
//           line's message) or a point beyond the swath's reach (its refusal naming the
//           reach); 503 for a run stopped at the server's time limit (Failure::kStopped);
//           422 for a search that failed (the data, the bounds, a conversion), with the
//           run's text or, when it has none, the search's own last message without its blank
//           lines, or "the search failed"
// Notes:    The status is the failure code's, never a message's wording.
// Calls:    nothing.
#include "serve.h"

namespace {

// A message's text without the blank lines around it.
std::string trimmed(const std::string &text) {
  const std::size_t first = text.find_first_not_of("\r\n ");
  if (first == std::string::npos) return "";
  const std::size_t last = text.find_last_not_of("\r\n ");
  return text.substr(first, last - first + 1);
}

}  // namespace

QueryAnswer failedAnswer(const ServeContext &context, const kova::PlanResult &result) {
  QueryAnswer reply;
  switch (result.failure) {
    case kova::Failure::kNone:
      reply.status = 200;
      return reply;
    case kova::Failure::kValues:
    case kova::Failure::kBeyondReach:
      return errorAnswer(400, result.failureText);
    case kova::Failure::kStopped:
      return errorAnswer(503, "the query took longer than " +
                                  std::to_string(context.options.timeLimit) +
                                  " s, this server's limit; ask for fewer days");
    default:
      break;
  }
  // The data were checked at start: what fails now is the search of this query (a point
  // the swath bounds cannot place, say), with the run's text or the search's own message.
  std::string message = result.failureText;
  if (message.empty() && !result.failedSearch.empty()) {
    message = trimmed(result.failedSearch.back().text);
  }
  return errorAnswer(422, message.empty() ? "the search failed" : message);
}
