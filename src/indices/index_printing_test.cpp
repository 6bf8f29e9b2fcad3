#include "indices/index_printing.h"

#include <gtest/gtest.h>

#include "conversion.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "indices/index_registry.h"
#include "indices/plain_entry_text.h"
#include "environments/conditionals.h"
#include "output/output_test_fixture.h"
#include "output/paragraph_buffer.h"
#include "reader/macros.h"

namespace {

TEST(CompareIndexEntries, LettersAsLowerCaseBytesUnsigned) {
  const struct {
    const char* a;
    const char* b;
    int sign;
  } rows[] = {
      {"a", "b", -1},       {"B", "a", 1},      {"Alpha", "alpha", 0}, {"", "", 0},
      {"_x", "Alpha", -1},  // '_' (95) sorts before every letter, also upper case (65)
      {"[", "a", -1},       {"Z", "[", 1},      {"ab", "abc", -1},     {"", "a", -1},
      {"\xE9", "z", 1},     // 233, not -23
      {"a\x01", "a", 1},    {"ABC", "abd", -1},
  };
  for (const auto& row : rows) {
    const int order = compare_index_entries(row.a, row.b);
    EXPECT_EQ((order > 0) - (order < 0), row.sign) << row.a << " / " << row.b;
  }
}

// The entries of texts, in the order of making, as a list (newest first).
struct EntryTexts {
  std::deque<std::string> texts;
  std::deque<IndexEntry> store;
  EntryList list;
  explicit EntryTexts(const std::vector<std::string>& made) {
    for (const std::string& text : made) {
      IndexEntry& entry = store.emplace_back();
      entry.text = texts.emplace_back(text);
      entry.sequence = store.size();
      entry.next = list.head;
      list.head = &entry;
      list.count++;
    }
  }
};

// The sort may take a shortcut on the first bytes of the plain texts; the
// order must still be compare_index_entries' on the plain texts, with equal
// ones in their order of making.
void expect_sorted_by_plain_texts(const std::vector<std::string>& texts) {
  FakePlatform fake;
  Converter cv{fake};
  EntryTexts entries(texts);
  const std::vector<const IndexEntry*> sorted = sorted_index_entries(cv, entries.list);
  ASSERT_EQ(sorted.size(), texts.size());
  std::string previous, plain;
  for (std::size_t i = 0; i < sorted.size(); i++) {
    plain_entry_text(cv, sorted[i]->text, false, 0, plain);
    if (i > 0) {
      const int order = compare_index_entries(previous, plain);
      ASSERT_TRUE(order < 0 || (order == 0 && sorted[i - 1]->sequence < sorted[i]->sequence))
          << i << ": " << sorted[i - 1]->text << " / " << sorted[i]->text;
    }
    previous = plain;
  }
  EXPECT_EQ(fake.err, "");
}

// The texts differ around the eighth byte, by zero bytes and by case.
TEST(SortedIndexEntries, OrderIsTheComparisonsWhateverTheLength) {
  expect_sorted_by_plain_texts({
      "abcdefgh",          "abcdefg",           std::string("abcdefg\0", 8), std::string("abcdefgh\0", 9),
      "ABCDEFGHi",         "abcdefghI",         "abcdefgh",                  std::string("ab\0c", 4),
      "ab",                std::string("ab\0", 3), "\xE9t\xE9",                 "Zed",
      "zed",               "",                  "a",                         "abcdefgi",
  });
}

// Every byte in each half of the sort's first sixteen bytes and past them,
// against its neighbours in case, also bytes that are markup: the order is
// still the comparison's of what the texts show.
TEST(SortedIndexEntries, EveryByteSortsAsTheComparisonSays) {
  std::vector<std::string> texts;
  for (int byte = 0; byte < 256; byte++) {
    for (std::size_t position : {0, 9, 15, 16, 17}) {
      texts.push_back(std::string(position, 'm') + static_cast<char>(byte));
      texts.push_back(std::string(position, 'M') + static_cast<char>(byte) + "z");
    }
  }
  expect_sorted_by_plain_texts(texts);
}

TEST(SortedIndexEntries, MarkupSortsByWhatItShows) {
  FakePlatform fake;
  Converter cv{fake};
  store_macro(cv, "m", "@code{zz}", "doc.scv", 1);
  variable_set(cv, "v", "A");
  // Printed: "init", "backup", "--x" (a code index keeps its hyphens),
  // '"aa' ('"' is 34, '-' 45), "zz", "", "A", "backup" again.
  EntryTexts entries({"@code{init}", "backup", "--x", "``aa", "@m", "@c", "@value{v}", "@emph{backup}"});
  for (IndexEntry& entry : entries.store) entry.code_font = entry.text == "--x";
  std::vector<std::string> order;
  for (const IndexEntry* entry : sorted_index_entries(cv, entries.list)) order.emplace_back(entry->text);
  EXPECT_EQ(order, (std::vector<std::string>{"@c", "``aa", "--x", "@value{v}", "backup", "@emph{backup}",
                                             "@code{init}", "@m"}));
}

// An entry's line printed without being read must equal its reading: texts
// that read as typed, and texts with @code groups, which print nothing of
// their own while an index is printed, next to texts that only look alike.
TEST(WriteEntryText, PrintingEqualsReading) {
  const std::string texts[] = {
      "plain words", "", "a-b `c' d\\e", "tab\there", "caf\xE9", std::string("zero\0byte", 9), "*  two",
      // pairs of hyphens and quotes
      "x--y", "--option", "a---b", "x-y-z", "----", "ends-", "-starts", "``quoted''", "```", "'`", "it's", "ends`",
      // @code groups
      "@code{x}", "@code{menu} format or 4", "a @code{b} c @code{d}", "@code{}", "@code{x}@code{y}",
      "x-@code{-y}", "@code{a-}-b", "`@code{`x}", "@code{x}--", "@code{tab\t}", "@code{  }", "a  @code{b}",
      "@code{a--b}", "@code{``q''}", "@code{--}", "@code{caf\xE9}", "@code{a\\b}", "@code{x'}'",
      // and what reads otherwise
      "@var{v}", "brace}", "{brace", "@code{x", "@code{a@b}", "@code {x}", "@codex{y}", "@@code{x}",
      "@code{a}}", "@code{a{b}}", "@code{@code{x}}", "@code{@code{x}", "@code{x} @var{y}", "@code{x}{", "@samp{x}", "@"};
  for (const std::string& text : texts) {
    for (int code_font = 0; code_font < 2; code_font++) {
      // Printed as an index or not, with a macro in @code's place, inside fixed-width text.
      for (int mode = 0; mode < 4; mode++) {
        auto state = [&](bool read) {
          FakePlatform fake;
          Converter cv{fake};
          cv.document.rtf_stream = &fake.standard_output();
          cv.format.suppress_paragraph_format = 0;
          cv.settings.fill_column = 10;
          cv.input.file_name = "doc.scv";
          cv.indices.index_printing = mode >= 1;
          if (mode == 2) store_macro(cv, "code", "M", "doc.scv", 1);
          if (mode == 3) cv.format.in_fixed_width_font = 1;
          IndexEntry entry;
          entry.text = text;
          entry.code_font = code_font;
          if (read) {
            interpret_text(cv, (code_font ? "* @code{" + text + "}: " : "* " + text + ": "));
          } else {
            write_entry_text(cv, entry);
          }
          const std::size_t open_braces = cv.reader.brace_frames.size();
          flush_paragraph(cv);
          return fake.out + "|" + fake.err + "|" + cv.reader.command_name + "|" +
                 std::to_string(cv.input.bound.text_pushed) + "|" + std::to_string(cv.output.out_column) + "|" +
                 std::to_string(open_braces);
        };
        EXPECT_EQ(state(false), state(true)) << text << " " << code_font << " " << mode;
      }
    }
  }
}

class PrintIndexTest : public OutputTest {
 protected:
  PrintIndexTest() {
    reset_indices(cv);
    cv.input.file_name = "doc.scv";
    cv.input.line = 10;
  }
  void read(const std::string& text) { interpret_text(cv, text); }
  void enter_node(const std::string& name) {
    cv.nodes.current_node_name = name;
    cv.nodes.has_current_node = true;
  }
  std::vector<std::string> printed(const std::string& name) {
    std::vector<std::string> result;
    for (const IndexEntry* entry : sorted_index_entries(cv, index_list_of(cv, *lookup_index_def(cv, name)))) {
      result.push_back(std::string(entry->text) + "@" + (entry->node_name != nullptr ? *entry->node_name : ""));
    }
    return result;
  }
  const std::string& err() const { return fake.err; }
};

TEST_F(PrintIndexTest, EqualTextsKeepTheOrderInWhichTheyWereMade) {
  // The join puts fn's entry after cp's, and the newest entry heads the list:
  // neither list order is the order of making.
  enter_node("N1");
  read("@cindex x\n@cindex beta\n");
  enter_node("N2");
  read("@findex X\n@findex Alpha\n@synindex fn cp\n");
  enter_node("N3");
  read("@cindex x\n@cindex alpha2\n");
  EXPECT_EQ(printed("cp"),
            (std::vector<std::string>{"Alpha@N2", "alpha2@N3", "beta@N1", "x@N1", "X@N2", "x@N3"}));
}

TEST_F(PrintIndexTest, FillingAndIndentationComeBack) {
  cv.output.fill_mode = 1;
  cv.format.suppress_indent = -1;
  read("@cindex a\n@printindex cp\n");
  EXPECT_EQ(cv.output.fill_mode, 1);
  EXPECT_EQ(cv.format.suppress_indent, -1);
  EXPECT_FALSE(cv.indices.index_printing);
  EXPECT_EQ(err(), "");
}

TEST_F(PrintIndexTest, AnEntryThatPrintsAnIndexIsRefused) {
  // x: shares cp's list, so each entry would print the list again without end.
  read("@defindex x:\n@synindex x: cp\n@cindex @printindex x\n@cindex @printindex x\n@printindex cp\n");
  EXPECT_EQ(err(),
            "doc.scv:12: @printindex inside an index entry.\n"
            "doc.scv:13: @printindex inside an index entry.\n");
  EXPECT_FALSE(cv.indices.index_printing);
}

TEST_F(PrintIndexTest, AnEntryMadeWhilePrintingWaitsForTheNextPrint) {
  read("@cindex @cindex inner\n@printindex cp\n");
  EXPECT_EQ(printed("cp"), (std::vector<std::string>{"@cindex inner@", "inner:@"}));
  EXPECT_EQ(err(), "");
}

}  // namespace

