// loopback_socket.h: raw sockets to a server under test on 127.0.0.1, for the tests that
// must write a request byte by byte or watch a connection end (HttpClient reads whole
// answers): connect, send all, and wait for the server to close.
#ifndef KOVA_TESTS_SUPPORT_LOOPBACK_SOCKET_H
#define KOVA_TESTS_SUPPORT_LOOPBACK_SOCKET_H

#include <chrono>
#include <string>

namespace kovatest {

// A connected socket to 127.0.0.1:port (receive and send timeouts timeoutS), or -1.
int connectTo(int port, int timeoutS = 10);

// Sends every byte (without SIGPIPE); false when the connection fails first.
bool sendAll(int fd, const std::string &bytes);

// Whether the server closes the connection (recv gives 0 or an error) within `limit`,
// reading and dropping whatever it sends before.
bool closedWithin(int fd, std::chrono::milliseconds limit);

}  // namespace kovatest

#endif  // KOVA_TESTS_SUPPORT_LOOPBACK_SOCKET_H
