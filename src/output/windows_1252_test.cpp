#include "output/windows_1252.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conversion.h"
#include "driver/diagnostics.h"

namespace {

TEST(Utf8, WellFormedCharactersAndTheBytesThatFormNone) {
  struct Case {
    std::string bytes;
    char32_t code;
    int length;
  };
  const std::vector<Case> cases = {
      {"\xC3\xA9x", 0xE9, 2},
      {"\xC2\x80", 0x80, 2},               // the first of two bytes
      {"\xDF\xBF", 0x7FF, 2},              // the last of two
      {"\xE0\xA0\x80", 0x800, 3},          // the first of three
      {"\xE2\x82\xAC", 0x20AC, 3},
      {"\xED\x9F\xBF", 0xD7FF, 3},         // below the surrogates
      {"\xEE\x80\x80", 0xE000, 3},         // above them
      {"\xEF\xBF\xBF", 0xFFFF, 3},
      {"\xF0\x90\x80\x80", 0x10000, 4},
      {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4},   // the last code point
      {"\xC0\xAF", 0, 0},                  // overlong forms
      {"\xC1\xBF", 0, 0},
      {"\xE0\x9F\xBF", 0, 0},
      {"\xF0\x8F\xBF\xBF", 0, 0},
      {"\xED\xA0\x80", 0, 0},              // a surrogate
      {"\xED\xBF\xBF", 0, 0},
      {"\xF4\x90\x80\x80", 0, 0},          // past U+10FFFF
      {"\xF5\x80\x80\x80", 0, 0},
      {"\xFF", 0, 0},
      {"\x80", 0, 0},                      // a continuation alone
      {"\xC3", 0, 0},                      // cut short
      {"\xE2\x82", 0, 0},
      {"\xC3x", 0, 0},
      {"\xE2\x82x", 0, 0},
      {"a", 0, 0},
  };
  for (const Case& c : cases) {
    const Utf8Character character = decode_utf8(c.bytes);
    EXPECT_EQ(character.length, c.length) << c.bytes;
    if (c.length != 0) {
      EXPECT_EQ(static_cast<unsigned>(character.code), static_cast<unsigned>(c.code)) << c.bytes;
    }
  }
}

TEST(Windows1252, TheByteOfEachCodePointItHas) {
  EXPECT_EQ(windows_1252_byte(0xE9), 0xE9);
  EXPECT_EQ(windows_1252_byte(0xA0), 0xA0);
  EXPECT_EQ(windows_1252_byte(0xFF), 0xFF);
  EXPECT_EQ(windows_1252_byte(0x20AC), 0x80);  // the euro sign
  EXPECT_EQ(windows_1252_byte(0x201C), 0x93);
  EXPECT_EQ(windows_1252_byte(0x2122), 0x99);
  EXPECT_EQ(windows_1252_byte(0x0178), 0x9F);
  // The C1 controls, the five bytes the set leaves undefined among them, and beyond.
  for (char32_t code : {0x80U, 0x81U, 0x8DU, 0x9FU, 0x100U, 0x2028U, 0xFEFFU, 0x1F600U}) {
    EXPECT_EQ(windows_1252_byte(code), 0) << static_cast<unsigned>(code);
  }
  // Every byte from 0x80 to 0xFF that the set defines is some code point's.
  int defined = 0;
  for (char32_t code = 0x80; code < 0x2200; code++) defined += windows_1252_byte(code) != 0;
  EXPECT_EQ(defined, 128 - 5);
}

TEST(Windows1252, TextTakesEachCharacterAsItsByteAndLeavesOtherBytes) {
  std::vector<char32_t> unmapped;
  EXPECT_EQ(to_windows_1252("Mar\xC3\xA9""es \xE2\x82\xAC""5 \xE2\x80\x9Cq\xE2\x80\x9D", &unmapped),
            "Mar\xE9""es \x80""5 \x93q\x94");
  EXPECT_TRUE(unmapped.empty());
  // Latin-1 and Windows-1252 bytes form no character: they stay.
  EXPECT_EQ(to_windows_1252("caf\xE9 \x80 \xC3x \xE2\x82 \xC0\xAF \xED\xA0\x80 \xC3"),
            "caf\xE9 \x80 \xC3x \xE2\x82 \xC0\xAF \xED\xA0\x80 \xC3");
  EXPECT_EQ(to_windows_1252("a\xC2\x80 \xC4\x80\xF0\x9F\x98\x80\xC4\x80", &unmapped), "a? ???");
  EXPECT_EQ(unmapped, (std::vector<char32_t>{0x80, 0x100, 0x1F600, 0x100}));
}

TEST(Windows1252, TheFlushWritesMarkedCharactersAsTheirBytes) {
  const auto converted = [](std::string bytes) {
    bytes.resize(convert_marked_characters(bytes.data(), bytes.size()));
    return bytes;
  };
  EXPECT_EQ(converted("Mar\\'c3\\'A9es\\par"), "Mar\\'E9es\\par");
  EXPECT_EQ(converted("{\\b \\'e2\\'82\\'AC}\\'f0\\'9F\\'98\\'80"), "{\\b \\'80}?");
  EXPECT_EQ(converted("\\'c4\\'80"), "?");
  // Unmarked escapes are single bytes, whatever follows them.
  EXPECT_EQ(converted("\\'C3\\'A9 \\'E9"), "\\'C3\\'A9 \\'E9");
  // A mark whose continuations were cut off, or no longer continue it: the byte as itself.
  EXPECT_EQ(converted("\\'c3"), "\\'C3");
  EXPECT_EQ(converted("\\'c3x"), "\\'C3x");
  EXPECT_EQ(converted("\\'e2\\'82"), "\\'E2\\'82");
  EXPECT_EQ(converted("\\'c3\\'41"), "\\'C3\\'41");
  // An escaped backslash is no escape's start.
  EXPECT_EQ(converted("\\\\'c3\\'A9"), "\\\\'c3\\'A9");
}

std::string body_of(const std::string& text, const std::vector<std::string>& options = {}) {
  return rtf_body(convert_body(text, options).rtf);
}

TEST(Utf8Documents, CharactersBecomeTheirBytesSingleBytesStay) {
  EXPECT_EQ(body_of("Mar\xC3\xA9""es \xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D\n"),
            "Mar\\'E9es \\'80 \\'93q\\'94\\par\n\\par\n");
  // Windows-1252 and Latin-1 text writes its bytes as before.
  EXPECT_EQ(body_of("Mar\xE9""es \x80 \xC3x \xA9\n"), "Mar\\'E9es \\'80 \\'C3x \\'A9\\par\n\\par\n");
  // Overlong forms, surrogates, code points past U+10FFFF and stray bytes form no character.
  EXPECT_EQ(body_of("\xC0\xAF \xE0\x80\xAF \xED\xA0\x80 \xF4\x90\x80\x80 \x80\xBF\n"),
            "\\'C0\\'AF \\'E0\\'80\\'AF \\'ED\\'A0\\'80 \\'F4\\'90\\'80\\'80 \\'80\\'BF\\par\n\\par\n");
  // Valid but for the last byte of the file.
  ConversionResult cut = convert_body("\xC3\xA9t\xC3\xA9\xE2\x82");
  EXPECT_EQ(rtf_body(cut.rtf), "\\'E9t\\'E9\\'E2\\'82\\par\n\\par\n");
  EXPECT_EQ(cut.err, "");
  EXPECT_TRUE(is_whole_rtf(cut.rtf));
  // A non-breaking space never continues a character, though its byte would.
  EXPECT_EQ(body_of("@w{\xC3 b} @w{\xC3\xA9 b}\n"), "\\'C3\\'A0b \\'E9\\'A0b\\par\n\\par\n");
  // A character split by markup is two bytes.
  EXPECT_EQ(body_of("\xC3@code{\xA9}\n"), "\\'C3{\\f1 \\'A9}\\par\n\\par\n");
}

TEST(Utf8Documents, ACharacterTheSetLacksIsAQuestionMarkReportedOncePerFile) {
  const std::string text = "a\xC2\x80 b\xC4\x80\nc\xC4\x80 \xF0\x9F\x98\x80\n";
  ConversionResult r = convert_body(text);
  EXPECT_EQ(rtf_body(r.rtf), "a? b? c? ?\\par\n\\par\n");
  EXPECT_EQ(r.err,
            "doc.scv:2: Warning: Character U+0080 has no form in the help file's character set; `?' written.\n"
            "doc.scv:2: Warning: Character U+0100 has no form in the help file's character set; `?' written.\n"
            "doc.scv:3: Warning: Character U+1F600 has no form in the help file's character set; `?' written.\n");
  EXPECT_EQ(r.status, 0);
  ConversionResult quiet = convert_body(text, {"--no-warn"});
  EXPECT_EQ(quiet.err, "");
  EXPECT_EQ(quiet.rtf, r.rtf);
  // An included file is part of the input file: a character reported in one is not reported again.
  ConversionResult included =
      convert_body("\xC4\x80\n@include u.scv\n\xC4\x81\n", {}, {{"u.scv", "\xC4\x80 \xC4\x81\n"}});
  EXPECT_EQ(included.err,
            "doc.scv:2: Warning: Character U+0100 has no form in the help file's character set; `?' written.\n"
            "./u.scv:1: Warning: Character U+0101 has no form in the help file's character set; `?' written.\n");
  // The next input file of the run reports its own.
  ConversionResult two = run_words({"one.scv", "two.scv"}, {{"one.scv", "@setfilename one.rtf\n\xC4\x80\n"},
                                                            {"two.scv", "@setfilename two.rtf\n\xC4\x80\n"}});
  EXPECT_EQ(two.err,
            "one.scv:2: Warning: Character U+0100 has no form in the help file's character set; `?' written.\n"
            "two.scv:2: Warning: Character U+0100 has no form in the help file's character set; `?' written.\n");
}

TEST(Utf8Documents, ALatin1FileIncludedFromAUtf8File) {
  ConversionResult r = convert_body("\xC3\xA9\n@include l1.scv\n\xC3\xA9\n", {}, {{"l1.scv", "\xE9t\xE9 \xC0\n"}});
  // The included file's last line and the line after the @include make one paragraph.
  EXPECT_EQ(rtf_body(r.rtf), "\\'E9\\par\n\\par\n\\pard{}\\'E9t\\'E9 \\'C0 \\'E9\\par\n\\par\n");
  EXPECT_EQ(r.err, "");
}

TEST(Utf8Documents, AByteOrderMarkAtTheStartOfAFileIsDropped) {
  ConversionResult r = convert_document("\xEF\xBB\xBF@setfilename doc.rtf\nx\n@include i.scv\n",
                                        {}, {{"i.scv", "\xEF\xBB\xBF""caf\xE9\n"}});
  EXPECT_EQ(rtf_body(r.outputs["doc.rtf"]), "x\\par\n\\par\n\\pard{}caf\\'E9\\par\n\\par\n");
  EXPECT_EQ(r.err, "");
  // A mark alone leaves an empty file.
  ConversionResult alone = convert_document("\xEF\xBB\xBF", {"-o", "out.rtf"});
  EXPECT_EQ(alone.status, 0);
  EXPECT_EQ(rtf_body(alone.outputs["out.rtf"]), "");
  EXPECT_TRUE(is_whole_rtf(alone.outputs["out.rtf"]));
  // Elsewhere it is a character the set lacks.
  ConversionResult inside = convert_body("a\xEF\xBB\xBF""b\n");
  EXPECT_EQ(rtf_body(inside.rtf), "a?b\\par\n\\par\n");
  EXPECT_EQ(inside.err,
            "doc.scv:2: Warning: Character U+FEFF has no form in the help file's character set; `?' written.\n");
}

TEST(Utf8Documents, NamesKeepTheirBytesAndAreWrittenInTheHelpFilesSet) {
  const std::string body = body_of("@node Caf\xC3\xA9\n@chapter Caf\xC3\xA9\n@cindex \xC3\xA9t\xC3\xA9\n");
  EXPECT_NE(body.find("Node: {\\b Caf\\'E9}"), std::string::npos) << body;
  EXPECT_NE(body.find("K{\\footnote K Caf\\'E9}"), std::string::npos) << body;
  EXPECT_NE(body.find("K{\\footnote K \\'E9t\\'E9}"), std::string::npos) << body;
  // The context string comes from the name's bytes.
  EXPECT_NE(body.find("#{\\footnote Caf__}"), std::string::npos) << body;
  // An @value name is looked up, and shown, as the bytes it wrote.
  ConversionResult value = convert_body("@value{\xC3\xA9}\n");
  EXPECT_EQ(rtf_body(value.rtf), "\\'7BNo Value For \"\\'5C'C3\\'5C'A9\"\\'7D\\par\n\\par\n");
  EXPECT_EQ(value.err, "doc.scv:2: Warning: Variable `\\'C3\\'A9' is not set.\n");
}

TEST(Utf8Documents, TheHelpProjectAndContentsFilesAreWrittenInTheSet) {
  const std::string document =
      "@setfilename doc.rtf\n@settitle Mar\xC3\xA9""es \xC4\x80\n@node Top\n@top Caf\xC3\xA9\n@menu\n* Sub::\n@end menu\n"
      "@node Sub\n@chapter \xE2\x82\xAC""s\n";
  ConversionResult r = run_words({"--hpj", "--contents", "doc.scv"}, {{"doc.scv", document}});
  EXPECT_NE(r.outputs["doc.hpj"].find("TITLE=Mar\xE9""es ?\n"), std::string::npos) << r.outputs["doc.hpj"];
  EXPECT_EQ(r.outputs["doc.cnt"], ":Base doc.hlp\n:Title Mar\xE9""es ?\n1 Caf\xE9=Top\n1 \x80s=Sub\n");
  EXPECT_EQ(r.err,
            "doc.scv:2: Warning: Character U+0100 has no form in the help file's character set; `?' written.\n");
}

// With the fill column at 10 (the run's first paragraph starts at column 0,
// and a break leaves its space before the newline): a UTF-8 character takes
// one column where a single byte takes two.
TEST(Utf8Documents, ACharacterCountsOneColumn) {
  const std::vector<std::string> fill = {"--fill-column", "10", "--no-warn"};
  EXPECT_EQ(body_of("aaaa \xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9 bb\n", fill), "aaaa \\'E9\\'E9\\'E9\\'E9 \nbb\\par\n\\par\n");
  EXPECT_EQ(body_of("aaaa \xE9\xE9\xE9\xE9 bb\n", fill), "aaaa \n\\'E9\\'E9\\'E9\\'E9 \nbb\\par\n\\par\n");
  // Characters carried onto the next line by a break count one column each there too.
  EXPECT_EQ(body_of("aaaa \xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9 b cc\n", fill),
            "aaaa \n\\'E9\\'E9\\'E9\\'E9\\'E9\\'E9 b \ncc\\par\n\\par\n");
  // So do characters of three and four bytes.
  EXPECT_EQ(body_of("\xE2\x82\xAC\xF0\x9F\x98\x80 aaaa bb\n", fill), "\\'80? aaaa bb\\par\n\\par\n");
  // A character's bytes before its last count two columns each as they come,
  // as single bytes do: one of four bytes at column 8 needs the next line,
  // where it and the two before it count three columns ("c" ends at 10).
  EXPECT_EQ(body_of("aaaa \xE2\x82\xAC\xE2\x82\xAC\xF0\x9F\x98\x80 bbbb c\n", fill),
            "aaaa \n\\'80\\'80? bbbb c\\par\n\\par\n");
}

// The paths that write text into the RTF file, put_char's byte by byte and
// emit_escaped's whole text, with the flush after them, give what the text
// conversion gives, escaped: for texts of random bytes from characters,
// their pieces and stray bytes.
TEST(Utf8Documents, EveryWriterGivesWhatTheTextConversionGives) {
  const std::vector<std::string> pieces = {"a", "\\", "\xC3", "\xA9", "\xE2", "\x82", "\xAC", "\x80",
                                           "\xF0", "\x9F", "\x98", "\xC4", "\xED", "\xA0", "\xEF\xBB\xBF"};
  const auto escaped = [](const std::string& text) {
    std::string rtf;
    for (char c : text) {
      const unsigned char byte = static_cast<unsigned char>(c);
      if (byte >= 0x80 || c == '{' || c == '}' || c == '\\') {
        rtf += format_text("\\'%02X", byte);
      } else {
        rtf += c;
      }
    }
    return rtf;
  };
  unsigned seed = 12345;
  for (int round = 0; round < 300; round++) {
    std::string text = "x";
    const int length = 1 + static_cast<int>((seed = seed * 1103515245 + 12345) >> 16) % 12;
    for (int i = 0; i < length; i++) text += pieces[((seed = seed * 1103515245 + 12345) >> 16) % pieces.size()];
    const std::string expected = escaped(to_windows_1252(text));
    EXPECT_EQ(body_of(text + "\n", {"--no-warn"}), expected + "\\par\n\\par\n") << escaped(text);
    const std::string node = body_of("@node " + text + "\n", {"--no-warn"});
    EXPECT_NE(node.find("K{\\footnote K " + expected + "}"), std::string::npos) << escaped(text) << node;
  }
}

}  // namespace
