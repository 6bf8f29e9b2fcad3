#include "reader/command_name.h"

#include <gtest/gtest.h>

#include <string>

// The short names are copied by overlapping word moves: every length around
// the moves' sizes must give back exactly the bytes taken, and a shorter name
// after a longer one must not keep the longer one's tail.
TEST(CommandName, HoldsEveryLengthExactly) {
  const std::string source = "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJ";
  CommandName name;
  for (std::size_t size = source.size() + 1; size-- > 0;) {
    const std::string expected = source.substr(0, size);
    name.assign(std::string_view(source).substr(0, size));
    EXPECT_EQ(name.size(), size);
    EXPECT_EQ(std::string(name.c_str()), expected) << size;
    EXPECT_TRUE(name == expected);
  }
  name = std::string(CommandName::kInlineCapacity + 1, 'x');
  name = "end";
  EXPECT_EQ(std::string(name), "end");
  EXPECT_EQ("@" + name, "@end");
  name.clear();
  EXPECT_TRUE(name.empty());
  EXPECT_EQ(name.c_str()[0], '\0');
}
