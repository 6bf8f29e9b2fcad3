/*
 * Checks how footnotes are marked in the text, stored and written out. The fixture puts a
 * converter inside node N and feeds it markup through interpret_string; the tests then look at the
 * paragraph buffer, the store in cv.footnotes and the collected messages. Tests of the written
 * footnotes call output_footnotes themselves after reading. The last test runs a full conversion,
 * since node lines met during the writing matter there.
 */
#include "footnotes/footnotes.h"

#include <gtest/gtest.h>

#include <string>

#include "conversion.h"
#include "output/output_test_fixture.h"

namespace {

// Footnotes read from generated text inside node N, with the messages kept.
class FootnoteTest : public OutputTest {
 protected:
  FootnoteTest() {
    // A footnote met without a current node is reported and dropped, so the node is set up before
    // a test reads anything.
    cv.nodes.current_node_name = "N";
    cv.nodes.has_current_node = true;
    cv.input.file_name = "doc.scv";
  }
  // The "%s" keeps a percent sign in the markup from being taken as a format directive.
  void read(const std::string& text) { interpret_string(cv, "%s", text.c_str()); }
  std::string stored(std::size_t i) const {
    // at() throws when fewer footnotes were stored, so the test fails instead of reading past the
    // vector.
    const FootnoteEntry& entry = cv.footnotes.footnotes.at(i);
    return entry.marker + "|" + entry.text;
  }
  const std::string& err() const { return fake.err; }
};

TEST_F(FootnoteTest, MarksAreNumberedAndTheTextsKeptRaw) {
  read("a@footnote{One @code{x}.} b@footnote{Two.} c");
  EXPECT_EQ(buffer(), "\\pard{}a(1) b(2) c");
  ASSERT_EQ(cv.footnotes.footnote_count, 2);
  EXPECT_EQ(stored(0), "1|One @code{x}.");
  EXPECT_EQ(stored(1), "2|Two.");
  // This is the next number to give: it starts at 1, and two footnotes leave it at 3.
  EXPECT_EQ(cv.footnotes.footnote_number, 3);
  EXPECT_EQ(err(), "");
}

TEST_F(FootnoteTest, MarkerBeforeTheBrace) {
  struct Row {
    const char* text;
    bool numbered;
    const char* marks;
    const char* first;
  };
  // A marker of its own uses up no number, so the footnote after "dagger" is still 1. Without
  // numbering the mark is "*". Blanks and a newline before the brace count as no marker.
  const Row rows[] = {
      {"@footnote dagger {x}@footnote{y}", true, "(dagger)(1)", "dagger|x"},
      {"@footnote{x}@footnote{y}", false, "(*)(*)", "*|x"},
      {"@footnote  \n {x}@footnote{y}", true, "(1)(2)", "1|x"},
  };
  for (const Row& row : rows) {
    // A new converter for each row starts the numbering at 1 and makes the row's first footnote
    // entry 0.
    FakePlatform other;
    Converter run{other};
    run.document.rtf_stream = &other.standard_output();
    run.format.suppress_paragraph_format = 0;
    run.nodes.current_node_name = "N";
    run.settings.number_footnotes = row.numbered;
    interpret_string(run, "%s", row.text);
    EXPECT_EQ(std::string(run.output.paragraph_buffer.view()), std::string("\\pard{}") + row.marks) << row.text;
    const FootnoteEntry& entry = run.footnotes.footnotes.at(0);
    EXPECT_EQ(entry.marker + "|" + entry.text, row.first) << row.text;
  }
}

TEST_F(FootnoteTest, BracesNestAndNewlinesAreCounted) {
  cv.input.line = 5;
  read("@footnote{a {b}\n{c\n}}d@bogus");
  EXPECT_EQ(stored(0), "1|a {b}\n{c\n}");
  EXPECT_EQ(buffer(), "\\pard{}(1)d");
  EXPECT_EQ(err(), "doc.scv:7: Unknown folio command `bogus'.\n");
}

TEST_F(FootnoteTest, WithoutABraceTheRestIsTheMarker) {
  cv.input.line = 3;
  read("@footnote see\nthis");
  EXPECT_EQ(err(), "doc.scv:4: `@footnote' expected more than just `see\nthis'.  It needs something in `{...}'.\n");
  EXPECT_TRUE(cv.footnotes.footnotes.empty());
  EXPECT_EQ(buffer(), "");
}

TEST_F(FootnoteTest, WithoutAClosingBraceTheTextIsReadAsText) {
  cv.input.line = 3;
  read("@footnote{a\nb@bogus\n");
  // The reader counts the text's lines once, as it reads them.
  EXPECT_EQ(err(),
            "doc.scv:5: No closing brace for footnote `'.\n"
            "doc.scv:4: Unknown folio command `bogus'.\n");
  EXPECT_TRUE(cv.footnotes.footnotes.empty());
  EXPECT_EQ(buffer(), "\\pard{}a b ");
}

TEST_F(FootnoteTest, BeforeTheFirstNodeTheTextIsSkipped) {
  cv.nodes.current_node_name.clear();
  cv.nodes.has_current_node = false;
  read("a@footnote{lost\n} b");
  EXPECT_EQ(err(), "doc.scv:2: Footnote defined without parent node.\n");
  EXPECT_TRUE(cv.footnotes.footnotes.empty());
  EXPECT_EQ(buffer(), "\\pard{}a b");
}

// Each mark jumps to the footnote topic; the topic is referred to once, at the first.
TEST_F(FootnoteTest, SeparateStyleRefersToTheFootnoteTopicOnce) {
  cv.settings.footnote_style = FOOTNOTE_STYLE_SEPARATE;
  read("a@footnote{x} b@footnote{y}");
  // The hidden text after each mark is the jump's target, made from the node's name: N gives
  // N_Footnotes.
  EXPECT_EQ(buffer(), "\\pard{}a{\\uldb (1)}{\\v N_Footnotes} b{\\uldb (2)}{\\v N_Footnotes}");
  ASSERT_EQ(cv.references.reference_list.size(), 1u);
  EXPECT_FALSE(cv.footnotes.first_footnote_in_node);
  // Clearing also sets the flag again, so that the next node refers to its own footnote topic.
  clear_footnotes(cv);
  EXPECT_TRUE(cv.footnotes.first_footnote_in_node);
  EXPECT_EQ(cv.footnotes.footnote_count, 0);
  EXPECT_TRUE(cv.footnotes.footnotes.empty());
}

TEST_F(FootnoteTest, EndStyleWritesSeparatorAndOneParagraphEach) {
  // The texts are stored raw and read when written: there "---" becomes "--" and @code{x} turns to
  // font 1.
  read("Text@footnote{One---two.}@footnote{Two @code{x}.}");
  output_footnotes(cv);
  EXPECT_EQ(written(),
            "\\pard{}Text(1)(2)\\par\n\\par\n"
            "\\pard{}---------- Footnotes ----------\\par\n\\par\n"
            "\\pard{}(1)  One--two.\\par\n\\par\n"
            "\\pard{}(2)  Two {\\f1 x}.\\par\n\\par\n");
  // The store is released by the caller.
  EXPECT_EQ(cv.footnotes.footnote_count, 2);
  // If this stayed above 0, later node lines would neither write nor clear their footnotes.
  EXPECT_EQ(cv.footnotes.writing_footnote_node, 0);
}

TEST_F(FootnoteTest, NothingStoredNothingWritten) {
  read("Text");
  output_footnotes(cv);
  EXPECT_EQ(written(), "");
}

TEST_F(FootnoteTest, NestedFootnotesFollowAndNumberOn) {
  // A and D get 1 and 2 as the node's text is read. Reading A's text at output stores B as 3 with
  // nesting 1, behind D. C, met in B's text, would go deeper than kMaxFootnoteNesting, so it is
  // reported and leaves no mark and uses no number.
  read("T@footnote{A@footnote{B@footnote{C}}.}@footnote{D}");
  output_footnotes(cv);
  EXPECT_EQ(written(),
            "\\pard{}T(1)(2)\\par\n\\par\n"
            "\\pard{}---------- Footnotes ----------\\par\n\\par\n"
            "\\pard{}(1)  A(3).\\par\n\\par\n"
            "\\pard{}(2)  D\\par\n\\par\n"
            "\\pard{}(3)  B\\par\n\\par\n");
  EXPECT_EQ(err(), "doc.scv:1: Footnote nested too deeply.\n");
  EXPECT_EQ(cv.footnotes.footnote_number, 4);
}

TEST_F(FootnoteTest, SelfCallingMacroEnds) {
  // The text of footnote 1 is "@f" itself. Reading it stores footnote 2 with the same text, and
  // reading that one is refused a third, which ends the chain.
  read("@macro f @footnote{@f}\nT@f\n");
  output_footnotes(cv);
  EXPECT_EQ(written(),
            "\\pard{}T(1)\\par\n\\par\n"
            "\\pard{}---------- Footnotes ----------\\par\n\\par\n"
            "\\pard{}(1)  (2)\\par\n\\par\n"
            "\\pard{}(2)\\par\n\\par\n");
  EXPECT_EQ(err(), "doc.scv:1: Footnote nested too deeply.\n");
}

TEST_F(FootnoteTest, CallerKeepsItsCommandName) {
  read("T@footnote{x}");
  // The writing can be set off while another command is handled, and that command must find its
  // own name afterwards.
  cv.reader.command_name = "node";
  output_footnotes(cv);
  EXPECT_EQ(cv.reader.command_name, "node");
}

}  // namespace

