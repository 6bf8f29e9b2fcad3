#include "indices/plain_entry_text.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <regex>
#include <string>

#include "conversion.h"
#include "converter.h"
#include "environments/conditionals.h"
#include "reader/macros.h"

namespace {

struct PlainCase {
  const char* text;
  const char* plain;
  bool code_font = false;
};

class PlainEntryText : public testing::Test {
 protected:
  PlainEntryText() { cv.input.file_name = "doc.scv"; }
  std::string plain(std::string_view text, bool code_font = false, int fixed_width_around = 0) {
    std::string result;
    plain_entry_text(cv, text, code_font, fixed_width_around, result);
    return result;
  }
  void expect_cases(std::initializer_list<PlainCase> cases) {
    for (const PlainCase& c : cases) EXPECT_EQ(plain(c.text, c.code_font), c.plain) << c.text;
    EXPECT_EQ(fake.err, "");
  }
  FakePlatform fake;
  Converter cv{fake};
};

TEST_F(PlainEntryText, TheReadersRulesForHyphensQuotesAndBlanks) {
  expect_cases({
      {"--delta", "-delta"},
      {"--delta", "--delta", true},
      {"@code{--beta} --beta", "--beta -beta"},
      {"a---b ----", "a--b ---"},
      {"``q'' it's", "\"q\" it's"},
      {"``q''", "``q''", true},
      {"@kbd{``k''}@file{--f}@samp{s}", "``k''--fs"},
      {"`@code{`}x", "``x"},  // the brace parts the pair
      {"a \t b  @w{c  d}\te", "a b c d e"},
      {"a}--b", "a-b", true},  // in a code index, the brace closes the @code
  });
  // As the printed index reads it inside fixed-width text.
  EXPECT_EQ(plain("--x ``y''", false, 1), "--x ``y''");
}

TEST_F(PlainEntryText, FontGlyphAndOneCharacterCommandsGiveTheirCharacters) {
  expect_cases({
      {"@samp{x}@dots{} and @@", "x... and @"},
      {"@var{v} @emph{e} @strong{s} @i{i} @b{b} @t{t} @sc{sc} @key{k} @r{r}", "v e s i b t sc k r"},
      {"@titlefont{f} @asis{a} @math{m} @dmn{d} @w{w}", "f a m d w"},
      {"@ctrl{c} @dfn{d} @cite{c}", "^c \"d\" `c'"},
      {"@bullet{} @minus{}1 @TeX{} @copyright{}", "\xB7 -1 TeX (C)"},
      {"@result{} @expansion{} @equiv{} @print{} @error{} @point{}", "=> ==> == -| error--> -!-"},
      {"@dots{x} @result{x}", "...x x=>"},
      {"@@ @{ @} @' @` a@.b@!c@? d@ e", "@ { } ' ` a.b!c? d e"},
      {"a@*b a@:b a@| b", "a b ab a b"},
      {"@page a @refill b @contents", "a b"},
      {"@foliochapter Intro", "Intro"},
  });
}

TEST_F(PlainEntryText, AnyOtherCommandAndItsBracedArgumentGiveNothing) {
  expect_cases({
      {"@xref{Node, text} x @ref{N}", "x"},
      {"@footnote{note} x", "x"},
      {"@nosuch{x}y @nosuch z", "y z"},
      {"@code{a @pxref{b} c}", "a c"},
      {"@xref without a brace}x", "x"},
      {"@set x y", "x y"},
      {"@c note", "note"},
      {"@end example", "example"},
      {";", ";"},
      {"a ; b", "a ; b"},
      {"@code{a", "a"},
      {"@code{a@emph{b{c", "abc"},
      {"{a}b}c", "abc"},
      {"@", ""},
      {"@code{}@var{} @r{}", ""},
  });
}

TEST_F(PlainEntryText, ValuesAndMacrosAreReadTheSameWay) {
  variable_set(cv, "v", "@code{--x} ``y''");
  variable_set(cv, "empty", "");
  variable_set(cv, "dash", "a-");
  variable_set(cv, "calls", "@m2");
  store_macro(cv, "m", "@code{mac} rest", "doc.scv", 1);
  store_macro(cv, "m2", "in", "doc.scv", 2);
  store_macro(cv, "d", "@dots", "doc.scv", 3);
  store_macro(cv, "'", "'", "doc.scv", 4);
  expect_cases({
      {"@value{v} and @value{empty}.", "--x \"y\" and ."},
      {"@value{nope}", "{No Value For \"nope\"}"},
      {"@value{dash}-b", "a--b"},  // a value is a text of its own
      {"@m x", "mac rest x"},
      {"@value{calls}b", "in b"},  // the macro brought its line's end
      {"@d{}x", "...x"},           // the name goes on into the line
      {"@''", "\""},               // and so does a pair of quotes
      {"@m", "mac rest"},
  });
  // A macro takes a command's place, and the rest of the line along.
  store_macro(cv, "code", "C", "doc.scv", 5);
  EXPECT_EQ(plain("@code{--x} y"), "C-x y");
}

TEST_F(PlainEntryText, ExpansionsWithoutEndStopWithoutAMessage) {
  store_macro(cv, "r", "@r x", "doc.scv", 1);
  store_macro(cv, "m", "y", "doc.scv", 2);
  variable_set(cv, "self", "@value{self}");
  variable_set(cv, "l0", "xxxxxxxx");
  for (int level = 1; level <= 40; level++) {
    const std::string lower = "@value{l" + std::to_string(level - 1) + "}";
    variable_set(cv, "l" + std::to_string(level), lower + lower);
  }
  EXPECT_EQ(plain("a @r"), "a");
  EXPECT_EQ(plain("a @value{self}"), "a");
  std::string calls;
  for (int i = 0; i < 2000; i++) calls += "@m ";
  // Each macro nests one level deeper, as it takes the rest of the line along.
  EXPECT_EQ(plain(calls).size(), 1000u * 2 - 1);
  const std::string doubled = plain("@value{l40}");
  EXPECT_GT(doubled.size(), 100u);
  EXPECT_LT(doubled.size(), 8192u);
  EXPECT_EQ(doubled.find_first_not_of('x'), std::string::npos);
  EXPECT_EQ(fake.err, "");
}

// The shortcut takes a text as its own plain text only where the reading
// gives that text, in every state the reading depends on: random texts of
// words, blanks, hyphens, quotes, braces, commands and 8-bit bytes.
TEST_F(PlainEntryText, TheShortcutEqualsTheReading) {
  const std::string pieces[] = {"a", "Bc", " ", "  ", "\t", "-", "--", "`", "'", "``", "@", "{", "}", "@code{",
                                "@m", "@value{v}", "\xE9", std::string(1, '\0'), ";", "\n"};
  std::mt19937 random(20270103);
  std::size_t shortcuts = 0;
  for (int round = 0; round < 20000; round++) {
    std::string text;
    const int length = static_cast<int>(random() % 8);
    // Mostly words and single blanks, as most entries are.
    for (int i = 0; i < length; i++) text += pieces[random() % 3 == 0 ? random() % std::size(pieces) : random() % 5];
    const bool shortcut = is_its_own_plain_text(text);
    shortcuts += shortcut;
    for (int expansions = 0; expansions < 2; expansions++) {
      // With a macro and a value that would change the text, and without.
      if (expansions == 1) {
        store_macro(cv, "m", "x-", "doc.scv", 1);
        variable_set(cv, "v", "--");
      }
      for (int state = 0; state < 4; state++) {
        const bool code_font = (state & 1) != 0;
        const int fixed_width = state / 2;
        std::string read;
        plain_entry_text_by_reading(cv, text, code_font, fixed_width, read);
        ASSERT_EQ(plain(text, code_font, fixed_width), read) << text << " " << state;
        if (shortcut) {
          ASSERT_EQ(read, text) << state;
        }
      }
    }
    forget_macro(cv, "m");
    variable_clear(cv, "v");
  }
  EXPECT_GT(shortcuts, 2000u);
  EXPECT_EQ(fake.err, "");
}

// A keyword's reading leaves the conversion as it found it: each of these
// entries gives the RTF, outside its keyword, and the messages of the same
// document with a plain entry.
TEST(PlainEntryTextConversion, TheReadingChangesNothing) {
  const std::string entries[] = {
      "@set x y",      "@node A",     "@end example", "@footnote{x}", "@include f", "@bye",
      "@printindex cp", "@c x",       "@a",           "@value{nope}", "@code{open", "@r",
      "@foliochapter", "@nosuch",     "@macro q z",   "@cindex in",   "@clear s",
  };
  auto converted = [](const std::string& entry) {
    const std::string document =
        "@macro a @macro q x\n@macro r @r\n@set s kept\n@node Top\n@top T\n@example\n@cindex " + entry +
        "\ncode\n@end example\nText @value{x} @value{s} @q{} done.\n";
    ConversionResult result = convert_body(document, {}, {{"f", "included\n"}});
    static const std::regex keyword("K\\{\\\\footnote K [^}]*\\}\n");
    return std::regex_replace(result.rtf, keyword, "") + "|" + result.err + "|" + std::to_string(result.status);
  };
  const std::string plain = converted("plain");
  EXPECT_NE(plain.find("code"), std::string::npos);
  for (const std::string& entry : entries) EXPECT_EQ(converted(entry), plain) << entry;
}

// Entries of markup only, of braces left open or closing too many, of ";"
// alone: the keywords are what they show, the printed index sorts the empty
// ones first, and the messages are the printed reading's, at the entries' lines.
TEST(PlainEntryTextConversion, BadEntriesGetTheirMessagesAndAWholeFile) {
  const ConversionResult result =
      convert_body("@node Top\n@top T\n@cindex @code{@var{x\n@cindex @r{}@b{}\n@cindex ;\n@cindex }}{\n"
                   "@printindex cp\n@cindex @value{nope}@value{\n");
  EXPECT_TRUE(is_whole_rtf(result.rtf)) << result.rtf;
  const std::string body = rtf_body(result.rtf);
  EXPECT_NE(body.find("K{\\footnote K x}\nK{\\footnote K ;}\n\\pard"), std::string::npos) << body;
  // @b writes its italic group while an index is printed.
  EXPECT_NE(body.find("* {\\i }: \\tab {\\uldb Top}{\\v Top}.\\line\n"
                      "* : \\tab {\\uldb Top}{\\v Top}.\\line\n"
                      "* ;: \\tab {\\uldb Top}{\\v Top}.\\line\n"
                      "* {\\i x: \\tab {\\uldb Top}{\\v Top}.\\line\n"),
            std::string::npos)
      << body;
  // A value not set shows its name; the one left open has read the rest of the entry.
  EXPECT_NE(body.find("K{\\footnote K \\'7BNo Value For \"nope\"\\'7D\\'7BNo Value For \"\"\\'7D}\n"),
            std::string::npos)
      << body;
  EXPECT_EQ(result.err,
            "doc.scv:7: Unmatched close brace.\n"
            "doc.scv:7: Unmatched close brace.\n"
            "doc.scv:7: Misplaced `{'.\n"
            "doc.scv:7: @NO_NAME! missing close brace.\n"
            "doc.scv:7: Misplaced `}'.\n"
            "doc.scv:4: @var missing close brace.\n"
            "doc.scv:4: @code missing close brace.\n");
}

}  // namespace
