// ServeHandler: the planner's routes behind the HTTP layer.
//
//   GET  /api/health                       answered at once, on the loop (healthBody)
//   GET  /api/passes, /api/map.svg,
//        /api/coverage; POST /api/sites,
//        POST /api/area                    queries: answered on the query pool by the
//                                          command line's own routines (answerQuery,
//                                          answerManyPoints, answerArea), each answer with
//                                          its entity tag
//   any  /api/<other>                      404, before the body is read
//   GET  /<file>                           the page's files (resolveStaticFile), at once
// HEAD goes with GET. Another method on a known path answers 405 with Allow, before the body
// is read. Every error answer is {"error": "..."} with Cache-Control: no-store.
#ifndef KOVA_SERVE_SERVE_HANDLER_H
#define KOVA_SERVE_SERVE_HANDLER_H

#include "http_layer.h"
#include "serve.h"

class ServeHandler : public HttpHandler {
 public:
  // context must outlive the handler; its Search and land are read by the query threads.
  explicit ServeHandler(const ServeContext &context);

  bool refuseHead(const HttpRequest &head, ApiAnswer *answer) override;
  bool answerAtOnce(const HttpRequest &request, ApiAnswer *answer) override;
  ApiAnswer answerQuery(const HttpRequest &request, const std::atomic<bool> &stop) override;

 private:
  const ServeContext &context_;
  std::string health_;  // the health answer's body, the same for the server's whole run
};

#endif  // KOVA_SERVE_SERVE_HANDLER_H
