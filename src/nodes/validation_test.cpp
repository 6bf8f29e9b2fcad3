#include "nodes/validation.h"

#include <gtest/gtest.h>

#include <string>

#include "conversion.h"
#include "converter.h"
#include "fake_platform.h"

namespace {

// Validation names the file as found on the search path ("./doc.scv"); the
// reader's own messages use the name as given.

TEST(Validation, MutualPointersAndCompleteMenusGiveNoMessage) {
  // These node lines hold names alone. A node other than Top without an Up would be reported, so
  // the empty result also shows that the pointers were filled in before validation.
  const ConversionResult result = convert_body(
      "@node Top\n@top Manual\n\n@menu\n* A::\n* B::\n@end menu\n\n"
      "@node A\n@chapter A\n\n@menu\n* A1::\n@end menu\n\n"
      "@node A1\n@section A1\n\n@node B\n@chapter B\n@xref{A1}.\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
}

TEST(Validation, MessagesComeNodeByNodeThenReferencesNewestFirstThenWarnings) {
  // B's Prev names X, which does not exist, yet no message about X is expected: checking A's Next
  // has already flagged B's Prev as reported, and check_prev then leaves it alone.
  const ConversionResult result = convert_body(
      "@node Top, A, (DIR), (DIR)\n"  // 2
      "@top T\n"
      "@menu\n"
      "* A::\n"                       // 5
      "* Missing::\n"                 // 6
      "@end menu\n"
      "@node A, B, Top, Top\n"        // 8
      "@chapter A\n"
      "@node B, , X, Top\n"           // 10: its Prev is not checked again
      "@chapter B\n"
      "@xref{Nowhere}.\n"             // 12
      "@node C, , , Top\n"            // 13
      "@chapter C\n");
  EXPECT_EQ(result.err,
            "./doc.scv:8: Node `A''s Next field not pointed back to.\n"
            "./doc.scv:10: This node (`B') is the one with the bad `Prev'.\n"
            "./doc.scv:2: `B' has an Up field of `Top', but `Top' has no menu item for `B'.\n"
            "./doc.scv:2: `C' has an Up field of `Top', but `Top' has no menu item for `C'.\n"
            "./doc.scv:12: Validation error.  `Followed-Reference' field points to node `Nowhere', which doesn't exist.\n"
            "./doc.scv:6: Validation error.  `Menu' field points to node `Missing', which doesn't exist.\n"
            "./doc.scv:13: Warning: Unreferenced node `C'.\n");
  EXPECT_EQ(result.status, 2);
}

TEST(Validation, PrevMustBeAnsweredUnlessItIsTheParent) {
  const ConversionResult result = convert_body(
      "@node Top, A, (DIR), (DIR)\n@top T\n@menu\n* A::\n* B::\n@end menu\n"
      "@node A, , Top, Top\n"  // 8: Prev is the parent, no answer asked
      "@chapter A\n"
      "@node B, , A, Top\n"    // 10
      "@chapter B\n");
  // A has no Next to answer B's Prev, so B's line is reported first and then A's.
  EXPECT_EQ(result.err,
            "./doc.scv:10: Node `B''s Prev field not pointed back to.\n"
            "./doc.scv:8: This node (`A') is the one with the bad `Next'.\n");
}

TEST(Validation, WithoutUpOnlyTheMissingUpAndThePrevTargetAreChecked) {
  const ConversionResult result = convert_body(
      "@node Top\n@top T\n"
      "@node Lone, , Other,\n"  // 4: Other's Next is not asked to point back
      "@chapter L\n"
      "@node Gone, , Nowhere,\n"  // 6
      "@chapter G\n"
      "@node Other, , , Top\n"  // 8
      "@chapter O\n");
  // Lone's Prev is counted before the missing Up ends the check, so Other is not among the
  // unreferenced nodes.
  EXPECT_EQ(result.err,
            "./doc.scv:4: Node `Lone' is missing an \"Up\" field.\n"
            "./doc.scv:6: Validation error.  `Prev' field points to node `Nowhere', which doesn't exist.\n"
            "./doc.scv:6: Node `Gone' is missing an \"Up\" field.\n"
            "./doc.scv:2: `Other' has an Up field of `Top', but `Top' has no menu item for `Other'.\n"
            "./doc.scv:4: Warning: Unreferenced node `Lone'.\n"
            "./doc.scv:6: Warning: Unreferenced node `Gone'.\n");
}

TEST(Validation, NamesInOtherFilesAreNeverLookedUp) {
  // With its Up in another file, A is not asked for a menu item. References into other files count
  // for no node here, which leaves A unreferenced.
  const ConversionResult result = convert_body(
      "@node Top\n@top T\n@menu\n* Far: (other)Node.\n@end menu\n@xref{(other)Node}.\n"
      "@node A, (x)N, (x)P, (x)U\n"  // 8
      "@chapter A\n");
  EXPECT_EQ(result.err, "./doc.scv:8: Warning: Unreferenced node `A'.\n");
}

TEST(Validation, ACrossReferenceFromTheParentStandsInForTheMenuItem) {
  // The reference stands in Top, which is A's Up node, and that is all check_up asks of it.
  const ConversionResult result = convert_body(
      "@node Top, A, (DIR), (DIR)\n@top T\nSee @xref{A}.\n"
      "@node A, , Top, Top\n@chapter A\n");
  EXPECT_EQ(result.err, "");
}

TEST(Validation, ExemptNodesAreSkippedAndAskNoBackPointer) {
  // None of Ex's three pointers leads to a node, and Unused is neither in a menu nor referred to;
  // each would be reported for an ordinary node. Top's Next is not asked for an answer either,
  // because its target is exempt.
  const ConversionResult result = convert_body(
      "@node Top, Ex, (DIR), (DIR)\n@top T\n@menu\n* Ex::\n@end menu\n"
      "@nwnode Ex, Nowhere, Bad, Gone\n@chapter E\n"
      "@nwnode Unused, , , Top\n@chapter U\n");
  EXPECT_EQ(result.err, "");
}

TEST(Validation, ReferencesBeyondTheLimitAreReported) {
  // The cross reference stands in A itself and still counts, which makes three.
  const std::string document =
      "@node Top, A, (DIR), (DIR)\n@top T\n@menu\n* A::\n@end menu\n"
      "@node A, , Top, Top\n"  // 7: Next of Top, the menu item and the cross reference
      "@chapter A\n@xref{A}.\n";
  EXPECT_EQ(convert_body(document, {"--reference-limit", "2"}).err,
            "./doc.scv:7: Warning: Node `A' has been referenced 3 times.\n");
  // A count equal to the limit is accepted; only a higher one is reported.
  EXPECT_EQ(convert_body(document, {"--reference-limit", "3"}).err, "");
  EXPECT_EQ(convert_body(document, {"--reference-limit", "2", "--no-warn"}).err, "");
}

TEST(Validation, MessagesNameTheFileWhereTheNodeOrReferenceStands) {
  const ConversionResult result = convert_body(
      "@node Top, A, (DIR), (DIR)\n@top T\n@menu\n* A::\n* B::\n@end menu\n"
      "@node A, B, Top, Top\n"  // 8
      "@chapter A\n"
      "@include inc.scv\n",
      {}, {{"inc.scv", "@node B, , Top, Top\n@chapter B\n@xref{Missing}.\n"}});
  // Lines of an included file count from 1. The first two messages show file and line moving
  // together from A to B.
  EXPECT_EQ(result.err,
            "./doc.scv:8: Node `A''s Next field not pointed back to.\n"
            "./inc.scv:1: This node (`B') is the one with the bad `Prev'.\n"
            "./inc.scv:3: Validation error.  `Followed-Reference' field points to node `Missing', which doesn't exist.\n");
}

// References made in turn in two files: each message names the file of its own reference.
TEST(Validation, ReferencesOfAlternatingFilesNameTheirOwnFile) {
  // Newest first, the records come from doc, inc and doc again, so the file name has to change at
  // every step.
  const ConversionResult result = convert_body(
      "@node Top, , (DIR), (DIR)\n@top T\n@xref{Lost}.\n"  // 4
      "@include inc.scv\n"
      "@xref{Gone}.\n",  // 6
      {}, {{"inc.scv", "@xref{Missing}.\n"}});
  EXPECT_EQ(result.err,
            "./doc.scv:6: Validation error.  `Followed-Reference' field points to node `Gone', which doesn't exist.\n"
            "./inc.scv:1: Validation error.  `Followed-Reference' field points to node `Missing', which doesn't "
            "exist.\n"
            "./doc.scv:4: Validation error.  `Followed-Reference' field points to node `Lost', which doesn't exist.\n");
}

TEST(Validation, OnlyWhenEnabled) {
  // Without options this gives exactly one message, so an empty result shows that the option
  // turned validation off.
  const std::string document = "@node Top\n@top T\n@xref{Nowhere}.\n";
  EXPECT_EQ(convert_body(document, {"--no-validate"}).err, "");
  EXPECT_EQ(convert_body(document, {"--no-pointer-validate"}).err, "");
  EXPECT_EQ(convert_body(document).err,
            "./doc.scv:4: Validation error.  `Followed-Reference' field points to node `Nowhere', which doesn't "
            "exist.\n");
}

// The help compiler tells context strings apart without regard to case.
TEST(Validation, NamesThatShareAContextStringAreReportedAfterTheRest) {
  const ConversionResult result = convert_body(
      "@node Top, Q&A, (DIR), (DIR)\n@top T\n@menu\n* Q&A::\n* Q A::\n* q_a::\n@end menu\n"
      "@node Q&A, Q A, Top, Top\n@chapter 1\n"  // 9
      "@node Q A, q_a, Q&A, Top\n@chapter 2\n"  // 11
      "@node q_a, , Q A, Top\n@chapter 3\n"     // 13
      "@nwnode Q-a, , , Top\n@chapter 4\n"      // 15: exempt nodes count too
      "@node Alone, , , Top\n@chapter 5\n");    // 17
  // All four names fold to "q_a". Each later node is paired with the first, Q&A, not with the one
  // before it, so four nodes give three warnings, and the string shown is the first node's in its
  // own case.
  EXPECT_EQ(result.err,
            "./doc.scv:2: `Alone' has an Up field of `Top', but `Top' has no menu item for `Alone'.\n"
            "./doc.scv:17: Warning: Unreferenced node `Alone'.\n"
            "./doc.scv:11: Warning: Nodes `Q&A' and `Q A' have the same context string `Q_A'.\n"
            "./doc.scv:13: Warning: Nodes `Q&A' and `q_a' have the same context string `Q_A'.\n"
            "./doc.scv:15: Warning: Nodes `Q&A' and `Q-a' have the same context string `Q_A'.\n");
}

TEST(Validation, RestoresTheFileNameAndCountsEachAcceptedPointer) {
  FakePlatform fake;
  Converter cv{fake};
  // The converter is handed the address, not the text, so the string has to outlive its use there.
  static const std::string node_file = "./part.scv";
  cv.input.node_file_name = &node_file;
  // The pointers go in as Prev, Next, Up, whereas a node line has Next, Prev, Up.
  add_node(cv, "Top", "", "A", "(DIR)", 3, false);
  add_node(cv, "A", "Top", "", "Top", 9, false);
  cv.input.file_name = "reading.scv";
  validate_nodes(cv);
  EXPECT_EQ(cv.input.file_name, "reading.scv");
  EXPECT_EQ(lookup_node(cv, "Top")->reference_count, 2);  // A's Prev and Up
  EXPECT_EQ(lookup_node(cv, "A")->reference_count, 1);    // Top's Next
  // No reference was recorded, and Top's Next does not stand in for a menu item.
  EXPECT_EQ(fake.err, "./part.scv:3: `A' has an Up field of `Top', but `Top' has no menu item for `A'.\n");
}

// Pointers may lead round in a ring: each is checked once, where it stands,
// and a ring whose links are mutual gives nothing but the one broken entry.
TEST(Validation, PointersInACycleAreCheckedOnceEach) {
  const ConversionResult result = convert_body(
      "@node Top, A, (DIR), (DIR)\n@top T\n@menu\n* A::\n* B::\n* C::\n@end menu\n"
      "@node A, B, C, Top\n@chapter A\n"   // 9: its Prev leads round to C, not back to Top
      "@node B, C, A, Top\n@chapter B\n"   // 11
      "@node C, A, B, Top\n@chapter C\n");  // 13
  // A's Prev answers C's Next, so only Top's Next goes unanswered. A's own Prev is then skipped as
  // already reported.
  EXPECT_EQ(result.err,
            "./doc.scv:2: Node `Top''s Next field not pointed back to.\n"
            "./doc.scv:9: This node (`A') is the one with the bad `Prev'.\n");
  // There is no warning among the messages, so the errors alone give this status.
  EXPECT_EQ(result.status, 2);
}

}  // namespace
