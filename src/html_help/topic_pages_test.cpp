// The RTF that the converter writes, read back as pages: each form the RTF
// has, in a small fixture, and what a page must show for it.
#include "html_help/topic_pages.h"

#include <gtest/gtest.h>

#include "html_help/page_names.h"
#include "html_help/rtf_reader.h"
#include "html_help/topic_index.h"
#include "platform.h"

namespace {

// What both passes make of one RTF: the bodies by topic number, the messages in the order they
// were given, and the index of the first pass.
struct Translation {
  std::vector<std::string> bodies;
  std::vector<std::string> warnings;
  TopicIndex index;
};

// Shows no text of its own, since the font table is a skipped destination; a fixture has a prelude
// only if its body puts something before the first "\page".
constexpr const char* kPrologue =
    "{\\rtf1\\windows \\deff0{\\fonttbl\n"
    "{\\f0\\fswiss MS Sans Serif;}{\\f1\\fmodern Courier New;}{\\f2\\ftech Symbol;}}\\fs20\n";

// A topic as the converter frames it: header, footnotes, the title, then the body.
std::string topic(const std::string& name, const std::string& body, const std::string& next = "",
                  const std::string& prev = "") {
  return "\\page\\pard Node: {\\b " + name + "}, \\keepn Next: {\\uldb " + next + "}{\\v " + next +
         "}, Prev: {\\uldb " + prev + "}{\\v " + prev + "}, Up: {\\uldb (DIR)}{\\v _DIR_}\\line\n" + "K{\\footnote K " +
         name + "}\n#{\\footnote " + name + "}\n${\\footnote \\pard{}" + name + " title}\\par\n" + body;
}

// Runs the two passes as the real order demands: the index first, then the names made from its
// topics, then the pages. Each pass has its own input and reader, because the first one reads its
// input to the end.
Translation translate(const std::string& rtf_body) {
  const std::string rtf = kPrologue + rtf_body + "}\n";
  Translation t;
  TextInput first(rtf);
  RtfReader first_reader(first.stream());
  t.index = index_topics(first_reader);
  PageNames names(t.index.topics);
  TextInput second(rtf);
  RtfReader second_reader(second.stream());
  TopicPages pages(second_reader, names, t.index.has_prelude,
                   [&](int, const std::string& message) { t.warnings.push_back(message); });
  // Topics come numbered from 0 without gaps, so a number equal to the count so far starts a new
  // body, and further pieces of the same topic are joined to it. That makes the bodies independent
  // of where a large page was cut.
  pages.run([&](std::size_t topic, const std::string& body, bool) {
    if (t.bodies.size() == topic) t.bodies.emplace_back();
    t.bodies[topic] += body;
    return true;
  });
  return t;
}

// The page of one topic named A with this body, less its navigation bar.
std::string body_of(const std::string& rtf, std::vector<std::string>* warnings = nullptr) {
  // B and A_Footnotes are there as targets for the jumps in the fixtures; without them those jumps
  // would end as plain labels with warnings. They also put a "\page" after the text under test.
  const Translation t = translate(topic("A", rtf) + topic("B", "") + topic("A_Footnotes", ""));
  if (warnings != nullptr) *warnings = t.warnings;
  if (t.bodies.empty()) return "no page";
  const std::string& body = t.bodies[0];
  // The navigation bar is the page's first paragraph, and its end "</p>\n" is 5 bytes long.
  return body.substr(body.find("</p>\n") + 5);
}

// Four topics cover a header with only Next, one with only Prev, one with neither and no node
// name, and one whose pointers are partly plain text. The hotspots left empty must take their
// "Next: " or "Prev: " with them.
TEST(TopicPages, HeaderBecomesNavigationWithoutEmptyFields) {
  const Translation t = translate(topic("A", "", "B") + topic("B", "", "", "A") + topic("", "") +
                                  "\\page\\pard Node: {\\b C}, \\keepn Next: {\\uldb B}{\\v B}, Prev: (DIR), Up: (DIR)\\line\n"
                                  "#{\\footnote C}\n\\par\n");
  ASSERT_EQ(t.bodies.size(), 4u);
  EXPECT_EQ(t.bodies[0], "<p class=\"nav\">Node: <b>A</b>, Next: <a href=\"B.htm\">B</a>, Up: (DIR)</p>\n");
  EXPECT_EQ(t.bodies[1], "<p class=\"nav\">Node: <b>B</b>, Prev: <a href=\"A.htm\">A</a>, Up: (DIR)</p>\n");
  EXPECT_EQ(t.bodies[2], "<p class=\"nav\">Node: , Up: (DIR)</p>\n");
  // A pointer into another file written as plain text stays text.
  EXPECT_EQ(t.bodies[3], "<p class=\"nav\">Node: <b>C</b>, Next: <a href=\"B.htm\">B</a>, Prev: (DIR), Up: (DIR)</p>\n");
  // The "(DIR)" pointers and the empty hotspots must be dealt with before the lookup, or each
  // would be reported as a jump to nowhere.
  EXPECT_TRUE(t.warnings.empty());
  EXPECT_EQ(t.index.topics[0].title, "A title");
  EXPECT_EQ(t.index.topics[2].context, "");
  // Without a "$" footnote the title is the node's name.
  EXPECT_EQ(t.index.topics[3].title, "");
}

TEST(TopicPages, ParagraphForms) {
  struct Case {
    const char* what;
    std::string rtf, html;
  };
  // Lengths in the RTF are twips, 20 to a point: "\li720" gives 36pt, "\li730" 36.5pt and
  // "\fi-360" -18pt. A tab column's width runs from where the line starts to the stop: with
  // "\li360\tx1080" it is (1080 - 360) / 20 = 36pt, and with "\fi-2880\li2880\tx2880" the line
  // starts at 0, which gives 144pt. "\fs" counts half points, so "\fs28" is 14pt. The empty "{}"
  // after "\pard" shows nothing and so doesn't count as a part of the paragraph when a heading is
  // looked for.
  const Case cases[] = {
      {"large bold heading", "\\pard{\\fs24\\b Title}\\par\n", "<h1>Title</h1>\n"},
      {"bold heading", "\\pard{\\b Section}\\par\n", "<h2>Section</h2>\n"},
      {"heading with code and a trailing line break", "\\pard{\\fs24\\b Invoking {\\f1 tool}\\line\n}\\par\n",
       "<h1>Invoking <code>tool</code></h1>\n"},
      {"bold text with more is no heading", "\\pard{}{\\b Note} more\\par\n", "<p><b>Note</b> more</p>\n"},
      {"empty paragraph keeps its space", "\\pard{}\\par\n\\par\n", "<br>\n<br>\n"},
      {"centred line", "\\pard\\qc{}Title\\par\n\\pard{}After\\par\n",
       "<p style=\"text-align:center\">Title</p>\n<p>After</p>\n"},
      {"centred groups", "\\pard\\qc{}{\\f1 x} y\\par\n", "<p style=\"text-align:center\"><code>x</code> y</p>\n"},
      {"right flushed, and the next pard ends it", "\\pard\\qr{}Right\\par\nStill\\par\n\\pard{}Left\\par\n",
       "<p style=\"text-align:right\">Right</p>\n<p style=\"text-align:right\">Still</p>\n<p>Left</p>\n"},
      {"indents last until pard", "\\pard\\li720\\fi-360{}one\\par\ntwo\\par\n\\pard{}three\\par\n",
       "<p style=\"margin-left:36pt;text-indent:-18pt\">one</p>\n<p style=\"margin-left:36pt;text-indent:-18pt\">two</p>\n"
       "<p>three</p>\n"},
      {"odd twips", "\\pard\\li730{}x\\par\n", "<p style=\"margin-left:36.5pt\">x</p>\n"},
      {"bullet item", "\\pard\\fi-720\\li720\\tx720{}{\\f2\\'B7}\\tab an item\\par\n",
       "<p style=\"margin-left:36pt;text-indent:-36pt\"><span style=\"display:inline-block;text-indent:0;"
       "min-width:36pt\">&#8226;</span>an item</p>\n"},
      {"menu entry: a link in the column",
       "\\pard\\fi-2880\\li2880\\tx2880{}{\\uldb B}{\\v B}\\tab What B is.\\par\n",
       "<p style=\"margin-left:144pt;text-indent:-144pt\"><span style=\"display:inline-block;text-indent:0;"
       "min-width:144pt\"><a href=\"B.htm\">B</a></span>What B is.</p>\n"},
      {"a second tab is a wide space; a line after a break starts at the margin",
       "\\pard\\li360\\tx1080{}a\\tab b\\tab c\\line\nd\\tab e\\par\n",
       "<p style=\"margin-left:18pt\"><span style=\"display:inline-block;text-indent:0;min-width:36pt\">a</span>b"
       "<span class=\"tab\"></span>c<br><span style=\"display:inline-block;text-indent:0;min-width:36pt\">d</span>e</p>\n"},
      {"a line break at the end leaves an empty line", "\\pard{}* Menu:\\line\n\\par\n",
       "<p>* Menu:<br><br></p>\n"},
      {"a tab without a stop", "\\pard{}a\\tab b\\par\n", "<p>a<span class=\"tab\"></span>b</p>\n"},
      {"preformatted lines", "\\pard\\keep\\f1{}  a  b\\line\n<x> & \"q\"\\par\n\\pard\\f0{}\\par\n",
       "<pre>  a  b\n&lt;x&gt; &amp; &quot;q&quot;</pre>\n<br>\n"},
      {"kept fixed-width paragraph without breaks", "\\pard\\keep\\f1{}one line\\par\n\\pard\\f0{}x\\par\n",
       "<p style=\"font-family:monospace\">one line</p>\n<p>x</p>\n"},
      {"character styles",
       "\\pard{}{\\i it} {\\scaps sc} {\\fs28 big} {\\b\\i both}\\par\n",
       "<p><i>it</i> <span class=\"sc\">sc</span> <span style=\"font-size:14pt\">big</span> <b><i>both</i></b></p>\n"},
      {"a contrary word ends a font", "\\pard{}{\\f1 code\\f0  text}\\par\n", "<p><code>code</code> text</p>\n"},
      {"escapes and 8-bit bytes", "\\pard{}\\'7B\\'7D\\'5C \\'E9 & < > \"\\par\n",
       "<p>{}\\ \xE9 &amp; &lt; &gt; &quot;</p>\n"},
      {"a group open across pard goes on in the next paragraph", "\\pard{}{\\b bold\\par\n\\pard\\li720{}more}\\par\n",
       "<p><b>bold</b></p>\n<p style=\"margin-left:36pt\"><b>more</b></p>\n"},
      {"footnotes and their marks are not shown",
       "K{\\footnote K kw}\n\\pard{}Text+{\\footnote browse:1} end\\par\n", "<p>Text end</p>\n"},
      {"a separate footnote's mark jumps to the footnote topic",
       "\\pard{}Text{\\uldb (1)}{\\v A_Footnotes} on\\par\n", "<p>Text<a href=\"A_Footnotes.htm\">(1)</a> on</p>\n"},
      {"a jump finds its topic without regard to case", "\\pard{}{\\uldb b}{\\v b}\\par\n",
       "<p><a href=\"B.htm\">b</a></p>\n"},
      {"a label without a context is text", "\\pard{}{\\uldb lone} x\\par\n", "<p>lone x</p>\n"},
      {"an empty hotspot shows nothing", "\\pard{}a{\\uldb }{\\v B}b\\par\n", "<p>ab</p>\n"},
      {"a jump into another help file", "\\pard{}{\\uldb The intro}{\\v Intro @other.hlp}\\par\n",
       "<p><a href=\"ms-its:other.chm::/other.html/Intro.htm\">The intro</a></p>\n"},
  };
  // None of these forms may warn, so a jump that fails to find its topic shows up even where the
  // label alone would look right.
  for (const Case& c : cases) {
    std::vector<std::string> warnings;
    EXPECT_EQ(body_of(c.rtf, &warnings), c.html) << c.what;
    EXPECT_TRUE(warnings.empty()) << c.what << ": " << (warnings.empty() ? "" : warnings[0]);
  }
}

// The text before the first "\page" is a prelude, so it becomes body 0 and topic A body 1. The
// alignment must take effect on the paragraph format as it stands when the pass begins.
TEST(TopicPages, CentredFirstParagraphWithoutPard) {
  // The run's first paragraph has no "\pard": its "\qc" stands alone.
  const Translation t = translate("\\qc{}Title\\par\n\\pard{}Text\\par\n" + topic("A", ""));
  ASSERT_EQ(t.bodies.size(), 2u);
  EXPECT_EQ(t.bodies[0], "<p style=\"text-align:center\">Title</p>\n<p>Text</p>\n");
}

TEST(TopicPages, JumpsThatLeadNowhereShowTheirLabelWithOneWarning) {
  std::vector<std::string> warnings;
  // "Gone" fails in the lookup of topics. "Intro @.hlp" fails earlier: once ".hlp" is removed, no
  // file name is left to build a link from.
  EXPECT_EQ(body_of("\\pard{}{\\uldb Gone}{\\v Gone} and {\\uldb Intro}{\\v Intro @.hlp}\\par\n", &warnings),
            "<p>Gone and Intro</p>\n");
  // The whole list is compared, so a second warning for the same jump or a change of order fails
  // too.
  EXPECT_EQ(warnings, (std::vector<std::string>{
                          "Jump to `Gone', which no topic has; its label is shown alone",
                          "Jump to `Intro' in another help file names no file; its label is shown alone"}));
}

// Each entry gives about 65 bytes of HTML, so 3000 of them make some 194,000 bytes: enough for
// spill to hand on two pieces of 65536 bytes or a little more before the topic's last one.
TEST(TopicPages, LongParagraphIsTheSameWrittenLineByLine) {
  // A printed index is one paragraph of many lines, on a page larger than a
  // piece: written as it comes, it reads as written whole.
  std::string rtf = "\\pard{}* Menu:\\line\n";
  std::string html = "<p>* Menu:<br>";
  for (int i = 0; i < 3000; i++) {
    rtf += "* entry " + std::to_string(i) + ": \\tab {\\uldb B}{\\v B}.\\line\n";
    html += "* entry " + std::to_string(i) + ": <span class=\"tab\"></span><a href=\"B.htm\">B</a>.<br>";
  }
  // A line break at the paragraph's end leaves an empty line, hence one "<br>" more than the loop
  // wrote.
  EXPECT_EQ(body_of(rtf + "\\par\n"), html + "<br></p>\n");
  // Ended by the next "\pard" or the next topic, it is closed all the same.
  EXPECT_EQ(body_of(rtf + "\\pard{}x\\par\n"), html + "<br></p>\n<p>x</p>\n");
  // Here the "\page" of topic B ends the paragraph, with no "\par" before it.
  EXPECT_EQ(body_of(rtf), html + "<br></p>\n");
}

TEST(TopicPages, PiecesOfTheFileMayEndAnywhere) {
  // The same RTF read a byte at a time: tokens cut by the reader's pieces come whole.
  const std::string rtf = std::string(kPrologue) + topic("A", "\\pard\\li720{}{\\b x}\\'E9{\\uldb B}{\\v B}\\par\n") +
                          topic("B", "") + "}\n";
  // Hands out one byte per call however much room the caller offers, so that control words, "\'E9"
  // and runs of text are cut at every possible place.
  class Bytewise : public InputStream {
   public:
    explicit Bytewise(std::string text) : text_(std::move(text)) {}
    long read(char* data, std::size_t size, int&) override {
      // A return of 0 means the end of the input; a call with no room also returns 0, but uses up
      // nothing.
      if (at_ == text_.size() || size == 0) return 0;
      *data = text_[at_++];
      return 1;
    }

   private:
    std::string text_;
    std::size_t at_ = 0;
  };
  std::vector<std::string> whole, bytewise;
  for (std::vector<std::string>* bodies : {&whole, &bytewise}) {
    TextInput first(rtf);
    RtfReader first_reader(first.stream());
    // The index is read from the whole text in both rounds, so a difference between the bodies can
    // only come from the second pass.
    const TopicIndex index = index_topics(first_reader);
    PageNames names(index.topics);
    Bytewise bytes(rtf);
    TextInput text(rtf);
    // The cast gives both arms of the conditional the same type, so that the reference binds to
    // the chosen stream itself.
    InputStream& input = bodies == &whole ? text.stream() : static_cast<InputStream&>(bytes);
    RtfReader reader(input);
    // No prelude, which agrees with the fixture: nothing is shown before its first "\page".
    TopicPages pages(reader, names, false, [](int, const std::string&) {});
    pages.run([&](std::size_t topic, const std::string& body, bool) {
      if (bodies->size() == topic) bodies->emplace_back();
      (*bodies)[topic] += body;
      return true;
    });
  }
  EXPECT_EQ(whole, bytewise);
  ASSERT_EQ(whole.size(), 2u);
  // Equal results could still be wrong in the same way, so the content is checked once as well:
  // the indent of 720 twips as 36pt, the escape as the single byte E9, and the link.
  EXPECT_NE(whole[0].find("<p style=\"margin-left:36pt\"><b>x</b>\xE9<a href=\"B.htm\">B</a></p>"), std::string::npos);
}

TEST(TopicIndex, FootnotesGiveContextTitleAndKeywords) {
  // The three extra "K" footnotes of topic A hold a list with uneven blanks, a lone separator and
  // blanks only. Topic X has a title with a nested group, a line end and a trailing blank in it.
  const Translation t = translate(
      "Before the first node.\\par\n" + topic("A", "K{\\footnote K a; b ;  c }\nK{\\footnote K ;}\nK{\\footnote K   }\n") +
      "\\page\\pard Node: {\\b X}, \\keepn Next: {\\uldb }{\\v }\\line\nK{\\footnote K X}\n#{\\footnote X}\n"
      "${\\footnote \\pard{}A {\\f1 long}\n   title }\\par\n");
  // The prelude is topic 0, which moves A to 1 and X to 2.
  ASSERT_EQ(t.index.topics.size(), 3u);
  EXPECT_TRUE(t.index.has_prelude);
  EXPECT_EQ(t.index.topics[1].context, "A");
  // "A" comes from the header's own footnote, then the parts of "a; b ;  c "; the other two
  // footnotes add nothing.
  EXPECT_EQ(t.index.topics[1].keywords, (std::vector<std::string>{"A", "a", "b", "c"}));
  // The nested group's text is part of the title, and the line end with the three blanks after it
  // shrinks to one space.
  EXPECT_EQ(t.index.topics[2].title, "A long title");
  ASSERT_EQ(t.bodies.size(), 3u);
  // The prelude has no header, so its page starts without a navigation bar.
  EXPECT_EQ(t.bodies[0], "<p>Before the first node.</p>\n");
}

}  // namespace
