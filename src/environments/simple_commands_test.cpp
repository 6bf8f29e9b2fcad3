#include "environments/simple_commands.h"

#include <gtest/gtest.h>

#include <string>

#include "converter.h"
#include "fake_platform.h"
#include "reader/macros.h"

namespace {

// A converter in the middle of a filled paragraph, with a brace left open.
struct Markup {
  Markup(bool fixed_width, bool macro_code) {
    cv.document.rtf_stream = &fake.standard_output();
    cv.format.suppress_paragraph_format = 0;
    cv.format.in_fixed_width_font = fixed_width ? 1 : 0;
    if (macro_code) store_macro(cv, "code", "X", "doc.scv", 1);
    interpret_text(cv, "Some words @emph{open ");
  }
  std::string state() const {
    return std::string(cv.output.paragraph_buffer.view()) + "|" + std::to_string(cv.reader.brace_frames.size()) +
           "|" + std::to_string(cv.input.bound.text_pushed) + "|" + cv.reader.command_name + "|" +
           std::to_string(cv.format.in_fixed_width_font) + "|" + fake.err;
  }
  FakePlatform fake;
  Converter cv{fake};
};

// The direct run must leave the converter exactly as reading the same text
// as generated markup does; texts of another shape are left to the reader.
TEST(SimpleBracedCommand, LeavesTheStateThatReadingTheMarkupLeaves) {
  struct Case {
    std::string text;
    bool taken;
  } const cases[] = {
      {"@bullet{}", true},
      {"@minus{}", true},
      {"@code{}", true},
      {"@code{x}", true},
      {"@code{in-82}", true},
      {"@var{name_1.x}", true},
      {"@samp{a'b}", true},
      {"@file{a/b}", true},
      {"@kbd{C}", true},
      {"@asis{word}", true},
      // A lone blank belongs to a run of plain text; runs of blanks, doubled
      // dashes and quotes, escapes and nested commands are read by the reader.
      {"@code{a b}", true},
      {"@code{a  b}", false},
      {"@code{a\tb}", false},
      {"@code{a--b}", false},
      {"@code{-x}", false},
      {"@code{``x''}", false},
      {"@code{a\\b}", false},
      {"@code{@var{x}}", false},
      {"@code{x}y", false},
      {"@code{x", false},
      {"@code x}", false},
      {"@b{x}", false},
      {"@unknown{x}", false},
      {"@{}", false},
      {"plain}", false},
  };
  for (const bool fixed_width : {false, true}) {
    for (const Case& c : cases) {
      Markup general(fixed_width, false);
      Markup direct(fixed_width, false);
      interpret_text(general.cv, c.text);
      const bool taken = run_simple_braced_command(direct.cv, c.text);
      EXPECT_EQ(taken, c.taken) << c.text;
      if (!taken) interpret_text(direct.cv, c.text);
      EXPECT_EQ(direct.state(), general.state()) << c.text << " fixed width " << fixed_width;
    }
  }
}

TEST(SimpleBracedCommand, LeavesACommandThatAMacroReplacesToTheReader) {
  Markup direct(false, true);
  EXPECT_FALSE(run_simple_braced_command(direct.cv, "@code{x}"));
}

}  // namespace
