/*
 * Tests IPv4 resolution and the local host name, using only dotted literals and names from the
 * local hosts file.
 */
#include "platform/system/Network.h"

#include <gtest/gtest.h>

#include "tools/testsupport/HostsFile.h"

namespace platform {
namespace {

TEST(NetworkTest, DottedAddressesStandForThemselves) {
  for (const char* address : {"127.0.0.1", "10.1.2.3", "255.255.255.255"}) {
    std::string dotted;
    ASSERT_TRUE(ResolveIPv4(address, &dotted)) << address;
    // A dotted literal resolves to itself, including the all-ones broadcast address.
    EXPECT_EQ(dotted, address);
  }
}

TEST(NetworkTest, NamesResolveToTheirFirstIPv4Address) {
  // Only names the local hosts file answers: tests send nothing off the machine.
  if (!testsupport::HostsFileNames("localhost"))
    GTEST_SKIP() << "the hosts file does not name localhost, so this machine cannot resolve it";
  std::string dotted;
  ASSERT_TRUE(ResolveIPv4("localhost", &dotted));
  EXPECT_EQ(dotted, "127.0.0.1");
  // An empty name must fail rather than yield an address.
  EXPECT_FALSE(ResolveIPv4("", &dotted));
}

TEST(NetworkTest, LocalHostNameIsKnown) {
  std::string name;
  ASSERT_TRUE(LocalHostName(&name));
  EXPECT_FALSE(name.empty());
  // The returned name must not carry an embedded terminator.
  EXPECT_EQ(name.find('\0'), std::string::npos);
}

}  // namespace
}  // namespace platform
