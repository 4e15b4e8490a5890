// hostRuleFor: which Host header values name a server, against DNS rebinding.
//
// Given:    address  the address the server was asked to listen on, as given (--host)
//           bound    the socket address it is bound to
//           port     the port it listens on
// Returned: the rule: with bound a loopback address (isLoopbackAddress), check on and the
//           names: "localhost", the address as given and the bound address's numeric text
//           (IPv6 in brackets), lower case, without repeats; with any other address check
//           off (the server was deliberately opened to other machines, which reach it by
//           names it cannot know). described lists the names with the port, for messages.
// Notes:    A browser sends the Host of the URL it shows: a page of another site whose name
//           was rebound to 127.0.0.1 sends that site's name, and is refused.
// Calls:    isLoopbackAddress.
#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "http_layer.h"

HostRule hostRuleFor(const std::string &address, const sockaddr *bound, int port) {
  HostRule rule;
  rule.port = std::to_string(port);
  rule.check = isLoopbackAddress(bound);
  if (!rule.check) return rule;
  std::vector<std::string> names;
  char text[INET6_ADDRSTRLEN] = "";
  if (bound->sa_family == AF_INET) {
    sockaddr_in v4;
    std::memcpy(&v4, bound, sizeof v4);
    inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
    names.push_back(text);
  } else {
    sockaddr_in6 v6;
    std::memcpy(&v6, bound, sizeof v6);
    inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
    names.push_back(std::string("[") + text + "]");
  }
  std::string given = address;
  for (char &c : given) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (given.find(':') != std::string::npos && given[0] != '[') given = "[" + given + "]";
  names.push_back(given);
  names.push_back("localhost");
  for (const std::string &name : names) {
    if (std::find(rule.names.begin(), rule.names.end(), name) != rule.names.end()) continue;
    rule.names.push_back(name);
    rule.described += (rule.described.empty() ? "" : " or ") + name + ":" + rule.port;
  }
  return rule;
}
