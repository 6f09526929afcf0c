// tessel-crash-signal URL: tells the album service that Tessel crashed, with
// one GET of the crash-signal address. Started by the fault handler in a
// child process, because a crashing process cannot safely use the network.
// The answer is not read and failures are ignored; time-outs keep it short.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/net/Internet.h"

namespace {

namespace net = platform::net;

constexpr const char* kAgent = "Voro Crashreport v1.0";
constexpr uint32_t kTimeoutMs = 10000;

struct Target {
  std::string host;
  uint16_t port = net::INTERNET_DEFAULT_HTTP_PORT;
  std::string path = "/";
};

bool SplitUrl(const std::string& url, Target* target) {
  const std::string scheme = "http://";
  if (url.compare(0, scheme.size(), scheme) != 0) return false;
  std::string rest = url.substr(scheme.size());
  size_t slash = rest.find('/');
  std::string authority = rest.substr(0, slash);
  if (slash != std::string::npos) target->path = rest.substr(slash);
  size_t colon = authority.rfind(':');
  target->host = authority.substr(0, colon);
  if (colon != std::string::npos) {
    unsigned long port = std::strtoul(authority.c_str() + colon + 1, nullptr, 10);
    if (port == 0 || port > 65535) return false;
    target->port = static_cast<uint16_t>(port);
  }
  return !target->host.empty();
}

void SendSignal(const Target& target) {
  net::HINTERNET session = net::InternetOpen(kAgent, net::INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
  if (!session) return;
  for (uint32_t option : {net::INTERNET_OPTION_CONNECT_TIMEOUT, net::INTERNET_OPTION_SEND_TIMEOUT,
                          net::INTERNET_OPTION_RECEIVE_TIMEOUT})
    net::InternetSetOption(session, option, &kTimeoutMs, sizeof kTimeoutMs);
  net::HINTERNET connection = net::InternetConnect(session, target.host.c_str(), target.port, nullptr,
                                                   nullptr, net::INTERNET_SERVICE_HTTP, 0);
  net::HINTERNET request =
      connection ? net::HttpOpenRequest(connection, "GET", target.path.c_str(), nullptr, nullptr, nullptr,
                                        net::INTERNET_FLAG_NO_CACHE_WRITE | net::INTERNET_FLAG_RELOAD)
                 : nullptr;
  if (request) net::HttpSendRequest(request, nullptr, 0, nullptr, 0);
  if (request) net::InternetCloseHandle(request);
  if (connection) net::InternetCloseHandle(connection);
  net::InternetCloseHandle(session);
}

}  // namespace

int main(int argc, char** argv) {
  Target target;
  if (argc != 2 || !SplitUrl(argv[1], &target)) return 2;
  SendSignal(target);
  return 0;
}
