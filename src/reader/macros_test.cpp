/*
 * Checks macros from definition to use, mostly by converting small documents and comparing the
 * text and messages that come out. One test works on the table directly to see its order and
 * fields, and the last runs two input files through one converter run.
 */
#include "reader/macros.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conversion.h"
#include "converter.h"
#include "fake_platform.h"

namespace {

// The blank after the name stays with the rest of the line, so an empty macro in "[@empty ]" still
// leaves "[ ]".
TEST(Macros, UseReadsTheBodyAndTheRestOfTheLine) {
  auto result = convert_body("@macro hi Hello there\n@hi world\n@hi\n@macro empty\n[@empty ]\n");
  EXPECT_EQ(rtf_body(result.rtf), "Hello there world Hello there [ ]\\par\n\\par\n");
  EXPECT_EQ(result.err, "");
}

// The whole of "hi," is looked up, and no macro has that name.
TEST(Macros, NameEndsAtABlankSoACommaBelongsToIt) {
  auto result = convert_body("@macro hi Hello\n@hi, world\n");
  EXPECT_EQ(result.err, "doc.scv:3: Unknown folio command `hi,'.\n");
}

// Neither the value v nor @later exists when @show is defined; both are found because the body is
// stored unread.
TEST(Macros, BodyIsReadWhenUsedNotWhenDefined) {
  auto result = convert_body("@macro show @code{@value{v}} @later\n@set v one\n"
                             "@macro later two\n@show\n");
  EXPECT_EQ(rtf_body(result.rtf), "{\\f1 one} two\\par\n\\par\n");
  EXPECT_EQ(result.err, "");
}

TEST(Macros, RedefinitionWarnsHereAndAtTheOldDefinition) {
  auto result = convert_body("@include defs.scv\n@macro m B\n@m\n", {}, {{"defs.scv", "\n@macro m A\n"}});
  EXPECT_EQ(result.err,
            "doc.scv:4: Warning: The macro `m' is previously defined.\n"
            "./defs.scv:2: Warning: Here is the previous definition of `m'.\n");
  EXPECT_EQ(rtf_body(result.rtf), "B\\par\n\\par\n");
  EXPECT_EQ(result.status, 0);

  auto quiet = convert_body("@macro m A\n@macro m B\n@m\n", {"--no-warn"});
  EXPECT_EQ(quiet.err, "");
  EXPECT_EQ(rtf_body(quiet.rtf), "B\\par\n\\par\n");
}

// Macros are looked up ahead of built-in commands. X takes no argument, so the braces after it are
// left over and reported while the y is kept as text; once the macro is gone, @code works as
// before.
TEST(Macros, MacroOverABuiltInCommandUntilUnmacro) {
  auto result = convert_body("@macro code X\n@code{y}\n@unmacro code\n@code{z}\n");
  EXPECT_EQ(result.err,
            "doc.scv:4: Misplaced `{'.\n"
            "doc.scv:4: Misplaced `}'.\n");
  EXPECT_EQ(rtf_body(result.rtf), "Xy {\\f1 z}\\par\n\\par\n");
}

// Words after the name are ignored, and removing an unknown macro gives no message. The three uses
// on one line nest, each taking the rest along.
TEST(Macros, UnmacroLeavesTheOthersAndLaterOnesAlone) {
  auto result = convert_body("@macro ma 1\n@macro mb 2\n@macro mc 3\n@unmacro mb extra\n"
                             "@unmacro nosuch\n@macro md 4\n@ma @mc @md\n@mb\n");
  EXPECT_EQ(rtf_body(result.rtf), "1 3 4\\par\n\\par\n");
  EXPECT_EQ(result.err, "doc.scv:9: Unknown folio command `mb'.\n");
}

// A redefinition changes the entry in place, so "one" stays first with its new body, file and
// line. Removing "two" and storing it again makes a new entry at the end. Names are matched by
// case.
TEST(Macros, TableKeepsDefinitionOrderAndARedefinedMacroKeepsItsPlace) {
  FakePlatform fake;
  Converter cv(fake);
  store_macro(cv, "one", "1", "a.scv", 3);
  store_macro(cv, "two", "2", "a.scv", 4);
  store_macro(cv, "three", "3", "a.scv", 5);
  store_macro(cv, "one", "I", "b.scv", 9);
  EXPECT_TRUE(forget_macro(cv, "two"));
  EXPECT_FALSE(forget_macro(cv, "two"));
  store_macro(cv, "two", "II", "b.scv", 10);
  std::vector<std::string> order;
  for (const MacroDef& macro : cv.macros.macro_table) order.push_back(macro.name);
  EXPECT_EQ(order, (std::vector<std::string>{"one", "three", "two"}));
  const MacroDef* one = lookup_macro(cv, "one");
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->body, "I");
  EXPECT_EQ(one->file, "b.scv");
  EXPECT_EQ(one->line, 9);
  EXPECT_EQ(lookup_macro(cv, "One"), nullptr);
}

// The second file uses a macro that only the first defines, so starting a new input file must
// leave the macro table alone.
TEST(Macros, DefinitionsLastForTheWholeRun) {
  auto result = run_words({"one.scv", "two.scv"},
                          {{"one.scv", "@setfilename one.rtf\n@macro hi Hello\n"},
                           {"two.scv", "@setfilename two.rtf\n@hi again\n"}});
  EXPECT_EQ(rtf_body(result.outputs["two.rtf"]), "Hello again\\par\n\\par\n");
  EXPECT_EQ(result.err, "");
}

}  // namespace
