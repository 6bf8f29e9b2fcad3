#include "environments/insertions.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "conversion.h"
#include "converter.h"
#include "fake_platform.h"
#include "reader/scanning.h"

namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string repeated(const std::string& piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; i++) text += piece;
  return text;
}

// The text after the node line's header: what the blocks left open before it could still spoil.
std::string after_node(const std::string& rtf) {
  const std::size_t at = rtf.find("#{\\footnote N}");
  return at == std::string::npos ? std::string() : rtf.substr(at);
}

// Reading the words in place moves through the text exactly as reading the
// line argument into a string does, and gives the same words; passing the
// line end moves as skipping past the newline does.
TEST(LineWords, ReadInPlaceAsTheLineArgumentIsRead) {
  for (const std::string text : {"word\nnext", "  two words \t\nnext", "\nnext", "", "no newline", "  ",
                                 "a\tb  \n", "x\n\n"}) {
    for (const long from : {0L, 1L}) {
      if (from > static_cast<long>(text.size())) continue;
      FakePlatform fake;
      Converter in_place(fake);
      Converter copied(fake);
      for (Converter* cv : {&in_place, &copied}) {
        cv->input.text = text.c_str();
        cv->input.len = static_cast<long>(text.size());
        cv->input.pos = from;
        cv->input.line = 3;
      }
      const std::string words(read_line_words_in_place(in_place));
      std::string argument;
      read_line_argument(copied, argument);
      EXPECT_EQ(words, argument) << text << " from " << from;
      EXPECT_EQ(in_place.input.pos, copied.input.pos) << text << " from " << from;
      EXPECT_EQ(in_place.input.line, copied.input.line) << text << " from " << from;
      for (Converter* cv : {&in_place, &copied}) cv->input.pos = from;
      pass_line_end(in_place);
      skip_past(copied, "\n");
      EXPECT_EQ(in_place.input.pos, copied.input.pos) << text << " from " << from;
      EXPECT_EQ(in_place.input.line, copied.input.line) << text << " from " << from;
    }
  }
}

TEST(InsertionNames, PrintableNamesAndTheirLookup) {
  EXPECT_STREQ(insertion_type_pname(INSERTION_MENU), "menu");
  EXPECT_STREQ(insertion_type_pname(INSERTION_IFCLEAR), "ifclear");
  EXPECT_STREQ(insertion_type_pname(INSERTION_DEFTP), "deftp");
  EXPECT_STREQ(insertion_type_pname(bad_type), "Broken-Type in insertion_type_pname");
  EXPECT_STREQ(insertion_type_pname(1000), "Broken-Type in insertion_type_pname");
  for (int kind = 0; kind < bad_type; kind++) EXPECT_EQ(insertion_type_from_name(insertion_type_pname(kind)), kind);
  EXPECT_EQ(insertion_type_from_name("bad_type"), bad_type);
  EXPECT_EQ(insertion_type_from_name("Example"), bad_type);
  EXPECT_EQ(insertion_type_from_name(""), bad_type);
  EXPECT_EQ(insertion_type_from_name("deftypemethodsxyz"), bad_type);
  EXPECT_EQ(insertion_type_from_name("tablex"), bad_type);
  // A name differing only in its last byte or only in a middle one, where the
  // two words that compare it overlap or meet.
  for (const char* near : {"examplf", "deftypemethoe", "smallexamplf", "deftypefum", "flushlaft", "menv"}) {
    EXPECT_EQ(insertion_type_from_name(near), bad_type) << near;
  }
}

// A frame saves the paragraph format and nothing more: what it does not save
// (indentation columns, the fixed-width count, menu and flush-right depths,
// the enumeration) is the close's to undo, and the pop leaves it alone.
TEST(InsertionFrame, PopRestoresTheSavedFormatAndNothingElse) {
  FakePlatform fake;
  Converter cv{fake};
  ParagraphFormat& format = cv.format;
  cv.output.fill_mode = 0;
  format.suppress_indent = 1;
  format.left_indent_twips = 100;
  format.first_indent_twips = -50;
  format.tab_stops[0] = 100;
  format.tab_stops[9] = 900;
  format.tab_stop_count = 10;
  format.current_font = 2;
  cv.input.line = 7;
  insertion_push(cv, INSERTION_QUOTATION, "formatter");
  EXPECT_EQ(cv.insertions.open_insertion_count, 1);
  EXPECT_EQ(cv.insertions.open_insertions.back().opened_at_line, 7);
  EXPECT_EQ(cv.insertions.open_insertions.back().item_formatter, "formatter");

  cv.output.fill_mode = 1;
  format.suppress_indent = 0;
  format.left_indent_twips = 5;
  format.first_indent_twips = 5;
  format.tab_stops = {};
  format.tab_stop_count = 0;
  format.current_font = 0;
  format.indent_columns = 33;
  format.in_fixed_width_font = 4;
  format.flush_right_depth = 3;
  cv.references.menu_depth = 2;
  cv.enumeration.enum_value = 9;
  insertion_pop(cv);

  EXPECT_EQ(cv.output.fill_mode, 0);
  EXPECT_EQ(format.suppress_indent, 1);
  EXPECT_EQ(format.left_indent_twips, 100);
  EXPECT_EQ(format.first_indent_twips, -50);
  EXPECT_EQ(format.tab_stops[0], 100);
  EXPECT_EQ(format.tab_stops[9], 900);
  EXPECT_EQ(format.tab_stop_count, 10);
  EXPECT_EQ(format.current_font, 2);
  EXPECT_EQ(format.indent_columns, 33);
  EXPECT_EQ(format.in_fixed_width_font, 4);
  EXPECT_EQ(format.flush_right_depth, 3);
  EXPECT_EQ(cv.references.menu_depth, 2);
  EXPECT_EQ(cv.enumeration.enum_value, 9);
  EXPECT_EQ(cv.insertions.open_insertion_count, 0);
  insertion_pop(cv);  // an empty stack: nothing happens
  EXPECT_EQ(cv.insertions.open_insertion_count, 0);
  EXPECT_EQ(format.left_indent_twips, 100);
}

