// http_client: see http_client.h.
#include "http_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace kovatest {

namespace {

bool sameName(const std::string &a, const std::string &b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k) {
    if (std::tolower(static_cast<unsigned char>(a[k])) !=
        std::tolower(static_cast<unsigned char>(b[k]))) {
      return false;
    }
  }
  return true;
}

// Reads more bytes into *buffer; false at the connection's end or on an error.
bool readMore(int fd, std::string *buffer) {
  char chunk[65536];
  const ssize_t got = recv(fd, chunk, sizeof chunk, 0);
  if (got <= 0) return false;
  buffer->append(chunk, static_cast<std::size_t>(got));
  return true;
}

// Waits until *buffer holds `needed` bytes; false when the connection ends first.
bool fill(int fd, std::string *buffer, std::size_t needed) {
  while (buffer->size() < needed) {
    if (!readMore(fd, buffer)) return false;
  }
  return true;
}

// Waits until *buffer holds `marker`; its position, or npos when the connection ends first.
std::size_t fillTo(int fd, std::string *buffer, const std::string &marker, std::size_t from) {
  for (;;) {
    const std::size_t at = buffer->find(marker, from);
    if (at != std::string::npos) return at;
    if (!readMore(fd, buffer)) return std::string::npos;
  }
}

}  // namespace

std::string HttpResponse::get_header_value(const std::string &name) const {
  for (const auto &field : headers) {
    if (sameName(field.first, name)) return field.second;
  }
  return "";
}

bool HttpResponse::has_header(const std::string &name) const {
  for (const auto &field : headers) {
    if (sameName(field.first, name)) return true;
  }
  return false;
}

HttpClient::HttpClient(int port, int timeoutS) : port_(port), timeoutS_(timeoutS) {}

HttpClient::~HttpClient() { closeConnection(); }

void HttpClient::closeConnection() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  pending_.clear();
}

bool HttpClient::connectIfNeeded(std::string *error) {
  if (fd_ >= 0) return true;
  fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) {
    *error = std::string("socket: ") + std::strerror(errno);
    return false;
  }
  timeval timeout{timeoutS_, 0};
  setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
  const int yes = 1;
  setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port_));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd_, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
    *error = std::string("connect: ") + std::strerror(errno);
    closeConnection();
    return false;
  }
  ++opened_;
  return true;
}

HttpResult HttpClient::Get(const std::string &target, const HeaderFields &headers) {
  return Send("GET", target, headers, "");
}

HttpResult HttpClient::Post(const std::string &target, const std::string &body,
                            const std::string &contentType, const HeaderFields &headers) {
  HeaderFields all = headers;
  all.emplace_back("Content-Type", contentType);
  return Send("POST", target, all, body);
}

HttpResult HttpClient::Send(const std::string &method, const std::string &target,
                            const HeaderFields &headers, const std::string &body) {
  std::string request = method + " " + target + " HTTP/1.1\r\n";
  bool host = false;
  for (const auto &field : headers) {
    host = host || sameName(field.first, "Host");
    request += field.first + ": " + field.second + "\r\n";
  }
  if (!host) request += "Host: 127.0.0.1:" + std::to_string(port_) + "\r\n";
  if (!keepAlive_) request += "Connection: close\r\n";
  if (!body.empty() || method == "POST" || method == "PUT") {
    request += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  }
  request += "\r\n" + body;

  // A kept connection the server has closed meanwhile fails before any answer: once more on
  // a new connection.
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::string error;
    const bool reused = fd_ >= 0;
    if (!connectIfNeeded(&error)) return HttpResult(error);
    std::size_t sent = 0;
    while (sent < request.size()) {
      const ssize_t n = send(fd_, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
    HttpResponse response;
    std::string &buffer = pending_;
    const std::size_t end =
        sent == request.size() ? fillTo(fd_, &buffer, "\r\n\r\n", 0) : std::string::npos;
    if (end == std::string::npos) {
      const bool nothing = buffer.empty();
      closeConnection();
      if (reused && nothing) continue;
      return HttpResult(std::string("no answer (") + (sent < request.size() ? "send" : "read") +
                        " failed)");
    }
    const std::string head = buffer.substr(0, end);
    buffer.erase(0, end + 4);
    if (head.compare(0, 5, "HTTP/") != 0 || head.size() < 12) {
      closeConnection();
      return HttpResult("not an HTTP answer: " + head.substr(0, 80));
    }
    response.status = std::atoi(head.c_str() + 9);
    std::size_t line = head.find("\r\n");
    while (line != std::string::npos) {
      const std::size_t next = head.find("\r\n", line + 2);
      const std::string field =
          head.substr(line + 2, next == std::string::npos ? std::string::npos : next - line - 2);
      const std::size_t colon = field.find(':');
      if (colon != std::string::npos) {
        std::size_t value = colon + 1;
        while (value < field.size() && field[value] == ' ') ++value;
        response.headers.emplace_back(field.substr(0, colon), field.substr(value));
      }
      line = next;
    }
    const bool noBody = method == "HEAD" || response.status == 304 || response.status == 204 ||
                        (response.status >= 100 && response.status < 200);
    const std::string length = response.get_header_value("Content-Length");
    const std::string coding = response.get_header_value("Transfer-Encoding");
    bool whole = true;
    if (noBody) {
    } else if (sameName(coding, "chunked")) {
      response.chunked = true;
      for (;;) {
        const std::size_t crlf = fillTo(fd_, &buffer, "\r\n", 0);
        if (crlf == std::string::npos) {
          whole = false;
          break;
        }
        const std::size_t size = std::strtoul(buffer.c_str(), nullptr, 16);
        buffer.erase(0, crlf + 2);
        if (size == 0) {
          const std::size_t trailer = fillTo(fd_, &buffer, "\r\n", 0);
          if (trailer == std::string::npos) whole = false;
          if (whole) buffer.erase(0, trailer + 2);
          break;
        }
        if (!fill(fd_, &buffer, size + 2)) {
          whole = false;
          break;
        }
        response.body.append(buffer, 0, size);
        buffer.erase(0, size + 2);
      }
    } else if (!length.empty()) {
      const std::size_t size = std::strtoul(length.c_str(), nullptr, 10);
      whole = fill(fd_, &buffer, size);
      response.body = buffer.substr(0, std::min(size, buffer.size()));
      buffer.erase(0, response.body.size());
    } else {
      while (readMore(fd_, &buffer)) {
      }
      response.body = buffer;
      buffer.clear();
      response.closed = true;
    }
    if (!whole) {
      closeConnection();
      return HttpResult("the answer broke off after " + std::to_string(response.body.size()) +
                        " bytes of its body");
    }
    if (response.closed || !keepAlive_ ||
        sameName(response.get_header_value("Connection"), "close")) {
      response.closed = true;
      closeConnection();
    }
    return HttpResult(response);
  }
  return HttpResult(std::string("no answer"));
}

}  // namespace kovatest
