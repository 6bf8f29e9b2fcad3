// Broken block structure held to linear time: unmatched and missing @end
// lines, deep nesting, overflowing enumerations, items everywhere, x forms
// without their block and values that are not set.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "linear_time.h"

namespace {

std::string repeated(const std::string& piece, std::size_t times) {
  std::string text;
  // Reserving the full length first means the appends never reallocate; zero times gives an empty
  // string.
  text.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; i++) text += piece;
  return text;
}

// Every line an error; the messages are counted, not kept.
LinearInput many_errors(std::string text) {
  // A limit of 0 keeps the run from stopping early, so the time measured covers the whole input.
  return LinearInput{.text = std::move(text), .options = {"--error-limit", "0"}, .keep_err = false};
}

// Shared by the tests whose input must give errors: status 2 has to come with a complete RTF file,
// so errors may not cut the output short.
void expect_errors_and_whole_file(const ConversionResult& result, std::size_t n) {
  EXPECT_EQ(result.status, 2) << n;
  EXPECT_TRUE(is_whole_rtf(result.rtf)) << n;
}

TEST(LinearTimeEnvironments, EndLinesWithNothingOpen) {
  // The last @end has neither a block name nor a line end, so the input stops in the middle of a
  // command.
  expect_linear_conversion([](std::size_t n) { return many_errors(repeated("@end example\n", n) + "@end"); },
                           100000, expect_errors_and_whole_file);
}

TEST(LinearTimeEnvironments, DeeplyNestedBlocksClosedOrAbandoned) {
  // Some entries carry the arguments their opening line needs; the closing lines below strip them
  // off again.
  const std::string kinds[] = {"example",   "itemize", "table @code", "flushleft", "menu",           "quotation",
                               "enumerate", "cartouche", "format",    "flushright", "deffn Command f"};
  const std::size_t kind_count = std::size(kinds);
  auto opening = [&](std::size_t n) {
    std::string text;
    // The kinds take turns, so neighbouring levels differ and each kind recurs every 11 levels:
    // 10000 levels hold 909 enumerations.
    for (std::size_t i = 0; i < n; i++) text += "@" + kinds[i % kind_count] + "\n";
    return text;
  };
  // Closed in order: the enumerations past 99 give their overflow messages.
  expect_linear_conversion(
      [&](std::size_t n) {
        std::string text = opening(n);
        // Closes from the innermost block outwards. The test comes before the decrement, so the
        // unsigned index runs from n - 1 down to 0 and the loop ends without using a wrapped
        // value.
        for (std::size_t i = n; i-- > 0;) {
          const std::string& kind = kinds[i % kind_count];
          // "deffn Command f" closes as "deffn". A kind without a space makes find return npos,
          // and substr then gives the whole name.
          text += "@end " + kind.substr(0, kind.find(' ')) + "\n";
        }
        return many_errors(text + "after\n");
      },
      10000, [](const ConversionResult& result, std::size_t n) {
        EXPECT_TRUE(is_whole_rtf(result.rtf)) << n;
        EXPECT_NE(result.rtf.find("after"), std::string::npos) << n;
      });
  // Left open: the node line reports and undoes each one.
  expect_linear_conversion([&](std::size_t n) { return many_errors(opening(n) + "@node Next\nafter\n"); }, 10000,
                           expect_errors_and_whole_file);
}

TEST(LinearTimeEnvironments, EnumerationsNestedPastTheStackAndLettersPastZ) {
  expect_linear_conversion(
      [](std::size_t n) {
        // At 20000 this nests 10000 enumerations with one item each, then gives the innermost
        // 10000 more, so its letters run out after the 26th item. Every block is closed at the
        // end.
        return many_errors(repeated("@enumerate a\n@item x\n", n / 2) + repeated("@item y\n", n / 2) +
                           repeated("@end enumerate\n", n / 2));
      },
      20000, expect_errors_and_whole_file);
}

TEST(LinearTimeEnvironments, ItemsInEveryKindOfBlockAndOutside) {
  // Unlike the kinds nested above, these open without arguments, so table and deffn also meet a
  // bare opening line.
  const char* const kinds[] = {"menu",  "quotation", "lisp",       "smalllisp",  "example", "display",
                               "format", "group",    "flushleft",  "flushright", "itemize", "enumerate",
                               "table", "ftable",    "vtable",     "cartouche",  "deffn"};
  expect_linear_conversion(
      [&](std::size_t n) {
        std::string text = repeated("@item outside\n@itemx outside\n", n / 20);
        for (const char* kind : kinds) {
          // Each block is closed before the next opens, so the items always sit one level deep.
          // With the lines outside there are 18 groups of n / 20 pairs: at 20000, 1000 pairs in
          // each.
          text += std::string("@") + kind + "\n" + repeated("@item it\n@itemx itx\n", n / 20) + "@end " + kind + "\n";
        }
        return many_errors(text);
      },
      20000, expect_errors_and_whole_file);
}

TEST(LinearTimeEnvironments, XFormsWithoutTheirBlockAndValuesNotSet) {
  expect_linear_conversion(
      [](std::size_t n) { return many_errors(repeated("@deffnx Command f a\n@defunx g\n", n / 2)); }, 50000,
      expect_errors_and_whole_file);
  expect_linear_conversion(
      [](std::size_t n) { return LinearInput{.text = repeated("@value{not-set} ", n) + "\n"}; }, 50000,
      [](const ConversionResult& result, std::size_t n) {
        // All on one line: the name is reported once.
        EXPECT_EQ(result.err, "doc.scv:2: Warning: Variable `not-set' is not set.\n") << n;
        // The braces around the text appear as the hex escapes 7B and 7D, since bare ones would
        // open and close RTF groups.
        EXPECT_NE(result.rtf.find("\\'7BNo Value For \"not-set\"\\'7D"), std::string::npos) << n;
      });
}

TEST(LinearTimeEnvironments, DefinitionLineStartingWithACloseBraceAndEndingInAnAtSign) {
  expect_linear_conversion(
      [](std::size_t n) {
        // The first two close braces have no opener; after that each one closes the brace before
        // the previous "arg", and the last brace stays open. The heading then ends in an at sign
        // directly before the line end.
        return many_errors("@deffn } Command" + repeated(" } name {arg", n / 11) + " @\nbody\n@end deffn\n");
      },
      std::size_t{1} << 18, [](const ConversionResult& result, std::size_t n) {
        EXPECT_TRUE(is_whole_rtf(result.rtf)) << n;
      });
}

}  // namespace
