/*
 * Finds why a service URL cannot be reached by resolving its host and opening a plain TCP
 * connection, without sending a request. SplitUrl extracts the host and port. ReachProblem
 * resolves them and passes each address to TryConnect until one connects.
 */
#include "tools/tessel-upload/ServiceProbe.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tessel_upload {
namespace {

constexpr int kConnectTimeoutMs = 5000;

struct HostPort {
  std::string host;
  std::string port;
};

HostPort SplitUrl(const std::string& url) {
  size_t scheme = url.find("://");
  bool secure = url.starts_with("https://");
  size_t start = scheme == std::string::npos ? 0 : scheme + 3;
  // The authority ends at the first '/', '?' or '#', or at the end of the URL when none is found.
  std::string authority = url.substr(start, url.find_first_of("/?#", start) - start);
  // Drops any user info; with no '@', npos + 1 wraps to 0 and the whole authority is kept.
  authority = authority.substr(authority.find('@') + 1);
  HostPort result{authority, secure ? "443" : "80"};
  size_t colon = authority.rfind(':');
  // A colon followed by ']' lies inside an IPv6 literal: "[::1]:8443" splits into "::1" and
  // "8443", while "[::1]" keeps the default port.
  if (colon != std::string::npos && authority.find(']', colon) == std::string::npos) {
    result.host = authority.substr(0, colon);
    result.port = authority.substr(colon + 1);
  }
  if (result.host.size() > 1 && result.host.front() == '[')
    result.host = result.host.substr(1, result.host.size() - 2);
  return result;
}

// Connects one address; 0 or the errno.
int TryConnect(const addrinfo& address) {
  // Non-blocking so that poll can cap the wait at kConnectTimeoutMs.
  int fd = socket(address.ai_family, address.ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, address.ai_protocol);
  if (fd < 0) return errno;
  int error = 0;
  if (connect(fd, address.ai_addr, address.ai_addrlen) != 0) {
    error = errno;
    if (error == EINPROGRESS) {
      pollfd wait{fd, POLLOUT, 0};
      socklen_t length = sizeof error;
      // A poll error is also reported as a timeout; otherwise SO_ERROR holds the connect result,
      // which is 0 on success.
      if (poll(&wait, 1, kConnectTimeoutMs) <= 0) {
        error = ETIMEDOUT;
      } else if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) {
        error = errno;
      }
    }
  }
  close(fd);
  return error;
}

}  // namespace

std::string HostAndPort(const std::string& url) {
  HostPort parts = SplitUrl(url);
  return parts.host + ":" + parts.port;
}

std::string ReachProblem(const std::string& url) {
  HostPort parts = SplitUrl(url);
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (int status = getaddrinfo(parts.host.c_str(), parts.port.c_str(), &hints, &found); status != 0)
    return gai_strerror(status);
  int error = 0;
  for (addrinfo* address = found; address; address = address->ai_next) {
    // Each address gets its own timeout; the reason returned is the one from the last address
    // tried.
    error = TryConnect(*address);
    if (error == 0) break;
  }
  freeaddrinfo(found);
  return error == 0 ? std::string() : std::strerror(error);
}

}  // namespace tessel_upload
