// Index entries, printed indices and indices made by the document, held to
// linear time (sorting n log n).
#include <gtest/gtest.h>

#include <string>

#include "linear_time.h"

namespace {

// Generates index commands in amounts set by n, has expect_linear_conversion time the conversion,
// and counts fixed RTF fragments to prove that no entry was lost or printed twice. Those counts
// depend on the exact text written after each entry, so a change to the output format for index
// lines must be matched here.
std::string repeated(const std::string& piece, std::size_t times) {
  std::string text;
  text.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; i++) text += piece;
  return text;
}

// Counts matches that do not overlap. The part must not be empty, or the search would never move
// on.
std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) count++;
  return count;
}

TEST(LinearTimeIndices, ManyEntriesPrintedSeveralTimes) {
  expect_linear_conversion(
      [](std::size_t n) {
        std::string text = "@node Top\n@top Index\n";
        // Texts in a scrambled order, with repeats, in both cases.
        for (std::size_t i = 0; i < n; i++) {
          // For n = 40000 the keys are taken modulo 20001 and run 0, 7919, 15838, 3756, so
          // neighbours are far apart and keys repeat. The added 1 keeps the divisor above zero for
          // tiny n.
          const std::size_t key = (i * 7919) % (n / 2 + 1);
          text += (i % 2 ? "@cindex Entry " : "@findex entry ") + std::to_string(key) + "\n";
        }
        // The join comes after all entries, so it must also cover those already collected. Each of
        // the three printings then lists all n entries, though each index received only about
        // half.
        text += "@synindex fn cp\n@printindex cp\n@printindex fn\n@printindex cp\n";
        return LinearInput{.text = text};
      },
      40000, [](const ConversionResult& result, std::size_t n) {
        EXPECT_EQ(result.status, 0) << n;
        EXPECT_EQ(count_of(result.rtf, "{\\uldb Top}{\\v Top}.\\line"), 3 * n) << n;
      });
}

TEST(LinearTimeIndices, ManyDefinedIndicesJoinedInAChain) {
  expect_linear_conversion(
      [](std::size_t n) {
        std::string text;
        for (std::size_t i = 0; i < n; i++) {
          const std::string name = "i" + std::to_string(i);
          // Each new index is used at once through the command its definition creates: i0 gives
          // @i0index.
          text += "@defindex " + name + "\n@" + name + "index e" + std::to_string(i) + "\n";
        }
        // Links i0 to i1, i1 to i2 and so on, n - 1 joins in all, so that the last index must show
        // the entries of the whole chain.
        for (std::size_t i = 0; i + 1 < n; i++) {
          text += "@synindex i" + std::to_string(i) + " i" + std::to_string(i + 1) + "\n";
        }
        text += "@printindex i" + std::to_string(n - 1) + "\n";
        return LinearInput{.text = text};
      },
      50000, [](const ConversionResult& result, std::size_t n) {
        EXPECT_EQ(result.status, 0) << n;
        // No node precedes these entries, so no node name stands between the tab and the line end,
        // unlike in the test above.
        EXPECT_EQ(count_of(result.rtf, "\\tab \\line"), n) << n;
      });
}

TEST(LinearTimeIndices, OneLongEntryPrinted) {
  expect_linear_conversion(
      [](std::size_t n) {
        std::string words;
        // The empty braces put markup in every word, so the single entry grows in both length and
        // commands.
        for (std::size_t i = 0; i < n; i++) words += "w{} ";
        return LinearInput{.text = "@cindex " + words + "\n@printindex cp\n", .options = {"--error-limit", "0"}, .keep_err = false};
      },
      100000);
}

// Entries that the keyword's reading and the sort read as markup: one long
// entry each of markup only, of braces left open, of values not set and of
// all of them mixed in a code index, and many short entries of ";" alone, of
// markup only and of macros.
TEST(LinearTimeIndices, EntriesOfMarkupAreReadForTheirKeywordsAndTheSort) {
  expect_linear_conversion(
      [](std::size_t n) {
        const std::size_t pieces = n / 16;
        std::string text = "@set v a-b\n@macro m x@code{y}\n@node Top\n@top T\n";
        text += "@cindex " + repeated("@code{@emph{x}}@dots{}", pieces) + "\n";
        text += "@cindex " + repeated("@code{@var{", pieces) + "\n";
        text += "@cindex " + repeated("@value{nope}", pieces) + "\n";
        text += "@findex " + repeated("--a ``b'' @value{v}}{ @xref{x} @w{ } ", pieces / 2) + "\n";
        for (std::size_t i = 0; i < pieces; i++) text += i % 3 == 0 ? "@cindex ;\n" : i % 3 == 1 ? "@cindex @r{}@b{}\n" : "@findex @m @m\n";
        return LinearInput{.text = text + "@printindex cp\n@printindex fn\n", .options = {"--error-limit", "0"}, .keep_err = false};
      },
      std::size_t{1} << 17, [](const ConversionResult& result, std::size_t n) {
        EXPECT_EQ(result.status, 2) << n;
        EXPECT_TRUE(is_whole_rtf(result.rtf)) << n;
        EXPECT_EQ(count_of(result.rtf, "K{\\footnote K ;}"), n / 16 / 3 + 1) << n;
      });
}

// Every kind of bad index command, over and over again, before any node.
TEST(LinearTimeIndices, BadIndexCommandsOverAndOverAgain) {
  expect_linear_conversion(
      [](std::size_t n) {
        // Repeating the whole block makes later rounds meet the definitions and joins left by
        // earlier ones; n = 4096 gives 45056 lines.
        return LinearInput{.text = repeated("@cindex\n@cindex a{b}\\c\n@defindex\n@defindex a b\n@defindex c\n"
                                            "@synindex zz cp\n@synindex cp cp\n@syncodeindex fn cp\n"
                                            "@printindex zz\n@printindex vr\n@footnotestyle bottom\n",
                                            n),
                           .options = {"--error-limit", "0"},
                           .keep_err = false};
      },
      std::size_t{1} << 12, [](const ConversionResult& result, std::size_t n) {
        EXPECT_EQ(result.status, 2) << n;
        EXPECT_TRUE(is_whole_rtf(result.rtf)) << n;
      });
}

}  // namespace