// An entry's braces are its own: one left open is closed at the end of its
// line, one too many closes nothing of the text around the index, and the
// printed file's groups stay balanced either way.
TEST(PrintIndexConversion, AnEntryKeepsItsBracesToItsLine) {
  ConversionResult open = convert_body("@findex @\n@printindex fn\n}\n");
  EXPECT_EQ(open.err,
            "doc.scv:2: @code missing close brace.\n"
            "doc.scv:4: Unmatched close brace.\n");
  EXPECT_TRUE(is_whole_rtf(open.rtf)) << open.rtf;

  ConversionResult extra = convert_body("@cindex a}\n@code{x\n@printindex cp\n}\n");
  EXPECT_EQ(extra.err, "doc.scv:2: Unmatched close brace.\n");
  EXPECT_TRUE(is_whole_rtf(extra.rtf)) << extra.rtf;
}

// While an index is printed the fixed-width commands write no font change, but
// what they enclose is still fixed-width text: an option name keeps its dashes
// and its quotes as typed, in a code index and inside @code or @samp alike,
// while other text still has its pairs made a dash and a double quote.
TEST(PrintIndexConversion, FixedWidthTextKeepsItsDashesAndQuotes) {
  const ConversionResult result = convert_body(
      "@findex --delta\n@findex ``q''\n@cindex @code{--beta}\n@cindex @samp{a--b}\n@cindex x--y ``z''\n"
      "@printindex fn\n@printindex cp\n");
  const std::string body = rtf_body(result.rtf);
  for (const char* line : {"* --delta: \\tab \\line\n", "* ``q'': \\tab \\line\n", "* --beta: \\tab \\line\n",
                           "* a--b: \\tab \\line\n", "* x-y \"z\": \\tab \\line\n"}) {
    EXPECT_NE(body.find(line), std::string::npos) << line << " in\n" << body;
  }
  EXPECT_EQ(body.find("\\f1"), std::string::npos) << body;
  EXPECT_EQ(result.err, "");
}
