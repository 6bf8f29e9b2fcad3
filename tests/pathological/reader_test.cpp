// Hostile input for the reader: each case must end soon, without exhausting
// the stack or memory, and leave a complete RTF file unless the error limit
// ends the run.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "conversion.h"
#include "text_helpers.h"

namespace {

// Far above what any of these takes; a case that grows quadratically or
// exponentially blows through it.
constexpr double kSecondsAllowed = 10.0;

struct Timed {
  ConversionResult result;
  double seconds = 0;
};

// The steady clock cannot jump when the system time is set. The time taken covers the whole run,
// the setup of the fake files included.
Timed convert_timed(const std::string& text, const std::vector<std::string>& options = {},
                    const std::map<std::string, std::string>& files = {}) {
  auto begin = std::chrono::steady_clock::now();
  Timed timed{convert_body(text, options, files)};
  timed.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  return timed;
}

bool is_complete(const std::string& rtf) {
  return rtf.starts_with(kRtfPrologue) && rtf.ends_with("}\n");
}

#define EXPECT_FAST_AND_COMPLETE(timed)                 \
  do {                                                  \
    EXPECT_LT((timed).seconds, kSecondsAllowed);        \
    EXPECT_TRUE(is_complete((timed).result.rtf));       \
  } while (false)

TEST(PathologicalReader, DeepBraceNesting) {
  // Left open at the end of the main file: nothing is reported.
  auto code = convert_timed(repeated("@code{", 100000) + "x\n");
  EXPECT_FAST_AND_COMPLETE(code);
  EXPECT_EQ(code.result.err, "");
  EXPECT_EQ(code.result.status, 0);

  // An error limit of 0 lifts the limit. With the default of 100 the run would end long before the
  // 100000th message.
  auto stray = convert_timed(repeated("{", 100000) + "x\n", {"--error-limit", "0"});
  EXPECT_FAST_AND_COMPLETE(stray);
  EXPECT_EQ(count_of(stray.result.err, "doc.scv:2: Misplaced `{'.\n"), 100000u);

  // In an included file every one of them is reported and closed at its end.
  auto included = convert_timed("@include deep.scv\nafter\n", {"--error-limit", "0"},
                                {{"deep.scv", repeated("@code{", 100000) + "\n"}});
  EXPECT_FAST_AND_COMPLETE(included);
  EXPECT_EQ(count_of(included.result.err, "./deep.scv:1: @code missing close brace.\n"), 100000u);
}

TEST(PathologicalReader, ThousandsOfCommands) {
  // The comma belongs to the command's name here, so "@c," is unknown and gives one error per
  // line; the 5000 errors need the limit lifted.
  auto timed = convert_timed(repeated("@b{x}@code{y} @dots{} @@ @{@} @c, z\n", 5000), {"-e", "0"});
  EXPECT_FAST_AND_COMPLETE(timed);
  EXPECT_EQ(count_of(timed.result.err, "Unknown folio command `c,'"), 5000u);
  // Counting in the body matters: the font table in the prologue holds "{\f1" too and would make
  // it 5001.
  EXPECT_EQ(count_of(rtf_body(timed.result.rtf), "{\\f1"), 5000u);
}

TEST(PathologicalReader, MacrosThatExpandIntoThemselvesAreStopped) {
  const char* const documents[] = {
      "@macro loop again @loop\n@loop\nafter\n",
      "@macro ping x @pong\n@macro pong y @ping\n@ping\nafter\n",
      "@macro twice @twice @twice\n@twice\nafter\n",
      "@set a @value{a}\n@value{a}\nafter\n",
  };
  // The four shapes are a macro that ends in itself, two that call each other, one that doubles at
  // each level, and a value that names itself. The doubling one would need about 2 to the power
  // 1000 expansions if only the deepest call were refused, so the stop has to abandon the whole
  // expansion.
  for (const char* document : documents) {
    auto timed = convert_timed(document);
    EXPECT_FAST_AND_COMPLETE(timed);
    EXPECT_EQ(count_of(timed.result.err, "expands too deeply (more than 1000 levels); expansion stopped"), 1u)
        << document << timed.result.err;
    // One newline means one message in all, so the stop sets off no further errors.
    EXPECT_EQ(count_of(timed.result.err, "\n"), 1u) << document << timed.result.err;
    EXPECT_NE(timed.result.rtf.find("after"), std::string::npos) << document;
    EXPECT_EQ(timed.result.status, 2) << document;
  }
  // Reading goes on normally afterwards, expansions included.
  auto again = convert_timed("@macro loop @loop\n@macro hi Hello\n@loop\n@hi\n@loop\n");
  EXPECT_NE(again.result.rtf.find("Hello"), std::string::npos);
  // Both uses of @loop are reported, so the first stop does not silence the second, and @hi
  // between them still expands.
  EXPECT_EQ(count_of(again.result.err, "`@loop' expands too deeply"), 2u) << again.result.err;
}

TEST(PathologicalReader, ManyMacrosOnOneLineAndARunawayMacroUsedOften) {
  // Each macro takes the rest of its line along, one level deeper per use.
  auto line = convert_timed("@macro m x\n" + repeated("@m ", 900) + "\n");
  EXPECT_FAST_AND_COMPLETE(line);
  EXPECT_EQ(line.result.err, "");
  EXPECT_EQ(count_of(line.result.rtf, "x"), 900u);

  // Once stopped, a macro that calls itself is refused at once where it is used again.
  const std::size_t uses = 3000;
  auto runaway = convert_timed("@macro loop @loop\n" + repeated("@loop\n", uses), {"--error-limit", "0"});
  EXPECT_FAST_AND_COMPLETE(runaway);
  EXPECT_EQ(count_of(runaway.result.err, "`@loop' expands too deeply"), uses);
}

// Closing the value's brace reads its text, which opens the value again.
TEST(PathologicalReader, ValueThatReopensItselfWhenAnIncludedFileEnds) {
  auto timed = convert_timed("@set v @value{v\n@include open.scv\nafter\n", {"--error-limit", "0"},
                             {{"open.scv", "@value{v"}});
  EXPECT_FAST_AND_COMPLETE(timed);
  // 33 is the brace the file itself leaves open plus the 32 reopenings that are allowed.
  EXPECT_EQ(count_of(timed.result.err, "./open.scv:1: @value missing close brace.\n"), 33u);
  EXPECT_EQ(count_of(timed.result.err,
                     "./open.scv:1: `@value' opens its brace again too often (more than 32 times); "
                     "the rest is dropped.\n"),
            1u);
  EXPECT_NE(timed.result.rtf.find("after"), std::string::npos);
}

TEST(PathologicalReader, ValuesLeftOpenInsideEachOther) {
  // Each @value closed at the file's end names everything the newer ones wrote:
  // past a name's length its text stays as written instead of being written again.
  const std::size_t frames = 20000;
  auto nested = convert_timed("@include open.scv\nafter\n", {"--error-limit", "0"},
                              {{"open.scv", repeated("@value{x ", frames)}});
  EXPECT_FAST_AND_COMPLETE(nested);
  EXPECT_EQ(count_of(nested.result.err, "@value missing close brace"), frames);
  EXPECT_GT(count_of(nested.result.err, "@value name is longer than 4096 bytes; it is left as written"), 0u);
}

TEST(PathologicalReader, FilesThatIncludeThemselvesAreStopped) {
  const std::map<std::string, std::string> files = {
      {"self.scv", "x\n@include self.scv\n"},
      {"twice.scv", "@include twice.scv\n@include twice.scv\n"},
      {"ping.scv", "@input pong.scv\n"},
      {"pong.scv", "@input ping.scv\n"},
  };
  // Every include is attempted: each of the 32 open copies of twice.scv refuses its second line.
  const std::pair<const char*, std::size_t> cases[] = {{"self.scv", 1}, {"twice.scv", 33}, {"ping.scv", 1}};
  for (const auto& [name, refusals] : cases) {
    auto timed = convert_timed(std::string("@include ") + name + "\nafter\n", {}, files);
    EXPECT_FAST_AND_COMPLETE(timed);
    EXPECT_EQ(count_of(timed.result.err, "nests files too deeply"), refusals) << name << timed.result.err;
    // The total number of message lines equals the refusals, so nothing else is reported.
    EXPECT_EQ(count_of(timed.result.err, "\n"), refusals) << name << timed.result.err;
    EXPECT_NE(timed.result.rtf.find("after"), std::string::npos) << name;
  }
}

TEST(PathologicalReader, ErrorLimitEndsTheRun) {
  // No limit is given, so the default of 100 applies. Only the time is checked, not completeness,
  // because a run that gives up need not leave a whole file.
  auto timed = convert_timed(repeated("@zz\n", 150));
  EXPECT_LT(timed.seconds, kSecondsAllowed);
  EXPECT_EQ(count_of(timed.result.err, "Unknown folio command `zz'.\n"), 100u);
  EXPECT_TRUE(timed.result.err.ends_with("doc.scv:101: Unknown folio command `zz'.\n"
                                         "Too many errors!  Gave up.\n"));
  EXPECT_EQ(timed.result.status, 1);
}

TEST(PathologicalReader, HugeLinesAndBlankRuns) {
  // A single word of 1048576 bytes, with no space at which it could be broken.
  auto line = convert_timed(std::string(1 << 20, 'x') + "\n");
  EXPECT_FAST_AND_COMPLETE(line);
  EXPECT_EQ(count_of(rtf_body(line.result.rtf), "x"), std::size_t{1} << 20);

  // The million bytes of input must be wrapped at column 72 without splitting or losing a word.
  auto words = convert_timed(repeated("word ", 200000) + "\n", {"--fill-column", "72"});
  EXPECT_FAST_AND_COMPLETE(words);
  EXPECT_EQ(count_of(rtf_body(words.result.rtf), "word"), 200000u);

  auto blanks = convert_timed("a" + std::string(1 << 20, ' ') + "b\n");
  EXPECT_FAST_AND_COMPLETE(blanks);

  // Blanks at the end of a line collapse with its newline into the one space between "a" and "b".
  auto trailing = convert_timed("a" + std::string(1 << 20, ' ') + "\nb\n");
  EXPECT_FAST_AND_COMPLETE(trailing);
  EXPECT_EQ(rtf_body(trailing.result.rtf), "a b\\par\n\\par\n");
}

TEST(PathologicalReader, RawBytesPassAsText) {
  std::string bytes;
  // The counter is an int because a char could not go past 0xFF to end the loop.
  for (int c = 0x80; c <= 0xFF; c++) bytes.push_back(static_cast<char>(c));
  auto high = convert_timed("a" + bytes + "\n");
  EXPECT_FAST_AND_COMPLETE(high);
  // Bytes from 0x80 up are written as RTF hex escapes with capital digits.
  EXPECT_NE(high.result.rtf.find("a\\'80\\'81\\'82"), std::string::npos);
  EXPECT_NE(high.result.rtf.find("\\'FE\\'FF"), std::string::npos);

  // The length is given because a plain literal would end at the first NUL, leaving just "a".
  auto nul = convert_timed(std::string("a\0b @\0c\n", 8));
  EXPECT_FAST_AND_COMPLETE(nul);
  // A NUL cannot be part of a command name, so the name is empty. The at sign disappears, while
  // the NUL and the "c" stay as text.
  EXPECT_EQ(nul.result.err, "doc.scv:2: Unknown folio command `'.\n");
  EXPECT_EQ(rtf_body(nul.result.rtf), std::string("a\0b \0c\\par\n\\par\n", 16));

  // A CR LF pair is a newline; a lone CR is a byte of text.
  auto cr = convert_timed("a\r\nb \r\n\rc\r\r\n");
  EXPECT_FAST_AND_COMPLETE(cr);
  EXPECT_EQ(rtf_body(cr.result.rtf), "a b \rc\r\\par\n\\par\n");
}

TEST(PathologicalReader, AtSignAtTheVeryEnd) {
  auto main_file = convert_timed("text @");
  EXPECT_FAST_AND_COMPLETE(main_file);
  EXPECT_EQ(main_file.result.err, "");

  auto included = convert_timed("@include at.scv\n@zz\n", {}, {{"at.scv", "x @"}});
  EXPECT_FAST_AND_COMPLETE(included);
  EXPECT_EQ(included.result.err, "doc.scv:3: Unknown folio command `zz'.\n");

  // Here the at sign comes from a value's text and meets the space after the brace. Only the
  // survival of "after" is required.
  auto generated = convert_timed("@set v x@\n@value{v} after\n");
  EXPECT_FAST_AND_COMPLETE(generated);
  EXPECT_NE(generated.result.rtf.find("after"), std::string::npos);
}

TEST(PathologicalReader, IncludedFilesThatAreEmptyOrEndInsideACommand) {
  auto empty = convert_timed("@include empty.scv", {}, {{"empty.scv", ""}});
  EXPECT_FAST_AND_COMPLETE(empty);
  EXPECT_EQ(empty.result.err, "");

  auto open = convert_timed("@include open.scv\nafter\n", {},
                            {{"open.scv", "a @code{b @emph{c"}});
  EXPECT_FAST_AND_COMPLETE(open);
  // The innermost command is closed first, so the groups in the RTF nest properly.
  EXPECT_EQ(open.result.err,
            "./open.scv:1: @emph missing close brace.\n"
            "./open.scv:1: @code missing close brace.\n");
  // No space precedes "after", since open.scv ends without a newline and the @include line adds
  // none.
  EXPECT_EQ(rtf_body(open.result.rtf), "a {\\f1 b {\\i c}}after\\par\n\\par\n");

  // A command without its brace at the end of a file gives two messages, the second as if the
  // brace had been opened.
  auto unbraced = convert_timed("@include bare.scv\nafter\n", {}, {{"bare.scv", "@code"}});
  EXPECT_FAST_AND_COMPLETE(unbraced);
  EXPECT_EQ(unbraced.result.err,
            "./bare.scv:1: @code expected `{..}'.\n"
            "./bare.scv:1: @code missing close brace.\n");
}

}  // namespace
