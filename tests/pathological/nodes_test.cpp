// Node lines held to linear time: nested menus with many cross references,
// repeated Top nodes, long node lines and names, and a Prev walk that many
// nodes of one name repeat.
#include <gtest/gtest.h>

#include <string>

#include "linear_time.h"
#include "text_helpers.h"

namespace {

// A manual of chapters with nine sections each, every pointer left to the
// menus, and ten cross references per node; it must validate cleanly. 2,000
// chapters make 20,001 nodes and 200,000 cross references.
std::string nested_manual(std::size_t chapters) {
  std::string text = "@node Top\n@top Manual\n@menu\n";
  for (std::size_t i = 0; i < chapters; i++) text += "* Chapter " + std::to_string(i) + "::\n";
  text += "@end menu\n\n";
  for (std::size_t i = 0; i < chapters; i++) {
    const std::string chapter = std::to_string(i);
    text += "@node Chapter " + chapter + "\n@chapter Chapter " + chapter + "\n";
    for (int k = 0; k < 10; k++) text += "See @xref{Section " + chapter + "." + std::to_string(k % 9) + "}.\n";
    text += "@menu\n";
    for (int j = 0; j < 9; j++) text += "* Section " + chapter + "." + std::to_string(j) + "::\n";
    text += "@end menu\n\n";
    for (int j = 0; j < 9; j++) {
      const std::string section = chapter + "." + std::to_string(j);
      text += "@node Section " + section + "\n@section Section " + section + "\n";
      for (std::size_t k = 0; k < 10; k++) {
        text += "See @xref{Chapter " + std::to_string((i + k * 7 + static_cast<std::size_t>(j)) % chapters) + "}.\n";
      }
      text += "\n";
    }
  }
  return text;
}

TEST(LinearTimeNodes, NestedMenusWithManyCrossReferences) {
  // Every chapter's Up pointer counts as a reference to Top.
  expect_linear_conversion(
      [](std::size_t n) {
        return LinearInput{.text = nested_manual(n), .options = {"--reference-limit", "100000000"}};
      },
      2000, [](const ConversionResult& result, std::size_t) {
        EXPECT_EQ(result.err.substr(0, 500), "");
        EXPECT_EQ(result.status, 0);
      });
}

// Every Top node line looks ahead for the next menu, which stands at the end.
TEST(LinearTimeNodes, ManyTopNodesBeforeOneMenu) {
  expect_linear_conversion(
      [](std::size_t n) {
        return LinearInput{.text = repeated("@node Top\n@chapter T\nText.\n", n) + "@menu\n* First::\n@end menu\n",
                           .options = {"--no-validate"}};
      },
      20000, [](const ConversionResult& result, std::size_t) { EXPECT_EQ(result.err, ""); });
}

// One menu entry after a long run of cross references at its level, named by
// many nodes: each looks back over the same run for its Prev.
TEST(LinearTimeNodes, ManyNodesOfOneNameAfterManyCrossReferences) {
  expect_linear_conversion(
      [](std::size_t n) {
        return LinearInput{.text = "@node Top\n@top T\n" + repeated("@xref{Top}.\n", n) + "@menu\n* X::\n@end menu\n" +
                                   repeated("@node X\n@chapter X\n", n),
                           .options = {"--no-validate"}};
      },
      10000, [](const ConversionResult& result, std::size_t) { EXPECT_EQ(result.err, ""); });
}

TEST(LinearTimeNodes, NodeLinesOfManyCommas) {
  expect_linear_conversion(
      [](std::size_t n) {
        // The fifth argument on leaves the chapter out of reach: each line lacks its sectioning command.
        return LinearInput{.text = repeated("@node A" + std::string(10000, ',') + "\n@chapter A\n", n / 10000 + 1),
                           .options = {"--no-validate", "--error-limit", "0"}};
      },
      std::size_t{1} << 20, [](const ConversionResult& result, std::size_t n) {
        EXPECT_EQ(result.status, 2);
        EXPECT_TRUE(result.err.starts_with("doc.scv:2: Node `A' requires a sectioning command (e.g. @top).\n")) << n;
      });
}

TEST(LinearTimeNodes, LongNodeNames) {
  expect_linear_conversion(
      [](std::size_t n) {
        std::string text;
        for (std::size_t i = 0; i < n / 100000 + 1; i++) {
          text += "@node " + std::to_string(i) + std::string(100000, 'n') + "\n@chapter C\n";
        }
        return LinearInput{.text = text, .options = {"--no-validate"}};
      },
      std::size_t{1} << 21, [](const ConversionResult& result, std::size_t) { EXPECT_EQ(result.status, 0); });
}

// One node named by every cross reference: its count is one look-up each.
TEST(LinearTimeNodes, OneNodeReferencedOverAndOverAgain) {
  expect_linear_conversion(
      [](std::size_t n) {
        return LinearInput{.text = "@node Top\n@top T\n@menu\n* Target::\n@end menu\n@node Target\n@chapter T\n" +
                                   repeated("@xref{Target}.\n", n)};
      },
      std::size_t{1} << 16, [](const ConversionResult& result, std::size_t n) {
        // The cross references, the menu entry and the Top node's Next.
        EXPECT_EQ(result.err,
                  "./doc.scv:7: Warning: Node `Target' has been referenced " + std::to_string(n + 2) + " times.\n");
        EXPECT_EQ(result.status, 0);
      });
}

// Node lines without names, of commas only, of one name again and again, without
// a sectioning command, and a @top in each: every kind of node line error.
TEST(LinearTimeNodes, NodeLinesInErrorOverAndOverAgain) {
  expect_linear_conversion(
      [](std::size_t n) {
        return LinearInput{.text = "@node Top\n@top T\n" +
                                   repeated("@node\n@node ,,,\n@node Dup\n@chapter D\n@top X\n@node Loose\ntext\n", n),
                           .options = {"--error-limit", "0"},
                           .keep_err = false};
      },
      std::size_t{1} << 12, [](const ConversionResult& result, std::size_t n) {
        EXPECT_EQ(result.status, 2) << n;
        EXPECT_TRUE(is_whole_rtf(result.rtf)) << n;
      });
}

// A menu that never ends, of entries without a colon, with unbalanced
// parentheses, into other files and to nodes that do not exist.
TEST(LinearTimeNodes, MenuNeverEndedOfOddEntries) {
  expect_linear_conversion(
      [](std::size_t n) {
        return LinearInput{.text = "@node Top\n@top T\n@menu\n" +
                                   repeated("* no colon here\n* Par: (a(b c. d\n* F: (file)node.  d\n"
                                            "* (file)X:: d\n* Missing:: d\n",
                                            n),
                           .options = {"--error-limit", "0"},
                           .keep_err = false};
      },
      std::size_t{1} << 12, [](const ConversionResult& result, std::size_t n) {
        EXPECT_EQ(result.status, 2) << n;
        EXPECT_TRUE(is_whole_rtf(result.rtf)) << n;
      });
}

TEST(LinearTimeNodes, LongMenuEntries) {
  for (const char* form : {"::", ": Node."}) {
    expect_linear_conversion(
        [&](std::size_t n) {
          return LinearInput{.text = "@node Top\n@top T\n@menu\n" +
                                     repeated("* " + std::string(100000, 'e') + form + " description\n",
                                              n / 100000 + 1) +
                                     "@end menu\n",
                             .options = {"--no-validate"}};
        },
        std::size_t{1} << 21, [&](const ConversionResult& result, std::size_t n) {
          EXPECT_EQ(result.err, "") << form << " " << n;
          EXPECT_TRUE(is_whole_rtf(result.rtf)) << form << " " << n;
        });
  }
}

// Nodes in a ring whose Next and Prev both lead on: every node's pointers are
// answered wrongly, and each broken link is reported once.
TEST(LinearTimeNodes, PointersInACycle) {
  expect_linear_conversion(
      [](std::size_t n) {
        std::string text = "@node Top\n@top T\n";
        for (std::size_t i = 0; i < n; i++) {
          const std::string next = "N" + std::to_string((i + 1) % n);
          text += "@node N" + std::to_string(i) + ", " + next + ", " + next + ", Top\n@chapter N\n";
        }
        return LinearInput{.text = text, .options = {"--error-limit", "0"}, .keep_err = false};
      },
      std::size_t{1} << 12, [](const ConversionResult& result, std::size_t n) {
        EXPECT_EQ(result.status, 2) << n;
        EXPECT_TRUE(is_whole_rtf(result.rtf)) << n;
      });
}

}  // namespace