// A node line in a footnote's text, met while the footnotes are written, must
// neither write nor clear them, nor number the footnotes after it from 1.
TEST(FootnoteConversion, NodeLineInsideAFootnoteLeavesTheWalkAlone) {
  // X and V are numbered 1 and 2 in the text of Top. Writing X defines Y as 3, then meets the node
  // line, then defines W as 4. Last starts again at 1 with F.
  const std::string document =
      "@node Top\n@top Manual\n"
      "T@footnote{X@footnote{Y}\n@node Inner, , , Top\nZ@footnote{W}}@footnote{V}\n"
      "@node Last, , , Top\n@chapter Last\nE@footnote{F}\n";
  for (const char* style : {"end", "separate"}) {
    const std::string body = rtf_body(convert_body(document, {"--no-validate", "-s", style}).rtf);
    std::size_t at = 0;
    const char* last_mark = style == std::string("end") ? "E(1)" : "E{\\uldb (1)}{\\v Last_Footnotes}";
    for (const char* piece : {"(1)  X(3)", "(4)", "(2)  V", "(3)  Y", "(4)  W", "{\\b Last}", last_mark, "(1)  F"}) {
      // Each search starts where the piece before was found, so the order of the pieces is checked
      // as well as their presence.
      const std::size_t found = body.find(piece, at);
      ASSERT_NE(found, std::string::npos) << style << ": " << piece << " after " << at << "\n" << body;
      at = found;
    }
    for (const char* once : {"(1)  X", "(2)  V", "(3)  Y", "(4)  W", "Node: {\\b Top-Footnotes}"}) {
      // A piece that is missing passes here: npos + 1 wraps to 0 and the second search finds
      // nothing either. This lets the Top-Footnotes header be listed for both styles.
      const std::size_t first = body.find(once);
      EXPECT_EQ(body.find(once, first + 1), std::string::npos) << style << ": " << once << "\n" << body;
    }
  }
}
