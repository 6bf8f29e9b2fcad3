/*
 * Checks the command table against expectations written out by hand, then checks look-up against
 * the table. A plain walk by name serves as the reference, so the index is compared with something
 * that does not use it. Look-up also consults the commands a document defines, which is why those
 * tests build a Converter on a FakePlatform. Adding, moving or removing a row calls for matching
 * changes to the counts, positions and groups here, and possibly for a new slot multiplier.
 */
#include "reader/command_table.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "converter.h"
#include "fake_platform.h"
#include "reader/command_index.h"
#include "reader/reader.h"

namespace {

// The reference look-up: the first row whose text equals name, or null. It returns the row itself,
// so tests can compare addresses and tell two rows apart even when they share a handler.
const CommandEntry* row_named(const std::string& name) {
  for (const CommandEntry* entry = CommandTable; entry->name != nullptr; entry++) {
    if (entry->name == name) return entry;
  }
  return nullptr;
}

// The set drops repeated names, so its size equals the number of rows only if every name is
// unique, which the index depends on.
TEST(CommandTable, HasItsRows) {
  std::set<std::string> names;
  int braced = 0;
  std::size_t rows = 0;
  for (const CommandEntry* entry = CommandTable; entry->name != nullptr; entry++, rows++) {
    names.insert(entry->name);
    // The flag counts as one or zero, so the sum is the number of braced rows.
    braced += entry->braced;
  }
  EXPECT_EQ(rows, 206u);
  EXPECT_EQ(kCommandCount, rows);
  EXPECT_EQ(names.size(), rows);
  EXPECT_EQ(braced, 38);
}

// The set lists 38 names. Together with the count of 38 braced rows above, this means that each
// listed name is a row and that no other row is braced.
TEST(CommandTable, BracedFlagsAreExactlyTheArgumentCommands) {
  const std::set<std::string> braced = {
      "TeX", "asis", "b", "bullet", "cite", "code", "copyright", "ctrl", "dfn", "dmn",
      "dots", "emph", "equiv", "error", "expansion", "file", "folioref", "i", "kbd", "key",
      "math", "minus", "point", "print", "pxref", "r", "ref", "result", "samp", "sc",
      "strong", "t", "titlefont", "today", "value", "var", "w", "xref"};
  for (const CommandEntry* entry = CommandTable; entry->name != nullptr; entry++) {
    EXPECT_EQ(entry->braced, braced.count(entry->name) == 1) << entry->name;
  }
}

// Positions count from zero. A row added or removed shifts all that follow it, so a few checks
// spread over the table, with the last row among them, catch a change anywhere before them.
TEST(CommandTable, StoredOrderSpotChecks) {
  const std::map<std::size_t, std::string> at = {
      {0, "!"},           {1, "'"},         {6, "|"},           {7, "@"},
      {8, " "},           {9, "\n"},        {10, "TeX"},        {11, "`"},
      {12, "appendix"},   {21, "bye"},      {22, "c"},          {38, "deffn"},
      {71, "deftpx"},     {72, "display"},  {74, "dmn"},        {105, "include"},
      {106, "folioref"},  {107, "input"},   {108, "isection"},  {129, "node"},
      {186, "xref"},      {187, "{"},       {188, "}"},         {189, "foliotop"},
      {201, "foliosubsubsection"},          {202, "folioinclude"},
      {203, "footnote"},  {204, "footnotestyle"},               {205, "paragraphindent"}};
  for (const auto& [index, name] : at) {
    // Stops the test at a null name, which must not reach the comparison with a std::string below.
    ASSERT_NE(CommandTable[index].name, nullptr) << "row " << index;
    EXPECT_EQ(CommandTable[index].name, name) << "row " << index;
  }
  EXPECT_EQ(CommandTable[kCommandCount].name, nullptr);
}

// Rows share a handler exactly when they stand in the same group here;
// every other row has a handler of its own.
TEST(CommandTable, HandlersAreSharedExactlyAsTheGroupsSay) {
  const std::vector<std::vector<std::string>> groups = {
      {"!", ".", "?"},
      {"'", "@", " ", "\n", "`", "{", "}"},
      {"|", "contents", "dmn", "finalout", "page", "shortcontents", "summarycontents"},
      {"appendix", "iappendix"},
      {"appendixsection", "appendixsec", "iappendixsection", "iappendixsec"},
      {"appendixsubsec", "iappendixsubsec"},
      {"appendixsubsubsec", "iappendixsubsubsec"},
      {"c", "comment", "headings", "need", "overfullrule", "setchapternewpage",
       "setchapterstyle", "smallbook"},
      {"chapter", "ichapter"},
      {"isection", "section"},
      {"isubsection", "subsection"},
      {"isubsubsection", "subsubsection"},
      {"iunnumbered", "unnumbered"},
      {"iunnumberedsec", "unnumberedsec"},
      {"iunnumberedsubsec", "unnumberedsubsec"},
      {"iunnumberedsubsubsec", "unnumberedsubsubsec"},
      {"deffn", "deffnx", "defun", "defunx", "defmac", "defmacx", "defspec", "defspecx",
       "defvr", "defvrx", "defvar", "defvarx", "defopt", "defoptx", "deftypefn",
       "deftypefnx", "deftypefun", "deftypefunx", "deftypevr", "deftypevrx", "deftypevar",
       "deftypevarx", "defcv", "defcvx", "defivar", "defivarx", "defop", "defopx",
       "defmethod", "defmethodx", "deftypemethod", "deftypemethodx", "deftp", "deftpx"},
      {"iftex", "ignore", "shorttitlepage", "tex", "titlepage", "titlespec"},
      {"include", "input"},
      {"node", "nwnode"},
      {"ref", "xref"},
      {"syncodeindex", "synindex"},
      {"foliotop", "foliounnumbered", "foliounnumberedsec", "foliounnumberedsubsec",
       "foliounnumberedsubsubsec", "folioappendix", "folioappendixsec",
       "folioappendixsubsec", "folioappendixsubsubsec", "foliochapter", "foliosection",
       "foliosubsection", "foliosubsubsection"},
  };
  std::map<std::string, std::size_t> group_of;
  for (std::size_t g = 0; g < groups.size(); g++) {
    for (const std::string& name : groups[g]) {
      // A misspelt name in a group would otherwise sit in the map without ever being compared with
      // a row.
      ASSERT_NE(row_named(name), nullptr) << name;
      group_of[name] = g;
    }
  }
  // Two names match only if both are listed and under the same number. Names in no group do not
  // match each other, so rows left out of the groups are required to have distinct handlers.
  auto same_group = [&](const std::string& a, const std::string& b) {
    auto ga = group_of.find(a);
    auto gb = group_of.find(b);
    return ga != group_of.end() && gb != group_of.end() && ga->second == gb->second;
  };
  for (const CommandEntry* a = CommandTable; a->name != nullptr; a++) {
    EXPECT_NE(a->handler, nullptr) << a->name;
    // Starting after a takes each pair of rows once and leaves out a row paired with itself.
    // Comparing both answers for equality catches a handler shared by mistake as well as an alias
    // that has lost its group.
    for (const CommandEntry* b = a + 1; b->name != nullptr; b++) {
      EXPECT_EQ(a->handler == b->handler, same_group(a->name, b->name))
          << "@" << a->name << " and @" << b->name;
    }
  }
}

// Each pair gives a command and the name its handler is reported under: "dmn" uses
// ignored_handler, whose first row is "|". Commands that are the first or only row of their
// handler, such as "code", come back as themselves.
TEST(CommandTable, SharedHandlersAreNamedAfterTheirFirstRow) {
  const std::map<std::string, std::string> named = {
      {"xref", "ref"},        {"dmn", "|"},          {"summarycontents", "|"},
      {"}", "'"},             {"@", "'"},            {"?", "!"},
      {"iappendixsec", "appendixsection"},           {"comment", "c"},
      {"deftpx", "deffn"},    {"titlespec", "iftex"}, {"input", "include"},
      {"nwnode", "node"},     {"synindex", "syncodeindex"},
      {"section", "isection"}, {"foliosubsubsection", "foliotop"},
      {"folioinclude", "folioinclude"}, {"code", "code"}};
  for (const auto& [command, name] : named) {
    EXPECT_STREQ(command_name_of(row_named(command)->handler), name.c_str()) << command;
  }
  // This handler stands in no row, so the walk reaches the end of the table.
  EXPECT_STREQ(command_name_of(stray_brace_handler), "NO_NAME!");
}

TEST(CommandTable, LookupIsExactAndCaseSensitive) {
  FakePlatform fake;
  Converter cv(fake);
  ASSERT_NE(lookup_command(cv, "code"), nullptr);
  EXPECT_STREQ(lookup_command(cv, "code")->name, "code");
  EXPECT_STREQ(lookup_command(cv, "\n")->name, "\n");
  EXPECT_EQ(lookup_command(cv, "Code"), nullptr);
  EXPECT_EQ(lookup_command(cv, "cod"), nullptr);
  EXPECT_EQ(lookup_command(cv, "code,"), nullptr);
  // The empty name takes the path of the long ones and must come back as null there.
  EXPECT_EQ(lookup_command(cv, ""), nullptr);
}

// Every row is found by its name standing inside other text, and a name one
// byte off in any place, or a byte longer or shorter, is found only when it
// is a row's own name.
TEST(CommandTable, LookupFindsEveryRowAndNothingNearIt) {
  FakePlatform fake;
  Converter cv(fake);
  // Puts the name between other characters, so that nothing but the view's size marks its end; a
  // look-up that read on to a null byte would take in "{x" as well. The returned pointer does not
  // refer to text, which is gone once the lambda returns.
  const auto found = [&cv](const std::string& name) {
    const std::string text = "@" + name + "{x";
    return lookup_command(cv, std::string_view(text).substr(1, name.size()));
  };
  for (const CommandEntry* entry = CommandTable; entry->name != nullptr; entry++) {
    const std::string name = entry->name;
    EXPECT_EQ(found(name), entry) << name;
    // For a one-byte name the shortened form is empty, which both look-ups must answer with null.
    std::vector<std::string> near = {name + "x", name.substr(0, name.size() - 1)};
    for (std::size_t i = 0; i < name.size(); i++) {
      std::string changed = name;
      // Flipping this bit turns a letter into its other case and "*" into "\n", which is a row
      // too.
      changed[i] = static_cast<char>(changed[i] ^ 0x20);
      near.push_back(changed);
    }
    // Some of these neighbours are rows themselves, as "deffn" with an "x" added is "deffnx", so
    // the expected answer comes from the walk and is not simply null.
    for (const std::string& other : near) EXPECT_EQ(found(other), row_named(other)) << name << " as " << other;
  }
}

// The index finds each short name at its first probe only while its multiplier
// gives each a slot of its own: after a change of the table, run
// tools/search_command_multiplier.cpp and take the multiplier it prints.
TEST(CommandIndex, EachShortNameHasItsOwnSlot) {
  // Only speed hangs on this: with a clash, names are still found by probing the slots that
  // follow.
  EXPECT_TRUE(gives_each_short_name_its_own_slot(CommandTable, kCommandCount, kSlotMultiplier));
  // The check itself tells a clash: two names at one slot under a multiplier of one.
  const CommandEntry clash[] = {{"aa", nullptr, false}, {"ab", nullptr, false}};
  // A multiplier of one leaves the key as it is, and the slot is its top eleven bits. Two-byte
  // names fill only the lowest sixteen bits, so both names land in slot zero. The null handlers do
  // not matter, as only names are read.
  EXPECT_FALSE(gives_each_short_name_its_own_slot(clash, 2, 1));
}

}  // namespace
