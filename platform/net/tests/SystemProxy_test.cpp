// The system's proxy configuration: environment variables, the desktop's
// settings read through GIO (here from GSettings' in-memory store, which this
// test program selects before anything reads settings), bypass lists.
#include "platform/net/SystemProxy.h"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "tools/http-testserver/ScopedEnvironment.h"

namespace platform::net {
namespace {

// Suffix entries match only whole labels, so example.com does not cover badexample.com. Matching
// ignores case. <local> covers only names without a dot. The /8 network covers 127.x.x.x but not
// 128.x. An empty list bypasses nothing.
TEST(SystemProxyTest, BypassListMatchesNamesSuffixesAddressesAndNetworks) {
  struct Case {
    const char* host;
    const char* list;
    bool bypass;
  };
  const Case cases[] = {
      {"example.com", "example.com", true},
      {"a.example.com", ".example.com", true},
      {"a.example.com", "*.example.com", true},
      {"badexample.com", "example.com", false},
      {"EXAMPLE.com", "example.COM", true},
      {"intranet", "<local>", true},
      {"intra.net", "<local>", false},
      {"127.0.0.1", "localhost,127.0.0.0/8", true},
      {"128.0.0.1", "127.0.0.0/8", false},
      {"10.1.2.3", "a.com; 10.1.2.3", true},
      {"anything", "*", true},
      {"host", "", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HostBypassesProxy(c.host, c.list), c.bypass) << c.host << " / " << c.list;
}

// A bare host:port serves every scheme. A scheme prefix and a trailing slash are removed.
// Per-scheme lists may be split by ';' or blanks. A scheme missing from the list gives an empty
// string.
TEST(SystemProxyTest, ServerListForEachScheme) {
  EXPECT_EQ(ProxyForScheme("p:8080", "https"), "p:8080");
  EXPECT_EQ(ProxyForScheme("http://p:8080/", "http"), "p:8080");
  EXPECT_EQ(ProxyForScheme("http=a:1;https=b:2", "https"), "b:2");
  EXPECT_EQ(ProxyForScheme("http=a:1 https=b:2", "http"), "a:1");
  EXPECT_EQ(ProxyForScheme("https=b:2", "http"), "");
}

TEST(SystemProxyTest, EnvironmentVariablesNameAManualProxy) {
  testserver::ScopedEnvironment env;
  // Clearing first keeps the caller's own proxy variables out of the results.
  env.ClearProxyVariables();
  env.Set("HTTP_PROXY", "http://upper:1/");
  // The lower-case http_proxy wins over HTTP_PROXY. With only HTTP set, proxyServer takes the
  // per-scheme form with a single entry.
  env.Set("http_proxy", "http://10.0.0.1:3128/");
  env.Set("NO_PROXY", "localhost,.corp");
  ProxyConfiguration config;
  ASSERT_TRUE(QueryProxyConfiguration(&config));
  EXPECT_TRUE(config.flags & PROXY_TYPE_PROXY);
  EXPECT_EQ(config.httpProxy, "10.0.0.1:3128");
  EXPECT_EQ(config.httpsProxy, "");
  EXPECT_EQ(config.proxyServer, "http=10.0.0.1:3128");
  // The commas of NO_PROXY become ';'.
  EXPECT_EQ(config.proxyBypass, "localhost;.corp");
  // Once https_proxy names the same server, both schemes collapse into the single host:port form.
  env.Set("https_proxy", "10.0.0.1:3128");
  ASSERT_TRUE(QueryProxyConfiguration(&config));
  EXPECT_EQ(config.proxyServer, "10.0.0.1:3128");
}

// The desktop settings of this program live in memory, never in the real
// (or the test home's) settings database.
class MemorySettingsEnvironment : public ::testing::Environment {
 public:
  // Google Test runs the global environment's SetUp before any test, so the memory backend is
  // chosen before anything reads settings.
  void SetUp() override { setenv("GSETTINGS_BACKEND", "memory", 1); }
};
::testing::Environment* const kMemorySettings = ::testing::AddGlobalTestEnvironment(new MemorySettingsEnvironment);

// Mirrors the keys of the org.gnome.system.proxy schema and of its http and https children.
struct DesktopProxy {
  const char* mode;
  const char* autoconfigUrl;
  std::vector<const char*> ignore;
  const char* httpHost;
  int httpPort;
  const char* httpsHost;
  int httpsPort;
};

// Writes the desktop's proxy settings; false when the schema is not installed.
bool SetDesktopProxy(const DesktopProxy& desktop) {
  // A lookup with TRUE also searches parent sources. The check is needed because GLib aborts when
  // g_settings_new is given a schema that is not installed.
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();
  GSettingsSchema* schema = source ? g_settings_schema_source_lookup(source, "org.gnome.system.proxy", TRUE) : nullptr;
  if (!schema) return false;
  g_settings_schema_unref(schema);
  GSettings* proxy = g_settings_new("org.gnome.system.proxy");
  g_settings_set_string(proxy, "mode", desktop.mode);
  g_settings_set_string(proxy, "autoconfig-url", desktop.autoconfigUrl);
  std::vector<const char*> ignore = desktop.ignore;
  // g_settings_set_strv takes a null-terminated array.
  ignore.push_back(nullptr);
  g_settings_set_strv(proxy, "ignore-hosts", ignore.data());
  const struct {
    const char* child;
    const char* host;
    int port;
  } schemes[] = {{"http", desktop.httpHost, desktop.httpPort}, {"https", desktop.httpsHost, desktop.httpsPort}};
  for (const auto& scheme : schemes) {
    GSettings* child = g_settings_get_child(proxy, scheme.child);
    g_settings_set_string(child, "host", scheme.host);
    g_settings_set_int(child, "port", scheme.port);
    g_object_unref(child);
  }
  // g_settings_sync flushes pending writes, so the next query reads the new values.
  g_settings_sync();
  g_object_unref(proxy);
  return true;
}

TEST(SystemProxyTest, DesktopSettingsWhenNoVariableIsSet) {
  struct Case {
    const char* name;
    DesktopProxy desktop;
    uint32_t flags;
    std::string server, bypass;
  };
  // Two different manual servers keep the per-scheme form. Port 0 becomes 8080, and identical
  // servers collapse into one. auto with a URL sets AUTO_PROXY_URL, and auto without one sets
  // AUTO_DETECT. none gives direct only and ignores the servers and ignore list still stored.
  const Case cases[] = {
      {"manual", {"manual", "", {"localhost", "127.0.0.0/8"}, "proxy.lan", 3128, "proxy.lan", 3129},
       PROXY_TYPE_DIRECT | PROXY_TYPE_PROXY, "http=proxy.lan:3128;https=proxy.lan:3129", "localhost;127.0.0.0/8"},
      {"one server, no port", {"manual", "", {}, "proxy.lan", 0, "proxy.lan", 0}, PROXY_TYPE_DIRECT | PROXY_TYPE_PROXY,
       "proxy.lan:8080", ""},
      {"auto with a script", {"auto", "http://w/p.pac", {}, "", 0, "", 0},
       PROXY_TYPE_DIRECT | PROXY_TYPE_AUTO_PROXY_URL, "", ""},
      {"auto, detected", {"auto", "", {}, "", 0, "", 0}, PROXY_TYPE_DIRECT | PROXY_TYPE_AUTO_DETECT, "", ""},
      {"none, servers kept", {"none", "", {"x"}, "proxy.lan", 3128, "", 0}, PROXY_TYPE_DIRECT, "", ""},
  };
  testserver::ScopedEnvironment env;
  env.ClearProxyVariables();
  // With no program reachable through PATH, the results must come from GIO inside the process.
  env.Set("PATH", "/nonexistent");  // nothing is started to read the settings
  for (const Case& c : cases) {
    // GTEST_SKIP inside the loop ends the whole test at the first case.
    if (!SetDesktopProxy(c.desktop)) GTEST_SKIP() << "the desktop proxy schema is not installed";
    ProxyConfiguration config;
    ASSERT_TRUE(QueryProxyConfiguration(&config)) << c.name;
    EXPECT_EQ(config.flags, c.flags) << c.name;
    EXPECT_EQ(config.proxyServer, c.server) << c.name;
    EXPECT_EQ(config.proxyBypass, c.bypass) << c.name;
  }
  // Proxy variables win over the desktop.
  env.Set("http_proxy", "http://10.0.0.9:3128");
  ProxyConfiguration config;
  ASSERT_TRUE(QueryProxyConfiguration(&config));
  EXPECT_EQ(config.proxyServer, "http=10.0.0.9:3128");
}

}  // namespace
}  // namespace platform::net
