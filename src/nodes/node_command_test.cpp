#include "nodes/node_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "converter.h"
#include "conversion.h"
#include "fake_platform.h"

namespace {

struct Pointers {
  std::string next, prev, up;
  bool operator==(const Pointers&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Pointers& p) {
  return os << "Next `" << p.next << "', Prev `" << p.prev << "', Up `" << p.up << "'";
}

// Pointer defaulting over a reference list written out record by record, oldest first.
struct Refs {
  FakePlatform fake;
  Converter cv{fake};
  Refs() {
    cv.input.file_name = "doc.scv";
    cv.input.line = 4;
  }
  void menu(const std::string& target, const std::string& in_node, int level) {
    append_reference(cv, intern_name(cv, target), intern_name(cv, in_node), 1, level, nullptr, MENU_REFERENCE);
  }
  void xref(const std::string& target, const std::string& in_node, int level) {
    append_reference(cv, intern_name(cv, target), intern_name(cv, in_node), 1, level, nullptr, FOLLOWED_REFERENCE);
  }
  Pointers pointers_of(const std::string& name, int level) {
    NameId next = NameId::kNone, prev = NameId::kNone, up = NameId::kNone;
    default_node_pointers(cv, intern_name(cv, name), level, next, prev, up);
    return Pointers{std::string(name_of(cv, next)), std::string(name_of(cv, prev)), std::string(name_of(cv, up))};
  }
};

struct Defaulting : testing::Test, Refs {};

TEST_F(Defaulting, AMenuGivesUpNextAndPrevToItsEntries) {
  menu("First", "Top", 1);
  menu("Second", "Top", 1);
  menu("Third", "Top", 1);
  EXPECT_EQ(pointers_of("First", 2), (Pointers{"Second", "Top", "Top"}));
  EXPECT_EQ(pointers_of("Second", 2), (Pointers{"Third", "First", "Top"}));
  EXPECT_EQ(pointers_of("Third", 2), (Pointers{"", "Second", "Top"}));
  EXPECT_EQ(pointers_of("Second", 3), Pointers{});  // listed one level above only
  EXPECT_EQ(fake.err, "");
}

TEST_F(Defaulting, NextAndPrevStayWithinTheMenusOfOneNode) {
  menu("A", "Chap1", 2);
  menu("B", "Chap2", 2);
  xref("C", "Chap2", 2);
  menu("D", "Chap2", 2);
  EXPECT_EQ(pointers_of("A", 3), (Pointers{"", "", "Chap1"}));  // the next entry is another node's
  EXPECT_EQ(pointers_of("B", 3), (Pointers{"", "", "Chap2"}));  // a cross reference follows, not an entry
  // A cross reference between two entries hides the earlier one, and the
  // first entry of a menu other than the Top node's gets no Prev.
  EXPECT_EQ(pointers_of("D", 3), (Pointers{"", "", "Chap2"}));
}

TEST_F(Defaulting, TheFirstEntryOfTheTopMenuGetsPrevTopOnlyWithNothingOfAnotherNodeBefore) {
  xref("Elsewhere", "Top", 1);
  menu("First", "Top", 1);
  EXPECT_EQ(pointers_of("First", 2).prev, "Top");  // the Top node's own cross reference is passed over

  Refs other;
  other.xref("Elsewhere", "Preface", 1);
  other.menu("First", "Top", 1);
  EXPECT_EQ(other.pointers_of("First", 2).prev, "");

  // The walk stops at a reference of another level before it reaches the first one.
  Refs deeper;
  deeper.xref("Elsewhere", "Top", 1);
  deeper.xref("Deep", "Top", 3);
  deeper.menu("First", "Top", 1);
  EXPECT_EQ(deeper.pointers_of("First", 2).prev, "");
}

TEST_F(Defaulting, TheNewestEntryNamingTheNodeWins) {
  menu("X", "Old", 2);
  menu("Y", "Old", 2);
  menu("X", "New", 2);
  menu("X", "Shallow", 1);
  EXPECT_EQ(pointers_of("X", 3), (Pointers{"", "", "New"}));
  EXPECT_EQ(pointers_of("x", 3), Pointers{});  // names compare exactly
}

TEST_F(Defaulting, CatchesUpWithReferencesRecordedSinceTheLastNode) {
  menu("A", "Top", 1);
  EXPECT_EQ(pointers_of("B", 2), Pointers{});
  menu("B", "Top", 1);
  EXPECT_EQ(pointers_of("A", 2), (Pointers{"B", "Top", "Top"}));
  EXPECT_EQ(pointers_of("B", 2), (Pointers{"", "A", "Top"}));
  clear_references(cv);  // a new file
  menu("C", "Top", 1);
  EXPECT_EQ(pointers_of("A", 2), Pointers{});
  EXPECT_EQ(pointers_of("C", 2), (Pointers{"", "Top", "Top"}));
}

TEST_F(Defaulting, WithoutASectioningCommandTheNextLevelIsSuggested) {
  const std::vector<std::pair<int, std::string>> cases = {
      {0, "top"}, {1, "unnumbered"}, {2, "unnumberedsec"}, {3, "unnumberedsubsec"}, {4, "unnumberedsubsubsec"}, {5, "top"}};
  for (const auto& [current, suggested] : cases) {
    fake.err.clear();
    cv.nodes.current_section_level = current;
    menu("N", "Top", current);
    EXPECT_EQ(pointers_of("N", -1), Pointers{});
    EXPECT_EQ(fake.err, "doc.scv:4: Node `N' requires a sectioning command (e.g. @" + suggested + ").\n");
  }
}

// The node table a whole conversion leaves, as "name: next, prev, up" lines.
struct Converted {
  std::vector<std::string> nodes;
  std::string err;
  int status = -1;
};

Converted convert_files(const std::map<std::string, std::string>& files, std::vector<std::string> words) {
  FakePlatform fake;
  fake.files = files;
  Converted result;
  words.insert(words.begin(), "topicsmith");
  result.status = run_converter(fake, words, [&](const Converter& cv) {
    for (const NodeEntry& node : cv.nodes.node_table) {
      std::string line = std::string(node.name) + ": " + std::string(name_of(cv, node.next)) + ", " +
                         std::string(name_of(cv, node.prev)) + ", " + std::string(name_of(cv, node.up));
      if (node.flags & NODE_TOP) line += " (top)";
      if (node.flags & NODE_EXEMPT) line += " (exempt)";
      result.nodes.push_back(line);
    }
  });
  result.err = fake.err;
  return result;
}

Converted convert_text(const std::string& text, std::vector<std::string> words = {}) {
  words.push_back("doc.scv");
  return convert_files({{"doc.scv", "@setfilename doc.rtf\n" + text}}, words);
}

TEST(NodeLines, PointersComeFromTheMenusAbove) {
  const Converted run = convert_text(
      "@node Top\n@top The Manual\n\n@menu\n* First::    The first chapter.\n* Second::\n@end menu\n\n"
      "@node First\n@chapter First steps\n@menu\n* Sub::\n@end menu\n"
      "@node Sub\n\n@c a comment\n@cindex sub\n@section Sub\n"
      "@node Second\n@chapter Second steps\n");
  const std::vector<std::string> expected = {
      "Top: First, (DIR), (DIR) (top)", "First: Second, Top, Top", "Sub: , , First", "Second: , First, Top"};
  EXPECT_EQ(run.nodes, expected);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
}

TEST(NodeLines, TheTopNodeTakesItsNextFromTheNextMenuOfItsSource) {
  const std::string later_menu = "@node Chap,,,Top\n@chapter C\n@menu\n* Later::\n@end menu\n";
  EXPECT_EQ(convert_text("@node Top\n@top T\n" + later_menu, {"--no-validate"}).nodes,
            (std::vector<std::string>{"Top: Later, (DIR), (DIR) (top)", "Chap: , , Top"}));
  // A menu without entries gives nothing; with validation off each Top node
  // line searches from its own place, and one past the last menu finds none.
  const Converted repeated = convert_text(
      "@node Top\n@top T\n@node top\n@top U\n@menu\n@end menu\n@node TOP\n@top V\n" + later_menu +
          "@node Top\n@top W\n",
      {"--no-validate"});
  const std::vector<std::string> expected = {"Top: Later, (DIR), (DIR) (top)", "Top: Later, (DIR), (DIR)",
                                             "Top: Later, (DIR), (DIR)", "Chap: , , Top", "Top: , , "};
  EXPECT_EQ(repeated.nodes, expected);
}

TEST(NodeLines, AnUnwrittenNodeNameMakesNoEntry) {
  const Converted run = convert_text("@node Top\n@top T\n@nwnode Aside,,,Top\n@chapter A\n@node\n@chapter B\n",
                                     {"--no-validate"});
  EXPECT_EQ(run.nodes, (std::vector<std::string>{"Top: , ,  (top)", "Aside: , , Top (exempt)"}));
  EXPECT_EQ(run.err, "doc.scv:6: No node name specified for `@node' command.\n");
}

TEST(NodeLines, TopAndSectionOffsetsAcrossFiles) {
  // The offset lives for the run; the @top of a second file is its own.
  const Converted run = convert_files(
      {{"a.scv", "@setfilename a.rtf\n@node Top\n@top T\n@raisesections\n"},
       {"b.scv", "@setfilename b.rtf\n@node Top\n@top U\n@node C\n@chapter C\n@node Loose\n"}},
      {"--no-validate", "a.scv", "b.scv"});
  EXPECT_EQ(run.err, "b.scv:6: Node `Loose' requires a sectioning command (e.g. @unnumbered).\n");
  EXPECT_EQ(run.nodes, (std::vector<std::string>{"Top: , ,  (top)", "C: , , ", "Loose: , , "}));
}

// A node line closes what the previous node left open: braces first, then the
// environments down to a cartouche, which stays open and closes later without
// a message.
TEST(NodeLines, CloseOpenBracesThenEnvironmentsDownToACartouche) {
  const ConversionResult result = convert_body(
      "@node A,,,Top\n@chapter C\n@cartouche\n@example\n@code{x\n"  // 2 to 6
      "@node B,,,Top\n@chapter D\ny\n@end cartouche\n",
      {"--no-validate"});
  EXPECT_EQ(result.err,
            "doc.scv:6: @code missing close brace.\n"
            "doc.scv:5: This `example' doesn't have a matching `@end example'.\n");
  // The node's text is an ordinary paragraph again.
  EXPECT_NE(result.rtf.find("\\pard{\\fs24\\b D}\\par\n\\par\n\\pard{}y\\par"), std::string::npos) << result.rtf;
  EXPECT_TRUE(is_whole_rtf(result.rtf));
}

}  // namespace
