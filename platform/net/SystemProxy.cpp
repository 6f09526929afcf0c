/*
 * Finds the system's proxy settings on Linux: the http_proxy and https_proxy variables win
 * outright, and only when both are unset are GNOME's proxy settings read through GSettings. Either
 * source fills one ProxyConfiguration with a "host:port" server per scheme, a combined server list
 * and a semicolon-separated bypass list. HostBypassesProxy and ProxyForScheme parse such lists
 * when a session picks a proxy for a host.
 */
#include "platform/net/SystemProxy.h"

#include <gio/gio.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace platform::net {
namespace {

std::string Env(const char* lower, const char* upper) {
  const char* value = getenv(lower);
  // An empty lowercase variable falls back to the uppercase one.
  if (value == nullptr || *value == '\0') value = getenv(upper);
  return value != nullptr ? std::string(value) : std::string();
}

std::string ToLower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
  return text;
}

// "http://host:port/" and "host:port" both become "host:port".
std::string StripProxyUrl(std::string value) {
  size_t scheme = value.find("://");
  if (scheme != std::string::npos) value.erase(0, scheme + 3);
  while (!value.empty() && (value.back() == '/' || value.back() == ' ')) value.pop_back();
  return value;
}

std::string JoinServerList(const std::string& http, const std::string& https) {
  // Equal servers give one plain entry; http "a:1" and https "b:2" give "http=a:1;https=b:2", only
  // https gives "https=b:2".
  if (http == https) return http;
  std::string list;
  if (!http.empty()) list = "http=" + http;
  if (!https.empty()) list += (list.empty() ? "https=" : ";https=") + https;
  return list;
}

void FillServers(ProxyConfiguration* config, const std::string& http, const std::string& https) {
  config->httpProxy = http;
  config->httpsProxy = https;
  config->proxyServer = JoinServerList(http, https);
  // PROXY_TYPE_PROXY is set only when at least one server exists.
  if (!http.empty() || !https.empty()) config->flags |= PROXY_TYPE_PROXY;
}

bool FromEnvironment(ProxyConfiguration* config) {
  std::string http = StripProxyUrl(Env("http_proxy", "HTTP_PROXY"));
  std::string https = StripProxyUrl(Env("https_proxy", "HTTPS_PROXY"));
  // No proxy variable means the environment has no say, and the desktop settings are tried
  // instead.
  if (http.empty() && https.empty()) return false;
  config->flags = PROXY_TYPE_DIRECT;
  FillServers(config, http, https);
  std::string bypass = Env("no_proxy", "NO_PROXY");
  // no_proxy uses commas: "localhost,.corp" becomes "localhost;.corp".
  std::replace(bypass.begin(), bypass.end(), ',', ';');
  config->proxyBypass = bypass;
  return true;
}

// The desktop's proxy settings (GNOME keeps them in GSettings), read through
// GIO in-process: no program is started, and without the schema (no desktop
// settings installed) the answer is "direct".
struct DesktopProxySettings {
  std::string mode, autoconfigUrl, ignoreHosts;
  std::string httpHost, httpsHost;
  int httpPort = 0, httpsPort = 0;
};

std::string StringSetting(GSettings* settings, const char* key) {
  gchar* value = g_settings_get_string(settings, key);
  std::string out = value ? value : "";
  g_free(value);
  return out;
}

bool ReadDesktopSettings(DesktopProxySettings* out) {
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();
  GSettingsSchema* schema = source ? g_settings_schema_source_lookup(source, "org.gnome.system.proxy", TRUE) : nullptr;
  // Without the schema the result is false and the configuration stays at its default, which is
  // direct.
  if (schema == nullptr) return false;
  GSettings* proxy = g_settings_new_full(schema, nullptr, nullptr);
  g_settings_schema_unref(schema);
  out->mode = StringSetting(proxy, "mode");
  out->autoconfigUrl = StringSetting(proxy, "autoconfig-url");
  gchar** ignore = g_settings_get_strv(proxy, "ignore-hosts");
  for (gchar** entry = ignore; entry && *entry; ++entry) {
    if (!out->ignoreHosts.empty()) out->ignoreHosts += ';';
    out->ignoreHosts += *entry;
  }
  g_strfreev(ignore);
  const struct {
    const char* child;
    std::string* host;
    int* port;
  } schemes[] = {{"http", &out->httpHost, &out->httpPort}, {"https", &out->httpsHost, &out->httpsPort}};
  for (const auto& scheme : schemes) {
    GSettings* child = g_settings_get_child(proxy, scheme.child);
    *scheme.host = StringSetting(child, "host");
    *scheme.port = g_settings_get_int(child, "port");
    g_object_unref(child);
  }
  g_object_unref(proxy);
  return true;
}

