#include "nodes/cross_references.h"

#include <gtest/gtest.h>

#include <string>

#include "converter.h"
#include "fake_platform.h"
#include "reader/macros.h"
#include "reader/scanning.h"

namespace {

// A converter inside a node, on a given line, with a narrow fill column so
// that long labels wrap; its RTF stream is captured.
struct Writer {
  FakePlatform fake;
  Converter cv{fake};
  explicit Writer(int fill_column, bool fixed_width, bool non_breaking) {
    cv.document.rtf_stream = &fake.standard_output();
    cv.format.suppress_paragraph_format = 0;
    cv.settings.fill_column = fill_column;
    cv.format.in_fixed_width_font = fixed_width ? 1 : 0;
    cv.output.non_breaking_depth = non_breaking ? 1 : 0;
    cv.input.file_name = "doc.scv";
    cv.input.line = 7;
    cv.nodes.current_node_name = "Here";
    cv.nodes.has_current_node = true;
  }
  // Everything the two ways of writing could leave differently.
  std::string state() {
    flush_paragraph(cv);
    std::string s = fake.out + "|" + fake.err + "|" + cv.reader.command_name + "|" +
                    std::to_string(cv.input.line) + "|" + std::to_string(cv.input.pos) + "|" +
                    std::to_string(cv.input.interpret_depth) + "|" + std::to_string(cv.input.bound.text_pushed) +
                    "|" + std::to_string(cv.output.out_column);
    resolve_reference_targets(cv);
    for (const NodeReference& ref : cv.references.reference_list) {
      s += "|" + std::string(name_of(cv, ref.target)) + "@" + std::string(name_of(cv, ref.containing_node)) + ":" +
           std::to_string(ref.line) + "/" +
           std::to_string(ref.kind);
    }
    return s;
  }
};

// The direct steps must leave exactly what reading the jump's markup leaves,
// for names they take and names they hand to the reader alike.
TEST(JumpLine, DirectStepsEqualReadingTheMarkup) {
  const std::string names[] = {
      "Plain",       "Two  words\tand a tab", "a-b",           "a--b",          "``quoted''",
      "it's `here'", "back\\slash",           "caf\xE9",       "Top",           "(other)Node",
      "with, comma", "at@@sign",              "brace{s}",      "broken\nline",  "x",
      "a node name long enough to be broken over several lines of the narrow column",
      " lead",       "trail ",                "\ttabs\t",      "''",            "end-",
      "`'`'",        "two  spaces--dashes",   "-",
  };
  for (const std::string& name : names) {
    for (int variant = 0; variant < 4; variant++) {
      const bool fixed_width = variant == 1, non_breaking = variant == 2, macro = variant == 3;
      Writer read(20, fixed_width, non_breaking), direct(20, fixed_width, non_breaking);
      if (macro) {
        store_macro(read.cv, "xref", "M", "doc.scv", 1);
        store_macro(direct.cv, "xref", "M", "doc.scv", 1);
      }
      interpret_text(read.cv, jump_markup(name));
      write_jump_line(direct.cv, name);
      EXPECT_EQ(direct.state(), read.state()) << name << " variant " << variant;
    }
  }
}

// The shape is read sixteen bytes at a time where it can: every byte that
// matters, alone or doubled, at every place in and around a block's edge,
// must give what the byte-by-byte reading gives.
TEST(JumpNameShape, BlocksOfBytesGiveWhatTheBytesGiveOneByOne) {
  static constexpr char kBytes[] = "@{},\n \t-`'x\0\x80";
  const std::string bytes_that_matter(kBytes, sizeof kBytes - 1);
  int shapes_seen[4] = {};
  for (std::size_t size = 0; size <= 40; size++) {
    for (std::size_t at = 0; at < size; at++) {
      for (char c : bytes_that_matter) {
        for (std::size_t run = 1; run <= 2 && at + run <= size; run++) {
          std::string name(size, 'n');
          name.replace(at, run, run, c);
          const JumpNameShape shape = jump_name_shape(name);
          EXPECT_EQ(shape, jump_name_shape_bytewise(name)) << '"' << name << '"';
          shapes_seen[static_cast<int>(shape)]++;
        }
      }
    }
  }
  for (int seen : shapes_seen) EXPECT_GT(seen, 0);  // the table reaches every shape
}

TEST(InterpretAsMarkup, TextThatReadsAsTypedPrintsAsItsReadingDoes) {
  const struct {
    const char* text;
    bool as_typed;
  } rows[] = {
      {"* plain entry: ", true}, {"", true},          {"a  b\tc", true},     {"one blank at the end ", true},
      {"a-b `c' d", true},       {"\x01\xFF\\", true}, {"two blanks  ", false}, {"blank and tab \t", false},
      {"a--b", false},           {"``q", false},      {"q''", false},        {"@code{x}", false},
      {"x}", false},             {"line\nbreak", false},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(reads_as_typed(row.text), row.as_typed) << row.text;
    for (const bool fixed_width : {false, true}) {
      Writer read(12, fixed_width, false), direct(12, fixed_width, false);
      interpret_text(read.cv, row.text);
      interpret_as_markup(direct.cv, row.text);
      EXPECT_EQ(direct.state(), read.state()) << row.text;
    }
  }
}

}  // namespace
