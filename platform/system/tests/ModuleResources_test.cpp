// Resource tables registered per module and found from an address inside it.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/system/CodePage.h"
#include "platform/system/ModuleResources.h"

namespace platform {
namespace {

const std::uint8_t kXml[] = "<Vell/>";
const std::uint8_t kPng[] = {0x89, 'P', 'N', 'G'};
const ModuleResource kResources[] = {{152, "XML", kXml, sizeof kXml - 1}, {159, "PNG", kPng, sizeof kPng}};
const ModuleResourceTable kTable = {kResources, 2};
const ModuleResourceTable kOtherTable = {kResources, 1};

TEST(ModuleResources, TablesAreFoundFromAddressesInTheirModuleOnly) {
  static const char kHere = 0;
  EXPECT_TRUE(FindModuleResource(&kHere, 152, "XML").empty());  // this program has no table yet

  RegisterModuleResources(&kTable);
  const auto xml = FindModuleResource(&kHere, 152, "xml");
  ASSERT_EQ(xml.size(), 7u);
  EXPECT_EQ(xml.data(), kXml);
  EXPECT_EQ(FindModuleResource(&kHere, 159, "PNG").size(), 4u);
  EXPECT_TRUE(FindModuleResource(&kHere, 159, "PNGX").empty());
  EXPECT_TRUE(FindModuleResource(&kHere, 152, "PNG").empty());
  // The platform library is a module of its own, and null is no module.
  EXPECT_TRUE(FindModuleResource(reinterpret_cast<const void*>(&GbkLength), 152, "XML").empty());
  EXPECT_TRUE(FindModuleResource(nullptr, 152, "XML").empty());

  // A second table of the same module replaces the first; only the table
  // registered last can be removed.
  RegisterModuleResources(&kOtherTable);
  EXPECT_TRUE(FindModuleResource(&kHere, 159, "PNG").empty());
  UnregisterModuleResources(&kTable);
  EXPECT_FALSE(FindModuleResource(&kHere, 152, "XML").empty());
  UnregisterModuleResources(&kOtherTable);
  EXPECT_TRUE(FindModuleResource(&kHere, 152, "XML").empty());
}

}  // namespace
}  // namespace platform
