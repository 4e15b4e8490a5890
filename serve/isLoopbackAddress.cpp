// isLoopbackAddress: whether a socket address is one of this machine's loopback addresses.
//
// Given:    address  an AF_INET or AF_INET6 socket address (null, or another family: false)
// Returned: true for 127.0.0.0/8, for ::1 and for the IPv4-mapped ::ffff:127.x.y.z
// Notes:    Read from the address's bytes, never from its text, so that "127.example.com"
//           or "0177.0.0.1" cannot pass for loopback.
// Calls:    nothing.
#include <netinet/in.h>

#include <cstring>

#include "http_layer.h"

bool isLoopbackAddress(const sockaddr *address) {
  if (address == nullptr) return false;
  if (address->sa_family == AF_INET) {
    sockaddr_in v4;
    std::memcpy(&v4, address, sizeof v4);
    return (ntohl(v4.sin_addr.s_addr) >> 24) == 127;
  }
  if (address->sa_family == AF_INET6) {
    sockaddr_in6 v6;
    std::memcpy(&v6, address, sizeof v6);
    const unsigned char *b = v6.sin6_addr.s6_addr;
    static const unsigned char kLoopback[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    static const unsigned char kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    if (std::memcmp(b, kLoopback, 16) == 0) return true;
    return std::memcmp(b, kMapped, 12) == 0 && b[12] == 127;
  }
  return false;
}
