/*
 * Checks scan_braced_text, which looks for the brace that closes the one at a given position and
 * counts the newlines on the way. The tests hand it small sources made by source_of, together with
 * an UnclosedBraces that carries what a failed scan learnt into later calls. Answers given with
 * that memory are compared with answers given without it, and the memory of one source must not
 * answer for another.
 */
#include "footnotes/footnote_braces.h"

#include <gtest/gtest.h>

#include <string>

#include "reader/input_sources.h"

namespace {

// The Input borrows the string's bytes, so the string must outlive it; a temporary would leave
// in.text dangling.
Input source_of(const std::string& text, unsigned serial) {
  Input in;
  in.text = text.c_str();
  in.len = static_cast<long>(text.size());
  in.serial = serial;
  return in;
}

TEST(FootnoteBraces, ClosesAtTheMatchingBraceCountingNewlines) {
  const std::string text = "{a{b\n}\nc}d}";
  Input in = source_of(text, 1);
  UnclosedBraces unclosed;
  const BracedText found = scan_braced_text(in, 0, unclosed);
  EXPECT_EQ(found.close, 8);
  EXPECT_EQ(found.newlines, 2);
}

// After a failed scan the braces that follow are answered from what it
// learnt: every answer must be the one a scan of its own gives.
TEST(FootnoteBraces, AnswersAfterAFailedScanEqualFreshScans) {
  const char* texts[] = {
      "{a{b{c",           "{{}{\n{}}\n{",         "{x}{y\n{z}}{",      "{\n{\n}\n{\n}",
      "{}}{{}}{{\n}{}{", "{a\n{b}\n{c\n{d}}}\n", "{{{{}}}}{",          "{}{}{}{",
  };
  unsigned serial = 1;
  for (const char* raw : texts) {
    const std::string text = raw;
    for (std::size_t first = 0; first < text.size(); first++) {
      if (text[first] != '{') continue;
      Input in = source_of(text, serial++);
      UnclosedBraces unclosed;
      scan_braced_text(in, static_cast<long>(first), unclosed);
      // Starting at first itself asks about the same brace twice, so a repeated question is
      // covered as well.
      for (std::size_t later = first; later < text.size(); later++) {
        if (text[later] != '{') continue;
        UnclosedBraces fresh;
        Input other = source_of(text, serial++);
        const BracedText expected = scan_braced_text(other, static_cast<long>(later), fresh);
        const BracedText got = scan_braced_text(in, static_cast<long>(later), unclosed);
        EXPECT_EQ(got.close, expected.close) << text << " from " << first << " at " << later;
        EXPECT_EQ(got.newlines, expected.newlines) << text << " from " << first << " at " << later;
      }
    }
  }
}

// Position 0 fails in "{{" but closes at 1 in "{}": an answer carried over would be -1.
TEST(FootnoteBraces, AnotherSourceIsScannedAfresh) {
  const std::string open = "{{", closed = "{}";
  UnclosedBraces unclosed;
  Input first = source_of(open, 1);
  EXPECT_EQ(scan_braced_text(first, 0, unclosed).close, -1);
  Input second = source_of(closed, 2);
  EXPECT_EQ(scan_braced_text(second, 0, unclosed).close, 1);
}

}  // namespace
