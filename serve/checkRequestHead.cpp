// checkRequestHead: the HTTP layer's checks of a request's line and headers.
//
// Given:    head    the request without its body: method, target as sent, version, headers
//           limits  the layer's bounds (maxTarget, maxHeaders, maxHeaderBytes,
//                   maxHeaderField, maxBody)
//           hosts   the Host rule (hostRuleFor)
// Returned: 0 when the request may go on; else the status refusing it, with *message:
//           414 the target above maxTarget bytes; 400 a target that does not begin with "/"
//           (the absolute form and "*" included); 431 more header fields than maxHeaders, a
//           field (name and value) above maxHeaderField bytes, all of them above
//           maxHeaderBytes; 400 an HTTP/1.1 request without Host, or with two; 421 a Host
//           that does not name this server; 400 Content-Length fields that are no number of
//           bytes or differ from each other, or Content-Length beside Transfer-Encoding;
//           501 a Transfer-Encoding other than chunked; 413 a Content-Length above maxBody.
// Notes:    The checks run in that order, so a request that breaks several bounds gets the
//           first. A Host is compared without regard to case, its port (when it has one)
//           with the server's: "localhost:8080", "127.0.0.1:8080", "127.0.0.1" pass on port
//           8080, "evil.example:8080" and "127.0.0.1:8081" do not. A request of HTTP/1.0
//           without Host passes (no browser sends one). Messages quote at most 100 bytes of
//           what they quote.
// Calls:    nothing.
#include <cctype>
#include <string>
#include <vector>

#include "http_layer.h"

namespace {

std::string lower(std::string text) {
  for (char &c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool sameName(const std::string &a, const char *b) { return lower(a) == b; }

std::string quoted(const std::string &text) {
  return "'" + (text.size() > 100 ? text.substr(0, 100) + "..." : text) + "'";
}

std::string trimmed(const std::string &text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The Host value split into its name and port ("" when none); false when it is malformed.
bool splitHost(const std::string &host, std::string *name, std::string *port) {
  if (!host.empty() && host[0] == '[') {
    const std::size_t close = host.find(']');
    if (close == std::string::npos) return false;
    *name = host.substr(0, close + 1);
    const std::string rest = host.substr(close + 1);
    if (rest.empty()) return true;
    if (rest[0] != ':') return false;
    *port = rest.substr(1);
  } else {
    const std::size_t colon = host.rfind(':');
    *name = host.substr(0, colon);
    if (colon != std::string::npos) *port = host.substr(colon + 1);
    if (name->find(':') != std::string::npos) return false;
  }
  return true;
}

bool allDigits(const std::string &text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

int checkRequestHead(const HttpRequest &head, const HttpLimits &limits, const HostRule &hosts,
                     std::string *message) {
  if (head.target.size() > limits.maxTarget) {
    *message = "the URL is too long: " + std::to_string(head.target.size()) +
               " bytes; this server takes at most " + std::to_string(limits.maxTarget);
    return 414;
  }
  if (head.target.empty() || head.target[0] != '/') {
    *message = "the request target " + quoted(head.target) + " is not a path beginning with /";
    return 400;
  }

  if (head.headers.size() > limits.maxHeaders) {
    *message = "the request has " + std::to_string(head.headers.size()) +
               " header fields; this server takes at most " + std::to_string(limits.maxHeaders);
    return 431;
  }
  std::size_t bytes = 0;
  for (const auto &field : head.headers) {
    const std::size_t size = field.first.size() + field.second.size();
    if (size > limits.maxHeaderField) {
      *message = "the header field " + quoted(field.first) + " holds " + std::to_string(size) +
                 " bytes; this server takes at most " + std::to_string(limits.maxHeaderField);
      return 431;
    }
    bytes += size;
  }
  if (bytes > limits.maxHeaderBytes) {
    *message = "the request's header fields hold " + std::to_string(bytes) +
               " bytes; this server takes at most " + std::to_string(limits.maxHeaderBytes);
    return 431;
  }

  std::vector<std::string> host;
  std::vector<std::string> lengths;
  std::vector<std::string> codings;
  for (const auto &field : head.headers) {
    if (sameName(field.first, "host")) host.push_back(trimmed(field.second));
    if (sameName(field.first, "transfer-encoding")) codings.push_back(trimmed(field.second));
    if (sameName(field.first, "content-length")) {
      // A field may hold a list ("5, 5"), as if the field were repeated.
      std::size_t begin = 0;
      const std::string &value = field.second;
      while (begin <= value.size()) {
        std::size_t end = value.find(',', begin);
        if (end == std::string::npos) end = value.size();
        lengths.push_back(trimmed(value.substr(begin, end - begin)));
        begin = end + 1;
      }
    }
  }

  if (host.size() > 1) {
    *message = "the request has " + std::to_string(host.size()) + " Host header fields";
    return 400;
  }
  if (host.empty()) {
    if (head.version != "HTTP/1.0") {
      *message = "an HTTP/1.1 request must name the server in a Host header field";
      return 400;
    }
  } else if (hosts.check) {
    std::string name;
    std::string port;
    bool named = splitHost(lower(host[0]), &name, &port);
    named = named && (port.empty() || port == hosts.port);
    bool known = false;
    for (const std::string &accepted : hosts.names) known = known || accepted == name;
    if (!named || !known) {
      *message =
          "the Host " + quoted(host[0]) + " is not this server's address (" + hosts.described + ")";
      return 421;
    }
  }

  for (const std::string &length : lengths) {
    if (!allDigits(length) || length.size() > 18) {
      *message = "the Content-Length " + quoted(length) + " is not a number of bytes";
      return 400;
    }
    if (length != lengths[0]) {
      *message = "the request has conflicting Content-Length header fields (" + quoted(lengths[0]) +
                 ", " + quoted(length) + ")";
      return 400;
    }
  }
  if (!codings.empty() && !lengths.empty()) {
    *message = "the request has both Transfer-Encoding and Content-Length header fields";
    return 400;
  }
  for (const std::string &coding : codings) {
    if (lower(coding) != "chunked" || codings.size() > 1) {
      *message = "the Transfer-Encoding " + quoted(coding) + " is not taken (only chunked is)";
      return 501;
    }
  }
  if (!lengths.empty() && std::stoull(lengths[0]) > limits.maxBody) {
    *message = "the request body is larger than " + std::to_string(limits.maxBody / 1024) +
               " KiB, this server's limit";
    return 413;
  }
  return 0;
}