void FromDesktop(const DesktopProxySettings& desktop, ProxyConfiguration* config) {
  *config = ProxyConfiguration();
  config->flags = PROXY_TYPE_DIRECT;
  // "auto" records detection or a script URL but fills no servers, so sessions using it go direct.
  if (desktop.mode == "auto") {
    config->flags |= desktop.autoconfigUrl.empty() ? PROXY_TYPE_AUTO_DETECT : PROXY_TYPE_AUTO_PROXY_URL;
  }
  if (desktop.mode != "manual") return;
  auto server = [](const std::string& host, int port) {
    // An empty host gives no server and port 0 becomes 8080: host "proxy" with port 0 gives
    // "proxy:8080".
    return host.empty() ? std::string() : host + ":" + std::to_string(port == 0 ? 8080 : port);
  };
  FillServers(config, server(desktop.httpHost, desktop.httpPort), server(desktop.httpsHost, desktop.httpsPort));
  config->proxyBypass = desktop.ignoreHosts;
}

std::vector<std::string> SplitList(const std::string& list) {
  std::vector<std::string> entries;
  std::string entry;
  // The appended ";" flushes the last entry; runs of separators give no empty entries: "A.com;
  // b.com,,c" gives "a.com", "b.com", "c".
  for (char c : list + ";") {
    if (c == ',' || c == ';' || c == ' ' || c == '\t') {
      if (!entry.empty()) entries.push_back(ToLower(entry));
      entry.clear();
    } else {
      entry += c;
    }
  }
  return entries;
}

// "a.b.c.d" as a number; false when text is not a dotted IPv4 address.
bool ParseIpv4(const std::string& text, uint32_t* address) {
  unsigned a, b, c, d;
  char tail;
  if (std::sscanf(text.c_str(), "%3u.%3u.%3u.%3u%c", &a, &b, &c, &d, &tail) != 4) return false;
  if (a > 255 || b > 255 || c > 255 || d > 255) return false;
  *address = (a << 24) | (b << 16) | (c << 8) | d;
  return true;
}

// "127.0.0.0/8" style entries against an IPv4 host.
bool MatchesNetwork(const std::string& host, const std::string& entry) {
  size_t slash = entry.find('/');
  uint32_t hostAddress, network;
  if (slash == std::string::npos || !ParseIpv4(host, &hostAddress) ||
      !ParseIpv4(entry.substr(0, slash), &network))
    return false;
  int bits = std::atoi(entry.c_str() + slash + 1);
  if (bits < 0 || bits > 32) return false;
  // Zero bits is handled apart because shifting a 32-bit value by 32 is undefined; 8 bits gives
  // 0xFF000000.
  uint32_t mask = bits == 0 ? 0 : 0xFFFFFFFFu << (32 - bits);
  return (hostAddress & mask) == (network & mask);
}

}  // namespace

bool QueryProxyConfiguration(ProxyConfiguration* out) {
  ProxyConfiguration config;
  // The environment wins entirely; the desktop is read only when it has no proxy, and the call
  // reports success even when neither source has one.
  if (!FromEnvironment(&config)) {
    DesktopProxySettings desktop;
    if (ReadDesktopSettings(&desktop)) FromDesktop(desktop, &config);
  }
  *out = config;
  return true;
}

bool HostBypassesProxy(const std::string& host, const std::string& bypassList) {
  std::string name = ToLower(host);
  // "*" bypasses every host, "<local>" any name without a dot or colon; "*.corp.com" and
  // ".corp.com" both become "corp.com", matching "corp.com" and "a.corp.com" but not "xcorp.com",
  // since the character before the suffix must be a dot.
  for (std::string entry : SplitList(bypassList)) {
    if (entry == "*") return true;
    if (entry == "<local>") {
      if (name.find('.') == std::string::npos && name.find(':') == std::string::npos) return true;
      continue;
    }
    if (MatchesNetwork(name, entry)) return true;
    if (entry.rfind("*.", 0) == 0) entry.erase(0, 1);
    if (entry.rfind('.', 0) == 0) entry.erase(0, 1);
    if (name == entry) return true;
    if (name.size() > entry.size() && name.compare(name.size() - entry.size(), entry.size(), entry) == 0 &&
        name[name.size() - entry.size() - 1] == '.')
      return true;
  }
  return false;
}

std::string ProxyForScheme(const std::string& serverList, const std::string& scheme) {
  // A list without "=" is a single server for every scheme; otherwise "http=a:1 https=b:2" asked
  // for "https" gives "b:2", and a scheme not listed gives "", meaning direct.
  if (serverList.find('=') == std::string::npos) return StripProxyUrl(serverList);
  for (const std::string& entry : SplitList(serverList)) {
    size_t eq = entry.find('=');
    if (eq != std::string::npos && entry.substr(0, eq) == scheme) return StripProxyUrl(entry.substr(eq + 1));
  }
  return std::string();
}

}  // namespace platform::net
