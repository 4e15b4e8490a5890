// serverRunControl: the control of one route's run, held to the server's time limit.
//
// Given:    context  the server's settings (options.timeLimit, seconds)
//           stop     the layer's flag, set when it gives up on the answer (a client gone, the
//                    server stopping); may be null
// Returned: (value)  a kova::RunControl whose stop token asks the run to stop once
//                    timeLimit seconds have passed from this call, or when the flag is set
// Notes:    Every route that runs a search takes its control here, so that the deadline is
//           counted the same way for each (from when the route starts its run).
// Calls:    kova::StopToken.
#include <chrono>

#include "serve.h"

kova::RunControl serverRunControl(const ServeContext &context, const std::atomic<bool> *stop) {
  kova::RunControl control;
  const auto deadline =
      kova::StopToken::Clock::now() + std::chrono::seconds(context.options.timeLimit);
  control.stop = stop != nullptr ? kova::StopToken(stop, deadline) : kova::StopToken(deadline);
  return control;
}