// A block left open at a node line is reported at its own line and undone
// whole: its counters as well as its saved format, so that one missing @end
// spoils nothing after the node.
TEST(AbandonedAtANode, EachBlockIsReportedAtItsLineAndLeavesNothingRaised) {
  struct Case {
    const char* name;
    std::string text;  // follows "@setfilename doc.rtf": its first line is line 2
    std::vector<std::string> options;
    std::string messages;       // the abandonment messages, in order
    std::string after;          // in the RTF after the node's header
    std::string never_after;    // not there
  } const cases[] = {
      {"example: fixed-width quoting ends", "x\n\n@example\ne\n@node N\na -- b ``q''\n", {},
       "doc.scv:4: This `example' doesn't have a matching `@end example'.\n", "\\pard\\f0{}a - b \"q\"", ""},
      {"flushright: no more right alignment", "@flushright\nr\n@node N\nleft\n", {},
       "doc.scv:2: This `flushright' doesn't have a matching `@end flushright'.\n", "\\pard{}left", "\\qr"},
      {"menu: text kept and no entries without headers", "x\n@menu\n* A::\n@node N\nkept\n* B:: b\n",
       {"--no-headers"}, "doc.scv:3: This `menu' doesn't have a matching `@end menu'.\n", "kept", "{\\v B}"},
      {"innermost first, each at its own line", "@quotation\n@itemize\n@node N\nz\n", {},
       "doc.scv:3: This `itemize' doesn't have a matching `@end itemize'.\n"
       "doc.scv:2: This `quotation' doesn't have a matching `@end quotation'.\n",
       "\\pard{}z", "\\li"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> options = c.options;
    options.push_back("--no-validate");
    const auto result = convert_body(c.text, options);
    std::string messages;
    std::istringstream lines(result.err);
    for (std::string line; std::getline(lines, line);) {
      if (contains(line, "doesn't have a matching")) messages += line + "\n";
    }
    EXPECT_EQ(messages, c.messages) << c.name;
    const std::string tail = after_node(result.rtf);
    EXPECT_TRUE(contains(tail, c.after)) << c.name << "\n" << result.rtf;
    if (!c.never_after.empty()) {
      EXPECT_FALSE(contains(tail, c.never_after)) << c.name << "\n" << result.rtf;
    }
    EXPECT_TRUE(is_whole_rtf(result.rtf)) << c.name;
  }
}

TEST(AbandonedAtANode, EnumerationsLeftOpenDoNotFillTheCounterStack) {
  const auto result = convert_body(repeated("@enumerate\n@node N\n", 120) + "@enumerate 3\n@item\n@end enumerate\n",
                                   {"--no-validate", "--error-limit", "0"});
  EXPECT_FALSE(contains(result.err, "Enumeration stack overflow")) << result.err;
  EXPECT_TRUE(contains(result.rtf, "3. \\tab"));
}

TEST(AbandonedAtANode, FramesFromTheFirstConditionalOrCartoucheDownStayOpen) {
  const auto result = convert_body(
      "@set x\n@example\n@ifset x\n@cartouche\n@quotation\nq\n@node N\n@end cartouche\n@end ifset\n@end example\n",
      {"--no-validate"});
  EXPECT_EQ(result.err, "doc.scv:6: This `quotation' doesn't have a matching `@end quotation'.\n"
                        "doc.scv:8: Node `N' requires a sectioning command (e.g. @top).\n");
}

// A broken file leaves no block state, no pending title and no written font to
// the next one: the next file gives what it gives after a sound file.
TEST(PerFileReset, AFileEndingInsideBlocksLeavesNothingToTheNext) {
  const std::string broken =
      "@setfilename one.rtf\n@node N\n@set x\n@ifset x\n@menu\n@flushright\n@enumerate\n@item\n@example\ncode\n";
  const std::string sound = "@setfilename one.rtf\n@set x\nsound\n";
  const std::string next =
      "@setfilename two.rtf\nplain -- text ``q''\n\n@example\ncode\n@end example\n@end ifset\n* M:: not a menu\n"
      "@enumerate\n@item one\n@end enumerate\n@node T\n@chapter C\nbody\n";
  for (const std::vector<std::string>& options : {std::vector<std::string>{}, std::vector<std::string>{"--no-headers"}}) {
    std::vector<std::string> words = options;
    words.insert(words.end(), {"one.scv", "two.scv"});
    const auto after_broken = run_words(words, {{"one.scv", broken}, {"two.scv", next}});
    const auto by_itself = run_words(words, {{"one.scv", sound}, {"two.scv", next}});
    ASSERT_EQ(after_broken.outputs.count("two.rtf"), 1u);
    EXPECT_EQ(after_broken.outputs.at("two.rtf"), by_itself.outputs.at("two.rtf")) << options.size();
    const std::size_t two = after_broken.err.find("two.scv:");
    ASSERT_NE(two, std::string::npos) << after_broken.err;
    EXPECT_EQ(after_broken.err.substr(two), by_itself.err.substr(by_itself.err.find("two.scv:"))) << options.size();
  }
}

}  // namespace
