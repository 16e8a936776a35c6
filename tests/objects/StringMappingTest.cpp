// String mappings and the breaker device type mappings.
#include <gtest/gtest.h>

#include "ObjectTestSupport.hpp"
#include "objects/model/StringMapping.hpp"

namespace kx::test {
namespace {

TEST(StringMappingTest, AllowedDeviceTypesByFirstLetter) {
    TCBTypeMappings m;
    EXPECT_EQ(m.AllowedMappedValue("breaker"), "Breaker");
    EXPECT_EQ(m.AllowedMappedValue("ground"), "Ground Disconnect");
    EXPECT_EQ(m.AllowedMappedValue("load"), "Load Break Disconnect");
    EXPECT_EQ(m.AllowedMappedValue("fuse"), "Fuse");
    EXPECT_EQ(m.AllowedMappedValue("Switch"), "Disconnect");
    EXPECT_EQ(m.AllowedMappedValue(""), "Disconnect");
    std::vector<std::string> list{"x"};
    m.ListAllowedMappings(list);
    EXPECT_EQ(list.size(), 5u);
    EXPECT_EQ(m.RegularExpressionHeading(), "CBTyp");
    TStringMappingBase base;
    EXPECT_EQ(base.AllowedMappedValue("anything"), "anything");
    EXPECT_EQ(base.MappedValueHeading(), "Mapped Value");
}

TEST(StringMappingTest, FirstMatchingExpressionInOrderWins) {
    TCBTypeMappings m;
    m.AddMapping("^CB", "Breaker");
    m.AddMapping("^C", "Fuse");
    EXPECT_EQ(m.GetMapping("CB12"), "Breaker");
    EXPECT_EQ(m.GetMapping("C7"), "Fuse");
    EXPECT_EQ(m.GetMapping("XC7"), "");
    m.AddMapping("7$", "Disconnect");
    EXPECT_EQ(m.GetMapping("X17"), "Disconnect");  // found anywhere
    EXPECT_EQ(m.GetMapping("cb12"), "");           // letter case counts
    m.AddMapping("(", "Bad");                      // never matches
    EXPECT_EQ(m.GetMapping("("), "");
    std::string e, v;
    m.MappingByIndex(9, e, v);
    EXPECT_EQ(e + v, "");
    m.RemoveMapping(0);
    EXPECT_EQ(m.GetMapping("CB12"), "Fuse");
}

TEST(StringMappingTest, TextFormOfAllMappings) {
    TCBTypeMappings m;
    m.SetRegExeMappingsAsString("^CB;brk;^F");
    ASSERT_EQ(m.MappingCount(), 1);
    std::string e, v;
    m.MappingByIndex(0, e, v);
    EXPECT_EQ(e, "^CB");
    EXPECT_EQ(v, "brk");  // as written until made allowed
    m.EnsureMappingsAreAllowed();
    m.MappingByIndex(0, e, v);
    EXPECT_EQ(v, "Breaker");

    m.AddMapping("a;b", "say \"x\"");
    const std::string text = m.RegExeMappingsAsString();
    EXPECT_EQ(text, "^CB;Breaker;\"a;b\";\"say \"\"x\"\"\"");
    TCBTypeMappings copy;
    copy.SetRegExeMappingsAsString(text);
    ASSERT_EQ(copy.MappingCount(), 2);
    copy.MappingByIndex(1, e, v);
    EXPECT_EQ(e, "a;b");
    EXPECT_EQ(v, "say \"x\"");
    EXPECT_EQ(copy.GetMapping("xa;by"), "say \"x\"");
    copy.SetRegExeMappingsAsString(" A ; B ");
    ASSERT_EQ(copy.MappingCount(), 1);
    copy.MappingByIndex(0, e, v);
    EXPECT_EQ(e, " A ");
    copy.SetRegExeMappingsAsString("");
    EXPECT_EQ(copy.MappingCount(), 0);
}

}  // namespace
}  // namespace kx::test
