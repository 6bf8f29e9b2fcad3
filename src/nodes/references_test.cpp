/*
 * Checks the backward search through the reference list and the text shown for reference kinds.
 * Records are numbered from 0 in the order they are added, and the expected results are those
 * positions.
 */
#include "nodes/references.h"

#include <gtest/gtest.h>

#include "converter.h"
#include "fake_platform.h"

namespace {

TEST(References, FindReferenceToWalksFromTheGivenRecordTowardsOlderOnes) {
  FakePlatform fake;
  Converter cv{fake};
  const char* targets[] = {"A", "B", "A", "C", "A"};  // positions 0..4, oldest first
  for (int i = 0; i < 5; i++) add_reference(cv, targets[i], 10 + i, MENU_REFERENCE);
  EXPECT_EQ(find_reference_to(cv, "A", 4), 4);
  // Record 3 is C, so the search steps down to 2.
  EXPECT_EQ(find_reference_to(cv, "A", 3), 2);
  EXPECT_EQ(find_reference_to(cv, "A", 1), 0);
  EXPECT_EQ(find_reference_to(cv, "B", 0), kNoReference);
  EXPECT_EQ(find_reference_to(cv, "a", 4), kNoReference);  // names compare exactly
  EXPECT_EQ(find_reference_to(cv, "A", -1), kNoReference);

  // Records appended later, by any means, are found as well.
  append_reference(cv, intern_name(cv, "B"), NameId::kNone, 0, 0, nullptr, MENU_REFERENCE);
  EXPECT_EQ(find_reference_to(cv, "B", 5), 5);
  // The B at 5 is newer than the start, so it must not be found.
  EXPECT_EQ(find_reference_to(cv, "B", 4), 1);

  clear_references(cv);
  // Position 4 now lies past the end of the emptied list.
  EXPECT_EQ(find_reference_to(cv, "A", 4), kNoReference);
  add_reference(cv, "C", 1, FOLLOWED_REFERENCE);
  EXPECT_EQ(find_reference_to(cv, "C", 0), 0);
  EXPECT_EQ(find_reference_to(cv, "A", 0), kNoReference);
}

TEST(References, KindNames) {
  EXPECT_STREQ(reference_kind_name(MENU_REFERENCE), "Menu");
  EXPECT_STREQ(reference_kind_name(FOLLOWED_REFERENCE), "Followed-Reference");
  EXPECT_STREQ(reference_kind_name(7), "Internal-bad-reference-type");
}

}  // namespace
