// openListenSocket: the server's listening socket.
//
// Given:    host  the address to listen on, as given: a numeric IPv4 or IPv6 address, or a
//                 name the resolver knows ("localhost")
//           port  0 .. 65535; 0: a free port, chosen by the system
// Returned: the socket, bound and listening, non-blocking and closed on exec; *bound the
//           address it is bound to (its port the one chosen for port 0); -1 with *error
//           ("cannot listen on HOST port PORT: <reason>") when the address cannot be
//           resolved or bound (in use, not this machine's)
// Notes:    SO_REUSEADDR only, so that a restarted server rebinds at once while a port that
//           another server holds is refused (SO_REUSEPORT would let a second server take a
//           share of the first one's connections). The first address the resolver gives is
//           used.
// Calls:    nothing.
#include <fcntl.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "serve.h"

int openListenSocket(const std::string &host, int port, sockaddr_storage *bound,
                     std::string *error) {
  const std::string where = "cannot listen on " + host + " port " + std::to_string(port);
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo *found = nullptr;
  const int resolved = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
  if (resolved != 0 || found == nullptr) {
    *error = where + ": " + gai_strerror(resolved);
    return -1;
  }
  const int fd = socket(found->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  int cause = errno;
  if (fd >= 0) {
    const int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (bind(fd, found->ai_addr, found->ai_addrlen) == 0 && listen(fd, SOMAXCONN) == 0) {
      socklen_t length = sizeof *bound;
      if (getsockname(fd, reinterpret_cast<sockaddr *>(bound), &length) == 0) {
        freeaddrinfo(found);
        return fd;
      }
    }
    cause = errno;
    close(fd);
  }
  freeaddrinfo(found);
  *error = where + ": " + std::strerror(cause);
  return -1;
}
