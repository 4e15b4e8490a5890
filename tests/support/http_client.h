// http_client.h: a small HTTP/1.1 client for the server's tests and benchmark, over
// loopback: requests on one kept-alive connection (opened again when the server has closed
// it), answers read by Content-Length, chunked, or up to the connection's end.
#ifndef KOVA_TESTS_SERVE_HTTP_CLIENT_H
#define KOVA_TESTS_SERVE_HTTP_CLIENT_H

#include <string>
#include <utility>
#include <vector>

namespace kovatest {

using HeaderFields = std::vector<std::pair<std::string, std::string>>;

struct HttpResponse {
  int status = 0;
  HeaderFields headers;
  std::string body;
  bool chunked = false;  // the body came chunked
  bool closed = false;   // the server closed the connection after it

  // The first field of that name (any case), "" when none; has_header: whether there is one.
  std::string get_header_value(const std::string &name) const;
  bool has_header(const std::string &name) const;
};

// An answer, or the reason there is none (operator bool: whether there is one).
class HttpResult {
 public:
  HttpResult() = default;
  explicit HttpResult(HttpResponse response) : ok_(true), response_(std::move(response)) {}
  explicit HttpResult(std::string error) : error_(std::move(error)) {}
  explicit operator bool() const { return ok_; }
  const HttpResponse *operator->() const { return &response_; }
  const HttpResponse &operator*() const { return response_; }
  const std::string &error() const { return error_; }

 private:
  bool ok_ = false;
  HttpResponse response_;
  std::string error_;
};

class HttpClient {
 public:
  // A client of 127.0.0.1:port; every read or write waits at most timeoutS seconds.
  explicit HttpClient(int port, int timeoutS = 60);
  ~HttpClient();
  HttpClient(const HttpClient &) = delete;
  HttpClient &operator=(const HttpClient &) = delete;

  // keepAlive false: every request on a connection of its own ("Connection: close").
  void setKeepAlive(bool keepAlive) { keepAlive_ = keepAlive; }

  HttpResult Get(const std::string &target, const HeaderFields &headers = {});
  HttpResult Post(const std::string &target, const std::string &body,
                  const std::string &contentType, const HeaderFields &headers = {});
  // Any method; the Host field (127.0.0.1:port) is added unless headers hold one.
  HttpResult Send(const std::string &method, const std::string &target, const HeaderFields &headers,
                  const std::string &body);

  // How many connections the client has opened so far.
  int connectionsOpened() const { return opened_; }

 private:
  bool connectIfNeeded(std::string *error);
  void closeConnection();

  int port_;
  int timeoutS_;
  bool keepAlive_ = true;
  int fd_ = -1;
  int opened_ = 0;
  std::string pending_;  // bytes read past the previous answer
};

}  // namespace kovatest

#endif  // KOVA_TESTS_SERVE_HTTP_CLIENT_H
