#include "footnotes/footnote_separator.h"

#include <gtest/gtest.h>

#include <string>

#include "converter.h"
#include "fake_platform.h"
#include "reader/expansion_bound.h"

namespace {

struct SeparatorState {
  int fill_mode = 1;
  bool open_paragraph = false;  // text before the separator, not ended
  int fixed_width_before = 0;   // the font counter before the separator raises it
  int flush_right_depth = 0;
  bool in_menu = false;
  bool bound_reached = false;  // the next RTF written passes the amplification bound
};

struct Separated {
  explicit Separated(const SeparatorState& s) {
    cv.document.rtf_stream = &fake.standard_output();
    cv.format.suppress_paragraph_format = 0;
    cv.input.line = 7;
    if (s.open_paragraph) interpret_text(cv, "Some words");
    cv.output.fill_mode = s.fill_mode;
    cv.format.flush_right_depth = s.flush_right_depth;
    cv.references.menu_depth = s.in_menu ? 1 : 0;
    cv.format.in_fixed_width_font = s.fixed_width_before + 1;
    if (s.bound_reached) cv.input.bound.rtf_written = expansion_allowance(cv.input.bound);
  }
  // Reading stopped at the bound is reported at the line being read.
  template <class Put>
  void put(Put put_separator) {
    try {
      put_separator();
    } catch (const ReadingStopped&) {
      cv.input.line = -cv.input.line;
    }
  }
  std::string state() const {
    const Output& out = cv.output;
    return fake.out + "|" + std::string(out.paragraph_buffer.view()) + "|" + std::to_string(out.out_column) + "|" +
           std::to_string(out.last_char) + "|" + std::to_string(out.after_newline) + "|" +
           std::to_string(cv.format.paragraph_open) + "|" + std::to_string(cv.input.line) + "|" +
           std::to_string(cv.input.bound.text_pushed) + "|" + cv.reader.command_name + "|" + fake.err;
  }
  FakePlatform fake;
  Converter cv{fake};
};

// Put directly, the separator leaves the converter as reading it as markup does.
TEST(FootnoteSeparator, DirectPutMatchesReadingTheMarkup) {
  struct Case {
    SeparatorState state;
    bool direct;
  } const cases[] = {
      {{1, false, 0, 0, false}, true},
      {{0, false, 0, 0, false}, true},
      {{1, true, 0, 0, false}, true},
      {{0, true, 0, 0, false}, true},
      {{0, false, 0, 1, false}, true},  // each line of flushed-right text is flushed at its newline
      {{1, false, 2, 0, false}, true},
      {{1, true, 0, 0, false, true}, true},
      {{0, true, 0, 1, false, true}, true},
      // Not raised out of zero, the dashes would be joined; in a menu the
      // newline ends an entry: both are left to the reader.
      {{1, false, -1, 0, false}, false},
      {{1, false, 0, 0, true}, false},
  };
  for (const Case& c : cases) {
    Separated general(c.state);
    Separated direct(c.state);
    general.put([&] { interpret_text(general.cv, std::string(kFootnoteSeparator)); });
    bool taken = false;
    direct.put([&] {
      taken = put_footnote_separator_directly(direct.cv);
      if (!taken) interpret_text(direct.cv, std::string(kFootnoteSeparator));
    });
    // A put stopped at the bound has no result to look at.
    if (!c.state.bound_reached) {
      EXPECT_EQ(taken, c.direct) << c.state.fill_mode << c.state.open_paragraph;
    }
    EXPECT_EQ(direct.state(), general.state())
        << "fill " << c.state.fill_mode << " open " << c.state.open_paragraph << " font "
        << c.state.fixed_width_before << " flush right " << c.state.flush_right_depth;
  }
}

}  // namespace
