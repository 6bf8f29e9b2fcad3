/*
 * Checks how node names are normalised, how arguments are read from a node line, and how nodes are
 * recorded, found and cleared. The first two tests run tables of cases, the reader getting a new
 * converter for each line. The others share a fixture with a fixed input position and add nodes
 * through the text form of add_node, then look at the table, the current node and the error
 * output.
 */
#include "nodes/node_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "converter.h"
#include "fake_platform.h"

namespace {

TEST(NormalizeNodeName, HalvesAtSignPairsAndSpellsTopOneWay) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"A@@B", "A@B"},   {"@@@@", "@@"}, {"@@@", "@@"},  {"a@b", "a@b"}, {"@@", "@"},
      {"top", "Top"},    {"TOP", "Top"}, {"tOp", "Top"}, {"Top", "Top"}, {"Topic", "Topic"},
      {"to@@p", "to@p"}, {"", ""},       {"t@@op", "t@op"},
  };
  for (const auto& [given, expected] : cases) {
    // A copy, because the name is changed in place and the case itself is const.
    std::string name = given;
    normalize_node_name(name);
    EXPECT_EQ(name, expected) << given;
  }
}

// One line of input with what four reads in a row must return, and the text they must leave
// unread.
struct ArgumentCase {
  std::string line;
  std::vector<std::string> arguments;
  std::string rest;  // what the reader is left with
};

TEST(ReadNodeArgument, ReadsUpToACommaOnTheLineTrimmedAndNormalised) {
  const std::vector<ArgumentCase> cases = {
      {" Intro\n@chapter", {"Intro", "", "", ""}, "\n@chapter"},
      {" Intro,,,\n", {"Intro", "", "", ""}, "\n"},
      {" A , B,\tC , D, E\n", {"A", "B", "C", "D"}, " E\n"},
      {" top, TOP,A@@B,@@@@\n", {"Top", "Top", "A@B", "@@"}, "\n"},
      {" ,,,\n", {"", "", "", ""}, "\n"},
      {"\n, A\n", {"", "", "", ""}, "\n, A\n"},  // a comma on the next line is not read
      {" Last", {"Last", "", "", ""}, ""},
  };
  for (const ArgumentCase& c : cases) {
    FakePlatform fake;
    Converter cv(fake);
    set_generated_source(cv, c.line);
    std::vector<std::string> read;
    // Four reads even where the line holds fewer arguments: the surplus ones must come back empty.
    // In the line with five, the comma after D is consumed and " E" is left.
    for (int i = 0; i < 4; i++) read.push_back(read_node_argument(cv));
    EXPECT_EQ(read, c.arguments) << c.line;
    EXPECT_EQ(std::string(cv.input.text + cv.input.pos, static_cast<std::size_t>(cv.input.len - cv.input.pos)),
              c.rest)
        << c.line;
    // The newline is never consumed, so the line count must not move.
    EXPECT_EQ(cv.input.line, 1) << c.line;
  }
}

// Gives the input a file name and line, so that the position in an error message is known.
struct Table : testing::Test {
  FakePlatform fake;
  Converter cv{fake};
  Table() {
    cv.input.file_name = "doc.scv";
    cv.input.line = 7;
  }
};

TEST_F(Table, ADuplicateIsRefusedAndLeavesTheCurrentNode) {
  add_node(cv, "A", "", "B", "", 3, false);
  add_node(cv, "B", "A", "", "", 5, false);
  add_node(cv, "A", "x", "y", "z", 7, false);
  // The 7 at the front is the input line set by the fixture; the 3 is the line stored with the
  // first "A".
  EXPECT_EQ(fake.err, "doc.scv:7: Node `A' multiply defined (3 is first definition).\n");
  ASSERT_EQ(cv.nodes.node_table.size(), 2u);
  EXPECT_EQ(cv.nodes.current_node_name, "B");
  const NodeEntry* a = lookup_node(cv, "A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->line, 3);
  // The pointer is still "B" and not "y", so the refused call did not overwrite the entry.
  EXPECT_EQ(name_of(cv, a->next), "B");
  EXPECT_EQ(lookup_node(cv, "a"), nullptr);  // names compare exactly
}

TEST_F(Table, WithoutValidationDuplicatesStandAndTheNewestIsFound) {
  cv.settings.validation_enabled = false;
  add_node(cv, "A", "", "", "", 3, false);
  add_node(cv, "A", "", "", "", 9, true);
  EXPECT_EQ(fake.err, "");
  ASSERT_EQ(cv.nodes.node_table.size(), 2u);
  EXPECT_EQ(cv.nodes.node_table[0].line, 3);  // document order
  // Both entries stay in the table, but the name's record now holds position 1 instead of 0.
  EXPECT_EQ(lookup_node(cv, "A")->line, 9);
  // The whole value is compared, so NODE_FOOTNOTES must not be set either.
  EXPECT_EQ(lookup_node(cv, "A")->flags, NODE_EXEMPT);
}

TEST_F(Table, ClearingEmptiesTableIndexAndCurrentNode) {
  add_node(cv, "A", "", "", "", 3, false);
  cv.nodes.top_encountered = true;
  clear_node_table(cv);
  EXPECT_TRUE(cv.nodes.node_table.empty());
  // No reference was recorded, so the name itself is gone too and the look-up goes by way of
  // kNone.
  EXPECT_EQ(lookup_node(cv, "A"), nullptr);
  EXPECT_FALSE(cv.nodes.has_current_node);
  EXPECT_EQ(cv.nodes.current_node_name, "");
  EXPECT_FALSE(cv.nodes.top_encountered);
}

}  // namespace
