#include "environments/definitions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "converter.h"
#include "fake_platform.h"

namespace {

struct Splitter {
  FakePlatform fake;
  Converter cv{fake};
  Splitter() { cv.input.file_name = "doc.scv"; }
  // The tokens joined by "|", so that a table of cases reads at a glance.
  std::string split(const std::string& line, int line_number = 7) {
    std::string joined;
    for (const std::string& token : split_definition_line(cv, line, line_number)) {
      if (!joined.empty()) joined += '|';
      joined += token;
    }
    return joined;
  }
};

TEST(SplitDefinitionLine, TokenRules) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Command forward-word count", "Command| |forward-word| |count"},
      // A run of blanks is one space token.
      {"a \t  b", "a| |b"},
      // A group is one token without its braces; nested braces are kept.
      {"{Library Function} open (name, mode)", "Library Function| |open| |(|name,| |mode|)"},
      {"{a {b} c}d", "a {b} c|d"},
      {"{}", ""},
      // Brackets and parentheses stand alone; a word stops at them and at "@".
      {"x[y](z)", "x|[|y|]|(|z|)"},
      {"a@b", "a|@b"},
      // One-character commands are two-character tokens; an "@" at the end stands alone.
      {"@@foo @: @", "@@|foo| |@:| |@"},
      {"@ x", "@ |x"},
      // A command runs to a blank or through its braced argument.
      {"@code{a b} @var x", "@code{a b}| |@var| |x"},
      {"@code{a {b} c}d", "@code{a {b} c}|d"},
      {"@dots(x) y", "@dots(x)| |y"},
      {"&optional &rest", "&optional| |&rest"},
  };
  for (const auto& [line, tokens] : cases) {
    Splitter s;
    EXPECT_EQ(s.split(line), tokens) << line;
    EXPECT_EQ(s.fake.err, "") << line;
  }
}

// The group runs to the end of the line, where the braces it left open are
// closed, so that no brace of the line stays open in the document.
TEST(SplitDefinitionLine, UnbalancedBraceIsReportedAtTheDefinitionLine) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Command foo {bar", "Command| |foo| |bar"},
      {"{a {b} c", "a {b} c"},
      {"{a {b c", "a {b c}"},
      {"@code{a {b} c", "@code{a {b} c}"},
      {"x @code{a @var{b c", "x| |@code{a @var{b c}}"},
  };
  for (const auto& [line, tokens] : cases) {
    Splitter s;
    EXPECT_EQ(s.split(line, 7), tokens) << line;
    EXPECT_EQ(s.fake.err, "doc.scv:7: Missing `}' in @def arg.\n") << line;
  }
}

TEST(SplitDefinitionLine, CloseBraceThatOpensNothingIsDroppedAndTheSplitGoesOn) {
  Splitter s;
  EXPECT_EQ(s.split("} a}b }"), " |a|b| ");
  EXPECT_EQ(s.fake.err, "");
}

TEST(NextDefinitionToken, PassesOneSpaceTokenAndGivesEmptyAtTheEnd) {
  const DefinitionTokens tokens = {" ", "a", " ", "b"};
  std::size_t cursor = 0;
  EXPECT_EQ(next_definition_token(tokens, cursor), "a");
  EXPECT_EQ(next_definition_token(tokens, cursor), "b");
  EXPECT_EQ(cursor, 4u);
  EXPECT_EQ(next_definition_token(tokens, cursor), "");
  EXPECT_EQ(cursor, 4u);
}

}  // namespace
