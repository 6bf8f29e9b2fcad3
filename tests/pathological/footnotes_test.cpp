// Footnotes held to linear time: many in one node, one very long one, and
// many whose closing brace never comes.
#include <gtest/gtest.h>

#include <string>

#include "linear_time.h"

namespace {

// Each test scales one dimension of footnote input with n, hands a builder and a check to
// expect_linear_conversion, and lets it time sizes n and 4n. The helper may double n first and
// runs the check once per size, so the checks compute what they expect from the n they are given.
// The kTop node opens each document, so that the footnotes belong to a node.
std::string repeated(const std::string& piece, std::size_t times) {
  std::string text;
  text.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; i++) text += piece;
  return text;
}

const std::string kTop = "@node Top\n@top Manual\n";

TEST(LinearTimeFootnotes, ManyInOneNode) {
  for (const char* style : {"end", "separate"}) {
    // The lambdas hold style by reference, which works because the helper calls them only before
    // it returns.
    expect_linear_conversion(
        [&](std::size_t n) {
          return LinearInput{.text = kTop + repeated("Text@footnote{A note.}\n", n),
                             .options = {"--footnote-style", style},
                             .files = {},
                             .keep_err = true};
        },
        10000, [&](const ConversionResult& result, std::size_t n) {
          EXPECT_EQ(result.status, 0) << style << " " << n << "\n" << result.err;
          // The last number must equal n, as in "(10000)  A note.": a note lost, or numbering that
          // restarts within the node, would fail here.
          const std::string last = "(" + std::to_string(n) + ")  A note.";
          EXPECT_NE(result.rtf.find(last), std::string::npos) << style << " " << n;
        });
  }
}

// Separate style in every node of a manual: each mark jumps to its node's
// footnote topic, and the topics pass validation.
TEST(LinearTimeFootnotes, SeparateStyleInManyNodes) {
  expect_linear_conversion(
      [](std::size_t n) {
        std::string text = "@node Top\n@top Manual\n@menu\n";
        for (std::size_t i = 0; i < n; i++) text += "* N" + std::to_string(i) + "::\n";
        text += "@end menu\n";
        for (std::size_t i = 0; i < n; i++) {
          text += "@node N" + std::to_string(i) + "\n@chapter C\nText@footnote{A note.} more@footnote{B.}\n";
        }
        return LinearInput{.text = text, .options = {"--footnote-style", "separate"}, .files = {}, .keep_err = true};
      },
      10000, [](const ConversionResult& result, std::size_t n) {
        // The one message is for the Up pointers of the chapters; none is for a footnote topic.
        EXPECT_EQ(result.err, "./doc.scv:2: Warning: Node `Top' has been referenced " + std::to_string(n + 1) + " times.\n")
            << n;
        EXPECT_EQ(result.status, 0) << n;
        const std::string last = "N" + std::to_string(n - 1);
        const std::string marks = "Text{\\uldb (1)}{\\v " + last + "_Footnotes} more{\\uldb (2)}{\\v " + last + "_Footnotes}";
        EXPECT_NE(result.rtf.find(marks), std::string::npos) << n;
        EXPECT_NE(result.rtf.find("#{\\footnote " + last + "_Footnotes}"), std::string::npos) << n;
      });
}

TEST(LinearTimeFootnotes, OneLongFootnote) {
  expect_linear_conversion(
      [](std::size_t n) {
        // Every repeated line closes its own two braces, so only the footnote's brace stays open
        // until the final one; at n = 65536 the note holds 65536 lines, about 1.4 MB.
        return LinearInput{.text = kTop + "T@footnote{" + repeated("word @code{x @var{y}}\n", n) + "}\n",
                           .options = {},
                           .files = {},
                           .keep_err = true};
      },
      std::size_t{1} << 16, [](const ConversionResult& result, std::size_t n) {
        // Messages are cut to 200 characters to keep a failure report readable.
        EXPECT_EQ(result.status, 0) << n << "\n" << result.err.substr(0, 200);
        EXPECT_NE(result.rtf.find("(1)  word"), std::string::npos) << n;
      });
}

TEST(LinearTimeFootnotes, ManyWithoutClosingBrace) {
  expect_linear_conversion(
      [](std::size_t n) {
        // Each command opens inside the one before, since nothing closes. Messages may grow with
        // n, so they are not kept and the check rests on the status alone.
        return LinearInput{.text = kTop + repeated("@footnote{x\n", n),
                           .options = {"--error-limit", "0"},
                           .files = {},
                           .keep_err = false};
      },
      std::size_t{1} << 14, [](const ConversionResult& result, std::size_t n) { EXPECT_EQ(result.status, 2) << n; });
}

// A footnote in a footnote in a footnote in every node: the innermost is
// refused each time, and the nested ones number on.
TEST(LinearTimeFootnotes, FootnotesNestedTooDeeplyInEveryNode) {
  for (const char* style : {"end", "separate"}) {
    expect_linear_conversion(
        [&](std::size_t n) {
          std::string text = kTop;
          for (std::size_t i = 0; i < n; i++) {
            // The three commas leave Next and Prev empty and name Top as Up. Nesting depth is
            // fixed at three, so only the number of nodes grows with n.
            text += "@node N" + std::to_string(i) + ",,,Top\n@chapter N\nT@footnote{a@footnote{b@footnote{c}}}\n";
          }
          return LinearInput{.text = text, .options = {"--footnote-style", style, "--no-validate", "--error-limit", "0"},
                             .keep_err = false};
        },
        std::size_t{1} << 12, [&](const ConversionResult& result, std::size_t n) {
          // The braces balance here; the status comes from the refused innermost footnotes.
          EXPECT_EQ(result.status, 2) << style << " " << n;
          EXPECT_TRUE(is_whole_rtf(result.rtf)) << style << " " << n;
        });
  }
}

}  // namespace
