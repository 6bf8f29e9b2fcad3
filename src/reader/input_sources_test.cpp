/*
 * Checks how a search path is split and walked, how included files are read in place and how
 * generated text is read at the current point. The path tests call the functions directly over a
 * fake file table; the include and macro tests convert a small document and compare its RTF body,
 * messages and status. Body line n is reported as doc.scv line n + 1, since one line stands ahead
 * of the body. A command that takes its whole line is reported one further on, the reader having
 * passed the newline by then.
 */
#include "reader/input_sources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conversion.h"
#include "converter.h"
#include "fake_platform.h"
#include "output/output_test_fixture.h"

namespace {

// The index carries the place in the path from call to call. The cap leaves eleven elements, more
// than the paths here hold, so a splitter that stands still fails the comparison instead of
// looping for ever.
std::vector<std::string> elements_of(const std::string& path) {
  std::vector<std::string> elements;
  std::size_t index = 0;
  while (auto element = next_path_element(&path, index)) {
    elements.push_back(*element);
    if (elements.size() > 10) break;  // a path element that never moves on
  }
  return elements;
}

// A colon at either end leaves an empty element there, but an empty path has no elements at all
// rather than one empty one.
TEST(NextPathElement, SplitsAtColonsKeepingEmptyElements) {
  using Elements = std::vector<std::string>;
  EXPECT_EQ(elements_of(".:a::b"), (Elements{".", "a", "", "b"}));
  EXPECT_EQ(elements_of(":a"), (Elements{"", "a"}));
  EXPECT_EQ(elements_of("a:"), (Elements{"a", ""}));
  EXPECT_EQ(elements_of("one"), (Elements{"one"}));
  EXPECT_EQ(elements_of(""), Elements{});
  std::size_t index = 0;
  EXPECT_EQ(next_path_element(nullptr, index), std::nullopt);
}

// The platform is declared before the converter because members are built in that order and the
// converter is built from it.
struct Search {
  FakePlatform fake;
  Converter cv{fake};
  std::optional<std::string> find(const std::string& name, std::optional<std::string> path = std::nullopt) {
    FileStatus status;
    int error = 0;
    return find_in_search_path(cv, name, path, status, error);
  }
};

// The result is the element, a slash and the name, so the expected string also tells which
// directory won. Without a path the search is in "." alone.
TEST(FindInSearchPath, TriesEachElementInOrderAndNamesWhatItFound) {
  Search s;
  s.fake.files["chap.scv"] = "here";
  s.fake.files["sub/chap.scv"] = "there";
  s.fake.files["sub/only.scv"] = "there";
  EXPECT_EQ(s.find("chap.scv"), "./chap.scv");
  EXPECT_EQ(s.find("chap.scv", ".:sub"), "./chap.scv");
  EXPECT_EQ(s.find("chap.scv", "sub:."), "sub/chap.scv");
  EXPECT_EQ(s.find("only.scv", ".:sub"), "sub/only.scv");
  EXPECT_EQ(s.find("chap.scv", "none::sub"), "./chap.scv");  // an empty element is "."
  EXPECT_EQ(s.find("missing.scv", ".:sub"), std::nullopt);
}

TEST(FindInSearchPath, NamesThatSayWhereTheyAreAreNotSearched) {
  Search s;
  s.fake.files["/abs/a.scv"] = "x";
  s.fake.files["sub/b.scv"] = "x";
  s.fake.files["sub/../c.scv"] = "x";
  s.fake.files["sub//abs/a.scv"] = "x";
  s.fake.files["b.scv"] = "x";
  EXPECT_EQ(s.find("/abs/a.scv", "sub"), "/abs/a.scv");
  EXPECT_EQ(s.find("/abs/missing.scv", "sub"), std::nullopt);
  EXPECT_EQ(s.find("./b.scv", "sub"), "./b.scv");
  EXPECT_EQ(s.find("../c.scv", "sub"), std::nullopt);
  s.fake.files.erase("b.scv");
  EXPECT_EQ(s.find("./b.scv", "sub"), std::nullopt);
}

TEST(Include, ReadsTheFileInPlaceAndNamesItInMessages) {
  auto result = convert_body("a\n@include inc.scv\n@nope1\n",
                             {}, {{"inc.scv", "x\n@nope2\n"}});
  EXPECT_EQ(rtf_body(result.rtf), "a\\par\n\\par\n\\pard{}x\\par\n\\par\n");
  EXPECT_EQ(result.err,
            "./inc.scv:2: Unknown folio command `nope2'.\n"
            "doc.scv:4: Unknown folio command `nope1'.\n");
}

TEST(Include, AllThreeCommandsReadTheFileAndAreFoundAlongThePath) {
  for (const char* command : {"include", "input", "folioinclude"}) {
    // The blank after the file name is not part of it; the file exists only in sub, so finding it
    // proves that -I was used.
    auto result = convert_body(std::string("@") + command + " inc.scv \nb\n", {"-I", "sub"},
                               {{"sub/inc.scv", "x\n"}});
    EXPECT_EQ(rtf_body(result.rtf), "x b\\par\n\\par\n") << command;
    EXPECT_EQ(result.err, "") << command;
  }
}

// The unknown command in each file makes its message name the copy that was read. The current
// directory beats -I b for both.scv, and b beats a for inc.scv because it was given first.
TEST(Include, SearchesTheCurrentDirectoryThenEachDirectoryInTheOrderGiven) {
  const std::map<std::string, std::string> files = {
      {"a/inc.scv", "@zz\n"}, {"b/inc.scv", "@zz\n"}, {"b/both.scv", "@zz\n"}, {"both.scv", "@zz\n"}};
  auto result = convert_body("@include inc.scv\n@include both.scv\n", {"-I", "b", "-I", "a"}, files);
  EXPECT_EQ(result.err,
            "b/inc.scv:1: Unknown folio command `zz'.\n"
            "./both.scv:1: Unknown folio command `zz'.\n");
}

TEST(Include, MissingFileIsReportedAtTheLineAfterTheCommand) {
  for (const char* command : {"include", "input", "folioinclude"}) {
    auto result = convert_body(std::string("\n\n\n\n@") + command + " nothere.scv\nb\n");
    EXPECT_EQ(result.err, std::string("doc.scv:7: `@") + command +
                              " nothere.scv': No such file or directory.\n");
    EXPECT_EQ(rtf_body(result.rtf), "b\\par\n\\par\n") << command;
    EXPECT_EQ(result.status, 2);
  }
}

// The document itself counts as one frame, giving two spaces; inside one.scv there are two, giving
// four. The last line shows that the indent shrinks again when a file ends, and that a file that
// cannot be found is listed too.
TEST(Include, VerboseLineIndentsTwoSpacesPerOpenFrame) {
  auto result = convert_body("@include one.scv\n@input nothere.scv\n", {"--verbose"},
                             {{"one.scv", "@folioinclude two.scv\n"}, {"two.scv", "x\n"}});
  EXPECT_EQ(result.out,
            "Making RTF file `doc.rtf' from `doc.scv'.\n"
            "  @include one.scv\n"
            "    @folioinclude two.scv\n"
            "  @input nothere.scv\n");
}

TEST(Include, FileEndingInsideABraceReportsItUnderTheIncludedName) {
  auto result = convert_body("@include inc.scv\nafter\n", {},
                             {{"inc.scv", "x\n@code{y\nz\n"}});
  // The line is the one where @code was opened, not the one where the file ran out.
  EXPECT_EQ(result.err, "./inc.scv:2: @code missing close brace.\n");
  // The brace is closed where the file ends: "after" is no longer code.
  EXPECT_EQ(rtf_body(result.rtf), "x {\\f1 y z }after\\par\n\\par\n");
}

TEST(Include, OpenReferenceAndStrayBraceAreNamedByTheirFirstRow) {
  // The reference's arguments run to the end of the file: its label is read
  // there, and the reference is recorded there too.
  auto result = convert_body("@include inc.scv\n", {}, {{"inc.scv", "@xref{a\n{b\n"}});
  EXPECT_EQ(result.err,
            "./inc.scv:3: Misplaced `{'.\n"
            "./inc.scv:3: @NO_NAME! missing close brace.\n"
            "./inc.scv:3: Misplaced `}'.\n"
            "./inc.scv:1: @ref missing close brace.\n"
            "./inc.scv:3: Validation error.  `Followed-Reference' field points to node `a {b', which doesn't exist.\n");
}

// The paragraph before the command ends even though the file adds no text.
TEST(Include, EmptyFileGivesNothing) {
  auto result = convert_body("a\n@include empty.scv\nb\n", {}, {{"empty.scv", ""}});
  EXPECT_EQ(rtf_body(result.rtf), "a\\par\n\\par\n\\pard{}b\\par\n\\par\n");
  EXPECT_EQ(result.err, "");
}

// Neither the rest of the included file nor the text after the @include is read.
TEST(Include, ByeInAnIncludedFileEndsTheDocument) {
  auto result = convert_body("@include inc.scv\nafter\n", {}, {{"inc.scv", "x\n@bye\ny\n"}});
  EXPECT_EQ(rtf_body(result.rtf), "x\\par\n\\par\n");
}

TEST(InterpretString, MessagesCarryTheEnclosingFileAndLine) {
  auto result = convert_body("@macro bad x @nope y\n\n\n@bad\n@include inc.scv\n", {},
                             {{"inc.scv", "\n@bad\n"}});
  EXPECT_EQ(result.err,
            "doc.scv:6: Unknown folio command `nope'.\n"
            "./inc.scv:3: Unknown folio command `nope'.\n");
}

// @inner takes " > tail end" along from the text of @outer, and @value is read one level deeper
// again. The closing parts must still come out once and in order.
TEST(InterpretString, NestedExpansionLeavesTheOuterTextUnchanged) {
  auto result = convert_body("@set v val\n@macro inner [@value{v}]\n"
                             "@macro outer <@inner > tail\n@outer end\nnext\n");
  EXPECT_EQ(rtf_body(result.rtf), "<[val] > tail end next\\par\n\\par\n");
  EXPECT_EQ(result.err, "");
}

// The " c" is lost as well, since it was taken into the macro's text behind the @bye; reading goes
// on with the next line of the file.
TEST(InterpretString, ByeInsideGeneratedTextEndsOnlyThatText) {
  auto result = convert_body("@macro stop a @bye b\n@stop c\nafter\n");
  EXPECT_EQ(rtf_body(result.rtf), "a after\\par\n\\par\n");
}

TEST(InterpretString, GeneratedTextOfAnyLength) {
  std::string body(10000, 'x');
  auto result = convert_body("@macro long " + body + "\n@long\n");
  EXPECT_EQ(rtf_body(result.rtf), body + "\\par\n\\par\n");
}

// The paragraph that texts read one after another at one depth leave.
class TurnReader : public OutputTest {
 public:
  // GoogleTest leaves TestBody pure virtual; an empty one lets this fixture be created as a plain
  // object outside a TEST.
  void TestBody() override {}
  template <class Form>
  std::string read(Form form, const std::vector<std::string>& texts) {
    // One converter reads all the texts, so each finds the slot as the one before left it.
    for (const std::string& text : texts) form(cv, text);
    return buffer();
  }
};

// A fresh reader for each call keeps one form's leftovers out of the next form's result.
template <class Form>
std::string read_in_turn(Form form, const std::vector<std::string>& texts) {
  TurnReader reader;
  return reader.read(form, texts);
}

// Texts short and long around the size a slot keeps: each form of the text
// reads what it holds, whatever an earlier text left in the slot.
TEST(InterpretText, EveryFormReadsTheTextWhateverCameBefore) {
  // One text is 100 bytes past the size a slot keeps, the other exactly at it, so both sides of
  // the limit are met.
  const std::string wide(kKeptGeneratedCapacity + 100, 'w');
  const std::string edge(kKeptGeneratedCapacity, 'e');
  struct Case {
    std::vector<std::string> texts;
    std::string paragraph;
  };
  const Case cases[] = {
      {{"ab", "cd"}, "abcd"},
      {{wide, "ab"}, wide + "ab"},
      {{"ab", wide, wide}, "ab" + wide + wide},
      {{edge, "ab", edge}, edge + "ab" + edge},
      // The value's text is read one level deeper, inside the text around it.
      {{"@set v " + wide + "\n", "<@value{v}>"}, "<" + wide + ">"},
  };
  // Each lambda is written to pick a different overload: view, C string, lvalue string and
  // temporary, the last being the one whose storage may be taken over.
  const auto view = [](Converter& cv, const std::string& t) { interpret_text(cv, std::string_view(t)); };
  const auto pointer = [](Converter& cv, const std::string& t) { interpret_text(cv, t.c_str()); };
  const auto kept = [](Converter& cv, const std::string& t) { interpret_text(cv, t); };
  const auto temporary = [](Converter& cv, const std::string& t) { interpret_text(cv, std::string(t)); };
  for (const Case& c : cases) {
    const std::string expected = "\\pard{}" + c.paragraph;
    const std::string label = c.texts.front().substr(0, 8);
    EXPECT_EQ(read_in_turn(view, c.texts), expected) << label;
    EXPECT_EQ(read_in_turn(pointer, c.texts), expected) << label;
    EXPECT_EQ(read_in_turn(kept, c.texts), expected) << label;
    EXPECT_EQ(read_in_turn(temporary, c.texts), expected) << label;
  }
}

}  // namespace
