#include "environments/lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conversion.h"

namespace {

const std::string kItemStart = "\\pard\\fi-720\\li720\\tx720{}";

// A list of two items "t".
ConversionResult two_items(const std::string& kind, const std::string& argument) {
  return convert_body("x\n\n@" + kind + " " + argument + "\n@item t\n@item t\n@end " + kind + "\n");
}

std::string two_item_paragraphs(const std::string& first, const std::string& second) {
  return kItemStart + first + "\\tab t\\par\n\\par\n" + kItemStart + second + "\\tab t\\par\n";
}

TEST(Enumerate, StartsAtItsArgument) {
  struct Case {
    std::string argument, first, second, err;
  };
  const std::vector<Case> cases = {
      {"", "1. ", "2. ", ""},
      {"5", "5. ", "6. ", ""},
      {"c", "c.", "d.", ""},
      // The argument ends at the first "."; a number ends at its first non-digit.
      {"1.", "1. ", "2. ", ""},
      {"  7 . more", "7. ", "8. ", ""},
      {"12abc", "12. ", "13. ", ""},
      // Only the first letter counts.
      {"abc", "a.", "b.", ""},
      {"Z", "Z.", "A.", "doc.scv:7: Warning: Lettering overflow, restarting at A.\n"},
      {"-1", "1. ", "2. ", "doc.scv:4: Warning: enumerate requires a letter or a digit.\n"},
      {"{", "1. ", "2. ", "doc.scv:4: Warning: enumerate requires a letter or a digit.\n"},
      // Beyond an int the start is clamped, and the count stops there.
      {"99999999999", "2147483647. ", "2147483647. ", ""},
      {"2147483647", "2147483647. ", "2147483647. ", ""},
  };
  for (const Case& c : cases) {
    ConversionResult r = two_items("enumerate", c.argument);
    EXPECT_NE(rtf_body(r.rtf).find(two_item_paragraphs(c.first, c.second)), std::string::npos)
        << c.argument << "\n" << rtf_body(r.rtf);
    EXPECT_EQ(r.err, c.err) << c.argument;
  }
}

TEST(Itemize, MarksItemsWithItsArgument) {
  const std::string bullet = "{\\f2\\'B7}";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", bullet},
      {"@bullet", bullet},
      {"@bullet{}", bullet},
      // A bare command gets its braces; text and braced commands run as written.
      {"@minus", "-"},
      {"@minus{}", "-"},
      {"-", "-"},
      {"*", "*"},
  };
  for (const auto& [argument, marker] : cases) {
    ConversionResult r = two_items("itemize", argument);
    EXPECT_NE(rtf_body(r.rtf).find(two_item_paragraphs(marker, marker)), std::string::npos)
        << argument << "\n" << rtf_body(r.rtf);
    EXPECT_EQ(r.err, "") << argument;
  }
}

// The marker is written once the @item line has been read, with or without
// words on it: its messages name the line after it.
TEST(Itemize, MarkerMessagesFollowTheItemLine) {
  // The items stand on lines 5 and 6 of the document.
  ConversionResult r = convert_body("x\n\n@itemize @foo\n@item words\n@item\n@end itemize\n");
  EXPECT_NE(r.err.find("doc.scv:6: Unknown folio command `foo'."), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("doc.scv:7: Unknown folio command `foo'."), std::string::npos) << r.err;
}

// A macro of a marker's name takes the command's place in every item.
TEST(Itemize, MarkerNamedByAMacroExpandsTheMacro) {
  for (const std::string argument : {"@bullet", "@minus", "@minus{}"}) {
    const std::string name = argument.substr(1, argument.find('{') == std::string::npos ? std::string::npos : argument.find('{') - 1);
    ConversionResult r = convert_body("@macro " + name + " +\nx\n\n@itemize " + argument + "\n@item t\n@end itemize\n");
    const std::string body = rtf_body(r.rtf);
    EXPECT_NE(body.find(kItemStart + "+"), std::string::npos) << argument << "\n" << body;
    EXPECT_EQ(body.find("{\\f2\\'B7}"), std::string::npos) << argument << "\n" << body;
  }
}

// One enumeration more than the stack can save: it continues the counter it
// found, and its end restores nothing, so every enclosing list keeps its count.
TEST(EnumerationStack, OverflowingListRestoresNothingAtItsEnd) {
  std::string text = "@enumerate 5\n@item o\n";
  for (int level = 2; level < 100; level++) text += "@enumerate\n";
  text += "@enumerate 7\n@item a\n@end enumerate\n@item b\n";
  for (int level = 2; level < 100; level++) text += "@end enumerate\n";
  text += "@item c\n@end enumerate\n";
  ConversionResult r = convert_body(text);
  const std::string body = rtf_body(r.rtf);
  const std::size_t o = body.find("5. \\tab o");
  const std::size_t a = body.find("1. \\tab a");
  const std::size_t b = body.find("2. \\tab b");
  const std::size_t c = body.find("6. \\tab c");
  ASSERT_NE(o, std::string::npos) << body;
  ASSERT_NE(a, std::string::npos) << body;
  ASSERT_NE(b, std::string::npos) << body;
  ASSERT_NE(c, std::string::npos) << body;
  EXPECT_TRUE(o < a && a < b && b < c);
  EXPECT_EQ(r.err, "doc.scv:102: Enumeration stack overflow.\n");
}

// What @item does in each kind of block, decided by the innermost block that
// is not a conditional or a cartouche. Its line (line 5) has been read when the
// message is given.
TEST(Item, InEveryKindOfBlock) {
  const std::string meaningless = "doc.scv:6: The `@item' command is meaningless within a `@%s' block.\n";
  struct Case {
    std::string opening;  // the block lines around "@item words"
    std::string closing;
    std::string err;      // %s is the block's name
  } const cases[] = {
      {"@menu", "@end menu", meaningless},
      {"@quotation", "@end quotation", meaningless},
      {"@lisp", "@end lisp", meaningless},
      {"@example", "@end example", meaningless},
      {"@smallexample", "@end smallexample", meaningless},
      {"@display", "@end display", meaningless},
      {"@format", "@end format", meaningless},
      {"@group", "@end group", meaningless},
      {"@smalllisp", "@end smalllisp", ""},
      {"@flushleft", "@end flushleft", ""},
      {"@flushright", "@end flushright", ""},
      {"@deffn Command f", "@end deffn", ""},
      {"@deftp Type t", "@end deftp", ""},
      {"@cartouche", "@end cartouche", "doc.scv:6: @item found outside of an insertion block.\n"},
      {"@iffolio", "@end iffolio", "doc.scv:6: @item found outside of an insertion block.\n"},
  };
  for (const Case& c : cases) {
    const auto result = convert_body("x\n\n" + c.opening + "\n@item words\n" + c.closing + "\n");
    std::string name = c.opening.substr(1, c.opening.find(' ') == std::string::npos ? std::string::npos
                                                                                       : c.opening.find(' ') - 1);
    std::string expected = c.err;
    if (const std::size_t at = expected.find("%s"); at != std::string::npos) expected.replace(at, 2, name);
    EXPECT_EQ(result.err, expected) << c.opening;
    EXPECT_EQ(result.rtf.find("words"), std::string::npos) << c.opening << ": the line is consumed";
  }
}

}  // namespace
