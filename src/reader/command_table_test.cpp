#include "reader/command_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(CommandTable, HasItsRows) {
  std::set<std::string> names;
  int braced = 0;
  std::size_t rows = 0;
  for (const CommandEntry* entry = CommandTable; entry->name != nullptr; entry++, rows++) {
    names.insert(entry->name);
    braced += entry->braced;
  }
  EXPECT_EQ(rows, kCommandCount);
  EXPECT_EQ(names.size(), kCommandCount);
  EXPECT_EQ(braced, 38);
}
